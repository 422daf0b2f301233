// The clean-up of a pasted entry, the headword cut and the case toggle of
// the dictionary window's small commands.
#include "dictionary/entry_cleanup.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp1251.h"

namespace wb {
namespace {

std::u16string w(std::string_view utf8) { return cp1251::utf8_to_utf16(utf8); }
std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }

struct CleanupCase {
  const char* entry;  // UTF-8, CR LF line ends
  const char* want;   // the cleaned text; nullptr: no pattern found
};

TEST(EntryCleanup, CleansPastedEntries) {
  const CleanupCase cases[] = {
      // Brackets tight, "sl" as "жарг.", the headword for "~", the last
      // comma dropped and the marker added (few characters after "]").
      {"run [ 'rʌn ] sl ~ away,", "run ['rʌn] жарг. RUN away (M)"},
      // Nothing to do: the field stays as it was, full stop included.
      {"cat.", nullptr},
      // A sense separator becomes a blank.
      {"go; 2. walk", "go 2. walk"},
      {"go; II. walk", "go II. walk"},
      // Lines joined; blanks squeezed.
      {"dog\r\nn куче", "dog n куче"},
      // More than 60 characters after the transcription: (E).
      {"tree [tri:] n дърво, дръвче, растение с дървесно стъбло и клони, храст, лиана",
       "tree [tri:] n дърво, дръвче, растение с дървесно стъбло и клони, храст, лиана (E)"},
      // A marker already in the field (any case): none added.
      {"tree [tri:] n дърво  (m)", "tree [tri:] n дърво (m)"},
      // A label bracket is no transcription: no marker.
      {"usa [B] САЩ,", "usa [B] САЩ"},
      {"adj [ADJ 'ædʒ] x,", "adj [ADJ 'ædʒ] x (M)"},
      // Typographic and lookalike characters.
      {"“word” ’s • ɛ´", "\"word\" 's e'"},
      {"sə [sə] η", "sә [sә] ŋ (M)"},
      // Parentheses and commas get their blanks; " ," and ", ," lose theirs.
      {"a(b)c", "a (b) c"},
      {"a,b ,c", "a, b, c"},
      // No blank is added after a comma while a "]" follows.
      {"a,b [x]", "a,b [x] (M)"},
      // Label abbreviations.
      {"x юрид. обикн. архит. филос. ретор. съкр. от y", "x юр. обик. арх. фил. рет. abbr. for y"},
      {"x съкр.y", "x abbr. fory"},
      {"pl words (pl it)", "pl. words (pl. it)"},
      {"apple pl", nullptr},
      // Group and sense markers get their blanks.
      {"a@b#c;d", "a @ b # c; d"},
      {"I.one V.five", "I. one V. five"},
      // The bug-report boilerplate goes.
      {"err\r\nThank you for reporting! We really appreciate your help! We will contact you only if we have any "
       "questions about your report!\r\ne-mail:\r\n\r\nComment: word x",
       "word x"},
      // A doubled comma loses one; the final one goes.
      {"word x,,", "word x"},
  };
  for (const CleanupCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::u16string entry = w(c.entry);
    const std::u16string head = cleanup_headword(entry.substr(0, entry.find(u' ')));
    const EntryCleanup r = clean_up_entry(entry, head);
    if (!c.want) {
      EXPECT_EQ(r.matches, 0);
      continue;
    }
    EXPECT_GT(r.matches, 0);
    EXPECT_EQ(u8(r.text), c.want);
  }
}

TEST(EntryCleanup, HeadwordIsUpperCasedInBothScripts) {
  EXPECT_EQ(u8(cleanup_headword(w("котка"))), "КОТКА");
  EXPECT_EQ(u8(cleanup_headword(w("Run"))), "RUN");
  const EntryCleanup r = clean_up_entry(w("котка n ~та"), cleanup_headword(w("котка")));
  EXPECT_EQ(u8(r.text), "котка n КОТКА та");
}

TEST(EntryCleanup, GrowsBeyondTheOldRoom) {
  // Every "~" of a long entry grows it by the headword; nothing is cut.
  std::u16string entry = u"long";
  for (int i = 0; i < 3000; ++i) entry += u" ~";
  const EntryCleanup r = clean_up_entry(entry, u"LONGWORD");
  size_t n = 0;
  for (size_t at = r.text.find(u"LONGWORD"); at != std::u16string::npos; at = r.text.find(u"LONGWORD", at + 1)) ++n;
  EXPECT_EQ(n, 3000u);
}

TEST(EntryCleanup, CutKeepsTheWordUpToTheCaret) {
  struct Case {
    const char16_t* word;
    long caret, want_caret;
    const char16_t* want;
  };
  const Case cases[] = {
      {u"looking", 3, 3, u"loo"},   {u"looking", 0, 6, u"lookin"}, {u"looking", 7, 6, u"lookin"},
      {u"looking", 40, 6, u"lookin"}, {u"a", 0, 0, u""},            {u"", 2, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.word) + " at " + std::to_string(c.caret));
    long caret = c.caret;
    EXPECT_EQ(cut_headword(c.word, caret), c.want);
    EXPECT_EQ(caret, c.want_caret);
  }
}

TEST(EntryCleanup, ToggleCaseOfFirstLetter) {
  const std::pair<char16_t, char16_t> cases[] = {
      {u'а', u'А'}, {u'А', u'а'}, {u'я', u'Я'}, {u'Я', u'я'}, {u'W', u'w'}, {u'w', u'W'},
      {u'ё', u'Ё'}, {u'1', u'1'}, {u'é', u'É'},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(u8(std::u16string(1, from)));
    EXPECT_EQ(toggle_case(from), to);
  }
}

}  // namespace
}  // namespace wb
