// Text that comes into the main window from outside: pasted, dropped as
// text, captured from the clipboard or loaded by the "Paste" button. A NUL
// in it is a blank (the analysis reads an 8-bit copy that would end at
// it), and what the button replaces comes back with one undo.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/dictionary_window_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

const std::u16string kEntryWithNul(u"Нула\0между думите.", 18);
const std::u16string kEntryAsBlank = u"Нула между думите.";

// Text as the pane's own window puts it in (a key, a paste, a drop).
p::PaneCore& entry_core(Pane pane) { return *static_cast<p::PaneCore*>(pane); }

class TextEntryTest : public testing_main::MainWindowFixture {
 protected:
  void TearDown() override {
    p::default_clipboard().reset();
    MainWindowFixture::TearDown();
  }
  void press(int id) { windows.command(hBig, id); }
  bool any_box() const { return !boxes.calls.empty(); }
  std::string boxes_seen() const {
    std::string all;
    for (const auto& c : boxes.calls) all += cp1251::utf16_to_utf8(c.text) + "\n";
    return all;
  }
};

// Every way a NUL comes into the text pane: the text holds a blank in its
// place, the analysis runs on it, and the next key raises no box.
TEST_F(TextEntryTest, ANulComingIntoTheTextPaneIsABlankWhicheverWayItComes) {
  struct Way {
    const char* name;
    std::function<void()> put;
  };
  const std::vector<Way> ways = {
      {"Ctrl+V", [] { entry_core(hBigReRight).type_text(kEntryWithNul, false); }},
      {"text dropped from another program",
       [] {
         hBigReRight->begin_undo_group();
         entry_core(hBigReRight).type_text(kEntryWithNul, false);
         hBigReRight->end_undo_group();
       }},
      {"the clipboard capture",
       [] {
         gl_SPELLING_MODE = 1;
         gl_TRANSLATE_CLIPBOARD = 1;
         gl_AUTO_CLIPBOARD_DISABLE = 0;
         p::default_clipboard().put_text_w(kEntryWithNul);
         on_clipboard_change();
       }},
      {"the Paste button",
       [this] {
         p::default_clipboard().put_text_w(kEntryWithNul);
         press(kBigPaste);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    hBigReRight->set_text(u"");
    boxes.clear();
    const int runs = gl_main_runs;
    w.put();
    EXPECT_EQ(p::get_text(hBigReRight), kEntryAsBlank);
    EXPECT_GT(gl_main_runs, runs);
    hBigReRight->set_selection({-1, -1});
    entry_core(hBigReRight).type_text(u"!");
    EXPECT_EQ(p::get_text(hBigReRight), kEntryAsBlank + u"!");
    EXPECT_FALSE(any_box()) << boxes_seen();
  }
}

// The button clears the text and its report, then pastes: one undo gives
// back the text as it was, one redo the pasted one.
TEST_F(TextEntryTest, ThePasteButtonsReplacementIsOneUndoStep) {
  type(u"моят текст");
  type(u" и още");
  hBigReLeft->set_text(u"report");
  p::default_clipboard().put_text_w(u"поставен");
  press(kBigPaste);
  ASSERT_EQ(p::get_text(hBigReRight), u"поставен");
  EXPECT_EQ(p::get_text(hBigReLeft).find(u"report"), std::u16string::npos);
  const int runs = gl_main_runs;
  press(kBigUndo);
  EXPECT_EQ(p::get_text(hBigReRight), u"моят текст и още");
  EXPECT_EQ(gl_main_runs, runs + 1) << "the text given back is analysed";
  press(kBigUndo);
  EXPECT_EQ(p::get_text(hBigReRight), u"моят текст") << "the steps before it are kept";
  press(kBigRedo);
  press(kBigRedo);
  EXPECT_EQ(p::get_text(hBigReRight), u"поставен");
  // The "clr" button alone is an undoable step too.
  press(kBigClear);
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  press(kBigUndo);
  EXPECT_EQ(p::get_text(hBigReRight), u"поставен");
}

// The same in the dictionary window's look-up field: pasted or captured,
// the word after the NUL is kept.
class LookUpFieldEntryTest : public testing_dictionary::DictionaryWindowFixture {};

TEST_F(LookUpFieldEntryTest, ANulComingIntoTheLookUpFieldIsABlank) {
  start();
  boxes.clear();
  hAddReShort->set_text(u"");
  entry_core(hAddReShort).type_text(std::u16string(u"big\0deal", 8), false);
  EXPECT_EQ(p::get_text(hAddReShort), u"big deal");
  windows.send(hMain, p::WM_ACTIVATE, p::WA_CLICKACTIVE);  // the window the capture fills
  clipboard.put_text_w(std::u16string(u"dog\0cat", 7));
  on_clipboard_change();
  EXPECT_EQ(p::get_text(hAddReShort), u"dog cat");
  for (const auto& c : boxes.calls) ADD_FAILURE() << "a box: " << cp1251::utf16_to_utf8(c.text);
}

}  // namespace
}  // namespace wb
