// The main window's font items on the in-memory window host: which font the
// dialog starts from, which panes take the answer, and what a cancel or a
// font that cannot be made leaves.
#include <gtest/gtest.h>

#include <optional>

#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/font_dialog.h"
#include "platform/window_host.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_font.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/dictionary_window_fixture.h"
#include "tests/shell/main_window_fixture.h"

namespace wb {
namespace {

namespace p = platform;

class MainWindowFont : public testing_main::MainWindowFixture {
 protected:
  p::ScriptedFontDialog& fonts = p::default_font_dialog();
  const p::FontSpec serif{u"DejaVu Serif", 14, 700, true, false, false};
  const p::FontSpec mono{u"DejaVu Sans Mono", 11, 400, false, true, false};

  void SetUp() override {
    MainWindowFixture::SetUp();
    fonts.clear();
  }
  void TearDown() override {
    fonts.clear();
    MainWindowFixture::TearDown();
  }
  p::FontSpec font(int id) const { return windows.item_font(hBig, id); }
};

TEST_F(MainWindowFont, ItemsAreLive) {
  for (int id : {kItemFontAll, kItemFontCurrent, kItemFontBottom8})
    EXPECT_TRUE(windows.menu_item(hBig, id).enabled) << id;
}

// 9794: every pane of the main window takes the font, which becomes the
// shared font; the panes' own variables stay, so a later 9795 starts from
// the pane's own font.
TEST_F(MainWindowFont, AllPanesTakeTheSharedFont) {
  const p::FontSpec right_before = hFontRight;
  ASSERT_EQ(font(kBigReRight), right_before);
  fonts.answers = {serif};
  ASSERT_TRUE(windows.choose(hBig, kItemFontAll));
  ASSERT_EQ(fonts.calls.size(), 1u);
  EXPECT_EQ(fonts.calls[0].owner, hBig);
  for (int id : {kBigReLeft, kBigReRight, kBigReBot}) EXPECT_EQ(font(id), serif) << id;
  EXPECT_EQ(hFont, serif);
  EXPECT_EQ(hFontRight, right_before);

  hReFocus = hBigReRight;
  fonts.answers = {mono};
  ASSERT_TRUE(windows.choose(hBig, kItemFontCurrent));
  ASSERT_EQ(fonts.calls.size(), 2u);
  EXPECT_EQ(fonts.calls[1].initial, right_before) << "the pane's own font, not the shared one";
  EXPECT_EQ(font(kBigReRight), mono);
  EXPECT_EQ(font(kBigReLeft), serif) << "the other panes keep theirs";
  EXPECT_EQ(hFontRight, mono);
  EXPECT_EQ(hFont, serif);
}

// 9795 on each pane of the main window, and the answers that change nothing.
TEST_F(MainWindowFont, CurrentPaneAnswers) {
  struct Case {
    const char* name;
    std::optional<p::FontSpec> answer;
    bool changes;
    bool bad_font_box;
  };
  const Case cases[] = {
      {"OK", mono, true, false},
      {"cancel", std::nullopt, false, false},
      {"size 0", p::FontSpec{u"DejaVu Sans", 0, 400}, false, true},
      {"face of 32 characters", p::FontSpec{std::u16string(32, u'F'), 10, 400}, false, true},
  };
  struct PaneCase {
    int id;
    Pane pane;
    p::FontSpec* variable;
  };
  const PaneCase panes[] = {{kBigReLeft, hBigReLeft, &hFontLeft},
                            {kBigReRight, hBigReRight, &hFontRight},
                            {kBigReBot, hBigReBot, &hFontBot}};
  for (const PaneCase& pc : panes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << pc.id << " " << c.name);
      const p::FontSpec before = *pc.variable;
      const p::FontSpec shared = hFont;
      boxes.clear();
      fonts.clear();
      fonts.answers = {c.answer};
      hReFocus = pc.pane;
      windows.choose(hBig, kItemFontCurrent);
      ASSERT_EQ(fonts.calls.size(), 1u);
      EXPECT_EQ(fonts.calls[0].initial, before);
      const p::FontSpec expected = c.changes ? *c.answer : before;
      EXPECT_EQ(*pc.variable, expected);
      EXPECT_EQ(hFont, shared) << "the shared font stays";
      ASSERT_EQ(boxes.calls.size(), c.bad_font_box ? 1u : 0u);
      if (c.bad_font_box) {
        EXPECT_EQ(boxes.calls[0].text, u"Bad Font");
        EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
      }
      // Restore the pane for the next case.
      *pc.variable = before;
      windows.set_item_font(hBig, pc.id, before);
    }
  }
}

// 9796: 8 points for the bottom pane; its variable keeps the older font.
TEST_F(MainWindowFont, BottomPaneEightPoints) {
  const p::FontSpec bot_before = hFontBot;
  ASSERT_TRUE(windows.choose(hBig, kItemFontBottom8));
  EXPECT_EQ(font(kBigReBot), (p::FontSpec{u"Microsoft Sans Serif", 8, 500}));
  EXPECT_EQ(hFontBot, bot_before);
  EXPECT_TRUE(fonts.calls.empty()) << "no dialog";
  EXPECT_TRUE(boxes.calls.empty());
  hReFocus = hBigReBot;
  fonts.answers = {std::nullopt};
  windows.choose(hBig, kItemFontCurrent);
  ASSERT_EQ(fonts.calls.size(), 1u);
  EXPECT_EQ(fonts.calls[0].initial, bot_before);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

namespace p = platform;

// 9795 while a pane of the dictionary window is current changes that pane
// and the shared font; the main window's panes keep theirs.
class MainWindowFontFromDictionary : public testing_dictionary::DictionaryWindowFixture {};

TEST_F(MainWindowFontFromDictionary, CurrentPaneOfTheDictionaryWindow) {
  p::ScriptedFontDialog& fonts = p::default_font_dialog();
  fonts.clear();
  start();
  ASSERT_TRUE(windows.choose(hMain, kItemCopyToMain));  // the main window is open
  ASSERT_NE(hBig, 0u);
  const p::FontSpec main_right = windows.item_font(hBig, kBigReRight);
  const p::FontSpec serif{u"DejaVu Serif", 14, 700, true, false, false};
  hReFocus = hAddReShort;
  fonts.answers = {serif};
  ASSERT_TRUE(windows.choose(hBig, kItemFontCurrent));
  ASSERT_EQ(fonts.calls.size(), 1u);
  EXPECT_EQ(hFont, serif);
  EXPECT_EQ(windows.item_font(hMain, kAddReShort), serif);
  EXPECT_EQ(windows.item_font(hBig, kBigReRight), main_right);
  fonts.clear();
}

}  // namespace
}  // namespace wb
