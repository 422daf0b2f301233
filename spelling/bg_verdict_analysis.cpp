// The verdict of a word that no list holds: the character tally, the
// repairs of words run together across a mark, and the script cases for
// Latin look-alikes, digits and mixed tokens.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "foundation/text_utils.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "spelling/bg_verdict.h"
#include "spelling/bg_verdict_internal.h"
#include "spelling/suggestion_results.h"

namespace wb {

namespace {

// Latin letters that look like Cyrillic ones (the small m and n stand for
// the handwritten т and п).
constexpr std::array<char, 256> kLookalike = [] {
  // Starting from the identity is what makes a byte without a look-alike come back unchanged; the
  // loop below then overwrites just the listed letters.
  std::array<char, 256> t{};
  for (int i = 0; i < 256; ++i) t[size_t(i)] = char(i);
  // The two arrays run in parallel, 26 entries each: the letter at a position here becomes the
  // byte at the same position in cyr. Adding or dropping a letter in one without the other shifts
  // each pair after it. The shape decides, not the sound, so H gives Н, while h has no entry and
  // stays Latin.
  constexpr const char* latin = "aAeEoObBcCHruUkKmMnpPTxXyY";
  constexpr unsigned char cyr[] = {0xE0, 0xC0, 0xE5, 0xC5, 0xEE, 0xCE, 0xE2, 0xC2, 0xF1,
                                   0xD1, 0xCD, 0xE3, 0xE8, 0xC8, 0xEA, 0xCA, 0xF2, 0xCC,
                                   0xEF, 0xF0, 0xD0, 0xD2, 0xF5, 0xD5, 0xF3, 0xD3};
  for (size_t i = 0; latin[i]; ++i) t[uint8_t(latin[i])] = char(cyr[i]);
  return t;
}();

}  // namespace

// The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
char latin_lookalike_to_cyrillic(char c) { return kLookalike[uint8_t(c)]; }

namespace verdict_detail {

namespace {

// The null byte gives false, so a mark at the very end of the word is treated like one before an
// apostrophe or a hyphen: no token follows it.
bool token_not_aposhyp(char c) {
  return c && ascii_valid[uint8_t(c)] && !ascii_aposhyp[uint8_t(c)];
}

// A closing dot at word[i] counts when the text up to it is a known word of
// the script that every byte before it belongs to.
bool closing_dot_counts(const char* word, size_t i, const Tally& t) {
  // The copy takes i + 1 bytes, the dot included, and still needs room for its terminator.
  if (i + 1 >= kCopySize) return false;
  char text[kCopySize];
  copy_prefix(word, i + 1, text);
  // The tally holds the bytes before this dot, as the caller counts the dot only after a true
  // result. A hyphen, a comma or another mark among them makes the total larger than this sum, and
  // the dot is then refused.
  if (t.total == t.latin() + t.dots + t.digits &&
      (in_b(row::b_en_bg, text) || find_in_m(row::wl_english2, text)))
    return true;
  return t.total == t.cyrillic() + t.dots + t.digits && in_b(row::b_bulgarian, text);
}

// " (mixed <label> <count> ...)" over the classes present; empty when none.
void build_note(Tally& t) {
  const struct {
    std::string_view label;
    int count;
  } parts[] = {{"Cyrillic", t.cyrillic()}, {"Latin", t.latin()}, {"digits", t.digits},
               {"Russian", t.russian},     {"Slav", t.slav},     {"Unicode", t.unicode}};
  // The head, the labels, two blanks and ten digits each, the terminator.
  static_assert(kNoteSize >= 8 + (8 + 5 + 6 + 7 + 4 + 7) + 6 * (2 + 10) + 1, "room for every label and count");
  // A word of 3 Cyrillic letters and 1 Latin one gives " (mixed Cyrillic 3 Latin 1)". One class
  // alone still gets a note.
  constexpr std::string_view kHead = " (mixed ";
  char* p = std::copy(kHead.begin(), kHead.end(), t.note);
  bool any = false;
  for (const auto& part : parts) {
    if (part.count <= 0) continue;
    any = true;
    p = std::copy(part.label.begin(), part.label.end(), p);
    *p++ = ' ';
    // to_chars writes no terminator; the one after the loop closes the text.
    p = std::to_chars(p, t.note + kNoteSize, part.count).ptr;
    *p++ = ' ';
  }
  // With no class present the head already copied is dropped by ending the text at its start.
  // Otherwise the blank after the last count turns into the closing bracket.
  if (!any) p = t.note;
  else p[-1] = ')';
  *p = '\0';
}

}  // namespace

// The counts start afresh here, but has_latin is only ever set, so its caller has to clear it. The
// scan may stop before the end of the word, and total then covers just the bytes read up to there.
void run_tally(const char* word, Tally& t, uint8_t& has_latin) {
  t = Tally{};
  for (size_t i = 0; word[i]; ++i) {
    const uint8_t b = uint8_t(word[i]);
    if (!ascii_valid[b] && !ascii_punct[b]) break;
    const char next = word[i + 1];
    if (ascii_cyrillic[b]) {
      // The order of the tests matters: a byte goes to the first class that claims it, so the
      // Russian and Slav tests further down see only bytes that ascii_cyrillic does not hold.
      ++(ascii_cyrillic_lower[b] ? t.cyr_lower : t.cyr_upper);
    } else if (ascii_latin[b]) {
      ++(ascii_latin_lower[b] ? t.lat_lower : t.lat_upper);
      has_latin = 1;
    } else if (ascii_digit[b]) {
      ++t.digits;
    } else if (ascii_apos[b]) {
      ++t.apos;
    } else if (b == '-') {
      ++t.hyphens;
    } else if (b == ',') {
      // A comma between two digits, as in 3,5, is counted apart from the others, so it alone never
      // leads to a comma repair.
      if (i > 0 && ascii_digit[uint8_t(word[i - 1])] && ascii_digit[uint8_t(next)]) ++t.digit_commas;
      else if (token_not_aposhyp(next)) ++t.commas;
      else break;
    } else if (b == '?' || b == '!' || b == ';' || b == ':') {
      if (!token_not_aposhyp(next)) break;
      ++(b == '?' ? t.question : b == '!' ? t.exclamation : b == ';' ? t.semicolon : t.colon);
      // Later marks replace earlier ones: а?б!в leaves the exclamation mark here, and that is the
      // mark the repair splits at.
      t.last_mark = char(b);
    } else if (b == '.') {
      if (token_not_aposhyp(next)) {
        ++t.dots;
        t.last_mark = '.';
      } else if (closing_dot_counts(word, i, t)) {
        // Unlike a dot inside the word, a closing one leaves last_mark alone, since there is
        // nothing after it to split off.
        ++t.dots;
      } else {
        break;
      }
    } else if (b == 0xFB || b == 0xFD || b == 0xDB || b == 0xDD || b == 0xA8 || b == 0xB8) {
      ++t.russian;
    } else if (ascii_cyrillic_slav[b]) {
      ++t.slav;
    } else if (b == 0x7F) {
      ++t.unicode;
    } else {
      ++t.other;
    }
    // The breaks above skip this line, so a byte that ends the scan is in no count and not in the
    // total.
    ++t.total;
  }
  // Built once the counts are final; the script cases append it to their verdicts as it stands.
  build_note(t);
}

// ------------------------------------------------------ punctuation repairs

namespace {

bool known_or_number(const char* s) { return in_b(row::b_bulgarian, s) || IsNumber(s); }

// Splits the word at its first `mark` into L and R; true when both are
// known words or numbers.
bool split_known(const char* word, char mark, char* l, char* r) {
  // Only the first such mark splits the word. With two commas, а,б,в is tried as а and б,в, and
  // the second piece has to be known as a whole.
  const char* at = std::strchr(word, mark);
  if (!at) return false;
  copy_prefix(word, size_t(at - word), l);
  copy_word(at + 1, r);
  return known_or_number(l) && known_or_number(r);
}

// The mark repair treats a number that is also a listed word as a word; the
// comma repair does not.
bool is_bare_number(const char* r) { return !in_b(row::b_bulgarian, r) && IsNumber(r); }

}  // namespace

// A false result leaves the output and the colour untouched, so the caller can go on to another
// case.
bool punctuation_repairs(Call& c) {
  const Tally& t = c.tally;
  if (t.marks() == 0) return false;
  char ml[kCopySize], mr[kCopySize], cl[kCopySize], cr[kCopySize];
  // Zero when the tally met only commas or a closing dot, which is why p itself is tested below
  // before it is used to split.
  const char p = t.last_mark;
  const bool mark_ok = (t.dots + t.question + t.exclamation + t.semicolon + t.colon) > 0 && p &&
                       split_known(c.word, p, ml, mr);
  const bool comma_ok = t.commas > 0 && split_known(c.word, ',', cl, cr);
  if (!mark_ok && !comma_ok) return false;

  c.out.put(" -> ");
  if (comma_ok) {  // the comma repair stands when both succeed
    const char *l = cl, *r = cr;
    // The case of the second piece picks the offers. If both pieces are listed, да,не gives "да,
    // не | да. Не | да не"; a second piece that already has a capital is left as written, and a
    // number has no letter to raise.
    if (IsNumber(r))
      c.out.putf("%s, %s | %s %s | %s. %s", l, r, l, r, l, r);
    else if (ascii_cyrillic_upper[uint8_t(r[0])])
      c.out.putf("%s, %s | %s. %s | %s %s", l, r, l, r, l, r);
    else
      c.out.putf("%s, %s | %s. %c%s | %s %s", l, r, l, cp1251::to_upper(r[0]), r + 1, l, r);
  } else {
    const char *l = ml, *r = mr;
    // Before a bare number the mark is not repeated: a full stop, a blank and a comma are offered
    // whatever it was. Otherwise the mark is kept in some of the offers, so да!не gives "да не |
    // да! Не | да! не" when both pieces are listed.
    if (is_bare_number(r))
      c.out.putf("%s. %s | %s %s | %s, %s", l, r, l, r, l, r);
    else if (ascii_cyrillic_upper[uint8_t(r[0])])
      c.out.putf("%s%c %s | %s %s", l, p, r, l, r);
    else
      c.out.putf("%s %s | %s%c %c%s | %s%c %s", l, r, l, p, cp1251::to_upper(r[0]), r + 1, l, p, r);
  }
  c.colour = verdict_colour::kRepair;
  return true;
}

// ------------------------------------------------------------ script cases

namespace {

// One byte replaces one byte, so the length holds and the work can be done in place.
void replace_lookalikes(char* s) {
  for (; *s; ++s) *s = latin_lookalike_to_cyrillic(*s);
}

// The value of a misspelling entry, or the text itself when it has none.
const char* value_or(const WordPair* e, const char* text) { return e->value.get() ? e->value.get() : text; }

// The digits 6 and 4 written for ш and ч (6т for щ), in place. Returns the
// number of digits replaced; 0 when the repair does not apply.
int digit_letter_repair(char* copy, bool digits_case) {
  // These endings make a leading 6 a real digit (6та, 6ти). The digits case uses this longer list
  // and the mixed case the shorter one below, so there 6ти is not held back as a number.
  static constexpr std::string_view kEndingsC[] = {
      "и"_cp,  "ия"_cp,  "ият"_cp,  "а"_cp,    "ата"_cp,  "о"_cp,    "ото"_cp,  "ите"_cp, "ти"_cp,
      "тия"_cp, "тият"_cp, "та"_cp, "тата"_cp, "то"_cp,   "тото"_cp, "тите"_cp, "те"_cp};
  static constexpr std::string_view kEndingsD[] = {"ата"_cp, "ото"_cp, "ите"_cp, "те"_cp,  "та"_cp,
                                                   "тата"_cp, "то"_cp, "тото"_cp, "тите"_cp};
  const char* after = FirstNonDigit(static_cast<const char*>(copy));
  // Digits followed by a hyphen are left to the number cases, and a word that starts with 4 is not
  // repaired at all.
  if (*after == '-' || copy[0] == '4') return 0;
  if (copy[0] == '6') {
    const std::string_view* first = digits_case ? std::begin(kEndingsC) : std::begin(kEndingsD);
    const std::string_view* last = digits_case ? std::end(kEndingsC) : std::end(kEndingsD);
    for (const std::string_view* e = first; e != last; ++e)
      if (cp1251::icmp(after, e->data()) == 0) return 0;
  }
  const char t_small = "т"_cp[0], t_cap = "Т"_cp[0];
  char src[kCopySize];
  // The result is written over copy while the source is read. It can only shrink, as 6т becomes
  // one letter.
  copy_word(copy, src);
  size_t j = 0;
  int replaced = 0;
  for (size_t i = 0; src[i]; ++i) {
    const char ch = src[i];
    // Tested before the single digits, or 6т would come out as шт.
    if (ch == '6' && (src[i + 1] == t_small || src[i + 1] == t_cap)) {
      copy[j++] = "щ"_cp[0];
      ++i;
      ++replaced;
    } else if (ch == '6' || ch == '4') {
      // The letter takes its case from the one just written, or from the next source byte at the
      // start of the word: КО6 gives КОШ and ко6 gives кош.
      const uint8_t neighbour = uint8_t(j > 0 ? copy[j - 1] : src[i + 1]);
      const bool cap = ascii_cyrillic_upper[neighbour];
      copy[j++] = ch == '6' ? (cap ? "Ш"_cp[0] : "ш"_cp[0]) : (cap ? "Ч"_cp[0] : "ч"_cp[0]);
      ++replaced;
    } else {
      // Other digits stay, so a repaired copy may still hold some.
      copy[j++] = ch;
    }
  }
  copy[j] = '\0';
  return replaced;
}

// The number of the leading digits, capped above 9,999.
long leading_number(const char* s) {
  // Growth stops once the value passes 9999, so a long run of digits cannot overflow: 123456 stays
  // at 12345, which is enough for the comparison with 9999.
  long n = 0;
  for (; ascii_digit[uint8_t(*s)]; ++s) n = n > 9999 ? n : n * 10 + (*s - '0');
  return n;
}

// Replaces the colour the caller has set, so it has to come after that assignment.
void no_suggestions(Call& c, const char* tail) {
  c.out.putf(" -> no suggestions%s", tail);
  c.colour = gl_col_nosug;
}

}  // namespace

void latin_lookalikes(Call& c) {
  const char* note = c.tally.note;
  char copy[kCopySize];
  copy_word(c.word, copy);
  replace_lookalikes(copy);
  c.colour = verdict_colour::kAnalysis;
  // The misspelling list goes first, so a word it flags is answered with its correction even if
  // another list holds the word too.
  if (const WordPair* e = find_misspelling(copy)) {
    if (e->value && ascii_upper[uint8_t(copy[0])]) {
      char shown[kCapitalizeMax + 1];
      capitalize_all_first(e->value, shown);
      c.out.putf(" -> %s%s", shown, note);
    } else {
      c.out.putf(" -> %s%s", value_or(e, copy), note);
    }
  } else if (in_b(row::b_bulgarian, copy) || in_forms(copy)) {
    c.out.putf(" -> %s%s", copy, note);
  } else if (ask_suggestions(copy, c.mode, c.out.list_room())) {
    c.out.putf(" -> %s%s", spelling_sh, note);
  } else {
    no_suggestions(c, note);
  }
}

namespace {

// " -> " and the number joined by a hyphen to each ending, " | " between.
void put_endings(Call& c, std::string_view number, const std::vector<std::string>& endings) {
  // The number 5 with the endings ти and та gives " -> 5-ти | 5-та".
  c.out.put(" -> ");
  for (size_t i = 0; i < endings.size(); ++i) {
    if (i > 0) c.out.put(" | ");
    c.out.put(number);
    c.out.putc('-');
    c.out.put(endings[i]);
  }
}

// The suggestions for what follows a number and a hyphen, each after the
// number and the hyphen: a name is never one after a part in small letters
// (40-градусова is no 40-Гераскова). Empty when there are none.
std::string second_part_suggestions(std::string_view number, const char* second, uint8_t mode) {
  if (!ask_suggestions(second, mode)) return {};
  // Judged by the first byte of the part as written; a part with a capital keeps the names among
  // its suggestions.
  const bool small = !cp1251::is_upper(second[0]);
  std::string kept;
  // Walks the items of spelling_sh, which " | " separates. They are copied into kept with the
  // number before each, so the result does not depend on that shared text afterwards.
  for (const char* p = spelling_sh; *p;) {
    const char* bar = std::strstr(p, " | ");
    const std::string_view item(p, bar ? size_t(bar - p) : std::strlen(p));
    if (!(small && !item.empty() && cp1251::is_upper(item[0])))
      kept.append(kept.empty() ? "" : " | ").append(number).append("-").append(item);
    if (!bar) break;
    p = bar + 3;
  }
  // Also empty when the filter dropped each item, which the callers report just like no
  // suggestions at all.
  return kept;
}

}  // namespace

void digits_case(Call& c) {
  const Tally& t = c.tally;
  const char* w = c.word;
  c.colour = verdict_colour::kAnalysis;
  char copy[kCopySize];
  copy_word(w, copy);
  // If the repaired copy leads nowhere, the steps below go back to the word as written, not to the
  // copy.
  if (digit_letter_repair(copy, true) > 0) {
    if (const WordPair* e = find_misspelling(copy)) return c.out.putf(" -> %s", value_or(e, copy));
    if (in_b(row::b_bulgarian, copy)) return c.out.putf(" -> %s", copy);
    if (ask_suggestions(copy, c.mode, c.out.list_room())) return c.out.putf(" -> %s", spelling_sh);
  }
  // D: the leading digits, full stops and commas; R: the rest.
  const size_t d = std::strspn(w, "0123456789.,");
  // An int, because the precision of %.*s takes one.
  const int dn = int(d);
  const char* r = w + d;
  // The sum proves the shape: leading number, one hyphen, then Cyrillic letters alone. For 5-ти it
  // is 1 + 1 + 2 = 4; a second hyphen or a later digit breaks it.
  if (d > 0 && *r == '-' && t.total == dn + 1 + t.cyrillic()) {
    const char* second = r + 1;
    const std::string_view number(w, d);
    const SecondPart kind = second_part_of(number, second);
    if (kind == SecondPart::right) {
      // No arrow here: the token stands as written and counts as known.
      c.out.put(" (correct second part)");
      c.known = 1;
    } else if (kind == SecondPart::wrong_ending) {
      put_endings(c, number, fitting_endings(number, second));
      c.out.put(" (second part fixed)");
    } else if (in_b(row::b_bulgarian, second)) {
      // A real word, but not one that fits after this number, so no replacement is offered.
      no_suggestions(c, " (incorrect second part)");
    } else if (const std::string fixed = second_part_suggestions(number, second, c.mode); fixed.empty()) {
      no_suggestions(c, " (second part not found)");
    } else {
      c.out.putf(" -> %s (second part fixed)", fixed.c_str());
    }
    return;
  }
  // No hyphen: the number is glued to letters. The list that holds the letters decides the joint:
  // a hyphen for a second part, a blank for an ordinary word. A lone г that neither list holds
  // gets a blank and a full stop after a number up to 9999, so 1999г gives 1999 г.
  if (d > 0 && t.total == dn + t.cyrillic()) {
    const std::string_view number(w, d);
    if (in_b(row::b_bulgarian_secondpart, r)) {
      // The list holds endings for other numbers too, so the fit with this one is checked before
      // the hyphen is put in.
      if (ending_fits(number, r)) c.out.putf(" -> %.*s-%s", dn, w, r);
      else put_endings(c, number, fitting_endings(number, r));
    } else if (in_b(row::b_bulgarian, r)) c.out.putf(" -> %.*s %s", dn, w, r);
    else if (leading_number(w) <= 9999 && std::strcmp(r, "г"_cp.data()) == 0)
      c.out.putf(" -> %.*s %s.", dn, w, r);
    else if (!ask_suggestions(r, c.mode)) no_suggestions(c, " (incorrect num+Cyrillic)");
    else if (false_positive && gl_suggest_ct > 1) c.out.putf(" -> %.*s %s", dn, w, spelling_sh);
    else if (in_b(row::b_bulgarian_secondpart, spelling_sh))
      c.out.putf(" -> %.*s-%s", dn, w, spelling_sh);
    else c.out.putf(" -> %.*s %s", dn, w, spelling_sh);
    return;
  }
  if (ask_suggestions(w, c.mode, c.out.list_room())) c.out.putf(" -> %s%s", spelling_sh, t.note);
  else no_suggestions(c, t.note);
}

// Look-alikes are replaced before the digits are repaired, since the repair looks for a Cyrillic т
// after a 6 and takes the case from Cyrillic neighbours.
void mixed_case(Call& c) {
  const Tally& t = c.tally;
  const char* note = t.note;
  c.colour = verdict_colour::kAnalysis;
  char copy[kCopySize];
  copy_word(c.word, copy);
  replace_lookalikes(copy);
  // When this repair changes the copy but finds no answer, the steps below carry on with the
  // changed copy, unlike the digits case.
  if (t.digits > 0 && digit_letter_repair(copy, false) > 0) {
    if (const WordPair* e = find_misspelling(copy))
      return c.out.putf(" -> %s%s", value_or(e, copy), note);
    if (in_b(row::b_bulgarian, copy)) return c.out.putf(" -> %s%s", copy, note);
    if (ask_suggestions(copy, c.mode, c.out.list_room())) return c.out.putf(" -> %s%s", spelling_sh, note);
  }
  // D: the copy's leading digits; R: the rest.
  const size_t d = std::strspn(copy, "0123456789");
  const int dn = int(d);
  const char* r = copy + d;
  // Only digits lead here, without full stops or commas, and the rest is not checked to be all
  // Cyrillic.
  if (d > 0 && *r == '-') {
    const char* second = r + 1;
    const std::string_view number(copy, d);
    const SecondPart kind = second_part_of(number, second);
    if (kind == SecondPart::wrong_ending) {
      put_endings(c, number, fitting_endings(number, second));
      c.out.put(note);
      return;
    }
    // Null when the second part neither fits nor is a listed word; suggestions are then sought for
    // it.
    const char* fmt = kind == SecondPart::right
                          ? " -> %s (correct second part, mixed Cyrillic %i Latin %i digits %i)"
                      : in_b(row::b_bulgarian, second)
                          ? " -> %s (incorrect second part, mixed Cyrillic %i Latin %i digits %i)"
                          : nullptr;
    // The counts come from the tally of the word as written, so the Latin letters are still
    // counted although the copy shown has them replaced.
    if (fmt) c.out.putf(fmt, copy, t.cyrillic(), t.latin(), t.digits);
    else if (const std::string fixed = second_part_suggestions(number, second, c.mode); fixed.empty())
      no_suggestions(c, note);
    else c.out.putf(" -> %s%s", fixed.c_str(), note);
    return;
  }
  // The glued number again, but a second part is joined by a hyphen without asking whether it fits
  // the number.
  if (d > 0) {
    if (in_b(row::b_bulgarian_secondpart, r)) c.out.putf(" -> %.*s-%s", dn, copy, r);
    else if (in_b(row::b_bulgarian, r)) c.out.putf(" -> %.*s %s", dn, copy, r);
    else if (!ask_suggestions(r, c.mode)) no_suggestions(c, " (incorrect num+Cyrillic)");
    else c.out.putf(" -> %.*s %s", dn, copy, spelling_sh);
    return;
  }
  // No leading digits remain, so the whole copy is looked up in the same order as in the
  // look-alike case.
  if (const WordPair* e = find_misspelling(copy)) c.out.putf(" -> %s%s", value_or(e, copy), note);
  else if (in_b(row::b_bulgarian, copy)) c.out.putf(" -> %s%s", copy, note);
  else if (ask_suggestions(copy, c.mode, c.out.list_room())) c.out.putf(" -> %s%s", spelling_sh, note);
  else no_suggestions(c, note);
}

}  // namespace verdict_detail
}  // namespace wb
