// The vocabulary test window (dialog 132, hTest): asks English words one at
// a time and judges the Bulgarian answers (dictionary/vocab/test_cycle.h),
// with its switches, clocks, log and the panes that show each word's
// translations, examples and detailed entry. The main window's Modules item
// 8202 opens and closes it; its range fields are kept in the range file
// across closings and runs.
#pragma once

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

// The main window's Modules item that opens and closes the window.
inline constexpr int kItemVocabularyTest = 8202;

extern int gl_test_splitter_width;

platform::DialogTemplate test_window_template();

// Creates the window (no owner) unless it exists, titles it, centres it on
// the desktop, shows it and gives the focus to "New test"; hTest holds it.
Window create_test_window();
// The Modules item: a tick opens the window, an untick saves the range
// file and destroys it.
void toggle_test_window(Window main, bool open);
// The layout, and the left pane made `delta` pixels narrower.
void size_test(Window w);
void size_test_less(Window w, int delta);

void reset_test_window_state();

}  // namespace wb
