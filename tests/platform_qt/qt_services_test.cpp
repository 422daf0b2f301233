#include "platform/qt/qt_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include "text/cp1251.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;

TEST(QtMessageBoxes, FlagsGiveButtonsIconsAndAnswers) {
  EXPECT_EQ(buttons_for(MB_OK | MB_ICONERROR), QMessageBox::Ok);
  EXPECT_EQ(buttons_for(MB_YESNO | MB_ICONQUESTION), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(buttons_for(MB_YESNOCANCEL), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(buttons_for(MB_OKCANCEL), QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(icon_for(MB_ICONERROR), QMessageBox::Critical);
  EXPECT_EQ(icon_for(MB_ICONQUESTION | MB_YESNO), QMessageBox::Question);
  EXPECT_EQ(icon_for(MB_ICONINFORMATION), QMessageBox::Information);
  EXPECT_EQ(icon_for(MB_OK), QMessageBox::NoIcon);
  EXPECT_EQ(answer_of(QMessageBox::Yes), IDYES);
  EXPECT_EQ(answer_of(QMessageBox::No), IDNO);
  EXPECT_EQ(answer_of(QMessageBox::Cancel), IDCANCEL);
  EXPECT_EQ(answer_of(QMessageBox::Ok), IDOK);
}

TEST(QtClipboardTest, TextGoesBothWaysIn1251AndUtf16) {
  wb::testing::qt_app();
  QtClipboard c;
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  std::string cyr(cp1251::from_utf8("Речник"));
  ASSERT_TRUE(c.set_data(CF_TEXT, make_block_a(cyr)));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Речник"));
  ASSERT_TRUE(c.is_format_available(CF_UNICODETEXT));
  EXPECT_EQ(block_text_w(*c.get_data(CF_UNICODETEXT)), cp1251::utf8_to_utf16("Речник"));
  QGuiApplication::clipboard()->setText(QString::fromUtf8("ә and я"));
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), cp1251::from_utf8("? and я"));
  c.close();
  EXPECT_FALSE(c.set_data(CF_TEXT, make_block_a("closed")));
}

// Emptying and setting in one opening is one change, and what the program
// wrote is its own copy until another program copies.
TEST(QtClipboardTest, TheProgramsCopyIsOneChangeAndItsOwnUntilAnotherCopies) {
  wb::testing::qt_app();
  QtClipboard c;
  int changes = 0;
  QObject watch;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch, [&] { ++changes; });
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  ASSERT_TRUE(c.set_data(CF_UNICODETEXT, make_block_w(u"дума")));
  c.close();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(c.holds_own_copy());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("дума"));
  QGuiApplication::clipboard()->setText("another program's");
  EXPECT_FALSE(c.holds_own_copy());
  // Emptied alone: the program holds an empty clipboard from the close on.
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  EXPECT_FALSE(c.is_format_available(CF_TEXT));
  c.close();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(c.holds_own_copy());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST(QtStatusLabelsTest, AttachedLabelShowsTheText) {
  wb::testing::qt_app();
  QtStatusLabels labels;
  QLabel label;
  labels.attach(7, 1276, &label);
  labels.set_text(7, 1276, u"(cancel)");
  EXPECT_EQ(label.text(), QString("(cancel)"));
  EXPECT_EQ(labels.text(7, 1276), u"(cancel)");
  labels.set_text(7, 99, u"kept");  // no label: remembered only
  EXPECT_EQ(labels.text(7, 99), u"kept");
}
