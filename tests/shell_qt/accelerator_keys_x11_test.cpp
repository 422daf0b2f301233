// The accelerator keys on a real X display (run under Xvfb), typed on the
// server's keyboard (xdotool) into the spell checker's main window as the
// windowed start leaves it: with the dictionary window made after the
// first paint, and in a program without one, where the main window takes
// the keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "base/base_state.h"
#include "base/handle_types.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_state.h"
#include "foundation/foundation_state.h"
#include "morphology/morphology_state.h"
#include "pipeline/pipeline_state.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/platform_state.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "stress/stress_state.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/state_reset.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_qt/program_state_reset.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

QTextEdit* edit(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

class KeysOnX : public ::testing::TestWithParam<bool> {
 protected:
  p::RecordingMessageBoxHost boxes;  // no modal box may wait for a user here
  p::ScriptedFileChooser chooser;
  std::unique_ptr<p::QtWindowHost> host;
  testkit::DataBuilder d;
  QString xdotool;

  void SetUp() override {
    xdotool = QStandardPaths::findExecutable("xdotool");
    ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is not installed: the keys cannot come from the X server";
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    p::set_file_chooser(&chooser);
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    d.list("b_bulgarian", {{"котка", "100"}, {"спи", "100"}}, {.packed = true});
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1").write_settings();
    fs::create_directories(d.alt_dir());
    register_main_window();
    if (GetParam()) register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    o.finish_after_paint = true;
    start_wordbench(o);
    ASSERT_NE(hBig, 0u);
    QWidget* window = host->dialog(hBig);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The work after the first paint is done (the dictionary window made).
    QElapsedTimer waited;
    waited.start();
    while (host->deferred_work_waiting() && waited.elapsed() < 10000) QTest::qWait(20);
    ASSERT_EQ(hMain != 0, GetParam());
    hBigReRight->set_text(u"Котка спи.");
    boxes.clear();
  }
  void TearDown() override {
    for (Window* w : {&hRepl, &hBig, &hLive, &hMain})
      if (*w != 0) host->destroy_window(*w);
    hRepl = hBig = hLive = hMain = 0;
    p::set_window_host(nullptr);
    p::set_file_chooser(nullptr);
    p::set_message_box_host(nullptr);
    gl_cancel = 0;
  }

  // The keys (a blank between two) typed on the server's keyboard into
  // `at`, once its window is active and it has the focus; the events they
  // make are served until `done` holds (bounded only against a hang).
  void type_on_x(QWidget* at, const char* keys, const std::function<bool()>& done) {
    at->activateWindow();
    at->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(at->window()));
    ASSERT_TRUE(QTest::qWaitFor([at] { return at->hasFocus(); }, 10000));
    QProcess x;
    x.start(xdotool, QStringList{"key", "--clearmodifiers"} + QString(keys).split(' '));
    ASSERT_TRUE(x.waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    while (x.state() != QProcess::NotRunning && waited.elapsed() < 10000) QTest::qWait(20);
    ASSERT_EQ(x.exitCode(), 0) << "xdotool failed";
    EXPECT_TRUE(QTest::qWaitFor(done, 10000));
  }

  std::string saved() const {
    std::ifstream in(d.start_dir() / "FIXED.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

TEST_P(KeysOnX, EveryKeyOfTheTableWorks) {
  struct Key {
    const char* keys;
    bool in_list;
    std::function<bool()> done;
  };
  int runs = 0;
  const Key table[] = {
      {"F5", false, [&] { return gl_main_runs == runs + 1; }},
      {"ctrl+f", false, [] { return hRepl != 0; }},
      {"ctrl+r", true, [] { return hRepl != 0; }},
      {"ctrl+s", false, [&] { return saved() == "Котка спи."_cp; }},
      {"ctrl+o", true, [&] { return chooser.requests.size() == 1; }},
      {"Escape", true, [] { return gl_cancel == 1; }},
  };
  for (const Key& k : table) {
    SCOPED_TRACE(k.keys);
    runs = gl_main_runs;
    chooser.requests.clear();
    type_on_x(edit(k.in_list ? hBigReLeft : hBigReRight), k.keys, k.done);
    if (hRepl != 0) host->send(hRepl, p::WM_CLOSE);
    fs::remove(d.start_dir() / "FIXED.txt");
    gl_cancel = 0;
  }
}

// Esc in the text pane with nothing running changes nothing: no "(cancel)"
// (a standing cancel mode would change every later run of the text). The
// F5 after it shows the Esc was handled (the keys come in order).
TEST_P(KeysOnX, EscInTheIdleTextPaneDoesNothing) {
  const int runs = gl_main_runs;
  type_on_x(edit(hBigReRight), "Escape F5", [&] { return gl_main_runs == runs + 1; });
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(host->item_text(hBig, kBigLabelUp), u"");
}

INSTANTIATE_TEST_SUITE_P(DictionaryWindow, KeysOnX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "MadeAfterThePaint" : "None");
                         });

}  // namespace
}  // namespace wb
