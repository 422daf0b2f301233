// The main window with the info window and the machine-translation window
// on a real X display (run under Xvfb): the three stand side by side as
// they are placed, a typed sentence's translation and a double-clicked
// word's information are drawn in their panes. The screen goes into
// WB_SCREENSHOT_PNG when it is set.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/info/machine_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

QTextEdit* edit(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

// Pixels of the rectangle (screen coordinates) that differ from the colour.
int count_unlike(const QImage& img, QRect r, QColor c) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
      const QColor px = img.pixelColor(x, y);
      if (std::abs(px.red() - c.red()) + std::abs(px.green() - c.green()) + std::abs(px.blue() - c.blue()) > 60) ++n;
    }
  return n;
}

QRect on_screen(QTextEdit* e) {
  return QRect(e->viewport()->mapToGlobal(QPoint(0, 0)), e->viewport()->size());
}

TEST(WordInfoOnX, TheThreeWindowsSideBySide) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());
  testkit::DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1");
  d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}, {"good", "a добър"}}, {.packed = true});
  d.list("c_c11", {{"cat", "котка"}, {"dog", "куче"}}, {.packed = true, .folder = "__c"});
  d.list_text("cs_11", "Good_dog. Добро куче.\r\n", {.packed = true, .folder = "__c"});
  d.write_settings();
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  host->show_window(hBig, p::SW_SHOW);
  QWidget* main = host->dialog(hBig);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

  QAction* item = host->dialog(hBig)->action(kItemMachineTranslation);
  ASSERT_NE(item, nullptr);
  item->trigger();
  host->send(hBig, p::WM_COMMAND, kBigInfo, 0);
  ASSERT_NE(hMachine, 0u);
  ASSERT_NE(hInfo, 0u);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host->dialog(hInfo)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host->dialog(hMachine)));

  QTextEdit* text = edit(hBigReRight);
  main->activateWindow();
  text->setFocus();
  QTest::keyClicks(text, "Good dog.");
  ASSERT_TRUE(QTest::qWaitFor([] { return p::get_text(hBigReRight) == u"Good dog."; }, 10000));
  QTextCursor c(text->document());
  c.setPosition(6);
  const QPoint at = text->cursorRect(c).center() + QPoint(2, 0);
  QTest::mousePress(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(QTest::qWaitFor(
      [] {
        return p::get_text(hInfoReTop).find(u"куче") != std::u16string::npos &&
               p::get_text(hMachineRe).find(u"Добро куче.") != std::u16string::npos;
      },
      10000));
  ASSERT_NE(p::get_text(hInfoReTop).find(u"куче"), std::u16string::npos);
  ASSERT_NE(p::get_text(hMachineRe).find(u"Добро куче."), std::u16string::npos);

  // The info window begins at the main window's right edge, over none of
  // it (its scroll bar stays in view); the translation window stands in the
  // lower right corner.
  const p::Rect m = host->window_rect(hBig), i = host->window_rect(hInfo), t = host->window_rect(hMachine);
  const p::Rect desk = host->desktop_rect();
  EXPECT_EQ(i.left, m.right);
  EXPECT_LE(i.right, desk.right);
  EXPECT_EQ(t.right, desk.right);

  // Text is drawn on the panes' backgrounds: the entry in the info window's
  // upper pane, the translation in the translation pane (the screen read
  // until it shows them, bounded only against a hang).
  QImage shot;
  auto drawn = [&] {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return count_unlike(shot, on_screen(edit(hInfoReTop)), QColor(0xF0, 0xF0, 0xF0)) > 20 &&
           count_unlike(shot, on_screen(edit(hMachineRe)), QColor(0xF0, 0xF0, 0xF0)) > 20;
  };
  const bool both = QTest::qWaitFor(drawn, 10000);
  if (const char* out = std::getenv("WB_SCREENSHOT_PNG")) shot.save(out);
  EXPECT_TRUE(both);
  EXPECT_GT(count_unlike(shot, on_screen(edit(hInfoReTop)), QColor(0xF0, 0xF0, 0xF0)), 20);
  EXPECT_GT(count_unlike(shot, on_screen(edit(hMachineRe)), QColor(0xF0, 0xF0, 0xF0)), 20);

  for (Window* w : {&hInfo, &hMachine, &hBig, &hLive, &hMain})
    if (*w != 0) host->destroy_window(*w);
  hInfo = hMachine = hBig = hLive = hMain = 0;
  hInfoReTop = hInfoReBot = hMachineRe = hMachineReFilter = nullptr;
  p::set_window_host(nullptr);
  p::set_message_box_host(nullptr);
}

}  // namespace
}  // namespace wb
