// The pane popup on a real display (run under Xvfb): opened over a coloured
// word of the main window, it is on the screen where the click was, and its
// items are drawn (text on its background), while the word left of it
// keeps its colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <cstdlib>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/popup_menus.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/popups.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/popup_driver.h"
#include "tests/shell/main_window_fixture.h"

namespace wb {
namespace {

namespace p = platform;

constexpr p::COLORREF kRed = 0x2A00FF;  // BGR

void mark_red(TextRun& run) {
  const std::u16string text = p::get_text(run.src);
  const std::u16string word = u"грешка";
  for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1)) {
    p::ex_set_sel(run.src, long(at), long(at + word.size()));
    p::CharFormat f;
    f.mask = p::CFM_COLOR | p::CFM_BOLD;
    f.effects = p::CFE_BOLD;
    f.color = kRed;
    run.src->set_char_format(p::SCF_SELECTION, f);
  }
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// The dark text pixels on a menu's background in a picture of the screen,
// and the rows that hold some.
struct MenuText {
  int dark = 0, rows = 0;
};
MenuText text_of_menu(const QImage& shot, QRect menu_rect) {
  MenuText t;
  if (!shot.rect().contains(menu_rect)) return t;
  const QColor background = shot.pixelColor(menu_rect.left() + menu_rect.width() / 2, menu_rect.bottom() - 2);
  for (int y = menu_rect.top(); y <= menu_rect.bottom(); ++y) {
    int in_row = 0;
    for (int x = menu_rect.left(); x <= menu_rect.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.lightness() < 100 && !near(c, background)) ++in_row;
    }
    t.dark += in_row;
    t.rows += in_row > 2;
  }
  return t;
}

TEST(PopupScreenshot, ThePopupOverAColouredWordIsOnTheScreenAndReadable) {
  int argc = 1;
  char name[] = "popup_screenshot";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  p::QtWindowHost host;
  p::set_window_host(&host);
  add_run_phase({PhaseId::report_end, "marks", mark_red});
  testkit::DataBuilder d;
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  QWidget* window = host.dialog(hBig);
  window->resize(900, 600);
  window->move(0, 0);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto* pane = static_cast<p::QtRichPane*>(hBigReRight);
  pane->widget()->setFocus();
  pane->type_text(u"Тук има грешка в текста.");
  ASSERT_TRUE(QTest::qWaitFor([] { return gl_main_runs >= 1; }, 10000));
  QTextEdit* edit = pane->widget();
  const QPoint at = wb::testing::char_point(edit, 10);  // in "грешка"
  const QPoint global = edit->viewport()->mapToGlobal(at);

  QImage shot;
  QRect menu_rect;
  int items = 0;
  // The coloured word's start, left of the menu, in red on the screen.
  const QPoint word_left = edit->viewport()->mapToGlobal(wb::testing::char_point(edit, 8));
  auto red_of = [&](const QImage& img) {
    int red = 0;
    for (int x = word_left.x() - 3; x < global.x() - 1; ++x)
      for (int y = word_left.y() - 6; y <= word_left.y() + 6; ++y) red += near(img.pixelColor(x, y), QColor(0xFF, 0x00, 0x2A));
    return red;
  };
  wb::testing::pick_in_next_popup(0, [&](QMenu& m) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m));
    menu_rect = m.geometry();
    items = int(m.actions().size());
    // The screen read until it shows the red word beside the menu and the
    // menu's first and last rows drawn (bounded only against a hang).
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
          return red_of(shot) > 5 && text_of_menu(shot, menu_rect).rows > 150;
        },
        10000));
  });
  wb::testing::right_click(edit, at);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(last_popup_hit().word_text, u"грешка");
  EXPECT_EQ(items, int(hMenuPopupAll.size()));
  // Where the click was, whole on the screen.
  EXPECT_LE((menu_rect.topLeft() - global).manhattanLength(), 4);
  EXPECT_TRUE(shot.rect().contains(menu_rect));
  // Readable: the menu's background with many dark text pixels on it,
  // spread over its rows.
  const MenuText text = text_of_menu(shot, menu_rect);
  EXPECT_GT(text.dark, 2000);
  EXPECT_GT(text.rows, 150);
  // The coloured word's start, left of the menu, is still red on the screen.
  EXPECT_GT(red_of(shot), 5);
  clear_run_phases();
  end_program();
  p::set_window_host(nullptr);
  p::set_message_box_host(nullptr);
}

}  // namespace
}  // namespace wb
