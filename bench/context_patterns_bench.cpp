// Token-context patterns over a 100,000-token text in the main token table:
// iz1, iz2 and iz3 with rule-like patterns at every token (one item = one
// pattern check), and the imperative-context rule at every token.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "morphology/context_patterns.h"
#include "pipeline/tokens/token_tables.h"

namespace {

using namespace wb;

constexpr int kTokens = 100000;

// A text of kTokens words drawn from common short words, with commas and
// full stops now and then.
std::string make_text() {
  static const char* const words[] = {
      "да", "не", "ще", "се", "ми", "те", "ли", "че", "като", "защо", "ако", "когато", "той",
      "тя", "е", "са", "бях", "виж", "чети", "кажи", "пиши", "дойде", "книгата", "градът",
      "много", "хубаво", "днес", "утре", "къде", "какво", "н'е", "т'е", "ето", "едва",
  };
  std::mt19937 rng(12345);
  std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
  std::uniform_int_distribution<int> punct(0, 19);
  std::string utf8;
  for (int i = 0; i < kTokens; ++i) {
    utf8 += words[pick(rng)];
    const int p = punct(rng);
    utf8 += p == 0 ? ", " : p == 1 ? ".\r\n" : " ";
  }
  return cp1251::from_utf8(utf8);
}

struct Fixture {
  Fixture() {
    smakeR();
    text = make_text();
    fill_token_table_plain(main_token_table, text);
    for (const char* p : {"да|д'а|д-да|ще|щ'е", "защо те|т'е|ви|в'и", "като че ли", "XXX се",
                          "не|н'е ми|т'и|й|и`|му|ме|т'е|го|я|'я|ни|н'и|ви|в'и|им|ги|се|си"})
      patterns.push_back(cp1251::from_utf8(p));
  }
  std::string text;
  std::vector<std::string> patterns;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

template <int (*Match)(const TextToken*, const char*)>
void BM_Pattern(benchmark::State& state) {
  Fixture& f = fixture();
  long checks = 0, hits = 0;
  for (auto _ : state) {
    for (const std::string& p : f.patterns)
      for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) hits += Match(t, p.c_str());
    checks += long(f.patterns.size()) * (sen_ndR - sen_floorR);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(checks);
  state.counters["tokens"] = double(sen_ndR - sen_floorR);
}
BENCHMARK(BM_Pattern<iz1>)->Name("iz1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pattern<iz2>)->Name("iz2")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pattern<iz3>)->Name("iz3")->Unit(benchmark::kMillisecond);

void BM_ForbiddenImperative(benchmark::State& state) {
  fixture();
  long tokens = 0, hits = 0;
  for (auto _ : state) {
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) hits += forbidden_imperative(t);
    tokens += sen_ndR - sen_floorR;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(tokens);
}
BENCHMARK(BM_ForbiddenImperative)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
