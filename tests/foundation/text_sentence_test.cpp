/*
 * Checks how the text between two sentences is judged, first by its line breaks and then by
 * whether it ends a sentence. Each test walks a table of separators, passes the bytes to the
 * function under test as a C string and compares the answer with the row. Failing rows are printed
 * through one helper that makes control and Windows-1251 bytes readable. The two sentence tests
 * share a row type, and both finish with a null pointer, which a table of std::string cannot hold.
 */
#include "foundation/text_sentence.h"

#include <gtest/gtest.h>

#include <string>

namespace wb {
namespace {

using namespace std::string_literals;

// Bytes outside printable ASCII come out as hex, so ".\r" is shown as ".\x0D". The loop variable
// has to be unsigned: where char is signed, 0x94 would be negative, fail the range test for the
// wrong reason and print as FFFFFF94.
std::string shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

TEST(LineBreaks, GetEmptyInfoClassifiesTheBreaks) {
  // The want record is filled by position, in the order in which LineBreakInfo declares its
  // fields. Reordering those fields would silently change what the rows mean.
  struct Case {
    std::string sep;
    LineBreakInfo want;
    bool returns_record;
  };
  // A lone CR outranks LF: "\n\r" sets cr_no_crlf and leaves lf_only at 0. Once a CR LF pair is
  // present, cr_count_crlf takes in each CR, paired or not, so "\r\n\r" gives 2 and 2.
  const Case cases[] = {
      {"", {0, 0, 0, 1, 0, 0}, false},
      {". ", {0, 0, 0, 1, 0, 0}, false},
      {"\n\n", {1, 0, 0, 0, 0, 0}, false},
      {".\r", {0, 1, 0, 0, 1, 0}, false},
      {"\n\r", {0, 1, 0, 0, 1, 0}, false},
      {"\r\n\r", {0, 0, 1, 0, 2, 2}, true},
      {". \r\n", {0, 0, 1, 0, 1, 1}, true},
  };
  for (const Case& c : cases) {
    LineBreakInfo info;
    info.cr_count = 99;  // reset on entry
    LineBreakInfo* r = GetEmptyInfo(&info, c.sep.c_str());
    // The record is filled in for each row, but its address is returned only when a CR LF pair was
    // found.
    EXPECT_EQ(r, c.returns_record ? &info : nullptr) << shown(c.sep);
    EXPECT_EQ(info.lf_only, c.want.lf_only) << shown(c.sep);
    EXPECT_EQ(info.cr_no_crlf, c.want.cr_no_crlf) << shown(c.sep);
    EXPECT_EQ(info.crlf, c.want.crlf) << shown(c.sep);
    EXPECT_EQ(info.no_break, c.want.no_break) << shown(c.sep);
    EXPECT_EQ(info.cr_count, c.want.cr_count) << shown(c.sep);
    EXPECT_EQ(info.cr_count_crlf, c.want.cr_count_crlf) << shown(c.sep);
  }
}

struct SentenceCase {
  std::string sep;
  int expected;
  const char* why;
};

TEST(SentenceEnd, IsEndOfSentenceFollowsItsPatternTable) {
  // In the notes, M is matched by . ? ! : or ; while S is a blank, N a line feed and Q a quote.
  // Length decides which patterns apply: "). " matches as three bytes, while ")? x" has four and
  // fails. The last two rows pin the limit, as 30 blanks give 0 and 31 give 1 whatever the
  // content.
  const SentenceCase cases[] = {
      // Length 2.
      {". ", 1, "M + blank"},
      {"?\xA0", 1, "M + no-break space"},
      {"!\x94", 1, "M + closing quote"},
      {":\"", 1, "M + straight quote"},
      {".\r", 1, "lone CR read as LF"},
      {", ", 0, "comma is not a sentence mark"},
      {" ", 0, "single blank"},
      {"- ", 0, "hyphen"},
      // Length 3, exact.
      {"). ", 1, ") M S"},
      {")? x", 0, ") M S needs exactly three bytes"},
      {" \x97 ", 1, "dash between blanks"},
      {"*. ", 1, "* M S"},
      {"\x94! ", 1, "closing quote M S"},
      {"?! ", 1, "?! S"},
      {"!? ", 1, "!? S"},
      {"!\x85 ", 1, "! ellipsis S"},
      {"; x", 0, "M S and a letter"},
      // Length 4, exact.
      {".\n- ", 1, "M N - S"},
      {"?\n -", 1, "M N S -"},
      {".\x93 \x84", 1, "M 0x93 S 0x84"},
      // Length 4 or more.
      {"\"!? ", 1, "Q ! ? S"},
      {"?!! ", 1, "? ! ! S"},
      {"?!\x85 ", 1, "? ! ellipsis S"},
      {"!\x85 x", 1, "! ellipsis S, longer"},
      {"\"*. ", 1, "Q * . S"},
      {"\xBB.\x93x", 1, "guillemet E 0x93"},
      // Length 3 or more.
      {".\" ", 1, "M quote S"},
      {"!' x", 1, "M apostrophe S"},
      {"\"; ", 1, "Q M S"},
      {"!\xBB. ", 1, "E Q M S"},
      {".\x93_ ", 1, ". Q _ S"},
      {".\x93\n", 1, "M 0x93 N"},
      {"!\x93.", 1, "! 0x93 ."},
      {". \x84", 1, "M S opening quote"},
      {". (", 1, "M S ("},
      {".* ", 1, "M * S"},
      {"\x85 \x97", 1, "ellipsis S dash"},
      {"_. ", 1, "_ M S"},
      {"_]\n", 1, "_ ] N"},
      // Rules over the whole working copy.
      {".)", 1, "contains .)"},
      {"\x97", 1, "contains an em dash"},
      {".\r\n", 1, "M before the first LF"},
      {"]\n", 1, "] before the first LF"},
      {"\x85\n", 1, "ellipsis before the first LF"},
      {",\n", 0, "comma before the first LF"},
      {". \n", 1, "M blank LF"},
      {", \n", 0, "comma blank LF"},
      {"\n\n", 1, "empty line"},
      {"\r\n\r\n", 1, "empty line, CR LF"},
      {"\n", 0, "one line break"},
      {">\n", 1, "> before the first LF"},
      {"$\r\n", 1, "$ before the first LF"},
      {"._", 1, "underscore after M"},
      {"_.", 0, "underscore first"},
      {"[* ", 1, "contains [* "},
      {" >\t", 1, "contains > tab"},
      // Lengths.
      {"", 0, "empty"},
      {std::string(30, ' '), 0, "30 blanks"},
      {std::string(31, ' '), 1, "longer than 30 bytes"},
  };
  for (const SentenceCase& c : cases)
    EXPECT_EQ(IsEndOfSentence(c.sep.c_str()), c.expected) << shown(c.sep) << ": " << c.why;
  EXPECT_EQ(IsEndOfSentence(nullptr), 0);
}

TEST(SentenceEnd, IsEndOfSentenceNewLine) {
  // This test is stricter than the one above: ". \n" gives 0 here and 1 there, because the break
  // must follow the mark directly. One tab may come after the break, two may not.
  const SentenceCase cases[] = {
      {".\r\n", 1, "full stop CR LF"},
      {"?\n\t", 1, "question mark LF tab"},
      {"!\n", 1, "exclamation LF"},
      {".\r\n\t", 1, "full stop CR LF tab"},
      {". \n", 0, "a blank before the break"},
      {".\n\t\t", 0, "two tabs"},
      {":\n", 0, "colon is not a main mark"},
      {".\n\n\n", 0, "three breaks"},
      {".", 0, "no break"},
      {"", 0, "empty"},
  };
  for (const SentenceCase& c : cases)
    EXPECT_EQ(IsEndOfSentenceNewLine(c.sep.c_str()), c.expected) << shown(c.sep) << ": " << c.why;
  EXPECT_EQ(IsEndOfSentenceNewLine(nullptr), 0);
}

}  // namespace
}  // namespace wb
