// The dictionary window on the Qt form (offscreen): opened from the main
// window's Modules menu, a word typed into its look-up field shows its
// neighbourhood and its entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <memory>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// Starts the whole program on a Qt host over a packed three-word dictionary and follows one
// look-up from menu to panes. Triggering the menu action shows hMain, then key events sent to the
// widget behind hAddReShort fill hAddReDictionary and hAddReSaved. The window and pane handles are
// globals that the start fills in, so the hosts, settings and window registrations all come before
// start_wordbench.
TEST(DictionaryWindowQt, OpenedFromTheMainWindowATypedWordShowsItsEntry) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());

  testkit::DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1").setting("START_MAIN_WINDOW", "0");
  d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}, {"vase", "n ваза"}}, {.packed = true});
  d.write_settings();
  register_main_window();
  register_dictionary_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  ASSERT_NE(hMain, 0u);
  // The window exists but is hidden, so the later visibility check proves that the menu item
  // showed it.
  EXPECT_FALSE(host->is_visible(hMain));

  // The Modules item, as the user picks it.
  QAction* item = host->dialog(hBig)->action(kItemDictionaryWindow);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(host->is_visible(hMain));

  QWidget* field = static_cast<p::QtRichPane*>(hAddReShort)->widget();
  field->setFocus();
  QTest::keyClicks(field, "dog");
  QCoreApplication::processEvents();
  EXPECT_EQ(p::get_text(hAddReShort), u"dog");
  const std::u16string list = p::get_text(hAddReDictionary);
  // The \r on both sides pins a whole line with another before it: the row "dog" with "[dog] n
  // куче" is joined by a space.
  EXPECT_NE(list.find(u"\rdog [dog] n куче\r"), std::u16string::npos) << cp1251::utf16_to_utf8(list);
  EXPECT_NE(p::get_text(hAddReSaved).find(u"куче"), std::u16string::npos)
      << cp1251::utf16_to_utf8(p::get_text(hAddReSaved));
  // Three typed letters leave a bare caret at 3, so the look-up neither moved it nor selected the
  // word.
  EXPECT_EQ(hAddReShort->get_selection(), (p::CHARRANGE{3, 3}));

  wb::testing::close_qt_program(host);
}

}  // namespace
}  // namespace wb
