// The dictionary window on the Qt form (offscreen): the Format menu's Font
// opens the Qt font dialog and gives the chosen font to its panes, "..."
// puts the file the (scripted) file-open dialog gives into the input-file
// field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFontDialog>
#include <QTextEdit>

#include <memory>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/modal_answer.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_windows_qt/close_qt_program.h"

namespace wb {
namespace {

namespace p = platform;
using wb::testing::when_modal;

// Starts the program on a two-word packed list with the dictionary window open, then drives two of
// its controls that ask the user for something. Settings and list are written and both windows
// registered before start_wordbench, which leaves the window's handle in hMain. The font test arms
// its answer before it triggers the menu item, then reads the result from the pane widgets and the
// shared hFont. The browse test queues its answers and clicks once for each.
class DictionaryDialogsQt : public ::testing::Test {
 protected:
  void SetUp() override {
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes_);
    host_ = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host_.get());
    d_.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "2000000")
        .setting("SPELL_CHECKER", "0")
        .setting("START_MAIN_WINDOW", "1")
        .setting("REGKEY", std::to_string(kMaintainerCode));
    d_.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}}, {.packed = true});
    d_.write_settings();
    register_main_window();
    register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(d_.start_dir());
    start_wordbench(o);
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs and closes
    // whatever was made.
    ASSERT_NE(hMain, 0u);
  }
  void TearDown() override {
    wb::testing::close_qt_program(host_);
  }
  // Reads the font from the Qt widget itself, so the check does not rest on hFont. The cast is
  // unchecked and needs panes made by the Qt host.
  static QFont font_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget()->font(); }

  // Declared first, so it is destroyed last; the box host in use points to it until TearDown
  // unsets it.
  p::RecordingMessageBoxHost boxes_;
  std::unique_ptr<p::QtWindowHost> host_;
  testkit::DataBuilder d_;
};

TEST_F(DictionaryDialogsQt, FontItemGivesTheChosenFontToThePanes) {
  QAction* item = host_->dialog(hMain)->action(kItemFont);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  // Kept before the trigger, because the accepted choice changes hFont.
  const int start_points = hFont.points;
  int started_on = 0;
  // Must be armed before trigger(): the modal dialog holds that call until it closes, so the
  // answer has to come from inside its loop.
  when_modal<QFontDialog>([&](QFontDialog* dlg) {
    started_on = dlg->currentFont().pointSize();
    QFont chosen(QStringLiteral("DejaVu Serif"), 15, QFont::Bold, true);
    dlg->setCurrentFont(chosen);
    dlg->accept();
  });
  // Drops the boxes of the start-up, so that the empty check below covers the font choice alone.
  boxes_.calls.clear();
  item->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(started_on, start_points) << "the dialog opens on the panes' font";
  for (Pane pane : {hAddReShort, hAddReDictionary, hAddReSaved, hAddReInputFile}) {
    const QFont f = font_of(pane);
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.pointSize(), 15);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
  }
  EXPECT_EQ(hFont.face, u"DejaVu Serif");
  EXPECT_TRUE(boxes_.calls.empty());

  // Cancel changes nothing.
  when_modal<QFontDialog>([](QFontDialog* dlg) { dlg->reject(); });
  item->trigger();
  EXPECT_EQ(font_of(hAddReShort).family(), QStringLiteral("DejaVu Serif"));
}

// The button on the Qt form with the scripted dialog (the Qt dialog itself
// is tested in the platform's Qt tests).
TEST_F(DictionaryDialogsQt, BrowseButtonPutsTheChosenFileIntoTheField) {
  p::ScriptedFileChooser files;
  p::set_file_chooser(&files);
  auto* button = qobject_cast<QAbstractButton*>(host_->dialog(hMain)->item(kAddBrowseInputFile));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  const std::u16string before = p::get_text(hAddReInputFile);
  const std::u16string path = u"/srv/списъци/input words.txt";
  // Answers are used in order: the first click gets no file, as on Cancel, and must leave the
  // field as it was; the second gets the path.
  files.answers = {std::nullopt, path};
  button->click();
  EXPECT_EQ(p::get_text(hAddReInputFile), before);
  button->click();
  EXPECT_EQ(p::get_text(hAddReInputFile), path);
  EXPECT_EQ(static_cast<p::QtRichPane*>(hAddReInputFile)->widget()->toPlainText().toStdU16String(), path);
  ASSERT_EQ(files.requests.size(), 2u);
  // Even the cancelled request names the dictionary window as its owner.
  EXPECT_EQ(files.owners[0], hMain);
  p::set_file_chooser(nullptr);
}

}  // namespace
}  // namespace wb
