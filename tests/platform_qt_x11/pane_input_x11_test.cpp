// The Qt pane on a real X display (Xvfb): the desktop's own editing keys,
// a drag of the selection inside the pane, and text another program copied.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/rich_pane.h"
#include "tests/kit/pane_recorder.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;

namespace {

// The caret place before pos, in the viewport.
QPoint caret_at(QTextEdit& edit, long pos) {
  QTextCursor c(edit.document());
  c.setPosition(int(pos));
  return edit.cursorRect(c).center();
}

// The middle of the character at pos, in the viewport.
QPoint point_of(QTextEdit& edit, long pos) {
  QTextCursor c(edit.document());
  c.setPosition(int(pos));
  const QRect before = edit.cursorRect(c);
  c.setPosition(int(pos) + 1);
  const QRect after = edit.cursorRect(c);
  return QPoint((before.center().x() + after.center().x()) / 2, before.center().y());
}

struct ShownPane {
  QApplication& app = wb::testing::qt_app();
  testkit::PaneRecorder rec;
  QtRichPane pane;
  QTextEdit* edit;
  explicit ShownPane(std::u16string_view text, QPoint place = {0, 0}) {
    pane.set_listener(&rec);
    pane.set_event_mask(ENM_CHANGE);
    pane.set_text(text);
    edit = pane.widget();
    edit->setGeometry(QRect(place, QSize(500, 200)));
    edit->show();
    edit->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(edit));
    edit->setFocus();
  }
};

// The selection dragged to another place of the pane moves there; one
// undo puts it back; the source keeps no gap and loses nothing.
TEST(PaneOnX, ASelectionDraggedInsideThePaneMovesAndOneUndoPutsItBack) {
  ShownPane s(u"alpha beta gamma delta");
  s.pane.set_selection({6, 11});  // "beta "
  QApplication::processEvents();
  const QPoint from = point_of(*s.edit, 7), to = caret_at(*s.edit, 19);
  QWidget* view = s.edit->viewport();
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  // The drag runs its own loop: the rest of the gesture comes from timers.
  QTimer::singleShot(100, [&] { QTest::mouseMove(view, to - QPoint(30, 0)); });
  QTimer::singleShot(200, [&] { QTest::mouseMove(view, to); });
  QTimer::singleShot(300, [&] { QTest::mouseRelease(view, Qt::LeftButton, {}, to); });
  s.rec.seen.clear();
  QTest::mouseMove(view, from + QPoint(40, 0));
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.pane.get_text() == u"alpha gamma debeta lta"; }, 10000));
  EXPECT_EQ(s.pane.get_text(), u"alpha gamma debeta lta");
  ASSERT_EQ(s.rec.count(EN_CHANGE), 1);  // one run for the move, over the moved text
  for (const auto& seen : s.rec.seen) {
    if (seen.code == EN_CHANGE) {
      EXPECT_EQ(seen.text, u"alpha gamma debeta lta");
    }
  }
  EXPECT_TRUE(s.pane.undo());
  EXPECT_EQ(s.pane.get_text(), u"alpha beta gamma delta");
  EXPECT_FALSE(s.pane.can_undo());
}

// A selection dragged to another pane of the window is copied there: the
// pane it came from keeps its text.
TEST(PaneOnX, ASelectionDraggedToAnotherPaneIsCopied) {
  wb::testing::qt_app();
  QWidget window;
  window.resize(500, 420);
  testkit::PaneRecorder rec_a;
  QtRichPane a(&window), b(&window);
  a.set_listener(&rec_a);
  a.set_event_mask(ENM_CHANGE);
  a.set_text(u"alpha beta gamma");
  b.set_text(u"one two");
  a.widget()->setGeometry(0, 0, 500, 200);
  b.widget()->setGeometry(0, 220, 500, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  a.set_selection({6, 11});  // "beta "
  QApplication::processEvents();
  QWidget* view = a.widget()->viewport();
  const QPoint from = point_of(*a.widget(), 7);
  const QPoint to = view->mapFrom(&window, b.widget()->viewport()->mapTo(&window, caret_at(*b.widget(), 4)));
  rec_a.seen.clear();
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTimer::singleShot(100, [&] { QTest::mouseMove(view, (from + to) / 2); });
  QTimer::singleShot(200, [&] { QTest::mouseMove(view, to); });
  QTimer::singleShot(300, [&] { QTest::mouseRelease(view, Qt::LeftButton, {}, to); });
  QTest::mouseMove(view, from + QPoint(40, 0));
  EXPECT_TRUE(QTest::qWaitFor([&] { return b.get_text() == u"one beta two"; }, 10000));
  EXPECT_EQ(a.get_text(), u"alpha beta gamma");
  EXPECT_EQ(rec_a.count(EN_CHANGE), 0);
  EXPECT_EQ(b.get_text(), u"one beta two");
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.get_text(), u"one two");
  a.set_listener(nullptr);
}

// The desktop's keys that delete to the end of the line or the whole line
// would cut the text behind the pane's back: they change nothing.
TEST(PaneOnX, LineDeletingKeysLeaveTheTextAlone) {
  for (const QKeySequence::StandardKey key : {QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
    ShownPane s(u"ab cd\rsecond");
    s.pane.set_selection({3, 3});
    QApplication::processEvents();
    s.rec.seen.clear();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty()) continue;  // this desktop has no such key
    const QKeyCombination k = bindings.front()[0];
    QTest::keyClick(s.edit, k.key(), k.keyboardModifiers());
    EXPECT_EQ(s.pane.get_text(), u"ab cd\rsecond") << bindings.front().toString().toStdString();
    EXPECT_EQ(s.rec.count(EN_CHANGE), 0);
  }
}

// Another program (xclip) holds the clipboard while the object lives.
class XclipCopy {
 public:
  explicit XclipCopy(const QByteArray& bytes) {
    const QString xclip = QStandardPaths::findExecutable("xclip");
    if (xclip.isEmpty()) return;
    copier_.start(xclip, {"-selection", "clipboard", "-i"});
    started_ = copier_.waitForStarted(5000);
    copier_.write(bytes);
    copier_.closeWriteChannel();
  }
  ~XclipCopy() {
    if (copier_.state() != QProcess::NotRunning) {
      copier_.kill();
      copier_.waitForFinished(5000);
    }
  }
  bool started() const { return started_; }

 private:
  QProcess copier_;
  bool started_ = false;
};

// Text with a NUL copied by another program: Ctrl+V puts it in with a
// blank in its place, and the program's own read of the clipboard (the
// capture, the "Paste" button) gets the whole text.
TEST(PaneOnX, ANulInTextAnotherProgramCopiedIsABlank) {
  ShownPane s(u"");
  const QByteArray bytes("Нула\0между думите.", 33);
  XclipCopy copy(bytes);
  ASSERT_TRUE(copy.started()) << "xclip is one of the build's packages";
  QElapsedTimer waited;
  waited.start();
  while (QGuiApplication::clipboard()->text().size() < 18 && waited.elapsed() < 10000) QTest::qWait(50);
  ASSERT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(bytes));
  s.rec.seen.clear();
  QTest::keyClick(s.edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(s.pane.get_text(), u"Нула между думите.");
  EXPECT_EQ(get_text_a(&s.pane).size(), size_t(s.pane.text_length()));
  EXPECT_EQ(s.rec.count(EN_CHANGE), 1);
  QtClipboard clip;
  ASSERT_TRUE(clip.open(0));
  const std::optional<std::string> block = clip.get_data(CF_UNICODETEXT);
  clip.close();
  ASSERT_TRUE(block);
  EXPECT_EQ(block_text_w(*block), u"Нула между думите.");
}

}  // namespace
