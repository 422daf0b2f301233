// The dictionary window's satellites on the in-memory host: the settings
// window, the character table and the scanned dictionary pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_switches.h"
#include "dictionary/popup_menus.h"
#include "platform/file_chooser.h"
#include "platform/file_replace.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/satellites/char_table.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "shell/windows/satellites/settings_window.h"
#include "shell/windows/satellites/two_panel_window.h"
#include "shell/windows/info/word_entry_window.h"
#include "morphology/inflection_types.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "tests/shell/dictionary_window_fixture.h"
#include "tests/shell/quiet_start.h"

namespace wb::testing_dictionary {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

class SettingsWindow : public DictionaryWindowFixture {
 protected:
  // Goes through the menu like a user, so a second call while the window is open returns the same
  // window. The checks are EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  Window open() {
    EXPECT_TRUE(windows.choose(hMain, kItemSettings));
    EXPECT_NE(hSettings, 0u);
    return hSettings;
  }
  // Looks in the window held by hSettings, so open() has to come first.
  p::RichPane* field(int id) { return windows.item_pane(hSettings, id); }
  // Binary reading keeps the line ends, so "unchanged" means the same bytes.
  std::string settings_file() const {
    std::ifstream in(d.start_dir() / "settings.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// Runs the whole program twice in one test, as the Bulgarian and as the English edition; the
// captions must be the same in both. The definition length of 8000 and the ticked colouring box
// are not set here, so they show the values in force without a setting of the test.
TEST_F(SettingsWindow, OpensWithTheLiveValuesAndBulgarianCaptionsInEveryEdition) {
  for (const char* english : {"0", "1"}) {
    SCOPED_TRACE(english);
    // Settings are written before start(), because the start reads them.
    d.setting("ENGLISH_VERSION", english);
    d.setting("RANK_FILTER", "7").setting("PRINT_FILTERED", "0");
    start();
    const Window w = open();
    EXPECT_EQ(windows.item_text(w, p::kWindowTitle), u" Settings");
    EXPECT_EQ(windows.item_text(w, kSettingsTranslateClipboard), u"Автоматичен превод на клипборда");
    EXPECT_EQ(windows.item_text(w, kSettingsBoxSpelling), u"Правописна проверка");
    EXPECT_EQ(windows.item_text(w, kSettingsLabelDefLen), u"Превод не по-дълъг от");
    EXPECT_EQ(field(kSettingsRankFilter)->get_text(), u"7");
    EXPECT_EQ(field(kSettingsMaxDefLength)->get_text(), u"8000");
    EXPECT_FALSE(windows.item_checked(w, kSettingsPrintFiltered));
    EXPECT_TRUE(windows.item_checked(w, kSettingsTextColoring));
    // The menu item finds the window open.
    EXPECT_EQ(open(), w);
    // The first run is ended and the window's own state cleared, so the second edition opens a new
    // window instead of finding leftovers.
    end_program();
    reset_settings_window_state();
  }
}

TEST_F(SettingsWindow, UntickingTheClipboardBoxUnticksTheBalloonBox) {
  start();
  const Window w = open();
  ASSERT_TRUE(windows.item_checked(w, kSettingsTrayBalloon));
  // The balloon depends on the clipboard capture, so switching the capture off takes the balloon
  // with it. The link works one way: the second click brings the capture back and leaves the
  // balloon off.
  windows.click_check(w, kSettingsTranslateClipboard);
  EXPECT_FALSE(windows.item_checked(w, kSettingsTrayBalloon));
  windows.click_check(w, kSettingsTranslateClipboard);
  EXPECT_TRUE(windows.item_checked(w, kSettingsTranslateClipboard));
  EXPECT_FALSE(windows.item_checked(w, kSettingsTrayBalloon));
}

// OK takes the values in steps. The first switches go into force before the numbers are checked,
// and a bad number stops the rest: the colouring is already 0, while the filter switch and the
// rank stay as they were. Nothing reaches settings.txt.
TEST_F(SettingsWindow, ABadNumberIsRefusedAfterTheFirstFourSwitchesAreTaken) {
  start();
  const std::string before = settings_file();
  // The texts cover a minus sign, a letter after digits, an empty field and 2147483648, one more
  // than a 32-bit int holds. The restored text is the value still in force, not what was typed
  // before.
  struct Case {
    int id;
    const char16_t* text;
    const char16_t* message;
    const char16_t* restored;
  } cases[] = {
      {kSettingsMaxDefLength, u"-5", u"Enter a number in \"Definition length\"", u"8000"},
      {kSettingsMaxDefLength, u"12a", u"Enter a number in \"Definition length\"", u"8000"},
      {kSettingsMaxDefLength, u"", u"Enter a number in \"Definition length\"", u"8000"},
      {kSettingsMaxDefLength, u"2147483648", u"Enter a number in \"Definition length\"", u"8000"},
      {kSettingsRankFilter, u"x", u"Enter a number in \"Rank Filter\"", u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.text));
    // Set before open(), because the window shows the live values at the moment it opens. The
    // previous case left the colouring at 0, and a click would then switch it on instead of off.
    gl_TEXT_COLORING = 1;
    gl_PRINT_FILTERED = 1;
    const Window w = open();
    windows.click_check(w, kSettingsTextColoring);   // off
    windows.click_check(w, kSettingsPrintFiltered);  // off
    // A good rank next to the bad length shows that one bad number holds back the other:
    // gl_RANK_FILTER stays 2, not 9. In the last case the next line overwrites it with the bad
    // text.
    field(kSettingsRankFilter)->set_text(u"9");
    field(c.id)->set_text(c.text);
    boxes.clear();
    // The command answers 0 when OK is refused and 1 when the values are taken.
    EXPECT_EQ(windows.command(w, kSettingsOk), 0);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, c.message);
    EXPECT_EQ(boxes.calls[0].owner, w);
    EXPECT_EQ(field(c.id)->get_text(), c.restored);
    EXPECT_EQ(hSettings, w);             // still open
    EXPECT_EQ(gl_TEXT_COLORING, 0);      // taken before the numbers
    EXPECT_EQ(gl_PRINT_FILTERED, 1);     // the rank group is not
    EXPECT_EQ(gl_RANK_FILTER, 2);
    windows.command(w, kSettingsCancel);
    EXPECT_EQ(hSettings, 0u);
  }
  EXPECT_EQ(settings_file(), before);
}

TEST_F(SettingsWindow, OkKeepsTheValuesForTheNextStartAndTheNotebookForThisRun) {
  start();
  Window w = open();
  windows.click_check(w, kSettingsSpellUppercase);  // off
  field(kSettingsRankFilter)->set_text(u"40");
  field(kSettingsMaxDefLength)->set_text(u"120");
  // The pane separates lines with \r, while the kept notebook uses \r\n. The text is converted on
  // OK and back again on opening, so the user sees the same lines.
  field(kSettingsNotebook)->set_text(u"бележка\rвтори ред");
  gl_SPELLING_MODE = 0;  // the dictionary window was active last
  boxes.clear();          // the start-up's notice of the missing word forms
  EXPECT_EQ(windows.command(w, kSettingsOk), 1);
  EXPECT_EQ(hSettings, 0u);
  EXPECT_TRUE(boxes.calls.empty());
  EXPECT_EQ(gl_RANK_FILTER, 40);
  EXPECT_EQ(gl_MAX_DEFINITION_LENGTH, 120);
  EXPECT_EQ(gl_SPELL_UPPERCASE, 0);
  ASSERT_TRUE(gl_belezhnik.has_value());
  EXPECT_EQ(*gl_belezhnik, u"бележка\r\nвтори ред");
  EXPECT_EQ(respond_token, 1000);
  // Cancel keeps the notebook as it was; OK with an empty one drops it.
  w = open();
  EXPECT_EQ(field(kSettingsNotebook)->get_text(), u"бележка\rвтори ред");
  field(kSettingsNotebook)->set_text(u"друго");
  // Closing by the window frame counts as Cancel: the new text is dropped and the old notebook
  // stays.
  windows.send(w, p::WM_CLOSE);
  EXPECT_EQ(*gl_belezhnik, u"бележка\r\nвтори ред");
  w = open();
  field(kSettingsNotebook)->set_text(u"");
  windows.command(w, kSettingsOk);
  // An empty notebook is stored as no value, not as an empty string.
  EXPECT_FALSE(gl_belezhnik.has_value());

  // The program starts again from the same folder: the values hold.
  end_program();
  // These resets stand in for a new process. Without them the 40 and 120 checked below could
  // simply be left in memory instead of coming from settings.txt.
  reset_lifecycle_state();
  reset_live_settings();
  reset_settings();
  // A value different from both the default and the saved one, so the check for 40 proves that the
  // start has read it.
  gl_RANK_FILTER = 0;
  register_dictionary_window();
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);
  EXPECT_EQ(gl_RANK_FILTER, 40);
  EXPECT_EQ(gl_MAX_DEFINITION_LENGTH, 120);
  EXPECT_EQ(gl_SPELL_UPPERCASE, 0);
  EXPECT_EQ(gl_TEXT_COLORING, 1);
}

// OK keeps in settings.txt only the values the user changed in the
// window. A value in force because a command set it for this run alone
// (an opened file stops the clipboard capture; the main window's boxes),
// or put in force for this run by other means, is never written: it does
// not outlive the run, whatever else the window changes.
TEST_F(SettingsWindow, ARunOnlyValueIsNeverKept) {
  // The edition is chosen before the start.
  spell_checker_edition();
  start();
  // Several cases click boxes of the main window, so it has to exist before the loop.
  windows.send(hMain, p::WM_COMMAND, kItemCopyToMain, 0);  // the main window made
  ASSERT_NE(hBig, 0u);
  const fs::path text = d.raw("text.txt", "A text.");
  p::ScriptedFileChooser& chooser = p::default_file_chooser();
  // One row for each way a value can change for this run alone; key names the line in settings.txt
  // that must stay as it was.
  struct Case {
    const char* name;
    const char* key;
    std::function<void()> set_for_the_run;
  } cases[] = {
      {"a file opened: the clipboard capture stops", "TRANSLATE_CLIPBOARD",
       [&] {
         // The chooser's answer is queued before the command that asks for a file.
         chooser.answers.push_back(cp1251::utf8_to_utf16(text.string()));
         windows.send(hBig, p::WM_COMMAND, kItemOpen, 0);
       }},
      {"the main window's clipboard box", "TRANSLATE_CLIPBOARD", [&] { windows.click_check(hBig, kBigSpellClip); }},
      {"the main window's colouring box", "TEXT_COLORING", [&] { windows.click_check(hBig, kBigColoring); }},
      {"the main window's capitals box", "SPELL_UPPERCASE", [&] { windows.click_check(hBig, kBigUppercase); }},
      {"the balloon put in force for this run", "TRANSLATE_IN_TRAY_BALLOON",
       [] { gl_TRANSLATE_IN_TRAY_BALLOON = 0; }},
      {"the rank line put in force for this run", "PRINT_RANK_IN_ONELINE", [] { gl_PRINT_RANK_IN_ONELINE = 0; }},
      {"the filtered words put in force for this run", "PRINT_FILTERED", [] { gl_PRINT_FILTERED = 0; }},
      {"a rank filter put in force for this run", "RANK_FILTER", [] { gl_RANK_FILTER = 33; }},
      {"a definition length put in force for this run", "MAX_DEFINITION_LENGTH",
       [] { gl_MAX_DEFINITION_LENGTH = 77; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the change and compared after OK. A key that has no line in the file gives no
    // value, and it must then still have none.
    const std::optional<std::string> kept = settings_file_value(d.start_dir(), c.key);
    // Puts the live values back to one starting point, as the previous case has changed them and
    // OK has taken some into force.
    gl_TRANSLATE_CLIPBOARD = gl_TRANSLATE_IN_TRAY_BALLOON = gl_SPELL_UPPERCASE = gl_TEXT_COLORING = 1;
    gl_PRINT_RANK_IN_ONELINE = gl_PRINT_FILTERED = 1;
    gl_RANK_FILTER = 2;
    gl_MAX_DEFINITION_LENGTH = 8000;
    // The boxes must agree with the live values, because the cases toggle them: a box left off by
    // the previous case would be switched on by the click.
    windows.set_item_checked(hBig, kBigSpellClip, true);
    windows.set_item_checked(hBig, kBigColoring, true);
    windows.set_item_checked(hBig, kBigUppercase, true);
    // Done before the window opens, so the window shows the run-only value. OK must then tell a
    // value it was merely shown from one the user changed.
    c.set_for_the_run();
    // Something else changed in the window: that one is kept.
    const Window w = open();
    // The other value must not be the one under test. PRINT_FILTERED serves for the rest of the
    // cases, and its own case uses the rank line instead.
    const bool rank_line = std::string(c.key) == "PRINT_FILTERED";
    const int other = rank_line ? kSettingsPrintRankInOneline : kSettingsPrintFiltered;
    const char* other_key = rank_line ? "PRINT_RANK_IN_ONELINE" : "PRINT_FILTERED";
    windows.click_check(w, other);
    // Both candidates start at 1, so the click makes the box 0 and "0" is expected in the file. It
    // proves that OK did write, and did not just skip everything.
    const std::string other_value = windows.item_checked(w, other) ? "1" : "0";
    boxes.clear();
    EXPECT_EQ(windows.command(w, kSettingsOk), 1);
    EXPECT_TRUE(boxes.calls.empty());
    // In the rank case, for example, 33 is in force and shown in the window, yet the file keeps
    // its old line.
    EXPECT_EQ(settings_file_value(d.start_dir(), c.key), kept);
    EXPECT_EQ(settings_file_value(d.start_dir(), other_key), other_value);
  }
  // The next start captures the clipboard as settings.txt says.
  end_program();
  // Memory is emptied as for a new process, so the values checked below come from the file and not
  // from the last case.
  reset_lifecycle_state();
  reset_live_settings();
  reset_settings();
  register_dictionary_window();
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 1);
  EXPECT_EQ(gl_TEXT_COLORING, 1);
  EXPECT_EQ(gl_SPELL_UPPERCASE, 1);
  EXPECT_EQ(gl_RANK_FILTER, 2);
}

TEST_F(SettingsWindow, AFailedSaveSaysSoAndKeepsTheOldFile) {
  start();
  // The start may have shown a box of its own, and the count below must be of the save's box
  // alone.
  boxes.calls.clear();  // the start's own (the missing word forms, once a process)
  const std::string before = settings_file();
  // A folder that refuses new files: read-only for a plain user; root
  // writes anyway, so there the save path is made to fail as it would.
  fs::permissions(d.start_dir(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Tries whether the removed write permission has any effect. If the probe file can be made, as
  // for root, it is deleted and the save is made to fail at the creation step with error 30
  // instead.
  const bool refused = !std::ofstream(d.start_dir() / "probe").is_open();
  if (!refused) {
    fs::remove(d.start_dir() / "probe");
    p::set_save_fault(p::SaveFault{.step = p::SaveStep::create, .error = 30});  // EROFS
  }
  const Window w = open();
  field(kSettingsRankFilter)->set_text(u"55");
  windows.command(w, kSettingsOk);
  // The fault and the permissions are undone before the first ASSERT, which could end the test
  // early: a fault left set would reach later saves, and a read-only folder could not be emptied.
  p::set_save_fault(std::nullopt);
  fs::permissions(d.start_dir(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  const std::string text = cp1251::utf16_to_utf8(boxes.calls[0].text);
  EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
  EXPECT_NE(text.find("settings.txt"), std::string::npos) << text;
  EXPECT_NE(text.find("kept as it was"), std::string::npos) << text;
  EXPECT_EQ(settings_file(), before);
  // The failed save does not take the value back. The user keeps working with 55, and the next
  // start reads the old one.
  EXPECT_EQ(gl_RANK_FILTER, 55);  // in force for this run
}

using CharTable = DictionaryWindowFixture;

// An item is the code in hex, the code in decimal and the character or its name. From 0x80 up the
// character is the single byte itself, as in 224, so the text is not UTF-8.
TEST(CharTableText, ItemsAndTheUtf8Table) {
  EXPECT_EQ(ascii_item(0), "(0)  0  Null character");
  EXPECT_EQ(ascii_item(9), "(9)  9  Horizontal Tab (\\t)");
  EXPECT_EQ(ascii_item(27), "(1B)  27  Escape (\\e)");
  EXPECT_EQ(ascii_item(65), "(41)  65  A ");
  EXPECT_EQ(ascii_item(127), "(7F)  127  Delete");
  EXPECT_EQ(ascii_item(0xE0), "(E0)  224  \xE0 ");
  const std::u16string t = utf8_table();
  // The table has one line for each two-byte UTF-8 code, U+0080 to U+07FF: 2047 - 127 = 1920. The
  // first is C2 80, where 2 * 64 + 0 = 128, and the last is DF BF, where 31 * 64 + 63 = 2047.
  EXPECT_EQ(std::count(t.begin(), t.end(), u'\n'), 1920);
  EXPECT_EQ(t.substr(0, 10), u"C2 80   \u0080\r");
  EXPECT_EQ(t.substr(t.size() - 11), u"DF BF   \u07FF\r\n");
}

TEST_F(CharTable, AddCollectsCodesWithTheZeroBoxAndTheSpaceWarning) {
  start();
  ASSERT_TRUE(windows.choose(hMain, kItemAsciiTables));
  ASSERT_NE(hAscii, 0u);
  EXPECT_EQ(windows.item_text(hAscii, p::kWindowTitle), u"ASCII table");
  EXPECT_EQ(windows.item_text(hAscii, kAsciiCount), u"count: 1920");
  ASSERT_EQ(windows.list_count(hAscii, kAsciiList), 256);
  EXPECT_EQ(windows.list_text(hAscii, kAsciiList, 65), u"(41)  65  A ");
  // Lines 0 to 2 selected (codes 0, 1, 2): the zero box, then 1 and 2.
  for (int code : {0, 1, 2}) windows.list_select(hAscii, kAsciiList, code, true);
  boxes.clear();
  windows.command(hAscii, kAsciiAdd);
  // The zero is reported and left out, and the other selected codes are still added, each followed
  // by a blank.
  EXPECT_EQ(hAsciiEdit->get_text(), u"1 2 ");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Zero is not allowed!");
  // Code 32 warns first and is added.
  for (int code : {0, 1, 2}) windows.list_select(hAscii, kAsciiList, code, false);
  windows.list_select(hAscii, kAsciiList, 32, true);
  windows.command(hAscii, kAsciiAdd);
  EXPECT_EQ(hAsciiEdit->get_text(), u"1 2 32 ");
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[1].caption, u"WARNING!");
  windows.command(hAscii, kAsciiClear);
  EXPECT_EQ(hAsciiEdit->get_text(), u"");
  // A double click on code 0 adds it without a box.
  boxes.clear();
  // The double click goes past the zero check that the Add button makes.
  ASSERT_TRUE(windows.double_click_list(hAscii, kAsciiList, 0));
  EXPECT_EQ(hAsciiEdit->get_text(), u"0 ");
  EXPECT_TRUE(boxes.calls.empty());
  windows.command(hAscii, kAsciiCancel);
  EXPECT_EQ(hAscii, 0u);
  // Both handles go back to 0 with the window, so later code does not use a list that is gone.
  EXPECT_EQ(hAsciiList, 0u);
}

TEST(ScannedPages, AWordOpensThePageItStandsOn) {
  // The names are in ascending order and each carries a word after its number. The page found is
  // the last one whose word is not after the word looked up: "бук" comes after "бор" and before
  // "вода", so page 0012 is opened.
  const std::vector<std::u16string> names = {u"0011 абат.jpg", u"0012 бор.jpg", u"0013 вода.jpg"};
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"аба", u"0011 абат.jpg"},   // before the first word: the first page
      {u"АБАТ", u"0011 абат.jpg"},  // equal in any case
      {u"бук", u"0012 бор.jpg"},    // between pages 12 and 13
      {u"Бор", u"0012 бор.jpg"},
      {u"яма", u"0013 вода.jpg"},   // after the last page's word
  };
  for (const auto& [word, page] : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(word));
    EXPECT_EQ(scanned_page_for(word, names), page);
  }
}

TEST_F(CharTable, ScannedFoldersAreListedAndMissingOnesToldOnRequest) {
  // The files are made before start(), with the later page first, so the expected order must come
  // from sorting. The two files that are not pictures must not appear in the list.
  d.raw("alt/DIC/2/0002 бор.png", "x");
  d.raw("alt/DIC/2/0001 абат.png", "x");
  d.raw("alt/DIC/2/Thumbs.db", "x");
  d.raw("alt/DIC/2/list.txt", "x");
  // An empty folder, to be told apart from a missing one.
  fs::create_directories(d.alt_dir() / "DIC" / "3");
  start();
  // Counting starts at 0 here and at 1 in the folder names: index 1 is DIC/2.
  const ScannedPages& t = scanned_pages(1);
  ASSERT_TRUE(t.names.has_value());
  EXPECT_EQ(*t.names, (std::vector<std::u16string>{u"0001 абат.png", u"0002 бор.png"}));
  web.opened.clear();
  show_nov(u"бук", 1);
  ASSERT_EQ(web.opened.size(), 1u);
  EXPECT_NE(web.opened[0].url.find(u"DIC/2/0002 бор.png"), std::u16string::npos);
  boxes.clear();
  // Three requests give two boxes. Index 0 has no folder, index 2 has a folder without pages, and
  // the empty word is passed over in silence before the missing folder is mentioned.
  show_nov(u"бук", 0);
  show_nov(u"бук", 2);
  show_nov(u"", 0);
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[0].text, u"Папката на речника липсва!");
  EXPECT_EQ(boxes.calls[1].text, u"Речникът липсва!");
  EXPECT_EQ(web.opened.size(), 1u);
}

using TwoPanel = DictionaryWindowFixture;

TEST_F(TwoPanel, BigButtonCopiesTheDefinitionPaneIntoBothPanes) {
  start();
  hAddReSaved->set_text(u"котка\rкуче");
  // The colour is there to show that the copy takes the formatting along with the text.
  ColorRangeOn(hAddReSaved, 0, 5, p::CFM_COLOR, 0x0000FF, 0);
  // A value other than 0, so the check below shows that opening the window sends the search back
  // to the top.
  gl_search_start = 7;
  windows.click(hMain, kAddBigTrans);
  ASSERT_NE(hTran, 0u);
  EXPECT_EQ(windows.item_text(hTran, p::kWindowTitle), u" Translation");
  EXPECT_EQ(windows.window_rect(hTran).left, 40);
  EXPECT_EQ(hTranReLeft->get_text(), u"котка\rкуче");
  EXPECT_EQ(hTranReRight->get_text(), u"котка\rкуче");
  EXPECT_EQ(hTranReRight->char_format_at(0).color, 0x0000FFu);
  EXPECT_EQ(gl_search_start, 0);
  EXPECT_EQ(gl_bigtop, 40);
  EXPECT_TRUE(windows.item_checked(hTran, kTranWrap));
  EXPECT_FALSE(windows.item_shown(hTran, kTranNov));
  // Both panes in the panes' font (its stand-in sets stress accents on
  // their letters), not the dialog's.
  for (int pane : {kTranLeft, kTranRight}) EXPECT_EQ(windows.item_font(hTran, pane), hFont) << pane;
  // The layout; "<-" narrows the left pane until the next size change.
  const p::Rect cl = windows.client_rect(hTran);
  // The left pane starts at 24 and is 370 wide, so it ends at 394 and the right pane begins 3
  // further on, at 397. Narrowed to 220 it ends at 244, and the right pane begins at 247.
  EXPECT_EQ(windows.item_rect(hTran, kTranLeft), (p::Rect{24, 40, 24 + 370, cl.bottom - 24}));
  EXPECT_EQ(windows.item_rect(hTran, kTranRight).left, 397);
  windows.command(hTran, kTranNarrow);
  EXPECT_EQ(windows.item_rect(hTran, kTranLeft).width(), 220);
  EXPECT_EQ(windows.item_rect(hTran, kTranRight).left, 247);
  // A new size lays the panes out again from the start, which ends the narrowing.
  windows.move_window(hTran, 40, 20, 1000, 700);
  EXPECT_EQ(windows.item_rect(hTran, kTranLeft).width(), 370);
  // "Show Big" from the popup of a pane: that pane, the window raised, not made again.
  const Window first = hTran;
  hAddReShort->set_text(u"dog");
  // hReFocus decides which pane the popup command copies, so it is set before the command.
  hReFocus = hAddReShort;
  windows.command(hMain, kPopupShowBig);
  EXPECT_EQ(hTran, first);
  EXPECT_EQ(windows.item_text(hTran, p::kWindowTitle), u" Big");
  EXPECT_EQ(hTranReRight->get_text(), u"dog");
  // clr empties both; undo and redo act on the right pane only.
  hTranReRight->set_selection({-1, -1});
  hTranReRight->replace_selection(u"s", true);
  windows.command(hTran, kTranUndo);
  EXPECT_EQ(hTranReRight->get_text(), u"dog");
  windows.command(hTran, kTranRedo);
  EXPECT_EQ(hTranReRight->get_text(), u"dogs");
  windows.command(hTran, kTranClear);
  EXPECT_EQ(hTranReLeft->get_text(), u"");
  EXPECT_EQ(hTranReRight->get_text(), u"");
  // The current pane belongs to the window about to close. Closing must clear the pointer, or the
  // next command using hReFocus would reach a destroyed pane.
  hReFocus = hTranReLeft;
  windows.send(hTran, p::WM_CLOSE);
  EXPECT_EQ(hTran, 0u);
  EXPECT_EQ(hReFocus, nullptr);
}

TEST_F(TwoPanel, WebSearchAddresses) {
  start();
  windows.click(hMain, kAddBigTrans);
  ASSERT_NE(hTran, 0u);
  // The left pane supplies the search word when the selection on the right is too short; its
  // leading blanks must be skipped.
  hTranReLeft->set_text(u"  лява дума");
  // Lives outside the table because a row holds just a pointer to its characters.
  const std::u16string long_text(600, u'x');
  // bg picks the button that limits the search to Bulgarian pages. Several words go between %22
  // marks as one phrase, an underscore counts as a blank, so "a_b c" is searched as "a b c", and
  // 600 letters are cut to 511.
  struct Case {
    const char16_t* text;
    p::CHARRANGE sel;
    bool bg;
    std::u16string address;
  } cases[] = {
      // Two characters selected: the first word of the left pane.
      {u"дясна част", {0, 2}, false, std::u16string(kWebSearch) + url_encode(u"лява")},
      {u"две думи тук", {0, 8}, true, std::u16string(kWebSearch) + u"%22" + url_encode(u"две думи") + u"%22&lr=lang_bg"},
      // Stress marks go from Cyrillic text, Latin text keeps its apostrophes.
      {u"къ`ща", {0, 5}, false, std::u16string(kWebSearch) + url_encode(u"къща")},
      {u"don't", {0, 5}, false, std::u16string(kWebSearch) + url_encode(u"don't")},
      {u"a_b c", {0, 5}, false, std::u16string(kWebSearch) + u"%22" + url_encode(u"a b c") + u"%22"},
      {long_text.c_str(), {0, 600}, false, std::u16string(kWebSearch) + std::u16string(511, u'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.text).substr(0, 20));
    // The text comes before the selection, since the selection's positions refer to the new text.
    hTranReRight->set_text(c.text);
    hTranReRight->set_selection(c.sel);
    hReFocus = hTranReRight;
    web.opened.clear();
    windows.command(hTran, c.bg ? kTranGoogleBg : kTranGoogle);
    ASSERT_EQ(web.opened.size(), 1u);
    EXPECT_EQ(web.opened[0].url, c.address);
  }
  // Nothing to search.
  hTranReRight->set_text(u"   ");
  // With nothing selected the left pane is not used, although it still holds "лява дума": the user
  // gets the box and no page is opened.
  hTranReRight->set_selection({0, 0});
  boxes.clear();
  windows.command(hTran, kTranGoogle);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Select some text...");
}

TEST_F(TwoPanel, FindReplaceFromItSearchesTheMainTextOutsideMaintainerMode) {
  start();
  windows.click(hMain, kAddBigTrans);
  hTranReRight->set_text(u"котка");
  // The pane of this window is the current one and contains the word, so a search that followed
  // the focus would find it here.
  hReFocus = hTranReRight;
  windows.command(hTran, kTranFindReplace);
  ASSERT_NE(hRepl, 0u);
  EXPECT_EQ(windows.item_text(hRepl, p::kWindowTitle), u"Търсене");
  EXPECT_EQ(windows.item_text(hRepl, kReplLabel), u"позиция: 0");
  const p::Rect desk = windows.desktop_rect();
  EXPECT_EQ(windows.window_rect(hRepl).top, desk.height() / 3);
  // No main window: nothing to search.
  hReplReFind->set_text(u"котка");
  // The selection must stay where it is: without a main window the command does not fall back to
  // the current pane.
  windows.command(hRepl, kReplFindNext);
  EXPECT_EQ(hTranReRight->get_selection(), (p::CHARRANGE{0, 0}));
  hBig = create_main_window();
  ASSERT_NE(hBigReRight, nullptr);
  hBigReRight->set_text(u"и котка");
  hBigReRight->set_selection({0, 0});
  hReplReFind->set_text(u"котка");
  windows.command(hRepl, kReplFindNext);
  // In "и котка" the word stands at 2 to 7. The other pane keeps its caret at 0, so the main text
  // alone was searched.
  EXPECT_EQ(hBigReRight->get_selection(), (p::CHARRANGE{2, 7}));
  EXPECT_EQ(hTranReRight->get_selection(), (p::CHARRANGE{0, 0}));
}

// An empty code means that no type is proposed. The same ending can fail on a short word:
// "френски" gives 78 and "руски" gives nothing. Capitals make no difference, as "юнаК" gets the
// same 14 as "юнак".
TEST(WordEntryText, TheEndingProposesAType) {
  const std::pair<const char*, const char*> cases[] = {
      {"руски", ""},        // five letters: too short for "ски"
      {"френски", "78"},   {"ДРЕВНИ", ""},      {"реализъм", "11a"}, {"учител", "31"},
      {"ученик", "14"},    {"юнак", "14"},      {"юнаК", "14"},      {"юнак-як", "14c"},
      {"борец", "8"},      {"грузин", "18"},    {"история", "47"},   {"знание", "72"},
      {"писане", "71"},    {"вещство", "54"},   {"ество", ""},       {"царица", "41"},
      {"", ""},
  };
  for (const auto& [word, code] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(proposed_type_by_ending(cp1251::from_utf8(word)), code);
  }
}

TEST(WordEntryText, BackupsTakeTheFirstFreeNumber) {
  testkit::TempDir dir;
  // Leaves a gap at 3. The gap is filled before the numbering goes on, so the answers are 3 and
  // then, with 1 to 4 taken, 5. Each base name is numbered separately, so "file3" starts at 1.
  for (int n : {1, 2, 4}) {
    char name[32];
    std::snprintf(name, sizeof name, "file2_%06d.txt", n);
    dir.write(name, "x");
  }
  EXPECT_EQ(next_backup_number("file2", dir.path()), 3u);
  dir.write("file2_000003.txt", "x");
  EXPECT_EQ(next_backup_number("file2", dir.path()), 5u);
  EXPECT_EQ(next_backup_number("file3", dir.path()), 1u);
}

class WordEntry : public DictionaryWindowFixture {
 protected:
  // The word is put into the look-up pane before the command, because the new window takes its
  // first word from there.
  void open() {
    start();
    hAddReShort->set_text(u"котка");
    ASSERT_TRUE(windows.command(hMain, kPopupOtherType) == 0);
    ASSERT_NE(hInput, 0u);
  }
  p::RichPane* field(int id) { return windows.item_pane(hInput, id); }
  // Reads from the alternative folder, where the entry files and their backup folders are written.
  std::string file(const char* name) const {
    std::ifstream in(d.alt_dir() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(WordEntry, OpensWithTheLookUpWordAndFillsTypeFieldsFromButtons) {
  open();
  EXPECT_EQ(windows.item_text(hInput, p::kWindowTitle), u" Input");
  EXPECT_EQ(hInputRe1->get_text(), u"котка");
  EXPECT_EQ(hReFocus, hInputRe2);
  EXPECT_EQ(windows.command(hMain, kPopupOtherType), 0);
  // The command was given twice, yet the dialog was created once: the second call finds the window
  // open.
  EXPECT_EQ(std::count(windows.created().begin(), windows.created().end(), kInputDialog), 1);
  // Insertion buttons write into the first type field unless the second is current.
  for (int id : {1222, 1228, 1218}) windows.command(hInput, id);
  EXPECT_EQ(field(kInputEdit1)->get_text(), u"17a");
  EXPECT_EQ(hInputEdit1, "17a");
  // The current pane decides where a button writes, so the second field is made current first.
  hReFocus = field(kInputEdit2);
  windows.command(hInput, 1015);
  EXPECT_EQ(field(kInputEdit2)->get_text(), u"da");
  // The paradigm commands check their fields.
  struct Case {
    const char16_t* type;
    const char16_t* word;
    const char16_t* box;
  } cases[] = {
      {u"", u"котка", u"Полето е празно, въведете тип (напр. 173da_ )"},
      {u"zz9", u"котка", u"Не съществува тип \"zz9\""},
  };
  // Both rows are refused before a paradigm is made: an empty type and a type the table does not
  // know each give one box owned by this window.
  for (const Case& c : cases) {
    field(kInputEdit1)->set_text(c.type);
    hInputRe1->set_text(c.word);
    boxes.clear();
    windows.command(hInput, kInputOk);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, c.box);
    EXPECT_EQ(boxes.calls[0].owner, hInput);
  }
  windows.command(hInput, kInputCancel);
  EXPECT_EQ(hInput, 0u);
  // The pane pointers are cleared when the window closes, not just the window handle.
  EXPECT_EQ(hInputRe1, nullptr);
}

TEST_F(WordEntry, AddWritesTheRightFileWithBackupsAndAsksOnlyForAStressedRepeat) {
  open();
  // Two blanks and a bare \r go in; one blank and \r\n must come out in the file. The second line
  // has no type of its own and is accepted as part of the entry.
  hInputRe1->set_text(u"котка  41\rкотки");
  boxes.clear();
  windows.command(hInput, kInputAdd);
  for (const auto& c : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(c.text);
  EXPECT_EQ(file("file2.txt"), cp1251::from_utf8("котка 41\r\nкотки"));
  // The backup is a copy of the file after the addition, not of its state before.
  EXPECT_EQ(file("file2/file2_000001.txt"), file("file2.txt"));
  EXPECT_NE(hInputReDown->get_text().find(u"котка 41"), std::u16string::npos);
  // Again, unstressed: the new-word list's notes but no question, a second
  // entry and a second backup.
  windows.command(hInput, kInputAdd);
  // The low four bits of the flags hold the kind of buttons, so the mask leaves out icon and other
  // bits. The yes-no boxes are the questions; the notes are passed over.
  auto questions = [&] {
    std::vector<std::u16string> q;
    for (const auto& c : boxes.calls)
      if ((c.flags & 0xF) == p::MB_YESNO) q.push_back(c.text);
    return q;
  };
  EXPECT_TRUE(questions().empty());
  // The separator is written between entries and not after the last one.
  EXPECT_EQ(file("file2.txt"), cp1251::from_utf8("котка 41\r\nкотки\r\nкотка 41\r\nкотки"));
  EXPECT_TRUE(fs::exists(d.alt_dir() / "file2" / "file2_000002.txt"));
  // A stressed entry goes to file3.txt; its repeat asks, and No writes nothing.
  hInputRe1->set_text(u"ко`тка 41");
  // The grave accent marks the stress and is what sends the entry to file3.txt.
  windows.command(hInput, kInputAdd);
  const std::string third = file("file3.txt");
  EXPECT_EQ(third, cp1251::from_utf8("ко`тка 41"));
  boxes.clear();
  // The answers are used up in order: the note takes the first, so the No must come second to
  // reach the question.
  boxes.answers.push_back(p::IDOK);  // the list's note
  boxes.answers.push_back(p::IDNO);
  windows.command(hInput, kInputAdd);
  EXPECT_EQ(questions(), std::vector<std::u16string>{u"Искате ли все пак го добавите във file3.txt?\r\n\r\nко`тка 41"});
  EXPECT_EQ(file("file3.txt"), third);
  // Refusals.
  const std::pair<const char16_t*, const char16_t*> refused[] = {
      {u"", u"Enter a new word in the Add box, then click Add"},
      {u"котка", u"Type missing, press \"OK\" first to add the type.\n"},
  };
  // Each text is refused with a single box: one has no word, the other a word without a type.
  for (const auto& [text, box] : refused) {
    hInputRe1->set_text(text);
    boxes.clear();
    windows.command(hInput, kInputAdd);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, box);
  }
}

TEST_F(WordEntry, LoadAndSaveChooseTheFileByTheSecondField) {
  d.raw("alt/file2.txt", "plain 1");
  d.raw("alt/file3.txt", "stre`ssed 1");
  open();
  // An empty second field holds no stress mark, so the plain load button reads file2.txt. The
  // other button reads file3.txt whatever the field holds.
  hInputRe2->set_text(u"");
  windows.command(hInput, kInputLoad);
  EXPECT_EQ(hInputReDown->get_text(), u"plain 1");
  windows.command(hInput, kInputLoad3);
  EXPECT_EQ(hInputReDown->get_text(), u"stre`ssed 1");
  // "save" of an empty output pane over a non-empty file asks first.
  hInputReDown->set_text(u"");
  boxes.clear();
  // Emptying a file takes two agreements. Yes followed by Cancel leaves it as it was, and Yes
  // followed by OK writes the empty text.
  boxes.answers = {p::IDYES, p::IDCANCEL};
  windows.command(hInput, kInputSave);
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(file("file2.txt"), "plain 1");
  boxes.answers = {p::IDYES, p::IDOK};
  windows.command(hInput, kInputSave);
  EXPECT_EQ(file("file2.txt"), "");
  // A grave accent in the second field and none in the pane: file3.txt stays.
  hInputRe2->set_text(u"а`");
  hInputReDown->set_text(u"без ударение");
  boxes.clear();
  windows.command(hInput, kInputSave);
  // The refusal is the second box, so the first one has already been answered when the save is
  // stopped.
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[1].text, u"SAVING IN A WRONG FILE! CANCELING...");
  EXPECT_EQ(file("file3.txt"), "stre`ssed 1");
}

TEST_F(WordEntry, OpenedFromTheMainWindowTakesItsSelection) {
  start();
  hBig = create_main_window();
  ASSERT_NE(hBigReRight, nullptr);
  hBigReRight->set_text(u"една\rдума");
  // The selection runs over the line break: positions 2 to 7 of "една\rдума" are "на", the break
  // and "ду". The entry field takes a single line, so the break becomes a blank.
  hBigReRight->set_selection({2, 7});
  hBigReRight->set_focus();
  windows.choose(hBig, kItemBgTypes);
  ASSERT_NE(hInput, 0u);
  EXPECT_EQ(hInputRe1->get_text(), u"на ду");
}

}  // namespace
}  // namespace wb::testing_dictionary
