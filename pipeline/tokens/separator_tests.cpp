/*
 * Answers small questions about separators and words, and counts tokens or token pairs in one of
 * two tables. The separator tests look at bytes only and keep no state. The counters share two
 * walkers, one over single tokens and one over neighbours, which choose the table from the pane
 * and take the actual test as a callable. A token's separator stands before its word, so a mark in
 * it belongs between the previous word and this one.
 */
#include "pipeline/tokens/separator_tests.h"

#include <cstring>
#include <string_view>

#include "base/pane_handles.h"
#include "foundation/char_classes.h"
#include "text/cp1251.h"
#include "foundation/token_bounds.h"

namespace wb {

namespace {

std::string_view view(const char* s) { return s ? std::string_view(s) : std::string_view(); }

bool holds(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

bool holds_nl(std::string_view s) {
  for (char c : s)
    if (ascii_nl.has(c)) return true;
  return false;
}

// A null on either side is no match, not even with another null.
bool same_ci(const char* a, const char* b) {
  return a && b && cp1251::icmp(std::string_view(a), std::string_view(b)) == 0;
}

bool same_exact(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The token range of the pane's table.
struct Range {
  const TextToken* first = nullptr;
  const TextToken* end = nullptr;
};

Range table_of(Pane pane) {
  // The null test matters while the dictionary fields are not created: their handles may be null
  // as well, and a null pane must still mean the main table.
  if (pane != nullptr && (pane == hAddReShort || pane == hAddReShortCopy)) return {sen_floor, sen_nd};
  return {sen_floorR, sen_ndR};
}

// Counts the tokens with this word whose separator passes match on its last byte but one. For ", "
// that byte is the comma; a separator of one byte, such as "," alone, is not counted.
template <class Match>
int count_before_word(Pane pane, const char* word, Match match) {
  Range r = table_of(pane);
  if (r.first == nullptr || word == nullptr) return 0;
  int n = 0;
  for (const TextToken* t = r.first; t < r.end; ++t) {
    if (!same_ci(t->word, word)) continue;
    std::string_view sep = view(t->separator);
    if (sep.size() >= 2 && match(sep[sep.size() - 2])) ++n;
  }
  return n;
}

// A line feed fails the test, so words parted by "\r\n" are no neighbours while words parted by
// "\r" are.
bool blanks_and_cr_only(const char* separator) {
  for (const char* p = separator; p && *p; ++p)
    if (*p != ' ' && *p != '\r') return false;
  return true;
}

template <class Match>
int count_pairs(Pane pane, Match match) {
  Range r = table_of(pane);
  if (r.first == nullptr) return 0;
  int n = 0;
  // Stops one short of the end, so b is a stored token too; a table with fewer than two tokens
  // gives 0.
  for (const TextToken* a = r.first; a + 1 < r.end; ++a) {
    const TextToken* b = a + 1;
    if (blanks_and_cr_only(b->separator) && match(*a, *b)) ++n;
  }
  return n;
}

}  // namespace

int has_priaka_rech(const char* separator) {
  std::string_view s = view(separator);
  // The pattern needs three bytes: a break or tab, the dash and a blank.
  if (s.size() <= 2) return 0;
  // Only the first dash is judged. In "\t\x97 " it is at index 1, with the tab before it and the
  // blank after it, so the result is 1; in " \x97 " a blank stands before it and the result is 0.
  size_t dash = s.find('\x97');
  if (dash == std::string_view::npos || dash == 0) return 0;
  char before = s[dash - 1];
  char after = dash + 1 < s.size() ? s[dash + 1] : 0;
  return (before == '\t' || ascii_nl.has(before)) && ascii_space.has(after) ? 1 : 0;
}

int has_nl_no_priaka_rech(const char* separator) {
  return holds_nl(view(separator)) && !has_priaka_rech(separator) ? 1 : 0;
}

int kavichki_start(const char* separator) {
  std::string_view s = view(separator);
  // A separator with both kinds, as between two quotations that follow each other, counts as
  // neither start nor end. The straight quote is looked at only when no typographic opening mark
  // is there.
  if (holds(s, '\x84') || holds(s, '\xAB')) return holds(s, '\x93') || holds(s, '\xBB') ? 0 : 1;
  return holds(s, '"') ? 1 : 0;
}

int kavichki_end(const char* separator) {
  std::string_view s = view(separator);
  if (holds(s, '\x93') || holds(s, '\xBB')) return holds(s, '\x84') || holds(s, '\xAB') ? 0 : 1;
  return holds(s, '"') ? 1 : 0;
}

int is_fake_verb(const char* word) {
  if (word == nullptr || *word == 0) return 0;
  // same_ci measures its arguments up to the NUL, so the literals must be terminated.
  return same_ci(word, "преди"_cp.data()) || same_ci(word, "ми"_cp.data()) ? 1 : 0;
}

int is_unknown_adj(const char* word) {
  std::string_view w = view(word);
  auto ends_in = [&](std::initializer_list<std::string_view> endings) {
    for (std::string_view e : endings)
      if (w.size() >= e.size() && cp1251::icmp(w.substr(w.size() - e.size()), e) == 0) return true;
    return false;
  };
  // Only length and ending decide, one byte per letter: "ценен" has 5 bytes and passes by "ен",
  // and "жената" has 6 and passes by "ата" although it is a noun. The length limits keep short
  // words such as "она" out.
  if (w.size() > 4 && ends_in({"ия"_cp, "ен"_cp, "на"_cp, "но"_cp, "ни"_cp})) return 1;
  if (w.size() > 5 && ends_in({"ият"_cp, "ата"_cp, "ото"_cp, "ите"_cp, "ния"_cp})) return 1;
  return 0;
}

int count_comma_plus_word(Pane pane, const char* word) {
  return count_before_word(pane, word, [](char c) { return c == ','; });
}

int count_mdash_plus_word(Pane pane, const char* word) {
  return count_before_word(pane, word, [](char c) { return c == '\x97'; });
}

int count_puncchar_plus_word(Pane pane, const char* word, char mark) {
  return count_before_word(pane, word, [mark](char c) { return c == mark; });
}

int count_punct_plus_word(Pane pane, const char* word) {
  return count_before_word(pane, word, [](char c) { return ascii_punctnocomma.has(c); });
}

int get_previous_word_ct(Pane pane, const char* word, const char* previous) {
  // b is the word asked for and a the one before it; the separator tested by count_pairs is the
  // one of b.
  return count_pairs(pane, [&](const TextToken& a, const TextToken& b) {
    return same_ci(b.word, word) && same_ci(a.word, previous);
  });
}

int get_previous_word_ct_CASE(Pane pane, const char* word, const char* previous) {
  return count_pairs(pane, [&](const TextToken& a, const TextToken& b) {
    return same_exact(b.word, word) && same_exact(a.word, previous);
  });
}

int get_next_word_ct_CASE(Pane pane, const char* word, const char* next) {
  // The roles are swapped here: a is the word asked for and b the one after it.
  return count_pairs(pane, [&](const TextToken& a, const TextToken& b) {
    return same_exact(a.word, word) && same_exact(b.word, next);
  });
}

}  // namespace wb
