// The whole phrase export of 100,000 words of varied real Bulgarian text
// (bench_text.h) without rendering: the text run, marks, clause joining, the
// phrase set, speech texts and numbered parts, lists, dictionaries and
// batch files, written into a temporary folder. The fast text run that
// fills the token table is the plain figure to compare with. Reported as
// words per second. The word forms and lists come from the real start
// folder when it exists (WB_REAL_START_DIR), else the rules run without a
// dictionary.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "bench/bench_text.h"
#include "bench/quiet_stderr.h"
#include "devtools/export/export_phases.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/tool_world.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace {

constexpr long kWords = 100'000;

struct World {
  wb::testkit::DataBuilder data;
  wb::testkit::TempDir out, drive;
  wb::platform::MemoryRichPane pane;
  std::string text;
  World() {
    std::filesystem::path start;
    if (const char* env = std::getenv("WB_REAL_START_DIR")) start = env;
#ifdef WB_REAL_START_DIR
    if (start.empty() && std::filesystem::exists(std::filesystem::path(WB_REAL_START_DIR) / "alt"))
      start = WB_REAL_START_DIR;
#endif
    if (start.empty()) {
      data.setting("MAX_WORDS_IN_FILE", "300000").write_settings();
      start = data.start_dir();
    }
    wb::load_tool_world(start);
    wb::hBigReRight = &pane;
    // kWords words of varied real text, or all of it when the sources hold fewer.
    text = wb::bench::varied_bulgarian_1251(kWords * 3 / 2);
    tokenise();
    long n = 0;
    for (const wb::TextToken* t = wb::sen_floorR; t < wb::sen_ndR; ++t)
      if (*t->word && ++n == kWords + 1) {
        text.resize(size_t(t->offset));
        break;
      }
    pane.set_text(wb::cp1251::to_utf16(text));
    wb::dir_alt = out.path();
    wb::dir_altA = wb::cp1251::from_utf8(out.path().string());
    wb::gl_STRESS_MODE = wb::gl_AUTO_PHRASING = wb::gl_STRESS_SILENT = 1;
    wb::gl_OLD_ILVR = 0;
    wb::gl_export_phase_options.drive_root = drive.path();
    wb::install_export_phases();
  }
  long count_of(const std::string& t) {
    if (t.empty()) return 0;
    std::string copy = t;
    wb::translate_text({.text = copy, .src = &pane, .text_given = true, .fast = true, .tag = wb::kTagMainOriginal});
    long n = 0;
    for (const wb::TextToken* p = wb::sen_floorR; p < wb::sen_ndR; ++p) n += *p->word != 0;
    return n;
  }
  void tokenise() { count_of(text); }
};

World& world() {
  static World w;
  return w;
}

void words_per_second(benchmark::State& state) {
  state.counters["words/s"] = benchmark::Counter(double(kWords) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextRunFast(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) w.tokenise();
  words_per_second(state);
}
BENCHMARK(BM_TextRunFast)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WholeExport(benchmark::State& state) {
  World& w = world();
  QuietStderr quiet;
  for (auto _ : state) benchmark::DoNotOptimize(wb::export_phrases(nullptr));
  (void)w;
  words_per_second(state);
}
BENCHMARK(BM_WholeExport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
