// The main window's File, Format and Help commands and the second actions
// of right clicks on its buttons, on the in-memory window host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "platform/clipboard.h"
#include "platform/file_chooser.h"
#include "platform/rich_pane.h"
#include "platform/web_opener.h"
#include "shell/files/pane_streams.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// Drives the commands as the window receives them: a test queues the dialog's answer, sends
// WM_COMMAND or WM_CONTEXTMENU to hBig, and then looks at the panes, the recorded message boxes,
// the recorded pages and the files on disk.
class MainWindowCommands : public testing_main::MainWindowFixture {
 protected:
  // The chooser and the web opener are the shared default objects, not copies, so what one test
  // leaves in them would reach the next; SetUp() empties both.
  p::ScriptedFileChooser& chooser = p::default_file_chooser();
  p::RecordingWebOpener& web = p::default_web_opener();

  void SetUp() override {
    MainWindowFixture::SetUp();
    chooser.clear();
    web.opened.clear();
    gl_droppedW.clear();
    gl_dropped.clear();
    // A typed text is expected to be saved with LF ends and no mark, so encoding and line-end
    // flags from a file opened by an earlier test must not survive.
    gl_0D0A = gl_0D = gl_0A = gl_fg_utf8header = gl_fg_ansi = 0;
  }
  void TearDown() override {
    // The log switch and its counters are globals that TheCorrectionLogGoesBesideTheSavedFile
    // turns on; left set, they would affect the saves of later tests.
    gl_SPELL_CHECKER_LOG = 0;
    gl_log.clear();
    gl_log_ct = gl_log_ct2 = 0;
    gl_droppedW.clear();
    gl_dropped.clear();
    MainWindowFixture::TearDown();
  }
  static std::u16string u16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }
  // The file opened through the open dialog.
  void open(const fs::path& f) {
    // The answer has to be queued before the command, because the dialog runs inside send(). A
    // command sent with no answer queued behaves as a cancelled dialog, which several tests use.
    chooser.answers.push_back(u16(f));
    windows.send(hBig, p::WM_COMMAND, kItemOpen, 0);
  }
  // The text pane saved through the save dialog; the request it made.
  p::FileDialogRequest save(int id, const fs::path& to) {
    // Old requests are dropped so that back() can only be the one made by this save. If the
    // command never gets as far as the dialog, as with an empty pane, the caller receives a
    // default request.
    chooser.requests.clear();
    chooser.answers.push_back(u16(to));
    windows.send(hBig, p::WM_COMMAND, std::uintptr_t(id), 0);
    return chooser.requests.empty() ? p::FileDialogRequest{} : chooser.requests.back();
  }
  void right_click(int control) {
    // The click is placed one pixel inside the control's corner, in screen coordinates, so the
    // window finds the button by position as it would for a real mouse. Tests using this show hBig
    // first.
    const p::Rect r = windows.item_client_on_screen(hBig, control);
    windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  }
  // Equal ends mean no selection, only a caret. The text pane is also made the current one, since
  // the look-ups read their selection from hReFocus.
  void select_in_text(std::u16string_view text, long from, long to) {
    p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
    p::ex_set_sel(hBigReRight, from, to);
    hReFocus = hBigReRight;
  }
};

// ------------------------------------------------------------ files

TEST_F(MainWindowCommands, AnOpenedFileSavedAgainKeepsEveryByte) {
  struct Case {
    const char* what;
    std::string bytes;
    int command;
  };
  // Each command matches the encoding of its input. The unmarked UTF-8 case matters most: it must
  // come back without a mark, although a 1251 file saved as UTF-8 gains one, so the save has to
  // remember how the file was read.
  const Case cases[] = {
      {"1251, CR LF", std::string("\xE5\xE4\xED\xEE\r\n\xE4\xE2\xE5\r\n"), kItemSave},
      {"1251, CR only", std::string("\xE5\xE4\xED\xEE\r\xE4\xE2\xE5"), kItemSave},
      {"1251, LF", std::string("\xE5\xE4\xED\xEE\n\xE4\xE2\xE5\n"), kItemSave},
      {"UTF-8 without a mark", "здравей,\nсвят — “кавички”\n", kItemSaveUtf8},
      {"UTF-8 with a mark, CR LF", "\xEF\xBB\xBFедно\r\nдве\r\n", kItemSaveUtf8},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path in = d.raw("in" + std::to_string(n) + ".txt", c.bytes);
    // The counter moves on here, after the input has used it, so in0.txt pairs with out0.txt and
    // no case reads a file left by another.
    const fs::path out = d.start_dir() / ("out" + std::to_string(n++) + ".txt");
    open(in);
    // Stops at a failed open, since saving an empty pane writes nothing and the byte comparison
    // below would only obscure the cause.
    ASSERT_GT(p::get_text_length(hBigReRight), 0);
    // The save proposes the opened file's name in its folder.
    const p::FileDialogRequest r = save(c.command, out);
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.name, u16(in.filename()));
    EXPECT_EQ(r.folder, u16(in.parent_path()));
    EXPECT_EQ(read_file(out), c.bytes);
  }
}

// The blocks run in order on one window and hand state on: the lossy save leaves the text unsaved,
// which makes the next open ask, and the 1251 file opened there leaves line-end flags that the
// UTF-16 block has to clear.
TEST_F(MainWindowCommands, SavedEncodingAndLineEnds) {
  {
    SCOPED_TRACE("a typed text: LF ends, FILE.txt in the start folder");
    select_in_text(u"едно\rдве", 0, 0);
    const p::FileDialogRequest r = save(kItemSave, d.start_dir() / "a.txt");
    EXPECT_EQ(r.name, u"FILE.txt");
    EXPECT_EQ(r.folder, u16(start_dir));
    EXPECT_EQ(r.default_extension, u"txt");
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[1], (p::FileFilter{u"Subtitles (*.srt, *.sub)", u"*.srt;*.sub"}));
    // The pane holds a paragraph end as a bare CR; with no file opened before, it is written as
    // LF.
    EXPECT_EQ(read_file(d.start_dir() / "a.txt"), "\xE5\xE4\xED\xEE\n\xE4\xE2\xE5");
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.calls.back().caption, u"Done!");
    EXPECT_EQ(boxes.calls.back().text, gl_lang[140] + u" " + u16(d.start_dir() / "a.txt"));
  }
  {
    SCOPED_TRACE("what 1251 lacks is written as '?' and the user is told");
    select_in_text(u"café ѝ ?", 0, 0);  // ѝ too, which the analysis reads as и
    boxes.clear();
    save(kItemSave, d.start_dir() / "lossy.txt");
    EXPECT_EQ(read_file(d.start_dir() / "lossy.txt"), "caf? ? ?");
    ASSERT_EQ(boxes.calls.size(), 2u);
    // Only é and ѝ are counted as lost. The question mark typed by the user looks the same in the
    // file but is not a replacement, so the count is 2 and not 3. The warning comes before the
    // "Done!" box.
    EXPECT_EQ(boxes.calls[0].text.rfind(u"2 знака, които Windows-1251 не съдържа, са записани като", 0), 0u);
  }
  {
    SCOPED_TRACE("a 1251 file saved as UTF-8 gets the mark");
    boxes.clear();
    // Queued ahead of the open, which asks about the unsaved text; the single box expected
    // afterwards is that question.
    boxes.answers.push_back(p::IDNO);  // the lossy save left the text unsaved: left when asked
    open(d.raw("ansi.txt", "\xE0\xE1\r\n"));
    EXPECT_EQ(boxes.calls.size(), 1u);
    save(kItemSaveUtf8, d.start_dir() / "b.txt");
    EXPECT_EQ(read_file(d.start_dir() / "b.txt"), "\xEF\xBB\xBF" "аб\r\n");
  }
  {
    SCOPED_TRACE("UTF-16: the mark, CR LF always, the size box first; it opens again");
    select_in_text(u"аб\rв", 0, 0);
    // Forgets the CR LF file opened in the previous block, so that the CR LF found below comes
    // from the UTF-16 save itself and not from remembered line ends.
    gl_droppedW.clear();
    gl_text_fileW.clear();
    gl_0D0A = gl_0D = 0;
    boxes.clear();
    save(kItemSaveUtf16, d.start_dir() / "c.txt");
    // The length is passed because the text contains zero bytes, at which a plain literal would
    // end. It is 2 bytes of mark, 4 for аб, 4 for CR LF and 2 for в: 12 bytes or 6 units, the two
    // numbers the size box shows.
    EXPECT_EQ(read_file(d.start_dir() / "c.txt"), std::string("\xFF\xFE\x30\x04\x31\x04\r\0\n\0\x32\x04", 12));
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, u"|12 6|");
    // Empties the pane, so the text compared below can only have come from the file.
    hBigReRight->set_text(u"");
    open(d.start_dir() / "c.txt");
    EXPECT_EQ(p::get_text(hBigReRight), u"аб\rв");
  }
}

TEST_F(MainWindowCommands, OpenStopsRealTimeAndTheClipboardAndTicksOn) {
  // Every box starts in the state opposite to the one an open should leave, so each check below
  // proves a change.
  windows.set_item_checked(hBig, kBigActive, false);
  windows.set_item_checked(hBig, kBigRealTime, true);
  windows.set_item_checked(hBig, kBigSpellClip, true);
  gl_REAL_TIME = gl_TRANSLATE_CLIPBOARD = 1;
  // Cancel changes nothing.
  windows.send(hBig, p::WM_COMMAND, kItemOpen, 0);
  EXPECT_EQ(gl_REAL_TIME, 1);
  EXPECT_EQ(chooser.requests.back().folder, u16(start_dir)) << "no file yet: the start folder";
  open(d.raw("x.txt", "abc"));
  EXPECT_EQ(p::get_text(hBigReRight), u"abc");
  EXPECT_TRUE(windows.item_checked(hBig, kBigActive));
  EXPECT_FALSE(windows.item_checked(hBig, kBigRealTime));
  EXPECT_FALSE(windows.item_checked(hBig, kBigSpellClip));
  EXPECT_EQ(gl_REAL_TIME, 0);
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 0);
  // A second open leaves the folder to the dialog.
  windows.send(hBig, p::WM_COMMAND, kItemOpen, 0);
  EXPECT_EQ(chooser.requests.back().folder, u"");
}

TEST_F(MainWindowCommands, TheRecentFileOpensAsOpenDoesOrIsReportedGone) {
  const fs::path file = d.raw("recent.txt", "abc");
  open(file);
  // Real time is switched on again because the first open switched it off, and the pane is
  // emptied; both must then be changed by the recent-file command alone.
  windows.set_item_checked(hBig, kBigRealTime, true);
  gl_REAL_TIME = 1;
  p::set_text_ex(hBigReRight, u"", p::ST_DEFAULT);
  windows.send(hBig, p::WM_COMMAND, kItemRecent, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"abc");
  EXPECT_EQ(gl_REAL_TIME, 0);
  EXPECT_FALSE(windows.item_checked(hBig, kBigRealTime));
  fs::remove(file);
  boxes.clear();
  windows.send(hBig, p::WM_COMMAND, kItemRecent, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  // A result of 0 from rfind() with start 0 means the text begins with this phrase; what follows
  // the bracket is left unchecked.
  EXPECT_EQ(boxes.calls[0].text.rfind(u"Файлът не може да се отвори! (", 0), 0u);
}

TEST_F(MainWindowCommands, NothingIsSavedForAnEmptyPaneACancelOrAVanishedFolder) {
  save(kItemSave, d.start_dir() / "empty.txt");
  EXPECT_FALSE(fs::exists(d.start_dir() / "empty.txt"));
  EXPECT_TRUE(boxes.calls.empty());
  select_in_text(u"текст", 0, 0);
  windows.send(hBig, p::WM_COMMAND, kItemSave, 0);  // cancelled
  EXPECT_TRUE(boxes.calls.empty());
  // The loaded file's folder is gone: the save says so and offers nothing.
  gl_text_fileW = u16(d.start_dir() / "gone" / "x.txt");
  // The cancelled save above left its own request, which would hide whether this save opened a
  // dialog.
  chooser.requests.clear();
  windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
  EXPECT_TRUE(chooser.requests.empty());
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text.rfind(u"Папката \u201E" + u16(d.start_dir() / "gone") + u"\u201C не може", 0), 0u);
}

TEST_F(MainWindowCommands, TheCorrectionLogGoesBesideTheSavedFile) {
  struct Name {
    std::u16string saved, log;
  };
  // A name ending in .txt, in either case, keeps its ending and others gain one. A bare ".txt"
  // counts as a name without an extension, hence LOG_.txt.txt.
  for (const Name& n : {Name{u"report.TXT", u"LOG_report.TXT"}, Name{u"notes.md", u"LOG_notes.md.txt"},
                        Name{u".txt", u"LOG_.txt.txt"}, Name{u"a.txt", u"LOG_a.txt"}})
    EXPECT_EQ(correction_log_name(n.saved), n.log);

  open(d.raw("book.txt", "\xE5\xE4\xED\xEE"));
  gl_SPELL_CHECKER_LOG = 1;
  gl_log = "едно -> една\r\n"_cp;
  // The two counters differ on purpose: gl_log_ct is the number of different words and gl_log_ct2
  // the number of corrections, and the last line of the log prints them in the opposite order, 3
  // then 1.
  gl_log_ct = 1;
  gl_log_ct2 = 3;
  const fs::path out = d.start_dir() / "fixed.txt";
  save(kItemSave, out);
  // The log takes its file name from the saved file, but its first line names the file that was
  // opened.
  EXPECT_EQ(read_file(d.start_dir() / "LOG_fixed.txt"),
            std::string("book.txt\r\n\r\n") + std::string("едно -> една\r\n"_cp) + "\r\n" +
                std::string("--------\r\n3 коригирани грешки в 1 различни думи\r\n"_cp));
}

TEST_F(MainWindowCommands, AnRtfSavedFromThePaneReopensAndSavesToTheSameBytes) {
  // An RTF the program wrote from its analysed text pane: Cyrillic and
  // Latin over two paragraphs.
  p::set_text_ex(hBigReRight, u"Първи ред, first line\rвтори ред", p::ST_DEFAULT);
  const fs::path rtf = d.start_dir() / "made.rtf";
  {
    std::FILE* f = std::fopen(rtf.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    StreamSaveRtf(f, hBigReRight);
    // Closed before the file is opened through the dialog, because buffered output might otherwise
    // not yet be on disk.
    std::fclose(f);
  }
  p::set_text_ex(hBigReRight, u"", p::ST_DEFAULT);
  open(rtf);
  EXPECT_EQ(p::get_text(hBigReRight), u"Първи ред, first line\rвтори ред");
  std::FILE* f = std::fopen((d.start_dir() / "again.rtf").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  StreamSaveRtf(f, hBigReRight);
  std::fclose(f);
  // Comparing the second file with the first catches formatting lost on reading, which the
  // comparison of plain text above cannot see.
  EXPECT_EQ(read_file(d.start_dir() / "again.rtf"), read_file(rtf));
}

// ------------------------------------------------------------ case

TEST_F(MainWindowCommands, SmallAndCapitalLetters) {
  struct Case {
    std::u16string text;
    std::u16string lower, upper;
  };
  const Case cases[] = {
      {u"ЁЖ", u"ёж", u"ЁЖ"},
      {u"ёж", u"ёж", u"ЁЖ"},
      {u"Été Łódź", u"été łódź", u"ÉTÉ ŁÓDŹ"},
      {u"Ѐ ЯЗ ђ ÿ", u"ѐ яз ђ ÿ", u"Ѐ ЯЗ Ђ Ÿ"},
      {u"Αθηνα 12!", u"αθηνα 12!", u"ΑΘΗΝΑ 12!"},
  };
  // Each text is run both ways, including letters Windows-1251 lacks, such as Ł, Ÿ and Greek.
  // Digits, punctuation and letters already in the wanted case must come through unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.text));
    EXPECT_EQ(lower_text(c.text), c.lower);
    EXPECT_EQ(upper_text(c.text), c.upper);
  }
}

TEST_F(MainWindowCommands, CaseCommandsActOnTheSelectionOnce) {
  // Characters 5 to 8 are exactly "Име", so any change to the words on either side shows in the
  // comparison.
  select_in_text(u"ново Име тук", 5, 8);
  const int runs = gl_main_runs;
  windows.send(hBig, p::WM_COMMAND, kItemUpper, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"ново ИМЕ тук");
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{5, 8}));
  EXPECT_EQ(gl_main_runs, runs) << "a case change starts no run";
  // A single undo has to restore the word, so the replacement must count as one step in the pane's
  // history.
  ASSERT_TRUE(p::undo(hBigReRight));
  EXPECT_EQ(p::get_text(hBigReRight), u"ново Име тук");
  EXPECT_TRUE(boxes.calls.empty());

  // Nothing selected, or 4,096 characters: the box, the text unchanged, and
  // the pane's notices as they were.
  const std::uint32_t mask = hBigReRight->event_mask();
  p::ex_set_sel(hBigReRight, 3, 3);
  windows.send(hBig, p::WM_COMMAND, kItemLower, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Не сте избрали текст. Опитайте пак.");
  // The command must leave the pane's event mask as it found it even when it refuses to act;
  // otherwise later typing could go unnoticed.
  EXPECT_EQ(hBigReRight->event_mask(), mask);
  // (A text without punctuation makes the run ask whether to check it.)
  select_in_text(std::u16string(4096, u'Щ'), 0, 4096);
  // Cleared only after the text is set, because setting it can itself bring up a question.
  boxes.clear();
  windows.send(hBig, p::WM_COMMAND, kItemLower, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Избраният текст е твърде дълъг (> 4096 символа). Опитайте пак.");
  EXPECT_EQ(p::get_text(hBigReRight), std::u16string(4096, u'Щ'));
  // 4,095 characters is the longest selection accepted. The last Щ lies outside it and stays a
  // capital, and the box count stays at 1 because nothing is refused.
  p::ex_set_sel(hBigReRight, 0, 4095);
  windows.send(hBig, p::WM_COMMAND, kItemLower, 0);
  EXPECT_EQ(p::get_text(hBigReRight), std::u16string(4095, u'щ') + u"Щ");
  EXPECT_EQ(boxes.calls.size(), 1u);
}

// ------------------------------------------------------------ help

TEST_F(MainWindowCommands, HelpPagesAboutAndStatistics) {
  // Only two of the three pages asked for are created, so 9801 meets a missing file while 9799 and
  // 9802 find theirs.
  d.raw("help_spellchecker.html", "<p>help</p>");
  d.raw("help_bulgarian_nouns_adjectives.html", "<p>help</p>");
  windows.send(hBig, p::WM_COMMAND, 9799, 0);
  windows.send(hBig, p::WM_COMMAND, 9802, 0);
  ASSERT_EQ(web.opened.size(), 2u);
  EXPECT_EQ(web.opened[0].url, u"file://" + u16(start_dir / "help_spellchecker.html"));
  EXPECT_EQ(web.opened[1].url, u"file://" + u16(start_dir / "help_bulgarian_nouns_adjectives.html"));
  // A page the folder lacks is named in a box, and no browser opens.
  windows.send(hBig, p::WM_COMMAND, 9801, 0);
  EXPECT_EQ(web.opened.size(), 2u);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text.rfind(u"Cannot open " + u16(start_dir / "help_bulgarian_verb_types.html"), 0), 0u);
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  boxes.clear();

  windows.send(hBig, p::WM_COMMAND, kItemAboutBig, 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"About");

  windows.send(hBig, p::WM_COMMAND, kItemStats, 0);
  // The boxes were not cleared after "About", so the statistics are the second call, at index 1.
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[1].caption, u"Stats");
  const std::u16string stats = boxes.calls[1].text;
  // No translation sets loaded: their total is 0; the box and the clipboard agree.
  EXPECT_NE(stats.find(u"\r\n\r\n\"c\" общо: 0\r\n\r\n"), std::u16string::npos) << cp1251::utf16_to_utf8(stats);
  EXPECT_EQ(stats.rfind(u"Основни словоформи: ", 0), 0u);
  EXPECT_NE(stats.find(u"Array3: "), std::u16string::npos);
  p::Clipboard& clip = p::clipboard();
  ASSERT_TRUE(clip.open(0));
  auto block = clip.get_data(p::CF_UNICODETEXT);
  // Closed before the assertion, which leaves the test on failure and would otherwise keep the
  // clipboard open for later tests.
  clip.close();
  ASSERT_TRUE(block);
  EXPECT_EQ(p::block_text_w(*block), stats);
}

// ------------------------------------------------------------ right clicks

TEST_F(MainWindowCommands, RightClicksOnTheLookUpButtonsOpenTheSecondAddress) {
  windows.show_window(hBig, p::SW_SHOW);
  // Two places in the template check that every XXXXX is filled and not just the first. The empty
  // LINK1B serves the refused click on 1311 further down.
  opt[opt_row::LINKBACK4].string_value = "https://search.example.com/?q=XXXXX&again=XXXXX";
  opt[opt_row::LINK1B].string_value = "";
  select_in_text(u"нов_свят & more", 0, 15);
  right_click(1210);
  ASSERT_EQ(web.opened.size(), 1u);
  // The text squeezed and percent-encoded: it cannot change where the link leads.
  const std::u16string t = u"%D0%BD%D0%BE%D0%B2%20%D1%81%D0%B2%D1%8F%D1%82%20%26%20more";
  EXPECT_EQ(web.opened[0].url, u"https://search.example.com/?q=" + t + u"&again=" + t);

  right_click(1311);  // a programmable button without a second address
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"No link associated with this button, please put some link in settings.txt");
  p::ex_set_sel(hBigReRight, 0, 1);
  right_click(1210);
  EXPECT_EQ(boxes.calls.back().text, u"Select text longer than 1 char and try again!");
  // The current pane has no selection: the text pane's is not used.
  hReFocus = hBigReBot;
  // The text pane gets a selection long enough to look up, so the refusal shows that a right click
  // reads the current pane only.
  p::ex_set_sel(hBigReRight, 0, 5);
  right_click(1210);
  EXPECT_EQ(boxes.calls.back().text, gl_lang[10]);
  EXPECT_EQ(web.opened.size(), 1u);
}

TEST_F(MainWindowCommands, RightClicksOnGtrColouringAndTheCancelLabel) {
  windows.show_window(hBig, p::SW_SHOW);
  struct Size {
    int desktop, cx, cy;
  };
  // The first two sizes are two thirds of the desktop's width at 16:9: 1280 gives 853 by 480 and
  // 1536 gives 1024 by 576. A width of 1366 gives 1280 by 720 instead, well above its two thirds
  // of about 910.
  for (const Size s : {Size{1280, 853, 480}, Size{1536, 1024, 576}, Size{1366, 1280, 720}}) {
    SCOPED_TRACE(s.desktop);
    windows.set_desktop({0, 0, s.desktop, 800});
    // Taken anew for each size, since the window keeps the size from the previous round; only its
    // top left corner has to stay put.
    const p::Rect before = windows.window_rect(hBig);
    right_click(kBigGoogleTr);
    const p::Rect after = windows.window_rect(hBig);
    EXPECT_EQ(after.width(), s.cx);
    EXPECT_EQ(after.height(), s.cy);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
  }
  // Starts away from the middle so that the reset is visible. The exact comparison works because
  // 0.5 has an exact binary form.
  gl_big_left_ratio = 0.4;
  right_click(kBigColoring);
  EXPECT_EQ(gl_big_left_ratio, 0.5);
  gl_cancel = 0;
  right_click(kBigLabelUp);
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"(cancel)");
  // The second click on the same label must undo the first, so the cancel mode is a toggle.
  right_click(kBigLabelUp);
  EXPECT_EQ(gl_cancel, 0);
  // None of these clicks may also open a page, not even the one on the Gtr button.
  EXPECT_TRUE(web.opened.empty());
}

}  // namespace
}  // namespace wb
