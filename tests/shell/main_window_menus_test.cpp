// The main window's menus, controls and frame on the in-memory host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/interface_texts.h"
#include "base/pane_helpers.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "devtools/export/pause_choice.h"
#include "dictionary/popup_menus.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/accelerators.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "speech/wav_output.h"
#include "tests/kit/data_builder.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

class MainMenusTest : public ::testing::Test {
 protected:
  p::MemoryWindowHost& windows = p::default_window_host();
  testkit::DataBuilder d;

  void SetUp() override {
    testing_main::start_program(d);
    ASSERT_NE(hBig, 0u);
    clear_run_phases();
  }
  void TearDown() override { clear_run_phases(); }

  // The window made again from the current state (the menus are built at
  // every creation).
  void reopen() {
    Window old = hBig;
    hBig = create_main_window();
    windows.destroy_window(old);
    ASSERT_NE(hBig, 0u);
  }
  static void maintainer(bool on) {
    opt[opt_row::REGKEY].int_value = on ? kMaintainerCode : 0;
    opt[opt_row::REGKEY].found = 1;
  }
  std::vector<std::u16string> bar_captions() const {
    std::vector<std::u16string> out;
    for (const p::MenuItem& m : windows.menu_bar(hBig)) out.push_back(m.caption);
    return out;
  }
  const p::MenuItem* menu(std::u16string_view caption) const {
    static std::vector<p::MenuItem> bar;
    bar = windows.menu_bar(hBig);
    for (const p::MenuItem& m : bar)
      if (m.caption == caption) return &m;
    return nullptr;
  }
  bool exists(int id) const { return windows.menu_item(hBig, id).id == id; }
  std::vector<int> ids(std::u16string_view caption) const {
    std::vector<int> out;
    if (const p::MenuItem* m = menu(caption))
      for (const p::MenuItem& i : m->items) out.push_back(i.id);
    return out;
  }
};

TEST_F(MainMenusTest, TheBarByEditionAndMode) {
  struct Case {
    const char* name;
    bool english, maintainer;
    std::vector<std::u16string> bar;
  };
  const Case cases[] = {
      {"ordinary", false, false, {u"Файл", u"Формат", u"Опции", u"Модули", u"Tools", u"Помощ", u"Дарение"}},
      {"maintainer", false, true, {u"Файл", u"Формат", u"Опции", u"Модули", u"Tools", u"Помощ"}},
      {"English interface", true, false, {u"File", u"Format", u"Options", u"Help"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gl_ENGLISH_VERSION = c.english;
    maintainer(c.maintainer);
    reopen();
    EXPECT_EQ(bar_captions(), c.bar);
    EXPECT_EQ(exists(kItemSaveUtf16), c.maintainer);
    // 9861 and 9864 only in maintainer mode (and never in English).
    EXPECT_EQ(exists(kItemShowMessages), c.maintainer && !c.english);
    EXPECT_EQ(exists(kItemShowOnce), c.maintainer && !c.english);
  }
}

TEST_F(MainMenusTest, TheEnglishInterfaceShowsDashesForItsSlots) {
  gl_ENGLISH_VERSION = 1;
  reset_interface_texts();  // every slot "-", as its start-up leaves them
  reopen();
  EXPECT_EQ(ids(u"Help"), (std::vector<int>{9804, 9805}));
  EXPECT_EQ(windows.menu_item(hBig, 9804).caption, u"-");
  EXPECT_EQ(windows.menu_item(hBig, 9850).caption, u"-");
  EXPECT_EQ(windows.menu_item(hBig, 9871).caption, u"-");
  const p::MenuItem* options = menu(u"Options");
  ASSERT_NE(options, nullptr);
  // The separators submenu, then its two items, both "-".
  ASSERT_EQ(options->items.front().caption, u"-");
  EXPECT_EQ(options->items.front().items.size(), 2u);
  EXPECT_FALSE(exists(kItemCheckPunctuation));
  // The web buttons, the word-list buttons and clr read "-" as tooltips.
  for (int id : {1216, 1249, 1172}) EXPECT_EQ(windows.item_tooltip(hBig, id), u"-") << id;
  EXPECT_EQ(windows.item_tooltip(hBig, 1246), u"") << "the Bulgarian tooltips stay off";
}

TEST_F(MainMenusTest, ItemsFollowTheLoadedLists) {
  using list_tables::b_list_row;
  EXPECT_EQ(ids(u"Модули"), (std::vector<int>{9823}));
  EXPECT_FALSE(exists(9818));
  b_glob[size_t(list_tables::b_row::b_en_bg)].count = 5;
  c_glob[0].count = 5;  // the first translation set
  m_glob[0].count = 5;  // wl_english
  b_glob[size_t(b_list_row("b_S_log"))].count = 1;
  b_glob[size_t(b_list_row("b_S3_bulk"))].count = 1;
  reopen();
  EXPECT_EQ(ids(u"Модули"), (std::vector<int>{kItemDictionaryWindow, 9822, kItemCorpusSearch, 8202, 9823, 0, 0}));
  EXPECT_TRUE(exists(9818));
  EXPECT_TRUE(exists(9831)) << "the speech-preparation submenu";
  EXPECT_TRUE(exists(9866)) << "the English colouring submenu";
  EXPECT_TRUE(exists(9884)) << "the English list submenu";
  // Module switches open windows of their own: greyed until those exist;
  // the dictionary, Bulgarian text and machine-translation windows are live.
  for (int id : {kItemDictionaryWindow, kItemCorpusSearch, kItemMachineTranslation, kItemShowContext})
    EXPECT_TRUE(windows.menu_item(hBig, id).enabled) << id;
  EXPECT_TRUE(windows.menu_item(hBig, 8202).enabled) << "the vocabulary test";
  EXPECT_TRUE(windows.menu_item(hBig, kItemCorpusSearch).enabled) << "the Bulgarian text window";
  // The light edition drops the dictionary item and the English list.
  gl_LITE_VERSION = 1;
  reopen();
  EXPECT_FALSE(exists(kItemDictionaryWindow));
  EXPECT_FALSE(exists(9884));
  EXPECT_TRUE(exists(9866));
}

TEST_F(MainMenusTest, ChecksStartFromTheLiveCopies) {
  gl_FIND_COMMA = 1;
  gl_LOOSE_SPLIT = 0;
  gl_NOVEL_MODE = 7;  // any value but 0 ticks
  gl_TREAT_AS_UNKNOWN = 0;
  gl_TREAT_AS_UNKNOWN_CASE = 1;
  reopen();
  EXPECT_TRUE(windows.menu_item(hBig, 9812).checked);
  EXPECT_FALSE(windows.menu_item(hBig, 9808).checked);
  EXPECT_TRUE(windows.menu_item(hBig, 9819).checked);
  // 9852 is grey while 9851 is off, whatever its own mark.
  EXPECT_TRUE(windows.menu_item(hBig, kItemTreatAsUnknownCase).checked);
  EXPECT_FALSE(windows.menu_item(hBig, kItemTreatAsUnknownCase).enabled);
  ASSERT_TRUE(windows.choose(hBig, kItemTreatAsUnknown));
  EXPECT_EQ(gl_TREAT_AS_UNKNOWN, 1);
  EXPECT_TRUE(windows.menu_item(hBig, kItemTreatAsUnknownCase).enabled);
  EXPECT_EQ(gl_TREAT_AS_UNKNOWN_CASE, 1) << "its own value stays";
  ASSERT_TRUE(windows.choose(hBig, kItemTreatAsUnknown));
  EXPECT_FALSE(windows.menu_item(hBig, kItemTreatAsUnknownCase).enabled);
}

TEST_F(MainMenusTest, TheToggleRuleAndItsSpecialItems) {
  struct Case {
    int id;
    uint8_t* live;
  };
  const Case cases[] = {{9808, &gl_LOOSE_SPLIT}, {9905, &gl_CONTEXT_CASE_SENSITIVE}, {9850, &gl_MISSING_LIST_IS_NOT_NUMBERED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const bool before = windows.menu_item(hBig, c.id).checked;
    *c.live = before ? 1 : 0;
    ASSERT_TRUE(windows.choose(hBig, c.id));
    EXPECT_EQ(windows.menu_item(hBig, c.id).checked, !before);
    EXPECT_EQ(*c.live, before ? 0 : 1);
  }
  // The punctuation check keeps the user's choice in its second copy.
  gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save = 1;
  reopen();
  ASSERT_TRUE(windows.choose(hBig, kItemCheckPunctuation));
  EXPECT_EQ(gl_CHECK_PUNCTUATION, 0);
  EXPECT_EQ(gl_CHECK_PUNCTUATION_save, 0);
  // The stress mode shows and hides the concatenation buttons.
  gl_STRESS_MODE = 0;
  b_glob[size_t(list_tables::b_list_row("b_S3_bulk"))].count = 1;
  reopen();
  EXPECT_FALSE(windows.item_shown(hBig, kBigConcatFast));
  ASSERT_TRUE(windows.choose(hBig, kItemStressMode));
  EXPECT_EQ(gl_STRESS_MODE, 1);
  for (int id : {kBigConcatFast, kBigConcatClitic, kBigConcatPref}) EXPECT_TRUE(windows.item_shown(hBig, id)) << id;
  // Toggling changes no pane and starts no run.
  EXPECT_EQ(gl_main_runs, 0);
}

TEST_F(MainMenusTest, TheSpeechSubmenuCutsTheTextIntoPhrases) {
  b_glob[size_t(list_tables::b_list_row("b_S3_bulk"))].count = 1;
  reopen();
  ASSERT_TRUE(exists(kItemExportPhrases));
  EXPECT_TRUE(windows.menu_item(hBig, kItemExportPhrases).enabled);
  hBigReRight->set_text(u"Едно, две.");
  auto& boxes = p::default_message_box_host();
  boxes.clear();
  gl_STRESS_MODE = 0;
  ASSERT_TRUE(windows.choose(hBig, kItemExportPhrases));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  EXPECT_FALSE(std::filesystem::exists(dir_alt / "tts"));
  boxes.clear();
  gl_STRESS_MODE = 1;
  // The pause clips the speech texts name, where the start folder keeps
  // them: the parts are rendered with them.
  const std::vector<uint8_t> silence = [] {
    const auto header = wav_header(960);
    std::vector<uint8_t> b(header.begin(), header.end());
    b.resize(b.size() + 960);
    return b;
  }();
  for (const std::string& folder : {gl_dir_wav77, gl_dir_wav78})
    for (const auto* codes : {&pause_clip_codes().wav77, &pause_clip_codes().wav78})
      for (std::string_view code : *codes)
        std::ofstream(std::filesystem::path(cp1251::to_utf8(folder)) / (std::string(code) + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(silence.data()), std::streamsize(silence.size()));
  ASSERT_TRUE(windows.choose(hBig, kItemExportPhrases));
  EXPECT_TRUE(std::filesystem::is_directory(dir_alt / "tts" / "_FILE"));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Info!");
}

TEST_F(MainMenusTest, AModuleAtCreationSwitchesThePunctuationCheckOff) {
  gl_CHECK_PUNCTUATION = gl_CHECK_PUNCTUATION_save = 1;
  gl_MACHINE_TRANSLATION = 1;
  reopen();
  EXPECT_FALSE(windows.menu_item(hBig, kItemCheckPunctuation).checked);
  EXPECT_EQ(gl_CHECK_PUNCTUATION, 0);
  EXPECT_EQ(gl_CHECK_PUNCTUATION_save, 0);
}

TEST_F(MainMenusTest, TheCorpusSearchFollowsItsTick) {
  c_glob[0].count = 1;
  gl_CORPUS_TRANSLATION = 1;
  reopen();
  EXPECT_TRUE(windows.menu_item(hBig, kItemCorpusSearch).checked);
  EXPECT_EQ(gl_corpus_search_on, 1);
  gl_CORPUS_TRANSLATION = 0;
  reopen();
  EXPECT_EQ(gl_corpus_search_on, 0);
}

TEST_F(MainMenusTest, ControlsByEditionModeAndData) {
  // Ordinary user, no audio lists: curation and audio buttons hidden.
  EXPECT_FALSE(windows.item_shown(hBig, kBigAudioButton));
  EXPECT_FALSE(windows.item_shown(hBig, kBigAudioRead));
  EXPECT_FALSE(windows.item_shown(hBig, 1273));
  EXPECT_FALSE(windows.item_shown(hBig, kBigHard));
  EXPECT_TRUE(windows.item_shown(hBig, 1209));
  EXPECT_EQ(windows.item_text(hBig, kBigShowCustom), u"виж");
  EXPECT_EQ(windows.item_text(hBig, 1302), u"пос");
  EXPECT_EQ(windows.item_font(hBig, kBigReRight).points, gl_FONT_SIZE_RIGHT);
  // The buttons with their commands are live (the curation row too).
  for (int id : {1273, kBigNov, kBigNov2, kBigFindReplace, kBigInfo, kBigClear, kBigRefresh, kBigUndo, kBigShowCustom, kBigRealTime, 1209, 1311, kBigPaste, kBigMin})
    EXPECT_TRUE(windows.item_enabled(hBig, id)) << id;
  // One English audio index outside maintainer mode: "?" shows, "R" not.
  b_glob[size_t(list_tables::b_list_row("b_english_ao0"))].count = 1;
  reopen();
  EXPECT_TRUE(windows.item_shown(hBig, kBigAudioButton));
  EXPECT_FALSE(windows.item_shown(hBig, kBigAudioRead));
  // Without the speech engine's folders "?" carries the red bitmap; with
  // both, the green one.
  EXPECT_EQ(windows.item_swatches(hBig, kBigAudioButton), (std::vector<uint32_t>{kAudioRed}));
  const std::string customdic = gl_dir_customdic, wav77 = gl_dir_wav77;
  gl_dir_customdic = dir_altA + "customdic";
  gl_dir_wav77 = dir_altA + "wav77";
  reopen();
  EXPECT_EQ(windows.item_swatches(hBig, kBigAudioButton), (std::vector<uint32_t>{kAudioGreen}));
  gl_dir_customdic = customdic;
  gl_dir_wav77 = wav77;
  // Maintainer mode shows the curation buttons and "R".
  maintainer(true);
  reopen();
  EXPECT_TRUE(windows.item_shown(hBig, 1273));
  EXPECT_TRUE(windows.item_shown(hBig, kBigAudioRead));
  // English interface: the Bulgarian web buttons and the Latin box go.
  maintainer(false);
  gl_ENGLISH_VERSION = 1;
  reopen();
  for (int id : {kBigLatin, 1209, 1220, 1211, 1222, 1214, kBigColorRare}) EXPECT_FALSE(windows.item_shown(hBig, id)) << id;
  EXPECT_EQ(windows.item_text(hBig, kBigShowCustom), u"show");
}

TEST_F(MainMenusTest, ABadFontSaysSoAndTheWindowStillOpens) {
  opt[opt_row::FONT_NAME_LEFT].string_value = "";
  p::default_message_box_host().calls.clear();
  reopen();
  ASSERT_FALSE(p::default_message_box_host().calls.empty());
  EXPECT_EQ(p::default_message_box_host().calls.front().text, u"Bad Font");
  EXPECT_NE(hBigReLeft, nullptr);
}

TEST_F(MainMenusTest, CheckBoxesSetTheirOptionsWithoutARun) {
  add_run_phase({PhaseId::report_end, "count", [](TextRun&) {}});
  // "Реално време" off: edits start no run; on again: they do.
  gl_REAL_TIME = 1;
  reopen();
  ASSERT_TRUE(windows.item_checked(hBig, kBigRealTime));
  windows.click_check(hBig, kBigRealTime);
  EXPECT_EQ(gl_REAL_TIME, 0);
  hBigReRight->replace_selection(u"дума", true);
  EXPECT_EQ(gl_main_runs, 0);
  windows.click_check(hBig, kBigRealTime);
  hBigReRight->replace_selection(u" още", true);
  EXPECT_EQ(gl_main_runs, 1);
  // The rare-word box shows and hides the colour legend.
  const bool rare = windows.item_checked(hBig, kBigColorRare);
  windows.click_check(hBig, kBigColorRare);
  EXPECT_EQ(gl_COLOR_RARE, rare ? 0 : 1);
  EXPECT_EQ(windows.item_shown(hBig, kBigColors), !rare);
  // "On" gives the result list change, mouse and selection notices.
  windows.click_check(hBig, kBigActive);
  EXPECT_EQ(hBigReLeft->event_mask(), gl_BIG_ACTIVE ? 0x000A0001u : 0u);
  // "Главни букви" sets its copy and gives the text pane the focus.
  gl_SPELL_UPPERCASE = 0;
  windows.set_item_checked(hBig, kBigUppercase, false);
  hReFocus = hBigReLeft;
  windows.click_check(hBig, kBigUppercase);
  EXPECT_EQ(gl_SPELL_UPPERCASE, 1);
  EXPECT_EQ(hReFocus, hBigReRight);
  EXPECT_EQ(gl_main_runs, 1);
}

// ------------------------------------------------------------ frame

struct Frame {
  p::MemoryWindowHost& w = p::default_window_host();
  void mouse(unsigned msg, unsigned keys, int x, int y) { w.send(hBig, msg, keys, p::make_point(x, y)); }
  p::Rect rect(int id) const { return w.item_rect(hBig, id); }
};

TEST_F(MainMenusTest, GesturesCancelAndNudge) {
  Frame f;
  windows.move_window(hBig, 0, 0, 1000, 646);
  struct Case {
    const char* name;
    unsigned msg, keys;
    uint8_t cancel;
  };
  const Case cases[] = {{"Ctrl+click", p::WM_LBUTTONUP, p::MK_CONTROL, 1},
                        {"Ctrl+Shift+click", p::WM_LBUTTONUP, p::MK_CONTROL | p::MK_SHIFT, 0},
                        {"middle click", p::WM_MBUTTONUP, 0, 1},
                        {"plain click", p::WM_LBUTTONUP, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gl_cancel = 0;
    f.mouse(c.msg, c.keys, 5, 5);
    EXPECT_EQ(gl_cancel, c.cancel);
  }
  const int width = f.rect(kBigReLeft).width(), text_left = f.rect(kBigReRight).left;
  for (int i = 0; i < 5; ++i) f.mouse(p::WM_LBUTTONUP, p::MK_SHIFT, 5, 5);
  EXPECT_EQ(f.rect(kBigReLeft).width(), width - 10);
  EXPECT_EQ(f.rect(kBigReRight).left, text_left - 10);
  EXPECT_EQ(f.rect(kBigReBot).left, text_left - 10);
  f.mouse(p::WM_RBUTTONUP, p::MK_SHIFT, 5, 5);
  EXPECT_EQ(f.rect(kBigReLeft).width(), width - 8);
  windows.move_window(hBig, 0, 0, 1001, 646);  // a resize undoes the nudges
  windows.move_window(hBig, 0, 0, 1000, 646);
  EXPECT_EQ(f.rect(kBigReLeft).width(), width);
}

TEST_F(MainMenusTest, SplitterDragsStoreTheirShares) {
  Frame f;
  windows.move_window(hBig, 0, 0, 1000, 646);
  p::Rect left = f.rect(kBigReLeft);
  // A press beside the strips starts nothing.
  f.mouse(p::WM_LBUTTONDOWN, p::MK_LBUTTON, left.right + 10, left.top + 50);
  f.mouse(p::WM_LBUTTONUP, 0, left.right + 100, left.top + 50);
  EXPECT_DOUBLE_EQ(gl_big_left_ratio, 0.4);
  // The vertical splitter dragged 100 pixels right.
  f.mouse(p::WM_MOUSEMOVE, 0, left.right + 1, left.top + 50);
  EXPECT_EQ(windows.cursor(hBig), p::Cursor::size_we);
  f.mouse(p::WM_LBUTTONDOWN, p::MK_LBUTTON, left.right + 1, left.top + 50);
  EXPECT_EQ(windows.drag_bar(hBig), (p::Rect{left.right, left.top, left.right + 3, left.bottom}));
  f.mouse(p::WM_MOUSEMOVE, p::MK_LBUTTON, left.right + 101, left.top + 50);
  // The dotted bar follows the mouse; the panes wait for the release.
  EXPECT_EQ(windows.drag_bar(hBig), (p::Rect{left.right + 100, left.top, left.right + 103, left.bottom}));
  EXPECT_EQ(f.rect(kBigReLeft).width(), left.width());
  f.mouse(p::WM_MOUSEMOVE, p::MK_LBUTTON | p::MK_SHIFT, left.right + 300, left.top + 50);  // not followed
  EXPECT_EQ(windows.drag_bar(hBig)->left, left.right + 100);
  f.mouse(p::WM_LBUTTONUP, 0, left.right + 300, left.top + 50);
  EXPECT_FALSE(windows.drag_bar(hBig).has_value());
  EXPECT_EQ(f.rect(kBigReLeft).width(), left.width() + 100);
  EXPECT_EQ(gl_xSizing, 0);
  EXPECT_EQ(windows.cursor(hBig), p::Cursor::arrow);
  // The horizontal splitter dragged to the very top: 4 % of the free height.
  p::Rect text = f.rect(kBigReRight);
  f.mouse(p::WM_LBUTTONDOWN, p::MK_LBUTTON, text.left + 20, text.bottom + 1);
  EXPECT_EQ(windows.cursor(hBig), p::Cursor::size_ns);
  f.mouse(p::WM_MOUSEMOVE, p::MK_LBUTTON, text.left + 20, 0);
  EXPECT_EQ(windows.drag_bar(hBig), (p::Rect{text.left, -1, text.right, 2}));
  f.mouse(p::WM_LBUTTONUP, 0, text.left + 20, 0);
  EXPECT_FALSE(windows.drag_bar(hBig).has_value());
  const int free_h = 646 - 22 - 67;
  EXPECT_EQ(f.rect(kBigReRight).height(), int(0.04 * free_h));
  EXPECT_NEAR(gl_big_right_ratio, double(int(0.04 * free_h)) / free_h, 1e-12);
  // Later size changes keep the shares.
  windows.move_window(hBig, 0, 0, 1200, 646);
  EXPECT_EQ(f.rect(kBigReRight).height(), int(0.04 * free_h));
  // A new window starts from the default shares.
  reopen();
  windows.move_window(hBig, 0, 0, 1000, 646);
  EXPECT_EQ(f.rect(kBigReLeft).width(), left.width());
}

TEST_F(MainMenusTest, ActivationGivesTheFocusBack) {
  hReFocus = hBigReBot;
  windows.send(hBig, p::WM_ACTIVATE, p::WA_INACTIVE);
  EXPECT_EQ(gl_hReFocus_lose, hBigReBot);
  gl_SPELLING_MODE = 0;
  hReFocus = nullptr;
  windows.send(hBig, p::WM_ACTIVATE, p::WA_CLICKACTIVE);
  EXPECT_EQ(gl_SPELLING_MODE, 1);
  EXPECT_EQ(hReFocus, hBigReBot);
  // A pane of another window is not given back: the result list is.
  gl_hReFocus_lose = nullptr;
  hReFocus = nullptr;
  windows.send(hBig, p::WM_ACTIVATE, p::WA_ACTIVE);
  EXPECT_EQ(hReFocus, hBigReLeft);
}

// Esc with the text pane focused and nothing running does nothing: no
// "(cancel)", and no question of the old-voice option at the next keys.
// While a job runs, or with the focus elsewhere, it is the cancel command.
TEST_F(MainMenusTest, EscInTheIdleTextPaneDoesNothing) {
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  add_run_phase({PhaseId::report_end, "count", [](TextRun&) {}});
  gl_OLD_ILVR = 1;
  SetFocusWB(hBigReRight);
  EXPECT_TRUE(windows.press_key(int(p::VK_ESCAPE)));
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"");
  boxes.clear();
  hBigReRight->replace_selection(u"т", true);
  hBigReRight->replace_selection(u"е", true);
  EXPECT_TRUE(boxes.calls.empty());
  EXPECT_EQ(gl_main_runs, 2);

  // While a job runs (it gave the pump its cancel flag), Esc there cancels.
  std::uint8_t job_flag = 0;
  p::event_pump().set_cancel_flag(&job_flag);
  EXPECT_TRUE(windows.press_key(int(p::VK_ESCAPE)));
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"(cancel)");
  EXPECT_TRUE(windows.press_key(int(p::VK_ESCAPE)));
  EXPECT_EQ(gl_cancel, 0);
  p::event_pump().set_cancel_flag(nullptr);

  // The result list focused: the cancel mode comes on.
  SetFocusWB(hBigReLeft);
  EXPECT_TRUE(windows.press_key(int(p::VK_ESCAPE)));
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"(cancel)");
  gl_OLD_ILVR = gl_cancel = 0;
}

TEST_F(MainMenusTest, TheCancelCommandTogglesItsLabel) {
  SetFocusWB(hBigReLeft);  // Esc in the idle text pane is no cancel
  windows.command(hBig, kCancelCommand);
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"(cancel)");
  windows.command(hBig, kCancelCommand);
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"");
  EXPECT_EQ(gl_cancel_BG_in_c, 0);
  // While the reverse search runs, Esc also stops it.
  fg_BG_in_c_running = 1;
  windows.command(hBig, kCancelCommand);
  EXPECT_EQ(gl_cancel_BG_in_c, 1);
  fg_BG_in_c_running = gl_cancel_BG_in_c = 0;
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// The stress passes: a stand-in stress pass that capitalises the first
// small "a" of the text, so each pass changes one letter or nothing.
std::vector<std::string>* g_tags = nullptr;

void capitalise_first_a(TextRun& run) {
  if (g_tags) g_tags->push_back(run.tag);
  if (!run.stress_out) return;
  std::string t = run.text;
  if (size_t at = t.find('a'); at != std::string::npos) t[at] = 'A';
  run.stress_out->append("", t);
}
void record_report(TextRun& run) {
  if (g_tags) g_tags->push_back(run.tag + " = " + run.text);
}

TEST_F(MainMenusTest, StressPassesEndWhenAPassChangesNothing) {
  std::vector<std::string> tags;
  g_tags = &tags;
  add_run_phase({PhaseId::clause_stress, "stand-in", capitalise_first_a});
  add_run_phase({PhaseId::report_end, "record", record_report});
  gl_STRESS_MODE = gl_AUTO_STRESS = 1;
  struct Case {
    std::u16string text, shown;
    std::vector<std::string> tags;
  };
  const std::string report = kTagMainReport;
  const Case cases[] = {
      {u"bb", u"bb", {kTagStress1, report + " = bb"}},
      {u"ab", u"Ab", {kTagStress1, kTagStress2, report + " = Ab"}},
      {u"aa", u"AA", {kTagStress1, kTagStress2, report + " = AA"}},
      {u"aa\t$id = 7", u"AA", {kTagStress1, kTagStress2, report + " = AA"}},  // cut at the marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    tags.clear();
    hBigReRight->set_text(c.text);  // set_text sends the change notice
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(p::get_text(hBigReRight), c.shown);
    const std::string shown(c.shown.begin(), c.shown.end());
    EXPECT_EQ(gl_fg_stress_crc, crc32c(shown.data(), shown.size()));
    EXPECT_EQ(hBigReRight->event_mask(), 0x41A0011u);
  }
  g_tags = nullptr;
}

// A stress output that is cut or refused never replaces the text: the
// pane keeps what the user had, and the box says why.
class StressCutTest : public MainMenusTest {
 protected:
  void SetUp() override {
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000");  // the settings file stays sorted
    d.setting("MAX_WORDS_IN_FILE", "2048");  // the main table holds 1,022 tokens
    MainMenusTest::SetUp();
    p::default_message_box_host().clear();
    gl_STRESS_MODE = gl_AUTO_STRESS = 1;
  }
  void TearDown() override {
    gl_STRESS_MODE = gl_AUTO_STRESS = 0;
    MainMenusTest::TearDown();
  }
};

// Stress output that overflows any buffer: the text three times over.
void triple_text(TextRun& run) {
  if (g_tags) g_tags->push_back(run.tag);
  if (run.stress_out) run.stress_out->append("", run.text + run.text + run.text);
}

TEST_F(StressCutTest, ATextLargerThanTheTokenTableKeepsItsText) {
  std::vector<std::string> tags;
  g_tags = &tags;
  add_run_phase({PhaseId::clause_stress, "stand-in", capitalise_first_a});
  add_run_phase({PhaseId::report_end, "record", record_report});
  std::u16string words;
  for (int i = 0; i < 1100; ++i) words += u"a ";
  hBigReRight->set_text(words);
  EXPECT_EQ(p::get_text(hBigReRight), words);
  ASSERT_EQ(p::default_message_box_host().calls.size(), 1u);
  EXPECT_NE(p::default_message_box_host().calls[0].text.find(u"MAX_WORDS_IN_FILE"), std::u16string::npos);
  // Pass 1 stopped at the table; no pass and no report run came after it.
  EXPECT_EQ(tags, std::vector<std::string>{});
  const std::string shown = cp1251::from_utf16(words);
  EXPECT_EQ(gl_fg_stress_crc, crc32c(shown.data(), shown.size()));
  EXPECT_EQ(hBigReRight->event_mask(), 0x41A0011u);
  // A text that fits is stressed as before.
  hBigReRight->set_text(u"ab");
  EXPECT_EQ(p::get_text(hBigReRight), u"Ab");
  g_tags = nullptr;
}

TEST_F(MainMenusTest, AStressOutputCutAtItsBufferKeepsTheText) {
  std::vector<std::string> tags;
  g_tags = &tags;
  gl_STRESS_MODE = gl_AUTO_STRESS = 1;
  p::default_message_box_host().clear();
  add_run_phase({PhaseId::clause_stress, "stand-in", triple_text});
  add_run_phase({PhaseId::report_end, "record", record_report});
  // Three times the text passes the buffer's 1.3 times + 32,768 bytes.
  const std::string plain = "a, b. " + std::string(39994, 'b');
  const std::u16string text = cp1251::to_utf16(plain);
  hBigReRight->set_text(text);
  EXPECT_EQ(p::get_text(hBigReRight), text);
  ASSERT_EQ(p::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(p::default_message_box_host().calls[0].caption, u"Oops!");
  EXPECT_EQ(p::default_message_box_host().calls[0].text,
            u"The stressed text is longer than its buffer (84768 bytes). The text stays as it is, "
            u"without stress marks.");
  // The report run reads the text the user has.
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0], kTagStress1);
  EXPECT_EQ(tags[1], std::string(kTagMainReport) + " = " + plain);
  g_tags = nullptr;
  gl_STRESS_MODE = gl_AUTO_STRESS = 0;
}

TEST_F(MainMenusTest, TheSpeechPreparationItemsWriteThePreparedText) {
  b_glob[size_t(list_tables::b_list_row("b_S3_bulk"))].count = 1;
  reopen();
  for (int id : {kItemPrepareNumbers, kItemPrepareAbbreviations}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(exists(id));
    EXPECT_TRUE(windows.menu_item(hBig, id).enabled);
  }
  hBigReRight->replace_selection(u"Денят 5% и т. н.", true);
  auto written = [] {
    std::ifstream in(start_dir / "NEW.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return cp1251::to_utf8(s.str());
  };
  p::default_message_box_host().clear();
  windows.command(hBig, kItemPrepareNumbers);
  EXPECT_EQ(written(), "Денят пет% и т. н.");
  windows.command(hBig, kItemPrepareAbbreviations);
  EXPECT_EQ(written(), "Денят 5 процента и така нататък.");
  ASSERT_EQ(p::default_message_box_host().calls.size(), 2u);
  EXPECT_EQ(p::default_message_box_host().calls[1].caption, u"Done!");
  EXPECT_EQ(p::default_message_box_host().calls[1].text, u"Готово! Генерираният файл е:\r NEW.txt");
  EXPECT_EQ(hBigReRight->get_text(), u"Денят 5% и т. н.") << "the pane keeps its text";
}

TEST_F(MainMenusTest, CancelModeRunsOnceFastAndTheOldVoiceQuestionCanStopIt) {
  std::vector<std::string> tags;
  g_tags = &tags;
  add_run_phase({PhaseId::report_end, "record", record_report});
  hBigReRight->replace_selection(u"дума", true);
  ASSERT_EQ(tags.size(), 1u);
  // Cancel mode outside the stress mode: one fast run, then ordinary ones.
  gl_cancel = 1;
  windows.command(hBig, kBigRefresh);
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(tags.size(), 1u) << "the fast run has no report";
  windows.command(hBig, kBigRefresh);
  EXPECT_EQ(tags.size(), 2u);
  // With the old voice on, answering No leaves everything as it was.
  gl_cancel = gl_OLD_ILVR = 1;
  p::default_message_box_host().answers.push_back(p::IDNO);
  const int runs = gl_main_runs;
  windows.command(hBig, kBigRefresh);
  EXPECT_EQ(gl_main_runs, runs);
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(hBigReRight->event_mask(), 0x41A0011u);
  g_tags = nullptr;
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(MainMenusTest, KeysReachTheMainWindowWhileNoDictionaryWindowExists) {
  add_run_phase({PhaseId::report_end, "count", [](TextRun&) {}});
  hBigReRight->replace_selection(u"текст", true);
  ASSERT_EQ(gl_main_runs, 1);
  EXPECT_TRUE(windows.press_key(int(p::VK_F1) + 4));  // F5 runs the text again
  EXPECT_EQ(gl_main_runs, 2);
  SetFocusWB(hBigReLeft);  // Esc in the idle text pane does nothing
  EXPECT_TRUE(windows.press_key(int(p::VK_ESCAPE)));
  EXPECT_EQ(gl_cancel, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"(cancel)");
  hReFocus = hBigReLeft;
  EXPECT_TRUE(windows.press_key('O', p::kAccelCtrl));
  EXPECT_EQ(hReFocus, hBigReRight);
  // The maintainer's keys are not in the ordinary table.
  EXPECT_FALSE(windows.press_key(int(p::VK_F1) + 11));
  EXPECT_FALSE(windows.press_key('O'));
  auto has = [](const std::vector<p::Accelerator>& t, int key, unsigned mods) {
    for (const p::Accelerator& a : t)
      if (a.key == key && a.modifiers == mods) return a.command;
    return 0;
  };
  const auto ordinary = accelerator_table(false), maintainers = accelerator_table(true);
  EXPECT_EQ(ordinary.size(), 6u);
  EXPECT_EQ(has(maintainers, int(p::VK_F1) + 11, 0), 40041);
  EXPECT_EQ(has(maintainers, int(p::VK_F1) + 8, p::kAccelCtrl | p::kAccelAlt | p::kAccelShift), 40052);
  EXPECT_EQ(has(maintainers, int(p::VK_F1), 0), 40023);
  EXPECT_EQ(has(maintainers, int(p::VK_F1) + 4, 0), kAccelRefresh);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(MainMenusTest, TheStripUnderTheResultListStopsARunningSearch) {
  windows.move_window(hBig, 0, 0, 1000, 646);
  const p::Rect left = windows.item_rect(hBig, kBigReLeft);
  auto move_to = [&](int x, int y) { windows.send(hBig, p::WM_MOUSEMOVE, 0, p::make_point(x, y)); };
  windows.set_item_text(hBig, kBigLabel, u"status");
  move_to(left.left + 5, left.bottom + 5);  // no search runs: nothing
  EXPECT_EQ(gl_cancel_rtf, 0);
  EXPECT_EQ(windows.item_text(hBig, kBigLabel), u"status");
  fg_rtf_running = 1;
  move_to(left.right + 20, left.bottom + 5);  // right of the list: nothing
  EXPECT_EQ(gl_cancel_rtf, 0);
  move_to(left.left + 5, left.bottom + 5);
  EXPECT_EQ(gl_cancel_rtf, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabel), u"CANCELED!");
  // The Bulgarian search of the translation sets only in maintainer mode.
  fg_BG_in_c_running = 1;
  move_to(left.left + 5, left.bottom + 5);
  EXPECT_EQ(gl_cancel_BG_in_c, 0);
  maintainer(true);
  move_to(left.left + 5, left.bottom + 5);
  EXPECT_EQ(gl_cancel_BG_in_c, 1);
}

}  // namespace
}  // namespace wb
