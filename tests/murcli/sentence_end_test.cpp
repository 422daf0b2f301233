/*
 * Checks where FindSentenceEnd cuts a text and whether it reports a paragraph break there.
 * Positions are 1-based and the end is inclusive, so expected values are mostly worked out from
 * the text with pos and len instead of being written as numbers. Table cases go through check,
 * which runs one call and compares both results. The last test uses the function as a caller
 * would, feeding each end plus one back as the next start.
 */
#include "murcli/sentence_end.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

// 1-based position of the n-th occurrence of what in text.
long pos(std::u16string_view text, std::u16string_view what, int nth = 1) {
  // The search resumes one unit after each hit, so overlapping matches count separately. For the
  // second stop in "He said. and went. On" the hits are at indexes 7 and 17, and the result is 18.
  // Too few occurrences give -1.
  size_t from = 0;
  for (;;) {
    size_t f = text.find(what, from);
    if (f == std::u16string_view::npos) return -1;
    if (--nth == 0) return static_cast<long>(f + 1);
    from = f + 1;
  }
}

long len(std::u16string_view t) { return static_cast<long>(t.size()); }

struct Case {
  const char* name;
  std::u16string text;
  bool stop_at_first;
  bool line_mode;
  long expected_end;  // 1-based
  bool paragraph = false;
};

// A negative limit stands for the full window counted from start. Tests of the fallbacks pass a
// small limit so that the window closes before the text does.
void check(const Case& c, long start = 1, long limit = -1) {
  SCOPED_TRACE(c.name);
  SentenceOptions o{c.stop_at_first, c.line_mode, 0};
  SentenceEnd r = FindSentenceEnd(start, limit < 0 ? start + kSentenceWindow : limit, c.text, o);
  EXPECT_EQ(r.End, c.expected_end);
  EXPECT_EQ(r.ParagraphBreak, c.paragraph);
}

TEST(FindSentenceEnd, SentenceMarks) {
  const std::u16string hello = u"Hello world. Next";
  const std::u16string said = u"He said. and went. On";
  // The dash carries the sentence on past the exclamation mark, so the cut falls at the stop after
  // "cried".
  const std::u16string dash = u"Stop! — he cried. Then";
  const std::u16string initials = u"Dear J. Kettle came. Then";
  const std::u16string ab = u"A. B. Kettle came. Then";
  const std::u16string page = u"See p. 5 now. Then";
  // The closing quote belongs to the sentence, which ends at 6 rather than 5. With a comma after
  // the quote, as in the next text, the sentence runs on to the stop at 17.
  const std::u16string quote = u"Wait!» she said. Then";
  const std::u16string quote_comma = u"Wait!», she said. Then";
  const std::u16string ideo = u"中文。中文";
  // The stop after a line number ends nothing: the cut is at 14, not at 2.
  const std::u16string list = u"1. First item. Second";
  const std::u16string abbreviation = u"Das ist z.B. gut. Dann";
  const std::u16string ellipsis = u"So… what now? Yes";
  const Case cases[] = {
      {"first sentence", hello, true, false, pos(hello, u".")},
      {"whole window", hello, false, false, len(hello)},
      {"lower case after the stop", said, true, false, pos(said, u".", 2)},
      {"dialogue dash", dash, true, false, pos(dash, u".")},
      {"one-letter initial", initials, true, false, pos(initials, u".", 2)},
      {"two initials", ab, true, false, pos(ab, u".", 3)},
      {"digit after the stop", page, true, false, pos(page, u".", 2)},
      {"closing guillemet", quote, true, false, pos(quote, u"»")},
      {"guillemet and comma", quote_comma, true, false, pos(quote_comma, u".")},
      {"ideographic stop without blank", ideo, true, false, pos(ideo, u"。")},
      {"numbered line", list, true, false, pos(list, u".", 2)},
      {"abbreviation", abbreviation, true, false, pos(abbreviation, u".", 3)},
      {"ellipsis then question", ellipsis, true, false, pos(ellipsis, u"?")},
  };
  for (const auto& c : cases) check(c);
}

TEST(FindSentenceEnd, LineBreaksAndParagraphs) {
  // The cut takes in the first line break only: it falls on the line feed at 7, and the second
  // break is left for the next chunk. Line mode instead stops before the break, at 4 for "Text".
  const std::u16string para = u"Text.\r\n\r\nMore";
  const std::u16string line = u"Text\r\nmore text";
  const std::u16string blank_line = u"Some text\r\n\r\nMore";
  const std::u16string indented = u"Some text\r\n  More";
  const std::u16string colon = u"Items:\r\n one";
  const std::u16string url = u"see http://a.b now";
  const Case cases[] = {
      {"blank line after a mark", para, true, false, pos(para, u"\n"), true},
      {"single line break is no cut", line, true, false, len(line)},
      {"line mode cuts at the break", line, true, true, pos(line, u"\r") - 1, true},
      {"blank line without a mark", blank_line, true, false, pos(blank_line, u"\n"), true},
      {"indented next line", indented, true, false, pos(indented, u"\n"), false},
      {"colon before an indented line", colon, true, false, pos(colon, u":"), true},
      {"colon before a slash is no cut", url, false, false, len(url)},
  };
  for (const auto& c : cases) check(c);
}

TEST(FindSentenceEnd, FallbacksInsideTheWindow) {
  // Here a comma beats a later blank: the cut is at 4 although there is a blank at 9, still inside
  // the window of 12.
  const std::u16string soft = u"one, two three four";
  const std::u16string blanks = u"one two three four";
  const std::u16string solid = u"onetwothreefour";
  // The window ends before the text does.
  check({"last soft mark", soft, true, false, pos(soft, u",")}, 1, 12);
  // Blanks are at 4, 8 and 14; the last one inside the window is 8, and the end is the letter
  // before it, 7.
  check({"before the last blank", blanks, true, false, pos(blanks, u" ", 2) - 1}, 1, 12);
  // With nowhere to cut, the end is one past the limit: 13 for a limit of 12.
  check({"window edge", solid, true, false, 13}, 1, 12);
}

// The end is the character before the opener, blank included: 6 for a tag at 7. Starting on the
// tag therefore gives an end below the start, an empty chunk that callers must handle or they
// would not move on.
TEST(FindSentenceEnd, TagOpeners) {
  const std::u16string go = u"Go on {{pause=300}} more";
  check({"text before a tag", go, true, false, pos(go, u"{") - 1}, 1);
  const long tag = pos(go, u"{");
  check({"start on a tag", go, true, false, tag - 1}, tag);
  const std::u16string upper = u"Go on {{Voice=x}} more";
  check({"tag opener in any case", upper, true, false, pos(upper, u"{") - 1}, 1);
}

// Closing tags after a sentence are kept with it, so the first cut moves from the stop at 8 to the
// bracket at 13. A mark after the tags is taken in as well, at 18 in the third text.
TEST(FindSentenceEnd, ClosingTags) {
  const std::u16string one = u"The end. </b> More text here";
  check({"closing tag after the sentence", one, true, false, pos(one, u">")});
  const std::u16string glued = u"The end.</b> More";
  check({"no break after the mark: each > is a soft cut", glued, false, false, len(glued)});
  const std::u16string two = u"Said it. </i></b>. Next one";
  check({"closing tags and a mark after them", two, true, false, pos(two, u">.") + 1});
  const std::u16string open = u"The end. <b>Next</b>";
  check({"an opening tag stops the extension", open, true, false, pos(open, u".")});
}

// With nothing to scan, the result can lie past the text: 1 for an empty text, 5 for a start of 5
// in three letters. Callers have to clamp it before cutting. A limit below the start gives back
// the start.
TEST(FindSentenceEnd, DegenerateInput) {
  EXPECT_EQ(FindSentenceEnd(0, 100, u"", {}).End, 1);
  EXPECT_EQ(FindSentenceEnd(5, 100, u"abc", {}).End, 5);
  EXPECT_EQ(FindSentenceEnd(3, 2, u"abc def.", {}).End, 3);
  EXPECT_FALSE(FindSentenceEnd(3, 2, u"abc def.", {}).ParagraphBreak);
  EXPECT_EQ(FindSentenceEnd(0, 100, u"abc", {}).End, 3);
}

// The same text is cut twice, with only the third option changed: at 0 the exclamation mark at 3
// is passed over and the cut is at the stop at 16; at 500 it is at 3.
TEST(FindSentenceEnd, ShortExclamationStaysInLineMode) {
  const std::u16string t = u"Oh! Yes, indeed.\r\nNext";
  SentenceEnd r = FindSentenceEnd(1, 1 + kFirstSentenceWindow, t, {true, true, 0});
  EXPECT_EQ(r.End, pos(t, u"."));
  EXPECT_TRUE(r.ParagraphBreak);
  r = FindSentenceEnd(1, 1 + kFirstSentenceWindow, t, {true, true, 500});
  EXPECT_EQ(r.End, pos(t, u"!"));
}

// Cutting a whole text chunk by chunk gives back every character once.
TEST(FindSentenceEnd, ChunksCoverTheText) {
  const std::u16string t =
      u"First sentence. Second one! Third? «Quoted.» And then… more, with a list:\r\n"
      u"1. one\r\n2. two\r\n\r\nA new paragraph {{pause=10}} after a tag. End";
  for (bool first : {true, false}) {
    long start = 1;
    std::u16string joined;
    // Ends the loop if start ever fails to advance; the joined text then differs and the test
    // fails instead of hanging.
    int guard = 0;
    while (start <= len(t) && ++guard < 100) {
      long end = std::min(FindSentenceEnd(start, start + 40, t, {first, false, 0}).End, len(t));
      if (end < start) {  // a tag opener at start: the caller passes over the tag
        // Finds the second closing brace of the first tag in the text, which is enough because the
        // text holds just one.
        long close = pos(t, u"}}") + 1;
        joined += t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(close - start + 1));
        start = close + 1;
        continue;
      }
      joined += t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
      start = end + 1;
    }
    // A skipped character or one given out twice would make the two differ, in either mode.
    EXPECT_EQ(joined, t);
  }
}

}  // namespace
}  // namespace wb::murcli
