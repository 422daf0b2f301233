// Preferred stress and spoken spelling over a generated word-form
// dictionary of 100,000 lemmas (the sample lemma of every inflection type
// with distinct prefixes, as in the morphology benchmark) and over the
// system's Bulgarian word list.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/sample_lemmas.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

constexpr int kLemmas = 100000;

// The generated dictionary and a sample drawn from it, shared by the benchmarks below; forms and
// stressed run parallel, so stressed[i] is the preferred spelling of forms[i].
struct Fixture {
  testkit::TempDir dir;
  std::vector<std::string> forms;     // 4,096 known forms
  std::vector<std::string> stressed;  // their preferred spellings
  Fixture() {
    // The tables are set up and the lemma file written before load_bgmul reads the folder; the
    // loop below needs its entries, as it draws with a remainder by bgmul_ct.
    init_inflection_types();
    init_fixed_stress_tables();
    dir.write("bgtypes2/_a2.txt", make_lemma_file_a2(benchkit::sample_lemma_lines(kLemmas)));
    load_bgmul(dir.path());
    // The fixed seed draws the same entries on each run over the same dictionary; a form may be
    // drawn more than once.
    std::mt19937 rng(5);
    for (int i = 0; i < 4096; ++i) {
      forms.emplace_back(bgmul_bottom[rng() % uint32_t(bgmul_ct)].form());
      char out[kPreferredStressSize];
      get_preferred_stress(forms.back().c_str(), out);
      stressed.emplace_back(out);
    }
  }
};

// Built at the first call, which each benchmark makes before its timed loop, so loading is not
// measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_PreferredStressKnownForm(benchmark::State& state) {
  Fixture& f = fixture();
  size_t i = 0;
  char out[kPreferredStressSize];
  for (auto _ : state) {
    // The mask wraps the index because 4,096 is a power of two: pass 4096 takes form 0 again.
    get_preferred_stress(f.forms[i++ & 4095].c_str(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PreferredStressKnownForm);

void BM_PreferredStressUnstressedWord(benchmark::State& state) {
  // Called only for its set-up; the words come from the array below.
  fixture();
  const std::string words[] = {cp1251::from_utf8("да"), cp1251::from_utf8("между"),
                               cp1251::from_utf8("ще"), cp1251::from_utf8("към")};
  size_t i = 0;
  char out[kPreferredStressSize];
  for (auto _ : state) {
    get_preferred_stress(words[i++ & 3].c_str(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PreferredStressUnstressedWord);

void BM_ReductionStressedForms(benchmark::State& state) {
  Fixture& f = fixture();
  size_t i = 0;
  std::string w;
  for (auto _ : state) {
    // Copied afresh so that each pass starts from the stressed spelling; the copy is part of the
    // measured time.
    w = f.stressed[i & 4095];
    // The form passed is the next one in the sample: at i = 4095 the spelling 4095 goes with form
    // 0.
    benchmark::DoNotOptimize(reduction("", f.forms[(i + 1) & 4095].c_str(), w));
    ++i;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReductionStressedForms);

// The system word list, each word stressed on its last vowel.
void BM_ReductionWordList(benchmark::State& state) {
  fixture();
  // Static because the library may call this function several times while it settles the iteration
  // count.
  static std::vector<std::string> words = [] {
    std::string source;
    std::string text = testkit::bulgarian_word_list_1251(&source);
    std::vector<std::string> out;
    for (size_t pos = 0; pos < text.size();) {
      size_t nl = text.find('\n', pos);
      if (nl == std::string::npos) nl = text.size();
      std::string w = text.substr(pos, nl - pos);
      pos = nl + 1;
      int vowels = get_ct_stress(w.c_str());
      // The vowel count serves as the vowel's number: a word with three gets its stress on the
      // third. Words without vowels stay in the list unstressed.
      if (vowels > 0) add_stress(w, vowels);
      if (!w.empty()) out.push_back(std::move(w));
    }
    return out;
  }();
  size_t i = 0;
  std::string w;
  for (auto _ : state) {
    // The list can have any length, so the index wraps by remainder, which needs at least one
    // word.
    w = words[i++ % words.size()];
    benchmark::DoNotOptimize(reduction("", "", w));
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["words"] = double(words.size());
}
BENCHMARK(BM_ReductionWordList);

}  // namespace
}  // namespace wb

BENCHMARK_MAIN();
