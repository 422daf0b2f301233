// Dates and Roman numerals in the prepared reading text: a day number
// before a month, Roman numerals as ordinals, cardinals or letters by their
// neighbours, and the Latin "I." and "I".
#include <algorithm>
#include <array>
#include <string>

#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "foundation/text_sentence.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "speech/detail/reading_names.h"
#include "speech/detail/reading_walk.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::reading {

namespace {

// Rewrites numerals into Bulgarian words by looking at the tokens around them. Each rule receives
// the walk k, where w(0) is the current word and s(0) the separator before it, and answers by
// writing text. A rule that also uses up the next word sets k.skip, and one that replaces the
// following separator marks it consumed or carries its remainder. date_rule and latin_one_rules
// return false without having written anything when they do not apply, while roman_rules expects
// that roman_guard has accepted the word first.
constexpr int kRomanRow = list_tables::b_list_row("b_audio_replace_roman");

// The day ordinals 1 to 31 (the run of the day table that dates use).
constexpr std::array<sv, 31> dates31 = {
    "първи"_cp,          "втори"_cp,          "трети"_cp,           "четв`ърти"_cp,        "п`ети"_cp,
    "шести"_cp,          "седми"_cp,          "осми"_cp,            "девети"_cp,           "десети"_cp,
    "единайсети"_cp,     "дванайсети"_cp,     "тринайсети"_cp,      "четиринайсети"_cp,    "петнайсети"_cp,
    "шестнайсети"_cp,    "седемнайсети"_cp,   "осемнайсети"_cp,     "деветнайсети"_cp,     "двайсети"_cp,
    "двайсет и първи"_cp, "двайсет и втори"_cp, "двайсет и трети"_cp, "двайсет и четв`ърти"_cp,
    "двайсет и п`ети"_cp, "двайсет и шести"_cp, "двайсет и седми"_cp, "двайсет и осми"_cp,
    "двайсет и девети"_cp, "трийсети"_cp,       "трийсет и първи"_cp};

// A shortened month and its full name. The stop is either part of the stored word or expected at
// the start of the separator after it.
struct MonthAbbreviation {
  sv word;
  bool needs_stop;  // the full stop stands in the next separator
  sv month;
};
constexpr MonthAbbreviation kMonthAbbreviations[] = {
    {"ян"_cp, true, "януари"_cp},       {"фев"_cp, true, "февруари"_cp},   {"сеп"_cp, true, "септември"_cp},
    {"окт"_cp, true, "октомври"_cp},     {"ноемв"_cp, true, "ноември"_cp},  {"ноемвр"_cp, true, "ноември"_cp},
    {"дек"_cp, true, "декември"_cp},     {"декем"_cp, true, "декември"_cp}, {"декемв"_cp, true, "декември"_cp},
    {"февр."_cp, false, "февруари"_cp},  {"апр."_cp, false, "април"_cp},    {"авг."_cp, false, "август"_cp},
    {"септ."_cp, false, "септември"_cp}, {"окт."_cp, false, "октомври"_cp}, {"ноем."_cp, false, "ноември"_cp},
};

// Demands that the word has no type besides one of these two, so a name that is also a common word
// does not pass.
bool is_name(sv w) {
  const std::string s(w);
  return IsOnlyType(s.c_str(), type_id_of_code("name")) == 1 || IsOnlyType(s.c_str(), type_id_of_code("206")) == 1;
}

bool single_blank(sv s) { return s.size() == 1 && is_space(s[0]); }
bool opening_quote_last(sv s) {
  if (s.empty()) return false;
  const char c = s.back();
  // The byte 0x93 appears here as an opening mark and again among the closing ones, since quoting
  // styles use it at either end.
  return ascii_left_quote.has(c) || c == '\x84' || c == '\x93';
}
bool has_closing_quote(sv s) { return s.find_first_of("\x93\x94\xBB\x9B\"") != sv::npos; }

// After a ruler's name: a capitalised name or a ruler of list A, one blank before.
bool after_ruler(const Walk& k) {
  // Exactly one blank must separate the two: a comma, a stop or a line break means the numeral
  // does not belong to the name.
  if (!k.exists(-1) || !single_blank(k.s(0))) return false;
  const sv p = k.w(-1);
  return !p.empty() && ascii_upper.has(p[0]) && (is_name(p) || cp1251::one_of(p, kRulerNamesA));
}

bool book_part(sv w) { return cp1251::one_of(w, {"глава"_cp, "част"_cp, "книга"_cp, "новела"_cp}); }
bool dash_range_word(sv w) {
  return cp1251::one_of(w, {"глава"_cp, "глави"_cp, "главите"_cp, "гл."_cp, "гл"_cp, "част"_cp, "части"_cp,
                     "частите"_cp, "ч."_cp, "книга"_cp, "книги"_cp, "книгите"_cp, "кн"_cp, "новела"_cp,
                     "новели"_cp, "новелите"_cp, "строфа"_cp, "строфи"_cp, "строфите"_cp, "песен"_cp,
                     "песни"_cp, "песните"_cp});
}
bool size_word(sv w) { return cp1251::one_of(w, {"размер"_cp, "размери"_cp, "размерите"_cp, "размера"_cp, "размерът"_cp}); }
bool letter_word(sv w) { return cp1251::one_of(w, {"буквата"_cp, "буква"_cp, "букви"_cp, "буквите"_cp}); }

bool dash_byte(char c) { return c == '\x96' || c == '\x97'; }
// Exactly a dash, a dash and a blank, or a dash between blanks.
bool is_dash_separator(sv s) {
  switch (s.size()) {
    case 1: return dash_byte(s[0]);
    case 2: return dash_byte(s[0]) && is_space(s[1]);
    case 3: return is_space(s[0]) && dash_byte(s[1]) && is_space(s[2]);
    case 4:
      return (is_space(s[0]) && is_space(s[1]) && dash_byte(s[2]) && is_space(s[3])) ||
             (is_space(s[0]) && dash_byte(s[1]) && is_space(s[2]) && is_space(s[3]));
    default: return false;
  }
}

// The roman list may hold digits or finished words. Only a value starting with a digit is turned
// into words; other text is passed on as it is.
std::string ordinal_of(sv v) { return is_digit(v.empty() ? 0 : v[0]) ? number_words(v, "-и"_cp) : std::string(v); }
std::string cardinal_of(sv v) { return is_digit(v.empty() ? 0 : v[0]) ? number_words(v) : std::string(v); }

// A tab before the numeral and a stop or line break after it mark the number of a list item or
// heading.
bool tab_line(const Walk& k) {
  const sv s1 = k.s(1);
  return k.s(0).find('\t') != sv::npos && (starts(s1, '.') || (!s1.empty() && is_nl(s1[0])));
}

bool begins_line_break(sv s) {
  return (!s.empty() && is_nl(s[0])) || (s.size() > 1 && s[0] == '.' && is_nl(s[1]));
}

bool one_letter(sv w, std::initializer_list<sv> letters) {
  for (sv l : letters)
    if (w == l) return true;
  return false;
}

// Decides between ten, tenth, an initial and the letter itself. Both alphabets share the list and
// chapter tests; after those the Latin letter is finished at once, and the rest concerns the
// Cyrillic one.
void x_rules(Walk& k, bool latin) {
  const sv w1 = k.w(1), wm1 = k.w(-1);
  if (tab_line(k)) return k.write("десет"_cp);
  if ((k.exists(1) && (book_part(w1) || ieq(w1, "строфа"_cp))) ||
      (k.exists(-1) && (book_part(wm1) || ieq(wm1, "строфа"_cp))))
    return k.write("десета"_cp);
  if (latin) return k.write(k.exists(-1) && ieq(wm1, "том"_cp) ? "десети"_cp : "Хикс"_cp);
  const sv s1 = k.s(1);
  // Another initial or a known surname after the letter makes it an initial. Consonants are enough
  // on their own, but the second group holds letters that can be words, such as "в", "и" and "с",
  // so those need a stop behind them.
  const bool initial =
      k.exists(1) &&
      ((starts(s1, '.') && !w1.empty() && is_bg_upper(w1[0]) &&
        TypeHasAscii(std::string(w1).c_str(), ascii_proper) != -1) ||
       one_letter(w1, {"Б"_cp, "Г"_cp, "Д"_cp, "Ж"_cp, "З"_cp, "К"_cp, "Л"_cp, "М"_cp, "Н"_cp, "П"_cp, "Р"_cp,
                       "Т"_cp, "Ф"_cp, "Х"_cp, "Ц"_cp, "Ч"_cp, "Ш"_cp, "Щ"_cp, "Ю"_cp}) ||
       (one_letter(w1, {"А"_cp, "В"_cp, "Е"_cp, "И"_cp, "Й"_cp, "О"_cp, "С"_cp, "У"_cp, "Я"_cp}) && k.exists(2) &&
        starts(k.s(2), '.')) ||
       cp1251::one_of(w1, kSurnamesX));
  if (initial) {
    k.write("Х`ъ"_cp);
    // The first byte of the separator, normally the stop after the initial, is dropped and only
    // the remainder is carried on.
    k.carry_separator(s1.empty() ? s1 : s1.substr(1));
    return;
  }
  if (k.exists(1) && !s1.empty() && is_space(s1[0]) && ieq(w1, kTitleWordX)) return k.write("`Екс"_cp);
  if (k.exists(-1) && letter_word(wm1)) return k.write("Х`ъ"_cp);
  k.write("Хикс"_cp);
}

void v_rules(Walk& k, bool stop) {
  const sv w1 = k.w(1), wm1 = k.w(-1);
  // When the stop was part of the word it is written back with the reading. Rules that lean on the
  // following word leave it out, as the phrase continues there.
  auto pick = [&](sv plain, sv with_stop) { k.write(stop ? with_stop : plain); };
  if (tab_line(k)) return pick("пет"_cp, "пет."_cp);
  // With "V." the stop is inside the word, so the separator after it proves nothing and the tab
  // alone is enough.
  if (stop && k.s(0).find('\t') != sv::npos) return k.write("пет."_cp);
  if (k.exists(1) && (book_part(w1) || cp1251::one_of(w1, {"строфа"_cp, "строфи"_cp}))) return k.write("п`ета"_cp);
  if (k.exists(-1) && (book_part(wm1) || cp1251::one_of(wm1, {"строфа"_cp, "песен"_cp})))
    return pick("п`ета"_cp, "п`ета."_cp);
  if (k.exists(1) && cp1251::one_of(w1, {"клас"_cp, "том"_cp})) return k.write("п`ети"_cp);
  if (k.exists(-1) && ieq(wm1, "том"_cp)) return pick("п`ети"_cp, "п`ети."_cp);
  if (k.exists(-1) && ieq(wm1, "крематориум"_cp)) return pick("П`ет"_cp, "П`ет."_cp);
  // After a ruler's name the numeral is an ordinal, capitalised as part of the name.
  if (k.exists(-1) && cp1251::one_of(wm1, kRulerNamesB)) return pick("П`ети"_cp, "П`ети."_cp);
  pick("В`е"_cp, "В`е."_cp);
}

void l_rule(Walk& k) {
  if (tab_line(k)) return k.write("педес`ет"_cp);
  // A chapter word counts only when the line ends right after the pair, as in a heading. The
  // numeral after the word is read as a cardinal, the one before it as an ordinal.
  if (k.exists(-1) && cp1251::one_of(k.w(-1), {"глава"_cp, "част"_cp}) && begins_line_break(k.s(1)))
    return k.write("педес`ет"_cp);
  if (k.exists(1) && cp1251::one_of(k.w(1), {"глава"_cp, "част"_cp}) && begins_line_break(k.s(2)))
    return k.write("педес`ета"_cp);
  k.write("`Ел"_cp);
}

void xl_rule(Walk& k, sv v) {
  if (k.s(0).find('\t') != sv::npos) return k.write("читиресет"_cp);
  if ((k.exists(1) && book_part(k.w(1))) || (k.exists(-1) && book_part(k.w(-1))))
    return k.write("читиресета"_cp);
  // Next to a word for size the two letters are spelled out instead of being read as forty.
  if ((k.exists(1) && size_word(k.w(1))) || (k.exists(-1) && size_word(k.w(-1))))
    return k.write("Х`икс `Ел"_cp);
  // No clue: forty, as any other numeral.
  k.write(cardinal_of(v));
}

}  // namespace

namespace {
constexpr sv kEndingI = "и"_cp, kEndingVi = "ви"_cp, kEndingRi = "ри"_cp, kEndingMi = "ми"_cp, kEndingTi = "ти"_cp;

// The written endings follow the last word of the ordinal: 1, 21 and 31 take "ви", but 11 takes
// "ти"; likewise 7 and 27 take "ми" while 17 takes "ти".
sv own_ending(int d) {
  if (d == 1 || d == 21 || d == 31) return kEndingVi;
  if (d == 2 || d == 22) return kEndingRi;
  if (d == 7 || d == 8 || d == 27 || d == 28) return kEndingMi;
  return kEndingTi;
}

std::array<std::string, 62> make_thirty_one_hyp() {
  std::array<std::string, 62> t;
  for (int d = 1; d <= 31; ++d) {
    const std::string day = std::to_string(d) + "-";
    // Each day fills two neighbouring slots, the general ending and its own one: day 7 puts "7-и"
    // in slot 12 and "7-ми" in slot 13. Day 31 fills slots 60 and 61, the last of the table.
    t[size_t(2 * d - 2)] = day;
    t[size_t(2 * d - 2)] += kEndingI;
    t[size_t(2 * d - 1)] = day;
    t[size_t(2 * d - 1)] += own_ending(d);
  }
  // date_rule searches this table by halving with the same comparison. Changing the order in one
  // place without the other would make entries unfindable.
  std::sort(t.begin(), t.end(), [](const std::string& a, const std::string& b) { return cp1251::icmp(a, b) < 0; });
  return t;
}
}  // namespace

const std::array<std::string, 62>& gl_thirty_one_hyp() {
  static const std::array<std::string, 62> table = make_thirty_one_hyp();
  return table;
}

// Finds the spoken text for a century word or an era abbreviation, or returns null. The result
// points into static storage and is not to be freed.
const EraWord* era_word(sv w) {
  static const std::string texts[] = {
      std::string(" век"_cp),
      std::string(" век преди Христа"_cp),
      std::string(" век след Христа"_cp),
      std::string(" век преди новата ера"_cp),
      std::string(" век след новата ера"_cp),
  };
  struct Row {
    sv word;
    int text;
    // Set for the forms stored without their last stop, where the caller still has to settle the
    // end of the abbreviation.
    bool end_step;
  };
  static const Row rows[] = {
      {"век"_cp, 0, false},         {"в.пр.Хр."_cp, 1, false},   {"в.сл.Хр."_cp, 2, false},
      {"в.пр.н.е."_cp, 3, false},   {"в.сл.н.е."_cp, 4, false},  {"в.пр.н.ера"_cp, 3, false},
      {"в.сл.н.ера"_cp, 4, false},  {"в.пр.Хр"_cp, 1, true},     {"в.сл.Хр"_cp, 2, true},
      {"в.пр.н.е"_cp, 3, true},     {"в.сл.н.е"_cp, 4, true},
  };
  // Each row has its own slot, so a pointer returned earlier keeps its content when another word
  // is looked up.
  static EraWord out[std::size(rows)];
  for (size_t i = 0; i < std::size(rows); ++i)
    if (ieq(w, rows[i].word)) {
      out[i] = {texts[rows[i].text].c_str(), rows[i].end_step};
      return &out[i];
    }
  return nullptr;
}

// An entry with an empty value does not count, which is what lets roman_rules use the value
// without checking it.
bool is_roman(sv w) {
  const char* v = list_value(kRomanRow, w);
  return v && *v;
}

bool date_rule(Walk& k) {
  if (!k.exists(1)) return false;
  const sv w0 = k.w(0);
  bool hyphen = false;
  // The length limit comes before the conversion, so long digit strings are never converted. "007"
  // passes as day 7.
  if (!(all_digits(w0) && w0.size() <= 3 && value_of(w0) < 32)) {
    const auto& days = gl_thirty_one_hyp();
    // Anything but plain digits must be one of the sixty-two hyphenated day forms, such as "7-ми".
    const bool listed = std::binary_search(days.begin(), days.end(), w0, [](const auto& a, const auto& b) {
      return cp1251::icmp(sv(a), sv(b)) < 0;
    });
    if (!listed) return false;
    hyphen = true;
  }
  const sv w1 = k.w(1);
  const bool stop = k.exists(2) && starts(k.s(2), '.');
  sv month;
  for (const MonthAbbreviation& a : kMonthAbbreviations)
    if (w1 == a.word && (!a.needs_stop || stop)) {
      month = a.month;
      break;
    }
  // Nothing may be written before this point, because a number without a month is left to other
  // rules.
  if (month.empty() && !cp1251::one_of(w1, gl_fixed_months)) return false;
  k.write_s0();
  const unsigned long long day = value_of(w0);
  // Day 0 has no ordinal in the table, and subtracting one from it would wrap around to a huge
  // index. Otherwise "5" takes entry 4, "п`ети".
  if (hyphen || day == 0) k.write(number_words(w0));
  else k.write(dates31[size_t(day - 1)]);
  // A month in full is left for its own step; only an abbreviated one is written here and skipped.
  if (month.empty()) return true;
  k.write(" ");
  k.write(month);
  k.abbreviation_end(k.s(2), k.w(2), false);
  k.skip = 1;
  return true;
}

bool roman_guard(const Walk& k) {
  const sv w0 = k.w(0);
  if (!is_roman(w0)) return false;
  const bool lone_i = ieq(w0, "i");
  const bool neighbour = (k.exists(-1) && is_roman(k.w(-1)) && !ieq(k.w(-1), w0)) ||
                         (k.exists(1) && is_roman(k.w(1)) && !ieq(k.w(1), w0));
  // A single "I" needs a different numeral beside it to count as one; a repeated "I" is no proof.
  // Otherwise it is refused here, and latin_one_rules has the readings for it.
  if (lone_i && !neighbour) return false;
  // A marker line of an e-book text, not a numeral (C and D among them).
  return !is_marker_line(k);
}

// The order of tests matters: a century, a range or a ruler's name must be recognised before the
// rules for single letters, which would read the same sign as a letter.
void roman_rules(Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), wm1 = k.w(-1);
  // Requires a listed word: building the view from a null pointer would be undefined.
  const sv v = list_value(kRomanRow, w0);
  if (w0 == "c") {
    // Between quotation marks the small letter is named; elsewhere it is taken as the preposition.
    k.write(opening_quote_last(k.s(0)) && has_closing_quote(k.s(1)) ? "с`и"_cp : "с"_cp);
    return;
  }
  if (w0 == "C" && k.exists(-1) && ieq(wm1, "витамин"_cp)) return k.write("це"_cp);
  if (w0 == "C") return k.write(k.exists(-1) && ieq(wm1, "глава"_cp) ? "сто"_cp : "С`И"_cp);
  if (k.exists(1)) {
    if (const EraWord* era = era_word(w1)) {
      k.write(ordinal_of(v));
      k.write(era->text);
      // Forms that keep their last stop outside the word need the pause after it decided here,
      // from the word after the era.
      if (era->end_step) k.abbreviation_end(k.s(2), k.w(2), false);
      k.skip = 1;
      return;
    }
  }
  // A shortened "в" counts as the century only with a stop behind it; without one it is the
  // preposition.
  if (k.exists(2) && w1 == "в"_cp && starts(k.s(2), '.')) {
    k.write(ordinal_of(v));
    k.write(" век"_cp);
    k.abbreviation_end(k.s(2), k.w(2), false);
    k.skip = 1;
    return;
  }
  if (k.exists(3) && is_dash_separator(k.s(1)) && is_roman(w1)) {
    // Only the first half of a range is written here: cardinal after a chapter or verse word,
    // ordinal otherwise. The dash is replaced by a blank, and the second numeral gets its own
    // step.
    k.write(k.exists(-1) && dash_range_word(wm1) ? cardinal_of(v) : ordinal_of(v));
    k.write(" ");
    k.consumed_separator = true;
    return;
  }
  if (after_ruler(k)) return k.write(ordinal_of(v));
  if (ieq(w0, "х"_cp)) return x_rules(k, false);
  if (ieq(w0, "x")) return x_rules(k, true);
  if (ieq(w0, "v")) return v_rules(k, false);
  if (ieq(w0, "v.")) return v_rules(k, true);
  if (ieq(w0, "L")) return l_rule(k);
  if (ieq(w0, "XL")) return xl_rule(k, v);
  if (!is_digit(v.empty() ? 0 : v[0])) return k.write(v);
  // Before a chapter or verse word the numeral becomes a feminine ordinal, so a value of 12 is
  // passed on as "12-а". After such a word it falls to the cardinal below.
  if (k.exists(1) && (book_part(w1) || cp1251::one_of(w1, {"строфа"_cp, "строфи"_cp})))
    return k.write(all_digits(v) ? number_words(v, "-а"_cp) : number_words(v));
  k.write(number_words(v));
}

// Chooses a reading for "I" with or without its stop. A false return means nothing was written:
// either the word is something else, or "I." stands after an unusual separator.
bool latin_one_rules(Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), wm1 = k.w(-1), s0 = k.s(0);
  // IsEndOfSentence takes a terminated string, so the separators are copied out of their views.
  const std::string s0z(s0), s1z(k.s(1));
  const bool s0_ends_sentence = IsEndOfSentence(s0z.c_str()) == 1;
  const bool after_female_or_part =
      k.exists(-1) && (book_part(wm1) || ieq(wm1, "строфа"_cp) || cp1251::one_of(wm1, kFemaleRulers));
  if (ieq(w0, "I.")) {
    // At the start of a sentence or after a tab, "I." is the number of an item.
    if (s0_ends_sentence || (!s0.empty() && s0.back() == '\t')) {
      k.write("едно."_cp);
      return true;
    }
    if (!single_blank(s0)) return false;
    if ((k.exists(-1) && ieq(wm1, "том"_cp)) || after_ruler(k)) k.write("Първи."_cp);
    else k.write(after_female_or_part ? "първа."_cp : "едно."_cp);
    return true;
  }
  if (!ieq(w0, "I")) return false;
  const sv s1 = k.s(1);
  // Here the numeral stands alone between sentence ends, as a heading does, so it is read as a
  // plain number.
  if (s0_ends_sentence && k.exists(1) &&
      (IsEndOfSentence(s1z.c_str()) == 1 || (!s1.empty() && is_nl(s1[0])) || starts(s1, '.')))
    k.write("едно"_cp);
  else if (k.exists(1) && ieq(w1, "кръг"_cp))
    k.write(number_words("1-и"_cp));
  else if ((k.exists(1) && ieq(w1, "век"_cp)) || (k.exists(2) && w1 == "в"_cp && starts(k.s(2), '.'))) {
    k.write(number_words("1-и"_cp));
    k.write(" век"_cp);
    k.skip = 1;
  } else if (k.exists(1) && (book_part(w1) || cp1251::one_of(w1, {"строфа"_cp, "строфи"_cp})))
    k.write(number_words("1-а"_cp));
  else if (!s0.empty() && s0.back() == '\t')
    k.write("Едно."_cp);
  else if (after_ruler(k))
    k.write("Първи"_cp);
  else if (after_female_or_part)
    k.write("първа"_cp);
  else if (k.exists(-1) && ieq(wm1, "т"_cp))
    k.write("едно"_cp);
  else
    k.write("ай"_cp);
  // Without a neighbour that points to a numeral, the last branch above has written "ай", so every
  // "I" ends with some text.
  return true;
}

}  // namespace wb::reading
