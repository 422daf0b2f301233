/*
 * Runs the line and text filters over tables of small inputs and compares the whole result:
 * picking lines by number, cutting bracketed passages, URLs and comments, and two search helpers.
 * The list functions change their argument in place, so a case works on a copy of its input. One
 * test turns on six switches together to pin the order of the filters.
 */
#include "murcli/text_filters.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

TEST(SelectLines, ItemsInOrder) {
  const TextLineList five{u"1", u"2", u"3", u"4", u"5"};
  struct Case {
    std::vector<std::u16string> items;
    TextLineList expected;
  };
  // A range is clipped to the lines there are, so 4-99 of five lines gives 4 and 5, while a
  // reversed range or one past the end gives nothing. Items keep the order asked for and repeats
  // are not merged.
  const Case cases[] = {
      {{u"3", u"1-2"}, {u"3", u"1", u"2"}},
      {{u"7"}, {}},
      {{u"4-99"}, {u"4", u"5"}},
      {{u"4-2"}, {}},
      {{u"6-9"}, {}},
      {{u"2", u"2", u"1-1"}, {u"2", u"2", u"1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.items[0]));
    TextLineList lines = five;
    SelectLines(lines, c.items);
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(TextFilters, FilterTable) {
  TextFilterSwitches square, urls, comments;
  square.IgnoreSquareBrackets = true;
  urls.IgnoreUrls = true;
  comments.IgnoreComments = true;
  TextFilterSwitches round;
  round.IgnoreRoundBrackets = true;
  struct Case {
    const char* name;
    // A reference, so the switch sets above must outlive the table. The temporary in the last row
    // lives as long as the array, being bound in its brace initialisation.
    const TextFilterSwitches& on;
    TextLineList in, out;
  };
  const Case cases[] = {
      {"passage and its blank", square, {u"a [b] c"}, {u"a c"}},
      {"blank before a period goes", square, {u"word [note]."}, {u"word."}},
      {"blank after an opening parenthesis goes", square, {u"([note] x)"}, {u"(x)"}},
      {"a run of closers ends the passage", square, {u"[[x]] y"}, {u" y"}},
      {"no nesting", square, {u"[a [b] c]"}, {u" c]"}},
      {"a passage alone on its line", square, {u"one", u"[note]", u"two"}, {u"one", u"two"}},
      {"alone on the first line", square, {u"[note]", u"two"}, {u"two"}},
      {"across lines", square, {u"a [b", u"[c] d"}, {u"a d"}},
      {"unclosed", square, {u"a [b c"}, {u"a [b c"}},
      {"round brackets", round, {u"Text (aside) here."}, {u"Text here."}},
      {"final period stays", urls, {u"see http://a.b/c."}, {u"see ."}},
      {"enclosing parentheses go", urls, {u"x (http://a.b) y"}, {u"x  y"}},
      {"parenthesis of an earlier passage stays", urls, {u"(see http://a.b)"}, {u"(see )"}},
      {"scheme is case-sensitive", urls, {u"HTTP://A.B"}, {u"HTTP://A.B"}},
      {"URL alone on its line", urls, {u"a", u"https://x.y/z", u"b"}, {u"a", u"b"}},
      {"all five schemes", urls, {u"ftp://a file://b ssh://c https://d"}, {u"   "}},
      {"line comment", comments, {u"x // note", u"y"}, {u"x ", u"y"}},
      {"URL is no comment", comments, {u"http://a.b/c"}, {u"http://a.b/c"}},
      {"URL test ignores case", comments, {u"HTTP://a.b/c"}, {u"HTTP://a.b/c"}},
      {"other schemes are comments", comments, {u"see abc://host"}, {u"see abc:"}},
      {"block comment", comments, {u"a /* b", u"c */ d"}, {u"a  d"}},
      {"unclosed block comment", comments, {u"/* a"}, {u"/* a"}},
      {"trimming only", TextFilterSwitches{}, {u"", u"", u" a", u"b\t", u""}, {u" a", u"b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextLineList lines = c.in;
    FilterTextLines(lines, c.on);
    EXPECT_EQ(lines, c.out);
  }
}

TEST(TextFilters, FixedOrderOfFilters) {
  TextFilterSwitches all;
  all.IgnoreSquareBrackets = all.IgnoreCurlyBrackets = all.IgnoreAngleBrackets = all.IgnoreRoundBrackets = true;
  // The bracket passages each take a blank with them, but the URL takes none: the blanks on both
  // sides of it are the two at the end of the result.
  all.IgnoreUrls = all.IgnoreComments = true;
  // Square brackets go before the comment filter sees the "//" inside them.
  EXPECT_EQ(FilterText(u"a [x // y] b {c} <d> (e) http://f.g // h", all), u"a b  ");
}

TEST(TextFilters, Helpers) {
  // Positions count from 1 and 0 means not found: from 4 the second c is at 6, from 7 there is
  // none left. The bracket search below goes back from a position and fails when the bracket was
  // closed or a line break lies between.
  EXPECT_EQ(PosFrom(1, u"abcabc", u'c'), 3);
  EXPECT_EQ(PosFrom(4, u"abcabc", u'c'), 6);
  EXPECT_EQ(PosFrom(7, u"abcabc", u'c'), 0);
  EXPECT_TRUE(OpenBracketBeforeOnLine(u'(', u')', u"x (a b", 6));
  EXPECT_FALSE(OpenBracketBeforeOnLine(u'(', u')', u"x (a) b", 7));
  EXPECT_FALSE(OpenBracketBeforeOnLine(u'(', u')', u"(x\r\nb", 5));
}

}  // namespace
}  // namespace wb::murcli
