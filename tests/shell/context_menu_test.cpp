/*
 * Sends popup command ids to the main window and checks what follows: the text pane's text and
 * colours, the clipboard, the web addresses opened, the files written and the message boxes shown.
 * The fixture puts a recording web opener in place and points hReFocus at the text pane, whose
 * text and selection the tests set first. A test that cares about analysis reads gl_main_runs
 * before and after a command, as the difference tells whether the text ran again. The save tests
 * set globals such as gl_0D0A, gl_fg_ansi and gl_text_fileW beforehand, and these decide the line
 * ends, the mark and the file name.
 */
#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/run_state.h"
#include "shell/windows/main/context_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "platform/clipboard.h"
#include "platform/web_opener.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using testing_main::MainWindowFixture;

class ContextMenuTest : public MainWindowFixture {
 protected:
  p::RecordingWebOpener web;
  void SetUp() override {
    MainWindowFixture::SetUp();
    p::set_web_opener(&web);
    hReFocus = hBigReRight;
  }
  // The opener is a member of this fixture, so the global pointer to it is dropped before the
  // object goes away.
  void TearDown() override {
    p::set_web_opener(nullptr);
    MainWindowFixture::TearDown();
  }
  // The command as the popup sends it to the main window.
  void choose(int id) { windows.send(hBig, p::WM_COMMAND, std::uintptr_t(id), 0); }
  // Reads the Unicode text block and closes the clipboard again before using it; a clipboard
  // without such a block gives an empty string.
  std::u16string clipboard_text() {
    auto& c = p::default_clipboard();
    c.open(0);
    auto block = c.get_data(p::CF_UNICODETEXT);
    c.close();
    return block ? p::block_text_w(*block) : u"";
  }
};

TEST_F(ContextMenuTest, CharactersReplaceTheSelectionAndTheTextRuns) {
  // Two pairs of ids share a character: 8108 and 8109 both give U+201C, 8111 and 8113 both give
  // U+2019.
  const std::pair<int, char16_t> cases[] = {{8105, u'\u2014'}, {8108, u'\u201C'}, {8109, u'\u201C'},
                                            {8111, u'\u2019'}, {8113, u'\u2019'}, {8124, u'\u00A0'},
                                            {8137, u'\u0401'}, {8138, u'\u0451'}};
  for (const auto& [id, c] : cases) EXPECT_EQ(context_character(id), c) << id;
  // 8104 is the redo command, just below the first character id, so it must give 0 and not a
  // character.
  EXPECT_EQ(context_character(8104), 0);
  type(u"а - б");
  const int runs = gl_main_runs;
  // Positions 2 to 3 cover just the hyphen, so the spaces around it must survive the replacement.
  hBigReRight->set_selection({2, 3});
  choose(8105);
  EXPECT_EQ(p::get_text(hBigReRight), u"а \u2014 б");
  EXPECT_EQ(gl_main_runs, runs + 1);
}

TEST_F(ContextMenuTest, CutCopyPasteAndClear) {
  type(u"едно\rдве");
  const int runs = gl_main_runs;
  // The pane counts a line break as one character, so the text is 4 + 1 + 3 = 8 long; on the
  // clipboard the break becomes CR LF.
  hBigReRight->set_selection({0, 8});
  choose(8085);
  EXPECT_EQ(clipboard_text(), u"едно\r\nдве");
  EXPECT_TRUE(p::clipboard().holds_own_copy());  // the capture skips the own copy
  hBigReRight->set_selection({0, 5});
  choose(8084);
  EXPECT_EQ(p::get_text(hBigReRight), u"две");
  EXPECT_EQ(clipboard_text(), u"едно\r\n");
  // A caret at the end of "две": the pasted text goes in there, its CR LF turned back into the
  // pane's single CR.
  hBigReRight->set_selection({3, 3});
  choose(8094);
  EXPECT_EQ(p::get_text(hBigReRight), u"двеедно\r");
  const int before_clear = gl_main_runs;
  EXPECT_GT(before_clear, runs);  // edits through the menu are analysed
  choose(8096);  // Clear: no run
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  EXPECT_EQ(gl_main_runs, before_clear);
  // Clear must leave the pane's event mask at this value, or later typing could go unnoticed.
  EXPECT_EQ(hBigReRight->event_mask(), 0x41A0011u);
  type(u"x");
  const int before_clear_paste = gl_main_runs;
  choose(8095);  // Clear+Paste: runs
  EXPECT_EQ(p::get_text(hBigReRight), u"едно\r");
  EXPECT_GT(gl_main_runs, before_clear_paste);
}

// "Clear+Paste" and "Clear" in the text pane take the text out as an edit:
// one Ctrl+Z brings back the text as it was, the steps before it kept.
TEST_F(ContextMenuTest, ClearPasteAndClearAreOneUndoStepEach) {
  type(u"моят текст");
  type(u" и още");
  p::default_clipboard().put_text_w(u"поставен");
  choose(8095);
  ASSERT_EQ(p::get_text(hBigReRight), u"поставен");
  // Three steps are on the undo stack: two typings and the Clear+Paste. The first undo must bring
  // back both typings at once; had clearing and pasting been separate steps, it would show an
  // empty pane.
  choose(8103);
  EXPECT_EQ(p::get_text(hBigReRight), u"моят текст и още");
  choose(8103);
  EXPECT_EQ(p::get_text(hBigReRight), u"моят текст") << "the steps before it are kept";
  // Two redos replay the second typing and then the Clear+Paste.
  choose(8104);
  choose(8104);
  EXPECT_EQ(p::get_text(hBigReRight), u"поставен");
  choose(8096);
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  choose(8103);
  EXPECT_EQ(p::get_text(hBigReRight), u"поставен");
  // Nothing on the clipboard: Clear+Paste empties the pane, undoably.
  p::default_clipboard().reset();
  choose(8095);
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  choose(8103);
  EXPECT_EQ(p::get_text(hBigReRight), u"поставен");
}

// Undo and redo in the text pane are edits like any others (the text runs
// again); select all and red start no run.
TEST_F(ContextMenuTest, UndoRedoRunTheTextSelectAllAndRedDoNot) {
  type(u"едно");
  type(u" две");
  int runs = gl_main_runs;
  choose(8103);
  EXPECT_EQ(p::get_text(hBigReRight), u"едно");
  EXPECT_EQ(gl_main_runs, runs + 1);
  choose(8104);
  EXPECT_EQ(p::get_text(hBigReRight), u"едно две");
  EXPECT_EQ(gl_main_runs, runs + 2);
  // The count is taken afresh here, as undo and redo have raised it by two; the commands below
  // must leave it alone.
  runs = gl_main_runs;
  choose(8099);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 0);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMax, 8);
  // Only "две" (5 to 8) is coloured. The colour value has red in its low byte, and the space at 4
  // is checked to show that the colour stops at the selection.
  hBigReRight->set_selection({5, 8});
  choose(8097);
  EXPECT_EQ(hBigReRight->char_format_at(5).color, 0x0000FFu);
  EXPECT_NE(hBigReRight->char_format_at(4).color, 0x0000FFu);
  EXPECT_EQ(gl_main_runs, runs);
}

// "big_deal" is searched as a phrase: the underscore becomes a space and quotes (%22) go round it.
// The single word "дума" gets no quotes and is percent-encoded as UTF-8; 8090 also adds the
// Bulgarian language filter.
TEST_F(ContextMenuTest, WebSearchesQuoteAPhraseAndFallBackOnTheClipboard) {
  type(u"big_deal дума");
  hBigReRight->set_selection({0, 8});
  choose(8088);
  ASSERT_EQ(web.opened.size(), 1u);
  EXPECT_EQ(web.opened[0].url, u"https://www.google.com/search?&hl=en&q=%22big%20deal%22");
  hBigReRight->set_selection({9, 13});
  choose(8090);
  EXPECT_EQ(web.opened[1].url, u"https://www.google.com/search?&hl=en&q=%D0%B4%D1%83%D0%BC%D0%B0&lr=lang_bg");
  // Nothing selected: what the clipboard holds is searched.
  p::default_clipboard().put_text_a("held");
  hBigReRight->set_selection({2, 2});
  choose(8088);
  EXPECT_EQ(web.opened[2].url, u"https://www.google.com/search?&hl=en&q=held");
}

// 8101 saves UTF-8 and 8102 Windows-1251. With gl_0D0A set lines end in CR LF, with gl_0D in CR,
// with neither in LF. The last row has gl_fg_ansi set too, yet expects no mark, since only the
// UTF-8 save writes one.
TEST_F(ContextMenuTest, SavedTextFollowsTheLoadedFilesLineEndsAndMark) {
  type(u"ред\rвтори");
  struct Case {
    uint8_t crlf, cr, bom_from_8bit;
    int id;
    std::string bytes;
  } cases[] = {
      {1, 0, 0, 8101, cp1251::to_utf8("ред\r\nвтори"_cp)},
      {0, 1, 0, 8101, cp1251::to_utf8("ред\rвтори"_cp)},
      {0, 0, 0, 8101, cp1251::to_utf8("ред\nвтори"_cp)},
      {0, 0, 1, 8101, "\xEF\xBB\xBF" + cp1251::to_utf8("ред\nвтори"_cp)},
      {1, 0, 1, 8102, std::string("ред\r\nвтори"_cp)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    gl_0D0A = c.crlf;
    gl_0D = c.cr;
    gl_fg_ansi = c.bom_from_8bit;
    boxes.clear();
    choose(c.id);
    EXPECT_EQ(read_file(d.start_dir() / "FIXED.txt"), c.bytes);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, u"Done!");
    EXPECT_EQ(boxes.calls[0].text, gl_lang[140] + u" " + cp1251::utf8_to_utf16((d.start_dir() / "FIXED.txt").string()));
  }
}

// Ctrl+S of the dictionary window saves this way too: what 1251 lacks is
// written as '?', and the user hears of it before the "Done!".
TEST_F(ContextMenuTest, AnAnsiSaveTellsOfTheCharactersWrittenAsQuestionMarks) {
  // "é" and "ѝ" are missing from Windows-1251, while the typed "?" is a real character. The file
  // therefore holds three question marks but the message counts 2.
  type(u"café ѝ ? дом");
  choose(8102);
  EXPECT_EQ(read_file(d.start_dir() / "FIXED.txt"), std::string("caf? ? ? дом"_cp));
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[0].text.rfind(u"2 знака, които Windows-1251 не съдържа, са записани като", 0), 0u);
  EXPECT_EQ(boxes.calls[1].caption, u"Done!");
  boxes.clear();
  choose(8101);  // UTF-8 keeps them: no word of it
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Done!");
}

TEST_F(ContextMenuTest, ALoadedFileGetsItsFixedCopyAndLogBesideIt) {
  const fs::path folder = d.start_dir() / "texts";
  fs::create_directories(folder);
  gl_text_fileW = cp1251::utf8_to_utf16((folder / "a.txt").string());  // the text pane's text came from it
  gl_SPELL_CHECKER_LOG = 1;
  // The log text and its counters are filled in by hand, so the expected log file is fixed: the
  // source path, a blank line, the entry, a rule and the count of corrections.
  gl_log = "къщъ -> къща"_cp;
  gl_log_ct = gl_log_ct2 = 1;
  type(u"къща");
  choose(8102);
  EXPECT_EQ(read_file(folder / "FIXED_a.txt"), "къща"_cp);
  EXPECT_EQ(read_file(folder / "LOG_a.txt"),
            cp1251::from_utf16(gl_text_fileW) + "\r\n\r\n" +
                std::string("къщъ -> къща\r\n--------\r\n1 коригирани грешки\r\n"_cp));
  EXPECT_EQ(boxes.calls.back().text, gl_lang[140] + u" " + cp1251::utf8_to_utf16((folder / "FIXED_a.txt").string()));
  gl_SPELL_CHECKER_LOG = 0;
}

TEST_F(ContextMenuTest, AnEmptyPaneAndRtfAreSavedAndAFailedSaveKeepsTheOldFile) {
  choose(8101);
  EXPECT_TRUE(fs::exists(d.start_dir() / "FIXED.txt"));
  EXPECT_EQ(read_file(d.start_dir() / "FIXED.txt"), "");
  type(u"текст");
  choose(8100);
  EXPECT_EQ(read_file(d.start_dir() / "FILE.rtf").rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(boxes.calls.back().caption, u"Done!");
  // FIXED.txt cannot replace a folder of that name: said, and no "Done!".
  fs::remove(d.start_dir() / "FIXED.txt");
  // The inner "keep" folder makes FIXED.txt a directory that is not empty, which a file cannot
  // replace. The plain file has to be removed first, or the directory could not be created.
  fs::create_directories(d.start_dir() / "FIXED.txt" / "keep");
  boxes.clear();
  choose(8102);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"Старият файл е запазен."), std::u16string::npos);
  EXPECT_TRUE(fs::exists(d.start_dir() / "FIXED.txt" / "keep"));
}

TEST_F(ContextMenuTest, CommandsThatWaitAndIdsOutsideTheRangeDoNothing) {
  type(u"дума");
  hBigReRight->set_selection({0, 4});
  const std::u16string before = p::get_text(hBigReRight);
  // These ids lie just outside the commands: 8084 is Cut and 8138 the last character tested above.
  // The handler is called directly, with 1 in the high word as WM_COMMAND carries for an
  // accelerator key.
  for (int id : {8083, 8139}) {
    boxes.clear();
    ContextMenu(std::uintptr_t(id) | (1u << 16));
    EXPECT_TRUE(boxes.calls.empty()) << id;
  }
  EXPECT_TRUE(context_command_available(kContextFindReplace));
  EXPECT_TRUE(context_command_available(kContextConcatKey));
  EXPECT_EQ(p::get_text(hBigReRight), before);
  EXPECT_TRUE(web.opened.empty());
}

}  // namespace
}  // namespace wb
