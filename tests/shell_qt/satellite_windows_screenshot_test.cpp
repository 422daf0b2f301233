// The find and replace window and the settings window on a real display
// (run under Xvfb): every control shows whole and apart from the others,
// the found word is selected in the main text, the fields show their
// backgrounds and texts. WB_SCREENSHOT_DIR, when set, keeps the pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>
#include <string>

#include "base/live_settings.h"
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
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/satellites/settings_window.h"
#include "tests/shell_qt/screenshot_program.h"

namespace wb {
namespace {

namespace p = platform;
using testing::expect_tidy;
using testing::keep;

int count_near(const QImage& img, QRect r, QColor c, int tolerance = 12) {
  int n = 0;
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor px = img.pixelColor(x, y);
      if (std::abs(px.red() - c.red()) <= tolerance && std::abs(px.green() - c.green()) <= tolerance &&
          std::abs(px.blue() - c.blue()) <= tolerance)
        ++n;
    }
  return n;
}

TEST(SatelliteScreenshot, FindReplaceAndSettingsShowWhole) {
  testing::ScreenshotProgram program;
  p::QtWindowHost& host = program.host;
  ASSERT_NE(hBig, 0u);
  QWidget* big = host.dialog(hBig);
  big->resize(900, 600);
  host.show_window(hBig, p::SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(big));
  hBigReRight->set_text(u"Първи ред.\rТук е думата щъркел, търсена отгоре.");
  hBigReRight->set_selection({0, 0});

  // Find and replace: opened from the main window, the word found.
  host.send(hBig, p::WM_COMMAND, kBigFindReplace, 0);
  ASSERT_NE(hRepl, 0u);
  QWidget* repl = host.dialog(hRepl);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(repl));
  hReplReFind->set_text(u"ЩЪРКЕЛ");
  hReplReRepl->set_text(u"гълъб");
  host.send(hRepl, p::WM_COMMAND, kReplFindNext, 0);
  ASSERT_TRUE(QTest::qWaitFor([] { return hBigReRight->get_selection() == p::CHARRANGE{24, 30}; }, 10000));
  QCoreApplication::sendPostedEvents();  // the layouts the grabs draw
  EXPECT_EQ(repl->windowTitle(), QString::fromUtf8("Търсене"));
  expect_tidy(host, hRepl, find_replace_template());
  const QImage repl_shot = repl->grab().toImage();
  keep(repl_shot, "find_replace.png");
  // The find field's background and its dark text.
  QWidget* find = host.control(hRepl, kReplFind);
  const QRect find_rect(find->mapTo(repl, QPoint(0, 0)), find->size());
  EXPECT_GT(count_near(repl_shot, find_rect, QColor(0xF0, 0xF0, 0xF0)), find_rect.width() * find_rect.height() / 2);
  EXPECT_GT(count_near(repl_shot, find_rect, QColor(0, 0, 0), 90), 20);
  // The found word shows selected in the main text.
  QTextEdit* edit = static_cast<p::QtRichPane*>(hBigReRight)->widget();
  QTextCursor c(edit->document());
  c.setPosition(24);
  const QRect a = edit->cursorRect(c);
  c.setPosition(30);
  const QRect b = edit->cursorRect(c);
  const QRect word(edit->viewport()->mapTo(big, a.topLeft()), edit->viewport()->mapTo(big, b.bottomLeft()));
  const QImage big_shot = big->grab().toImage();
  keep(big_shot, "find_replace_main.png");
  const QColor highlight = edit->palette().color(QPalette::Highlight);
  EXPECT_GT(count_near(big_shot, word, highlight, 30), word.width() * word.height() / 3);

  // Settings: opened from the dictionary window's menu.
  host.send(hMain, p::WM_COMMAND, kItemSettings, 0);
  ASSERT_NE(hSettings, 0u);
  QWidget* settings = host.dialog(hSettings);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
  host.item_pane(hSettings, kSettingsNotebook)->set_text(u"Бележка: да проверя думата щъркел.");
  QCoreApplication::sendPostedEvents();  // the layouts the grab draws
  EXPECT_EQ(settings->windowTitle(), QString::fromUtf8(" Settings"));
  expect_tidy(host, hSettings, settings_window_template());
  auto* box = qobject_cast<QAbstractButton*>(host.control(hSettings, kSettingsTranslateClipboard));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8("Автоматичен превод на клипборда"));
  EXPECT_TRUE(box->isChecked());
  const QImage settings_shot = settings->grab().toImage();
  keep(settings_shot, "settings.png");
  QWidget* notebook = host.control(hSettings, kSettingsNotebook);
  const QRect nb(notebook->mapTo(settings, QPoint(0, 0)), notebook->size());
  EXPECT_GT(count_near(settings_shot, nb, QColor(0xF0, 0xF0, 0xF0)), nb.width() * nb.height() / 2);
  EXPECT_GT(count_near(settings_shot, nb, QColor(0, 0, 0), 90), 20);

  for (Window* w : {&hRepl, &hSettings})
    if (*w) host.destroy_window(*w);
  hRepl = hSettings = 0;
}

}  // namespace
}  // namespace wb
