// Right clicks on the main window's real buttons and text pane on the Qt
// form (offscreen): the context-menu event of the widget under the mouse
// reaches the window's handler, which finds the control by its place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>

#include <filesystem>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

class RightClicksQt : public ::testing::Test {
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
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000");
    d.list("c_c11", {{"cat", "котка"}}, {.packed = true, .folder = "__c"});
    register_main_window();
    d.write_settings();
    fs::create_directories(d.alt_dir());
    LifecycleOptions o;
    o.startup.start_folder = d.start_dir();
    o.startup.log = nullptr;
    o.single_instance = false;
    start_wordbench(o);
    ASSERT_NE(hBig, 0u);
    clear_run_phases();
    host->show_window(hBig, p::SW_SHOW);
    QCoreApplication::processEvents();
    boxes.calls.clear();
  }
  void TearDown() override {
    gl_PRINT_DOWN = 0;
    fg_rtf_running = gl_cancel_rtf = 0;
    for (Window* w : {&hInfo, &hMachine, &hBig, &hLive, &hMain})
      if (*w != 0 && host->is_window(*w)) host->destroy_window(*w);
    hInfo = hMachine = hBig = hLive = hMain = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reset_main_window_state();
    clear_run_phases();
    p::set_window_host(nullptr);
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p::set_message_box_host(nullptr);
  }
  // The right button pressed over the widget, as the window system
  // reports it.
  static void right_click(QWidget* widget, QPoint at = {4, 4}) {
    ASSERT_NE(widget, nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
    QCoreApplication::processEvents();
  }
  QWidget* button(int id) { return qobject_cast<QAbstractButton*>(host->control(hBig, id)); }
  void select_in_text(std::u16string_view text, long from, long to) {
    const uint32_t mask = hBigReRight->set_event_mask(0);
    p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
    hBigReRight->set_event_mask(mask);
    hBigReRight->set_selection({from, to});
    hReFocus = hBigReRight;
  }
};

TEST_F(RightClicksQt, InfoAppendsTheTranslationsToTheBottomPane) {
  gl_PRINT_DOWN = 1;
  select_in_text(u"the cat", 4, 7);
  right_click(button(kBigInfo));
  const p::CHARRANGE s = hBigReBot->get_selection();
  EXPECT_EQ(hBigReBot->get_text_range(s.cpMin, s.cpMax), u"котка");
  EXPECT_TRUE(boxes.calls.empty());
}

// "N" looks in its second dictionary's folder, which this start folder
// lacks; "R", hidden without recordings, takes no click.
TEST_F(RightClicksQt, NLooksForTheSecondDictionaryAndAHiddenRDoesNothing) {
  select_in_text(u"the cat", 4, 7);
  right_click(button(kBigNov));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Папката на речника липсва!");
  QWidget* r = button(kBigAudioRead);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->isVisible());
  select_in_text(u"the cat", 3, 3);
  right_click(r);
  EXPECT_EQ(boxes.calls.size(), 1u);
}

TEST_F(RightClicksQt, TheTextPaneStopsARunningExampleSearch) {
  select_in_text(u"the cat", 4, 7);
  fg_rtf_running = 1;
  auto* pane = qobject_cast<QAbstractScrollArea*>(host->control(hBig, kBigReRight));
  ASSERT_NE(pane, nullptr);
  right_click(pane->viewport());
  EXPECT_EQ(host->item_text(hBig, kBigStatusLine), u"CANCELED!");
  EXPECT_EQ(gl_cancel_rtf, 1);
}

}  // namespace
}  // namespace wb
