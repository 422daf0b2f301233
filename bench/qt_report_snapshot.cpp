// Not a timing: writes what a whole report run shows for a set of texts on
// a copy of the real start folder (the text pane's colours, the report and
// its colours), one file per text and mode, into the folder named by
// WB_SNAPSHOT_DIR. Two snapshots of the same texts compared byte for byte
// show whether a change to the checks kept their output:
//   WB_SNAPSHOT_DIR=/tmp/before build/bench/qt_report_snapshot
//   ... change, rebuild ...
//   WB_SNAPSHOT_DIR=/tmp/after build/bench/qt_report_snapshot
//   diff -r /tmp/before /tmp/after
// The texts: the 5,000-word page of the keystroke benchmark, the held-out
// prose cut into pieces, and small texts with doubled words, capitals and
// paragraph edges; each in the plain mode and with NOVEL_MODE on.
#include <benchmark/benchmark.h>

// Before Qt, whose "slots" keyword the pipeline's headers use as a name.
#include "pipeline/tokens/tokeniser.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/handle_types.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "bench/bench_text.h"
#include "bench/qt_program.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "tests/shell/from_scratch_run.h"
#include "text/cp1251.h"
#include "bench/qt_main.h"

#ifndef WB_HELD_OUT_PROSE
#define WB_HELD_OUT_PROSE ""
#endif

using namespace wb;

namespace {

void write_runs(std::ofstream& out, const std::vector<platform::FormatRun>& runs) {
  for (const platform::FormatRun& r : runs)
    out << r.start << ' ' << r.length << ' ' << r.format.mask << ' ' << r.format.effects << ' '
        << r.format.color << ' ' << r.format.height << ' ' << r.format.offset << '\n';
}

// A whole run over the text on fresh panes, as a text just loaded.
void snapshot(const std::u16string& text, const std::filesystem::path& file) {
  const testing_main::Shown shown = testing_main::from_scratch(text);
  std::ofstream out(file, std::ios::binary);
  out << "text colours\n";
  write_runs(out, shown.colours);
  out << "report\n" << cp1251::to_utf8(cp1251::from_utf16(shown.report)) << "\nreport colours\n";
  write_runs(out, shown.report_colours);
}

std::vector<std::u16string> texts() {
  std::vector<std::u16string> all;
  all.push_back(bench::page(5'000) + u"\r");
  const std::string prose = cp1251::from_utf8(bench::detail::file_bytes(WB_HELD_OUT_PROSE));
  // Pieces of about 40 lines, each line a paragraph.
  size_t from = 0;
  for (int piece = 0; piece < 24 && from < prose.size(); ++piece) {
    size_t to = from;
    for (int line = 0; line < 40 && to < prose.size(); ++line) {
      const size_t nl = prose.find('\n', to);
      to = nl == std::string::npos ? prose.size() : nl + 1;
    }
    std::string part = prose.substr(from, to - from);
    for (char& ch : part)
      if (ch == '\n') ch = '\r';
    all.push_back(cp1251::to_utf16(part));
    from = to;
  }
  const char* small[] = {
      "Котката спи спи на стола и и кучето лае в в двора.\rДецата играят с с топка , но майка им готви обяд ..",
      "  \tВ вторник с сестра си отидохме във Варна.\rсофия е столица.\r\rТОВА е ТОва и тоВа.",
      "Той каза: \"Ела тук\" и тръгна...\r\t- Къде?-попита тя .\r\"Не знам\"- отвърна той. Вчера беше в София, със Петър.",
      "Но но\rно. Аз съм на гарата , но не искам да ходя.\rЧовекът който дойде е братът на Иван.",
  };
  for (const char* s : small) all.push_back(cp1251::to_utf16(cp1251::from_utf8(s)));
  return all;
}

void BM_Snapshot(benchmark::State& state) {
  const char* dir = std::getenv("WB_SNAPSHOT_DIR");
  if (!dir) return state.SkipWithError("WB_SNAPSHOT_DIR names no folder");
  if (!bench::qt_program<bench::RealQtProgram>().ready)
    return state.SkipWithError("no start folder built from Debian data");
  std::filesystem::create_directories(dir);
  const std::vector<std::u16string> all = texts();
  for (auto _ : state) {
    for (int novel = 0; novel < 2; ++novel) {
      gl_NOVEL_MODE = novel;
      for (size_t k = 0; k < all.size(); ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "%02zu_%s.txt", k, novel ? "novel" : "plain");
        snapshot(all[k], std::filesystem::path(dir) / name);
      }
    }
    gl_NOVEL_MODE = 0;
  }
}
BENCHMARK(BM_Snapshot)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
