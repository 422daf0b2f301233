// Numbers written in digits in the prepared reading text: groups of
// thousands, ordinals with hyphen endings, years and centuries, ranges,
// decimal fractions and clock times, and codes of letters and digits.
#include <string>

#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "speech/detail/reading_names.h"
#include "speech/detail/reading_walk.h"
#include "speech/number_words.h"
#include "stress/hyphenated_stress.h"
#include "stress/stress_sets.h"
#include "stress/translit.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::reading {

namespace {

// Words found in one of these rows pass through unchanged: digit_rules and letters_before_digits
// both test them before anything else.
constexpr int kKeptRows[] = {
    list_tables::b_list_row("b_audio_replace_eng"), list_tables::b_list_row("b_audio_replace"),
    list_tables::b_list_row("b_audio_replace_latin"), list_tables::b_list_row("b_S_miss_fast"),
    list_tables::b_list_row("b_S_log"), list_tables::b_list_row("b_S_log3")};
// The table that gives a listed word its full replacement text; digit_rules asks it before it
// tries to split the word.
constexpr int kNumRow = list_tables::b_list_row("b_audio_replace_num");

constexpr size_t kJoinedMax = 124;     // characters of a number in groups of thousands

bool kept_as_is(sv w) {
  for (int row : kKeptRows)
    if (in_list(row, w)) return true;
  return false;
}

std::string fix_text() { return std::string("Оправете ръчно:"_cp); }

// The number names the case in hyphenated: "1" an ordinal ending after a part that is not digits,
// "2" a last part written without a known stress, "3" a first part without one.
void warn_numbered(Walk& k, const char* number, sv word) {
  k.warn(std::string("(") + number + ") " + fix_text() + " " + std::string(word));
}

// Falls back to the text itself when it is empty or mixed_to_bg does not return 1, so a caller has
// something to write and a half-filled out is dropped.
std::string mixed(sv text) {
  std::string out;
  const std::string in(text);
  if (in.empty() || mixed_to_bg(in.c_str(), out) != 1) return in;
  return out;
}

// The view is copied because the tests take a C string and a view need not end in a zero byte.
bool bulgarian_with_vowel(sv r) {
  const std::string s(r);
  return HasCyrrilicVowelStress(s.c_str()) && IsCyrrilicOnlyStrict(s.c_str());
}
bool english_word(sv r) {
  const std::string s(r);
  return HasLatinVowel(s.c_str()) && HasEnglishCharsOnly(s.c_str());
}

// The reading of a one-letter part, or empty.
sv letter_reading(sv r) {
  if (r.size() != 1) return {};
  // The two consonants get an added "ъ", the vowels just a mark in front. digits_then_rest tells
  // the two kinds apart by that leading '`'.
  static constexpr std::pair<sv, sv> kLetters[] = {
      {"в"_cp, "В`ъ"_cp}, {"с"_cp, "С`ъ"_cp}, {"а"_cp, "`А"_cp}, {"е"_cp, "`Е"_cp},
      {"и"_cp, "`И"_cp},  {"о"_cp, "`О"_cp},  {"у"_cp, "`У"_cp}, {"я"_cp, "`Я"_cp}};
  for (const auto& [letter, reading] : kLetters)
    if (ieq(r, letter)) return reading;
  return {};
}

// The result is a view, either of the static table or of the argument itself, so the caller's text
// must outlive it.
sv letter_or_self(sv r) {
  const sv l = letter_reading(r);
  return l.empty() ? r : l;
}

// Digits: more than 3 read one by one (all of them, however many), else
// as a number.
std::string digit_run(sv digits) {
  // "320" is read as one number, "1234" as four separate digits.
  if (digits.size() <= 3) return number_words(digits);
  std::string s;
  for (char c : digits) {
    if (!s.empty()) s += ' ';
    s += digit_word(c);
  }
  return s;
}

// The words a number may stand apart from its noun by: adjectives (and
// participles) and numerals ("два нови стола", "две първи места").
constexpr int kMaxBetween = 3;

// Either test is enough, so numerals such as "първи" may stand between the number and its noun
// just as adjectives may.
bool modifier_word(const char* word) {
  AgreementInfo info;
  return GetAdjInfo(&info, -1, word) == 1 || TypeHasAscii(word, ascii_numeral) != -1;
}

// A noun with a gender above 2 is refused, because agreeing chooses its forms by gender. Use info
// only after a true result.
bool noun_word(const char* word, AgreementInfo& info) {
  return GetNounInfo(&info, -1, word) == 1 && info.gender <= 2;
}

// s(i) is the separator before word i. It must be exactly one space character, so a comma or a
// second blank cuts the number off from the noun.
bool after_one_blank(const Walk& k, int i) {
  return k.exists(i) && !k.w(i).empty() && k.s(i).size() == 1 && is_space(k.s(i)[0]);
}

// The noun the number counts: the word after it, or the first noun after
// the adjectives and numerals between them, each after a single blank. A
// word that may be a noun or an adjective counts as the adjective when a
// noun follows it.
bool counted_noun(const Walk& k, AgreementInfo& noun) {
  // At most three modifiers are passed over, so the noun may be the fourth word at the furthest.
  // In "два нови стола" the first pass goes over "нови" and the second returns "стола".
  for (int i = 1; i <= kMaxBetween + 1 && after_one_blank(k, i); ++i) {
    const std::string word(k.w(i));
    const bool modifier = modifier_word(word.c_str());
    if (noun_word(word.c_str(), noun)) {
      AgreementInfo next;
      const bool noun_follows = after_one_blank(k, i + 1) && noun_word(std::string(k.w(i + 1)).c_str(), next);
      // A word that is both noun and modifier gives way to a noun right after it. The next pass
      // then overwrites the noun argument with that word's data.
      if (!modifier || !noun_follows) return true;
      continue;
    }
    // A word that is neither noun nor modifier ends the search, so a noun further on does not
    // affect the number.
    if (!modifier) return false;
  }
  return false;
}

// Number words that agree with the noun they count: "един", "една" and
// "два" in place of the counting forms "едно" and "две", and "едни" before
// a noun that has no singular (едни очила).
std::string agreeing(const Walk& k, std::string words) {
  AgreementInfo info;
  if (!counted_noun(k, info)) return words;
  // This must be known before the gender is looked at, because a noun without a singular takes
  // "едни" whatever its gender.
  const bool plural_only = ending_is_none(info.type, 0);
  // Just the last word of the number agrees: in "двадесет и едно" last is the start of "едно", and
  // the words before it stay. Without a blank it is 0.
  const size_t last = words.rfind(' ') == std::string::npos ? 0 : words.rfind(' ') + 1;
  // tail points into words, so it must not be read again after a replace.
  const sv tail = sv(words).substr(last);
  if (tail == "едно"_cp) {
    if (plural_only) words.replace(last, std::string::npos, "едни"_cp);
    else if (info.gender == 0) words.replace(last, std::string::npos, "един"_cp);
    else if (info.gender == 1) words.replace(last, std::string::npos, "една"_cp);
  } else if (tail == "две"_cp && info.gender == 0 && !plural_only) {
    // Feminine and neuter nouns keep "две", and so do nouns without a singular.
    words.replace(last, std::string::npos, "два"_cp);
  }
  return words;
}

// Step A.4.2: a word with a hyphen that is not all digits.
void hyphenated(Walk& k, sv w0, size_t hyphen) {
  // The ending keeps its hyphen, as the suffix test is given it in the form "-ти".
  const std::string ending(w0.substr(hyphen));
  const sv before = w0.substr(0, hyphen);
  if (is_chislo_redno_suffix(ending.c_str()) == 1) {
    if (all_digits(before)) {
      // The whole word goes in, hyphen and ending included, so that the ending can shape the
      // ordinal.
      k.write(number_words(w0));
    } else {
      warn_numbered(k, "1", w0);
      k.write(mixed(w0));
      k.write(" ");
    }
    return;
  }
  sv rest;
  if (all_digits(before)) {
    k.write(number_words(before));
    k.write(" ");
    size_t pos = hyphen;
    // Reads the further groups of digits until one is not digits; that one and all after it become
    // rest. With "10-12-мм" the 12 is read as a number and rest is "мм". Runs of hyphens count as
    // one.
    while (pos < w0.size()) {
      while (pos < w0.size() && w0[pos] == '-') ++pos;
      if (pos >= w0.size()) break;
      const size_t next = w0.find('-', pos);
      const sv group = w0.substr(pos, next == sv::npos ? sv::npos : next - pos);
      if (!all_digits(group)) {
        rest = w0.substr(pos);
        break;
      }
      k.write(number_words(group));
      if (next != sv::npos) k.write(" ");
      pos = next == sv::npos ? w0.size() : next;
    }
  } else {
    k.write(mixed(before));
    k.write(" ");
    if (can_find_stress(std::string(before).c_str()) != 1) warn_numbered(k, "3", before);
    // A first part that is not digits leaves everything after the first hyphen, further hyphens
    // included, as rest.
    rest = w0.substr(hyphen + 1);
  }
  // Nothing is left when all groups were digits or the word ended in a hyphen.
  if (rest.empty()) return;
  const std::string r(rest);
  // These endings go to the warning below even when a stress can be found for them.
  const bool suffix_word = cp1251::one_of(rest, {"ица"_cp, "ицата"_cp, "ици"_cp, "иците"_cp, "мина"_cp, "мината"_cp, "орка"_cp});
  if (can_find_stress(r.c_str()) == 1 && !suffix_word) {
    k.write(letter_or_self(rest));
  } else if (all_digits(rest)) {
    // Reached just when the first part was not digits, as in "Ту-154", because the loop above has
    // already used up groups of digits.
    k.write(number_words(rest));
    k.write(" ");
  } else {
    // The warning shows the whole word, not just the rest, so that it can be found in the text.
    warn_numbered(k, "2", w0);
    k.write(bulgarian_with_vowel(rest) || english_word(rest) ? std::string(rest) : mixed(rest));
  }
}

// Step A.4.3: a full stop, comma or colon between two parts.
void split_number(Walk& k, sv w0, size_t at) {
  const bool colon = w0[at] == ':';
  const sv left = w0.substr(0, at), right = w0.substr(at + 1);
  if (all_digits(left) || all_digits(right)) {
    k.write(number_words(left));
    k.write(" ");
    // Not a clock time unless the left part has at most two characters and is at most 24, and the
    // right has exactly two and is at most 59. "3,5" fails on its single digit and gets "цяло и";
    // "14.30" passes; "1:75" fails on 75 and gets "двоеточие".
    if (left.size() > 2 || value_of(left) > 24 || right.size() != 2 || value_of(right) > 59) {
      k.write(colon ? "двоеточие "_cp : "цяло и "_cp);
      k.write(number_words(right));
      return;
    }
    const sv w1 = k.w(1);
    // The full stop of "ч." may belong to the word or open the next separator, so both forms are
    // tested.
    if ((k.exists(1) && (cp1251::one_of(w1, {"часа"_cp, "час`а"_cp}) || w1 == "ч."_cp)) ||
        (k.exists(2) && w1 == "ч"_cp && starts(k.s(2), '.'))) {
      k.write("час`а и"_cp);
      k.write(" ");
      k.write(number_words(right));
      k.write(" минути"_cp);
      // The hour word has already been spoken as "час`а", so the walk must pass over it.
      k.skip = 1;
    } else {
      k.write("и "_cp);
      k.write(number_words(right));
    }
    return;
  }
  k.write(" ");
  k.write(mixed(left));
  if (right.empty()) return;
  k.write(" ");
  if (all_digits(right)) k.write(number_words(right));
  else if (bulgarian_with_vowel(right) || english_word(right)) k.write(right);
  else k.write(mixed(right));
}

// Step A.4.4: digits followed by letters.
void digits_then_rest(Walk& k, sv w0) {
  size_t n = 0;
  while (n < w0.size() && is_digit(w0[n])) ++n;
  const sv digits = w0.substr(0, n), r = w0.substr(n);
  // The value is tested, not the first character: "0а" and "00а" are written as they stand.
  if (value_of(digits) == 0) {
    // A leading zero before letters has no reading of its own.
    k.write(w0);
    return;
  }
  k.write(" ");
  k.write(number_words(digits));
  if (r.empty()) return;
  if (bulgarian_with_vowel(r)) {
    // Just a single vowel takes its marked reading, so "5а" ends in "`А". A letter missing from
    // the table, such as "ю", is written as it is.
    const sv l = r.size() == 1 ? letter_reading(r) : sv();
    k.write(" ");
    k.write(!l.empty() && l[0] == '`' ? l : r);
  } else if (english_word(r)) {
    k.write(" ");
    k.write(r);
  } else {
    k.write(" ");
    k.write(mixed(r));
  }
}

bool year_word(sv w) { return ieq(w, "година"_cp) || w == "г."_cp; }
bool century_word(sv w) { return ieq(w, "век"_cp); }

// Step A.5.2: a number of at most 9 digits by its neighbours. False when
// none of the tests holds.
bool number_in_context(Walk& k, sv w0) {
  const sv w1 = k.w(1), wm1 = k.w(-1);
  const unsigned long long v = value_of(w0);
  // The separator must be the dash alone, without blanks. "1939–1945" gives both numbers the "-а"
  // form; five digits or a leading zero on either side make both plain numbers.
  if (k.exists(1) && k.s(1) == "\x96" && all_digits(w1)) {
    if (w0.size() > 4 || w1.size() > 4 || w0[0] == '0' || w1[0] == '0') {
      k.write(number_words(w0));
      k.write(" ");
      k.write(number_words(w1));
    } else {
      k.write(number_words(w0, "-а"_cp));
      k.write(" ");
      k.write(number_words(w1, "-а"_cp));
    }
    k.skip = 1;
    return true;
  }
  // Here the noun follows at once, so it is written with the number and skipped. With "г" the full
  // stop stays in the next separator.
  if ((k.exists(1) && ieq(w1, "година"_cp)) || (k.exists(2) && w1 == "г"_cp && starts(k.s(2), '.'))) {
    k.write(number_words(w0, "-а"_cp));
    k.write(" година"_cp);
    k.skip = 1;
    return true;
  }
  if (k.exists(1) && w1 == "г."_cp) {
    k.write(number_words(w0, "-а"_cp));
    k.write(" година"_cp);
    // The full stop belonged to the word "г." that is skipped, so the separator and word after it
    // are handed on to settle how the abbreviation ends.
    k.abbreviation_end(k.s(2), k.w(2), false);
    k.skip = 1;
    return true;
  }
  // The year word stands two or three words ahead, as for 1941 in "1941 или 1942 година". Nothing
  // is skipped, because the words between and the year word are still to be read.
  if ((k.exists(2) && year_word(k.w(2))) || (k.exists(3) && k.w(2) == "г"_cp && starts(k.s(3), '.')) ||
      (k.exists(3) && year_word(k.w(3))) || (k.exists(4) && k.w(3) == "г"_cp && starts(k.s(4), '.'))) {
    k.write(number_words(w0, "-а"_cp));
    return true;
  }
  // Outside 401 to 2499 the number goes on to the later tests, so "през 5" is not made a year
  // here.
  if (k.exists(-1) && ieq(wm1, "през"_cp) && v >= 401 && v <= 2499) {
    k.write(number_words(w0, "-а"_cp));
    return true;
  }
  // The range is narrower than for "през" because these words often stand before plain amounts:
  // "след 300" stays a number, "след 1945" becomes a year.
  if (k.exists(-1) && cp1251::one_of(wm1, {"преди"_cp, "след"_cp, "до"_cp}) && v >= 1701 && v <= 2100) {
    k.write(number_words(w0, "-а"_cp));
    return true;
  }
  if (k.exists(-1) && ieq(wm1, "господне"_cp)) {
    k.write(number_words(w0, "-о"_cp));
    return true;
  }
  if (k.exists(1)) {
    if (const EraWord* era = era_word(w1)) {
      k.write(number_words(w0, "-и"_cp));
      k.write(era->text);
      if (era->end_step) k.abbreviation_end(k.s(2), k.w(2), false);
      k.skip = 1;
      return true;
    }
  }
  // A bare "в" is also a preposition, so it counts as the century just when a full stop follows.
  if (k.exists(2) && w1 == "в"_cp && starts(k.s(2), '.')) {
    k.write(number_words(w0, "-и"_cp));
    k.write(" век"_cp);
    k.abbreviation_end(k.s(2), k.w(2), false);
    k.skip = 1;
    return true;
  }
  // As with years, a century word two or three words ahead changes the number alone: 18 in "18 и
  // 19 век" takes "-и".
  if ((k.exists(2) && century_word(k.w(2))) || (k.exists(3) && k.w(2) == "в"_cp && starts(k.s(3), '.')) ||
      (k.exists(3) && century_word(k.w(3))) || (k.exists(4) && k.w(3) == "в"_cp && starts(k.s(4), '.'))) {
    k.write(number_words(w0, "-и"_cp));
    return true;
  }
  if (k.exists(-1) && w0.size() <= 4 && cp1251::one_of(wm1, gl_fixed_months)) {
    k.write(number_words(w0, "-а"_cp));
    return true;
  }
  // The caller then reads a plain number that agrees with its noun.
  return false;
}

}  // namespace

void digit_rules(Walk& k) {
  const sv w0 = k.w(0);
  if (kept_as_is(w0)) return k.write(w0);
  const sv s0 = k.s(0);
  // find gives the first asterisk, so this holds for a single one that ends the separator. The
  // number after it keeps its digits.
  const size_t star = s0.find('*');
  if (star != sv::npos && star + 1 == s0.size()) return k.write(w0);
  // Groups of thousands separated by single blanks.
  std::string joined;
  int groups = 0;
  for (int i = 0; k.exists(i); ++i) {
    const sv g = k.w(i);
    if (i == 0) {
      // The first group has one to three digits and no leading zero. Otherwise joined stays empty
      // and the word is handled alone, so "2024 100" is not joined.
      if (g.empty() || g[0] == '0' || !all_digits(g) || g.size() > 3) break;
    } else if (!all_digits(g) || g.size() != 3 || k.s(i).size() != 1 || !is_space(k.s(i)[0])) {
      break;
    }
    joined += g;
    ++groups;
    // Tested after the group is added: one digit and 41 groups make 124 and the loop goes on, and
    // the next group makes 127 and ends it.
    if (joined.size() > kJoinedMax) break;
  }
  // "1 250 000" has three groups, so the two after the current word are skipped.
  if (groups > 1) k.skip = groups - 1;
  if (joined.empty() && !all_digits(w0)) {
    // A listed word wins over the splitting rules below; an empty value counts as not listed.
    if (const char* v = list_value(kNumRow, w0); v && *v) return k.write(v);
    // The hyphen goes first, so a word with both a hyphen and a comma is split at the hyphen.
    // After that a full stop is preferred to a comma, and a comma to a colon, wherever they stand.
    if (const size_t h = w0.find('-'); h != sv::npos) return hyphenated(k, w0, h);
    size_t at = w0.find('.');
    if (at == sv::npos) at = w0.find(',');
    if (at == sv::npos) at = w0.find(':');
    if (at != sv::npos) return split_number(k, w0, at);
    return digits_then_rest(k, w0);
  }
  const sv n = joined.empty() ? w0 : sv(joined);
  // More than 18 digits or a leading zero, "0" itself included, means no test of neighbours and no
  // agreement.
  if (n.size() > 18 || n[0] == '0') return k.write(number_words(n));
  // Joined groups are read as one number: the neighbours of the first
  // group are the groups themselves.
  if (groups <= 1 && w0.size() <= 9 && number_in_context(k, w0)) return;
  // agreeing looks at the words after k.t, which for "1 250 000 лева" must be the last "000". The
  // position is put back before writing, because the current word is still the first group.
  const TextToken* saved = k.t;
  k.t += k.skip;  // the noun follows the last group
  std::string words = agreeing(k, number_words(n));
  k.t = saved;
  k.write(words);
}

void letters_before_digits(Walk& k) {
  const sv w0 = k.w(0);
  if (kept_as_is(w0)) return k.write(w0);
  // Warns for each word that is not kept as it is, even though a reading is written below.
  k.warn(fix_text() + " " + std::string(w0) + " (" +
         std::string("или го вкарайте в audio_replace, audio_replace_eng, bg_stress_miss_fast или stress_log"_cp) +
         ")");
  size_t first_digit = 0;
  while (first_digit < w0.size() && !is_digit(w0[first_digit])) ++first_digit;
  // The letters before the first digit, without the hyphens that join them to it: "А-320" gives
  // "А".
  sv prefix = w0.substr(0, first_digit);
  while (!prefix.empty() && ascii_hyp.has(prefix.back())) prefix.remove_suffix(1);
  k.write(letter_or_self(prefix));
  k.write(" ");
  const sv rest = w0.substr(first_digit);
  size_t pos = 0;
  while (pos < rest.size()) {
    while (pos < rest.size() && rest[pos] == '-') ++pos;
    if (pos >= rest.size()) break;
    size_t next = rest.find('-', pos);
    if (next == sv::npos) next = rest.size();
    const sv group = rest.substr(pos, next - pos);
    pos = next;
    size_t more_at = pos;
    while (more_at < rest.size() && rest[more_at] == '-') ++more_at;
    // Looks past the hyphens, so that one at the end of the word does not leave a blank behind.
    const bool more_after = more_at < rest.size();
    if (all_digits(group)) {
      k.write(digit_run(group));
      if (more_after) k.write(" ");
      continue;
    }
    // A mixed group is cut into runs of digits and of other characters: "12АБ3" gives "12", "АБ"
    // and "3", with a blank between them.
    size_t i = 0;
    while (i < group.size()) {
      const bool digits = is_digit(group[i]);
      size_t j = i;
      while (j < group.size() && is_digit(group[j]) == digits) ++j;
      const sv run = group.substr(i, j - i);
      if (digits) k.write(digit_run(run));
      else k.write(letter_or_self(run));
      i = j;
      if (i < group.size() || more_after) k.write(" ");
    }
  }
}

}  // namespace wb::reading
