// The dictionary window's commands that ask a platform dialog (Font, the
// input file's "...") on the in-memory host with scripted answers, and its
// Esc while a reverse search runs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "dictionary/reverse_search.h"
#include "platform/event_pump.h"
#include "platform/file_chooser.h"
#include "platform/font_dialog.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "tests/shell/dictionary_window_fixture.h"

namespace wb::testing_dictionary {
namespace {

namespace p = platform;

constexpr int kPanes[] = {1109, 1047, 1079, 1051, 1048, 1095, 1050, 1111, 1061, 1043};

class DictionaryDialogs : public DictionaryWindowFixture {
 protected:
  p::ScriptedFontDialog& fonts = p::default_font_dialog();
  p::ScriptedFileChooser& files = p::default_file_chooser();
};

TEST_F(DictionaryDialogs, FontItemIsLiveAndStartsFromThePaneFont) {
  start();
  EXPECT_TRUE(windows.menu_item(hMain, kItemFont).enabled);
  const p::FontSpec start_font = windows.item_font(hMain, kAddReShort);
  ASSERT_EQ(start_font.face, u"Microsoft Sans Serif");
  EXPECT_EQ(hFont, start_font);

  const p::FontSpec serif{u"DejaVu Serif", 14, 700, true, true, false};
  fonts.answers = {serif, std::nullopt};
  ASSERT_TRUE(windows.choose(hMain, kItemFont));
  ASSERT_TRUE(windows.choose(hMain, kItemFont));
  ASSERT_EQ(fonts.calls.size(), 2u);
  EXPECT_EQ(fonts.calls[0].owner, hMain);
  EXPECT_EQ(fonts.calls[0].initial, start_font);
  EXPECT_EQ(fonts.calls[1].initial, serif) << "the second dialog opens on the font chosen first";
}

// Each answer of the dialog, and what the window's panes, its buttons and
// the main window's panes have afterwards.
TEST_F(DictionaryDialogs, FontAnswers) {
  struct Case {
    const char* name;
    std::optional<p::FontSpec> answer;
    bool changes;
    bool bad_font_box;
  };
  const p::FontSpec big{u"DejaVu Sans", 16, 400, false, false, true};
  const Case cases[] = {
      {"OK", big, true, false},
      {"cancel", std::nullopt, false, false},
      {"size 0", p::FontSpec{u"DejaVu Sans", 0, 400}, false, true},
      {"face of 32 characters", p::FontSpec{std::u16string(32, u'F'), 10, 400}, false, true},
  };
  start();
  ASSERT_TRUE(windows.choose(hMain, kItemCopyToMain));  // the main window is open
  ASSERT_NE(hBig, 0u);
  const p::FontSpec main_font = windows.item_font(hBig, kBigReRight);
  const p::FontSpec button_font = windows.item_font(hMain, 1157);
  const p::FontSpec before = hFont;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hFont = before;
    set_dictionary_pane_font(hMain);
    boxes.clear();
    fonts.answers = {c.answer};
    windows.choose(hMain, kItemFont);
    const p::FontSpec expected = c.changes ? *c.answer : before;
    EXPECT_EQ(hFont, expected);
    for (int id : kPanes) EXPECT_EQ(windows.item_font(hMain, id), expected) << "pane " << id;
    EXPECT_EQ(windows.item_font(hMain, 1157), button_font) << "the buttons keep their font";
    EXPECT_EQ(windows.item_font(hBig, kBigReRight), main_font) << "the main window keeps its fonts";
    ASSERT_EQ(boxes.calls.size(), c.bad_font_box ? 1u : 0u);
    if (c.bad_font_box) {
      EXPECT_EQ(boxes.calls[0].text, u"Bad Font");
      EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
    }
  }
}

// The "file:" field shows the start folder's translate.txt when the
// settings give none or a Windows drive path (a setting of our own shows
// as it is: BrowseForTheInputFile).
TEST_F(DictionaryDialogs, TheInputFileFieldStartsInTheStartFolder) {
  d.setting("INPUT_FILE", "c:\\texts\\translate.txt");
  start();
  EXPECT_EQ(hAddReInputFile->get_text(), cp1251::utf8_to_utf16((d.start_dir() / "translate.txt").string()));
}

// "..." asks for an existing text file from the root folder; the chosen
// path goes whole into the input-file field, a cancel keeps the field.
TEST_F(DictionaryDialogs, BrowseForTheInputFile) {
  struct Case {
    const char* name;
    std::optional<std::u16string> answer;
    std::u16string field;
  };
  const std::u16string deep = u"/data/" + std::u16string(300, u'x') + u"/list.txt";
  d.setting("INPUT_FILE", "/home/me/words.txt");
  maintainer();
  start();
  ASSERT_TRUE(windows.item_enabled(hMain, kAddBrowseInputFile));
  ASSERT_EQ(hAddReInputFile->get_text(), u"/home/me/words.txt");
  const Case cases[] = {
      {"cancel", std::nullopt, u"/home/me/words.txt"},
      {"a file", u"/srv/списък.txt", u"/srv/списък.txt"},
      {"a path over 260 characters", deep, deep},
      {"cancel after a choice", std::nullopt, deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.clear();
    files.answers = {c.answer};
    windows.click(hMain, kAddBrowseInputFile);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.owners[0], hMain);
    EXPECT_EQ(hAddReInputFile->get_text(), c.field);
  }
  const p::FileDialogRequest& r = files.requests[0];
  EXPECT_EQ(r.filters, (std::vector<p::FileFilter>{{u"Text Files (*.txt)", u"*.txt"}, {u"All Files (*.*)", u"*.*"}}));
  EXPECT_EQ(r.folder, u"/");
  EXPECT_EQ(r.default_extension, u"txt");
  EXPECT_FALSE(r.save);
  EXPECT_EQ(dir_fl, u"/home/me/words.txt") << "the setting's copy stays";
}

TEST_F(DictionaryDialogs, BrowseButtonIsGreyOutsideMaintainerMode) {
  start();
  windows.click(hMain, kAddBrowseInputFile);
  EXPECT_TRUE(files.requests.empty());
}

// The window's Esc and its Cancel button stop a reverse search that pumps
// messages: the search takes no message after the one that cancelled it.
TEST_F(DictionaryDialogs, EscAndCancelStopARunningReverseSearch) {
  struct Case {
    const char* name;
    std::function<void()> press;
  };
  start();
  ASSERT_TRUE(windows.choose(hMain, kItemCopyToMain));
  const Case cases[] = {
      {"Esc", [] { p::default_window_host().press_key(p::VK_ESCAPE); }},
      {"Cancel button", [] { p::default_window_host().click(hMain, kAddCancel); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gl_cancel = 0;
    p::MemoryEventPump& pump = p::default_event_pump();
    pump.clear();
    bool later_taken = false;
    pump.post(c.press);
    pump.post([&] { later_taken = true; });
    p::MemoryRichPane out;
    search_BG_in_c_word(cp1251::from_utf8("котка").c_str(), nullptr, &out);
    EXPECT_FALSE(later_taken);
    EXPECT_EQ(pump.pending(), 1u);
    EXPECT_EQ(fg_BG_in_c_running, 0);
    EXPECT_EQ(gl_cancel_BG_in_c, 0) << "the search took its cancel request";
    EXPECT_EQ(gl_cancel, 1);
    EXPECT_TRUE(p::status_labels().text(hBig, kBigStatusLine).starts_with(u"BG CANCELED!"));
    pump.clear();
  }
  // Without a search running, Esc asks nothing of it.
  gl_cancel = 0;
  SetFocusWB(hAddReShort);  // Esc in the idle text pane would do nothing at all
  windows.press_key(p::VK_ESCAPE);
  EXPECT_EQ(gl_cancel_BG_in_c, 0);
  EXPECT_EQ(gl_cancel, 1);
}

}  // namespace
}  // namespace wb::testing_dictionary
