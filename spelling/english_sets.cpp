/*
 * Looks a word up in a fixed run of stored word lists and turns the hits into a text of category
 * names, with a flag for a missing capital; a wrapper puts that text in brackets. Separate helpers
 * recognise English apostrophe endings and compare a key with a stored pair. Results go into
 * buffers the caller provides, and nothing is kept between calls.
 */
#include "spelling/english_sets.h"

#include <cstring>
#include <string_view>

#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kWlEnglish = 0;
constexpr int kBCapit = list_tables::b_list_row("b_capit");  // b_glob

bool in_set(std::string_view set, char c) { return c && set.find(c) != std::string_view::npos; }

// `cap` counts the terminator, and `len` must be below it on entry or the subtraction wraps. With
// cap 1024 and len 1020, a 10-byte piece is cut to 3 bytes and len stops at 1023; later pieces
// then add nothing.
void append(char* out, size_t cap, size_t& len, std::string_view piece) {
  size_t n = piece.size();
  if (len + n >= cap) n = cap - 1 - len;  // never past the buffer
  std::memcpy(out + len, piece.data(), n);
  len += n;
  out[len] = '\0';
}

}  // namespace

// Row 0 has to stay ahead of the proper-name rows: isinset learns that the word is in wl_english
// only when the walk reaches that row, and the proper-name rows then rely on it.
const EnglishSetRow kEnglishSetRows[kEnglishSetCount] = {
    {0, false},   // wl_english
    {16, false},  // wl_misc3
    {17, false},  // wl_misc3_risky
    {2, false},   // wl_english2
    {1, false},   // wl_toponym
    {3, true},    // wl_surname
    {4, true},    // wl_eponym
    {5, false},   // wl_proprietary
    {6, true},    // wl_place
    {7, true},    // wl_place_name
    {8, false},   // wl_abbreviation
    {10, false},  // wl_taxa
    {11, false},  // wl_website
    {12, false},  // wl_culture
    {13, false},  // wl_multip
    {14, false},  // wl_mixedcap
    {15, false},  // wl_tech
    {18, false},  // wl_term
    {19, false},  // wl_informal
    {20, false},  // wl_misspelling
    {21, false},  // wl_misspelling_french
    {22, false},  // wl_misspelling2
    {23, false},  // wl_riskyname
    {24, false},  // wl_diacritic
    {9, false},   // wl_foreign
};

int isinset(const char* word, char* labels) {
  if (!labels) return 0;
  labels[0] = '\0';
  if (!word || !*word) return 0;
  const bool lower_first = cp1251::is_lower(word[0]);
  const bool capital_listed = find_in_b(kBCapit, word) != nullptr;
  bool in_english = false;
  int flag = 0;
  size_t len = 0;
  for (const EnglishSetRow& row : kEnglishSetRows) {
    if (!find_in_m(row.m_row, word)) continue;
    if (row.m_row == kWlEnglish) in_english = true;
    if (len) append(labels, kEnglishLabelSize, len, ", ");
    if (row.proper_name && lower_first) append(labels, kEnglishLabelSize, len, "!");
    const char* category = m_glob[row.m_row].category;
    append(labels, kEnglishLabelSize, len, category ? category : "");
    if (lower_first && capital_listed) flag = 1;
    if (row.proper_name && lower_first && !in_english) flag = 1;
  }
  return flag;
}

int isinset_out(const char* word, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  char labels[kEnglishLabelSize];
  int flag = isinset(word, labels);
  if (!labels[0]) return flag;
  size_t len = 0;
  append(out, kEnglishLabelSize, len, flag ? " (CAP " : " (");
  append(out, kEnglishLabelSize, len, labels);
  append(out, kEnglishLabelSize, len, ")");
  return flag;
}

int isapostrophe(const char* word, char* out) {
  if (!out) return 2;
  if (!word) {
    out[0] = '\0';
    return 2;
  }
  const size_t n = std::strlen(word);
  std::memcpy(out, word, n + 1);
  // For "goin'" (n = 5) the test reads letters 2 and 3, and the mark at 4 is overwritten in the
  // copy, so its length and terminator stay right.
  if (n > 4 && word[n - 1] == '\'' && cp1251::icmp_n(word + n - 3, "in", 2) == 0) {
    out[n - 1] = 'g';
    return find_in_m(kWlEnglish, out) ? 0 : 2;
  }
  if (n <= 2) return 2;
  const char last = word[n - 1], before = word[n - 2];
  // Cutting at n - 2 turns "dog's" into "dog"; the n <= 2 exit above leaves at least one letter.
  if (in_set("\x27\x60\x91\x92", before) && in_set("sSdD", last)) {
    out[n - 2] = '\0';
    return 1;
  }
  if (last == '\'' && in_set("sSzZxX", before)) {
    out[n - 1] = '\0';
    return 1;
  }
  if (n > 3 && word[n - 3] == '\'') {
    for (const char* ending : {"ll", "ve", "re"}) {
      if (cp1251::icmp_n(word + n - 2, ending, 2) == 0) {
        out[n - 3] = '\0';
        return 1;
      }
    }
  }
  return 2;
}

// A null key on either side compares as empty text.
int cmp_linked(const char* key, const WordPair& element) {
  return cp1251::icmp(key ? key : "", element.key ? element.key : "");
}

int cmp_linked_void(const void* key, const void* element) {
  return cmp_linked(static_cast<const char*>(key), *static_cast<const WordPair*>(element));
}

}  // namespace wb
