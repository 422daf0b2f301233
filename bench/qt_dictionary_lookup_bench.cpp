// A keystroke in the dictionary window's look-up field (Qt, offscreen) up
// to the entry shown: the neighbourhood in the dictionary pane and the
// definitions, with the whole converted English-Bulgarian dictionary of the
// real start folder loaded. Goal: median under 16 ms.
//
// The program starts on a copy of the folder (it writes its run counter
// and search log there): WB_REAL_START_DIR, or the folder named by the
// environment variable WB_START_DIR. Each iteration types the last letter
// of a word whose other letters are in the field already; the first
// check is that "house" shows its entry.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"
#include "bench/qt_main.h"
#include "bench/qt_program.h"

using namespace wb;
namespace fs = std::filesystem;

namespace {

fs::path real_folder() {
  if (const char* env = std::getenv("WB_START_DIR")) return env;
#ifdef WB_REAL_START_DIR
  return WB_REAL_START_DIR;
#else
  return {};
#endif
}

struct Program {
  testkit::TempDir dir;
  platform::RecordingMessageBoxHost boxes;
  platform::QtWindowHost host;
  std::string why;
  Program() {
    platform::install_qt_services();
    platform::set_message_box_host(&boxes);
    if (!bench::start_on_copy(real_folder(), dir.path(), host, register_dictionary_window)) {
      why = "no real start folder (build it, or set WB_START_DIR)";
      return;
    }
    if (hMain == 0 || !hAddReShort) why = "no dictionary window";
    else if (b_glob[size_t(list_tables::b_row::b_en_bg)].count == 0) why = "the folder has no b_en_bg";
  }
};

Program& program() {
  Program& p = bench::qt_program<Program>();
  return p;
}

// Sets the field's text without a look-up.
void quietly(platform::RichPane* pane, std::u16string_view text) {
  const std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(text);
  pane->set_event_mask(mask);
  pane->set_selection({-1, -1});
}

void BM_LookupKeystroke(benchmark::State& state) {
  Program& p = program();
  if (!p.why.empty()) {
    state.SkipWithError(p.why.c_str());
    return;
  }
  auto* field = static_cast<platform::QtRichPane*>(hAddReShort);
  quietly(field, u"hous");
  field->type_text(u"e");
  QApplication::processEvents();
  const std::u16string entry = platform::get_text(hAddReSaved);
  if (entry.find(u"house") == std::u16string::npos || entry.find(u"къща") == std::u16string::npos) {
    state.SkipWithError(("\"house\" shows no entry: " + cp1251::utf16_to_utf8(entry.substr(0, 200))).c_str());
    return;
  }
  const std::vector<std::u16string> words = {u"house", u"water", u"beautiful", u"run",   u"table",
                                             u"light", u"gardener", u"quickly", u"bread", u"mountain"};
  size_t i = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    const std::u16string& w = words[i++ % words.size()];
    quietly(field, w.substr(0, w.size() - 1));
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    field->type_text(w.substr(w.size() - 1));
    QApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
  state.counters["entries"] = double(b_glob[size_t(list_tables::b_row::b_en_bg)].count);
}
BENCHMARK(BM_LookupKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
