/*
 * Checks StrReplace with a table of texts: matches are taken from the left without overlap, a call
 * without ReplaceAll changes the first match only, IgnoreCase also folds Cyrillic letters, and an
 * empty pattern leaves the text as it is.
 */
#include "murcli/str_replace.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

TEST(StrReplace, Table) {
  struct Case {
    std::u16string text, pattern, replacement;
    unsigned flags;
    std::u16string expected;
  };
  // In "aaa" the search goes on after the first "aa", so the last letter has no partner and stays:
  // "ba".
  const Case cases[] = {
      {u"aaaa", u"aa", u"b", ReplaceAll, u"bb"},
      {u"aaa", u"aa", u"b", ReplaceAll, u"ba"},
      {u"aaaa", u"aa", u"b", 0, u"baa"},
      {u"abc", u"", u"x", ReplaceAll, u"abc"},
      {u"", u"a", u"x", ReplaceAll, u""},
      {u"ab", u"abc", u"x", ReplaceAll, u"ab"},
      {u"xabcx", u"ABC", u"-", IgnoreCase, u"x-x"},
      {u"xabcx", u"ABC", u"-", 0, u"xabcx"},
      {u"aXa", u"x", u"y", IgnoreCase | ReplaceAll, u"aya"},
      {u"Привет, ПРИВЕТ", u"привет", u"пока", IgnoreCase | ReplaceAll, u"пока, пока"},
      {u"a b a", u"a", u"", ReplaceAll, u" b "},
      {u"abab", u"ab", u"abab", ReplaceAll, u"abababab"},  // a replacement is not searched again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.text));
    EXPECT_EQ(StrReplace(c.text, c.pattern, c.replacement, c.flags), c.expected);
  }
}

}  // namespace
}  // namespace wb::murcli
