// The dictionary window's small editing commands and label popup commands
// on the in-memory host: texts at the current pane's caret, the entry
// clean-up (undoable), cut, case toggle with copy, the popups of the label
// buttons and the items that wait for other work.
#include <gtest/gtest.h>

#include <tuple>

#include "foundation/pane_output.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/dictionary/dictionary_small_commands.h"
#include "shell/windows/curation/work_list.h"
#include "tests/shell/dictionary_window_fixture.h"

namespace wb {
namespace {

using testing_dictionary::DictionaryWindowFixture;
namespace p = platform;

// Runs each test in a started dictionary window in maintainer mode. A test puts a text and a
// selection in a pane with prepare(), sends a command id to hMain, and reads back the pane, the
// recorded message boxes or the clipboard.
class SmallCommands : public DictionaryWindowFixture {
 protected:
  // maintainer() must come before start(), because start() writes the settings and reads the
  // maintainer flag. The boxes are emptied last, so that a message shown while starting is not
  // counted as one from the command under test.
  void SetUp() override {
    maintainer();
    start();
    boxes.clear();
  }
  // The pane holds `text` with the selection [from, to) and is current.
  void prepare(Pane pane, std::string_view text, long from, long to) {
    // The text goes in before the selection, since the range counts positions in the new text.
    pane->set_text(w(text));
    pane->set_selection({from, to});
    hReFocus = pane;
  }
  // Gives an empty string when the clipboard holds no Unicode text, so a copy that never happened
  // fails the comparison instead of reading past the end of the map.
  std::string clipboard_text() {
    auto it = clipboard.stored().find(p::CF_UNICODETEXT);
    return it == clipboard.stored().end() ? "" : cp1251::utf16_to_utf8(p::block_text_w(it->second));
  }
};

TEST_F(SmallCommands, LabelsGoToTheCaretOfTheCurrentPane) {
  struct Case {
    int id;
    const char* want;  // "x" selected in "a x b" replaced by the text
  };
  // The selection [2, 3) covers just the "x", so the blanks around it stay. For 8802 the kept "a "
  // and " b" enclose the inserted " adv ", which gives two blanks on both sides.
  const Case cases[] = {
      {8880, "a  мин. b"},  // no blank after, unlike every other label
      {8964, "a   same as  b"},
      {8802, "a  adv  b"},
      {8830, "a  с гл. в ед.ч.  b"},
      {8968, "a  се счита за правописна грешка на  b"},
      {8989, "a  канад.  b"},
      {1150, "a ™  b"},
      {1152, "a ,  b"},
      {1132, "a я\u0300 b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    prepare(hAddReBg, "a x b", 2, 3);
    windows.command(hMain, c.id);
    EXPECT_EQ(utf8(hAddReBg), c.want);
  }
}

// The expected caret is an offset from the start of an empty pane. For 8953 the text is "
// (antonym: ) ": eleven characters precede the closing bracket, so the caret stands at 11, ready
// for the word. Both ends are compared, which also shows that nothing is left selected.
TEST_F(SmallCommands, CaretMovesBackIntoBrackets) {
  const std::pair<int, long> cases[] = {{1155, 3}, {1156, 2}, {8953, 11}};
  for (const auto& [id, caret] : cases) {
    SCOPED_TRACE(id);
    prepare(hAddReBg, "", 0, 0);
    windows.command(hMain, id);
    EXPECT_EQ(hAddReBg->get_selection().cpMin, caret);
    EXPECT_EQ(hAddReBg->get_selection().cpMax, caret);
  }
}

// With hReFocus null there is no target pane. The pane that earlier tests write to must keep its
// text, and exactly one box must appear.
TEST_F(SmallCommands, NoCurrentPaneInsertsNothingAndSaysSo) {
  hAddReBg->set_text(u"kept");
  hReFocus = nullptr;
  windows.command(hMain, 8880);
  EXPECT_EQ(utf8(hAddReBg), "kept");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"NULL hReFocus - wrong!");
}

TEST_F(SmallCommands, WordsOfTheWorkListAndTheEntry) {
  // These globals stand in for a work-list line picked earlier. 8954, 8956 and 8958 build on the
  // single word, while 1170 and 1169 insert the current and the previous line whole.
  glob_one_copyW = u"color";
  glob_line_copyW = u"color n цвят";
  glob_previous_line_copyW = u"hue n оттенък";
  // The second word shows that 1158 takes the headword alone: "walked x" gives "walked".
  hAddReShort->set_text(u"walked x");
  const std::pair<int, const char*> cases[] = {
      {8954, " US (UK color) "},
      {8956, " alt. spelling of color (M)"},
      {8958, " US spelling of color (M)"},
      {1158, "walked"},
      {1170, "color n цвят"},
      {1169, "hue n оттенък"},
  };
  for (const auto& [id, want] : cases) {
    SCOPED_TRACE(id);
    prepare(hAddReBg, "", 0, 0);
    windows.command(hMain, id);
    EXPECT_EQ(utf8(hAddReBg), want);
  }
}

// The stem is the headword less a fixed number of letters: 8836 drops two ("walked" to "walk") and
// 8837 drops three ("doing" to "do"). A headword shorter than the cut, such as "a", gives an empty
// stem and so two blanks before "(M)".
TEST_F(SmallCommands, CutStemsFollowTheEntryHeadword) {
  prepare(hAddReShort, "walked", 6, 6);
  windows.command(hMain, 8836);
  EXPECT_EQ(utf8(hAddReShort), "walked @ pt/pp of walk (M)");
  prepare(hAddReShort, "doing", 5, 5);
  windows.command(hMain, 8837);
  EXPECT_EQ(utf8(hAddReShort), "doing @ prp of do (M)");
  prepare(hAddReShort, "a", 1, 1);
  windows.command(hMain, 8837);
  EXPECT_EQ(utf8(hAddReShort), "a @ prp of  (M)");
}

// One command makes several repairs: the blanks inside the brackets go, "sl" becomes its Bulgarian
// label, "~" becomes the headword in capitals, the final comma is dropped and "(M)" is added. A
// single undo must take all of them back.
TEST_F(SmallCommands, FixCleansTheEntryUndoably) {
  hAddReShort->set_text(u"");
  type(hAddReShort, "run [ 'rʌn ] sl ~ away,");
  windows.command(hMain, 1154);
  EXPECT_EQ(utf8(hAddReShort), "run ['rʌn] жарг. RUN away (M)");
  ASSERT_TRUE(hAddReShort->can_undo());
  hAddReShort->undo();
  EXPECT_EQ(utf8(hAddReShort), "run [ 'rʌn ] sl ~ away,");
}

TEST_F(SmallCommands, FixWithNothingToDoLeavesTheField) {
  hAddReShort->set_text(u"");
  type(hAddReShort, "cat.");
  // Typing leaves an undo step of its own. Emptying the buffer first means that a later can_undo()
  // could only come from the command.
  hAddReShort->empty_undo_buffer();
  windows.command(hMain, 1154);
  EXPECT_EQ(utf8(hAddReShort), "cat.");
  EXPECT_FALSE(hAddReShort->can_undo());
}

TEST_F(SmallCommands, CutLeavesTheHeadwordUpToTheCaret) {
  // A caret inside the first word cuts there: 3 leaves "loo". At 0, at the word's end (7) or
  // beyond it (12), the first word loses its last letter instead, and the caret goes to the new
  // end, 6.
  const std::tuple<long, const char*, long> cases[] = {
      {3, "loo", 3}, {0, "lookin", 6}, {7, "lookin", 6}, {12, "lookin", 6}};
  for (const auto& [caret, want, after] : cases) {
    SCOPED_TRACE(caret);
    prepare(hAddReShort, "looking more", caret, caret);
    windows.command(hMain, 1177);
    EXPECT_EQ(utf8(hAddReShort), want);
    EXPECT_EQ(hAddReShort->get_selection().cpMin, after);
  }
  prepare(hAddReShort, "", 0, 0);
  windows.command(hMain, 1177);
  EXPECT_EQ(utf8(hAddReShort), "");
}

TEST_F(SmallCommands, CapTogglesTheFirstLetterAndCopiesTheWord) {
  const std::pair<const char*, const char*> cases[] = {{"анализ на", "Анализ"}, {"Word up", "word"}};
  for (const auto& [text, word] : cases) {
    SCOPED_TRACE(text);
    prepare(hAddReShort, text, 2, 2);
    windows.command(hMain, 1160);
    // The length is counted in UTF-8 bytes on both sides, so the six Cyrillic letters compare as
    // twelve bytes and the rest of the field is ignored.
    EXPECT_EQ(utf8(hAddReShort).substr(0, std::string(word).size()), word);
    EXPECT_EQ(clipboard_text(), word);
    EXPECT_EQ(hAddReShort->get_selection().cpMin, 2);
  }
}

TEST_F(SmallCommands, LabelButtonsOpenTheirPopupsBesideThem) {
  const std::pair<int, int> cases[] = {{1115, 8802}, {1118, 8851}, {1122, 8953}, {1159, 8838}};
  for (const auto& [button, item] : cases) {
    SCOPED_TRACE(button);
    const size_t before = windows.popups().size();
    // The host asks this callback which item was chosen. The init-capture copies the id, so the
    // callback does not depend on the loop's binding after the iteration ends.
    windows.on_popup = [item = item](const p::MemoryWindowHost::ShownPopup&) { return item; };
    prepare(hAddReBg, "", 0, 0);
    windows.command(hMain, button);
    ASSERT_EQ(windows.popups().size(), before + 1);
    const auto& shown = windows.popups().back();
    const p::Rect r = windows.item_client_on_screen(hMain, button);
    EXPECT_EQ(shown.x, r.left + 10);
    EXPECT_EQ(shown.y, r.top + 10);
    EXPECT_NE(p::find_menu_item(shown.menu, item), nullptr);
    // An item with no label_text() of its own is expected to insert the antonym text.
    EXPECT_EQ(utf8(hAddReBg), cp1251::utf16_to_utf8(label_text(item).empty() ? u" (antonym: ) " : label_text(item)));
  }
  // The window host is shared beyond this test, so the callback is removed before another test
  // opens a popup.
  windows.on_popup = nullptr;
}

TEST_F(SmallCommands, ItemsWaitingForOtherWorkAreGreyed) {
  // The IPA buttons and "add2" come with other work: their forwarders and
  // the type-and-add shortcuts are disabled, never silent.
  for (int id : {8935, 8944, 1174, 1175, 1176}) {
    SCOPED_TRACE(id);
    // Ids from 8900 up follow control 1070 and the lower ones follow 1045. Comparing the two
    // answers keeps the test valid whether or not those controls are built.
    EXPECT_EQ(small_command_built(id), dictionary_control_built(id >= 8900 ? 1070 : 1045));
  }
  EXPECT_TRUE(small_command_built(8945));
  EXPECT_TRUE(small_command_built(8952));
  for (int id : {1154, 1158, 1159, 1160, 1164, 1169, 1170, 1172, 1177, 1049, 1115}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(dictionary_control_built(id));
    EXPECT_TRUE(windows.item_enabled(hMain, id));
  }
  EXPECT_EQ(windows.item_enabled(hMain, 1174), dictionary_control_built(1045));
}

// Looks at the menu bar as dictionary_menu_bar(true) builds it, not at the bar of the open window.
TEST_F(SmallCommands, InsertMenuItemsAreLive) {
  std::vector<p::MenuItem> bar = dictionary_menu_bar(true);
  for (int id : {8802, 8836, 8838, 8880, 8934, 8945, 8953, 8958, 8968, 8969, 8989}) {
    SCOPED_TRACE(id);
    const p::MenuItem* m = p::find_menu_item(bar, id);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->enabled);
  }
}

}  // namespace
}  // namespace wb
