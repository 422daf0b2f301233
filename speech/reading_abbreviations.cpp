// Abbreviations, units and initials in the prepared reading text: notes of
// translator, editor, author and publisher, eras and volumes, common short
// forms, coordinates, square units, a letter in quotes, personal initials
// and the replacement list b_audio_replace.
#include <string>

#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "speech/detail/reading_walk.h"
#include "stress/stress_marks.h"
#include "stress/translit.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::reading {

namespace {

constexpr int kReplaceRow = list_tables::b_list_row("b_audio_replace");
constexpr int kRomanRow = list_tables::b_list_row("b_audio_replace_roman");

// A full stop may sit at the end of a word ("г.") or at the start of the separator text, so many
// rules test both places; this one tests the separator.
bool stop(sv s) { return starts(s, '.'); }
bool blank(sv s) { return !s.empty() && is_space(s[0]); }

struct Volume {
  sv numeral, text;
};
// Volumes 1 to 39, with Latin numerals. Whole words are compared, so the order of the rows does
// not matter. A backquote in the texts stands before the stressed vowel.
constexpr Volume kVolumes[] = {
    {"I", "том първи"_cp},          {"II", "том втори"_cp},           {"III", "том трети"_cp},
    {"IV", "том четв`ърти"_cp},     {"V", "том п`ети"_cp},            {"VI", "том шести"_cp},
    {"VII", "том седми"_cp},        {"VIII", "том осми"_cp},          {"IX", "том девети"_cp},
    {"X", "том десети"_cp},         {"XI", "том единайсти"_cp},       {"XII", "том дванайсти"_cp},
    {"XIII", "том тринайсти"_cp},   {"XIV", "том четиринайсти"_cp},   {"XV", "том петнайсти"_cp},
    {"XVI", "том шеснайсти"_cp},    {"XVII", "том седемнайсти"_cp},   {"XVIII", "том осемнайсти"_cp},
    {"XIX", "том деветнайсти"_cp},  {"XX", "том двайсти"_cp},         {"XXI", "том двайсе и първи"_cp},
    {"XXII", "том двайсе и втори"_cp}, {"XXIII", "том двайсе и трети"_cp},
    {"XXIV", "том двайсе и четв`ърти"_cp}, {"XXV", "том двайсе и п`ети"_cp},
    {"XXVI", "том двайсе и шести"_cp}, {"XXVII", "том двайсе и седми"_cp},
    {"XXVIII", "том двайсе и осми"_cp}, {"XXIX", "том двайсе и девети"_cp}, {"XXX", "том трийсти"_cp},
    {"XXXI", "том трийсе и първи"_cp}, {"XXXII", "том трийсе и втори"_cp},
    {"XXXIII", "том трийсе и трети"_cp}, {"XXXIV", "том трийсе и четв`ърти"_cp},
    {"XXXV", "том трийсе и п`ети"_cp}, {"XXXVI", "том трийсе и шести"_cp},
    {"XXXVII", "том трийсе и седми"_cp}, {"XXXVIII", "том трийсе и осми"_cp},
    {"XXXIX", "том трийсе и девети"_cp},
};

// A: the abbreviations that need w2. True when the token is done; false to
// go on with the short forms (a three-word end mark may then be set).
bool long_abbreviations(Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), w2 = k.w(2), s1 = k.s(1), s2 = k.s(2), s3 = k.s(3);
  // Ends the token: the text is written, `skip` is set for the words already covered, and true
  // makes abbreviation_rules return at once. The branches that set three_end_mark return false
  // instead, and abbreviation_rules then takes the mark as a sign that the text is written.
  auto done = [&](sv text, int skip) {
    k.write(text);
    k.skip = skip;
    return true;
  };
  const bool note = cp1251::one_of(w0, {"б"_cp, "бел"_cp}) && stop(s1);
  if (note && cp1251::one_of(w1, {"пр"_cp, "прев"_cp})) return done("бележка на преводача"_cp, 1);
  if (note && cp1251::one_of(w1, {"р"_cp, "ред"_cp})) return done("бележка на редактора"_cp, 1);
  // Here a full stop after the second word is required too, since "а" is also an ordinary
  // Bulgarian word.
  if (note && cp1251::one_of(w1, {"а"_cp, "авт"_cp}) && stop(s2)) return done("бележка на автора"_cp, 1);
  const bool w3 = k.exists(3);
  // "пр. н. е." gives "преди новата ера" and "сл. н. е." gives "след новата ера". Both "н" and "е"
  // need their full stops; the first word may carry its own.
  if (w3 && ieq(w1, "н"_cp) && stop(s2) && ieq(w2, "е"_cp) && stop(s3)) {
    if (cp1251::one_of(w0, {"пр"_cp, "пр."_cp})) {
      k.write("преди новата ера"_cp);
      k.three_end_mark = true;
      return false;
    }
    if (cp1251::one_of(w0, {"сл"_cp, "сл."_cp})) {
      k.write("след новата ера"_cp);
      k.three_end_mark = true;
      return false;
    }
  }
  // "на издателството" written out is skipped as two words, while the short "изд" goes the way of
  // the end mark, with `always` set as well.
  if (w3 && cp1251::one_of(w0, {"бел"_cp, "б"_cp, "бележ"_cp}) && stop(s1) && ieq(w1, "на"_cp)) {
    if (ieq(w2, "издателството"_cp)) return done("бележка на издателството"_cp, 2);
    if (cp1251::one_of(w2, {"изд"_cp, "изд."_cp})) {
      k.write("бележка на издателството"_cp);
      k.three_end_mark = k.always = true;
      return false;
    }
  }
  // "м" is compared exactly, so a capital "М" does not match. Nothing further down in this
  // function begins with "м", hence the early false for other words after "за".
  if (w3 && w0 == "м"_cp && ieq(w1, "за"_cp)) {
    if (ieq(w2, "дълж."_cp)) {
      k.write("мярка за дължина"_cp);
      k.three_end_mark = true;
      return false;
    }
    if (ieq(w2, "обем"_cp)) return done("мярка за обем"_cp, 2);
    if (ieq(w2, "тежест"_cp)) return done("мярка за тежест"_cp, 2);
    return false;
  }
  if (ieq(w0, "и"_cp) && blank(s1) && w1 == "пр"_cp && stop(s2)) return done("и прочие"_cp, 1);
  if (ieq(w0, "събр"_cp) && stop(s1) && cp1251::one_of(w1, {"съч."_cp, "съч"_cp, "съчинения"_cp}))
    return done("събрани съчинения"_cp, 1);
  // A numeral outside the table falls through to false, and the later rules get their turn.
  if (ieq(w0, "т"_cp) && stop(s1))
    for (const Volume& v : kVolumes)
      if (ieq(w1, v.numeral)) return done(v.text, 1);
  return false;
}

// Which mark a short form sets.
enum class Then { end, end_always, consume };

// One row of the table: conditions on the word, the separator after it and the next word, then the
// text to write and the mark to set. matches() tests the conditions, short_forms() acts on the
// rest.
struct ShortForm {
  sv w0;
  // True compares w0 byte for byte, false through ieq.
  bool exact;
  int s1;  // 0 any, 1 begins with a blank, 2 a blank or a full stop, 3 contains "/"
  // Up to three alternatives for the next word; places left empty are ignored.
  sv w1[3];
  bool w1_exact;
  // Set for rows whose next word is listed without its full stop, such as "е" in "т.е."; rows like
  // "г." carry the stop in the word itself.
  bool s2_stop;
  sv text;
  // `end` sets end_mark, `end_always` sets `always` as well, and `consume` sets skip to 1.
  Then then;
};

// The first matching row wins. For "т.е." the words "т" and "е" with a stop after them give
// "тоест"; "км/ч" needs the slash between its words and gives "километра в час".
const ShortForm kShortForms[] = {
    {"т"_cp, false, 0, {"н"_cp}, false, true, "така нататък"_cp, Then::end_always},
    {"т"_cp, false, 0, {"е"_cp}, false, true, "тоест"_cp, Then::end},
    {"т"_cp, false, 0, {"г."_cp}, false, false, "тази година"_cp, Then::end},
    {"т"_cp, false, 0, {"м"_cp}, false, true, "този месец"_cp, Then::end},
    {"м"_cp, false, 0, {"г."_cp}, false, false, "миналата година"_cp, Then::end},
    {"т"_cp, false, 0, {"ч."_cp}, false, false, "това число"_cp, Then::end},
    {"мн"_cp, false, 0, {"ч."_cp}, false, false, "множествено число"_cp, Then::end},
    {"ед"_cp, false, 0, {"ч."_cp}, false, false, "единствено число"_cp, Then::end},
    {"н"_cp, false, 0, {"е"_cp}, false, true, "новата ера"_cp, Then::end},
    {"о"_cp, false, 0, {"к"_cp}, false, true, "окей"_cp, Then::end},
    {"и"_cp, false, 1, {"др."_cp}, true, false, "и други"_cp, Then::end_always},
    {"пр"_cp, false, 1, {"Хр."_cp}, false, false, "преди Христа"_cp, Then::end},
    {"сл."_cp, false, 1, {"Хр."_cp}, false, false, "след Христа"_cp, Then::end},
    {"и"_cp, false, 1, {"т.н."_cp}, true, false, "и така нататък"_cp, Then::end_always},
    {"зап"_cp, false, 2, {"дълж."_cp}, false, false, "западна дължина"_cp, Then::end},
    {"зап"_cp, false, 2, {"шир"_cp, "ширина"_cp, "ш"_cp}, false, false, "западна ширина"_cp, Then::consume},
    {"изт"_cp, false, 2, {"дълж."_cp}, false, false, "източна дължина"_cp, Then::end},
    {"изт"_cp, false, 2, {"шир"_cp, "ширина"_cp, "ш"_cp}, false, false, "източна ширина"_cp, Then::consume},
    {"сев."_cp, false, 1, {"дълж."_cp}, false, false, "северна дължина"_cp, Then::end},
    {"сев"_cp, false, 1, {"дълж."_cp}, false, false, "северна дължина"_cp, Then::end},
    {"сев."_cp, false, 1, {"шир"_cp, "ширина"_cp, "ш"_cp}, false, false, "северна ширина"_cp, Then::consume},
    {"сев"_cp, false, 1, {"шир"_cp, "ширина"_cp, "ш"_cp}, false, false, "северна ширина"_cp, Then::consume},
    // The southern coordinate mirrors the northern one.
    {"юж."_cp, false, 1, {"дълж."_cp}, false, false, "южна дължина"_cp, Then::end},
    {"юж"_cp, false, 1, {"дълж."_cp}, false, false, "южна дължина"_cp, Then::end},
    {"юж."_cp, false, 1, {"шир"_cp, "ширина"_cp, "ш"_cp}, false, false, "южна ширина"_cp, Then::consume},
    {"юж"_cp, false, 1, {"шир"_cp, "ширина"_cp, "ш"_cp}, false, false, "южна ширина"_cp, Then::consume},
    {"км"_cp, false, 3, {"ч."_cp, "ч"_cp}, false, false, "километра в час"_cp, Then::end_always},
    {"п"_cp, false, 0, {"п"_cp}, false, true, "послепис"_cp, Then::consume},
};

bool matches(const ShortForm& f, const Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), s1 = k.s(1);
  if (f.exact ? w0 != f.w0 : !ieq(w0, f.w0)) return false;
  if (f.s1 == 1 && !blank(s1)) return false;
  if (f.s1 == 2 && !blank(s1) && !stop(s1)) return false;
  if (f.s1 == 3 && s1.find('/') == sv::npos) return false;
  // Empty alternatives are passed over, or an empty next word would match the unused places of a
  // row.
  bool any = false;
  for (sv w : f.w1)
    if (!w.empty() && (f.w1_exact ? w1 == w : ieq(w1, w))) any = true;
  if (!any) return false;
  return !f.s2_stop || stop(k.s(2));
}

// Removes one full stop only; the blank or other marks behind it stay, so that words remain apart
// in the output.
sv without_stop(sv s) { return stop(s) ? s.substr(1) : s; }

// B: the short forms. True when something was written.
bool short_forms(Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), s1 = k.s(1);
  for (const ShortForm& f : kShortForms) {
    if (!matches(f, k)) continue;
    k.write(f.text);
    if (f.then == Then::consume) k.skip = 1;
    else k.end_mark = true;
    if (f.then == Then::end_always) k.always = true;
    return true;
  }
  // "Откр. 3" is taken only when a digit follows. The rule writes the rest of the separator
  // without its stop, so consumed_separator is set to record that it has been dealt with.
  if (w0 == "Откр"_cp && stop(s1) && is_digit(w1.empty() ? 0 : w1[0])) {
    k.write("Откровение"_cp);
    k.write(s1.substr(1));
    k.consumed_separator = true;
    return true;
  }
  // Two words are used up here, so it is the separator after the second that is written, and skip
  // is 1. The form "св.ап" below is a single word and needs no skip.
  if (ieq(w0, "св."_cp) && ieq(w1, "ап"_cp)) {
    k.write("Свети апостол"_cp);
    k.write(without_stop(k.s(2)));
    k.consumed_separator = true;
    k.skip = 1;
    return true;
  }
  if (ieq(w0, "св.ап"_cp)) {
    k.write("Свети апостол"_cp);
    k.write(without_stop(s1));
    k.consumed_separator = true;
    return true;
  }
  // After "и" the same letters mean "and so on", which is the business of the table above;
  // elsewhere they are read as "so-called". The first word of a text has nothing before it and is
  // not matched.
  if (ieq(w0, "т.н."_cp) && k.exists(-1) && !ieq(k.w(-1), "и"_cp)) {
    k.write("тъй нареченото"_cp);
    return true;
  }
  return false;
}

// C: square units after "кв." or "КВ.". True when something was written.
bool square_units(Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1);
  const bool caps = w0 == "КВ."_cp;
  // The word before decides the number: "1 кв. м" gives "квадратен метър", "5 кв. м" gives
  // "квадратни метра".
  const bool singular = k.exists(-1) && cp1251::one_of(k.w(-1), {"на"_cp, "за"_cp, "един"_cp, "1"});
  // Capital units count only after a capital "КВ.", so "кв. М" is not matched.
  auto unit = [&](sv small, sv capital) { return w1 == small || (caps && w1 == capital); };
  auto by_count = [&](sv one, sv many) { k.write(singular ? one : many); };
  if (unit("м"_cp, "М"_cp)) {
    by_count("квадратен метър"_cp, "квадратни метра"_cp);
    // With a stop after "м" the end mark is set instead of the skip, because that stop may also
    // close the sentence.
    if (stop(k.s(2))) k.end_mark = true;
    else k.skip = 1;
    return true;
  }
  struct Unit {
    sv small, capital, one, many;
  };
  static constexpr Unit kUnits[] = {
      {"см"_cp, "СМ"_cp, "квадратен сантиметър"_cp, "квадратни сантиметра"_cp},
      {"км"_cp, "КМ"_cp, "квадратен километър"_cp, "квадратни километра"_cp},
      {"мм"_cp, "ММ"_cp, "квадратен милиметър"_cp, "квадратни милиметра"_cp},
  };
  for (const Unit& u : kUnits)
    if (unit(u.small, u.capital)) {
      by_count(u.one, u.many);
      k.skip = 1;
      return true;
    }
  // Units written out already show their number in the ending, so `singular` is not consulted:
  // "метър" takes "квадратен", "метра" takes "квадратни".
  static constexpr std::pair<sv, sv> kWords[] = {
      {"сантиметра"_cp, "квадратни сантиметра"_cp}, {"сантиметри"_cp, "квадратни сантиметри"_cp},
      {"сантиметър"_cp, "квадратен сантиметър"_cp}, {"метра"_cp, "квадратни метра"_cp},
      {"метри"_cp, "квадратни метри"_cp},           {"метър"_cp, "квадратен метър"_cp},
      {"километра"_cp, "квадратни километра"_cp},   {"километри"_cp, "квадратни километри"_cp},
      {"километър"_cp, "квадратен километър"_cp},   {"милиметра"_cp, "квадратни милиметра"_cp},
      {"милиметри"_cp, "квадратни милиметри"_cp},   {"милиметър"_cp, "квадратен милиметър"_cp},
      {"фута"_cp, "квадратни фута"_cp},             {"фут"_cp, "квадратен фут"_cp},
      {"мили"_cp, "квадратни мили"_cp},             {"миля"_cp, "квадратна миля"_cp},
  };
  for (const auto& [word, text] : kWords)
    if (ieq(w1, word)) {
      k.write(text);
      k.skip = 1;
      return true;
    }
  return false;
}

bool opening_quote_last(sv s) {
  if (s.empty()) return false;
  const char c = s.back();
  // In cp1251 byte 0x93 closes a quotation opened by 0x84 but opens one closed by 0x94, so it is
  // accepted here and in has_closing_quote as well.
  return ascii_left_quote.has(c) || c == '\x84' || c == '\x93';
}
bool has_closing_quote(sv s) { return s.find_first_of("\x93\x94\xBB\x9B\"") != sv::npos; }

// D: a single letter in quotes.
bool quoted_letter(Walk& k) {
  const sv w0 = k.w(0);
  if (w0.size() != 1 || !opening_quote_last(k.s(0)) || !has_closing_quote(k.s(1))) return false;
  std::string out;
  // The letter may be Latin or Cyrillic; when no Bulgarian form results, the token is left to the
  // later rules. The quotes themselves are not touched.
  if (mixed_to_bg(std::string(w0).c_str(), out) != 1 || out.empty()) return false;
  k.write(out);
  return true;
}

bool is_vowel(char c) { return ascii_cyrillic_vowel.has(c); }
bool ends_stop(sv w) { return !w.empty() && w.back() == '.'; }
// Sizes are in bytes, one per letter in cp1251: "Г", "Г." and "Хр." pass, "Иво" does not. An empty
// word passes too, so callers that index into it must check.
bool short_word(sv w) { return w.size() <= 2 || (w.size() == 3 && w.back() == '.'); }
bool spaced_em_dash(sv s) { return s.find(" \x97 ") != sv::npos || s.find("\xA0\x97\xA0") != sv::npos; }

// Filters out words that only look like initials before initials() reads them letter by letter.
bool qualifies(const Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), s1 = k.s(1);
  if (!short_word(w0) || !is_bg_upper(w0[0])) return false;
  if (cp1251::one_of(w0, {"аз"_cp, "яж"_cp, "Ан"_cp})) return false;
  // A consonant followed by a vowel, as in "На" or "Да", can be spoken as a syllable and is more
  // likely a word; "Ст." passes.
  if (w0.size() > 1 && ascii_cyrillic_conson.has(w0[0]) && is_vowel(w0[1])) return false;
  // Words in the replacement list have their own reading and are left to replacement(); "Г." is
  // let through so that it can be an initial.
  if (w0 != "Г."_cp && (in_list(kReplaceRow, w0) || in_list(kReplaceRow, w1))) return false;
  if (w1.find('-') != sv::npos) return false;
  // An initial and the name after it must stand on one line with no spaced dash between them.
  if (s1.find_first_of("\r\n") != sv::npos || spaced_em_dash(s1)) return false;
  return true;
}

// The reading of an initial; *schwa tells whether "`ъ" was added.
std::string initial_reading(sv x, bool* schwa = nullptr) {
  if (schwa) *schwa = false;
  if (x == "Й"_cp) return std::string("`И"_cp);
  // A bare vowel is read as itself and only gets the stress mark.
  if ((x == "А"_cp || x == "Е"_cp || x == "О"_cp || x == "У"_cp || x == "И"_cp || x == "Я"_cp))
    return "`" + std::string(x);
  // "Г." loses its stop and becomes "Г`ъ". A form that begins or ends in a vowel, such as "А.", is
  // returned unchanged with its stop and without the schwa.
  const sv bare = ends_stop(x) ? x.substr(0, x.size() - 1) : x;
  if (!bare.empty() && (is_vowel(bare.back()) || is_vowel(bare[0]))) return std::string(x);
  if (schwa) *schwa = true;
  return std::string(bare) + std::string("`ъ"_cp);
}

// Accepts a capitalised word missing from the Bulgarian list, or a listed one that ordinary_word
// rejects. A stress mark may stand before the capital.
bool is_name_word(sv w) {
  if (w.empty()) return false;
  const bool capital = is_bg_upper(w[0]) || (w.size() > 1 && w[0] == '`' && is_bg_upper(w[1]));
  const bool known = in_list(list_tables::b_row::b_bulgarian, w);
  return (capital && !known) || (known && !ordinary_word(w));
}

// E: initials.
bool initials(Walk& k) {
  if (!k.exists(1) || !qualifies(k)) return false;
  const sv w0 = k.w(0), w1 = k.w(1), s1 = k.s(1), s2 = k.s(2);
  const bool w0_stop = ends_stop(w0) || stop(s1);
  // Two initials in a row: "П. К." is read "П`ъ К`ъ". Each needs a full stop, in the word or in
  // the separator.
  if (w0_stop && short_word(w1) && !w1.empty() && !has_digit(w1) && (ends_stop(w1) || stop(s2))) {
    k.write(initial_reading(w0));
    k.write(" ");
    bool schwa = false;
    k.write(initial_reading(w1, &schwa));
    const sv r = without_stop(s2);
    // The schwa reading has dropped the stop of the second initial. Before a word that
    // capitalised_ordinary accepts, the stop may end the sentence, so it is written again or left
    // in the untouched separator. Before other words the separator is written without it.
    if (schwa && blank(r)) {
      if (capitalised_ordinary(k.w(2))) {
        if (ends_stop(w1)) k.write(".");
      } else if (!ends_stop(w1)) {
        k.write(r);
        k.consumed_separator = true;
      }
    }
    k.skip = 1;
    return true;
  }
  // One initial before a name: only the initial changes, the name is written as it stands. A word
  // that already has a stress mark or an apostrophe is not taken.
  if (w0_stop && w1.find('`') == sv::npos && w1.find('\'') == sv::npos && is_name_word(w1)) {
    k.write(initial_reading(w0));
    k.write(" ");
    k.write(w1);
    k.skip = 1;
    return true;
  }
  return false;
}

// At most four digits may come before the hyphen: "1941-1945" passes, "12345-6" does not.
bool all_digits_before_hyphen(sv w) {
  const size_t h = w.find('-');
  return h != sv::npos && h < 5 && all_digits(w.substr(0, h));
}

// F: the replacement list.
bool replacement(Walk& k) {
  const sv w0 = k.w(0), w1 = k.w(1), wm1 = k.w(-1), s0 = k.s(0), s1 = k.s(1);
  // These single letters are too common as words; "с" gets its own rule in abbreviation_rules.
  if (cp1251::one_of(w0, {"в"_cp, "с"_cp, "й"_cp})) return false;
  const char* value = list_value(kReplaceRow, w0);
  // The special readings below are reached only by words with a non-empty entry in the replacement
  // list, so removing an entry also switches off its special case.
  if (!value || !*value) return false;
  if (w0 == "Хил."_cp || w0 == "Кап."_cp || ieq(w0, "хр."_cp)) return false;
  // "гр." means "Greek" only when it follows an opening bracket, as in "(гр.)"; otherwise it takes
  // the reading from the list.
  if (ieq(w0, "гр."_cp) && k.exists(1) && !s0.empty() && s0.back() == '(' &&
      (starts(s1, ')') || spaced_em_dash(s1))) {
    k.write("гръцки"_cp);
    return true;
  }
  if (ieq(w0, "см"_cp)) {
    // "5 см" is centimetres; without a digit before it, it is read as the verb form.
    k.write(k.exists(-1) && !wm1.empty() && is_digit(wm1.back()) ? "сантиметра"_cp : "с`ъм'ъ"_cp);
    return true;
  }
  if (cp1251::one_of(w0, {"г"_cp, "г."_cp})) {
    // "1945 г." and "1941-1945 г." are years; anything else, even at the start of the text, is
    // read as the letter.
    const bool year = k.exists(-1) && (all_digits(wm1) || all_digits_before_hyphen(wm1));
    k.write(year ? "година"_cp : "Г`ъ"_cp);
    return true;
  }
  // Exactly one blank must follow. "гл. 5" becomes "глава" and the number in words; Roman numerals
  // get their number from a second list, and with neither the word is read "гл`авен".
  if (ieq(w0, "гл."_cp) && s1.size() == 1 && is_space(s1[0])) {
    if (all_digits(w1) && value_of(w1) >= 1 && value_of(w1) <= 2999) {
      k.write("глава "_cp);
      k.write(number_words(w1));
      k.skip = 1;
    } else if (ieq(w1, "I.")) {
      k.write("глава първа."_cp);
      k.skip = 1;
    } else if (const char* v = list_value(kRomanRow, w1); v && *v) {
      k.write("глава "_cp);
      k.write(number_words(v));
      k.skip = 1;
    } else {
      k.write("гл`авен"_cp);
    }
    return true;
  }
  char out[kSuggestionSize];
  // `value` comes from the list; the word is copied into a std::string because a string view need
  // not end in a zero byte.
  capitalize_suggestion(std::string(w0).c_str(), value, out);
  k.write(out);
  return true;
}

// G: the letter "с" followed by a full stop.
void village_or_page(Walk& k) {
  const sv w1 = k.w(1), s1 = k.s(1);
  // Only a full stop and a single space make "с" an abbreviation; in other places it stays as the
  // preposition.
  if (!(s1.size() == 2 && s1[0] == '.' && is_space(s1[1]))) return k.write(k.w(0));
  // A number from 1 to 2999 makes it a page: "с. 12" is read "страница" and the number in words.
  if (all_digits(w1) && value_of(w1) >= 1 && value_of(w1) <= 2999) {
    k.write("страница "_cp);
    k.write(number_words(w1));
    k.skip = 1;
    return;
  }
  const std::string w1z(w1);
  // The next word makes it a village if its type is "alltowns", or if it is a capitalised Cyrillic
  // word after "родом от", "роден в" or "близо до". Failing both, "съ" is written.
  const bool town = k.exists(1) && TypeHas(w1z.c_str(), type_id_of_code("alltowns")) == 1;
  const sv a = k.w(-2), b = k.w(-1);
  const bool after_place = k.exists(-2) &&
                           ((ieq(a, "родом"_cp) && ieq(b, "от"_cp)) || (ieq(a, "роден"_cp) && ieq(b, "в"_cp)) ||
                            (ieq(a, "близо"_cp) && ieq(b, "до"_cp))) &&
                           IsCyrrilicOnlyHyp(w1z.c_str()) && !w1.empty() && is_bg_upper(w1[0]);
  if (town || after_place) {
    k.write("село "_cp);
    k.write(w1);
    k.skip = 1;
    return;
  }
  k.write("съ"_cp);
}

}  // namespace

// The order matters: longer patterns come first, so that a short rule cannot take their first
// word, and a rule that has written text keeps the later ones from writing again. A token no rule
// claims is written unchanged.
void abbreviation_rules(Walk& k) {
  if (k.exists(2) && long_abbreviations(k)) return;
  // Set when long_abbreviations returned false although it had already written its text.
  bool written = k.three_end_mark;
  if (!written && k.exists(1)) {
    const sv w0 = k.w(0);
    if (w0 == "кв."_cp || w0 == "КВ."_cp) written = square_units(k);
    else written = short_forms(k);
  }
  if (written) return;
  // Initials come before the replacement list; qualifies() is what holds them back from listed
  // words.
  if (quoted_letter(k) || initials(k) || replacement(k)) return;
  if (k.w(0) == "с"_cp) return village_or_page(k);
  k.write(k.w(0));
}

}  // namespace wb::reading
