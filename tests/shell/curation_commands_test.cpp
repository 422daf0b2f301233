// The main window's curation buttons and target menus in maintainer mode:
// a button or a menu item files the selected pair into its target, a right
// click into the neighbouring one, and the edit is there after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/set_target_menus.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "pipeline/run/text_run.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/store_fixture.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
namespace p = platform;

class CurationCommands : public ::testing::Test {
 protected:
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  testkit::DataBuilder d;

  void SetUp() override {
    d.setting("REGKEY", std::to_string(kMaintainerCode));
    d.list_text("z_name1", "John Джон\r\n", {.folder = "c"});
    d.list_text("wl_place", "Rome\r\n");
    start();
  }
  void TearDown() override {
    windows.on_popup = nullptr;
    clear_run_phases();
    reset_main_window_state();
  }
  // The program on the test's folder; maintainer mode keeps free slots
  // behind every list, so the store is larger than the usual fixture's.
  void start() {
    register_main_window();
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "1000000").setting("SPELL_CHECKER", "1").write_settings();
    fs::create_directories(d.alt_dir());
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    start_wordbench(o);
    ASSERT_NE(hBig, 0u);
    ASSERT_EQ(gl_store_packed, 0);
    clear_run_phases();
    windows.show_window(hBig, p::SW_SHOW);
    boxes.clear();
  }
  void select_pair(std::u16string_view key, std::u16string_view translation) {
    hBigReRight->set_text(key);
    hBigReRight->set_selection({0, long(key.size())});
    hBigReBot->set_text(translation);
    hBigReBot->set_selection({0, long(translation.size())});
  }
  void right_click(int id) {
    windows.show_item(hBig, id, true);
    const p::Rect r = windows.item_client_on_screen(hBig, id);
    windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  }
  static std::string value(int set, const char* key) {
    const WordPair* w = find_in_c(set, key);
    return w ? (w->value.get() ? cp1251::to_utf8(w->value.get()) : "(none)") : "(absent)";
  }
};

TEST_F(CurationCommands, AMenuItemOfACategoryButtonFilesThePairAndARestartFindsIt) {
  select_pair(u"dig", u"копая");
  const p::MenuItem* chosen = nullptr;
  windows.on_popup = [&](const p::MemoryWindowHost::ShownPopup& shown) {
    chosen = p::find_menu_item(shown.menu, 9395);  // "tran1 c": the first free slot of z_tran
    return 9395;
  };
  windows.set_cursor_pos({613, 402});
  windows.send(hBig, p::WM_COMMAND, 1315, 0);  // "1-m"
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption, u"tran1 c");
  ASSERT_EQ(windows.popups().size(), 1u);
  EXPECT_EQ(windows.popups()[0].menu, hMenuOne);
  // The menu opens where the mouse is, not at the button.
  EXPECT_EQ(windows.popups()[0].x, 613);
  EXPECT_EQ(windows.popups()[0].y, 402);
  EXPECT_EQ(value(471, "dig"), "копая");
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().caption, u"Done!");

  // The program started again on the same folder holds the pair.
  TearDown();
  start();
  EXPECT_EQ(value(471, "dig"), "копая");
  EXPECT_TRUE(fs::exists(d.alt_dir() / "c" / "z_tran1.txt"));
}

TEST_F(CurationCommands, ButtonsAndRightClicksNameTheirTargets) {
  // "nam": the first free slot of z_name (z_name1 holds John already).
  select_pair(u"John", u"Джони");
  windows.send(hBig, p::WM_COMMAND, 1277, 0);
  EXPECT_EQ(value(435, "john"), "Джони");
  EXPECT_EQ(value(434, "john"), "Джон");
  // Its right click: z_name2 only, where John now is: offered for update.
  boxes.answers = {p::IDYES};
  select_pair(u"John", u"Йоан");
  right_click(1277);
  EXPECT_EQ(value(435, "john"), "Йоан");
  // An English-list button and its right click.
  select_pair(u"New York", u"");
  windows.send(hBig, p::WM_COMMAND, 1357, 0);  // "place": wl_place
  EXPECT_NE(find_in_m(6, "new_york"), nullptr);
  select_pair(u"Main Street", u"");
  right_click(1356);  // "name": wl_place_name
  EXPECT_NE(find_in_m(7, "main_street"), nullptr);
  EXPECT_TRUE(fs::exists(d.alt_dir() / "wl_place_name.txt"));
}

TEST_F(CurationCommands, TheCurationButtonsAreLive) {
  for (int id : {1273, 1277, 1285, 1296, 1297, 1315, 1322, 1354, 1355, 1356, 1370})
    EXPECT_TRUE(windows.item_enabled(hBig, id)) << id;
}

TEST_F(CurationCommands, TheRightClickOnACategoryButtonShowsItsSecondMenu) {
  select_pair(u"run", u"тичам");
  windows.on_popup = [](const p::MemoryWindowHost::ShownPopup&) { return 9647; };  // "se11"
  right_click(1354);  // "dase": hMenuVerbSe
  ASSERT_EQ(windows.popups().size(), 1u);
  EXPECT_EQ(windows.popups()[0].menu, hMenuVerbSe);
  EXPECT_EQ(value(277, "run"), "тичам");
}

// "h": the translations of the selection appended to the result list and
// selected there, where the button's own command takes them: the key is
// filed as hard with its translations.
TEST_F(CurationCommands, TheRightClickOnHAppendsTranslationsThenRunsItsCommand) {
  TearDown();
  d.list_text("c_c11", "cat котка\r\n", {.folder = "c"});
  start();
  gl_MACHINE_TRANSLATION = 1;
  select_pair(u"cat", u"");
  hBigReLeft->set_text(u"");
  right_click(1274);
  gl_MACHINE_TRANSLATION = 0;
  EXPECT_EQ(value(632, "cat"), "котка");
}

// Starts the program on a start folder, with its main window shown (the
// boxes of the start recorded afresh).
void start_on(const fs::path& start) {
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(start);
  p::default_message_box_host().clear();
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  clear_run_phases();
  p::default_window_host().show_window(hBig, p::SW_SHOW);
}

// The start folder users run (its copy; the sample folder where the build
// made none): the lists are read packed, and an edit keeps every entry the
// list had, in the packed twin the next start reads.
TEST(CurationOnTheStartFolder, AnEditKeepsTheListWholeAcrossARestart) {
  p::MemoryWindowHost& windows = p::default_window_host();
  testkit::TempDir out;
  fs::path source = testkit::real_start_folder();
  if (source.empty()) source = WB_SAMPLE_DIR;
  std::cout << "editing a copy of " << source << "\n";
  const fs::path start = out.path() / "start";
  fs::copy(source, start, fs::copy_options::recursive);
  start_on(start);
  ASSERT_EQ(gl_store_packed, 1);
  const long surnames = m_glob[3].count, places = c_glob[471].count;
  hBigReRight->set_text(u"Zyzzyvax");
  hBigReRight->set_selection({0, 8});
  hBigReBot->set_text(u"");
  windows.send(hBig, p::WM_COMMAND, 1356, 0);  // "name": wl_surname
  hBigReBot->set_text(u"зизива");
  hBigReBot->set_selection({0, 6});
  windows.send(hBig, p::WM_COMMAND, 9396, 0);  // "tran1": z_tran1
  EXPECT_EQ(m_glob[3].count, surnames + 1);
  EXPECT_EQ(c_glob[471].count, places + 1);
  clear_run_phases();
  reset_main_window_state();
  start_on(start);
  EXPECT_EQ(m_glob[3].count, surnames + 1);
  EXPECT_NE(find_in_m(3, "zyzzyvax"), nullptr);
  EXPECT_EQ(c_glob[471].count, places + 1);
  EXPECT_NE(find_in_c(471, "zyzzyvax"), nullptr);
  EXPECT_TRUE(fs::exists(start / "alt" / "__c" / "_z_tran1.d"));
  clear_run_phases();
  reset_main_window_state();
}

// Maintainer mode on a copy of a start folder (with REGKEY set and without
// its packed lists, which the mode does not read): the plain lists load
// with their room for edits, the start shows no box, and a set edit is
// filed into the plain list and found again after a restart.
void maintainer_mode_files_a_set_edit(const fs::path& source) {
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  testkit::TempDir out;
  std::cout << "maintainer mode on a copy of " << source << "\n";
  const fs::path start = out.path() / "start";
  const auto packed = [](const fs::path& f) {
    const std::string name = f.filename().string();
    return name == "__c" || (name.starts_with("_") && name.ends_with(".d") && f.parent_path().filename() == "alt");
  };
  fs::create_directories(start);
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path to = start / fs::relative(it->path(), source);
    if (packed(it->path())) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) fs::create_directories(to);
    else fs::copy_file(it->path(), to);
  }
  std::string settings = file_bytes(start / "settings.txt");
  const size_t at = settings.find("\nREGKEY ");
  ASSERT_NE(at, std::string::npos);
  settings.replace(at, settings.find('\n', at + 1) - at, "\nREGKEY " + std::to_string(kMaintainerCode));
  std::ofstream(start / "settings.txt", std::ios::binary | std::ios::trunc) << settings;

  start_on(start);
  ASSERT_EQ(gl_store_packed, 0);
  // No error box but one: the folders carry no expanded word-form list (a
  // cache of the maintainer's own), so the lemma list is read as in
  // ordinary mode. (The first start also greets the user.)
  for (const auto& call : boxes.calls)
    if (call.caption == u"Oops!" && call.text != u"Stuff missing, loading from alternative!")
      ADD_FAILURE() << "a box at the start: " << cp1251::utf16_to_utf8(call.text);
  EXPECT_GT(b_glob[list_tables::b_row::b_bulgarian].count, 0);
  EXPECT_GT(m_glob[0].count, 0);
  EXPECT_GT(c_glob[0].count, 0);
  EXPECT_EQ(gl_fg_c_folder_missing, 0);
  EXPECT_EQ(c_glob[434].room - c_glob[434].count, list_tables::kSpareSetMaintainer);

  boxes.clear();
  hBigReRight->set_text(u"Zyzzyvax");
  hBigReRight->set_selection({0, 8});
  hBigReBot->set_text(u"Зизивакс");
  hBigReBot->set_selection({0, 8});
  windows.send(hBig, p::WM_COMMAND, 1277, 0);  // "nam": the first free slot of z_name
  const WordPair* filed = find_in_c(434, "zyzzyvax");
  ASSERT_NE(filed, nullptr);
  EXPECT_EQ(cp1251::to_utf8(filed->value.get()), "Зизивакс");
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().caption, u"Done!");
  EXPECT_TRUE(fs::exists(start / "alt" / "c" / "cdate.txt"));
  const long names = c_glob[434].count;
  clear_run_phases();
  reset_main_window_state();

  start_on(start);
  EXPECT_EQ(c_glob[434].count, names);
  EXPECT_NE(find_in_c(434, "zyzzyvax"), nullptr);
  EXPECT_TRUE(fs::exists(start / "alt" / "c" / "z_name1.txt"));
  EXPECT_FALSE(fs::exists(start / "alt" / "__c"));
  clear_run_phases();
  reset_main_window_state();
}

TEST(CurationOnTheStartFolder, MaintainerModeOnTheSampleFolder) { maintainer_mode_files_a_set_edit(WB_SAMPLE_DIR); }

TEST(CurationOnTheStartFolder, MaintainerModeOnTheRealFolder) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  maintainer_mode_files_a_set_edit(real);
}

}  // namespace
}  // namespace wb
