/*
 * Tests print_stress_setname, which looks a word up in several stress lists and appends one line
 * to a pane: the word, a corpus count if there is one, the stressed form, the name of the list and
 * a second form in brackets, with markers after it. The fixture loads small lists whose words
 * overlap on purpose, so the printed list name reveals which one was used. The result is 1 when a
 * line was found and 0 otherwise, and the tests check it together with the text, colours and
 * message boxes.
 */
#include <gtest/gtest.h>

#include <string>

#include "dictionary/print_stress_setname.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using platform::MemoryRichPane;
using stresstest::a;
using stresstest::boxes;

class PrintStressSetnameTest : public stresstest::StressFixture {
 protected:
  // "вода" and "сега" stand in two stress lists with different stresses, so a wrong search order
  // changes the printed form. An entry with std::nullopt has a key but no value: this is an error
  // case for "кола" in b_S_risk, but mere membership in lists such as b_bulgarian_dialect.
  void SetUp() override {
    load("", {{"b_S_single", {{"вода", "в`ода"}}},
              {"b_S_log", {{"вода", "вод`а"}, {"сега", "с`ега"}}},
              {"b_S_log3", {{"сега", "сег`а"}}},
              {"b_S_risk", {{"кола", std::nullopt}}},
              {"b_S_sf", {{"да", "д`а"}}},
              {"b_S_dial", {{"чедо", "ч`едо"}, {"мома", "м`ома"}}},
              {"b_bulgarian_dialect", {{"чедо", std::nullopt}}},
              {"b_S_unsorted", {{"окей", "ок`ей"}, {"хей", "х`ей"}}},
              {"b_bulgarian_synonym", {{"окей", std::nullopt}}},
              {"b_S_not_found", {{"ъхъ", "`ъхъ"}}},
              {"b_bulgarian_obrasht", {{"сега", std::nullopt}}},
              {"b_bulgarian_corpus", {{"вода", "5000"}, {"мома", std::nullopt}}}});
  }
  // Returns the whole text of the pane, not just the latest line, so a test that prints repeatedly
  // has to empty the pane in between.
  std::string line() { return cp1251::utf16_to_utf8(pane_.get_text()); }
  MemoryRichPane pane_;
};

TEST_F(PrintStressSetnameTest, FirstListInOrderDecides) {
  // The bracketed form turns an unstressed final а into Ъ, so "в`ода" gives "в`одЪ", while the
  // stressed one in "д`а" stays. Membership in a further list changes the label: "чедо" is also in
  // b_bulgarian_dialect and gets "dial+", "мома" is not and gets "dial".
  struct Case {
    const char* word;
    const char* line;
  } cases[] = {
      // b_S_single before b_S_log; the corpus count after the word.
      {"вода", "вода 5000 в`ода (single) (в`одЪ)\r"},
      // b_S_log before b_S_log3; the address marker.
      {"сега", "сега с`ега (log) (с`егЪ) (обръщение)\r"},
      {"чедо", "чедо ч`едо (dial+) (ч`едо)\r"},
      {"мома", "мома 1 м`ома (dial) (м`омЪ)\r"},  // a corpus entry without a count
      {"окей", "окей ок`ей (unsorted + synonym) (ок`ей)\r"},
      {"хей", "хей х`ей (unsorted) (х`ей)\r"},
      {"да", "да д`а (sf) (д`а) (КЛИТИКА)\r"},  // spoken without stress
  };
  for (const Case& c : cases) {
    pane_.set_text(u"");
    EXPECT_EQ(print_stress_setname(&pane_, a(c.word)), 1) << c.word;
    EXPECT_EQ(line(), c.line) << c.word;
  }
}

TEST_F(PrintStressSetnameTest, LineColours) {
  pane_.set_text(u"x\r");  // appended after what the pane holds
  ASSERT_EQ(print_stress_setname(&pane_, a("вода")), 1);
  // "x\r" + "вода" + " 5000 в`ода " + "(single)" + " (в`одЪ)"
  struct {
    // Half-open character offsets, with "\r" counted as one. The old text takes 0 to 2, the word 4
    // more up to 6, the count and stressed form 12 up to 18, then two parts of 8 each up to 26 and
    // 34. Colours are COLORREF values with blue in the high byte, so 0xFF3800 is a blue.
    long from, to;
    COLORREF colour;
  } ranges[] = {{2, 6, 0x020202}, {6, 18, 0xFF3800}, {18, 26, 0x2A00FF}, {26, 34, 0x878787}};
  for (auto r : ranges)
    for (long i = r.from; i < r.to; ++i) {
      EXPECT_EQ(pane_.char_format_at(i).color, r.colour) << i;
      EXPECT_EQ(pane_.char_format_at(i).effects & platform::CFE_BOLD, 0u) << i;
    }
}

TEST_F(PrintStressSetnameTest, NothingForUnknownWordsAndMaintainerOnlyList) {
  EXPECT_EQ(print_stress_setname(&pane_, a("непознато")), 0);
  EXPECT_EQ(print_stress_setname(&pane_, a("")), 0);
  EXPECT_EQ(print_stress_setname(&pane_, nullptr), 0);
  EXPECT_EQ(print_stress_setname(&pane_, a("ъхъ")), 0);
  EXPECT_TRUE(pane_.get_text().empty());

  // "ъхъ" is found in b_S_not_found alone, and the same call succeeds once this option holds the
  // maintainer code. The option is thus read at each call.
  opt[opt_row::REGKEY].int_value = kMaintainerCode;
  EXPECT_EQ(print_stress_setname(&pane_, a("ъхъ")), 1);
  EXPECT_EQ(line(), "ъхъ `ъхъ (not_found) (`ъхъ)\r");
}

TEST_F(PrintStressSetnameTest, EntryWithoutValueShowsABoxAndPrintsNothing) {
  EXPECT_EQ(print_stress_setname(&pane_, a("кола")), 0);
  EXPECT_TRUE(pane_.get_text().empty());
  // Asserted before the first box and the last recorded call are accessed, as both need at least
  // one entry.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], "Comment missing in risk! кола");
  const auto& call = platform::default_message_box_host().calls.back();
  EXPECT_EQ(call.caption, u"Oops!");
  EXPECT_EQ(call.owner, platform::Window(0));
}

// The return value does not depend on having somewhere to print, so a caller can pass null just to
// ask whether a word has a stress entry.
TEST_F(PrintStressSetnameTest, NullPaneStillAnswers) {
  EXPECT_EQ(print_stress_setname(nullptr, a("вода")), 1);
}

}  // namespace
}  // namespace wb
