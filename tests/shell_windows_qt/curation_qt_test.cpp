// One curation edit on the Qt form (offscreen), as the maintainer makes it:
// a key selected in the text pane, its translation in the bottom pane, a
// click on "n-v" and the item "c11 c" of the menu that opens. The set's
// file holds the pair, and the program started again finds it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/popup_driver.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

class CurationQt : public ::testing::Test {
 protected:
  p::RecordingMessageBoxHost boxes;
  std::unique_ptr<p::QtWindowHost> host;
  testkit::DataBuilder d;

  void SetUp() override {
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "1000000").setting("REGKEY", std::to_string(kMaintainerCode));
    d.list_text("c_c11", "dog куче\r\n", {.folder = "c"});
  }
  void start() {
    register_main_window();
    d.write_settings();
    fs::create_directories(d.alt_dir());
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    start_wordbench(o);
    ASSERT_NE(hBig, 0u);
    clear_run_phases();
    host->show_window(hBig, p::SW_SHOW);
  }
  void close_all() {
    for (Window* w : {&hInfo, &hMachine, &hBig, &hLive, &hMain})
      if (*w != 0 && host->is_window(*w)) host->destroy_window(*w);
    hInfo = hMachine = hBig = hLive = hMain = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reset_main_window_state();
  }
  void TearDown() override {
    close_all();
    clear_run_phases();
    p::set_window_host(nullptr);
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p::set_message_box_host(nullptr);
  }
};

TEST_F(CurationQt, TheC11ItemOfTheNvMenuFilesThePairThatARestartFinds) {
  start();
  p::set_text_ex(hBigReRight, u"the cat sat", p::ST_DEFAULT);
  hBigReRight->set_selection({4, 7});
  p::set_text_ex(hBigReBot, u"котка", p::ST_DEFAULT);
  hBigReBot->set_selection({0, 5});
  boxes.calls.clear();

  auto* button = qobject_cast<QAbstractButton*>(host->control(hBig, 1297));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  std::u16string caption;
  wb::testing::pick_in_next_popup(8991, [&](QMenu& m) {
    for (QAction* a : m.actions())
      if (a->data().toInt() == 8991) caption = a->text().toStdU16String();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(caption, u"c11");

  // The pair is in c_c11, in memory and in its file; the maintainer was
  // asked about the key word (no word forms here) and the default said yes.
  const WordPair* found = find_in_c(0, "cat");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(cp1251::to_utf8(found->value.get()), "котка");
  std::ifstream in(d.alt_dir() / "c" / "c_c11.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(cp1251::to_utf8(s.str()), "cat котка\r\ndog куче\r\n");
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().caption, u"Done!");

  // Started again on the same folder, the program holds the pair.
  close_all();
  start();
  found = find_in_c(0, "cat");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(cp1251::to_utf8(found->value.get()), "котка");
}

}  // namespace
}  // namespace wb
