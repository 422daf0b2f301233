// Esc on the Qt form (offscreen), as the user presses it: in the idle text
// pane of the main window it does nothing (no "(cancel)", no question of
// the old-voice option at the next keys); in the result list it is the
// cancel command of the dictionary window's accelerator table.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextEdit>

#include <memory>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"

namespace wb {
namespace {

namespace p = platform;

QTextEdit* widget_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

TEST(EscKeyQt, EscInTheIdleTextPaneDoesNothing) {
  wb::testing::QtProgram program;
  auto& host = program.host;
  p::RecordingMessageBoxHost& boxes = program.boxes;
  testkit::DataBuilder d;
  register_dictionary_window();
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  ASSERT_NE(hMain, 0u) << "Esc is the dictionary window's accelerator";
  clear_run_phases();
  host->show_window(hBig, p::SW_SHOW);
  QCoreApplication::processEvents();
  gl_OLD_ILVR = 1;
  boxes.clear();

  QTextEdit* text = widget_of(hBigReRight);
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Escape);
  QTest::keyClicks(text, "ab");
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"ab");
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(host->item_text(hBig, kBigLabelUp), u"");
  EXPECT_TRUE(boxes.calls.empty()) << "no question at the keys after Esc";

  QTextEdit* list = widget_of(hBigReLeft);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(host->item_text(hBig, kBigLabelUp), u"(cancel)");

  gl_OLD_ILVR = gl_cancel = 0;
}

}  // namespace
}  // namespace wb
