/*
 * Splits a word for reading by trying cuts from left to right and taking the first that passes.
 * Cuts between two vowel-like letters go through vowel_cut_refused first, then each half must hold
 * more than consonants, be a Bulgarian word and have a part list. A failed test moves the cut on,
 * but a short listed half stops the search.
 */
#include "speech/compound_split.h"

#include "foundation/char_classes.h"
#include "speech/speech_lists.h"
#include "text/cp1251.h"

namespace wb {
namespace {

constexpr size_t kHalfMax = 127;

bool vowel_like(char c) { return ascii_cyrillic_vowel10.has(c); }

// Whether the cut between word[p - 1] and word[p], two vowel-like letters,
// would split a letter pair that is read as one sound.
bool vowel_cut_refused(std::string_view w, size_t p) {
  const auto from = [&](size_t at, std::string_view s) { return w.substr(at).starts_with(s); };
  if (w[p - 1] == "ь"_cp[0]) return true;
  // In "ийо" this line lets the cut и|йо pass, while й|о is refused below.
  if (w[p] == "й"_cp[0] && !from(p - 1, "ийо"_cp)) return true;
  if (from(p - 1, "уай"_cp) || from(p - 1, "уей"_cp)) return true;
  if (p == 1 && (from(0, "йо"_cp) || from(0, "йе"_cp) || from(0, "йъ"_cp))) return true;
  if (p >= 2 && from(p - 1, "йо"_cp) && (w[p - 2] == "и"_cp[0] || w[p - 2] == '-')) return true;
  if (p >= 2 && w[p - 1] == "й"_cp[0] && !vowel_like(w[p - 2])) return true;
  return false;
}

}  // namespace

int cyrillic_conson_only(std::string_view text) {
  for (char c : text)
    if (!ascii_cyrillic_conson.has(c) && c != '-' && c != '`') return 0;
  return 1;
}

int cyrillic_conson_max_continuous(std::string_view text) {
  int run = 0, best = 0;
  for (char c : text) {
    run = ascii_cyrillic_conson.has(c) ? run + 1 : 0;
    if (run > best) best = run;
  }
  return best;
}

int get_two_parts(std::string_view word, std::string& first, std::string& second) {
  first.clear();
  second.clear();
  for (size_t p = 1; p < word.size(); ++p) {
    if (vowel_like(word[p - 1]) && vowel_like(word[p]) && vowel_cut_refused(word, p)) continue;
    const std::string a(word.substr(0, p)), b(word.substr(p));
    if (cyrillic_conson_only(a)) continue;
    if (!is_bulgarian_word(a) || !find_part_list(a)) continue;
    // The length is tested only after the list look-up, so a short half that is not listed merely
    // moves the cut on.
    if (a.size() <= 3) return 0;
    if (cyrillic_conson_only(b) || !is_bulgarian_word(b)) continue;
    if (!find_part_list(b)) continue;
    if (b.size() <= 3) return 0;
    if (a.size() > kHalfMax || b.size() > kHalfMax) continue;
    first = a;
    second = b;
    return 1;
  }
  return 0;
}

}  // namespace wb
