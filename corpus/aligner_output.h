// What an aligner run writes: its files, the lines of a step, the panes'
// marks and the summaries. Part of the aligner (aligner.h); the driver
// (aligner_driver.cpp) calls these in the order of a run.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "corpus/aligner.h"

namespace wb::aligner_detail {

// The streams of a run (null: not opened). Each file is saved whole when
// it is closed.
struct AlignStreams {
  std::FILE* test_log = nullptr;   // "A_test" / "A_test__full"
  std::FILE* test_once = nullptr;  // "A_test_once" / "A_test__full_once"
  std::FILE* test9 = nullptr;      // "A_test9"
  std::FILE* test_good = nullptr;  // "A_test_good"
  std::FILE* report = nullptr;     // "___csb__ALL2" / "csb__ALL2"
  std::array<std::FILE*, kPairFileCount> pairs{};
  // The debug files of a locate run (gl_CORPUS_DEBUG_FILES).
  std::FILE* debug_log = nullptr;     // "_____A": the translation log of the window
  std::FILE* debug_set0 = nullptr;    // "_____A20": set 0 after the window
  std::FILE* debug_set5 = nullptr;    // "_____A21": set 5 of the clicked word
  std::FILE* debug_scores = nullptr;  // "_____A2000": the score at each Bulgarian token
  bool missing_char_shown = false;

  AlignStreams() = default;
  AlignStreams(const AlignStreams&) = delete;
  AlignStreams& operator=(const AlignStreams&) = delete;
  // Whatever way the run ends, its streams are closed (and so saved).
  ~AlignStreams();
};

void open_streams(const AlignRun& run, AlignStreams& s);
void close_streams(AlignStreams& s);
// The entries of a G4 set, one a line "<number from 1> <text>  <count>c",
// each line flushed (f may be null).
void dump_set(std::FILE* f, int slot);
// Writes into a stream when it is open.
void put(std::FILE* f, const std::string& text);

// The ratio report (walk mode, at entry).
std::string ratio_report(const AlignRun& run);
// The test-pass lines of a step: the retry line and the last one.
std::string retry_line(const AlignRun& run);
std::string test_line(const AlignRun& run);
// The step line of a producing walk.
std::string step_line(const AlignRun& run);
// The status label after a step.
std::string result_label(const AlignRun& run);
// "%d:%02d:%02d:%03d" of microseconds.
std::string time_text(uint64_t micros);

// Texts, key and pair line of a walk step, written where they go; the
// English key's characters outside ascii_list_t are reported.
void write_step(AlignRun& run, AlignStreams& s, const StepTexts& texts);
// The occurrences listing of a step in the machine-translation pane.
void list_occurrence(const AlignRun& run, const StepTexts& texts);
// Colours and scrolls the panes for a step.
void draw_step(AlignRun& run);
// The summaries at the end of a walk.
void write_summaries(const AlignRun& run, AlignStreams& s);

}  // namespace wb::aligner_detail
