// Right clicks on the main window's real buttons and text pane on the Qt
// form (offscreen): the context-menu event of the widget under the mouse
// reaches the window's handler, which finds the control by its place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QContextMenuEvent>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"

namespace wb {
namespace {

namespace p = platform;

class RightClicksQt : public ::testing::Test {
 protected:
  testkit::DataBuilder d;
  std::unique_ptr<wb::testing::QtProgram> program;

  void SetUp() override {
    program = std::make_unique<wb::testing::QtProgram>();
    d.list("c_c11", {{"cat", "котка"}}, {.packed = true, .folder = "__c"});
    testing_main::start_program(d);
    ASSERT_NE(hBig, 0u);
    clear_run_phases();
    host().show_window(hBig, p::SW_SHOW);
    QCoreApplication::processEvents();
    program->boxes.calls.clear();
  }
  void TearDown() override {
    gl_PRINT_DOWN = 0;
    fg_rtf_running = gl_cancel_rtf = 0;
    clear_run_phases();
    program.reset();
  }
  p::QtWindowHost& host() { return *program->host; }
  std::vector<p::MessageBoxCall>& boxes() { return program->boxes.calls; }
  // The right button pressed over the widget, as the window system
  // reports it.
  static void right_click(QWidget* widget, QPoint at = {4, 4}) {
    ASSERT_NE(widget, nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
    QCoreApplication::processEvents();
  }
  QWidget* button(int id) { return qobject_cast<QAbstractButton*>(host().control(hBig, id)); }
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
  EXPECT_TRUE(boxes().empty());
}

// "N" looks in its second dictionary's folder, which this start folder
// lacks; "R", hidden without recordings, takes no click.
TEST_F(RightClicksQt, NLooksForTheSecondDictionaryAndAHiddenRDoesNothing) {
  select_in_text(u"the cat", 4, 7);
  right_click(button(kBigNov));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, u"Папката на речника липсва!");
  QWidget* r = button(kBigAudioRead);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->isVisible());
  select_in_text(u"the cat", 3, 3);
  right_click(r);
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(RightClicksQt, TheTextPaneStopsARunningExampleSearch) {
  select_in_text(u"the cat", 4, 7);
  fg_rtf_running = 1;
  auto* pane = qobject_cast<QAbstractScrollArea*>(host().control(hBig, kBigReRight));
  ASSERT_NE(pane, nullptr);
  right_click(pane->viewport());
  EXPECT_EQ(host().item_text(hBig, kBigStatusLine), u"CANCELED!");
  EXPECT_EQ(gl_cancel_rtf, 1);
}

}  // namespace
}  // namespace wb
