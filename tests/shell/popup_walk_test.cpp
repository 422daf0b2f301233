// Every item of the pane popups, chosen in each mode on every pane of the
// main window, on the start folder users run (build/data_real) when the
// build made it (a copy of it), else on a small fixture folder: nothing may
// crash, and the files the commands save go to a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/window_handles.h"
#include "dictionary/popup_menus.h"
#include "foundation/settings.h"
#include "platform/web_opener.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/startup/startup.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/real_folder.h"
#include "tests/shell/quiet_start.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

struct Mode {
  const char* name;
  bool maintainer, stress, english;
};

TEST(PopupWalk, EveryItemInEveryModeOnEveryPane) {
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  p::RecordingWebOpener web;
  p::set_web_opener(&web);
  testkit::DataBuilder d;
  testkit::TempDir out;
  register_main_window();
  LifecycleOptions o = testkit::quiet_start();
  // A copy of the real folder: the start-up counts runs and the commands
  // save files, and the user's folder must not change under a test.
  if (const fs::path real = testkit::real_start_folder(); !real.empty()) {
    o.startup.start_folder = out.path() / "start";
    testkit::copy_start_folder(real, o.startup.start_folder);
  } else {
    d.setting("SPELL_CHECKER", "1").write_settings();
    fs::create_directories(d.alt_dir());
    o.startup.start_folder = d.start_dir();
  }
  std::cout << "walking on " << o.startup.start_folder << "\n";
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  start_dir = out.path() / "";  // the saves write here, not into the start folder
  const Mode modes[] = {{"plain", false, false, false},
                        {"maintainer", true, false, false},
                        {"stress", false, true, false},
                        {"english", false, false, true}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    opt[opt_row::REGKEY].int_value = m.maintainer ? kMaintainerCode : 0;
    gl_STRESS_MODE = m.stress;
    gl_ENGLISH_VERSION = m.english;
    context_menus({m.maintainer, english_audio_lists_loaded(), false});
    bgtypes_popup_menus();
    windows.destroy_window(hBig);
    hBig = create_main_window();
    windows.show_window(hBig, p::SW_SHOW);
    std::set<int> ids;
    for (const PopupMenu* menu : {&hMenuPopupAll, &hMenuPopupEdit, &hMenuPopupBgType})
      for (int id : popup_command_ids(*menu)) ids.insert(id);
    for (int pane : {kBigReLeft, kBigReRight, kBigReBot}) {
      for (int id : ids) {
        SCOPED_TRACE(id);
        Pane q = windows.item_pane(hBig, pane);
        ASSERT_NE(q, nullptr);
        if (p::get_text_length(q) == 0) q->replace_selection(u"Проба с думи и words.\rВтори ред", true);
        q->set_selection({2, 9});
        const p::Rect r = windows.item_client_on_screen(hBig, pane);
        windows.on_popup = [id](const p::MemoryWindowHost::ShownPopup&) { return id; };
        EXPECT_EQ(windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 4, r.top + 4)), 1);
        // A greyed item reaches the window only when something sends it.
        windows.send(hBig, p::WM_COMMAND, std::uintptr_t(id), 0);
        ASSERT_TRUE(windows.is_window(hBig));
      }
    }
    windows.on_popup = nullptr;
    boxes.clear();
  }
  // The saves went to the test's folder.
  EXPECT_TRUE(fs::exists(out.path() / "FILE.rtf"));
  EXPECT_TRUE(fs::exists(out.path() / "FIXED.txt"));
  p::set_web_opener(nullptr);
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
