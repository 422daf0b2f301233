// The info and machine-translation windows on the Qt form (offscreen): an
// English sentence typed into the main window's text pane is translated in
// the machine-translation pane, and a word double-clicked there fills the
// info window with its information.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTextCursor>

#include <memory>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/info/word_info.h"
#include "platform/message_box.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/platform_qt/qt_app.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

QTextEdit* edit_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

// The point in the pane's viewport where the character at `pos` stands.
QPoint point_at(Pane pane, int pos) {
  QTextEdit* e = edit_of(pane);
  QTextCursor c(e->document());
  c.setPosition(pos);
  return e->cursorRect(c).center() + QPoint(2, 0);
}

TEST(WordInfoQt, TypedSentenceIsTranslatedAndADoubleClickedWordIsExplained) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());

  testkit::DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1");
  d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}, {"good", "a добър"}}, {.packed = true});
  d.list("c_c11", {{"cat", "котка"}, {"dog", "куче"}}, {.packed = true, .folder = "__c"});
  d.list_text("cs_11", "Good_dog. Добро куче.\r\n", {.packed = true, .folder = "__c"});
  d.write_settings();
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  host->show_window(hBig, p::SW_SHOW);

  // Modules > machine translation, as the user picks it.
  QAction* item = host->dialog(hBig)->action(kItemMachineTranslation);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QCoreApplication::processEvents();
  ASSERT_NE(hMachine, 0u);
  ASSERT_TRUE(host->is_visible(hMachine));

  QTextEdit* text = edit_of(hBigReRight);
  text->setFocus();
  QTest::keyClicks(text, "Good dog.");
  QCoreApplication::processEvents();
  EXPECT_NE(p::get_text(hMachineRe).find(u"Добро куче."), std::u16string::npos)
      << cp1251::utf16_to_utf8(p::get_text(hMachineRe));

  // The button "инфо", then a double click on "dog".
  ASSERT_TRUE(host->item_enabled(hBig, kBigInfo));
  host->send(hBig, p::WM_COMMAND, kBigInfo, 0);
  ASSERT_NE(hInfo, 0u);
  ASSERT_TRUE(host->is_visible(hInfo));
  // A double click as the user makes it: press, release, the double click
  // (which selects the word) and its release.
  const QPoint at = point_at(hBigReRight, 6);
  QTest::mousePress(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(hBigReRight->get_selection(), (p::CHARRANGE{5, 8}));
  const std::u16string top = p::get_text(hInfoReTop);
  EXPECT_NE(top.find(u"куче"), std::u16string::npos) << cp1251::utf16_to_utf8(top);
  EXPECT_FALSE(p::get_text(hInfoReBot).empty());

  for (Window* w : {&hInfo, &hMachine, &hBig, &hLive, &hMain})
    if (*w != 0) host->destroy_window(*w);
  hInfo = hMachine = hBig = hLive = hMain = 0;
  hInfoReTop = hInfoReBot = hMachineRe = hMachineReFilter = nullptr;
  p::set_window_host(nullptr);
  host.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click on a word line of the result list finds the word in the text and
// explains it in the info window, as a selection in the text would.
TEST(WordInfoQt, AClickOnTheResultListExplainsTheWord) {
  wb::testing::qt_app();
  p::install_qt_services();
  p::RecordingMessageBoxHost boxes;
  p::set_message_box_host(&boxes);
  auto host = std::make_unique<p::QtWindowHost>();
  p::set_window_host(host.get());

  testkit::DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("SPELL_CHECKER", "1");
  d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}}, {.packed = true});
  d.write_settings();
  register_main_window();
  LifecycleOptions o = testkit::quiet_start(d.start_dir());
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  host->show_window(hBig, p::SW_SHOW);
  gl_BIG_ACTIVE = 1;
  gl_PRINT_DOWN = 1;
  host->send(hBig, p::WM_COMMAND, kBigInfo, 0);
  ASSERT_NE(hInfo, 0u);

  const uint32_t text_mask = hBigReRight->set_event_mask(0);
  hBigReRight->set_text(u"a dog and a cat");
  hBigReRight->set_event_mask(text_mask);
  const uint32_t list_mask = hBigReLeft->set_event_mask(0);
  hBigReLeft->set_text(u"cat -> cut\r");
  ColorRangeOn(hBigReLeft, 0, -1, p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
  hBigReLeft->set_event_mask(list_mask);

  QTextEdit* list = edit_of(hBigReLeft);
  const QPoint at = point_at(hBigReLeft, 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(hBigReRight->get_selection(), (p::CHARRANGE{12, 15}));
  const std::u16string top = p::get_text(hInfoReTop);
  EXPECT_NE(top.find(u"котка"), std::u16string::npos) << cp1251::utf16_to_utf8(top);
  EXPECT_NE(p::get_text(hInfoReBot).find(u"cat"), std::u16string::npos)
      << cp1251::utf16_to_utf8(p::get_text(hInfoReBot));

  for (Window* w : {&hInfo, &hBig, &hLive, &hMain})
    if (*w != 0) host->destroy_window(*w);
  hInfo = hBig = hLive = hMain = 0;
  hInfoReTop = hInfoReBot = nullptr;
  p::set_window_host(nullptr);
  host.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace wb
