/*
 * Checks how replacement dictionaries are parsed, loaded and applied: QVD rules, .rex regular
 * expressions and .dic words. Tests that load lines by hand call finish_loading before
 * ApplyDictionaries; LoadDictionaries needs no such call after it. Bad lines and files are
 * collected as issues while the rest still loads. Two tests with random entries compare the word
 * search with a plain reference algorithm.
 */
#include "murcli/dictionaries.h"

#include <gtest/gtest.h>

#include <random>

#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/plain_words.h"

namespace wb::murcli {
namespace {

// Loads word entries and finishes them, so that the result is ready for ApplyDictionaries.
Dictionaries with_words(std::vector<std::u16string> lines) {
  Dictionaries d;
  load_dic_lines(d, lines, "w.dic");
  finish_loading(d);
  return d;
}

TEST(WordDictionary, EntryLines) {
  struct Case {
    std::u16string line;
    std::u16string key, replace;
    bool open_start, open_end, case_sensitive;
  };
  // A leading $ makes an entry case-sensitive and keeps the key's case; other keys are lowered. A
  // star opens the start or the end of the word. Doubling a leading $, * or # gives the character
  // itself. The first = separates, unless another follows at once, when it joins the key: a==b has
  // the key a=, while a=b=c replaces a with b=c.
  const Case cases[] = {
      {u"Cat=dog", u"cat", u"dog", false, false, false},
      {u"$NASA=nah sah", u"NASA", u"nah sah", false, false, true},
      {u"$$x=y", u"$x", u"y", false, false, false},
      {u"*ing=in", u"ing", u"in", true, false, false},
      {u"pre*=P", u"pre", u"P", false, true, false},
      {u"*mid*=M", u"mid", u"M", true, true, false},
      {u"**x=y", u"*x", u"y", false, false, false},
      {u"a==b", u"a=", u"b", false, false, false},
      {u"x=", u"x", u"", false, false, false},
      {u"##=hash", u"#", u"hash", false, false, false},
      {u"a=b=c", u"a", u"b=c", false, false, false},
      {u"$*Ab*=z", u"Ab", u"z", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.line));
    TDICItem e = TDICItem::Create(c.line);
    EXPECT_EQ(e.Key, c.key);
    EXPECT_EQ(e.Replace, c.replace);
    EXPECT_EQ(e.OpenStart, c.open_start);
    EXPECT_EQ(e.OpenEnd, c.open_end);
    EXPECT_EQ(e.CaseSensitive, c.case_sensitive);
  }
}

TEST(WordDictionary, CommentsAndBadLinesAreReported) {
  Dictionaries d;
  DictionaryIssues issues;
  // Comments and blank lines raise no issue but still count, so the two bad lines are reported as
  // 4 and 5. The last two lines become the two entries.
  load_dic_lines(d, {u"#note=x", u"#", u"", u"no separator", u"=x", u"##=hash", u"ok=fine"}, "w.dic", &issues);
  finish_loading(d);
  ASSERT_EQ(d.DicItems.size(), 2u);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].text(), "w.dic:4: no \"=\" between word and replacement");
  EXPECT_EQ(issues[1].text(), "w.dic:5: empty word before \"=\"");
  EXPECT_EQ(ApplyDictionaries(d, u"a # b ok"), u"a hash b fine");
}

TEST(WordDictionary, Application) {
  struct Case {
    std::vector<std::u16string> entries;
    std::u16string in, out;
  };
  // A replacement takes a capital when the found word starts with one, as NASA gives Nah sah.
  // Hyphens and apostrophes belong to a word, so word is not found in word-like or word's, but a
  // full stop ends it.
  const Case cases[] = {
      {{u"$NASA=nah sah"}, u"NASA Nasa", u"Nah sah Nasa"},
      {{u"nasa=nah sah"}, u"NASA said nasa Nasa", u"Nah sah said nah sah Nah sah"},
      {{u"York=Jork", u"New York=Nju Jork"}, u"New York and York", u"Nju Jork and Jork"},
      {{u"*ing=in"}, u"singing ingot", u"singin ingot"},
      {{u"x="}, u"a x b", u"a  b"},
      {{u"a=aa"}, u"a a", u"aa aa"},                        // its own key: no loop
      {{u"a=b c", u"c=d"}, u"a", u"b d"},                   // later entries see replacements
      {{u"c=d", u"ab=c"}, u"ab", u"d"},                     // the longer key comes first
      {{u"c=d", u"a=c"}, u"a", u"c"},                       // same length: load order
      {{u"abc=X", u"$abc=Y"}, u"abc", u"Y"},                // same length: case-sensitive first
      {{u"word=w"}, u"word-like word's word.", u"word-like word's w."},
      {{u"dr=doctor"}, u"Dr  Who  here", u"Doctor Who here"},  // blanks collapse first
      {{u"ж=zh"}, u"Ж и ж", u"Zh и zh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.in));
    Dictionaries d = with_words(c.entries);
    EXPECT_EQ(ApplyDictionaries(d, c.in), c.out);
  }
  Dictionaries d = with_words({u"x=y"});
  EXPECT_EQ(ApplyDictionaries(d, u"1  2  3"), u"1  2  3");  // no two adjacent letters: blanks stay
}

TEST(RegexDictionary, EntryLines) {
  Dictionaries d;
  DictionaryIssues issues;
  load_rex_lines(d,
                 {u"# comment", u"\\d+\\=\\d+=equation", u"=x", u"@^Hello=Hi", u"a\\=b", u"(bad=x",
                  u"(\\w+)@(\\w+)=\\U$1\\E at $2"},
                 "r.rex", &issues);
  ASSERT_EQ(d.RexItems.size(), 4u);
  EXPECT_EQ(d.RexItems[0].Pattern, u"\\d+\\=\\d+");
  EXPECT_TRUE(d.RexItems[1].CaseSensitive);
  EXPECT_EQ(d.RexItems[1].Pattern, u"^Hello");
  EXPECT_TRUE(d.RexItems[3].HasCaseEscapes);
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].line, 3);
  // An escaped \= belongs to the pattern, so this line has no separator left.
  EXPECT_EQ(issues[1].line, 5);
  EXPECT_EQ(issues[2].line, 6);
  EXPECT_NE(issues[2].message.find("invalid regular expression"), std::string::npos);
  finish_loading(d);
  // The ^ also matches after a line break, and the @ entry leaves the small hello alone.
  EXPECT_EQ(ApplyDictionaries(d, u"1=2 and hello\nHello"), u"equation and hello\nHi");
  // The text between \U and \E is put in capitals, here the first group.
  EXPECT_EQ(ApplyDictionaries(d, u"mail me@there"), u"mail ME at there");
}

TEST(Dictionaries, OrderRulesThenExpressionsThenWords) {
  Dictionaries d;
  d.QVDRules.load_lines({u"t", u"Delimiter=;", u"h", u"i;1;1;0;0;0;0;one;two"}, "r.qvd");
  load_rex_lines(d, {u"two=three", u"^x$=y"}, "e.rex");
  load_dic_lines(d, {u"three=four", u"y=z", u"x=w"}, "w.dic");
  finish_loading(d);
  // one becomes two by the rule, three by the expression and four by the word entry; another order
  // would stop short of four.
  EXPECT_EQ(ApplyDictionaries(d, u"one"), u"four");
  // Were words applied first, x would become w and the expression would no longer match.
  EXPECT_EQ(ApplyDictionaries(d, u"x"), u"z");
  EXPECT_EQ(ApplyDictionaries(d, u""), u"");
}

TEST(Dictionaries, LoadingFilesByExtension) {
  testkit::TempDir dir;
  // UTF-16 LE with a byte-order mark.
  std::string qvd = "\xFF\xFE";
  // Each code unit is written low byte first; the Cyrillic letters here take one unit each.
  for (char16_t c : std::u16string(u"title\r\nDelimiter=;\r\nheader\r\nx;1;1;0;0;0;0;кот;пёс\r\n")) {
    qvd.push_back(static_cast<char>(c & 0xFF));
    qvd.push_back(static_cast<char>(c >> 8));
  }
  auto rules = dir.write("rules.QVD", qvd);
  auto words = dir.write("words.dic", "\xEF\xBB\xBF# comment\nдом=хата\nbroken line\n");
  auto ansi = dir.write("ansi.dic", "\xEB\xE5\xF1=\xE3\xE0\xE9\n");  // 1251: лес=гай
  auto exprs = dir.write("e.rex", "(\\d+) kg=$1 kilograms\n");
  auto other = dir.write("notes.txt", "x=y\n");
  // Writing a file inside it creates a folder whose own name ends in .dic.
  auto folder = dir.write("folder.dic/x", "").parent_path();
  Dictionaries d;
  // The empty name is passed over without an issue, so the four issues below come from the missing
  // file, the broken line, the .txt file and the folder, in the order of this list.
  d.DictionaryFiles = {rules.string(), "", (dir.path() / "missing.dic").string(), words.string(), ansi.string(),
                       exprs.string(), other.string(), folder.string()};
  DictionaryIssues issues;
  LoadDictionaries(d, &issues);
  EXPECT_TRUE(d.DictionariesLoaded);
  EXPECT_EQ(d.QVDRules.rules.size(), 1u);
  EXPECT_EQ(d.DicItems.size(), 2u);
  EXPECT_EQ(ApplyDictionaries(d, u"кот, дом, лес: 5 kg"), u"пёс, хата, гай: 5 kilograms");
  ASSERT_EQ(issues.size(), 4u);
  EXPECT_EQ(issues[0].text(), (dir.path() / "missing.dic").string() + ": dictionary not found");
  EXPECT_EQ(issues[1].text(), words.string() + ":3: no \"=\" between word and replacement");
  EXPECT_EQ(issues[2].file, other.string());
  EXPECT_EQ(issues[3].text(), folder.string() + ": dictionary is a folder; nothing read");

  Dictionaries only_other;
  only_other.DictionaryFiles = {other.string()};
  LoadDictionaries(only_other);
  EXPECT_TRUE(only_other.DictionariesLoaded);  // set by any existing file
  EXPECT_EQ(ApplyDictionaries(only_other, u"x"), u"x");
}

TEST(WordDictionary, IndexedSearchAgreesWithThePlainAlgorithm) {
  // A fixed seed gives the same cases on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  const std::u16string alphabet = u"abAB -'.";
  auto word = [&](size_t max) {
    std::u16string w;
    size_t n = 1 + rng() % max;
    // Keys and replacements use only the first four characters, a, b, A and B, so that short keys
    // are found often; the text below draws on all eight, with blanks and punctuation as word
    // bounds.
    for (size_t i = 0; i < n; ++i) w.push_back(alphabet[rng() % 4]);
    return w;
  };
  for (int round = 0; round < 1000; ++round) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < 12; ++i) {
      std::u16string key = word(3);
      // One key in five each is case-sensitive, open at the start or open at the end; the rest are
      // plain.
      switch (rng() % 5) {
        case 0: key = u"$" + key; break;
        case 1: key = u"*" + key; break;
        case 2: key += u"*"; break;
        default: break;
      }
      lines.push_back(key + u"=" + (rng() % 6 == 0 ? u"" : word(4)));
    }
    std::u16string text;
    for (int i = 0; i < 40; ++i) {
      char16_t c = alphabet[rng() % alphabet.size()];
      if (c != u' ' || text.empty() || text.back() != u' ') text.push_back(c);  // no blank runs to collapse
    }
    Dictionaries d = with_words(lines);
    SCOPED_TRACE(utf16_to_utf8(text));
    // The reference reads the entries as finish_loading left them, so both sides work from the
    // same list.
    EXPECT_EQ(ApplyDictionaries(d, text), reference::plain_words(d.DicItems, text));
  }
}

// A large dictionary: its index's filter is sized by the entries, and no
// entry that occurs may be missed.
TEST(WordDictionary, LargeDictionaryAgreesWithThePlainAlgorithm) {
  std::mt19937 rng(11);
  auto word = [&] {
    std::u16string w;
    // The length, 2 to 7 letters, is drawn once as the loop starts.
    for (size_t n = 2 + rng() % 6; n > 0; --n) w.push_back(static_cast<char16_t>(u'a' + rng() % 26));
    return w;
  };
  std::vector<std::u16string> keys, lines;
  for (int i = 0; i < 20000; ++i) {
    keys.push_back(word());
    lines.push_back((i % 7 == 0 ? u"*" : u"") + keys.back() + u"=" + word());
  }
  std::u16string text;
  // Two words in three are taken from the keys and so should be found; the third is random and
  // mostly tests that absent words are passed over.
  for (int i = 0; i < 400; ++i) text += (i % 3 ? keys[rng() % keys.size()] : word()) + u" ";
  Dictionaries d = with_words(lines);
  EXPECT_EQ(ApplyDictionaries(d, text), reference::plain_words(d.DicItems, text));
}

}  // namespace
}  // namespace wb::murcli
