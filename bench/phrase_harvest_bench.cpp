// The phrase harvesters over up to one million words of varied real text
// (bench_text.h: as much as its sources hold) in the main token table (the query-test dictionary as word forms), the logs written
// to a temporary folder; reported as words per second. The plain figure
// beside them: a walk over the same table that only compares every word
// with the target.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_text.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/context_harvester.h"
#include "devtools/phrase_harvesters.h"
#include "devtools/phrase_logs.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "tests/kit/temp_dir.h"
#include "tests/morphology/morph_fixture.h"

namespace {

constexpr long kWords = 1'000'000;

struct World {
  wb::testkit::DataBuilder data;
  wb::testkit::TempDir logs;
  std::string target = wb::cp1251::from_utf8("да");
  std::vector<wb::WordPair> list_a = {{target.c_str(), nullptr}};
  long words = 0;
  World() {
    data.setting("LOAD_B_BULGARIAN", "1");
    data.setting("MAX_WORDS_IN_FILE", "1500000");
    wb::morphtest::install_real_types();
    wb::morphtest::load_lemmas(data, wb::morphtest::kLemmaLines);
    wb::init_gmake4_limits();
    wb::init_ascii_LETTERS_arrays();
    std::string text = wb::bench::varied_bulgarian_1251(kWords);
    wb::translate4(text, nullptr, 4);
    words = long(wb::sen_ndR - wb::sen_floorR);
    wb::gl_dir_res = logs.path();
    wb::gl_fn_bulk3 = "bench.txt";
    wb::gl_fn_bulk3_W = u"bench.txt";
    wb::open_phrase_logs(logs.path(), nullptr);
    wb::m_glob[25].first = list_a.data();
    wb::m_glob[25].count = 1;
  }
};

World& world() {
  static World w;
  return w;
}

template <class F>
void run(benchmark::State& state, F harvest) {
  World& w = world();
  for (auto _ : state) harvest(w);
  state.SetItemsProcessed(int64_t(state.iterations()) * w.words);
  state.counters["words"] = double(w.words);
}

void BM_PlainWalk(benchmark::State& state) {
  run(state, [](World& w) {
    long n = 0;
    for (const wb::TextToken* t = wb::sen_floorR; t < wb::sen_ndR; ++t) n += wb::cp1251::icmp(t->word, w.target.c_str()) == 0;
    benchmark::DoNotOptimize(n);
  });
}
void BM_Phrase(benchmark::State& state) {
  run(state, [](World& w) { wb::PUNC_phrase(nullptr, nullptr, w.target.c_str()); });
}
void BM_PrecedingWord(benchmark::State& state) {
  run(state, [](World& w) { wb::PUNC_phrase_CHUVALA(nullptr, nullptr, w.target.c_str()); });
}
void BM_VerbAndClitic(benchmark::State& state) {
  run(state, [](World& w) { wb::PUNC_phrase_DALI(nullptr, nullptr, w.target.c_str()); });
}
void BM_CorpusCutter(benchmark::State& state) {
  run(state, [](World&) { wb::PUNC_phrase_from_a_CUT_CORPUS(nullptr); });
}
// The stress-concatenation context harvester in bulk mode, one target: a
// frequent word (да) and a rarer one (ръка); every context is appended to
// its review files.
void BM_ContextHarvest(benchmark::State& state) {
  const std::string word = wb::cp1251::from_utf8(state.range(0) == 0 ? "да" : "ръка");
  world();
  long hits = 0;
  for (const wb::TextToken* t = wb::sen_floorR; t < wb::sen_ndR; ++t) hits += wb::cp1251::icmp(t->word, word.c_str()) == 0;
  run(state, [&](World& w) {
    wb::gl_fn_bulk3 = word;
    wb::PUNC_phrase_from_a(nullptr, nullptr, nullptr, 1);
    wb::gl_fn_bulk3 = "bench.txt";
    (void)w;
  });
  state.counters["targets"] = double(hits);
}
BENCHMARK(BM_ContextHarvest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phrase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrecedingWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerbAndClitic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusCutter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
