// The program on a real display for a screenshot test: the Qt forms
// installed, boxes recorded, the main and dictionary windows started on a
// copy of the start folder users run (on a small folder when the build made
// none); the program ends with the object. Also the checks the window
// pictures share.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/settings.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/start_folder_copy.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"

namespace wb::testing {

struct ScreenshotProgram {
  int argc = 1;
  char name[11] = "screenshot";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
  platform::RecordingMessageBoxHost boxes;
  platform::QtWindowHost host;
  testkit::DataBuilder data;
  testkit::TempDir copy;

  ScreenshotProgram() {
    platform::install_qt_services();
    platform::set_message_box_host(&boxes);
    platform::set_window_host(&host);
    register_main_window();
    register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(start_folder());
    start_wordbench(o);
  }
  // The spell checker's edition on a copy of the real folder, else on a
  // folder with one dictionary entry.
  std::filesystem::path start_folder() {
    if (const std::filesystem::path real = testkit::real_start_folder(); !real.empty()) {
      const std::filesystem::path start = copy.path() / "start";
      testkit::copy_start_folder(real, start);
      const SettingValue edition[] = {{"SPELL_CHECKER", "1"}, {"START_MAIN_WINDOW", "1"}};
      std::string why;
      EXPECT_TRUE(save_settings_values(start, edition, &why)) << why;
      return start;
    }
    data.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1");
    data.list("b_en_bg", {{"cat", "n котка"}}, {.packed = true});
    data.write_settings();
    return data.start_dir();
  }
  ~ScreenshotProgram() {
    end_program();
    platform::set_window_host(nullptr);
    platform::set_message_box_host(nullptr);
  }
};

// Shown controls lie inside the window and, frames aside, overlap no other
// control; buttons and check boxes are wide enough for their captions.
inline void expect_tidy(platform::QtWindowHost& host, Window w, const platform::DialogTemplate& t) {
  QWidget* dialog = host.dialog(w);
  std::vector<std::pair<int, QRect>> shown;
  for (const platform::DialogItem& it : t.items) {
    QWidget* c = host.control(w, it.id);
    ASSERT_NE(c, nullptr) << it.id;
    if (!c->isVisible()) continue;
    const QRect r(c->mapTo(dialog, QPoint(0, 0)), c->size());
    EXPECT_TRUE(dialog->rect().contains(r)) << it.id;
    if (it.kind == platform::ItemKind::group_box) continue;
    for (const auto& [id, other] : shown) EXPECT_FALSE(r.intersects(other)) << it.id << " and " << id;
    shown.emplace_back(it.id, r);
    if (it.kind == platform::ItemKind::button || it.kind == platform::ItemKind::check_box ||
        it.kind == platform::ItemKind::default_button) {
      EXPECT_GE(c->width(), host.caption_extent(w, it.id)) << it.id;
    }
  }
}

// The picture is kept in WB_SCREENSHOT_DIR when that is set.
inline void keep(const QImage& shot, const char* name) {
  if (const char* dir = std::getenv("WB_SCREENSHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/" + name);
}

}  // namespace wb::testing
