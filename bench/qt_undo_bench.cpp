// One undo step in the main window's text pane (Qt, offscreen) on a page of
// 500 and of 100,000 words, up to the analysed, re-coloured, repainted pane:
// the undo is a change and the whole text runs again, or the kept result of
// the text it goes back to is given back. The typed word is put back (redo)
// outside the timing; one undo and redo before the timing make the text
// before the word an analysed one, as it is for a user who typed it.
// BM_UndoOneStep runs on a fixture folder; BM_UndoOneStepRealFolder on a
// copy of the start folder built from Debian's data (WB_REAL_START_DIR, or
// the build's data_real); BM_RedoOneStepRealFolder times the redo instead.
// The peers: BM_PlainUndoOneStepRealFolder is the same undo with no run
// (the editor alone), BM_UndoOneStepRealFolderAnalysed analyses every step
// on the copies (no kept runs), BM_UndoOneStepRealFolderOnThePanes works on
// the panes themselves, as before the copies (on 5,000 words).
// BM_TypedKeyRealFolder times one key typed at the end of the same page
// (the key is taken back outside the timing). The runs work on copies of
// the panes and write back what changed: the counters say how many
// characters of the text pane took new formats and how many of the report
// were rewritten, and how many steps were given back from kept runs.
#include <benchmark/benchmark.h>

// Before Qt, whose "slots" keyword the pipeline's headers use as a name.
#include "tests/shell/edit_runs_check.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/pane_handles.h"
#include "bench/qt_program.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/report_run_copies.h"
#include "tests/kit/temp_dir.h"
#include "bench/qt_main.h"

using namespace wb;

namespace {

using bench::page;
using bench::RealQtProgram;

// The question whether to skip the checks of a text with little
// punctuation is answered No: the whole analysis runs.
struct CheckEverything : platform::MessageBoxHost {
  int show(const platform::MessageBoxCall& call) override {
    ++shown;
    return (call.flags & 0xF) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
  }
  int shown = 0;
};

// Undo (or, with `time_redo`, redo) of the typed word, the other step
// outside the timing.
void undo_one_step(benchmark::State& state, bool time_redo = false) {
  static CheckEverything boxes;
  platform::set_message_box_host(&boxes);
  boxes.shown = 0;
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) {
    state.SkipWithError("no main window");
    return;
  }
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(page(state.range(0)));
  pane->set_event_mask(mask);
  const long end = pane->text_length();
  pane->set_selection({end, end});
  for (char16_t c : std::u16string_view(u" дума")) pane->type_text(std::u16string(1, c));
  QApplication::processEvents();
  const std::u16string typed = pane->get_text();
  pane->undo();
  QApplication::processEvents();
  pane->redo();
  QApplication::processEvents();
  const int runs_before = gl_main_runs;
  int steps = 0;
  auto step = [&](bool undo) {
    if (undo) pane->undo();
    else pane->redo();
    QApplication::processEvents();
  };
  long given = 0;
  for (auto _ : state) {
    if (time_redo) {
      state.PauseTiming();
      step(true);
      state.ResumeTiming();
    }
    const long given_then = gl_report_run_stats.kept_given_back;
    step(!time_redo);
    given += gl_report_run_stats.kept_given_back - given_then;
    state.PauseTiming();
    ++steps;
    if (time_redo && pane->get_text() != typed) state.SkipWithError("the redo did not bring the word back");
    if (!time_redo && pane->text_length() != end + 1) state.SkipWithError("the undo did not take the typed word away");
    if (!time_redo) step(false);
    if (!time_redo && pane->get_text() != typed) state.SkipWithError("the redo did not bring the word back");
    state.ResumeTiming();
  }
  // Runs per timed step (the other step's run is counted out).
  state.counters["runs"] = double(gl_main_runs - runs_before) / double(steps) - 1.0;
  // Timed steps answered by a kept run (1: every one).
  state.counters["given_back"] = double(given) / double(steps);
  state.counters["bytes"] = double(bf_GL.size());
  // What the run made of the text: its report and the boxes it asked.
  state.counters["report"] = double(platform::get_text_length(hBigReLeft));
  state.counters["coloured"] = double(pane->format_runs(0, -1).size());
  state.counters["boxes"] = double(boxes.shown);
  state.counters["restyled"] = double(gl_report_run_stats.text_restyled);
  state.counters["report_rewritten"] = double(gl_report_run_stats.report_replaced);
  state.counters["kept_MB"] = double(gl_report_run_stats.kept_bytes) / double(1 << 20);
  // The panes as a run from scratch over the same text leaves them (1), or not (0).
  const testing_main::Shown now = testing_main::shown(hBigReRight, hBigReLeft);
  state.counters["as_from_scratch"] = now == testing_main::from_scratch(now.text) ? 1 : 0;
}

void type_one_key(benchmark::State& state) {
  static CheckEverything boxes;
  platform::set_message_box_host(&boxes);
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) {
    state.SkipWithError("no main window");
    return;
  }
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(page(state.range(0)));
  pane->set_event_mask(mask);
  const long end = pane->text_length();
  // The first run reads the whole pane into the copies.
  pane->set_selection({end, end});
  pane->type_text(u" ");
  QApplication::processEvents();
  const std::u16string before = pane->get_text();
  for (auto _ : state) {
    pane->set_selection({end + 1, end + 1});
    pane->type_text(u"а");
    QApplication::processEvents();
    state.PauseTiming();
    pane->undo();
    QApplication::processEvents();
    if (pane->get_text() != before) state.SkipWithError("the undo did not take the key away");
    state.ResumeTiming();
  }
  state.counters["restyled"] = double(gl_report_run_stats.text_restyled);
  state.counters["report_rewritten"] = double(gl_report_run_stats.report_replaced);
}

void BM_UndoOneStep(benchmark::State& state) {
  bench::qt_program<bench::QtProgram>();
  undo_one_step(state);
}

RealQtProgram& real_program() {
  return bench::qt_program<RealQtProgram>();
}

// The program on the real start folder; the benchmark is skipped without it.
bool real_folder(benchmark::State& state) {
  if (real_program().ready) return true;
  state.SkipWithError("no start folder built from Debian data");
  return false;
}

void BM_UndoOneStepRealFolder(benchmark::State& state) {
  if (!real_folder(state)) return;
  undo_one_step(state);
}

BENCHMARK(BM_UndoOneStep)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UndoOneStep)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The peers: every step analysed on the copies, and every run working on
// the panes themselves.
void BM_UndoOneStepRealFolderAnalysed(benchmark::State& state) {
  if (!real_folder(state)) return;
  gl_report_run_reuse = false;
  undo_one_step(state);
  gl_report_run_reuse = true;
}

void BM_UndoOneStepRealFolderOnThePanes(benchmark::State& state) {
  if (!real_folder(state)) return;
  gl_report_run_copies = false;
  undo_one_step(state);
  gl_report_run_copies = true;
}

// The plain step beside them: the same undo of the same typed word with the
// pane's change notices off, so that no run starts: what the editor alone
// costs (its undo, the repaint).
void BM_PlainUndoOneStepRealFolder(benchmark::State& state) {
  if (!real_folder(state)) return;
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  const std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(page(state.range(0)));
  const long end = pane->text_length();
  pane->set_selection({end, end});
  for (char16_t c : std::u16string_view(u" дума")) pane->type_text(std::u16string(1, c));
  QApplication::processEvents();
  for (auto _ : state) {
    pane->undo();
    QApplication::processEvents();
    state.PauseTiming();
    if (pane->text_length() != end + 1) state.SkipWithError("the undo did not take the typed word away");
    pane->redo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  pane->set_event_mask(mask);
}

void BM_RedoOneStepRealFolder(benchmark::State& state) {
  if (!real_folder(state)) return;
  undo_one_step(state, true);
}

void BM_TypedKeyRealFolder(benchmark::State& state) {
  if (!real_folder(state)) return;
  // Each repetition types the same key into the same text: with kept runs
  // it would be given back, which no new key is.
  gl_report_run_reuse = false;
  type_one_key(state);
  gl_report_run_reuse = true;
}

// Each repetition one step; the median of five is the figure.
BENCHMARK(BM_UndoOneStepRealFolder)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RedoOneStepRealFolder)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainUndoOneStepRealFolder)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_UndoOneStepRealFolderAnalysed)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);
// On the panes every colour is laid out on its own: 5,000 words, as at
// 100,000 the one step takes most of an hour.
BENCHMARK(BM_UndoOneStepRealFolderOnThePanes)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypedKeyRealFolder)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
