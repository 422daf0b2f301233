// The word information run driven as the user drives it: a selection made
// with the mouse in a pane of the main window or of the info window, on the
// in-memory window host, over a small dictionary and sentence memory.
#include <gtest/gtest.h>

#include <string>

#include "base/live_settings.h"
#include "base/handle_types.h"
#include "base/interface_texts.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/info/word_info.h"
#include "pipeline/report_phases.h"
#include "pipeline/translation/machine_translation.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/info/machine_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::MainWindowFixture;

// Drives the word information run through mouse presses, releases and menu commands, and checks
// which pane receives the report, what the status line and the code label say, and how the windows
// affect each other. The fixture writes its word lists, starts the main window and switches the
// run on; a test then places text quietly, selects part of it and reads the panes. Nearly all
// state is global: the window and pane handles, hReFocus, the running flag and the mode switches.
// A test that changes a switch which the teardown does not reset has to put it back itself.
std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }
bool has(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

class WordInfoRun : public MainWindowFixture {
 protected:
  void SetUp() override {
    d.list("b_en_bg", {{"cat", "[kєt] n котка"}, {"dog", "[dog] n куче"}, {"good", "a добър"}}, {.packed = true});
    d.list_text("cs_cust11", "Good_dog. Добро куче.\r\n", {.packed = true, .folder = "__c"});
    d.list_text("csc_11", "good, добър,\r\n", {.packed = true, .folder = "__c"});
    d.list("c_c11", {{"cat", "котка"}, {"dog", "куче"}}, {.packed = true, .folder = "__c"});
    // стол has a key but no note, which is the case that must print the missing-comment line.
    d.list("b_bg_notes", {{"къща", "виж Къщата на брега"}, {"стол", std::nullopt}}, {.packed = true});
    // The lists are added before the base set-up and the switches are set after it, so that the
    // base set-up cannot overwrite them.
    MainWindowFixture::SetUp();
    gl_BIG_ACTIVE = 1;
    gl_PRINT_DOWN = 1;
  }
  void TearDown() override {
    // The loop holds addresses, not handle values, so each handle is read only when its turn
    // comes; closing the first window may already have changed the second. Tests that closed a
    // window themselves leave 0 here.
    for (Window* w : {&hInfo, &hMachine})
      if (*w != 0 && windows.is_window(*w)) windows.send(*w, p::WM_CLOSE);
    gl_MACHINE_TRANSLATION = gl_SHOW_CONTEXT = 0;
    MainWindowFixture::TearDown();
  }
  void open_info() {
    windows.command(hBig, kBigInfo);
    ASSERT_NE(hInfo, 0u);
  }
  // The main pane's text set without a run.
  void text(Pane pane, std::u16string_view t) {
    // Only the change bit is taken out, so setting the text starts no analysis while the other
    // notifications stay as they were. A test that needs the analysis uses type() instead.
    const uint32_t mask = pane->set_event_mask(pane->event_mask() & ~uint32_t(p::ENM_CHANGE));
    pane->set_text(t);
    pane->set_event_mask(mask);
  }
  // The user presses the button at the caret and releases it with [from, to) selected.
  void select(Pane pane, long from, long to) {
    // The selection has to change between press and release: a release over the selection that was
    // there at the press starts no run. Setting it before the press would therefore test something
    // else.
    static_cast<p::PaneCore*>(pane)->send_input(p::WM_LBUTTONDOWN);
    pane->set_selection({from, to});
    static_cast<p::PaneCore*>(pane)->send_input(p::WM_LBUTTONUP);
  }
  std::u16string status() { return windows.item_text(hBig, kBigStatusLine); }
  std::u16string code_label() { return windows.item_text(hBig, kBigCodeLabel); }
};

TEST_F(WordInfoRun, ASelectedEnglishWordFillsTheInfoWindow) {
  open_info();
  text(hBigReRight, u"The cat sat.");
  select(hBigReRight, 0, 0);
  select(hBigReRight, 4, 7);
  EXPECT_TRUE(has(p::get_text(hInfoReTop), u"котка")) << u8(p::get_text(hInfoReTop));
  EXPECT_FALSE(p::get_text(hInfoReBot).empty());
  EXPECT_EQ(hReFocus, hBigReRight);
  // The flag must be down again after the run, or each later selection would be refused.
  EXPECT_EQ(gl_GetCleanTokenRunning, 0);
  // The panes send nothing back while the run prints and get their masks again.
  EXPECT_EQ(hInfoReTop->event_mask(), uint32_t(p::ENM_MOUSEEVENTS));
  EXPECT_EQ(hInfoReBot->event_mask(), uint32_t(p::ENM_MOUSEEVENTS));
}

// The user selects first and presses "инфо" after: the new window explains
// the selection; with nothing selected it opens empty.
TEST_F(WordInfoRun, TheInfoButtonExplainsTheWordSelectedBeforeIt) {
  // The panes are held as pointers to the global handles because the info panes do not exist yet
  // when the table is built; they are read after the button has opened the window.
  struct Case {
    const char* name;
    Pane* pane;
    long from, to;
    Pane* report;
    std::u16string_view expected;  // empty: both info panes stay empty
  };
  const Case cases[] = {
      {"a word of the text pane", &hBigReRight, 4, 7, &hInfoReTop, u"котка"},
      {"a word of the bottom pane", &hBigReBot, 0, 3, &hInfoReBot, u"куче"},
      {"the caret alone", &hBigReRight, 4, 4, nullptr, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text(hBigReRight, u"The cat sat.");
    text(hBigReBot, u"dog");
    select(*c.pane, c.from, c.to);
    windows.command(hBig, kBigInfo);
    ASSERT_NE(hInfo, 0u);
    if (c.report) {
      EXPECT_TRUE(has(p::get_text(*c.report), c.expected)) << u8(p::get_text(*c.report));
      EXPECT_EQ(hReFocus, *c.pane);
    } else {
      EXPECT_EQ(p::get_text(hInfoReTop), u"");
      EXPECT_EQ(p::get_text(hInfoReBot), u"");
    }
    // A second press on the open window explains nothing again.
    if (c.report) {
      (*c.report)->set_text(u"");
      // The report pane was emptied just before, so anything printed by the second press would
      // show.
      windows.command(hBig, kBigInfo);
      EXPECT_EQ(p::get_text(*c.report), u"");
    }
    // Closing the window makes the next case open a new one, which is the only time the button
    // explains a selection.
    windows.send(hInfo, p::WM_CLOSE);
  }
}

TEST_F(WordInfoRun, AClickWithoutSelectionKeepsTheInfoPanes) {
  open_info();
  text(hBigReRight, u"The cat sat.");
  select(hBigReRight, 4, 7);
  const std::u16string before = p::get_text(hInfoReTop);
  ASSERT_FALSE(before.empty());
  select(hBigReRight, 1, 1);
  EXPECT_EQ(p::get_text(hInfoReTop), before);
}

TEST_F(WordInfoRun, TheSizeLimitIs256Characters) {
  open_info();
  const std::u16string long_text(300, u'a');
  text(hBigReRight, long_text);
  // The limit itself is already too long: 256 characters give the message and no report, 255 give
  // a report. The status line is emptied in between, so the second check cannot pass or fail on
  // the old message.
  select(hBigReRight, 0, 256);
  EXPECT_EQ(status(), u"SELECTION SIZE: 256 (> 256)");
  EXPECT_TRUE(p::get_text(hInfoReBot).empty());
  windows.set_item_text(hBig, kBigStatusLine, u"");
  select(hBigReRight, 0, 255);
  EXPECT_EQ(status(), u"");
  EXPECT_FALSE(p::get_text(hInfoReBot).empty()) << "255 characters are explained";
}

TEST_F(WordInfoRun, AWordWithItsLineBreakShrinksToTheWord) {
  open_info();
  text(hBigReRight, u"cat\rdog");
  // The selection [0, 4) takes in cat and the line break at index 3; the run cuts it back to [0,
  // 3) in the pane itself before looking the word up.
  select(hBigReRight, 0, 4);
  EXPECT_EQ(hBigReRight->get_selection(), (p::CHARRANGE{0, 3}));
  EXPECT_TRUE(has(p::get_text(hInfoReTop), u"котка"));
}

TEST_F(WordInfoRun, TheOnBoxOffStopsEveryRun) {
  open_info();
  gl_BIG_ACTIVE = 0;
  text(hBigReRight, u"The cat sat.");
  select(hBigReRight, 4, 7);
  EXPECT_TRUE(p::get_text(hInfoReTop).empty());
  EXPECT_TRUE(p::get_text(hInfoReBot).empty());
}

TEST_F(WordInfoRun, ASelectionInTheLowerInfoPanePrintsIntoTheUpperOne) {
  open_info();
  text(hInfoReBot, u"a dog barks");
  select(hInfoReBot, 2, 5);
  EXPECT_FALSE(p::get_text(hInfoReTop).empty());
  EXPECT_EQ(p::get_text(hInfoReBot), u"a dog barks") << "the source pane keeps its text";
  EXPECT_EQ(hReFocus, hInfoReBot);
}

TEST_F(WordInfoRun, AReleaseOverTheSameSelectionStartsNoRunButThePaneBecomesCurrent) {
  open_info();
  text(hInfoReTop, u"cat");
  // Selected before the press, so press and release see the same range. hReFocus is pointed at
  // another pane first, to show that the release alone moves it.
  hInfoReTop->set_selection({0, 3});
  hReFocus = hBigReRight;
  static_cast<p::PaneCore*>(hInfoReTop)->send_input(p::WM_LBUTTONDOWN);
  static_cast<p::PaneCore*>(hInfoReTop)->send_input(p::WM_LBUTTONUP);
  EXPECT_EQ(hReFocus, hInfoReTop);
  EXPECT_TRUE(p::get_text(hInfoReBot).empty()) << "no run";
}

TEST_F(WordInfoRun, AStoredSentenceShowsInTheStatusLineAndTheInfoWindow) {
  open_info();
  text(hBigReRight, u"Good dog. Good, dog.");
  // [0, 9) is the whole first sentence with its full stop, which the first sentence list answers
  // with the mark (.). The later selection [10, 15) is Good with its comma, answered from the
  // other list with (,).
  select(hBigReRight, 0, 9);
  EXPECT_EQ(status(), u"(.) Добро куче.");
  EXPECT_EQ(p::get_text(hInfoReTop), u"(.) Добро куче.") << "the entry is not printed over it";
  // The user's next edit is analysed as every edit is.
  const int runs = gl_main_runs;
  // Position 20 is the end of the text, so the typed words are appended and the offsets used
  // further down stay valid.
  hBigReRight->set_selection({20, 20});
  type(u" Good.");
  EXPECT_EQ(gl_main_runs, runs + 1);
  // A one-word sentence of a dictionary word: the status line only.
  p::set_text_ex(hInfoReTop, u"", p::ST_DEFAULT);
  select(hBigReRight, 10, 15);
  EXPECT_EQ(status(), u"(,) добър,");
  EXPECT_NE(p::get_text(hInfoReTop), u"(,) добър,");
}

TEST_F(WordInfoRun, TheRunRefusesToStartInsideItself) {
  open_info();
  text(hBigReRight, u"The cat sat.");
  // Raising the flag by hand puts the program in the middle of a run. The direct call must then
  // return 0 and print nothing, yet still record the pane.
  gl_GetCleanTokenRunning = 1;
  hBigReRight->set_selection({4, 7});
  hReFocus = nullptr;
  EXPECT_EQ(GetCleanToken(hBigReRight, 7), 0);
  EXPECT_EQ(hReFocus, hBigReRight) << "only the focus moves";
  EXPECT_TRUE(p::get_text(hInfoReTop).empty());
  // The flag is global and no run is there to lower it, so it is reset here for the tests that
  // follow.
  gl_GetCleanTokenRunning = 0;
}

TEST_F(WordInfoRun, WithoutTheInfoWindowTheBottomPaneHasNoReportPane) {
  text(hBigReBot, u"cat");
  select(hBigReBot, 0, 3);
  // With no pane to report into, the run must neither overwrite its own source nor leave its flag
  // raised.
  EXPECT_EQ(p::get_text(hBigReBot), u"cat");
  EXPECT_EQ(gl_GetCleanTokenRunning, 0);
}

TEST_F(WordInfoRun, WithoutTheInfoWindowTheMainPaneReportsIntoTheBottomPane) {
  text(hBigReRight, u"The cat sat.");
  select(hBigReRight, 4, 7);
  EXPECT_TRUE(has(p::get_text(hBigReBot), u"cat")) << u8(p::get_text(hBigReBot));
}

TEST_F(WordInfoRun, AClickInTheTextShowsTheWordUnderTheCaretAndItsIndex) {
  std::u16string t;
  // Word number i is also token number i, so the label w17 17 shows the word and its index in the
  // token table. That table is filled by typing; text() would leave it without these words.
  for (int i = 0; i < 20; ++i) t += u"w" + cp1251::to_utf16(std::to_string(i)) + u" ";
  type(t);  // the run fills the main token table
  const long at = long(t.find(u"w17"));
  select(hBigReRight, at + 1, at + 1);
  EXPECT_EQ(code_label(), u"w17 17");
  // Five characters reach past w17 into the next word; the label still names the token at the
  // start and adds the selection length in brackets.
  select(hBigReRight, at, at + 5);
  EXPECT_EQ(code_label(), u"w17 17(5)");
  text(hBigReBot, u"");
  select(hBigReRight, 0, 0);
  EXPECT_EQ(code_label(), u"w0 0");
  EXPECT_TRUE(p::get_text(hBigReBot).empty()) << "no outline outside novel mode";
  // Novel mode: the outline of the one paragraph, the caret token's
  // distance from the paragraph's start first.
  gl_NOVEL_MODE = 1;
  // The mode is on for this one click and off before the checks. The first ten words take 3
  // characters each and the next seven take 4, so w17 starts at 30 + 28 = 58; the caret stands at
  // 59, but the outline counts from the token's start.
  select(hBigReRight, at + 1, at + 1);
  gl_NOVEL_MODE = 0;
  EXPECT_TRUE(p::get_text(hBigReBot).starts_with(u"(58) (")) << u8(p::get_text(hBigReBot));
  EXPECT_TRUE(has(p::get_text(hBigReBot), u"w0 w1 w2")) << u8(p::get_text(hBigReBot));
}

TEST_F(WordInfoRun, TheMaintainerSeesTheNotesThatMentionABulgarianWord) {
  open_info();
  text(hBigReRight, u"Една къща и един стол.");
  struct Case {
    bool maintainer;
    long from, to;
    std::u16string note;
  } cases[] = {{true, 5, 9, u"къща виж Къщата на брега"}, {true, 17, 21, u"стол (липсва коментар)"}, {false, 5, 9, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    maintainer(c.maintainer);
    select(hBigReRight, 0, 0);
    select(hBigReRight, c.from, c.to);
    const std::u16string top = p::get_text(hInfoReTop);
    if (c.note.empty()) {
      EXPECT_FALSE(has(top, u"виж")) << u8(top);
      continue;
    }
    EXPECT_TRUE(top.starts_with(c.note + u"\r")) << u8(top);
    // Each occurrence of the word is magenta, the rest of the line black.
    const long second = long(c.note.find(u"Къщ"));
    if (second > 0) {
      EXPECT_EQ(hInfoReTop->char_format_at(second).color, 0xFF00ABu);
    }
    EXPECT_EQ(hInfoReTop->char_format_at(0).color, 0xFF00ABu);
    EXPECT_EQ(hInfoReTop->char_format_at(long(c.note.size()) - 2).color, 0u);
  }
  maintainer(false);
}

// ------------------------------------------------------------ the windows

TEST_F(WordInfoRun, ClosingTheInfoWindowClosesAHiddenMainWindowUnlessTheTranslationWindowIsOpen) {
  open_info();
  windows.show_window(hBig, p::SW_HIDE);
  windows.command(hBig, kItemMachineTranslation);
  ASSERT_NE(hMachine, 0u);
  // The hidden main window survives this close because the translation window is open. Below, the
  // translation window goes first, so closing the info window then takes the main window with it.
  windows.send(hInfo, p::WM_CLOSE);
  EXPECT_EQ(hInfo, 0u);
  EXPECT_NE(hBig, 0u) << "the translation window keeps it";
  open_info();
  windows.send(hMachine, p::WM_CLOSE);
  windows.send(hInfo, p::WM_CLOSE);
  EXPECT_EQ(hBig, 0u);
  EXPECT_EQ(hInfoReTop, nullptr);
}

TEST_F(WordInfoRun, ClosingTheInfoWindowForgetsItsCurrentPane) {
  open_info();
  // The current pane belongs to the window being closed; keeping the pointer would leave hReFocus
  // on a pane that is gone.
  hReFocus = hInfoReBot;
  windows.send(hInfo, p::WM_CLOSE);
  EXPECT_EQ(hReFocus, nullptr);
}

TEST(InfoWindowPlace, BesideTheMainWindowWithTheMarginByDesktopWidth) {
  // In each row the top is 8 % and the height 85 % of the desktop height: 800 gives 64 and 680.
  // The width is what is left beside the left edge, less 10 pixels at 1536 (1536 - 768 - 10 = 758)
  // and less 2 below that (1535 - 768 - 2 = 765).
  struct Case {
    int w, h, main;
    p::Rect expected;
  } cases[] = {
      // No main window: 62 % of the desktop.
      {1000, 800, 0, {620, 64, 620 + 378, 64 + 680}},
      // From the main window's right edge, over none of it; 1536 pixels: no
      // margin; 1535: 8 pixels.
      {1536, 1000, 768, {768, 80, 768 + 758, 80 + 850}},
      {1535, 1000, 768, {768, 80, 768 + 765, 80 + 850}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(info_window_place(c.w, c.h, c.main), c.expected);
  }
}

TEST_F(WordInfoRun, TheInfoWindowStaysOnTopAndSplitsItsHeight) {
  open_info();
  EXPECT_TRUE(windows.is_visible(hInfo));
  EXPECT_EQ(windows.item_text(hInfo, p::kWindowTitle), gl_lang[90]);
  const p::Rect cl = windows.client_rect(hInfo);
  const p::Rect top = windows.item_rect(hInfo, kInfoReTop), bottom = windows.item_rect(hInfo, kInfoReBot);
  // The share is cut to whole pixels, not rounded: a client height of 333 gives 199. The lower
  // pane starts 3 pixels further down and takes the rest.
  EXPECT_EQ(top.height(), int(cl.bottom * 0.6));
  EXPECT_EQ(bottom.top, top.bottom + 3);
  EXPECT_EQ(bottom.bottom, cl.bottom);
}

TEST_F(WordInfoRun, TheTranslationWindowClearsWithoutNoticeAndFlipsItsItems) {
  windows.command(hBig, kItemMachineTranslation);
  ASSERT_NE(hMachine, 0u);
  EXPECT_EQ(windows.item_text(hMachine, p::kWindowTitle), u"Машинен превод");
  EXPECT_TRUE(windows.menu_item(hBig, kItemMachineTranslation).checked);
  EXPECT_EQ(gl_CHECK_PUNCTUATION, 0);
  hMachineRe->set_text(u"translated");
  hMachineReFilter->set_text(u"filter");
  int changes = 0;
  // Counts change notices while it stands in for the pane's own listener.
  struct Counter : p::PaneListener {
    int* n;
    std::intptr_t on_pane_notify(p::RichPane&, const p::PaneNotification& note) override {
      if (note.code == p::EN_CHANGE) ++*n;
      return 0;
    }
  } counter;
  counter.n = &changes;
  p::PaneListener* owner = hMachineRe->listener();
  // Change notices are asked for explicitly, so a count of 0 proves that the clear command held
  // them back and not that the pane was never set to send them.
  hMachineRe->set_event_mask(hMachineRe->event_mask() | p::ENM_CHANGE);
  hMachineRe->set_listener(&counter);
  windows.command(hMachine, kMachineClear);
  // The counter lives on the stack, so the pane must get its own listener back before the test
  // ends.
  hMachineRe->set_listener(owner);
  EXPECT_EQ(p::get_text(hMachineRe), u"");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(p::get_text(hMachineReFilter), u"filter");
  for (int id : {kItemFastTranslation, kItemStripTimecode}) {
    SCOPED_TRACE(id);
    uint8_t& flag = id == kItemFastTranslation ? gl_MACH_FAST : gl_STRIP_TIMECODE;
    // The starting state is read, not assumed; choosing the item twice tests both directions and
    // leaves the flag as it was.
    const bool before = windows.menu_item(hMachine, id).checked;
    EXPECT_TRUE(windows.choose(hMachine, id));
    EXPECT_EQ(windows.menu_item(hMachine, id).checked, !before);
    EXPECT_EQ(flag, before ? 0 : 1);
    EXPECT_TRUE(windows.choose(hMachine, id));
    EXPECT_EQ(flag, before ? 1 : 0);
  }
}

TEST_F(WordInfoRun, ClosingTheTranslationWindowBringsTheSpellCheckerBack) {
  struct Case {
    bool maintainer;
    bool bg_text_open;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maintainer * 2 + c.bg_text_open);
    maintainer(c.maintainer);
    const Window saved_bg = hBgText;
    // A nonzero handle makes the close treat the Bulgarian text window as open. The saved handle
    // returns straight after the close, before other code can use this one.
    if (c.bg_text_open) hBgText = 0x7777;
    windows.command(hBig, kItemShowContext);
    ASSERT_NE(hMachine, 0u);
    EXPECT_EQ(windows.item_text(hMachine, p::kWindowTitle), u"Контекст");
    // Colouring is switched off first, so that its return to 1 can only come from the close. It
    // returns for the ordinary user only, and the punctuation check only without the Bulgarian
    // text window.
    gl_TEXT_COLORING = 0;
    windows.send(hMachine, p::WM_CLOSE);
    hBgText = saved_bg;
    EXPECT_EQ(hMachine, 0u);
    EXPECT_EQ(gl_SHOW_CONTEXT, 0);
    EXPECT_FALSE(windows.menu_item(hBig, kItemShowContext).checked);
    EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), WBtitleS);
    EXPECT_EQ(gl_CHECK_PUNCTUATION, c.bg_text_open ? 0 : 1);
    EXPECT_EQ(gl_TEXT_COLORING, c.maintainer ? 0 : 1);
  }
  maintainer(false);
}

TEST_F(WordInfoRun, TheModuleSwitchesLeaveTheSpellCheckerStateAndComeBackToIt) {
  struct Case {
    int item;
    bool maintainer;
    bool opens_info;
  } cases[] = {{kItemMachineTranslation, false, false},
               {kItemMachineTranslation, true, true},
               {kItemShowContext, false, true},
               {kItemShowContext, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << (c.maintainer ? " maintainer" : ""));
    maintainer(c.maintainer);
    // Colouring and real time both start at 1, so each case shows which one the mode takes away:
    // colouring for the ordinary user, real time for the maintainer.
    gl_TEXT_COLORING = 1;
    windows.set_item_checked(hBig, kBigColoring, true);
    gl_REAL_TIME = 1;
    const uint8_t print_down = gl_PRINT_DOWN;
    windows.command(hBig, c.item);
    const bool context = c.item == kItemShowContext;
    EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), context ? WBtitleM2 : WBtitleM);
    EXPECT_EQ(WBtitleCurrentBig, context ? WBtitleM2 : WBtitleM);
    EXPECT_EQ(windows.item_checked(hBig, kBigColoring), c.maintainer);
    EXPECT_EQ(gl_TEXT_COLORING, c.maintainer ? 1 : 0);
    EXPECT_EQ(gl_REAL_TIME, c.maintainer ? 0 : 1);
    EXPECT_EQ(hInfo != 0, c.opens_info);
    if (context) {
      EXPECT_EQ(gl_PRINT_DOWN, 1);
    }
    // The same command again leaves the mode and closes its window; title and colouring must be
    // back as they were.
    windows.command(hBig, c.item);
    EXPECT_EQ(hMachine, 0u);
    EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), WBtitleS);
    EXPECT_EQ(gl_TEXT_COLORING, 1);
    EXPECT_TRUE(windows.item_checked(hBig, kBigColoring));
    EXPECT_EQ(gl_PRINT_DOWN, print_down);
    // The info window can outlive the mode, and the next case checks whether its own command opens
    // one.
    if (hInfo != 0) windows.send(hInfo, p::WM_CLOSE);
  }
  maintainer(false);
  // Set by hand in this test, so it is cleared by hand for the next ones.
  gl_REAL_TIME = 0;
}

TEST_F(WordInfoRun, WithBothModesOnTheOneLeftTitlesTheWindows) {
  gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save = 1;
  windows.command(hBig, kItemMachineTranslation);
  windows.command(hBig, kItemShowContext);
  EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), WBtitleM);
  // Both modes share one window. Leaving translation keeps it open for the context mode, which now
  // gives both titles; only leaving the second mode closes it.
  windows.command(hBig, kItemMachineTranslation);
  ASSERT_NE(hMachine, 0u);
  EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), WBtitleM2);
  EXPECT_EQ(windows.item_text(hMachine, p::kWindowTitle), u"Контекст");
  EXPECT_EQ(gl_TEXT_COLORING, 0);
  windows.command(hBig, kItemShowContext);
  EXPECT_EQ(hMachine, 0u);
  EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), WBtitleS);
  EXPECT_EQ(gl_CHECK_PUNCTUATION, 1) << "the user's choice, kept across both modes";
  EXPECT_TRUE(windows.menu_item(hBig, kItemCheckPunctuation).checked);
}

TEST_F(WordInfoRun, FastTranslationIsTickedAtTheFirstOpening) {
  windows.command(hBig, kItemMachineTranslation);
  ASSERT_NE(hMachine, 0u);
  EXPECT_EQ(gl_MACH_FAST, 1);
  EXPECT_TRUE(windows.menu_item(hMachine, kItemFastTranslation).checked);
}

TEST_F(WordInfoRun, AnEnglishSentenceTypedIntoTheMainPaneIsTranslatedInTheTranslationWindow) {
  // Typing starts the analysis at once, so the phases that produce the translation have to be
  // registered before it.
  register_report_phases();
  register_translation_phase();
  windows.command(hBig, kItemMachineTranslation);
  ASSERT_NE(hMachineRe, nullptr);
  type(u"Good dog.");
  EXPECT_TRUE(has(p::get_text(hMachineRe), u"Добро куче.")) << u8(p::get_text(hMachineRe));
}

}  // namespace
}  // namespace wb
