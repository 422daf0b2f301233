// The find and replace window and the settings window on the Qt form
// (offscreen), driven through their real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/satellites/settings_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// Runs the find and replace window and the settings window of a started program through real Qt
// widgets, with message boxes recorded instead of shown. SetUp puts the Qt services, the box
// recorder and a window host in place; each test then calls start(), which builds the main windows
// from the data folder. Clicks and keys go to the widgets, and results are read back from panes,
// labels, settings globals and the settings file. The window handles are globals shared with the
// program, so close_all() must clear them before a second start and at the end.
class SatelliteQt : public ::testing::Test {
 protected:
  p::RecordingMessageBoxHost boxes;
  std::unique_ptr<p::QtWindowHost> host;
  testkit::DataBuilder d;

  void SetUp() override {
    // The Qt application has to exist before the host or a widget is made.
    wb::testing::qt_app();
    p::install_qt_services();
    p::set_message_box_host(&boxes);
    host = std::make_unique<p::QtWindowHost>();
    p::set_window_host(host.get());
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1");
    d.list("b_en_bg", {{"cat", "n котка"}, {"dog", "n куче"}}, {.packed = true});
  }
  void start() {
    register_main_window();
    register_dictionary_window();
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    start_wordbench(o);
    // A failed ASSERT leaves only start(), not the test that called it.
    ASSERT_NE(hBig, 0u);
    ASSERT_NE(hMain, 0u);
  }
  // The windows go, as the program's end would take them (not end_program:
  // its quit, with no loop running, would end later modal loops at once).
  void close_all() {
    // A handle can be set though its window is already gone, so both are checked before
    // destroying.
    for (Window* w : {&hRepl, &hSettings, &hBig, &hLive, &hMain})
      if (*w != 0 && host->is_window(*w)) host->destroy_window(*w);
    // With the handles at zero a second call does nothing, as when TearDown follows a test that
    // closed the windows itself.
    hRepl = hSettings = hBig = hLive = hMain = 0;
  }
  void TearDown() override {
    close_all();
    clear_run_phases();
    p::set_window_host(nullptr);
    host.reset();
    // Objects given to deleteLater() wait for an event loop, and none runs here, so their deletion
    // is forced now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The recorder is a member of the fixture, so the global pointer to it must go before the
    // fixture does.
    p::set_message_box_host(nullptr);
  }
  QWidget* widget(p::RichPane* pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }
  void click(Window w, int id) {
    auto* b = qobject_cast<QAbstractButton*>(host->control(w, id));
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Keys as the keyboard sends them, Cyrillic too.
  void type_into(p::RichPane* pane, const QString& text) {
    QWidget* wdg = widget(pane);
    wdg->setFocus();
    for (QChar c : text) {
      // Key code 0 with the character as the event's text: the letter arrives without a key code
      // for it.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(wdg, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(wdg, &release);
    }
    QCoreApplication::processEvents();
  }
};

TEST_F(SatelliteQt, FindAndReplaceOverCyrillicFoldsCaseAndUndoesReplaceAllAtOnce) {
  start();
  host->show_window(hBig, p::SW_SHOW);
  hBigReRight->set_text(u"Щъркел и ЩЪРКЕЛ, щъркелът щъркел.");
  hBigReRight->set_selection({0, 0});
  boxes.clear();  // the start-up's notes
  click(hBig, kBigFindReplace);
  ASSERT_NE(hRepl, 0u);
  EXPECT_TRUE(host->is_visible(hRepl));
  type_into(hReplReFind, QString::fromUtf8("щъркел"));
  // The replacement has five letters against the six sought, so positions shift as Replace all
  // works through the text.
  type_into(hReplReRepl, QString::fromUtf8("гълъб"));
  // Find Next: every case of the word, then "not found".
  for (long start : {0L, 9L, 17L, 26L}) {
    click(hRepl, kReplFindNext);
    // The end is exclusive: the second match is {9, 15}. The one at 17 is only the start of the
    // longer щъркелът, found because whole words is still off.
    EXPECT_EQ(hBigReRight->get_selection(), (p::CHARRANGE{start, start + 6})) << start;
  }
  click(hRepl, kReplFindNext);
  EXPECT_EQ(host->item_text(hRepl, kReplLabel), u"Надолу не е намерено.");
  // Whole words only and Replace all from the top: one step to undo.
  click(hRepl, kReplWhole);
  // The searches left the selection at the last match, 26 to 32; Replace all counts from the
  // caret, hence "от позиция 0" in the label.
  hBigReRight->set_selection({0, 0});
  click(hRepl, kReplReplaceAll);
  // Three are replaced, not four: щъркелът is no whole-word match.
  EXPECT_EQ(p::get_text(hBigReRight), u"гълъб и гълъб, щъркелът гълъб.");
  EXPECT_EQ(host->item_text(hRepl, kReplLabel), u"Брой замени от позиция 0 до края: 3");
  EXPECT_TRUE(boxes.calls.empty());
  ASSERT_TRUE(hBigReRight->undo());
  EXPECT_EQ(p::get_text(hBigReRight), u"Щъркел и ЩЪРКЕЛ, щъркелът щъркел.");
  // Cancel closes it.
  click(hRepl, kReplCancel);
  EXPECT_EQ(hRepl, 0u);
}

TEST_F(SatelliteQt, SettingsChangedSurviveARestartAndARefusedSaveKeepsTheOldFile) {
  d.setting("RANK_FILTER", "2");
  d.write_settings();
  start();
  ASSERT_TRUE(host->dialog(hMain)->action(kItemSettings));
  host->dialog(hMain)->action(kItemSettings)->trigger();
  QCoreApplication::processEvents();
  ASSERT_NE(hSettings, 0u);
  p::RichPane* rank = host->item_pane(hSettings, kSettingsRankFilter);
  ASSERT_NE(rank, nullptr);
  // Emptied first, or the typed digits would join the value already shown.
  rank->set_text(u"");
  type_into(rank, "25");
  click(hSettings, kSettingsPrintFiltered);  // off
  boxes.clear();
  click(hSettings, kSettingsOk);
  EXPECT_EQ(hSettings, 0u);
  EXPECT_TRUE(boxes.calls.empty());
  EXPECT_EQ(gl_RANK_FILTER, 25);

  // The program starts again from the same folder.
  close_all();
  reset_lifecycle_state();
  reset_live_settings();
  reset_settings();
  // Both globals get values unlike the saved ones (0 against 25, 1 against 0), so the checks after
  // the restart pass only if the file was read.
  gl_RANK_FILTER = 0;
  gl_PRINT_FILTERED = 1;
  start();
  EXPECT_EQ(gl_RANK_FILTER, 25);
  EXPECT_EQ(gl_PRINT_FILTERED, 0);

  // A settings file the user may not write: a clear message, the old file
  // whole. (Root writes anything, so the save is made to fail there as the
  // file would make it.)
  const fs::path settings = d.start_dir() / "settings.txt";
  std::ifstream in(settings, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::permissions(settings, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Append mode probes for write access without truncating the file, and the temporary stream
  // closes at once.
  const bool refused = !std::ofstream(settings, std::ios::app).is_open();
  if (!refused) p::set_save_fault(p::SaveFault{.step = p::SaveStep::access, .error = 13});  // EACCES
  host->dialog(hMain)->action(kItemSettings)->trigger();
  QCoreApplication::processEvents();
  ASSERT_NE(hSettings, 0u);
  // The settings window was closed and opened anew, so the pane pointer from before must be
  // fetched again.
  rank = host->item_pane(hSettings, kSettingsRankFilter);
  rank->set_text(u"30");
  boxes.clear();
  click(hSettings, kSettingsOk);
  // The fault is cleared before the first ASSERT that could leave the test, so it can't reach
  // later saves.
  p::set_save_fault(std::nullopt);
  fs::permissions(settings, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(boxes.calls.size(), 1u);
  const std::string text = cp1251::utf16_to_utf8(boxes.calls[0].text);
  EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
  EXPECT_NE(text.find("kept as it was"), std::string::npos) << text;
  std::ifstream again(d.start_dir() / "settings.txt", std::ios::binary);
  // Compared byte for byte, so even a partly written file would show.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
  // The refused save doesn't roll back the running program: 30 is in force while the file keeps
  // its old content.
  EXPECT_EQ(gl_RANK_FILTER, 30);
}

}  // namespace
}  // namespace wb
