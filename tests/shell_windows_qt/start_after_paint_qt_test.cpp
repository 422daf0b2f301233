// The start that shows the main window before the work that can follow it,
// on the Qt form (offscreen): keys typed before the loop has run meet that
// work done (the text tables made, the start-up clipboard capture taken),
// and the window then shows what a run from scratch over its text shows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTextEdit>

#include <filesystem>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_windows_qt/close_qt_program.h"

namespace wb {
namespace {

namespace p = platform;

QString q(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

TEST(StartAfterPaintQt, KeysTypedAtOnceMeetTheStartDone) {
  wb::testing::QtProgram program;
  auto& host = program.host;
  testkit::DataBuilder d;
  std::vector<testkit::ListRow> rows;
  for (const std::string& w : testing_main::edit_lexicon()) rows.push_back({w, "100"});
  d.list("b_bulgarian", rows, {.packed = true});
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1").write_settings();
  std::filesystem::create_directories(d.alt_dir());
  register_main_window();
  const std::u16string copied = u"Къщата е голяма,";
  const std::u16string typed = u" а градинатта е малка.";
  QGuiApplication::clipboard()->setText(q(copied));

  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  o.capture_clipboard = true;
  o.finish_after_paint = true;
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  ASSERT_TRUE(host->deferred_work_waiting());
  ASSERT_FALSE(main_token_table.exists());
  gl_TEXT_COLORING = 1;

  // The keys reach the pane before the loop has had a turn.
  QTextEdit* edit = static_cast<p::QtRichPane*>(hBigReRight)->widget();
  for (char16_t c : typed)  // Cyrillic: the key's text, as a keyboard layout gives it
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(c)), Qt::NoModifier);
  EXPECT_FALSE(host->deferred_work_waiting());
  EXPECT_TRUE(main_token_table.exists());
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  const testing_main::Shown now = testing_main::shown(hBigReRight, hBigReLeft);
  // The capture came first (a later one would have replaced the keys) and
  // the keys went in at the caret it leaves, the start of its text.
  EXPECT_EQ(cp1251::utf16_to_utf8(now.text), cp1251::utf16_to_utf8(typed + copied));
  EXPECT_FALSE(now.report.empty());
  const testing_main::Shown scratch = testing_main::from_scratch(now.text);
  EXPECT_EQ(now, scratch) << testing_main::first_difference(now, scratch);
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
