// A word selected with the mouse in the main window's text pane (Qt,
// offscreen) up to its information shown in the info window, with the real
// start folder loaded (the converted English-Bulgarian dictionary, the word
// forms). Goal: median under 16 ms.
//
// The program starts on a copy of the folder (it writes its run counter
// there): WB_REAL_START_DIR, or the folder named by the environment
// variable WB_START_DIR. A plain click (the position label alone) is
// measured in the same run as the peer. The first check is that "house" shows its entry
// with its Bulgarian translation in the info window's upper pane. A Bulgarian word
// with the search of every form on is measured apart (its forms checked first).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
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

const std::u16string kText =
    u"The house by the water had a beautiful garden. A gardener would run to the table quickly "
    u"and bring bread from the mountain village when the light was good.";

struct Program {
  testkit::TempDir dir;
  platform::RecordingMessageBoxHost boxes;
  platform::QtWindowHost host;
  std::string why;
  Program() {
    platform::install_qt_services();
    platform::set_message_box_host(&boxes);
    if (!bench::start_on_copy(real_folder(), dir.path(), host, register_main_window)) {
      why = "no real start folder (build it, or set WB_START_DIR)";
      return;
    }
    if (hBig == 0 || !hBigReRight) {
      why = "no main window";
      return;
    }
    if (b_glob[size_t(list_tables::b_row::b_en_bg)].count == 0) {
      why = "the folder has no b_en_bg";
      return;
    }
    host.send(hBig, platform::WM_COMMAND, kBigInfo, 0);
    if (hInfo == 0) why = "no info window";
    gl_BIG_ACTIVE = 1;
    hBigReRight->set_text(kText);  // the analysis run fills the token table
    QApplication::processEvents();
  }
};

Program& program() {
  Program& p = bench::qt_program<Program>();
  return p;
}

// The user's press and release with [from, to) selected.
void select(long from, long to) {
  auto* pane = static_cast<platform::PaneCore*>(hBigReRight);
  pane->set_selection({from, from});
  pane->send_input(platform::WM_LBUTTONDOWN);
  pane->set_selection({from, to});
  pane->send_input(platform::WM_LBUTTONUP);
}

void BM_WordInfoClick(benchmark::State& state) {
  Program& p = program();
  if (!p.why.empty()) {
    state.SkipWithError(p.why.c_str());
    return;
  }
  const long house = long(kText.find(u"house"));
  select(house, house + 5);
  QApplication::processEvents();
  const std::u16string top = platform::get_text(hInfoReTop);
  if (top.find(u"house") == std::u16string::npos || top.find(u"къща") == std::u16string::npos) {
    state.SkipWithError(("\"house\" shows no entry: " + cp1251::utf16_to_utf8(top.substr(0, 200))).c_str());
    return;
  }
  const std::vector<std::u16string> words = {u"house", u"water", u"beautiful", u"run",   u"table",
                                             u"light", u"gardener", u"quickly", u"bread", u"mountain"};
  size_t i = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    const std::u16string& w = words[i++ % words.size()];
    const long at = long(kText.find(w));
    const auto start = std::chrono::steady_clock::now();
    select(at, at + long(w.size()));
    QApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
    if (platform::get_text(hInfoReTop).empty()) {
      state.SkipWithError("a word showed nothing in the info window");
      return;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
}
BENCHMARK(BM_WordInfoClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The peer in the same run: a plain click (no selection), which only shows
// the word under the caret in the second label.
void BM_PlainClick(benchmark::State& state) {
  Program& p = program();
  if (!p.why.empty()) {
    state.SkipWithError(p.why.c_str());
    return;
  }
  std::vector<double> ms;
  long at = 0;
  for (auto _ : state) {
    at = (at + 7) % long(kText.size());
    const auto start = std::chrono::steady_clock::now();
    select(at, at);
    QApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
}
BENCHMARK(BM_PlainClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A Bulgarian word with the search of every form on: its paradigm's forms
// come from the real word-form dictionary, each looked up in the
// translation sets, into the info window's lower pane.
void BM_BulgarianEveryForm(benchmark::State& state) {
  Program& p = program();
  if (!p.why.empty()) {
    state.SkipWithError(p.why.c_str());
    return;
  }
  std::vector<std::string> forms;
  for (const ParadigmForm& f : searched_bg_forms(cp1251::from_utf8("къщата").c_str(), false))
    forms.push_back(cp1251::to_utf8(f.form));
  if (forms != std::vector<std::string>{"къща", "къщи", "къщите"}) {
    std::string got;
    for (const std::string& f : forms) got += f + " ";
    state.SkipWithError(("the forms of къщата are not къща къщи къщите: " + got).c_str());
    return;
  }
  const std::u16string text = u"Къщата на брега има градина, а къщите в селото нямат.";
  const uint32_t mask = hBigReRight->set_event_mask(0);
  hBigReRight->set_text(text);
  hBigReRight->set_event_mask(mask);
  gl_SEARCH_IN_C_BG = gl_SEARCH_ALL_BG_FORMS = 1;
  std::vector<double> ms;
  const std::vector<std::u16string> words = {u"Къщата", u"брега", u"градина", u"къщите", u"селото"};
  size_t i = 0;
  for (auto _ : state) {
    const std::u16string& w = words[i++ % words.size()];
    const long at = long(text.find(w));
    const auto start = std::chrono::steady_clock::now();
    select(at, at + long(w.size()));
    QApplication::processEvents();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
    if (platform::get_text(hInfoReBot).empty()) {
      state.SkipWithError("a Bulgarian word showed nothing in the info window");
      break;
    }
  }
  gl_SEARCH_IN_C_BG = gl_SEARCH_ALL_BG_FORMS = 0;
  hBigReRight->set_event_mask(0);
  hBigReRight->set_text(kText);
  hBigReRight->set_event_mask(mask);
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
}
BENCHMARK(BM_BulgarianEveryForm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
