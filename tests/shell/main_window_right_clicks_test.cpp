// Right clicks on the main window's panes and buttons whose second action
// concerns the text: the example search stopped, the selection explained
// again, its translations appended, the second scanned dictionary, the
// word-entry window; on the in-memory window host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/info/word_info.h"
#include "dictionary/sentence_key.h"
#include "platform/rich_pane.h"
#include "platform/web_opener.h"
#include "platform/window_host.h"
#include "shell/startup/popups.h"
#include "shell/windows/info/word_entry_window.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }
bool has(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

class MainRightClicks : public testing_main::MainWindowFixture {
 protected:
  void SetUp() override {
    d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}}, {.packed = true});
    d.list("c_c11", {{"cat", "котка"}, {"dog", "куче`"}, {"big_dog", "голямо куче"}}, {.packed = true, .folder = "__c"});
    MainWindowFixture::SetUp();
    windows.show_window(hBig, p::SW_SHOW);
    gl_BIG_ACTIVE = 1;
    gl_PRINT_DOWN = gl_MACHINE_TRANSLATION = gl_SHOW_CONTEXT = gl_CORPUS_TRANSLATION = 0;
  }
  void TearDown() override {
    gl_PRINT_DOWN = gl_MACHINE_TRANSLATION = gl_SHOW_CONTEXT = gl_CORPUS_TRANSLATION = 0;
    fg_rtf_running = gl_cancel_rtf = 0;
    gl_fg_Poveche_ot_edna_tabulacia = 0;
    if (hInfo != 0 && windows.is_window(hInfo)) windows.send(hInfo, p::WM_CLOSE);
    reset_scanned_pages();
    p::default_web_opener().opened.clear();
    MainWindowFixture::TearDown();
  }
  std::intptr_t right_click(int control) {
    windows.show_item(hBig, control, true);
    const p::Rect r = windows.item_client_on_screen(hBig, control);
    return windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  }
  // The text pane's text without a run, [from, to) selected, current.
  void select_in_text(std::u16string_view text, long from, long to) {
    const uint32_t mask = hBigReRight->set_event_mask(0);
    hBigReRight->set_text(text);
    hBigReRight->set_event_mask(mask);
    hBigReRight->set_selection({from, to});
    hReFocus = hBigReRight;
  }
  static std::u16string selected(Pane pane) {
    const p::CHARRANGE s = pane->get_selection();
    return pane->get_text_range(s.cpMin, s.cpMax);
  }
};

TEST_F(MainRightClicks, TheTextPaneStopsARunningExampleSearchInsteadOfItsPopup) {
  select_in_text(u"The cat sat.", 4, 7);
  fg_rtf_running = 1;
  EXPECT_EQ(right_click(kBigReRight), 0);
  EXPECT_TRUE(windows.popups().empty());
  EXPECT_EQ(windows.item_text(hBig, kBigStatusLine), u"CANCELED!");
  EXPECT_EQ(gl_cancel_rtf, 1);
  // Without a search the pane shows its popup.
  fg_rtf_running = gl_cancel_rtf = 0;
  EXPECT_EQ(right_click(kBigReRight), 1);
  EXPECT_EQ(windows.popups().size(), 1u);
  EXPECT_EQ(gl_cancel_rtf, 0);
}

// "Refresh" and "C" explain the text pane's selection again (the info
// window fills) and show the bottom pane's selection while a module is on;
// "C" leaves the text's case alone, as its left click does not.
TEST_F(MainRightClicks, RefreshAndCExplainTheSelectionAgain) {
  windows.command(hBig, kBigInfo);
  ASSERT_NE(hInfo, 0u);
  for (int button : {kBigRefresh, kBigCapitalize}) {
    SCOPED_TRACE(button);
    hInfoReTop->set_text(u"");
    select_in_text(u"the cat sat", 4, 7);
    gl_SHOW_CONTEXT = 1;
    hBigReBot->hide_selection(true);
    right_click(button);
    EXPECT_TRUE(has(p::get_text(hInfoReTop), u"котка")) << u8(p::get_text(hInfoReTop));
    EXPECT_FALSE(hBigReBot->selection_hidden());
    EXPECT_EQ(gl_inc_method, 0);
    EXPECT_EQ(p::get_text(hBigReRight), u"the cat sat");
  }
  // No module on: the bottom pane's selection stays hidden.
  gl_SHOW_CONTEXT = 0;
  hBigReBot->hide_selection(true);
  right_click(kBigRefresh);
  EXPECT_TRUE(hBigReBot->selection_hidden());
}

TEST_F(MainRightClicks, InfoAppendsTheTranslationsOfALatinSelection) {
  struct Case {
    const char* what;
    std::u16string text;
    long from, to;
    uint8_t print_down, machine;
    std::u16string appended;  // to the output pane, selected
    std::u16string box;
  };
  const std::u16string too_long(1024, u'a');
  const Case cases[] = {
      {"every switch off", u"the cat", 4, 7, 0, 0, u"", u""},
      {"bottom pane", u"the cat", 4, 7, 1, 0, u"котка", u""},
      {"result list, grave accents dropped", u"a dog", 2, 5, 0, 1, u"куче", u""},
      {"lines joined into one key", u"big\rdog", 0, 7, 1, 0, u"голямо куче", u""},
      {"a tab beside a blank is one separator", u"big \tdog", 0, 8, 1, 0, u"голямо куче", u""},
      {"Cyrillic first", u"куче cat", 0, 8, 1, 0, u"", u""},
      {"nothing selected", u"the cat", 4, 4, 1, 0, u"", u"Не сте избрали текст. Опитайте пак."},
      {"1,024 characters", too_long, 0, 1024, 1, 0, u"", u"Текстът, които искате да добавите е прекалено дълъг."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    for (Pane pane : {hBigReLeft, hBigReBot}) pane->set_text(u"");
    gl_PRINT_DOWN = c.print_down;
    gl_MACHINE_TRANSLATION = c.machine;
    select_in_text(c.text, c.from, c.to);
    EXPECT_EQ(right_click(kBigInfo), 1);
    Pane out = c.print_down ? hBigReBot : hBigReLeft;
    EXPECT_EQ(selected(out), c.appended);
    EXPECT_EQ(p::get_text(out), c.appended.empty() ? u"" : c.appended + u"\r\r");
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.calls.empty());
    } else {
      ASSERT_EQ(boxes.calls.size(), 1u);
      EXPECT_EQ(boxes.calls[0].text, c.box);
      EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
    }
  }
}

// Only the appended text stays selected; a selection with two tabs in a
// row is refused with its message once, until the flag is cleared.
TEST_F(MainRightClicks, InfoCollapsesTheOtherResultSelectionsAndRefusesTwoTabs) {
  windows.command(hBig, kBigInfo);
  ASSERT_NE(hInfo, 0u);
  hInfoReTop->set_text(u"one two");
  hInfoReTop->set_selection({4, 7});
  gl_MACHINE_TRANSLATION = 1;
  hBigReBot->set_text(u"bottom text");
  hBigReBot->set_selection({2, 6});
  select_in_text(u"the cat", 4, 7);
  right_click(kBigInfo);
  EXPECT_EQ(hInfoReTop->get_selection(), (p::CHARRANGE{4, 4}));
  EXPECT_EQ(hBigReBot->get_selection(), (p::CHARRANGE{2, 2}));
  EXPECT_EQ(selected(hBigReLeft), u"котка");

  hBigReLeft->set_text(u"");
  select_in_text(u"cat\t\tdog", 0, 8);
  right_click(kBigInfo);
  right_click(kBigInfo);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, gl_Poveche_ot_edna_tabulacia);
  EXPECT_EQ(p::get_text(hBigReLeft), u"");
}

// "N": the second dictionary of each button ("a" folders while "On" is
// off), the info window minimised; a selection over 63 characters opens
// nothing and says nothing.
TEST_F(MainRightClicks, NOpensThePageOfTheSecondScannedDictionary) {
  for (const char* folder : {"2", "2a", "4", "4a"}) {
    fs::create_directories(dir_alt / "DIC" / folder);
    std::ofstream(dir_alt / "DIC" / folder / "0001 apple.jpg") << "x";
    std::ofstream(dir_alt / "DIC" / folder / "0002 house.jpg") << "x";
  }
  reset_scanned_pages();
  p::RecordingWebOpener& web = p::default_web_opener();
  windows.command(hBig, kBigInfo);
  ASSERT_NE(hInfo, 0u);
  struct Case {
    int button;
    uint8_t active;
    const char* folder;
  };
  for (const Case c : {Case{kBigNov, 1, "2"}, Case{kBigNov, 0, "2a"}, Case{kBigNov2, 1, "4"}, Case{kBigNov2, 0, "4a"}}) {
    SCOPED_TRACE(c.folder);
    web.opened.clear();
    gl_BIG_ACTIVE = c.active;
    select_in_text(u"the cat", 4, 7);
    right_click(c.button);
    ASSERT_EQ(web.opened.size(), 1u);
    const fs::path page = dir_alt / "DIC" / c.folder / "0001 apple.jpg";
    EXPECT_EQ(web.opened[0].url, cp1251::utf8_to_utf16("file://" + page.string()));
    EXPECT_EQ(hReFocus, hBigReRight);
  }
  EXPECT_TRUE(windows.is_minimized(hInfo));
  web.opened.clear();
  select_in_text(std::u16string(64, u'a'), 0, 64);
  right_click(kBigNov);
  EXPECT_TRUE(web.opened.empty());
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(MainRightClicks, MinOpensTheWordEntryWindowWithItsFieldFocused) {
  right_click(kBigMin);
  ASSERT_NE(hInputRe1, nullptr);
  EXPECT_EQ(p::focused_pane(), hInputRe1);
}

}  // namespace
}  // namespace wb
