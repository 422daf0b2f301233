// Word-form dictionary: generation of 100,000 lemmas at start-up and the
// look-up that every morphological query makes.
//
// The lemmas are generated from the type samples (bench/sample_lemmas.h).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

#include "bench/sample_lemmas.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

// Times the loading of a word-form dictionary made from this many generated lemmas, then single
// look-ups in it through find_word_form and GetType. The lemma file is written once into a
// temporary folder, and the loaded dictionary is global state that the benchmarks share: the
// look-ups load it themselves only when it is still empty, as when a filter leaves out the load
// benchmark.
constexpr int kLemmas = 100000;

long max_rss_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // On Linux this is the process's highest resident size so far, in kilobytes; it does not fall
  // when memory is freed.
  return u.ru_maxrss;
}

struct Fixture {
  testkit::TempDir dir;
  Fixture() {
    init_inflection_types();
    dir.write("bgtypes2/_a2.txt", make_lemma_file_a2(benchkit::sample_lemma_lines(kLemmas)));
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LoadWordForms(benchmark::State& state) {
  Fixture& f = fixture();
  long rss_before = max_rss_kb();
  for (auto _ : state) {
    long n = load_bgmul(f.dir.path());
    benchmark::DoNotOptimize(n);
  }
  state.counters["lemmas"] = double(gl_a2_ct);
  state.counters["records"] = double(bgmul_ct);
  state.counters["generated"] = double(gl_bgmul_stats.generated);
  state.counters["peak_rss_MB"] = double(max_rss_kb()) / 1024.0;
  // Growth of the peak, not of present use: it stays 0 if the process had already reached a higher
  // peak before the loads.
  state.counters["rss_growth_MB"] = double(max_rss_kb() - rss_before) / 1024.0;
}
BENCHMARK(BM_LoadWordForms)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LookUp(benchmark::State& state) {
  Fixture& f = fixture();
  // The fixture must come first, since it writes the file that is loaded here. The keys below need
  // a filled dictionary: bgmul_ct is the divisor.
  if (bgmul_ct == 0) load_bgmul(f.dir.path());
  std::mt19937 rng(7);
  std::vector<std::string> keys;
  for (int i = 0; i < 4096; ++i) {
    std::string k = bgmul_bottom[rng() % uint32_t(bgmul_ct)].form();
    if (i % 8 == 0) k += "ъ"_cp;  // some misses
    // Upper-case keys make the look-up meet letter case too; key 0, and every 40th after it, has
    // both the added letter and capitals.
    if (i % 5 == 0) k = cp1251::to_upper(k);
    keys.push_back(std::move(k));
  }
  size_t i = 0;
  for (auto _ : state) {
    // 4096 is a power of two, so the mask wraps the index: 4095 is followed by 0.
    benchmark::DoNotOptimize(find_word_form(keys[i++ & 4095].c_str()));
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_LookUp);

void BM_GetType(benchmark::State& state) {
  Fixture& f = fixture();
  if (bgmul_ct == 0) load_bgmul(f.dir.path());
  std::mt19937 rng(11);
  std::vector<std::string> keys;
  // Unlike in BM_LookUp, the keys are forms exactly as stored, with no added letter or change of
  // case.
  for (int i = 0; i < 4096; ++i) keys.push_back(bgmul_bottom[rng() % uint32_t(bgmul_ct)].form());
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GetType(keys[i++ & 4095].c_str()));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GetType);

}  // namespace
}  // namespace wb

BENCHMARK_MAIN();
