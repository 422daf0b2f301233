// The main window on a real display (run under Xvfb): after a text is typed
// the run's colours are on the screen at the words they belong to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/run/text_run.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

constexpr p::COLORREF kRed = 0x2A00FF;    // BGR: red
constexpr p::COLORREF kGreen = 0x007F00;  // BGR: dark green

// Stands for the analysis phases: marks every "грешка" red and every
// "добре" green, bold, as the report's marks are written.
void mark_words(TextRun& run) {
  const std::u16string text = p::get_text(run.src);
  for (auto [word, colour] : {std::pair{std::u16string(u"грешка"), kRed}, std::pair{std::u16string(u"добре"), kGreen}}) {
    for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1)) {
      p::ex_set_sel(run.src, long(at), long(at + word.size()));
      p::CharFormat f;
      f.mask = p::CFM_COLOR | p::CFM_BOLD;
      f.effects = p::CFE_BOLD;
      f.color = colour;
      run.src->set_char_format(p::SCF_SELECTION, f);
    }
  }
  if (run.report) run.report->set_text(u"грешка\r");
}

// The share of pixels of the colour (within a tolerance) in the rectangle.
int count_near(const QImage& img, QRect r, QColor c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      QColor px = img.pixelColor(x, y);
      if (std::abs(px.red() - c.red()) < 40 && std::abs(px.green() - c.green()) < 40 &&
          std::abs(px.blue() - c.blue()) < 40)
        ++n;
    }
  return n;
}

TEST(MainWindowScreenshot, ColouredWordsShowInTheirColours) {
  int argc = 1;
  char name[] = "screenshot";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;  // no modal box may wait for a user here
  p::set_message_box_host(&boxes);
  p::QtWindowHost host;
  p::set_window_host(&host);
  add_run_phase({PhaseId::report_end, "marks", mark_words});
  testkit::DataBuilder d;
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  auto* pane = static_cast<p::QtRichPane*>(hBigReRight);
  ASSERT_NE(pane, nullptr);
  QWidget* window = host.dialog(hBig);
  window->resize(900, 600);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  pane->widget()->setFocus();
  pane->type_text(u"Тази грешка е добре видима.");
  ASSERT_TRUE(QTest::qWaitFor([] { return gl_main_runs >= 1; }, 10000));
  ASSERT_EQ(gl_main_runs, 1);

  QTextEdit* edit = pane->widget();
  auto word_rect = [&](int from, int to) {
    QTextCursor c(edit->document());
    c.setPosition(from);
    QRect a = edit->cursorRect(c);
    c.setPosition(to);
    QRect b = edit->cursorRect(c);
    QPoint tl = edit->viewport()->mapTo(window, a.topLeft());
    QPoint br = edit->viewport()->mapTo(window, QPoint(b.left(), b.bottom()));
    return QRect(tl, br);
  };
  QImage shot = window->grab().toImage();
  QRect red_word = word_rect(5, 11), green_word = word_rect(14, 19), plain_word = word_rect(0, 4);
  EXPECT_GT(count_near(shot, red_word, QColor(0xFF, 0x00, 0x2A)), 10);
  EXPECT_EQ(count_near(shot, red_word, QColor(0x00, 0x7F, 0x00)), 0);
  EXPECT_GT(count_near(shot, green_word, QColor(0x00, 0x7F, 0x00)), 10);
  EXPECT_EQ(count_near(shot, plain_word, QColor(0xFF, 0x00, 0x2A)), 0);
  EXPECT_EQ(p::get_text(hBigReLeft), u"грешка\r");
  clear_run_phases();
  end_program();
  p::set_window_host(nullptr);
  p::set_message_box_host(nullptr);
}

}  // namespace
}  // namespace wb
