// The find and replace window (dialog 120, hRepl): finds a text in a target
// pane one occurrence at a time, up or down, replaces the selected
// occurrence, or replaces all from the caret with a count and an offer to
// go on from the top. At most one exists.
//
// The target is chosen again at each command: the current pane hReFocus in
// maintainer mode or when the window was opened for the vocabulary test
// window, else the main window's text pane. With no live target the
// commands do nothing.
//
// Texts are compared with the Windows-1251 case folding of text/cp1251.h.
// A whole replace-all command is one undo step of the target; replacements
// start no analysis of the target (its change notices are off meanwhile).
// An empty find field makes Find Next, Replace and Replace all do nothing.
// Searching up, a replacement leaves the caret before the inserted text, so
// a replacement that holds the find text is not found again; the pass from
// the top after a downward replace-all covers only the text before the
// first pass's start.
#pragma once

#include <cstdint>
#include <string>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kReplDialog = 120;
// The vocabulary test window's "Find+replace".
inline constexpr int kTestFindReplace = 1326;
inline constexpr int kReplFind = 1232, kReplRepl = 1233, kReplCancel = 1234, kReplFindNext = 1235,
                     kReplReplace = 1236, kReplWhole = 1237, kReplCase = 1238, kReplUp = 1239,
                     kReplReplaceAll = 1240, kReplLabel = 1242, kReplCopy = kReplCopyBox;

extern Pane hReplReFind, hReplReRepl;
extern int gl_repl_start;   // where the next search starts; 0 also: nothing found
extern int gl_replall_ct;   // replacements of the running replace-all pass

platform::DialogTemplate find_replace_template();

// Who opens the window: its owner decides the target outside maintainer
// mode (only the test window makes it the current pane).
enum class ReplOwner : std::uint8_t { main_window, two_panel, test_window, none };

// Creates the window when it is not open (titled "Търсене", shown);
// returns it. The creators' own steps (label, find text, focus) follow.
Window open_find_replace(ReplOwner owner);

// The main window's "Find+replace" (1241): opens the window topmost beside
// the main window, writes the position and word number of the main text's
// selection into its label, copies a selection of 2 to 127 characters into
// the find field (line ends as blanks) and focuses the find field.
void find_replace_from_main_window();
// The two-panel window's "Find+replace" (1262).
void find_replace_from_two_panel();
// 8098 on a pane of a window without a find command of its own (maintainer
// mode only): the window without an owner.
void find_replace_unowned();

// The pane the commands act on now (null: none).
Pane find_replace_target();

// The word number of a text position in the main token table: the index
// of the first word whose offset is not below it (less one when above it);
// the number of words when none reaches it; 0 without a main window or
// words.
int repl_word_number(long start);

void reset_find_replace_state();

}  // namespace wb
