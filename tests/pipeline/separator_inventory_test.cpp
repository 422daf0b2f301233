/*
 * Checks how the text between words is shown, judged and listed. The first tests call the display
 * and verdict functions directly with 1251 bytes and compare the exact tail and class. The fixture
 * tests send a whole text through a run and read the rows and their colours back from the left
 * pane. The verdict tables use the display form, where line breaks and tabs have already become
 * visible marks, so a change to that form affects both halves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/run/colours.h"
#include "pipeline/reports/separator_inventory.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

using testkit::cp;
namespace c = colour;
using C = SeparatorClass;

TEST(SeparatorInventory, DisplayForm) {
  // One byte becomes one byte: CR, LF and form feed turn into \xB7, tab into \x9B, while the dot
  // and the space stay. Six bytes in, six out.
  EXPECT_EQ(separator_display_form(".\r\n\t\f "), ".\xB7\xB7\x9B\xB7 ");
  // Long separators are cut: 200 spaces come out as 127.
  EXPECT_EQ(separator_display_form(std::string(200, ' ')).size(), 127u);
}

TEST(SeparatorInventory, PressVerdicts) {
  struct Case {
    const char* utf8;  // display form
    const char* tail;
    C cls;
  };
  // Press and book rules differ for the same input: ". ." is unknown here but a wrong sequence for
  // books. A wrong_with_fix tail lists its replacements, parted by bars, and these are part of the
  // exact text compared.
  const Case cases[] = {
      {", ", " -> (good)", C::good},
      {". .", " -> unknown", C::unknown},
      {"; ", " -> (risk)", C::risky},
      {".··- ", " -> (risk - STYLE)", C::risky},
      {" „", " ->  \" (risk - STYLE)", C::style},
      {"” ", " -> \"  (risk - STYLE)", C::style},
      {".", " -> .  (dot+space) |   (space)", C::wrong_with_fix},
      {"   ", " ->   (space)| \t (tab) ", C::wrong_with_fix},
      {":\"", " -> : \" | : „", C::wrong_with_fix},
      {",····", " -> ,· (1 new line) | ,·· (2 new lines | ,··· (3 new lines)", C::wrong_with_fix},
      {" ..", " -> (error)", C::wrong},
      {",,", " -> unknown", C::unknown},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.utf8);
    EXPECT_EQ(press_separator_verdict(cp(k.utf8)), (SeparatorVerdict{cp(k.tail), k.cls}));
  }
}

TEST(SeparatorInventory, BookVerdicts) {
  struct Case {
    const char* utf8;
    uint32_t count;
    const char* tail;
    C cls;
  };
  // The count can decide the verdict: "›[" is good when it occurs once and an error when it occurs
  // twice. The number of line marks matters too: ".·›[* " is good, ".··›[* " is a risk.
  const Case cases[] = {
      {"» ", 1, " -> (good)", C::good},
      {"»! ", 1, " -> (good »)", C::good},
      {". .", 1, " -> (wrong sequence)", C::wrong},
      {".··>›", 1, " -> (good CHAPTER)", C::good_structure},
      {"|›", 1, " -> (good AUTHOR)", C::good_structure},
      {"›[", 1, " -> (good - Kodirane)", C::good},
      {"›[", 2, " -> (error - Kodirane)", C::wrong},
      {"·›", 1, " -> .·› (risk - no punc, in titles or poems)", C::wrong_with_fix},
      {".·›[* ", 1, " -> (good *)", C::good},
      {".··›[* ", 1, " -> (risk - more than 1 line, *)", C::risky},
      {"?·›— ", 1, " -> (good +)", C::good},
      {"$·›", 1, " -> (good TAG)", C::good},
      {".···›— ", 1, " -> (risk - more than 1 line, +)", C::risky},
      {"; ··", 1, " -> (risk - 2 new LINES)", C::risky},
      {"…", 1, " -> …  (add space)", C::wrong_with_fix},
      {"  ", 1, " ->   (space)| \t (tab) ", C::wrong_with_fix},
      {"\xC2\xA0", 1, " ->   (replace non-breaking space with space)", C::wrong_with_fix},
      {"~", 1, " -> (illegal character)", C::wrong},
      {"#", 1, " -> unknown", C::unknown},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.utf8);
    EXPECT_EQ(book_separator_verdict(cp(k.utf8), k.count), (SeparatorVerdict{cp(k.tail), k.cls}));
  }
}

// Switches the separator list on and supplies its two headings, the plural in gl_lang[94] and the
// singular in gl_lang[95].
class SeparatorListTest : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    gl_MEZHDUDUMIE_LIST = 1;
    gl_lang[94] = cp1251::utf8_to_utf16("РАЗЛИЧНИ МЕЖДУДУМИЯ");
    gl_lang[95] = cp1251::utf8_to_utf16("МЕЖДУДУМИЕ");
  }
  // Collects the heading and its rows. The search text is the stem shared by both headings. A
  // blank line right after the heading is skipped, as out then holds one line; the first blank
  // after a row ends the section.
  std::vector<std::string> section() {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : lines(left_)) {
      if (l.find("МЕЖДУДУМИ") != std::string::npos) in = true;
      if (!in) continue;
      if (l.empty()) {
        if (out.size() > 1) break;
        continue;
      }
      out.push_back(l);
    }
    return out;
  }
};

// The first text has four separators: the empty one, ", " twice and the closing break. Taking the
// final one off leaves 3 occurrences of 2 kinds, as the heading says.
TEST_F(SeparatorListTest, TheFinalSeparatorCountsOnceLess) {
  // The closing line break occurs once, at the end: it is not listed; the
  // text starts with a word, so the empty separator is.
  run("едно, две, три\r\n");
  EXPECT_EQ(section(), (std::vector<std::string>{"2 РАЗЛИЧНИ МЕЖДУДУМИЯ (3 срещания):", "|, |  2 -> (good)",
                                                 "||  1 -> unknown"}));
  // Ending with a word: the empty separator is the final one and goes.
  run("едно, две. три");
  const auto rows = lines(left_);
  // These rows carry no number, unlike the "1" shown in the first list, where another separator
  // occurred twice.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "|, | -> (good)"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "|. | -> (good)"), rows.end());
}

TEST_F(SeparatorListTest, RowsColouredByPart) {
  run("а . . б, в, г  д");
  const std::u16string text = left_.get_text();
  // Offsets count from the opening bar: the separator's five characters fill +1 to +5, the closing
  // bar is +6, the count "  1" is +7 to +9 and the arrow starts at +10.
  const long at = long(text.find(cp1251::utf8_to_utf16("| . . |")));
  ASSERT_GE(at, 0);
  EXPECT_EQ(colour_at(left_, at - 3), c::kNeutral);  // "3. "
  EXPECT_EQ(colour_at(left_, at), c::kLogEntry);
  EXPECT_EQ(colour_at(left_, at + 1), c::kCapitalUnknown);
  EXPECT_EQ(colour_at(left_, at + 6), c::kLogEntry);
  EXPECT_EQ(colour_at(left_, at + 7), c::kCount);
  EXPECT_EQ(colour_at(left_, at + 10), c::kPatternArrow);  // " -> unknown"
  // Adding 3 moves from the opening bar to the closing one. The arrow then starts at +4 and the
  // proposed replacement at +8.
  const long two = long(text.find(cp1251::utf8_to_utf16("|  |  1 ->"))) + 3;
  ASSERT_GE(two, 0);
  EXPECT_EQ(colour_at(left_, two + 4), c::kPatternArrow);
  EXPECT_EQ(colour_at(left_, two + 8), c::kReported);  // wrong, with a replacement
  for (long i = 0; i < long(text.size()); ++i) EXPECT_FALSE(bold_at(left_, i) && colour_at(left_, i) == c::kPatternArrow);
}

TEST_F(SeparatorListTest, ErrorsOnlyLeavesGoodSeparatorsOut) {
  gl_MEZHDUDUMIE_ERRORS_ONLY = 1;
  run("едно, две, три");
  const auto all = lines(left_);
  // The heading still counts the good separator with its 2 occurrences, although no row for it
  // follows. The empty separator is the final one here and drops out of the count.
  EXPECT_NE(std::find(all.begin(), all.end(), "1 МЕЖДУДУМИЕ (2 срещания):"), all.end());
  for (const auto& l : all) EXPECT_NE(l.rfind("|", 0), 0u) << l;
}

}  // namespace
}  // namespace wb
