// The Qt font and file-open dialogs, answered offscreen as a user would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QFontDialog>
#include <QTemporaryDir>

#include "platform/qt/qt_services.h"
#include "tests/platform_qt/modal_answer.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;
using wb::testing::when_modal;

namespace {

// The length counts UTF-16 code units, so a character outside the BMP is copied as both its
// surrogates. The result is a copy and outlives a temporary QString passed in.
std::u16string u16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }

TEST(QtFontDialogTest, OpensOnTheGivenFontAndReturnsTheChoice) {
  wb::testing::qt_app();
  QtFontDialog dialog;
  const FontSpec start{u"DejaVu Sans", 13, 400, false, false, false};
  QFont seen;
  // The answer is set up before choose_font, which returns only after the dialog has been accepted
  // or rejected. The lambda writes to seen by reference, so seen must outlive that call.
  when_modal<QFontDialog>([&](QFontDialog* d) {
    // Read before setCurrentFont, or it would hold the chosen font and not the one the dialog
    // opened on.
    seen = d->currentFont();
    QFont chosen(QStringLiteral("DejaVu Serif"), 15, QFont::Bold, true);
    chosen.setUnderline(true);
    d->setCurrentFont(chosen);
    d->accept();
  });
  const std::optional<FontSpec> got = dialog.choose_font(0, start);
  EXPECT_EQ(seen.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(seen.pointSize(), 13);
  ASSERT_TRUE(got.has_value());
  // Every value checked from here on differs from start (13 points became 15, weight 400 became
  // 700), so a dialog that handed back its opening font would fail.
  EXPECT_EQ(got->face, u"DejaVu Serif");
  EXPECT_EQ(got->points, 15);
  EXPECT_EQ(got->weight, 700);
  EXPECT_TRUE(got->italic);
  EXPECT_TRUE(got->underline);

  when_modal<QFontDialog>([](QFontDialog* d) { d->reject(); });
  EXPECT_FALSE(dialog.choose_font(0, start).has_value());
}

TEST(QtFontDialogTest, SpecAndQFontBothWays) {
  // The second spec sets all three flags and the third only the last, so a flag dropped on the way
  // breaks the equality. Weights such as 500 must come back exactly, not rounded to regular or
  // bold.
  const FontSpec specs[] = {{u"DejaVu Sans", 8, 500}, {u"DejaVu Serif", 72, 900, true, true, true},
                            {u"DejaVu Sans Mono", 11, 400, false, false, true}};
  for (const FontSpec& f : specs) EXPECT_EQ(font_spec_of(qfont_of(f)), f);
}

TEST(QtFileChooserTest, NameFiltersShowTheCaptionsAndMatchEveryFile) {
  const std::vector<FileFilter> filters = {{u"Text Files (*.txt)", u"*.txt"},
                                           {u"All Files (*.*)", u"*.*"},
                                           {u"Lists", u"*.txt;*.lst"}};
  // The caption stays whole, even with a pattern of its own, and the patterns follow in
  // parentheses. Qt separates patterns by spaces, so the semicolon goes; *.* becomes * because a
  // wildcard with a dot would miss a name like README.
  EXPECT_EQ(qt_name_filters(filters), (QStringList{QStringLiteral("Text Files (*.txt) (*.txt)"),
                                                   QStringLiteral("All Files (*.*) (*)"),
                                                   QStringLiteral("Lists (*.txt *.lst)")}));
}

class QtFileChooserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wb::testing::qt_app();
    ASSERT_TRUE(dir_.isValid());
    // One name with an extension and one without, for the tests of the default extension. Opening
    // for writing is enough to create each file, empty.
    for (const char* name : {"notes.txt", "README"}) {
      QFile f(dir_.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    request_.filters = {{u"Text Files (*.txt)", u"*.txt"}, {u"All Files (*.*)", u"*.*"}};
    request_.folder = u16(dir_.path());
    request_.default_extension = u"txt";
  }
  // The name is typed into the name field, as a user does (selectFile leaves
  // the field alone while it has the focus); then OK.
  static void choose(QFileDialog* d, const QString& path) {
    // While another path is selected, the name is only typed and the dialog stays open; a later
    // call finds the path selected and accepts. Only the file name is typed, so the dialog must
    // already be in the path's folder.
    if (d->selectedFiles() != QStringList{path}) {
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      name->setText(QFileInfo(path).fileName());
      return;
    }
    // QFileDialog declares accept protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  }
  QTemporaryDir dir_;
  FileDialogRequest request_;
  QtFileChooser dialog_;
};

TEST_F(QtFileChooserFiles, StartsInTheFolderWithTheCaptionsShown) {
  QStringList shown;
  QString folder;
  when_modal<QFileDialog>([&](QFileDialog* d) {
    folder = d->directory().absolutePath();
    // The answer may run more than once for one dialog, as choose can return without closing it;
    // without this the two captions would be listed again.
    shown.clear();
    if (auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    choose(d, dir_.filePath(QStringLiteral("README")));
  });
  const std::optional<std::u16string> got = dialog_.choose_file(0, request_);
  EXPECT_EQ(folder, QDir(dir_.path()).absolutePath());
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")}));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, u16(dir_.filePath(QStringLiteral("README"))));
}

TEST_F(QtFileChooserFiles, ANameWithoutExtensionGetsTxtOnlyWhenItIsNoFile) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"notes", "notes.txt"},     // typed without its extension
      {"README", "README"},       // a file without a dot is itself
      {"missing", "missing"},     // neither exists: the dialog says so
      {"notes.txt", "notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(with_default_extension(dir_.filePath(QString::fromLatin1(c.typed)), QStringLiteral("txt")),
              dir_.filePath(QString::fromLatin1(c.expected)));
  }
  EXPECT_EQ(with_default_extension(dir_.filePath(QStringLiteral("notes")), QString()),
            dir_.filePath(QStringLiteral("notes")));
}

TEST_F(QtFileChooserFiles, CancelGivesNothing) {
  // Cancelling must give an empty optional, not an empty path.
  when_modal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(dialog_.choose_file(0, request_).has_value());
}

}  // namespace
