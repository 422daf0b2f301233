// The Bulgarian text window on the in-memory host: opened and closed from
// the main window's Modules item 8225, its number rule, the rebuild of its
// token table, and a folder run from its Start menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "corpus/match_weights.h"
#include "foundation/list_store_types.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/file_chooser.h"
#include "platform/folder_chooser.h"
#include "platform/status_label.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/main_menus.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// Each test starts with the Bulgarian text window closed and a main window built while the first
// translation set has a count. The tests then drive the window through its menu items, buttons and
// posted messages, and read the results from globals such as the settings and the token table
// pointers.
class BgTextWindow : public testing_main::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The base SetUp has already built a main window by now, so the count is set first and a
    // second window is created to pick it up.
    c_glob[0].count = 1;  // the first translation set: the item is offered
    // The old handle is kept so that hBig already names the new window when the old one is
    // destroyed.
    Window old = hBig;
    hBig = create_main_window();
    windows.destroy_window(old);
  }
  void TearDown() override {
    // A test may end with the window still open. Zeroing the handle keeps the next test from
    // taking a destroyed window for an open one.
    if (hBgText) windows.destroy_window(hBgText);
    hBgText = 0;
    MainWindowFixture::TearDown();
  }
  // The menu item is a toggle, so this works only while the window is closed; a second choose
  // would close it again.
  void open() {
    ASSERT_TRUE(windows.choose(hBig, kItemCorpusSearch));
    ASSERT_NE(hBgText, 0u);
  }
  // A right click on a control of the window.
  void right_click(int control) {
    // The message carries no control id, only a screen point, so the centre of the control's
    // rectangle is what tells the window which control was meant.
    const p::Rect r = windows.item_client_on_screen(hBgText, control);
    windows.send(hBgText, p::WM_CONTEXTMENU, 0, p::make_point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  void field(std::u16string_view text) { windows.item_pane(hBgText, kBgTextField)->set_text(text); }
};

TEST_F(BgTextWindow, TheModulesItemOpensAndClosesIt) {
  EXPECT_TRUE(windows.menu_item(hBig, kItemCorpusSearch).enabled);
  open();
  EXPECT_TRUE(windows.is_visible(hBgText));
  EXPECT_EQ(windows.item_text(hBgText, p::kWindowTitle), u"Български текст");
  EXPECT_TRUE(windows.menu_item(hBig, kItemCorpusSearch).checked);
  EXPECT_EQ(gl_CORPUS_TRANSLATION, 1);
  // The expected caption is built from the live setting, so the check holds for whatever range is
  // in force.
  EXPECT_EQ(windows.menu_item(hBgText, kBgItemRange).caption,
            u"Въведи обхват на търсене " + cp1251::to_utf16(std::to_string(gl_CORPUS_RANGE)));
  // Closing it by hand unticks the item.
  windows.send(hBgText, p::WM_CLOSE);
  // Closing has to bring three things back together: the handle, the tick in the main menu and the
  // setting.
  EXPECT_EQ(hBgText, 0u);
  EXPECT_FALSE(windows.menu_item(hBig, kItemCorpusSearch).checked);
  EXPECT_EQ(gl_CORPUS_TRANSLATION, 0);
  // Open again, then the item switches it off.
  open();
  windows.choose(hBig, kItemCorpusSearch);
  EXPECT_EQ(hBgText, 0u);
  // Searching by dialog id shows that the window itself is gone, not merely that the handle was
  // zeroed.
  EXPECT_EQ(windows.find(kBgTextDialog), 0u);
}

// Answers are queued before the choose because the box is answered inside that call. No leaves the
// window closed; Yes loads the table and opens the window in the same choose.
TEST_F(BgTextWindow, WithoutTheTableTheItemAsksFirst) {
  reset_token_tables();
  boxes.answers.push_back(p::IDNO);
  windows.choose(hBig, kItemCorpusSearch);
  EXPECT_EQ(hBgText, 0u);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"LOAD_SMAKE2 is 0, Should I load sen_floor2?");
  boxes.answers.push_back(p::IDYES);
  windows.choose(hBig, kItemCorpusSearch);
  EXPECT_NE(hBgText, 0u);
  EXPECT_NE(sen_floor2, nullptr);
}

// A number is read from the leading digits, so "350abc" gives 350, while a sign or a blank in
// front is refused. The rows share the live settings and must stay in this order: the last three
// expect the 350 stored by the first row, which proves that a refused field leaves the setting
// alone.
TEST_F(BgTextWindow, TheNumberRule) {
  open();
  const struct {
    std::u16string field;
    int control;
    std::u16string box;
    int32_t* setting;
    int32_t value;
  } kCases[] = {
      {u"350abc", kBgTextStart, u"new RANGE (default: 1000): 350", &gl_CORPUS_RANGE, 350},
      {u"7", kBgTextAll, u"new SKIP (default 12): 7", &gl_CORPUS_SKIP_CT, 7},
      {u"33", kBgTextStop, u"new FAST_RANGE (default 40): 33", &gl_CORPUS_FAST_RANGE, 33},
      {u"5", kBgTextFast, u"new CORPUS_WIDE (default 12): 5", &gl_CORPUS_WIDE, 5},
      {u"9", kBgTextRefresh, u"new GOOD_TRESHOLD (default 6): 9", &gl_CORPUS_GOOD_TRESHOLD, 9},
      {u"-5", kBgTextStart, u"Not a number!", &gl_CORPUS_RANGE, 350},
      {u" 5", kBgTextStart, u"Not a number!", &gl_CORPUS_RANGE, 350},
      {u"", kBgTextStart, u"Полето е празно", &gl_CORPUS_RANGE, 350},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.box));
    boxes.clear();
    field(c.field);
    right_click(c.control);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, c.box);
    EXPECT_EQ(*c.setting, c.value);
  }
  // The captions show the values left by the table above, 350 for the range and 7 for the step.
  EXPECT_EQ(windows.menu_item(hBgText, kBgItemRange).caption, u"Въведи обхват на търсене 350");
  EXPECT_EQ(windows.menu_item(hBgText, kBgItemStep).caption, u"Въведи стъпка 7");
  // The menu items take the number too.
  field(u"12");
  // Cleared so that the box at index 0 is the one from this item.
  boxes.clear();
  windows.choose(hBgText, kBgItemFileIndex);
  EXPECT_EQ(gl_CORPUS_FILE_INDEX, 12);
  EXPECT_EQ(boxes.calls.at(0).text, u"New file index: 12  (hex: c)");
}

// The table runs from sen_floor2 up to sen_nd2, so equal pointers mean it is empty. The sentence
// gives 5 tokens: four words and the full stop.
TEST_F(BgTextWindow, RefreshRebuildsTheTableAndTypingDoesNot) {
  open();
  hBgTextRe->replace_selection(u"Котката спи на масата.", true);
  EXPECT_EQ(sen_nd2, sen_floor2) << "typing sends no change notice";
  windows.click(hBgText, kBgTextRefresh);
  EXPECT_EQ(sen_nd2 - sen_floor2, 5);
  EXPECT_EQ(gl_bg_text_token_ct, 5);
  EXPECT_NE(p::status_labels().text(hBgTextLabel, 0).find(u"100.00%  5 / ~ 4"), std::u16string::npos);
  EXPECT_TRUE(windows.item_enabled(hBgText, kBgTextRefresh));
  // An empty pane empties the table and writes nothing.
  hBgTextRe->set_text(u"");
  // The label still holds the text of the first refresh; clearing it makes an empty label prove
  // that the second click wrote nothing.
  p::default_status_labels().clear();
  windows.click(hBgText, kBgTextRefresh);
  EXPECT_EQ(sen_nd2, sen_floor2);
  EXPECT_EQ(p::status_labels().text(hBgTextLabel, 0), u"");
}

// The chooser replays queued answers, and an empty queue acts as Cancel. gl_droppedW is emptied
// first because it decides the folder proposed: the start folder while it is empty, none once a
// file has been loaded.
TEST_F(BgTextWindow, OpenFileLoadsTheChosenFileAndCutsItsTable) {
  open();
  p::ScriptedFileChooser& chooser = p::default_file_chooser();
  chooser.clear();
  gl_droppedW.clear();
  // Cancel changes nothing.
  hBgTextRe->set_text(u"Старо.");
  ASSERT_TRUE(windows.choose(hBgText, kBgItemOpenFile));
  ASSERT_EQ(chooser.requests.size(), 1u);
  // This refers into the chooser's own record, so it is read before the next choose adds a
  // request.
  const p::FileDialogRequest& r = chooser.requests.back();
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.folder, cp1251::utf8_to_utf16(start_dir.string())) << "nothing opened yet: the start folder";
  EXPECT_EQ(r.default_extension, u"txt");
  EXPECT_EQ(r.filters, (std::vector<p::FileFilter>{{u"All Files (*.*)", u"*.*"},
                                                   {u"Subtitles (*.srt, *.sub)", u"*.srt;*.sub"},
                                                   {u"Text Files (*.txt)", u"*.txt"}}));
  EXPECT_EQ(p::get_text(hBgTextRe), u"Старо.");
  // A chosen file comes into the pane and its table is cut at once.
  const fs::path file = d.start_dir() / "bg.txt";
  // The file is written in cp1251 and compared as UTF-16 below, so the load has to convert it.
  std::ofstream(file, std::ios::binary) << cp1251::from_utf8("Котката спи на масата.");
  chooser.answers.push_back(cp1251::utf8_to_utf16(file.string()));
  ASSERT_TRUE(windows.choose(hBgText, kBgItemOpenFile));
  // The sentence is 22 characters long; whatever the pane may hold after it is not compared.
  EXPECT_EQ(p::get_text(hBgTextRe).substr(0, 22), u"Котката спи на масата.");
  EXPECT_EQ(sen_nd2 - sen_floor2, 5);
  EXPECT_TRUE(windows.item_enabled(hBgText, kBgTextRefresh));
  EXPECT_FALSE(gl_droppedW.empty());
  ASSERT_TRUE(windows.choose(hBgText, kBgItemOpenFile));  // cancelled
  EXPECT_EQ(chooser.requests.back().folder, u"") << "after a file: the dialog's own choice";
  EXPECT_EQ(p::get_text(hBgTextRe).substr(0, 22), u"Котката спи на масата.");
}

// Both token tables must exist before the click: the Refresh button builds the Bulgarian one, and
// typing builds the one for the main window's right pane.
TEST_F(BgTextWindow, AClickInTheTextPaneLocatesItsPlaceInTheBulgarianText) {
  open();
  hBgTextRe->set_text(u"Котката спи на масата. Кучето лае.");
  windows.click(hBgText, kBgTextRefresh);
  type(u"The cat sleeps on the table. The dog barks.");
  ASSERT_GT(sen_ndR - sen_floorR, 5);
  // Characters 4 up to 7 of the English text are "cat", in the first sentence, so the Bulgarian
  // passage is expected to begin at 0.
  hBigReRight->set_selection({4, 7});
  // Preset to a value other than the expected 0, so that a click that does nothing fails the
  // check.
  bg_start_save = -1;
  static_cast<p::PaneCore*>(hBigReRight)->send_input(p::WM_LBUTTONUP);
  EXPECT_EQ(bg_start_save, 0) << "the passage of the click is marked";
  EXPECT_GE(en_end_save, 2);
  EXPECT_TRUE(p::status_labels().text(hBgTextLabel, 0).starts_with(u"ratio:"));
}

// Both subfolders hold the same two texts, so the checks on the panes at the end do not depend on
// which folder is visited last.
TEST_F(BgTextWindow, AFolderRunLoadsEachPairAndWritesItsResults) {
  open();
  const fs::path root = d.start_dir() / "pairs";
  for (const char* sub : {"one", "two"}) {
    fs::create_directories(root / sub);
    std::ofstream(root / sub / "EN_a.txt", std::ios::binary) << "The cat sat on the table. The dog slept.";
    std::ofstream(root / sub / "BG_a.txt", std::ios::binary) << "Котката седна на масата. Кучето спа.";
  }
  auto& chooser = p::default_folder_chooser();
  chooser.answers.push_back(cp1251::utf8_to_utf16(root.string()));
  gl_CORPUS_COLOR = 0;
  // The index counts up once per pair: from 1, the two pairs write files 000001 and 000002 and
  // leave 3 for the next.
  gl_CORPUS_FILE_INDEX = 1;
  windows.choose(hBgText, kBgItemWalkFolder);
  // Results go to a sibling of the chosen folder, named after it with "_res" added, not into the
  // folder itself.
  const fs::path res = d.start_dir() / "pairs_res";
  ASSERT_TRUE(fs::exists(res / "__report.txt"));
  const std::string report = read_file(res / "__report.txt");
  EXPECT_NE(report.find("(1) Entering dir: "), std::string::npos) << report;
  EXPECT_NE(report.find("Test time: "), std::string::npos) << report;
  // Each pair's test files carry its index.
  EXPECT_TRUE(fs::exists(res / "A_test9.000001.txt"));
  EXPECT_TRUE(fs::exists(res / "A_test9.000002.txt"));
  EXPECT_EQ(gl_CORPUS_FILE_INDEX, 3);
  // The last pair stands in the panes, with its tables.
  EXPECT_EQ(p::get_text(hBgTextRe), u"Котката седна на масата. Кучето спа.");
  EXPECT_GT(sen_nd2 - sen_floor2, 3);
  EXPECT_GT(sen_ndR - sen_floorR, 3);
}

TEST_F(BgTextWindow, TheDebugFilesItemIsAMaintainersSwitch) {
  // Outside maintainer mode the window has no such item.
  maintainer(false);
  open();
  // An id of 0 is how the lookup reports that the menu has no such item.
  EXPECT_EQ(windows.menu_item(hBgText, kBgItemDebugFiles).id, 0);
  // The window is closed and opened again around the change of mode, since its menu is checked
  // afresh for each mode.
  windows.choose(hBig, kItemCorpusSearch);
  ASSERT_EQ(hBgText, 0u);

  maintainer(true);
  // Starting from 0 fixes the order of the loop: the first choose switches to 1, the second back
  // to 0, and the tick follows both times.
  gl_CORPUS_DEBUG_FILES = 0;
  open();
  EXPECT_TRUE(windows.menu_item(hBgText, kBgItemDebugFiles).enabled);
  for (uint8_t expected : {1, 0}) {
    ASSERT_TRUE(windows.choose(hBgText, kBgItemDebugFiles));
    EXPECT_EQ(gl_CORPUS_DEBUG_FILES, expected);
    EXPECT_EQ(windows.menu_item(hBgText, kBgItemDebugFiles).checked, expected != 0);
  }
  maintainer(false);
}

}  // namespace
}  // namespace wb
