// Clicks, caret keys and typing in the main window's text pane while a long
// run over a large text lets events through (Qt form, offscreen): each goes,
// in the order the user made them, where the user put the caret, whether it
// comes during the run or after it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/report_run_copies.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/from_scratch_run.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// Input events the pane's widget gets, and how many of them came while a
// run held the paints (that is, during the run).
class Delivered : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress) {
      ++all;
      if (p::event_pump().paints_held()) ++during_run;
    }
    return false;
  }
  int all = 0, during_run = 0;
};

class Burst {
 public:
  explicit Burst(QTextEdit* e) : e_(e) {}
  // A click on the middle of the character at `pos` (as laid out now).
  void click(long pos) {
    QTextCursor c(e_->document());
    c.setPosition(int(pos));
    const QRect before = e_->cursorRect(c);
    c.setPosition(int(pos + 1));
    const QPoint at((before.center().x() + e_->cursorRect(c).center().x()) / 2, before.center().y());
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(e_->viewport(),
                                  new QMouseEvent(t, QPointF(at), QPointF(e_->viewport()->mapToGlobal(at)),
                                                  Qt::LeftButton,
                                                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                  Qt::NoModifier));
  }
  void key(Qt::Key k) { QCoreApplication::postEvent(e_, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier)); }
  void type(const QString& text) {
    for (QChar c : text) {
      const Qt::Key k = c == u' ' ? Qt::Key_Space : Qt::Key(Qt::Key_A + (c.toLower().unicode() - u'a') % 26);
      QCoreApplication::postEvent(e_, new QKeyEvent(QEvent::KeyPress, c.isDigit() ? Qt::Key(c.unicode()) : k,
                                                    Qt::NoModifier, QString(c)));
    }
  }

 private:
  QTextEdit* e_;
};

// The program on the Qt form with the report's phases, its main window
// shown, a text of some 40,000 words in its text pane.
class RunInputOrderQt : public ::testing::Test {
 protected:
  void SetUp() override {
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    std::vector<testkit::ListRow> rows;
    for (const std::string& w : testing_main::edit_lexicon()) rows.push_back({w, "100"});
    d.list("b_bulgarian", rows, {.packed = true});
    testing_main::start_program(d);
    ASSERT_NE(hBig, 0u);
    clear_run_phases();
    register_report_phases();
    host->show_window(hBig, p::SW_SHOW);
    while (text.size() < 250'000) text += testing_main::edit_text();
  }
  void TearDown() override {
    gl_REAL_TIME = 1;
    clear_run_phases();
    wb::testing::close_qt_program(host);
    reset_main_window_state();
  }
  void real_time(bool on) {
    host->set_item_checked(hBig, kBigRealTime, on);
    host->send(hBig, p::WM_COMMAND, kBigRealTime, 0);
    ASSERT_EQ(gl_REAL_TIME, on ? 1 : 0);
  }
  p::QtRichPane& pane() { return *static_cast<p::QtRichPane*>(hBigReRight); }
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  p::RecordingMessageBoxHost boxes;
  std::unique_ptr<p::QtWindowHost> host;
  testkit::DataBuilder d;
  std::u16string text;
};

TEST_F(RunInputOrderQt, ABurstDuringALongRunGoesWhereTheUserPutsIt) {
  // Real time off: the run lets events through as it goes (every thousand
  // words), and the edits start no run of their own.
  real_time(false);
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  QTextEdit* edit = pane().widget();
  pane().set_selection({0, 0});
  QCoreApplication::processEvents();
  Delivered delivered;
  edit->installEventFilter(&delivered);
  edit->viewport()->installEventFilter(&delivered);

  // The first line's fourth character (in "Котката"), the second line's
  // sixth (in "играят"), both on screen.
  const long first_line_end = long(text.find(u'\r'));
  const long in_word = first_line_end + 1 + 5;
  Burst burst(edit);
  burst.click(in_word);
  burst.key(Qt::Key_End);
  burst.type(" zz1");
  burst.click(3);
  burst.type("ab");
  const int runs = gl_main_runs;
  // The run the burst comes into: "run again", as F5 asks it.
  host->send(hBig, p::WM_COMMAND, kRunAgain, 0);
  EXPECT_EQ(gl_main_runs, runs + 1);
  EXPECT_GT(delivered.during_run, 0) << "the burst came during the run";
  // Keys after the run go on where the user put the caret.
  burst.type("cd");
  burst.click(in_word);
  burst.key(Qt::Key_End);
  burst.type("zz2zz3");
  settle();
  EXPECT_EQ(delivered.all, 9 + 10);

  std::u16string expected = text;
  const long second_line_end = long(text.find(u'\r', size_t(first_line_end + 1)));
  expected.insert(size_t(second_line_end), u" zz1zz2zz3");
  expected.insert(3, u"abcd");
  EXPECT_EQ(cp1251::utf16_to_utf8(pane().get_text_range(0, second_line_end + 20)),
            cp1251::utf16_to_utf8(expected.substr(0, size_t(second_line_end + 20))));
  EXPECT_TRUE(pane().get_text() == expected) << "the rest of the text is as it was";
  const long caret = second_line_end + 4 + 10;
  EXPECT_EQ(pane().get_selection(), (p::CHARRANGE{caret, caret}));
}

// With real time on, keys typed while a long run works go into the pane at
// once; the run they make old gives way, and the panes end as a run of the
// final text shows it.
TEST_F(RunInputOrderQt, KeysDuringARealTimeRunGoInAndTheRunGivesWay) {
  real_time(true);
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  settle();
  const long end = pane().text_length();
  pane().set_selection({end, end});
  QTextEdit* edit = pane().widget();
  Delivered delivered;
  edit->installEventFilter(&delivered);
  const long gave_way = gl_report_run_stats.gave_way;
  Burst burst(edit);
  // The first key starts a run; the others come during it.
  burst.type(" zz1 zz2");
  settle();
  EXPECT_GT(delivered.during_run, 0) << "keys came during a run";
  EXPECT_GT(gl_report_run_stats.gave_way, gave_way) << "a run gave way to a newer key";
  const testing_main::Shown now = testing_main::shown(hBigReRight, hBigReLeft);
  EXPECT_TRUE(now.text == text + u" zz1 zz2");
  const testing_main::Shown scratch = testing_main::from_scratch(now.text);
  EXPECT_EQ(now, scratch) << testing_main::first_difference(now, scratch);
  EXPECT_EQ(pane().get_selection(), (p::CHARRANGE{end + 8, end + 8}));
}

// A clock that moves a millisecond each time it is read: a run's pauses
// come every so many readings, whatever the machine's speed.
class TickingClock : public p::FakeClock {
 public:
  std::uint64_t now_us() override {
    advance_us(1000);
    return p::FakeClock::now_us();
  }
};

// A key that comes while a run writes a long list of its report is taken
// inside the list, not after it: the run gives way there, and the panes
// end as a run of the final text shows them.
TEST_F(RunInputOrderQt, AKeyDuringTheReportsListsIsTakenInsideTheList) {
  real_time(true);
  // Many unknown words: a long list of them in the report.
  std::u16string words;
  std::vector<std::u16string> unknown;
  const std::u16string letters = u"бвгджзклмнпрстфх";
  for (size_t i = 0; i < 600; ++i) {
    unknown.push_back(u"жа" + std::u16string(1, letters[i % 16]) + std::u16string(1, letters[i / 16 % 16]) +
                      std::u16string(1, letters[i / 256 % 16]));
    words += unknown.back() + (i % 8 == 7 ? u", е.\r" : u" ");
  }
  p::set_text_ex(hBigReRight, text.substr(0, 20'000) + words, p::ST_DEFAULT);
  settle();
  const long end = pane().text_length();
  pane().set_selection({end, end});
  QTextEdit* edit = pane().widget();
  TickingClock clock;
  p::set_clock(&clock);
  // Just before the list of unknown words the key comes, and the pause
  // right after that step is too soon to take it.
  static QTextEdit* g_edit = nullptr;
  static bool g_posted = false;
  g_edit = edit;
  g_posted = false;
  std::vector<RunPhase> phases(run_phases().begin(), run_phases().end());
  clear_run_phases();
  for (const RunPhase& ph : phases) {
    if (std::string_view(ph.name) == "unknown words")
      add_run_phase({PhaseId::reports, "key", [](TextRun& run) {
                       if (g_posted) return;
                       g_posted = true;
                       QCoreApplication::postEvent(g_edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                                         Qt::NoModifier, QString(QChar(u'\u0430'))));
                       run.paused_us = p::active_clock().now_us();
                     }});
    add_run_phase(ph);
  }
  // Where the report stood when the key came.
  class AtKey : public QObject {
   public:
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && gl_translate_text_running && hBigReLeft)
        report = hBigReLeft->get_text();
      return false;
    }
    std::u16string report;
  } at_key;
  edit->installEventFilter(&at_key);
  const long gave_way = gl_report_run_stats.gave_way;
  Burst(edit).type(" ");
  settle();
  edit->removeEventFilter(&at_key);
  p::set_clock(nullptr);
  EXPECT_GT(gl_report_run_stats.gave_way, gave_way) << "the run gave way to the key";
  // The key came inside the list: some of the unknown words were listed.
  size_t listed = 0;
  for (const std::u16string& word : unknown)
    if (at_key.report.find(word) != std::u16string::npos) ++listed;
  EXPECT_GT(listed, 0u) << "the key came in the list of unknown words";
  EXPECT_LT(listed, 600u) << "before the list was written whole";
  const testing_main::Shown now = testing_main::shown(hBigReRight, hBigReLeft);
  EXPECT_TRUE(now.text == text.substr(0, 20'000) + words + u" а");
  const testing_main::Shown scratch = testing_main::from_scratch(now.text);
  EXPECT_EQ(now, scratch) << testing_main::first_difference(now, scratch);
}

}  // namespace
}  // namespace wb
