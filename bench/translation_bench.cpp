// Sentence translation with a 27,000-sentence memory and word sets made
// from Debian's word lists: the English sides are runs of words of the
// American word list, the Bulgarian sides sentences of the fortunes-bg
// prose. The translated sentences are not in the memory, so every one goes
// through the piece-by-piece path. Nothing generated is stored.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "pipeline/translation/machine_translation.h"
#include "text/cp1251.h"

namespace wb {
namespace {

constexpr size_t kMemorySentences = 27000;

struct World {
  std::deque<std::string> texts;
  std::vector<SentencePair> memory;
  std::vector<std::vector<WordPair>> sets;
  std::vector<std::string> english;
  std::string missing;  // why the benchmark cannot run

  World() {
    std::ifstream in("/usr/share/dict/american-english");
    std::string w;
    while (std::getline(in, w))
      if (w.size() > 1 && w.find('\'') == std::string::npos && std::islower(uint8_t(w[0])))
        english.push_back(w);
    const std::string prose = bench::fortunes_1251();
    if (english.size() < 20000 || prose.empty()) {
      missing = "needs wamerican and fortunes-bg";
      return;
    }
    std::vector<std::string> bulgarian;
    size_t at = 0;
    while (at < prose.size()) {
      size_t end = prose.find_first_of(".!?", at);
      if (end == std::string::npos) end = prose.size();
      std::string s = prose.substr(at, end - at);
      std::replace(s.begin(), s.end(), '\r', ' ');
      std::replace(s.begin(), s.end(), '\n', ' ');
      if (s.size() > 3) bulgarian.push_back(s);
      at = end + 1;
    }
    std::mt19937 rng(7);
    memory.reserve(kMemorySentences);
    for (size_t i = 0; i < kMemorySentences; ++i) {
      std::string en;
      const int n = 3 + int(rng() % 10);
      for (int k = 0; k < n; ++k) en += (k ? "_" : "") + english[rng() % english.size()];
      memory.push_back({texts.emplace_back(en).c_str(), texts.emplace_back(bulgarian[i % bulgarian.size()]).c_str(), '.', '.'});
    }
    std::sort(memory.begin(), memory.end(),
              [](const SentencePair& a, const SentencePair& b) { return cp1251::icmp(a.en, b.en) < 0; });
    cs_glob[0].first = memory.data();
    cs_glob[0].count = long(memory.size());
    // Word sets: nouns, adjectives, verbs and two-word keys from the same words.
    const char* rows[] = {"c_c11", "c_adj11", "c_az11", "c_da11", "c_two11", "c_prep11"};
    sets.resize(std::size(rows));
    for (size_t r = 0; r < std::size(rows); ++r) {
      for (size_t i = r; i < english.size(); i += 6) {
        std::string key = english[i];
        if (r == 4 && i + 1 < english.size()) key += "_" + english[i + 1];
        sets[r].push_back({texts.emplace_back(key).c_str(), texts.emplace_back(bulgarian[i % bulgarian.size()].substr(0, 12)).c_str()});
      }
      std::sort(sets[r].begin(), sets[r].end(),
                [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
      for (int c = 0; c < list_tables::kCCount; ++c)
        if (list_tables::kCRows[size_t(c)].name.view() == rows[r]) {
          c_glob[size_t(c)].first = sets[r].data();
          c_glob[size_t(c)].count = long(sets[r].size());
        }
    }
  }
};

World& world() {
  static World w;
  return w;
}

void BM_TranslateSentence(benchmark::State& state) {
  World& w = world();
  if (!w.missing.empty()) {
    state.SkipWithError(w.missing.c_str());
    return;
  }
  std::mt19937 rng(11);
  std::vector<std::string> words;
  for (long i = 0; i < state.range(0); ++i) words.push_back(w.english[rng() % w.english.size()]);
  std::vector<SentenceWord> sentence;
  for (size_t i = 0; i < words.size(); ++i) sentence.push_back({i ? " " : "", words[i]});
  const SentenceTranslator translator;
  for (auto _ : state) {
    TranslatedSentence t = translator.translate(sentence, ".");
    benchmark::DoNotOptimize(t.text.data());
  }
  state.counters["words"] = double(state.range(0));
}
BENCHMARK(BM_TranslateSentence)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The per-run set-up: the longest key of every translation set.
void BM_TranslatorSetUp(benchmark::State& state) {
  World& w = world();
  if (!w.missing.empty()) {
    state.SkipWithError(w.missing.c_str());
    return;
  }
  for (auto _ : state) {
    SentenceTranslator t;
    benchmark::DoNotOptimize(&t);
  }
}
BENCHMARK(BM_TranslatorSetUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb

BENCHMARK_MAIN();
