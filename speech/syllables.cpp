/*
 * Splits a Bulgarian word into syllables and finds which syllable of a split carries the stress.
 * generate_syllables normalizes a copy of the word, takes off a listed prefix or leading digits
 * and walks the rest from vowel to vowel. Between two vowels the cluster tables say how many
 * consonants stay behind, unless a prefix or the first word of a compound ends there; that end
 * then wins. Text is CP1251, one byte a letter, so offsets count letters. stressed_syllable works
 * on a finished split and finds the vowel by its number, because normalizing may have changed the
 * spelling.
 */
#include "speech/syllables.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "speech/speech_lists.h"
#include "speech/syllable_tables.h"
#include "text/cp1251.h"

namespace wb {
namespace {

bool vowel_like(char c) { return ascii_cyrillic_vowel10.has(c); }
bool consonant(char c) { return ascii_cyrillic_conson.has(c); }
bool letter(char c) { return ascii_cyrillic_rus.has(c); }
bool digit(char c) { return ascii_digit.has(c); }

// Overwrites in place without changing the length: a replacement shorter than the pattern is
// refused, a longer one is cut to fit. before_ok sees the text as already rewritten to the left,
// and the scan goes on behind each replacement, so new letters are not matched again.
void replace_where(std::string& text, std::string_view pattern, std::string_view replacement,
                   bool (*before_ok)(char)) {
  if (pattern.empty() || replacement.size() < pattern.size()) return;
  for (size_t i = 0; i + pattern.size() <= text.size();) {
    if (text.compare(i, pattern.size(), pattern) == 0 && (i == 0 || before_ok(text[i - 1]))) {
      text.replace(i, pattern.size(), replacement.substr(0, pattern.size()));
      i += pattern.size();
    } else {
      ++i;
    }
  }
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop. from must not be empty.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool starts(std::string_view text, size_t at, std::string_view what) { return text.substr(at).starts_with(what); }

}  // namespace

void replace_ii(std::string& text, std::string_view pattern, std::string_view replacement) {
  replace_where(text, pattern, replacement, [](char c) { return !vowel_like(c); });
}

void replace_ii2(std::string& text, std::string_view pattern, std::string_view replacement) {
  replace_where(text, pattern, replacement, consonant);
}

void normalize_word(std::string& word) {
  std::erase_if(word, [](char c) { return c == '\'' || c == '\x92' || c == '`'; });
  cp1251::lower_in_place(word);
  // Has to come before doubled letters are made single, which would leave one й of йй in an
  // unlisted word.
  replace_ii2(word, "йй"_cp, "ий"_cp);
  if (word.size() > 1 && !is_bulgarian_word(word)) {
    std::string single;
    for (char c : word)
      if (single.empty() || single.back() != c) single += c;
    word = std::move(single);
  }
  const char i_short = "й"_cp[0], i_full = "и"_cp[0], ya = "я"_cp[0];
  if (word.find(i_short) != std::string::npos) {
    replace_all(word, "йу"_cp, "ю"_cp);
    replace_all(word, "йа"_cp, "я"_cp);
    replace_all(word, "ый"_cp, "ы"_cp);
    replace_ii(word, "йи"_cp, "ий"_cp);
    const size_t n = word.size();
    for (size_t i = 0; i < n; ++i) {
      if (word[i] != i_short) continue;
      const bool after_cons = i > 0 && consonant(word[i - 1]);
      const bool before_cons = i + 1 < n && consonant(word[i + 1]);
      if ((i + 1 == n && after_cons) || (after_cons && before_cons) || (i == 0 && before_cons)) word[i] = i_full;
    }
    for (size_t i = 0; i + 1 < n; ++i)
      if (word[i] == i_short && word[i + 1] == ya && (i == 0 || consonant(word[i - 1]))) word[i] = i_full;
  }
  const char soft = "ь"_cp[0], hard = "ъ"_cp[0], o = "о"_cp[0];
  if (word.find(soft) != std::string::npos) {
    for (size_t i = 0; i < word.size(); ++i) {
      if (word[i] != soft) continue;
      // The change is tried on a copy and kept only if it gives a listed word. A first ь becomes ъ
      // without a lookup, except before о, where the table below makes йо of ьо.
      if (i > 0 && i + 1 < word.size() && consonant(word[i - 1]) && consonant(word[i + 1])) {
        std::string changed = word;
        changed[i] = hard;
        if (is_bulgarian_word(changed)) word = std::move(changed);
      } else if (i == 0 && !(word.size() > 1 && word[1] == o)) {
        word[i] = hard;
      }
    }
    static constexpr std::string_view kSoft[][2] = {
        {"ьа"_cp, "я"_cp}, {"ьи"_cp, "ъй"_cp}, {"ьй"_cp, "ъй"_cp}, {"ье"_cp, "йе"_cp}, {"ьу"_cp, "ю"_cp},
        {"ьъ"_cp, "йъ"_cp}, {"ью"_cp, "ю"_cp},  {"ья"_cp, "я"_cp},  {"ьо"_cp, "йо"_cp}};
    for (const auto& r : kSoft) replace_all(word, r[0], r[1]);
  }
  // The lookup uses the spelling reached so far: the steps above may have made it a listed word,
  // which keeps its шт.
  if (!is_bulgarian_word(word)) replace_all(word, "шт"_cp, "щ"_cp);
  if (word.size() > 3 && word.ends_with("дт"_cp)) replace_all(word, "дт"_cp, "т"_cp);
}

namespace {

// How many consonants of a cluster of n (between two vowel-like letters)
// stay with the syllable before it.
size_t kept_consonants(std::string_view cluster, std::string_view after) {
  const auto& t = syllable_tables();
  const size_t n = cluster.size();
  if (n <= 3 && (after.starts_with("уай"_cp) || after.starts_with("уей"_cp))) return n;
  if (n == 2 && t.gl_syl.contains(cluster)) return 1;
  // The last digit of a table's name is the number of letters kept: a cluster in gl_syl42 is cut
  // after its second letter of four.
  if (n == 3) {
    if (t.gl_syl31.contains(cluster)) return 1;
    if (t.gl_syl32.contains(cluster)) return 2;
  }
  if (n == 4) {
    if (t.gl_syl41.contains(cluster)) return 1;
    if (t.gl_syl42.contains(cluster)) return 2;
    if (t.gl_syl43.contains(cluster)) return 3;
  }
  if (n == 5) {
    if (t.gl_syl52.contains(cluster)) return 2;
    if (t.gl_syl53.contains(cluster)) return 3;
    if (t.gl_syl54.contains(cluster)) return 4;
  }
  // The bulk table is asked with a hyphen at the cut. For стр the loop looks up с-тр, then ст-р,
  // and the first hit gives 1 or 2. A cluster in gl_syl_good skips this and, like one found in no
  // table, goes whole to the next syllable.
  if (n >= 2 && n <= 14 && !t.gl_syl_good.contains(cluster)) {
    for (size_t j = 1; j < n; ++j) {
      std::string entry(cluster.substr(0, j));
      entry += '-';
      entry += cluster.substr(j);
      if (t.gl_syl_bulk.contains(entry)) return j;
    }
  }
  return 0;
}

// Whether two vowel-like letters at p and p + 1 of the main part m stay
// in one syllable.
bool vowels_kept_together(std::string_view m, size_t p) {
  if (m[p] == "ь"_cp[0]) return true;
  // й closes the syllable of the vowel before it, except in ийо: there the answer at и is false
  // and at й true, which gives и|йо.
  if (m[p + 1] == "й"_cp[0] && !starts(m, p, "ийо"_cp)) return true;
  if (starts(m, p, "уай"_cp) || starts(m, p, "уей"_cp)) return true;
  // m begins behind a prefix or digits already taken off, so these pairs also hold right after
  // them, not just at the start of the word.
  if (p == 0) {
    static constexpr std::string_view kStarts[] = {"йо"_cp, "уо"_cp, "уа"_cp, "уе"_cp, "уъ"_cp, "еъ"_cp,
                                                   "йе"_cp, "йъ"_cp, "оу"_cp, "уу"_cp, "уи"_cp};
    for (auto s : kStarts)
      if (starts(m, 0, s)) return true;
    return false;
  }
  if ((m[p - 1] == "и"_cp[0] || m[p - 1] == '-') && starts(m, p, "йо"_cp)) return true;
  if (!vowel_like(m[p - 1]) && m[p] == "й"_cp[0]) return true;
  return false;
}

// The prefixes a word may be made of: their last letter stays in their
// syllable. Prefixes of one letter are left out: they make no syllable.
constexpr std::string_view kPrefixes[] = {
    "пред"_cp, "през"_cp, "чрез"_cp, "без"_cp, "въз"_cp, "низ"_cp, "под"_cp, "над"_cp, "раз"_cp, "пре"_cp,
    "при"_cp,  "про"_cp,  "из"_cp,   "об"_cp,  "от"_cp,  "по"_cp,  "на"_cp,  "за"_cp,  "до"_cp,  "не"_cp};

bool all_letters(std::string_view m) { return std::all_of(m.begin(), m.end(), letter); }

// Where prefixes end in m from `at` on: a chain of prefixes before a listed
// word of three letters or more (про|из|водителя, под|редба), each
// prefix's end once. False when no chain reaches a listed word.
bool prefix_chain(std::string_view m, size_t at, int depth, std::vector<size_t>& ends) {
  for (std::string_view p : kPrefixes) {
    if (!m.substr(at).starts_with(p)) continue;
    const size_t end = at + p.size();
    if (m.size() - end < 3) continue;
    const bool listed = is_bulgarian_word(std::string(m.substr(end)));
    std::vector<size_t> further;
    // A longer chain wins over a listed rest, and depth stops it at three prefixes. ends is filled
    // from front to back and only on success, so it stays in rising order.
    if (depth < 2 && prefix_chain(m, end, depth + 1, further)) {
      ends.push_back(end);
      ends.insert(ends.end(), further.begin(), further.end());
      return true;
    }
    if (listed) {
      ends.push_back(end);
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<size_t> prefix_ends(std::string_view m) {
  std::vector<size_t> ends;
  if (all_letters(m)) prefix_chain(m, 0, 0, ends);
  return ends;
}

size_t compound_end(std::string_view m) {
  constexpr size_t kPartMin = 4;
  if (m.size() < 2 * kPartMin || !all_letters(m)) return 0;
  // Both parts keep at least four letters. In простосмъртни the letters before e = 4 and e = 5 are
  // с and т, which fail the vowel test; at 6 the letter before is о and the next is the consonant
  // с.
  for (size_t e = kPartMin; e + kPartMin <= m.size(); ++e) {
    if ((m[e - 1] != "о"_cp[0] && m[e - 1] != "е"_cp[0]) || !consonant(m[e])) continue;
    const std::string second(m.substr(e));
    if (is_bulgarian_word(std::string(m.substr(0, e))) && (is_bulgarian_word(second) || is_second_part_word(second)))
      return e;
  }
  return 0;
}

namespace {

// The ends a cut never crosses: a compound's first word, and the prefixes
// of the word or of each part of a compound.
std::vector<size_t> morpheme_ends(std::string_view m) {
  const size_t e = compound_end(m);
  if (!e) return prefix_ends(m);
  // The ends of the second part are shifted by e. The result rises from left to right, and
  // prefix_end_in depends on that to find the first end in a range.
  std::vector<size_t> ends = prefix_ends(m.substr(0, e));
  ends.push_back(e);
  for (size_t p : prefix_ends(m.substr(e))) ends.push_back(e + p);
  return ends;
}

}  // namespace

// word must not point into out, which is emptied before the copy is made. The audio replacement
// list is asked with the word as given; the cuts use w, and the views below point into it, so w
// must not change after normalize_word.
int generate_syllables(std::string_view word, std::string& out) {
  out.clear();
  const std::string word_text(word);
  if (is_audio_replace_word(word_text)) return -1;
  std::string w = word_text;
  normalize_word(w);
  if (w.empty()) return -1;
  auto put = [&out](std::string_view syllable) {
    out += syllable;
    out += ' ';
  };
  const auto& t = syllable_tables();
  size_t main = 0;
  bool prefix = false;
  for (const auto& e : t.gl_syl_pref1.entries())
    if (w.size() > e.size() + 2 && w.starts_with(e)) {
      main = e.size();
      prefix = true;
      break;
    }
  if (!prefix) {
    for (const auto& e : t.gl_syl_pref2.entries()) {
      // Here two remaining letters are enough, but the rest must be a listed word or one that may
      // stand second in a compound, and gl_syl_pref22 holds the rests that forbid the prefix.
      if (w.size() <= e.size() + 1 || !w.starts_with(e)) continue;
      const std::string rest = w.substr(e.size());
      if (t.gl_syl_pref22.contains(rest)) continue;
      if (is_bulgarian_word(rest) || is_second_part_word(rest)) {
        main = e.size();
        prefix = true;
        break;
      }
    }
  }
  if (prefix) put(std::string_view(w).substr(0, main));
  if (!prefix && digit(w[0])) {
    size_t run = 0;
    while (run < w.size() && digit(w[run])) ++run;
    put(std::string_view(w).substr(0, run));
    if (run == w.size()) return -1;
    main = run;
    if (w[main] == '-') ++main;
    if (main == w.size()) return -1;
  }
  const std::string_view m = std::string_view(w).substr(main);
  if (t.gl_syl_whole.contains(m) ||
      (m.find('.') != std::string_view::npos && m.find('-') == std::string_view::npos &&
       is_bulgarian_word(std::string(m)))) {
    put(m);
    return -1;
  }
  // A cut never moves a letter across the end of a prefix or of a
  // compound's first word.
  const std::vector<size_t> prefixes = morpheme_ends(m);
  auto prefix_end_in = [&](size_t from, size_t to) -> size_t {
    for (size_t e : prefixes)
      if (e >= from && e <= to) return e;
    // 0 is free to mean none, because a prefix has two letters or more and a compound's first word
    // four.
    return 0;
  };
  size_t s = 0;
  auto cut_at = [&](size_t cut) {
    // s is where the open syllable starts. A cut at or before it would give an empty syllable, so
    // nothing is put.
    if (cut > s) {
      put(m.substr(s, cut - s));
    } else if (is_maintainer_mode()) {
      std::string text = "Problem - zero token added |" + word_text + "| |" + std::string(m.substr(s)) + "|";
      platform::message_box_a(0, text, platform::kOopsTitle, platform::MB_ICONERROR);
    }
    s = cut;
    if (s < m.size() && !letter(m[s]) && !digit(m[s])) ++s;
  };
  for (size_t p = 0; p < m.size(); ++p) {
    const char c = m[p];
    const bool has_next = p + 1 < m.size();
    if (vowel_like(c) && has_next && !vowel_like(m[p + 1])) {
      size_t q = p + 1;
      while (q < m.size() && letter(m[q]) && !vowel_like(m[q])) ++q;
      if (q == m.size() || !letter(m[q])) {
        // No vowel follows in this stretch, so the last consonants stay with this one. p jumps to
        // the end or to the sign, which cut_at has already skipped.
        cut_at(q);
        p = q;
        continue;
      }
      const std::string_view cluster = m.substr(p + 1, q - p - 1);
      const size_t prefix = prefix_end_in(p + 1, q);
      // In подредба with a prefix end at 3, p is 1 and q is 4, so k is 3 - 1 - 1 = 1 and the cut
      // falls at 3, behind под. p then moves to the last letter kept, and the loop goes on with
      // the first letter of the next syllable.
      const size_t k = prefix ? prefix - p - 1 : kept_consonants(cluster, m.substr(q));
      cut_at(p + 1 + k);
      p += k;
    } else if (vowel_like(c) && has_next) {
      if (prefix_end_in(p + 1, p + 1) || !vowels_kept_together(m, p)) cut_at(p + 1);
    } else if (digit(c)) {
      if (has_next && !digit(m[p + 1])) cut_at(p + 1);
    } else if (!letter(c)) {
      if (s < p)
        cut_at(p);
      else
        s = p + 1;
    }
  }
  if (s < m.size()) put(m.substr(s));
  if (out.empty()) {
    oops_box_once_per_run("Problem - nothing in buffer |%s|", "Problem - nothing in buffer |" + word_text + "|");
    return -1;
  }
  out.pop_back();
  return 1;
}

namespace {

// The vowel numbers (from 1) of the word's vowels that a mark stands before.
int marked_vowel(std::string_view word, char mark, int& vowels) {
  int found = 0;
  vowels = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    if (!ascii_cyrillic_vowel_stress.has(word[i])) continue;
    ++vowels;
    if (i > 0 && word[i - 1] == mark && !found) found = vowels;
  }
  return found;
}

}  // namespace

int stressed_syllable(std::string_view marked, std::string_view syllables) {
  int vowels = 0;
  int n = marked_vowel(marked, '`', vowels);
  if (!n) n = marked_vowel(marked, '\'', vowels);
  if (!n) return -1;
  std::vector<int> per_syllable;  // vowels of each syllable
  int total = 0;
  size_t at = 0;
  while (at <= syllables.size()) {
    size_t end = syllables.find(' ', at);
    if (end == std::string_view::npos) end = syllables.size();
    const std::string_view syl = syllables.substr(at, end - at);
    const int v = int(std::count_if(syl.begin(), syl.end(), [](char c) { return ascii_cyrillic_vowel_stress.has(c); }));
    per_syllable.push_back(v);
    total += v;
    at = end + 1;
  }
  // std::clamp below needs an upper bound of at least 1. For a word of 4 vowels stressed on the
  // 3rd and a split of 3, the distance from the end is kept: 3 - (4 - 3) = 2. Stress on the 1st
  // would give 0 and is raised to 1.
  if (total == 0) return -1;
  // The stressed vowel's number in the split's spelling.
  const int wanted = total == vowels ? n : std::clamp(total - (vowels - n), 1, total);
  int seen = 0;
  for (size_t k = 0; k < per_syllable.size(); ++k) {
    seen += per_syllable[k];
    if (seen >= wanted) return int(k);
  }
  return -1;
}

}  // namespace wb
