// The dictionary window's editing commands on the Qt form (offscreen): the
// entry clean-up is undoable in the real pane, a label goes to the caret,
// and the "Go" button looks a typed text up, shows its end in the status
// line and saves its report.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "platform/message_box.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/curation/batch_run_command.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell_windows_qt/close_qt_program.h"

namespace wb {
namespace {

namespace p = platform;

// Starts the program anew for each test over a two-entry dictionary and drives the dictionary
// window with WM_COMMAND messages to hMain. A test sets text and selection in the global panes,
// sends one command, then reads the result from a pane, a label or the report file.
class EditCommandsQt : public ::testing::Test {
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
    // Maintainer mode reads the plain lists.
    d_.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}});
    // The settings have to be on disk before start_wordbench, which gets only the start folder's
    // options.
    d_.write_settings();
    register_main_window();
    register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(d_.start_dir());
    start_wordbench(o);
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_NE(hMain, 0u);
  }
  void TearDown() override {
    wb::testing::close_qt_program(host_);
  }

  p::RecordingMessageBoxHost boxes_;
  std::unique_ptr<p::QtWindowHost> host_;
  testkit::DataBuilder d_;
};

// UTF-8 lets a failed comparison print readable text.
std::string text_of(Pane pane) { return cp1251::utf16_to_utf8(p::get_text(pane)); }

TEST_F(EditCommandsQt, FixCleansTheEntryUndoably) {
  hAddReShort->set_text(u"");
  // Inserted as an edit of its own, so that one undo after the command takes back the clean-up and
  // not this text.
  hAddReShort->replace_selection(u"run [ 'rʌn ] sl ~ away,", true);
  host_->send(hMain, p::WM_COMMAND, 1154, 0);
  // The spaces inside the brackets go, "sl" becomes "жарг.", "~" becomes the headword in capitals,
  // and the last comma gives way to " (M)".
  EXPECT_EQ(text_of(hAddReShort), "run ['rʌn] жарг. RUN away (M)");
  ASSERT_TRUE(hAddReShort->undo());
  EXPECT_EQ(text_of(hAddReShort), "run [ 'rʌn ] sl ~ away,");
}

TEST_F(EditCommandsQt, LabelGoesToTheCaret) {
  hAddReBg->set_text(u"a x b");
  hAddReBg->set_selection({2, 3});
  // The command comes without a click in the pane, so the target is set by hand.
  hReFocus = hAddReBg;
  host_->send(hMain, p::WM_COMMAND, 8880, 0);
  // The label replaces the selected "x" and brings its own leading space, hence two spaces after
  // "a".
  EXPECT_EQ(text_of(hAddReBg), "a  мин. b");
}

TEST_F(EditCommandsQt, GoLooksTheTypedTextUp) {
  hAddReShort->set_text(u"");
  hAddReShort->replace_selection(u"cat dog", true);
  host_->send(hMain, p::WM_COMMAND, kAddDefine, 0);
  // If the file is absent the stream yields an empty report, and the check below fails.
  std::ifstream in(d_.alt_dir() / "output_bg.txt", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("dog [dog] n"), std::string::npos) << report;
  EXPECT_EQ(host_->item_text(hMain, kAddLabel), u"Go: 2 words looked up");
  // The two transcriptions are joined in one pair of brackets, with the list's "є" shown as "æ".
  EXPECT_EQ(text_of(hAddReShort), "cat dog [kæt dog] ");
}

}  // namespace
}  // namespace wb
