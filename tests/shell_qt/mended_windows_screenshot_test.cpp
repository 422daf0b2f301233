// The windows as a user sees them on a real display (run under Xvfb): the
// main window after an undo back to an empty pane, its text pane typed
// into during a run over a long text; the info window beside it; the
// two-panel window with stress accents on their letters; the Bulgarian
// text window. WB_SCREENSHOT_DIR, when set, keeps the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>

#include <string>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/satellites/two_panel_window.h"
#include "tests/shell_qt/screenshot_program.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing::keep;

QImage shot_of(p::QtWindowHost& host, Window w) {
  QWidget* d = host.dialog(w);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
  QCoreApplication::sendPostedEvents();  // the layouts the grab draws
  return d->grab().toImage();
}

TEST(MendedWindowsScreenshot, MainInfoTwoPanelAndBulgarianTextWindows) {
  testing::ScreenshotProgram program;
  p::QtWindowHost& host = program.host;
  ASSERT_NE(hBig, 0u);
  register_report_phases();
  QWidget* big = host.dialog(hBig);
  big->resize(1000, 650);
  big->move(0, 0);
  host.show_window(hBig, p::SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(big));
  auto& pane = *static_cast<p::QtRichPane*>(hBigReRight);
  QTextEdit* edit = pane.widget();

  // Typed into an empty pane, then undone: the status lines are empty.
  edit->setFocus();
  for (const char* key : {"к", "о", "т", "к", "а"}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(key));
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane.text_length() == 5; }, 10000));
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane.text_length() == 0; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([] { return p::status_labels().text(hBig, kBigStatusLine).empty(); }, 10000))
      << cp1251::utf16_to_utf8(p::status_labels().text(hBig, kBigStatusLine));
  keep(shot_of(host, hBig), "mended_main_undone.png");

  // A long text, keys typed at its end with real time off and a run
  // (Refresh) that lets them through: they land at the caret.
  std::u16string text;
  while (text.size() < 200'000) text += u"Котката спи на стола и кучето лае в двора.\r";
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  const long end = pane.text_length();
  pane.set_selection({end, end});
  pane.scroll_caret();
  for (const char* key : {" ", "з", "з", "1"})
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(key)));
  host.send(hBig, p::WM_COMMAND, kRunAgain, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane.get_text_range(end, end + 4) == u" зз1"; }, 10000));
  EXPECT_EQ(pane.get_text_range(end, end + 4), u" зз1");
  keep(shot_of(host, hBig), "mended_main_long_text.png");

  // The info window on a word: at the main window's right edge.
  pane.set_text(u"Къщата е на баба ми.");
  pane.set_selection({0, 6});
  open_info_window(hBig);
  if (hInfo != 0) {
    const QImage info = shot_of(host, hInfo);
    keep(info, "mended_info.png");
    EXPECT_GE(host.dialog(hInfo)->frameGeometry().left(), big->frameGeometry().right() - 8)
        << "over none of the main window's scroll bar";
  }

  // The two-panel window with stressed words.
  pane.set_text(u"[ха̀ус] къ̀щата, по̀литик");
  ASSERT_TRUE(show_in_two_panel_window(hBigReRight, u" Big"));
  ASSERT_NE(hTran, 0u);
  keep(shot_of(host, hTran), "mended_two_panel.png");

  // The Bulgarian text window.
  host.send(hBig, p::WM_COMMAND, kItemCorpusSearch, 0);
  if (hBgText != 0) keep(shot_of(host, hBgText), "mended_bgtext.png");

  for (Window* w : {&hTran, &hInfo})
    if (*w) host.destroy_window(*w);
  hTran = hInfo = 0;
  clear_run_phases();
}

}  // namespace
}  // namespace wb
