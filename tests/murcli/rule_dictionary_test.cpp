/*
 * Follows the find-and-replace rules of a dictionary from the lines of a file to the changed text.
 * load_lines passes over three head lines and splits each later one at the delimiter into a
 * TQVDRule; Apply then runs the rules over a text. A faulty or runaway rule goes into the issue
 * list and the rules after it still run. A list keeps its delimiter between loads, so the order of
 * files matters.
 */
#include "murcli/rule_dictionary.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

// A rule line: id, number, enabled, case, kind, bounds, output, find, replace.
std::u16string rule(std::u16string_view find, std::u16string_view replace, std::u16string_view kind = u"0",
                    std::u16string_view bounds = u"0", std::u16string_view output = u"0",
                    std::u16string_view case_sensitive = u"0", std::u16string_view enabled = u"1",
                    char16_t d = kDefaultDelimiter) {
  std::u16string l;
  // Each field up to the search text is followed by the delimiter; the replacement comes last and
  // has none after it.
  for (auto f : {std::u16string_view(u"id"), std::u16string_view(u"1"), enabled, case_sensitive, kind, bounds, output,
                 find})
    (l += f) += d;
  return l += replace;
}

TQVDList list_of(std::vector<std::u16string> rules) {
  std::vector<std::u16string> lines{u"title", u"", u"header"};
  lines.insert(lines.end(), rules.begin(), rules.end());
  TQVDList list;
  list.load_lines(lines, "test.qvd");
  return list;
}

TEST(RuleDictionary, FileLayoutAndDelimiter) {
  TQVDList list;
  // "Delimiter=" has 10 characters and one more names the delimiter, so the line counts only at a
  // length of 11.
  list.load_lines({u"title", u"Delimiter=;", u"header"}, "a.qvd");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Delimiter, u';');
  // The delimiter stays for the next file.
  list.load_lines({u"title", u"whatever", u"header", u"x;1;1;0;0;0;0;cat;dog"}, "b.qvd");
  ASSERT_EQ(list.rules.size(), 1u);
  EXPECT_EQ(list.Apply(u"a cat"), u"a dog");

  TQVDList other;
  other.load_lines({u"t", u"DELIMITER=|x", u"h"}, "c.qvd");  // 12 characters set nothing
  EXPECT_EQ(other.Delimiter, kDefaultDelimiter);

  DictionaryIssues issues;
  TQVDList tabs;
  // Without the delimiter the whole line is a single field and the search text is missing. The
  // rule is reported with its line, counted from 1, and the text passes through unchanged.
  tabs.load_lines({u"t", u"", u"h", u"x\t1\t1\t0\t0\t0\t0\tcat\tdog"}, "tabs.qvd", &issues);
  EXPECT_EQ(tabs.Apply(u"cat"), u"cat");
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].text(), "tabs.qvd:4: no field delimiter; the rule never matches");
}

TEST(RuleDictionary, RuleFields) {
  const std::u16string d(1, kDefaultDelimiter);
  // A number may be hexadecimal after a dollar sign: $1F is 31. Fields past the comment are
  // ignored.
  TQVDRule r = TQVDRule::Create(u"id" + d + u"$1F" + d + u"x" + d + u"1" + d + u"257" + d + u"z" + d + u"2" + d +
                                    u"Find" + d + u"Rep" + d + u"note" + d + u"ignored",
                                kDefaultDelimiter);
  EXPECT_EQ(r.Id, "id");
  EXPECT_EQ(r.Number, 31);
  EXPECT_TRUE(r.Enabled);  // only "0" disables
  EXPECT_TRUE(r.CaseSensitive);
  EXPECT_EQ(r.Kind, 1);  // low 8 bits of 257
  EXPECT_EQ(r.Bounds, 0);  // not a number
  EXPECT_EQ(r.Output, 2);
  EXPECT_EQ(r.Find, u"Find");
  EXPECT_EQ(r.FindKey, u"Find");
  EXPECT_EQ(r.Comment, u"note");

  std::vector<std::string> problems;
  // The search key is lowered for a rule that ignores case, while the case-sensitive rule above
  // keeps its spelling.
  TQVDRule lower = TQVDRule::Create(rule(u"NASA", u"x"), kDefaultDelimiter, &problems);
  EXPECT_EQ(lower.FindKey, u"nasa");
  EXPECT_TRUE(problems.empty());
  // The line breaks off after the kind, yet one problem is reported: missing fields take their
  // defaults without complaint, a field with wrong content does not.
  TQVDRule::Create(u"a" + d + u"1" + d + u"1" + d + u"0" + d + u"zero", kDefaultDelimiter, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "field 5 (kind) is not a number: \"zero\"");
}

TEST(RuleDictionary, WholeWordRule) {
  TQVDList list = list_of({rule(u"cat", u"dog")});
  struct Case {
    std::u16string in, out;
  };
  // With bounds 0 both sides must be free. Letters, digits, an apostrophe and a hyphen count as
  // part of the word; a full stop or a bracket does not. A capital at the start of the match is
  // carried over to the replacement.
  const Case cases[] = {
      {u"cats", u"cats"},         {u"tomcat", u"tomcat"},   {u"cat's", u"cat's"},
      {u"cat-like", u"cat-like"}, {u"cat.", u"dog."},       {u"(cat)", u"(dog)"},
      {u"Cat", u"Dog"},           {u"cat cat", u"dog dog"}, {u"5cat", u"5cat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.in));
    EXPECT_EQ(list.Apply(c.in), c.out);
  }
}

TEST(RuleDictionary, PlainRulesBoundsCaseAndOutput) {
  struct Case {
    std::u16string line, in, out;
  };
  // Bounds 1 lets the word go on after the match, 2 lets it begin earlier, and 3 allows both.
  // "XNASA" gets no capital, as the match starts inside a word. With output 1 or 2 the replacement
  // is a phoneme string inside an element, so "Tomato" must not change its first letter.
  const Case cases[] = {
      {rule(u"nasa", u"nah sah"), u"NASA said", u"Nah sah said"},
      {rule(u"nasa", u"nah sah"), u"nasa", u"nah sah"},
      {rule(u"nasa", u"nah sah", u"0", u"3"), u"XNASA", u"Xnah sah"},
      {rule(u"nasa", u"nah sah", u"0", u"0", u"0", u"1"), u"NASA nasa", u"NASA nah sah"},
      {rule(u"ing", u"IN", u"0", u"2"), u"singing ingot", u"singIN ingot"},
      {rule(u"pre", u"PRE", u"0", u"1"), u"prefix spree", u"PREfix spree"},
      {rule(u"cat", u""), u"a cat here", u"a  here"},
      {rule(u"tomato", u"t@'meitou", u"0", u"0", u"1"), u"Tomato",
       u"<pron sym=\"t@'meitou\"/>"},
      {rule(u"tomato", u"təˈmeɪtoʊ", u"0", u"0", u"2"), u"tomato",
       u"<phoneme alphabet=\"ipa\" ph=\"təˈmeɪtoʊ\"/>"},
      {rule(u"cat", u"cat cat"), u"cat", u"cat cat"},  // a replacement is not searched again
      {rule(u"cat", u"dog", u"0", u"0", u"0", u"0", u"0"), u"cat", u"cat"},  // disabled
      {rule(u"ель", u"ЕЛЬ", u"0", u"3"), u"Ель ель", u"ЕЛЬ ЕЛЬ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.in));
    EXPECT_EQ(list_of({c.line}).Apply(c.in), c.out);
  }
}

TEST(RuleDictionary, ExpressionRules) {
  struct Case {
    std::u16string line, in, out;
  };
  const Case cases[] = {
      {rule(u"(\\w+)-(\\w+)", u"$2 $1", u"1"), u"ab-cd", u"cd ab"},
      {rule(u"b(\\w+)", u"\\U$1", u"1"), u"abcd bxy", u"aCD XY"},
      {rule(u"(\\w)(\\w*)", u"\\u$1\\L$2\\E!", u"1"), u"hELLO", u"Hello!"},
      {rule(u"x", u"\\x41", u"1"), u"x", u"A"},
      {rule(u"x", u"\\u0410\\x{410}", u"1"), u"x", u"АА"},
      {rule(u"x", u"\\q", u"1"), u"x", u"\\q"},
      {rule(u"^a", u"b", u"1"), u"a\na", u"b\nb"},  // multi-line
      {rule(u"A", u"b", u"1"), u"a", u"b"},         // ignore case by default
      {rule(u"A", u"b", u"1", u"0", u"0", u"1"), u"a", u"a"},
      {rule(u"x*", u"-", u"1"), u"axb", u"a-b"},  // empty matches are passed over
      {rule(u"(x)", u"${1}$$$&", u"1"), u"x", u"x$x"},
      {rule(u"x", u"\\x41$0", u"2"), u"x", u"\\x41x"},  // kind 2: the replacement as written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.line));
    EXPECT_EQ(list_of({c.line}).Apply(c.in), c.out);
  }
}

TEST(RuleDictionary, BadPatternIsReportedAndLaterRulesRun) {
  DictionaryIssues issues;
  TQVDList list;
  list.load_lines({u"t", u"", u"h", rule(u"(open", u"x", u"1"), rule(u"b", u"c", u"1")}, "bad.qvd", &issues);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].file, "bad.qvd");
  EXPECT_EQ(issues[0].line, 4);
  EXPECT_NE(issues[0].message.find("invalid regular expression"), std::string::npos);
  // The rule with the broken pattern leaves "(open" alone, and the second rule still turns "b"
  // into "c".
  EXPECT_EQ(list.Apply(u"(open b"), u"(open c");
}

TEST(RuleDictionary, RunawayPatternIsStopped) {
  DictionaryIssues issues;
  // The nested repeats can split 40 letters in a vast number of ways, and the "!" at the end makes
  // the attempts fail. The match limit ends the search, the text stays as it was, and the next
  // rule changes each "a".
  TQVDList list = list_of({rule(u"(\\w+\\s?)*$", u"x", u"1"), rule(u"a", u"b", u"0", u"3")});
  const std::u16string text = std::u16string(40, u'a') + u"!";
  EXPECT_EQ(list.Apply(text, &issues), std::u16string(40, u'b') + u"!");
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].message, "pattern stopped by the match limit");
  list.Apply(text, &issues);
  EXPECT_EQ(issues.size(), 1u);  // reported once
}

TEST(RuleDictionary, CaseEscapes) {
  struct Case {
    std::u16string in, out;
  };
  const Case cases[] = {
      {u"\\uabc", u"Abc"},          {u"\\lABC", u"aBC"},         {u"ab\\u", u"ab"},
      {u"\\Uabc\\Edef", u"ABCdef"}, {u"\\Uab\\Lcd\\Eef", u"ABcdef"}, {u"\\Labc", u"abc"},
      {u"\\LABC", u"ABC"},          {u"x\\Ey", u"xy"},           {u"\\Ustraße\\E", u"STRASSE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.in));
    EXPECT_EQ(ApplyCaseEscapes(c.in), c.out);
  }
  bool has = false;
  // The backslashes are doubled so that the marks come through the filling in of groups as plain
  // text for ApplyCaseEscapes. The missing \E is added because an open range would change nothing.
  EXPECT_EQ(prepare_case_template(u"\\U$1", has), u"\\\\U$1\\\\E");
  EXPECT_TRUE(has);
  // Without case marks the template comes back unchanged, and the flag is set back to false rather
  // than left from the call before.
  EXPECT_EQ(prepare_case_template(u"a\\nb", has), u"a\\nb");
  EXPECT_FALSE(has);
}

TEST(RuleDictionary, Capitalisation) {
  // A true second argument holds the capital back when the letter is the very first character; in
  // "'Tis" the apostrophe comes first, so it has no effect.
  EXPECT_TRUE(StartsUpperCase(u"NASA", false));
  EXPECT_FALSE(StartsUpperCase(u"NASA", true));
  EXPECT_TRUE(StartsUpperCase(u"'Tis", true));  // the first letter is not the first character
  EXPECT_FALSE(StartsUpperCase(u"123", false));
  EXPECT_EQ(CapitalizeFirst(u"«ёж»"), u"«Ёж»");
  // \x takes two hex digits; "\x4" has one and stays as written.
  EXPECT_EQ(DecodeEscapes(u"\\xC0\\x4"), u"А\\x4");  // 0xC0 in the ANSI code page (1251)
  // In a UTF-8 locale a byte above 0x7F is no character by itself: it
  // stands for the code point of its value, not a replacement mark.
  set_ansi_code_page("UTF-8");
  EXPECT_EQ(DecodeEscapes(u"\\xC0\\x41"), u"\u00C0A");
}

}  // namespace
}  // namespace wb::murcli
