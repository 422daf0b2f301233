// The concatenation entry tool: the phrase in key notation, the checks on
// it, and an entry made from the buttons and the popup.
#include "base/run_state.h"
#include "shell/windows/curation/concat_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_controls.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

TEST(ConcatPhrase, KeyNotationOfASelection) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  // Written in UTF-8: ¶ is the break mark 0xB6, › the tab mark 0x9B.
  const Case cases[] = {
      {"blanks squeezed", "  не  го   виждам ", "не го виждам"},
      {"line breaks, however many, are one mark", "ред\r\n\r\n\r\nдруг", "ред¶друг"},
      {"a tab", "а\tб", "а›б"},
      {"phrasing codes", "а,-,б ,,:в .-.г,.д", "а,б в г,д"},
      {"dashes and quotes", "а - б –в ”г”", "а — б —в “г“"},
      {"marks trimmed at both ends", "\r\n\tдума\r\n", "дума"},
      {"a no-break space is a blank", "а\u00A0б", "а б"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(concat_phrase(cp1251::from_utf8(c.in)), cp1251::from_utf8(c.out));
  }
}

class ConcatEntry : public testing_main::MainWindowFixture {
 protected:
  void SetUp() override {
    // A word of variable stress with its preferred stressed spelling.
    d.list("b_S3_bulk", {{"виждам", "ви`ждам"}}, {.packed = true});
    d.list("b_S3_prefer", {{"виждам", "ви`ждам"}}, {.packed = true});
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    gl_cancel = 0;
    MainWindowFixture::TearDown();
  }
  void select(std::u16string_view text) {
    const std::uint32_t mask = hBigReRight->set_event_mask(0);
    hBigReRight->set_text(text);
    hBigReRight->set_event_mask(mask);
    p::ex_set_sel(hBigReRight, 0, -1);
    hReFocus = hBigReRight;
  }
  std::string clipboard() {
    p::Clipboard& clip = p::clipboard();
    if (!clip.open(0)) return {};
    auto block = clip.get_data(p::CF_TEXT);
    clip.close();
    return block ? p::block_text_a(*block) : std::string();
  }
};

TEST_F(ConcatEntry, ThePopupCopiesThePhraseInKeyNotation) {
  select(u"не  го\r\nвиждам");
  ContextMenu(kContextConcatKey);
  const std::string br(1, '\xB6');
  EXPECT_EQ(clipboard(), std::string("не_го"_cp) + br + std::string("виждам не го"_cp) + br + std::string("виждам"_cp));
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(ConcatEntry, PhrasesTheToolRefuses) {
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string box;
  };
  const Case cases[] = {
      {"a slash between words", u"не / го", u"WRONG WHITE SPACE (/, 2F), SELECT AGAIN!"},
      {"nine words", u"а б в г д е ж з и", u"MORE THAN 8 WORDS IS NOT ALLOWED! TRY AGAIN (9)!\r\n\r\nа_б_в_г_д_е_ж_з_и"},
      {"one word", u"виждам", u"You can't add a single word to S_log_conc: \"виждам\"! (You can add it manually)"},
      {"nothing selected", u"", u"Нищо не е избрано! Опитайте отново!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    select(c.text);
    windows.send(hBig, p::WM_COMMAND, kBigConcatFast, 0);
    ASSERT_FALSE(boxes.calls.empty());
    EXPECT_EQ(boxes.calls.back().text, c.box);
  }
}

TEST_F(ConcatEntry, TheRightClickOnSameStoresThePreferredStress) {
  windows.show_window(hBig, p::SW_SHOW);
  windows.show_item(hBig, kBigConcatPref, true);
  select(u"не го виждам");
  const p::Rect r = windows.item_client_on_screen(hBig, kBigConcatPref);
  windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  const std::string line = clipboard();
  EXPECT_EQ(line.rfind("3не_го_виждам "_cp, 0), 0u) << cp1251::to_utf8(line);
  const WordPair* entry = find_in_b(list_tables::b_row::b_S_log_conc, "3не_го_виждам"_cp.data());
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->value, nullptr);
  EXPECT_EQ(line, "3не_го_виждам "_cp.data() + std::string(entry->value));
  // The phrase is marked in the pane, and the pane is current again.
  EXPECT_EQ(hBigReRight->char_format_at(0).color, 0x232323u);
  EXPECT_EQ(hReFocus, hBigReRight);
}

// The steps on their own: the words and counts of a key, and the limits a
// right click adds (a candidate of its mode, at most 7 words after it).
TEST_F(ConcatEntry, TheWordScanCountsTheCandidatesTheLimitsCheck) {
  const std::string key("не_го_виждам"_cp);
  const std::vector<ConcatWord> words = concat_words(key);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2].text, "виждам"_cp);
  EXPECT_EQ(words[2].position, 3);
  const std::optional<ConcatCounts> counts = scan_concat_words(key, words);
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->variable.n, 1);
  EXPECT_EQ(counts->variable.position, 3);
  EXPECT_EQ(counts->change.n, 1);
  EXPECT_EQ(counts->clitic.n, 0);
  EXPECT_TRUE(concat_within_limits(key, words, *counts, 1, 1));
  EXPECT_TRUE(boxes.calls.empty());
  EXPECT_FALSE(concat_within_limits(key, words, *counts, 2, 1));
  EXPECT_EQ(boxes.calls.back().text, u"(1) NOTHING FOUND, try left click!");
  // The left click takes a clitic phrase without a clitic to its questions.
  EXPECT_TRUE(concat_within_limits(key, words, *counts, 2, 0));

  const std::string long_key("виждам_а_б_в_г_д_е_ж_з"_cp);
  const std::vector<ConcatWord> nine = concat_words(long_key);
  const std::optional<ConcatCounts> c9 = scan_concat_words(long_key, nine);
  ASSERT_TRUE(c9);
  EXPECT_FALSE(concat_within_limits(long_key, nine, *c9, 1, 1));
  EXPECT_EQ(boxes.calls.back().text, u"More than 7 words after \"виждам\" (9 1)! Try again!");
  // A byte between words that is no separator stops the scan.
  const std::string slash("не/го"_cp);
  EXPECT_FALSE(scan_concat_words(slash, concat_words(slash)));
}

TEST_F(ConcatEntry, WithoutAVariableWordTheWordsAreOfferedInTurn) {
  select(u"бяла къща");
  boxes.answers = {p::IDNO, p::IDYES};
  windows.send(hBig, p::WM_COMMAND, kBigConcatFast, 0);
  EXPECT_EQ(clipboard(), "2бяла_къща къща"_cp);
}

}  // namespace
}  // namespace wb
