// The clipboard capture on the Qt form (offscreen), through QClipboard's own
// change notices: the program's copies (a click in the result list, the
// pane popup's "Copy", Help > "Статистика", the pane's Ctrl+C) never replace
// the user's text; another program's copy does, as one undo step.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>
#include <string>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "pipeline/run/text_run.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"

namespace wb {
namespace {

namespace p = platform;

constexpr char16_t kText[] = u"Къщата е голяма, а градинатта е малка.";

QTextEdit* widget_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

std::u16string clipboard_text() {
  const QString t = QGuiApplication::clipboard()->text();
  return std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), size_t(t.size()));
}

// A left click on the character at `at` of the pane, as the mouse makes it.
void click_at(Pane pane, long at) {
  QTextEdit* edit = widget_of(pane);
  QTextCursor c(edit->document());
  c.setPosition(int(at));
  const QRect r = edit->cursorRect(c);
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(r.right() + 2, r.center().y()));
  QCoreApplication::processEvents();
}

TEST(ClipboardCaptureQt, OwnCopiesAreNeverTakenAnotherProgramsCopyIsOneUndoStep) {
  wb::testing::QtProgram program;
  auto& host = program.host;
  testkit::DataBuilder d;
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  clear_run_phases();
  host->show_window(hBig, p::SW_SHOW);
  // The program's watch, for this test only (other tests write the clipboard).
  QObject watch;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch, [] { on_clipboard_change(); });
  gl_SPELLING_MODE = 1;
  gl_TRANSLATE_CLIPBOARD = 1;
  gl_AUTO_CLIPBOARD_DISABLE = 1;
  fg_run_first = 0;
  QGuiApplication::clipboard()->setText("before the start");
  QCoreApplication::processEvents();
  ASSERT_EQ(p::get_text(hBigReRight), u"before the start") << "another program's copy is taken";
  p::set_text_ex(hBigReRight, kText, p::ST_KEEPUNDO);
  QCoreApplication::processEvents();
  gl_TRANSLATE_CLIPBOARD = 1;  // ticked again after that one capture

  // A word of the result list, clicked.
  const std::u16string list = u"Непознати думи\r1. градинатта -> градината\r";
  const std::uint32_t mask = hBigReLeft->set_event_mask(0);
  hBigReLeft->set_text(list);
  ColorRangeOn(hBigReLeft, 0, -1, p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
  ColorRangeOn(hBigReLeft, 0, long(list.find(u'\r')), p::CFM_COLOR | p::CFM_BOLD, 0xFF00FF, p::CFE_BOLD);
  hBigReLeft->set_event_mask(mask);
  click_at(hBigReLeft, long(list.find(u"градинатта")) + 3);
  EXPECT_EQ(clipboard_text(), u"градинатта");
  EXPECT_EQ(p::get_text(hBigReRight), kText) << "the click's copy";
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{19, 29})) << "the word is found in the text";

  // The pane popup's "Copy" on a selection of the text.
  hReFocus = hBigReRight;
  hBigReRight->set_selection({0, 6});
  host->send(hBig, p::WM_COMMAND, 8085, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(clipboard_text(), u"Къщата");
  EXPECT_EQ(p::get_text(hBigReRight), kText) << "the popup's copy";

  // Help > "Статистика" copies what its box shows.
  host->send(hBig, p::WM_COMMAND, kItemStats, 0);
  QCoreApplication::processEvents();
  EXPECT_NE(clipboard_text().find(u"Array:"), std::u16string::npos);
  EXPECT_EQ(p::get_text(hBigReRight), kText) << "the statistics' copy";

  // Ctrl+C in the text pane itself.
  QTextEdit* text = widget_of(hBigReRight);
  text->setFocus();
  hBigReRight->set_selection({19, 29});
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(clipboard_text(), u"градинатта");
  EXPECT_EQ(p::get_text(hBigReRight), kText) << "the pane's own copy";

  // Another program's copy replaces the text; Ctrl+Z brings it back.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Чужд текст."));
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), u"Чужд текст.");
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hBigReRight), kText);

  clear_run_phases();
}

}  // namespace
}  // namespace wb
