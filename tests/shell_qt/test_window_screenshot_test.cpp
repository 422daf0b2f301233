// The vocabulary test window and the character table on a real display (run
// under Xvfb): the test window's frames are drawn around their controls,
// "New test" holds the focus at opening, the range fields take digits
// only; the character table shows its 256 codes in a list and its labels
// whole. WB_SCREENSHOT_DIR, when set, keeps the pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextEdit>
#include <QTest>

#include <string>

#include "base/window_handles.h"
#include "dictionary/vocab/test_cycle.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_window_host.h"
#include "shell/windows/satellites/char_table.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell_qt/screenshot_program.h"

namespace wb {
namespace {

namespace p = platform;

QRect rect_in(QWidget* top, QWidget* c) { return {c->mapTo(top, QPoint(0, 0)), c->size()}; }
using testing::expect_tidy;
using testing::keep;

// Pixels of the row or column that differ from the window's background.
int drawn(const QImage& img, QPoint from, QPoint to, QColor background) {
  int n = 0;
  const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
  for (int i = 0; i <= steps; ++i) {
    const QPoint at = from + (to - from) * i / std::max(steps, 1);
    if (img.rect().contains(at) && img.pixelColor(at) != background) ++n;
  }
  return n;
}

TEST(TestWindowScreenshot, FramesFocusNumberFieldsAndTheCharacterList) {
  testing::ScreenshotProgram program;
  p::QtWindowHost& host = program.host;
  ASSERT_NE(hBig, 0u);

  // The test window from the main window's Modules menu.
  host.send(hBig, p::WM_COMMAND, kItemVocabularyTest, 0);
  ASSERT_NE(hTest, 0u);
  QWidget* test = host.dialog(hTest);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(test));
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.focused_item(hTest) == std::optional<int>(kTestNew); }, 10000));
  QCoreApplication::sendPostedEvents();  // the layouts the grab draws
  if (test->isActiveWindow()) {
    EXPECT_EQ(QApplication::focusWidget(), host.control(hTest, kTestNew));
  }
  expect_tidy(host, hTest, test_window_template());

  const QImage shot = test->grab().toImage();
  keep(shot, "test_window.png");
  const QColor background = shot.pixelColor(1, 1);
  int boxes_seen = 0;
  for (const p::DialogItem& it : test_window_template().items) {
    if (it.kind != p::ItemKind::group_box) continue;
    SCOPED_TRACE(it.y);
    ++boxes_seen;
    auto* box = qobject_cast<QGroupBox*>(host.control(hTest, it.id));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title().toStdU16String(), it.caption);
    // The frame's bottom edge is drawn across most of the box's width.
    const QRect r = rect_in(test, box);
    int best = 0;
    for (int y = r.bottom() - 3; y <= r.bottom(); ++y)
      best = std::max(best, drawn(shot, {r.left() + 4, y}, {r.right() - 4, y}, background));
    EXPECT_GT(best, (r.width() - 8) * 3 / 4);
  }
  EXPECT_EQ(boxes_seen, 5);

  // One-line fields show no scroll arrows.
  for (int id : {kTestReWord, kTestResult}) {
    auto* field = static_cast<p::QtRichPane*>(host.item_pane(hTest, id))->widget();
    EXPECT_FALSE(field->verticalScrollBar()->isVisible()) << id;
  }

  // The range fields take digits only.
  auto* from = qobject_cast<QLineEdit*>(host.control(hTest, kTestFromField));
  ASSERT_NE(from, nullptr);
  from->setFocus();
  from->clear();
  QTest::keyClicks(from, "12x-5");
  EXPECT_EQ(from->text(), QStringLiteral("125"));

  // The character table from the dictionary window's menu.
  host.send(hMain, p::WM_COMMAND, kItemAsciiTables, 0);
  ASSERT_NE(hAscii, 0u);
  QWidget* table = host.dialog(hAscii);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
  QCoreApplication::sendPostedEvents();  // the layouts the check reads
  expect_tidy(host, hAscii, char_table_template());
  auto* list = qobject_cast<QListWidget*>(host.control(hAscii, kAsciiList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 256);
  EXPECT_EQ(list->item(65)->text(), QStringLiteral("(41)  65  A "));
  // Every row shows its name whole, "Negative Acknowledgement" the longest.
  for (int row = 0; row < list->count(); ++row)
    EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(row)->text()) + 2 * list->spacing() + 8,
              list->viewport()->width())
        << list->item(row)->text().toStdString();
  // Every label shows its longest line whole.
  for (QLabel* label : table->findChildren<QLabel*>()) {
    int widest = 0;
    for (const QString& line : label->text().split(u'\n'))
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(QString(line).remove(u'\r')));
    EXPECT_GE(label->width(), widest) << label->text().toStdString();
  }
  // Two codes picked in the list and added.
  list->item(193)->setSelected(true);
  list->item(224)->setSelected(true);
  host.send(hAscii, p::WM_COMMAND, kAsciiAdd, 0);
  EXPECT_EQ(hAsciiEdit->get_text(), u"193 224 ");
  keep(table->grab().toImage(), "char_table.png");

  host.send(hAscii, p::WM_COMMAND, kAsciiCancel, 0);
  host.send(hBig, p::WM_COMMAND, kItemVocabularyTest, 0);
}

}  // namespace
}  // namespace wb
