// Entry editing in the dictionary window on the Qt form (offscreen), through
// its real controls: a headword typed into the entry field, an IPA symbol
// and a part-of-speech label inserted with their buttons, the entry added
// to ADD file 1 with "add1".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTextEdit>

#include <fstream>
#include <iterator>
#include <memory>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/settings.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_edit_commands.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// Takes one entry from the keyboard to the disk and back. Typed keys and two inserting buttons
// build the text in the entry field, "add1" writes it to file1.txt and moves on to the next line
// of the work list, and the load button shows the stored entry again. The steps share one window
// and build on each other, so their order matters. Message boxes are recorded throughout and
// checked at the end.
TEST(DictionaryEditingQt, EntryTypedLabelledAndAddedThroughTheButtons) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());

  testkit::DataBuilder d;
  // Edit mode is on from the start because the button lookup below expects its controls to be
  // shown.
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "2000000")
      .setting("SPELL_CHECKER", "0")
      .setting("START_MAIN_WINDOW", "0")
      .setting("START_DICTIONARY_EDIT_MODE", "1")
      .setting("REGKEY", std::to_string(kMaintainerCode));
  d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}}, {.packed = true});
  d.write_settings();
  register_main_window();
  register_dictionary_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);
  boxes.clear();  // the start-up's code-page note

  // Uses EXPECT because the ASSERT macros return without a value, which a lambda that returns a
  // pointer cannot do. isHidden() tells whether the control itself was hidden, whatever the state
  // of its parent windows.
  auto button = [&](int id) {
    auto* b = qobject_cast<QAbstractButton*>(host->dialog(hMain)->item(id));
    EXPECT_NE(b, nullptr) << id;
    if (b) {
      EXPECT_TRUE(b->isEnabled()) << id;
      EXPECT_FALSE(b->isHidden()) << id << " is an edit-mode control, shown in edit mode";
    }
    return b;
  };
  QTextEdit* field = static_cast<p::QtRichPane*>(hAddReShort)->widget();
  field->setFocus();
  QTest::keyClicks(field, "hat [h");
  QCoreApplication::processEvents();
  // The entry field has to be the current pane before the symbol buttons are clicked, as their
  // text is expected in it.
  ASSERT_EQ(hReFocus, hAddReShort);
  button(1070)->click();  // "æ"
  QTest::keyClicks(field, "t]");
  button(1084)->click();  // " n "
  QTest::keyClicks(field, "cap");
  QCoreApplication::processEvents();
  // The pieces in order: "hat [h", "æ", "t]", " n " and "cap"; the label button brings its own
  // spaces.
  EXPECT_EQ(p::get_text(hAddReShort), u"hat [hæt] n cap");

  // Fills the work list before the click; its line end must not reach the entry field, which is
  // compared with plain "next".
  p::set_text_ex(hAddReShort2, u"next\r\n", p::ST_DEFAULT);
  button(kAddAdd1)->click();
  QCoreApplication::processEvents();
  // Binary mode keeps the bytes as written; they are cp1251, which has no æ.
  std::ifstream in(d.alt_dir() / "file1.txt", std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(cp1251::to_utf8(stored), "hat [hєt] n cap") << "æ stored as its substitute letter";
  EXPECT_EQ(p::get_text(hAddReShort), u"next") << "add1 takes the next line of the work list";
  // The way back: є in the file must show as æ again in the saved pane.
  button(kAddLoad1)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(static_cast<p::QtRichPane*>(hAddReSaved)->widget()->toPlainText().toStdU16String(), u"hat [hæt] n cap");
  EXPECT_TRUE(std::filesystem::exists(d.alt_dir() / "file1" / "file1_000001.txt"));
  // A box shown since the clear after start-up fails the test, with its text as the message.
  for (const auto& c : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(c.text);

  wb::testing::close_qt_program(host);
}

}  // namespace
}  // namespace wb
