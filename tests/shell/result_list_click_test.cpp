// Clicks on the result list's lines: the layout read from a line, the
// colours that make a line passive, and what a click does to the text pane.
#include "base/run_state.h"
#include "shell/windows/main/result_list_click.h"

#include <gtest/gtest.h>

#include <string>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "shell/windows/main/main_controls.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
// In the tables below this stands for a click that hit no suggestion.
constexpr size_t npos = std::u16string::npos;

TEST(ResultListLine, WordSuggestionCountAndNumber) {
  struct Case {
    const char* what;
    std::u16string line;
    size_t at;
    ClickedLine want;
  };
  // Positions are character indexes with the end exclusive. In "котка -> котката | коте" the word
  // is 0 to 5 and the suggestions are 9 to 16 and 19 to 23, so a click at 20 gives 19 and 23. In
  // "12. дума  3 -> думи" the number and its blank are skipped (word 4 to 8) and the 3 after two
  // blanks becomes the count.
  const Case cases[] = {
      {"the word", u"котка -> котката | коте", 2, {0, 5, npos, 0, 0, false}},
      {"the second suggestion", u"котка -> котката | коте", 20, {0, 5, 19, 23, 0, false}},
      {"the first suggestion", u"котка -> котката | коте", 10, {0, 5, 9, 16, 0, false}},
      {"a remark ends a suggestion", u"word -> a (note) | b", 8, {0, 4, 8, 9, 0, false}},
      {"numbered, with a count", u"12. дума  3 -> думи", 5, {4, 8, npos, 0, 3, false}},
      {"digits after one blank stay in the word", u"word99 -> x", 2, {0, 6, npos, 0, 0, false}},
      {"a click on the line number", u"12. дума -> думи", 1, {0, 8, npos, 0, 0, true}},
      {"no arrow: the word runs to the line end", u"две думи", 1, {0, 8, npos, 0, 0, false}},
      {"an arrow at the line start is no separator", u"->x -> y", 1, {0, 3, npos, 0, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ClickedLine r = parse_clicked_line(c.line, c.at);
    EXPECT_EQ(r.word_start, c.want.word_start);
    EXPECT_EQ(r.word_end, c.want.word_end);
    EXPECT_EQ(r.suggestion_start, c.want.suggestion_start);
    // The end has a meaning only together with a start, so it is left uncompared when no
    // suggestion was hit.
    if (c.want.suggestion_start != npos) {
      EXPECT_EQ(r.suggestion_end, c.want.suggestion_end);
    }
    EXPECT_EQ(r.count, c.want.count);
    EXPECT_EQ(r.on_line_number, c.want.on_line_number);
  }
}

TEST(ResultListLine, PassiveColoursAreComparedExactly) {
  // One step in one channel is enough to leave the passive set: 0x008000 is passive and 0x008100
  // is not. The second list also holds colours that the clicks below put on lines, 0xFF5500 and
  // 0xC3C3C3, so a line marked by a click stays clickable.
  for (p::COLORREF c : {0x000000u, 0xFF00FFu, 0x008000u, 0x878787u, 0xFE5500u, 0xFE0000u})
    EXPECT_TRUE(passive_colour(c)) << std::hex << c;
  for (p::COLORREF c : {0x008100u, 0x868686u, 0xC1C1C1u, 0xFF5500u, 0x2A00FFu, 0xC3C3C3u})
    EXPECT_FALSE(passive_colour(c)) << std::hex << c;
}

class ResultListClick : public testing_main::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    gl_search_start = 0;
    gl_word_start = -1;
  }
  // The log and its counters are globals, so they are emptied here or the next test would start
  // with this one's corrections.
  void TearDown() override {
    gl_SPELL_CHECKER_LOG = 0;
    gl_log.clear();
    gl_log_ct = gl_log_ct2 = 0;
    MainWindowFixture::TearDown();
  }
  // The report: a heading in magenta, then word lines in red.
  void report(std::u16string_view text) {
    // With the mask at 0 the pane sends no notifications while it is filled and coloured, so
    // preparing a report is not taken for a click. The old mask goes back at the end.
    const std::uint32_t mask = hBigReLeft->set_event_mask(0);
    hBigReLeft->set_text(text);
    // Red goes over the whole text first (0 to -1) and the heading is then painted over it; the
    // other order would lose the magenta.
    ColorRangeOn(hBigReLeft, 0, -1, p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
    // The report needs a line break after its heading: without one, find gives npos, which turns
    // into -1 and colours the whole text as heading.
    const long heading = long(std::u16string_view(text).find(u'\r'));
    ColorRangeOn(hBigReLeft, 0, heading, p::CFM_COLOR | p::CFM_BOLD, 0xFF00FF, p::CFE_BOLD);
    hBigReLeft->set_event_mask(mask);
  }
  void text(std::u16string_view t) {
    const std::uint32_t mask = hBigReRight->set_event_mask(0);
    hBigReRight->set_text(t);
    hBigReRight->set_event_mask(mask);
  }
  // A click at a position of the list: the press, then the caret there.
  void click(long at) {
    // The order counts: the press marks the next caret move as a click. A caret move without a
    // press does nothing, as the end of the first test shows.
    auto* list = static_cast<p::PaneCore*>(hBigReLeft);
    list->send_input(p::WM_LBUTTONDOWN);
    list->set_selection({at, at});
  }
  long in_list(std::u16string_view what) { return long(p::get_text(hBigReLeft).find(what)); }
  std::u16string status() { return p::status_labels().text(hBig, kBigLabel); }
};

TEST_F(ResultListClick, AWordIsFoundOccurrenceAfterOccurrenceThenFromTheTop) {
  report(u"Непознати думи\r1. котка  2 -> котката | коте\r");
  text(u"котка и котка, котката");
  // The blank after the word is part of the pattern, and +2 puts the click inside the word rather
  // than at its edge.
  const long word = in_list(u"котка ") + 2;
  click(word);
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{0, 5}));
  p::Clipboard& clip = p::clipboard();
  ASSERT_TRUE(clip.open(0));
  auto block = clip.get_data(p::CF_UNICODETEXT);
  // Closed before the next ASSERT, which would leave the test at once and keep the clipboard open.
  clip.close();
  ASSERT_TRUE(block);
  EXPECT_EQ(p::block_text_w(*block), u"котка");
  click(word + 1);
  // The search goes on from the last hit: in "котка и котка, котката" the occurrences are 0 to 5
  // and 8 to 13.
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{8, 13}));
  // Whole words only: "котката" is not an occurrence.
  click(word);
  EXPECT_EQ(status(), gl_lang[40] + u" \"котка\" " + gl_lang[41]);
  click(word);
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{0, 5})) << "the next click starts at the top";
  // The keyboard moving the caret explains nothing.
  const p::CHARRANGE before = p::ex_get_sel(hBigReRight);
  hBigReLeft->set_selection({word + 3, word + 3});
  EXPECT_EQ(p::ex_get_sel(hBigReRight), before);
}

TEST_F(ResultListClick, ASuggestionReplacesTheSelectedWordAndIsUndoneInOneStep) {
  report(u"Непознати думи\rкотка -> коте | котката\r");
  text(u"котка и котка");
  click(in_list(u"котка") + 1);  // selects the first occurrence
  ASSERT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{0, 5}));
  const int runs = gl_main_runs;
  // The suggestion is one letter shorter, so the second occurrence moves from 8 to 7 and is
  // selected as 7 to 12.
  click(in_list(u"коте") + 1);
  EXPECT_EQ(p::get_text(hBigReRight), u"коте и котка");
  EXPECT_EQ(hBigReRight->char_format_at(0).color, 0x00A900u);
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{7, 12})) << "the next occurrence is selected";
  EXPECT_EQ(gl_main_runs, runs) << "a replacement starts no run";
  click(in_list(u"коте") + 1);
  EXPECT_EQ(p::get_text(hBigReRight), u"коте и коте");
  // None left: the line is done (light grey) and the log has the correction.
  gl_SPELL_CHECKER_LOG = 1;
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, p::ex_get_sel(hBigReRight).cpMax);
  click(in_list(u"коте") + 1);
  EXPECT_EQ(hBigReLeft->char_format_at(in_list(u"котка")).color, 0xC3C3C3u);
  EXPECT_EQ(gl_log, std::string("котка -> коте\r\n"_cp));
  // One undo takes back the second replacement alone; the first one stays.
  ASSERT_TRUE(p::undo(hBigReRight));
  EXPECT_EQ(p::get_text(hBigReRight), u"коте и котка");
}

TEST_F(ResultListClick, PassiveLinesAndLineNumbers) {
  report(u"Непознати думи\r7. котка -> коте\r");
  text(u"котка");
  click(3);  // the magenta heading
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{0, 0}));
  // A click on a passive line leaves selection notifications switched off. The click on the number
  // below still acts, although the test does not restore the mask.
  EXPECT_EQ(hBigReLeft->event_mask() & p::ENM_SELCHANGE, 0u);
  const long number = in_list(u"7.");
  click(number + 1);
  EXPECT_EQ(hBigReLeft->char_format_at(number).color, 0xFF5500u);
  EXPECT_EQ(hBigReLeft->char_format_at(number + 1).color, 0xFF5500u);
  EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{0, 0})) << "a line number searches nothing";
  // A word whose suggestion equals it.
  report(u"Непознати думи\rкотка -> котка\r");
  click(in_list(u"котка") + 1);
  boxes.clear();
  // The pattern starts at the arrow because the bare word would be found on the left side first;
  // +4 is the suggestion's second letter.
  click(in_list(u"-> котка") + 4);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text.rfind(u"Предложението \"котка\" е еднакво с думата.", 0), 0u);
}

}  // namespace
}  // namespace wb
