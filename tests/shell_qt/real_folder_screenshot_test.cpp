// The dictionary edition on a copy of the start folder users run, on a real
// display (run under Xvfb): the first-run message over the dictionary
// window as a new user meets it, and the window's edit mode (maintainer
// mode) with a word looked up. WB_SCREENSHOT_DIR, when set, keeps the
// pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/base_state.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_state.h"
#include "foundation/foundation_state.h"
#include "foundation/settings.h"
#include "morphology/morphology_state.h"
#include "pipeline/pipeline_state.h"
#include "platform/message_box.h"
#include "platform/platform_state.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "stress/stress_state.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/start_folder_copy.h"
#include "tests/kit/state_reset.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_qt/screenshot_program.h"
#include "tests/shell_qt/program_state_reset.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// The program in the dictionary edition on a copy of the real folder, with
// the given settings put in.
class RealFolderOnX : public ::testing::Test {
 protected:
  testkit::TempDir out;
  std::unique_ptr<p::QtWindowHost> host;

  // False (the test skipped) when the build made no real folder.
  bool copy_real_folder(std::vector<SettingValue> settings) {
    const fs::path real = testkit::real_start_folder();
    if (real.empty()) return false;
    testkit::copy_start_folder(real, start());
    settings.push_back({"SPELL_CHECKER", "0"});
    settings.push_back({"START_MAIN_WINDOW", "1"});
    std::string why;
    EXPECT_TRUE(save_settings_values(start(), settings, &why)) << why;
    wb::testing::qt_app();
    p::install_qt_services();  // the boxes shown as the program shows them
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    register_main_window();
    register_dictionary_window();
    return true;
  }
  fs::path start() const { return out.path() / "start"; }
  void TearDown() override {
    // Not end_program: its quit, with no loop running, would make every later
    // modal loop of the process return at once.
    for (Window* w : {&hInfo, &hBgText, &hTran, &hBig, &hLive, &hMain})
      if (*w != 0 && host) host->destroy_window(*w);
    hInfo = hBgText = hTran = hBig = hLive = hMain = 0;
    p::set_window_host(nullptr);
    p::set_message_box_host(nullptr);
  }
};

// What the first box shown showed: the whole screen under it, its text,
// and whether its text label held every line of it.
struct ShownBox {
  QImage screen;
  QString text;
  QRect frame;
  bool label_whole = false;
};

// Watches for the first modal box while the returned timer lives; takes it
// in once it and its owner are drawn, then presses its OK.
std::unique_ptr<QTimer> take_first_box(ShownBox& seen) {
  auto poll = std::make_unique<QTimer>();
  QTimer* timer = poll.get();
  QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer->stop();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    // The owner shown and painted behind it, then the box over it: each
    // repaint is on the screen before the grab (one connection, in order).
    QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(owner));
      owner->repaint();
    }
    if (!box) return;
    box->repaint();
    seen.screen = box->screen()->grabWindow(0).toImage();
    seen.text = box->text();
    seen.frame = box->frameGeometry();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      seen.label_whole = label->height() >= label->heightForWidth(label->width()) &&
                         label->width() >= label->minimumSizeHint().width();
    box->accept();
  });
  timer->start(100);
  return poll;
}

TEST_F(RealFolderOnX, TheDictionaryEditionsFirstRunTextOverItsWindow) {
  if (!copy_real_folder({})) GTEST_SKIP() << testkit::kNoRealFolder;
  ShownBox seen;
  std::unique_ptr<QTimer> watch = take_first_box(seen);
  start_wordbench(testkit::quiet_start(start()));
  watch.reset();
  ASSERT_NE(hMain, 0u);
  ASSERT_FALSE(seen.screen.isNull()) << "no first-run message shown";
  testing::keep(seen.screen, "mended_first_run.png");

  const std::u16string text = seen.text.toStdU16String();
  EXPECT_EQ(text.rfind(u"Вие стартирате версия ", 0), 0u);
  EXPECT_NE(text.find(u"инсталирайте шрифта Open Sans (пакета \"fonts-open-sans\""), std::u16string::npos);
  EXPECT_NE(text.find(u"използвайте менюто \"Help\" на прозореца"), std::u16string::npos);
  EXPECT_EQ(text.find(u"readme.txt"), std::u16string::npos);
  // Paragraphs are whole: the box wraps their lines, and shows every line.
  for (size_t from = 0, at; (at = text.find(u"\r\n\r\n", from)) != std::u16string::npos; from = at + 4) {
    const std::u16string paragraph = text.substr(from, at - from);
    EXPECT_EQ(paragraph.find(u'\n'), std::u16string::npos) << seen.text.mid(int(from), 40).toStdString();
  }
  EXPECT_TRUE(seen.label_whole);
  EXPECT_TRUE(seen.screen.rect().contains(seen.frame)) << "the box lies on the screen";

  // What the text points to is there: the window's Help menu and its "clr".
  const std::vector<p::MenuItem>& menus = host->dialog(hMain)->menus();
  EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [](const p::MenuItem& m) { return m.caption == u"Help"; }));
  EXPECT_EQ(host->item_text(hMain, kAddClear), u"clr");
  EXPECT_TRUE(host->item_shown(hMain, kAddClear));
  testing::expect_tidy(*host, hMain, dictionary_window_template());
}

TEST_F(RealFolderOnX, TheDictionaryWindowsEditModeRowsCoverNothing) {
  if (!copy_real_folder({{"REGKEY", std::to_string(kMaintainerCode)}, {"START_DICTIONARY_EDIT_MODE", "1"}}))
    GTEST_SKIP() << testkit::kNoRealFolder;
  p::RecordingMessageBoxHost boxes;  // the first-run message goes to the record
  p::set_message_box_host(&boxes);
  start_wordbench(testkit::quiet_start(start()));
  ASSERT_NE(hMain, 0u);
  QWidget* window = host->dialog(hMain);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_TRUE(host->item_shown(hMain, kAddIpaFirst)) << "edit mode is on";

  // A word looked up, as typed.
  QTextEdit* field = static_cast<p::QtRichPane*>(hAddReShort)->widget();
  field->activateWindow();
  field->setFocus();
  QTest::keyClicks(field, "house");
  EXPECT_TRUE(QTest::qWaitFor([] { return p::get_text(hAddReSaved).find(u"къща") != std::u16string::npos; }, 10000))
      << cp1251::utf16_to_utf8(p::get_text(hAddReSaved));
  testing::keep(window->grab().toImage(), "mended_dictionary_edit_mode.png");

  testing::expect_tidy(*host, hMain, dictionary_window_template());
}

}  // namespace
}  // namespace wb
