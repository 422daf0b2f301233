/*
 * Runs the colouring routines on text in an in-memory rich pane and reads the character formats
 * back. For the routines that scan text, Written puts the text behind an optional lead; its pane,
 * text and start then go to the routine, which has to colour the pane at start plus the position
 * in the text. The outcome is compared either as the coloured pieces joined by '|' or position by
 * position against a wanted look.
 */
#include "dictionary/entry_colour.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

namespace col = entry_colour;
constexpr Look kPlain{0, false};

// A pane holding the text (UTF-8, '\n' breaks) after `lead` other text.
struct Written {
  MemoryRichPane pane;
  std::u16string text;
  // Counted in UTF-16 units, as pane positions are, so it comes from the converted lead and not
  // from its UTF-8 bytes.
  long start = 0;
  Written(std::string_view utf8, std::string_view lead = "") {
    std::u16string l = w(lead);
    text = w(utf8);
    start = long(l.size());
    pane.set_text(l + text);
  }
};

TEST(ColorTranscription, BracketsBlueLabelsLeftAlone) {
  // [B], [AUTO], the empty pair and the stray "]" must stay uncoloured, while [ADJ y] is coloured
  // whole, label included. With a lead of five units, a routine that ignored start would colour
  // the wrong characters.
  Written t("[k] n [B] x [AUTO] [ADJ y] [] ] [z]", "lead ");
  ColorTranscription(&t.pane, t.text, t.start, 0);
  EXPECT_EQ(runs_of(t.pane, col::kTranscription, false), "[k]|[ADJ y]|[z]");
}

TEST(ColorTranscription, FirstLineOnly) {
  // With the flag at 1 the scan ends at the first break but still takes both brackets before it;
  // with 0 it goes on to the next line.
  Written t("[k] a [m]\n[n] b");
  ColorTranscription(&t.pane, t.text, t.start, 1);
  EXPECT_EQ(runs_of(t.pane, col::kTranscription, false), "[k]|[m]");
  Written all("[k] a\n[n] b");
  ColorTranscription(&all.pane, all.text, all.start, 0);
  EXPECT_EQ(runs_of(all.pane, col::kTranscription, false), "[k]|[n]");
}

TEST(ColorNumeric, LineStartsUpTo36) {
  std::string s = "head";
  for (int n = 1; n <= 37; ++n) s += "\n" + std::to_string(n) + ". x";
  Written t(s, "ab");
  ColorNumeric(&t.pane, t.text, t.start, 0);
  // The pane gives breaks back as '\r', so the search uses that and adds 1 to land on the digit.
  // The coloured piece takes in the full stop and the blank: 3 units for "9. ", 4 for "10. ".
  long p9 = find_in(t.pane, "\r9. ") + 1;
  long p10 = find_in(t.pane, "\r10. ") + 1;
  long p36 = find_in(t.pane, "\r36. ") + 1;
  long p37 = find_in(t.pane, "\r37. ") + 1;
  EXPECT_TRUE(looks(t.pane, p9, 3, {col::kNumber, false}));
  EXPECT_TRUE(looks(t.pane, p9 + 3, 1, kPlain));
  EXPECT_TRUE(looks(t.pane, p10, 4, {col::kNumber, false}));
  EXPECT_TRUE(looks(t.pane, p36, 4, {col::kNumber, false}));
  EXPECT_TRUE(looks(t.pane, p37, 4, kPlain));
  EXPECT_TRUE(looks(t.pane, 0, 6, kPlain));
}

TEST(ColorNumeric, FirstLineFlagKeepsOnlyTheNumberAtTheFirstBreak) {
  // The last "1. " also starts a line, yet stays plain: the place right after the first break
  // counts, not the digit.
  Written t("x\n1. a\n2. b\n1. c");
  ColorNumeric(&t.pane, t.text, t.start, 1);
  EXPECT_EQ(runs_of(t.pane, col::kNumber, false), "1. ");
  Written none("x 1. a");
  ColorNumeric(&none.pane, none.text, none.start, 1);
  EXPECT_EQ(runs_of(none.pane, col::kNumber, false), "");
}

TEST(ColorNumericOnOneLine, NumbersInsideALine) {
  Written t("cat [k] n 1. one 2. two 12. twelve 37. no x1. no");
  // Set to something other than {0, 0} first, so the check at the end proves that the routine
  // resets the selection.
  t.pane.set_selection({3, 5});
  ColorNumericOnOneLine(&t.pane, t.text, t.start, 0);
  EXPECT_EQ(runs_of(t.pane, col::kNumber, false), "1. |2. |12. ");
  EXPECT_EQ(t.pane.get_selection(), (platform::CHARRANGE{0, 0}));
}

TEST(ColorRoman, WidthsOfTheNumerals) {
  const char* numerals[] = {"I.", "II.", "III.", "IV.", "V.", "VI.", "VII.", "VIII.", "IX.", "X?."};
  std::string s;
  // The numerals are entered from index 1, so entry 0 gets a position outside the text. Byte
  // counts can serve as offsets here only because the string is all ASCII.
  long offsets[11] = {-99};
  for (int i = 0; i < 10; ++i) {
    s += "  ";
    offsets[i + 1] = long(s.size());
    s += numerals[i];
  }
  s += "  ";
  MemoryRichPane p;
  p.set_text(w(s));
  ColorRoman(&p, offsets, 10);
  EXPECT_EQ(runs_of(p, col::kNumber, true), "I.|II.|III.|IV.|V.|VI.|VII.|VIII.|IX.|X?.");
  MemoryRichPane q;
  q.set_text(w(s));
  ColorRoman(&q, offsets, 0);
  EXPECT_EQ(runs_of(q, col::kNumber, true), "");
}

struct LatinCase {
  const char* text;  // UTF-8
  const char* bold;  // bold runs joined by '|'
};

TEST(ColorLatin, BoldLatinRuns) {
  // A run keeps the blank before the next Cyrillic word, as in "the cat, ", but a semicolon stays
  // outside and splits "a; b" in two. An accented letter starts no run: "à la carte" gives "la
  // carte ".
  const LatinCase cases[] = {
      {"котка (in: the sky)", "(in: the sky)"},
      {"котка (in: the sky);", "(in: the sky)"},
      {"котка see I. 2. котарак", ""},
      {"котка see [k] x", "x"},  // the scan goes on two after the bracket
      {"котка 2nd place котарак", "2nd place "},
      {"кот the cat, котка", "the cat, "},
      {"кот big (large) кот", "big (large) "},
      {"кот word (x), кот", "word |x"},  // the last "(" is set back
      {"кот (only) кот", "(only) "},
      {"кот in 3. place кот", "place "},
      {"a; b", "a|b"},
      {"кот à la carte кот", "la carte "},
      {"кот at end)", "at end"},
  };
  for (const LatinCase& c : cases) {
    SCOPED_TRACE(c.text);
    Written t(c.text, "> ");
    ColorLatin(&t.pane, t.text, t.start, 0);
    // Collected by hand because runs_of matches one exact colour, while here bold counts whatever
    // the colour.
    std::string bold;
    std::u16string all = t.pane.get_text();
    bool in = false;
    for (long i = 0; i < long(all.size()); ++i) {
      bool b = look_at(t.pane, i).bold;
      if (b) {
        if (!in && !bold.empty()) bold += '|';
        bold += u8(all.substr(size_t(i), 1));
      }
      in = b;
    }
    EXPECT_EQ(bold, c.bold);
    EXPECT_EQ(t.pane.get_selection(), (platform::CHARRANGE{0, 0}));
  }
}

TEST(ColorLatin, SkipFirstLine) {
  Written t("cat [k] n\nкотка (in: the sky)");
  ColorLatin(&t.pane, t.text, t.start, 1);
  EXPECT_FALSE(look_at(t.pane, 0).bold);
  EXPECT_TRUE(looks(t.pane, find_in(t.pane, "(in:"), 13, {0, true}));
  Written one("cat only");
  ColorLatin(&one.pane, one.text, one.start, 1);
  EXPECT_FALSE(look_at(one.pane, 0).bold);
}

TEST(ColorRangeBig, BoldSmallLowered) {
  Written t("Може би: cat");
  // The range covers "Може би:" with its colon. Position 9, the "c" of "cat", must keep height 0,
  // which the pane gives for text that was not formatted.
  ColorRangeBig(&t.pane, 0, 8, 0x0000FF);
  platform::CharFormat f = t.pane.char_format_at(3);
  EXPECT_EQ(f.color, 0x0000FFu);
  EXPECT_TRUE(f.effects & platform::CFE_BOLD);
  EXPECT_EQ(f.height, 200);
  EXPECT_EQ(f.offset, -100);
  EXPECT_EQ(t.pane.char_format_at(9).height, 0);
}

TEST(ColorRoutines, NullPaneDoesNothing) {
  long offs[2] = {0, 0};
  ColorTranscription(nullptr, u"[k]", 0, 0);
  ColorRoman(nullptr, offs, 1);
  ColorNumeric(nullptr, u"\n1. ", 0, 0);
  ColorNumericOnOneLine(nullptr, u" 1. ", 0, 0);
  ColorLatin(nullptr, u"abc", 0, 0);
  ColorRangeBig(nullptr, 0, 1, 0);
}

}  // namespace
}  // namespace wb::entrytest
