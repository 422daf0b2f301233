/*
 * Finds the stressed spelling of words written with hyphens and recognises digit numerals with an
 * ending. Compounds are split at each hyphen, every part is stressed by the first source that
 * answers, and the results are joined again. Words spelled out with hyphens and stuttered words
 * are instead read as one word through spoken_whole_word(), which adds the spoken rewrite. The
 * numeral tests split at the first hyphen and check both sides. The functions hold no state of
 * their own between calls.
 */
#include "stress/hyphenated_stress.h"

#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "stress/clitic_tables.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_sets.h"
#include "stress/stress_sets_internal.h"
#include "stress/word_stress_internal.h"

namespace wb {

namespace {

using namespace word_stress;
using namespace stress_rows;

// Tails that stay unstressed after a hyphen.
constexpr std::string_view kTails =
    "а;ът;и;ите;ове;овете;то;та;тата;ката;чета;ни;те;ски;ския;ският;ска;ската;ско;ското;ските;"
    "само;вайте;що;ща"_cp;
// One-syllable parts written as they are wherever they stand.
constexpr std::string_view kPlainSyllables =
    "ан;дьо;дю;де;дез;дер;дъ;ел;енд;ла;ле;льо;он;сюр;ъв;ъф;на;да;за;не;или;и;от"_cp;
// One-syllable clitics written as they are after the first part.
constexpr std::string_view kClitics = "е;я;ми;му;ме;го;ги;им;ви;ни;се;си;съм;сме;сте;са;ще"_cp;
// Searched by single byte, which works because each letter is one byte in this encoding.
constexpr std::string_view kRepeatVowels = "аоеиуъюя"_cp;

constexpr std::string_view kOrdinalEndings =
    "-н;-ен;-тен;-ден;-нен;-и;-ия;-ият;-а;-ата;-о;-ото;-ите;-ви;-вия;-вият;-ва;-вата;-во;-вото;"
    "-вите;-ти;-тия;-тият;-та;-тата;-то;-тото;-тите;-ри;-рия;-рият;-ра;-рата;-ро;-рото;-рите;"
    "-ми;-мия;-мият;-ма;-мата;-мо;-мото;-мите;-ни;-ния;-ният;-на;-ната;-но;-ното;-ните"_cp;

// Empty parts are kept so the caller can refuse them: "а--б" gives "а", "" and "б". The parts are
// views into w and live only as long as its text.
std::vector<std::string_view> split_at_hyphens(std::string_view w) {
  std::vector<std::string_view> parts;
  size_t p = 0;
  for (;;) {
    size_t e = w.find('-', p);
    if (e == std::string_view::npos) {
      parts.push_back(w.substr(p));
      return parts;
    }
    parts.push_back(w.substr(p, e - p));
    p = e + 1;
  }
}

bool is_listed_tail(const std::string& part, bool first_is_po_nai) {
  const char* k = part.c_str();
  // With first_is_po_nai set this list is passed over, and the part goes on to be stressed unless
  // one of the lists below has it.
  if (in_list(kSecondPart, k) && !first_is_po_nai) return true;
  if (is_in_fixed_without_stress(k) || is_in_fixed_without_stress_ne(k) || in_list(kComma1, k) ||
      in_list(kComma2, k))
    return true;
  return one_of(part, kTails);
}

std::string with_grave_on_first_vowel(const char* folded) {
  std::string s = folded;
  add_stress(s, 1);
  return s;
}

// The stressed spelling of a word read as one (the rules shared by the
// spelled-out and the stuttered words), before its spoken rewrite; false
// when none is found.
bool whole_word_spelling(const char* k, std::string& s) {
  // The order decides: a kPrefer spelling overrides every other source, and a word listed as
  // unstressed is returned without a mark before the stress sets are asked.
  if (const char* v = value_of(kPrefer, k)) {
    s = v;
    return true;
  }
  if (is_in_fixed_without_stress(k)) {
    s = k;
    return true;
  }
  const WordPair* e = is_in_stress_sets(k);
  if (!e) e = entry(kAudioReduction, k);
  if (e) {
    // An entry without a grave ends the search; nonlemma_form() is asked only when there is no
    // entry at all.
    if (!e->value.get() || !has_grave(e->value.get())) return false;
    s = e->value;
    return true;
  }
  return nonlemma_form(k, s) != -1;
}

bool spoken_whole_word(const char* k, std::string& out) {
  std::string s;
  if (!whole_word_spelling(k, s)) return false;
  // An unstressed word (да) keeps its letters: only a stressed one is
  // said otherwise than written.
  if (has_grave(s)) reduction("", "", s);
  // Tested on the final spelling, so a listed word without a vowel is refused and `out` stays
  // untouched.
  if (!HasCyrrilicVowel(s.c_str())) return false;
  out = s;
  return true;
}

}  // namespace

int hyphenated_parts_with_stress(const char* word, std::string& out, int spoken, int annotate,
                                 int keep_tail) {
  out.clear();
  std::string_view w = view(word);
  if (w.empty() || w.find('-') == std::string_view::npos) return 0;
  std::vector<std::string_view> parts = split_at_hyphens(w);
  for (std::string_view p : parts)
    if (p.size() > kHyphenPartMax) return 0;

  const bool first_is_po_nai = ieq(parts[0], "по"_cp) || ieq(parts[0], "най"_cp);
  bool alt_flag = false, misspelling_flag = false;
  std::string previous, part;
  for (size_t i = 0; i < parts.size(); ++i) {
    part.assign(parts[i]);
    const char* k = part.c_str();
    const bool last = i + 1 == parts.size();

    if (part.empty()) return 0;  // a leading, trailing or doubled hyphen
    // A drawn-out vowel (да-а) or a repeated letter is no tail.
    if (i > 0 && part.size() == 1) {
      // In "да-а" the part repeats the vowel that ends "да", so the word is refused. In "брат-а"
      // the part before ends in "т", and "а" goes on to the tail test.
      const char c = cp1251::to_lower(part[0]);
      if (kRepeatVowels.find(c) != std::string_view::npos && !previous.empty() &&
          cp1251::to_lower(previous.back()) == c)
        return 0;
      if (ieq(part, previous)) return 0;
    }
    // The exception for "по" and "най" holds only for the part right after them; a later last part
    // is tested against all the lists.
    if (last && i > 0 && is_listed_tail(part, first_is_po_nai && i == 1)) {
      if (!keep_tail) return 0;
      // `out` already ends in the hyphen of the part before, so the tail is simply added. This
      // exit comes before the note, so a word with a kept tail gets none even with annotate.
      out += part;
      return 1;
    }

    char folded[kStressWordSize];
    fix_russian_charecters(k, folded);
    std::string stressed;
    bool as_written = false, from_prefer = false, skip = false;
    if (get_ct_stress(folded) == 1) {
      // The order of these tests matters. A clitic such as "ще" gets a grave as the first part or
      // after "не", and stays as written after any other part; a plain syllable stays as written
      // in every place.
      if (one_of(part, kPlainSyllables)) {
        as_written = true;
      } else if (i == 0 || ieq(previous, "не"_cp)) {
        stressed = with_grave_on_first_vowel(folded);
      } else if (one_of(part, kClitics)) {
        as_written = true;
      } else {
        stressed = with_grave_on_first_vowel(folded);
      }
    } else if (const char* v = value_of(kPrefer, k)) {
      stressed = capitalised_like(k, v);
      // Marks the spelling as final, so the spoken rewrite below leaves it alone.
      from_prefer = true;
    } else if (std::string form; nonlemma_form(k, form) != -1) {
      if (!has_grave(form)) {
        // The form is known but carries no stress, so kAudioReplace is the only fallback; without
        // a stressed entry there the whole word is refused.
        const char* r = value_of(kAudioReplace, k);
        if (!r || !has_grave(r)) return 0;
        form = r;
      }
      stressed = capitalised_like(k, form);
    } else if (IsDigitsOnlyStrict(k)) {
      // A part of digits adds neither itself nor a hyphen to `out`, but it still becomes
      // `previous` for the next part.
      skip = true;
    } else {
      const WordPair* e = is_in_stress_sets(k);
      if (!e) e = entry(kAudioReplace, k);
      // One part without a stressed spelling refuses the whole word, and the parts already joined
      // stay in `out`.
      if (!e || !e->value.get() || !has_grave(e->value.get())) return 0;
      stressed = capitalised_like(k, e->value.get());
      if (in_list(kAlt, k)) alt_flag = true;
      if (in_list(kMisspelling, k) || in_list(kMissFast, k)) misspelling_flag = true;
    }
    if (as_written) stressed = part;
    // Only spellings marked with a grave here are rewritten; clitics, plain syllables and kPrefer
    // spellings keep their letters.
    if (spoken && !as_written && !from_prefer && !skip && has_grave(stressed))
      reduction("", "", stressed);
    if (!skip) {
      out += stressed;
      out += '-';
    }
    // Tested after the part and its hyphen are added, so the joined parts come to at most 511
    // bytes once the last hyphen is removed; a note comes on top.
    if (out.size() > kHyphenOutMax) return 0;
    previous = part;
  }

  // Nothing was joined when every part was digits. The test must come before pop_back(), which is
  // undefined on an empty string.
  if (out.empty()) return 0;
  out.pop_back();
  if (!annotate) return 1;
  const char* k = part.c_str();  // the last part
  // The last part's own lists are asked first, in this order. The two flags count only when it is
  // in none of them, so they then tell of an earlier part.
  const char* note = in_list(kMisspelling, k) ? " (MISSPELLING!!!)"
                     : in_list(kMissFast, k)  ? " (MISSPELLING_FAST!!!)"
                     : in_list(kAlt, k)       ? " (ALT)"
                     : in_list(kUnsorted, k)  ? " (UNSORTED)"
                     : in_list(kRisk, k)      ? " (RISK)"
                     : in_list(kLog, k)       ? " (LOG)"
                     : in_list(kLog2, k)      ? " (LOG2)"
                     : in_list(kLog3, k)      ? " (LOG3)"
                     : misspelling_flag       ? " (MISSPELLING_NOT_FIRST_PART)"
                     : alt_flag               ? " ( ALT_NOT_FIRST_PART)"
                                              : "";
  out += note;
  return 1;
}

int get_multihyphens_stress(const char* word, std::string* out) {
  if (out) out->clear();
  std::string_view w = view(word);
  if (w.empty() || w.size() > 120) return 0;
  std::string k;
  int hyphens = 0;
  for (char c : w) {
    if (c == '-')
      ++hyphens;
    else
      k += c;
  }
  // One hyphen is left to the other functions. "з-а-щ-о" has three and is looked up as "защо".
  if (hyphens < 2) return 0;
  std::string s;
  if (!spoken_whole_word(k.c_str(), s)) return 0;
  if (out) *out = s;
  return 1;
}

// Traced for "з-з-защо": the opening "з" has no vowel and gives "зъ", the repeat adds another
// "зъ", and the last part adds the spoken spelling of "защо".
int get_stutter_stress(const char* word, std::string* out) {
  if (out) out->clear();
  std::string_view w = view(word);
  if (w.empty() || w.size() >= 127) return 0;
  if (w.find('-') == std::string_view::npos) return -1;

  std::string result, first;
  bool first_has_vowel = false, first_ya = false, first_yu = false;
  size_t pos = 0;
  for (int index = 0;; ++index) {
    // The skip below runs to the end of the text after a final hyphen, which leads here. Several
    // hyphens in a row count as one.
    if (pos >= w.size()) return -1;  // the word ends in a hyphen
    size_t e = w.find('-', pos);
    std::string_view part = w.substr(pos, e == std::string_view::npos ? w.size() - pos : e - pos);
    const bool last = e == std::string_view::npos;
    if (!last) {
      pos = e;
      while (pos < w.size() && w[pos] == '-') ++pos;
    }
    std::string p(part);
    if (index == 0) {
      // The opening is one to three bytes with at most one syllable; a leading hyphen makes it
      // empty and is refused here.
      if (p.empty() || p.size() > 3 || get_ct_stress(p.c_str()) > 1) return 0;
      first = p;
      first_has_vowel = HasCyrrilicVowel(p.c_str());
      first_ya = ieq(p, "я"_cp);
      first_yu = ieq(p, "ю"_cp);
      result = p;
      if (!first_has_vowel) result += "ъ"_cp;
    } else if (ieq(p, first)) {
      // The word ends on a repeat of its opening, so no full word follows.
      if (last) return 0;
      // Only the first two repeats are written, so the opening sounds at most three times however
      // long the stutter. Repeats of "я" and "ю" are written "а" and "у": "я-я-" gives "яа".
      if (index <= 2) {
        if (!first_has_vowel)
          result += p + std::string("ъ"_cp);
        else if (first_ya)
          result += "а"_cp;
        else if (first_yu)
          result += "у"_cp;
        else
          result += p;
      }
    } else {
      std::string s;
      if (last && p.size() > first.size() && istarts_with(p, first) &&
          HasCyrrilicVowel(p.c_str()) && HasCyrrilicConsonant(p.c_str()) &&
          spoken_whole_word(p.c_str(), s)) {
        // Reached only by a last part that is longer than the opening and begins with it, ignoring
        // case. Any other differing part ends in 0, and `out` is written only here.
        result += s;
        if (out) *out = result;
        return 1;
      }
      return 0;
    }
    if (last) return 0;
  }
}

// The list entries carry their hyphen, so "-ти" matches and "ти" does not.
int is_chislo_redno_suffix(const char* ending) {
  std::string_view e = view(ending);
  return !e.empty() && one_of(e, kOrdinalEndings) ? 1 : 0;
}

int is_chislo_redno(const char* word) {
  std::string_view w = view(word);
  if (w.empty() || !ascii_digit.has(w[0])) return -1;
  size_t h = w.find('-');
  if (h == std::string_view::npos) return 0;
  // The whole word is looked up before it is split, so a listed number is accepted whatever its
  // ending.
  if (value_of(kReplaceNum, word)) return 1;
  std::string digits(w.substr(0, h));
  // The hyphen stays with the ending, as the list needs it: "21-ви" gives "21" and "-ви". A second
  // hyphen stays there too, so "5-6-и" leaves "-6-и", which is not listed.
  std::string ending(w.substr(h));
  return is_chislo_redno_suffix(ending.c_str()) && IsDigitsOnlyStrict(digits.c_str()) ? 1 : 0;
}

int is_chislo_secondpart(const char* word) {
  std::string_view w = view(word);
  if (w.empty() || !ascii_digit.has(w[0])) return -1;
  size_t h = w.find('-');
  if (h == std::string_view::npos) return 0;
  std::string digits(w.substr(0, h));
  // Here the hyphen is dropped, since kSecondPart holds bare words: "5-годишен" gives "годишен",
  // which must be both listed and stressable.
  std::string second(w.substr(h + 1));
  return IsDigitsOnlyStrict(digits.c_str()) && in_list(kSecondPart, second.c_str()) &&
                 can_find_stress(second.c_str()) == 1
             ? 1
             : 0;
}

}  // namespace wb
