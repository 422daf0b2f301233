// The Bulgarian text window on the Qt form (offscreen): plain clicks down
// the English text of the main window, one after the other, each locate
// their own passage of the translation and move the word label.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "corpus/aligner.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/rich_pane.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell_windows_qt/close_qt_program.h"
#include "text/cp1251.h"

namespace wb {
namespace bgtext_clicks_qt {

namespace p = platform;

QTextEdit* edit_of(Pane pane) { return static_cast<p::QtRichPane*>(pane)->widget(); }

// The middle of the character at `pos` in the pane's viewport.
QPoint point_at(Pane pane, int pos) {
  QTextEdit* e = edit_of(pane);
  QTextCursor c(e->document());
  c.setPosition(pos);
  const QRect before = e->cursorRect(c);
  c.setPosition(pos + 1);
  return QPoint((before.center().x() + e->cursorRect(c).center().x()) / 2, before.center().y());
}

TEST(BgTextClicksQt, EveryPlainClickLocatesItsOwnPassage) {
  wb::testing::QtProgram program;
  testkit::DataBuilder d;
  d.list("b_en_bg", {{"cat", "n котка"}, {"dog", "n куче"}, {"sister", "n сестра"}, {"sea", "n море"},
                     {"children", "n деца"}, {"table", "n маса"}, {"book", "n книга"}, {"park", "n парк"}},
         {.packed = true});
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  program.host->show_window(hBig, p::SW_SHOW);
  program.host->send(hBig, p::WM_COMMAND, kItemCorpusSearch, 0);
  ASSERT_NE(hBgText, 0u);
  ASSERT_NE(hBgTextRe, nullptr);
  hBgTextRe->set_text(
      u"Котката спи на масата. Кучето лае по пощальона. Сестра ми чете книга в градината. Ще пътуваме до морето "
      u"следващото лято. Децата играят футбол в парка.");
  program.host->send(hBgText, p::WM_COMMAND, kBgTextRefresh, 0);
  const std::u16string english =
      u"The cat sleeps on the table.\rThe dog barks at the postman.\rMy sister reads a book in the garden.\rWe "
      u"will travel to the sea next summer.\rThe children play football in the park.";
  hBigReRight->set_text(english);
  QCoreApplication::processEvents();

  const char16_t* words[] = {u"cat", u"sea", u"dog", u"children", u"sister"};
  QWidget* view = edit_of(hBigReRight)->viewport();
  for (const char16_t* word : words) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(word));
    const int at = int(english.find(word)) + 1;
    bg_start_save = en_start_save = en_end_save = -1;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, point_at(hBigReRight, at));
    QCoreApplication::processEvents();
    const long caret = hBigReRight->get_selection().cpMin;
    EXPECT_TRUE(caret >= at - 1 && caret <= at + 1) << "the caret goes to the click, not " << caret;
    // The word label names the clicked word and its place, and the English
    // window the aligner took is the one around it.
    const std::u16string label = program.host->item_text(hBig, kBigCodeLabel);
    ASSERT_TRUE(label.starts_with(std::u16string(word) + u" ")) << cp1251::utf16_to_utf8(label);
    const long token = std::stol(cp1251::utf16_to_utf8(label.substr(std::u16string_view(word).size() + 1)));
    EXPECT_GE(bg_start_save, 0) << "the passage of the click is marked";
    EXPECT_LE(en_start_save, token);
    EXPECT_GE(en_end_save, token);
  }
}

}  // namespace bgtext_clicks_qt
}  // namespace wb
