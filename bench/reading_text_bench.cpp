// The prepared reading text over 100,000 words of varied real text
// (bench_text.h: fortunes-bg, the message catalogues, the dictionary),
// cut into the main token table as a pipeline run leaves it, with the real
// word list as b_bulgarian and the word forms of the start folder the build
// makes (when it was made); a small Roman numeral and replacement list.
// Goal: at least 1,000,000 words per second ("words_per_s"). BM_PlainCopy
// writes the same tokens back unchanged: the floor to compare with.
//
// WB_READING_SAMPLE=FILE writes the prepared text of mode 2 there (UTF-8),
// to read the rules' work on real prose.
//
// Without fortunes-bg the benchmark says so and skips. Figures taken while
// the machine is busy are no figures: see the load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/report_bench_world.h"
#include "speech/reading_text.h"

namespace {

using namespace wb;

constexpr long kWords = 100'000;

struct World {
  bench::ReportWorld w;
  bench::PreparedRun run;
  std::vector<std::string> texts;
  std::vector<WordPair> roman, replace;
  long words = 0;

  World() {
    if (!w.ready()) return;
    bench::prepare_run(w, bench::text_of(w.corpus, kWords), run);
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) words += t->word[0] != 0;
    const char* romans[][2] = {{"I", "1"}, {"II", "2"}, {"III", "3"}, {"IV", "4"}, {"V", "5"},
                               {"VI", "6"}, {"X", "10"}, {"XIV", "14"}, {"XX", "20"}, {"C", "100"}};
    for (auto& r : romans) roman.push_back({r[0], r[1]});
    b_glob[size_t(list_tables::b_list_row("b_audio_replace_roman"))].first = roman.data();
    b_glob[size_t(list_tables::b_list_row("b_audio_replace_roman"))].count = long(roman.size());
    texts = {cp1251::from_utf8("гл."), cp1251::from_utf8("глава"), cp1251::from_utf8("см"),
             cp1251::from_utf8("сантиметра")};
    replace.push_back({texts[0].c_str(), texts[1].c_str()});
    replace.push_back({texts[2].c_str(), texts[3].c_str()});
    b_glob[size_t(list_tables::b_list_row("b_audio_replace"))].first = replace.data();
    b_glob[size_t(list_tables::b_list_row("b_audio_replace"))].count = long(replace.size());
  }
};

World& world() {
  static World w;
  return w;
}

void report(benchmark::State& state, long words, size_t bytes) {
  state.counters["words"] = double(words);
  state.counters["words_per_s"] =
      benchmark::Counter(double(words) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["out_bytes"] = double(bytes);
}

void BM_PrepareReadingText(benchmark::State& state) {
  World& w = world();
  if (w.words == 0) {
    state.SkipWithError("fortunes-bg or the word list is not installed (scripts/test installs them)");
    return;
  }
  std::string out;
  for (auto _ : state) {
    prepare_reading_text(sen_floorR, sen_ndR, int(state.range(0)), out);
    benchmark::DoNotOptimize(out.data());
  }
  report(state, w.words, out.size());
  if (const char* sample = std::getenv("WB_READING_SAMPLE"); sample && state.range(0) == 2) {
    std::ofstream f(sample, std::ios::binary);
    f << cp1251::to_utf8(out);
  }
}
BENCHMARK(BM_PrepareReadingText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  World& w = world();
  if (w.words == 0) {
    state.SkipWithError("fortunes-bg or the word list is not installed (scripts/test installs them)");
    return;
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) (out += t->separator) += t->word;
    benchmark::DoNotOptimize(out.data());
  }
  report(state, w.words, out.size());
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
