// The satellite windows on a copy of the real start folder (build/data_real)
// when it is there, else on a small fixture folder: the word-entry window
// proposes a type the type table knows, the settings window keeps every
// other line of the folder's settings.txt, and a page look-up names the
// missing page folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/popup_menus.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "shell/windows/satellites/settings_window.h"
#include "shell/windows/info/word_entry_window.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SatellitesOnTheStartFolder, TypeProposalSettingsAndPages) {
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  testkit::DataBuilder d;
  testkit::TempDir out;
  register_main_window();
  register_dictionary_window();
  LifecycleOptions o = testkit::quiet_start();
  // A copy: the settings window writes into the start folder.
  if (const fs::path real = testkit::real_start_folder(); !real.empty()) {
    o.startup.start_folder = out.path() / "start";
    testkit::copy_start_folder(real, o.startup.start_folder);
  } else {
    d.setting("SPELL_CHECKER", "1").setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").write_settings();
    d.list("b_en_bg", {{"cat", "n котка"}}, {.packed = true});
    o.startup.start_folder = d.start_dir();
  }
  std::cout << "on " << o.startup.start_folder << "\n";
  const std::string settings_before = read(o.startup.start_folder / "settings.txt");
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);

  // "учител": the word-form dictionary or the ending gives a type.
  hAddReShort->set_text(u"учител");
  windows.command(hMain, kPopupOtherType);
  ASSERT_NE(hInput, 0u);
  hInputRe2->set_text(u"учител");
  EXPECT_FALSE(hInputEdit1.empty());
  EXPECT_GE(type_id_of_code(hInputEdit1), 0) << hInputEdit1;
  EXPECT_GT(hInputReDown->text_length(), 0);
  windows.command(hInput, kInputCancel);

  // Settings: one value changed, every other line kept.
  windows.command(hMain, kItemSettings);
  ASSERT_NE(hSettings, 0u);
  windows.item_pane(hSettings, kSettingsRankFilter)->set_text(u"3");
  boxes.clear();
  windows.command(hSettings, kSettingsOk);
  EXPECT_TRUE(boxes.calls.empty());
  const std::string after = read(o.startup.start_folder / "settings.txt");
  EXPECT_NE(after.find("RANK_FILTER 3"), std::string::npos);
  size_t kept = 0;
  for (size_t at = 0; at < settings_before.size();) {
    const size_t end = settings_before.find('\n', at);
    const std::string line = settings_before.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (line.rfind("RANK_FILTER", 0) != 0 && line.rfind("PRINT_", 0) != 0 && line.rfind("MAX_DEF", 0) != 0 &&
        line.rfind("SPELL_UPPER", 0) != 0 && line.rfind("TEXT_COLOR", 0) != 0 && line.rfind("TRANSLATE_", 0) != 0) {
      EXPECT_NE(after.find(line), std::string::npos) << line;
      ++kept;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  EXPECT_GT(kept, 0u);

  // Pages: the folder has no scanned dictionaries (or has them).
  boxes.clear();
  show_nov(u"учител", 0);
  if (!scanned_pages(0).names) {
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, u"Папката на речника липсва!");
  }
  end_program();
}

}  // namespace
}  // namespace wb
