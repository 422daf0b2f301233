/*
 * Turns a number written in digits, with an optional hyphenated ending, into the Bulgarian words
 * for it. The ending selects one of ten forms; the digits are then read from the left in groups of
 * three, each nonzero group adding its hundreds, tens, units and scale word from constant tables.
 * Only the word that closes the number takes the chosen form, and those before it stay cardinal.
 * The two text-level functions at the end add digit-by-digit reading around that core. Nothing is
 * kept between calls, and the returned words view the constants, not the input.
 */
#include "speech/number_words.h"

#include <algorithm>

#include "text/cp1251.h"

namespace wb {
namespace {

// Rows: number form 0 to 9; columns: the value (units 1 to 19, tens 20 to
// 90, hundreds 100 to 900, scale 10^3 to 10^15).
// kUnits
constexpr std::string_view kUnits[10][19] = {
    {"едно"_cp, "две"_cp, "три"_cp, "четири"_cp, "пет"_cp, "шест"_cp, "седем"_cp, "осем"_cp, "девет"_cp, "десет"_cp, "единайсет"_cp, "дванайсет"_cp, "тринайсет"_cp, "четиринайсет"_cp, "петнайсет"_cp, "шестнайсет"_cp, "седемнайсет"_cp, "осемнайсет"_cp, "деветнайсет"_cp},
    {"първи"_cp, "втори"_cp, "трети"_cp, "четв`ърти"_cp, "п`ети"_cp, "шести"_cp, "седми"_cp, "осми"_cp, "девети"_cp, "десети"_cp, "единайсети"_cp, "дванайсети"_cp, "тринайсети"_cp, "четиринайсети"_cp, "петнайсети"_cp, "шестнайсети"_cp, "седемнайсети"_cp, "осемнайсети"_cp, "деветнайсети"_cp},
    {"първия"_cp, "втория"_cp, "третия"_cp, "четвъртия"_cp, "петия"_cp, "шестия"_cp, "седмия"_cp, "осмия"_cp, "деветия"_cp, "десетия"_cp, "единайсетия"_cp, "дванайсетия"_cp, "тринайсетия"_cp, "четиринайсетия"_cp, "петнайсетия"_cp, "шестнайсетия"_cp, "седемнайсетия"_cp, "осемнайсетия"_cp, "деветнайсетия"_cp},
    {"първият"_cp, "вторият"_cp, "третият"_cp, "четвъртият"_cp, "петият"_cp, "шестият"_cp, "седмият"_cp, "осмият"_cp, "деветият"_cp, "десетият"_cp, "единайсетият"_cp, "дванайсетият"_cp, "тринайсетият"_cp, "четиринайсетият"_cp, "петнайсетият"_cp, "шестнайсетият"_cp, "седемнайсетият"_cp, "осемнайсетият"_cp, "деветнайсетият"_cp},
    {"първа"_cp, "втора"_cp, "трета"_cp, "четвърта"_cp, "п`ета"_cp, "шеста"_cp, "седма"_cp, "осма"_cp, "девета"_cp, "десета"_cp, "единайсета"_cp, "дванайсета"_cp, "тринайсета"_cp, "четиринайсета"_cp, "петнайсета"_cp, "шестнайсета"_cp, "седемнайсета"_cp, "осемнайсета"_cp, "деветнайсета"_cp},
    {"първата"_cp, "втората"_cp, "третата"_cp, "четвъртата"_cp, "п`етата"_cp, "шестата"_cp, "седмата"_cp, "осмата"_cp, "деветата"_cp, "десетата"_cp, "единайсетата"_cp, "дванайсетата"_cp, "тринайсетата"_cp, "четиринайсетата"_cp, "петнайсетата"_cp, "шестнайсетата"_cp, "седемнайсетата"_cp, "осемнайсетата"_cp, "деветнайсетата"_cp},
    {"първо"_cp, "второ"_cp, "трето"_cp, "четвърто"_cp, "пето"_cp, "шесто"_cp, "седмо"_cp, "осмо"_cp, "девето"_cp, "десето"_cp, "единайсето"_cp, "дванайсето"_cp, "тринайсето"_cp, "четиринайсето"_cp, "петнайсето"_cp, "шестнайсето"_cp, "седемнайсето"_cp, "осемнайсето"_cp, "деветнайсето"_cp},
    {"първото"_cp, "второто"_cp, "третото"_cp, "четвъртото"_cp, "петото"_cp, "шестото"_cp, "седмото"_cp, "осмото"_cp, "деветото"_cp, "десетото"_cp, "единайсетото"_cp, "дванайсетото"_cp, "тринайсетото"_cp, "четиринайсетото"_cp, "петнайсетото"_cp, "шестнайсетото"_cp, "седемнайсетото"_cp, "осемнайсетото"_cp, "деветнайсетото"_cp},
    {"първи"_cp, "втори"_cp, "трети"_cp, "четв`ърти"_cp, "п`ети"_cp, "шести"_cp, "седми"_cp, "осми"_cp, "девети"_cp, "десети"_cp, "единайсети"_cp, "дванайсети"_cp, "тринайсети"_cp, "четиринайсети"_cp, "петнайсети"_cp, "шестнайсети"_cp, "седемнайсети"_cp, "осемнайсети"_cp, "деветнайсети"_cp},
    {"първите"_cp, "вторите"_cp, "третите"_cp, "четв`ъртите"_cp, "п`етите"_cp, "шестите"_cp, "седмите"_cp, "осмите"_cp, "деветите"_cp, "десетите"_cp, "единайсетите"_cp, "дванайсетите"_cp, "тринайсетите"_cp, "четиринайсетите"_cp, "петнайсетите"_cp, "шестнайсетите"_cp, "седемнайсетите"_cp, "осемнайсетите"_cp, "деветнайсетите"_cp},
};
// kTens
constexpr std::string_view kTens[10][8] = {
    {"двайсет"_cp, "трийсет"_cp, "четиресет"_cp, "петдесет"_cp, "шейсет"_cp, "седемдесет"_cp, "осемдесет"_cp, "деветдесет"_cp},
    {"двайсети"_cp, "трийсети"_cp, "четиресети"_cp, "петдесети"_cp, "шейсети"_cp, "седемдесети"_cp, "осемдесети"_cp, "деветдесети"_cp},
    {"двайсетия"_cp, "трийсетия"_cp, "четиресетия"_cp, "петдесетия"_cp, "шейсетия"_cp, "седемдесетия"_cp, "осемдесетия"_cp, "деветдесетия"_cp},
    {"двайсетият"_cp, "трийсетият"_cp, "четиресетият"_cp, "петдесетият"_cp, "шейсетият"_cp, "седемдесетият"_cp, "осемдесетият"_cp, "деветдесетият"_cp},
    {"двайсета"_cp, "трийсета"_cp, "четиресета"_cp, "петдесета"_cp, "шейсета"_cp, "седемдесета"_cp, "осемдесета"_cp, "деветдесета"_cp},
    {"двайсетата"_cp, "трийсетата"_cp, "четиресетата"_cp, "петдесетата"_cp, "шейсетата"_cp, "седемдесетата"_cp, "осемдесетата"_cp, "деветдесетата"_cp},
    {"двайсето"_cp, "трийсето"_cp, "четиресето"_cp, "петдесето"_cp, "шейсето"_cp, "седемдесето"_cp, "осемдесето"_cp, "деветдесето"_cp},
    {"двайсетото"_cp, "трийсетото"_cp, "четиресетото"_cp, "петдесетото"_cp, "шейсетото"_cp, "седемдесетото"_cp, "осемдесетото"_cp, "деветдесетото"_cp},
    {"двайсети"_cp, "трийсети"_cp, "четиресети"_cp, "петдесети"_cp, "шейсети"_cp, "седемдесети"_cp, "осемдесети"_cp, "деветдесети"_cp},
    {"двайсетите"_cp, "трийсетите"_cp, "четиресетите"_cp, "петдесетите"_cp, "шейсетите"_cp, "седемдесетите"_cp, "осемдесетите"_cp, "деветдесетите"_cp},
};
// kHundreds
constexpr std::string_view kHundreds[10][9] = {
    {"сто"_cp, "двеста"_cp, "триста"_cp, "четиристотин"_cp, "петстотин"_cp, "шестстотин"_cp, "седемстотин"_cp, "осемстотин"_cp, "деветстотин"_cp},
    {"стотен"_cp, "двестотен"_cp, "тристотен"_cp, "четиристотен"_cp, "петстотен"_cp, "шестстотен"_cp, "седемстотен"_cp, "осемстотен"_cp, "деветстотен"_cp},
    {"стотния"_cp, "двестотния"_cp, "тристотния"_cp, "четиристотния"_cp, "петстотния"_cp, "шестстотния"_cp, "седемстотния"_cp, "осемстотния"_cp, "деветстотния"_cp},
    {"стотният"_cp, "двестотният"_cp, "тристотният"_cp, "четиристотният"_cp, "петстотният"_cp, "шестстотният"_cp, "седемстотният"_cp, "осемстотният"_cp, "деветстотният"_cp},
    {"стотна"_cp, "двестотна"_cp, "тристотна"_cp, "четиристотна"_cp, "петстотна"_cp, "шестстотна"_cp, "седемстотна"_cp, "осемстотна"_cp, "деветстотна"_cp},
    {"стотната"_cp, "двестотната"_cp, "тристотната"_cp, "четиристотната"_cp, "петстотната"_cp, "шестстотната"_cp, "седемстотната"_cp, "осемстотната"_cp, "деветстотната"_cp},
    {"стотно"_cp, "двестотно"_cp, "тристотно"_cp, "четиристотно"_cp, "петстотно"_cp, "шестстотно"_cp, "седемстотно"_cp, "осемстотно"_cp, "деветстотно"_cp},
    {"стотното"_cp, "двестотното"_cp, "тристотното"_cp, "четиристотното"_cp, "петстотното"_cp, "шестстотното"_cp, "седемстотното"_cp, "осемстотното"_cp, "деветстотното"_cp},
    {"стотни"_cp, "двестотни"_cp, "тристотни"_cp, "четиристотни"_cp, "петстотни"_cp, "шестстотни"_cp, "седемстотни"_cp, "осемстотни"_cp, "деветстотни"_cp},
    {"стотните"_cp, "двестотните"_cp, "тристотните"_cp, "четиристотните"_cp, "петстотните"_cp, "шестстотните"_cp, "седемстотните"_cp, "осемстотните"_cp, "деветстотните"_cp},
};
// kScale
constexpr std::string_view kScale[10][5] = {
    {"хиляда"_cp, "милион"_cp, "милиард"_cp, "трилион"_cp, "квадрилион"_cp},
    {"хиляден"_cp, "милионен"_cp, "милиарден"_cp, "трилионен"_cp, "квадрилионен"_cp},
    {"хилядния"_cp, "милионния"_cp, "милиардния"_cp, "трилионния"_cp, "квадрилионния"_cp},
    {"хилядният"_cp, "милионният"_cp, "милиардният"_cp, "трилионният"_cp, "квадрилионният"_cp},
    {"хилядна"_cp, "милионна"_cp, "милиардна"_cp, "трилионна"_cp, "квадрилионна"_cp},
    {"хилядната"_cp, "милионната"_cp, "милиардната"_cp, "трилионната"_cp, "квадрилионната"_cp},
    {"хилядно"_cp, "милионно"_cp, "милиардно"_cp, "трилионно"_cp, "квадрилионно"_cp},
    {"хилядното"_cp, "милионното"_cp, "милиардното"_cp, "трилионното"_cp, "квадрилионното"_cp},
    {"хилядни"_cp, "милионни"_cp, "милиардни"_cp, "трилионни"_cp, "квадрилионни"_cp},
    {"хилядните"_cp, "милионните"_cp, "милиардните"_cp, "трилионните"_cp, "квадрилионните"_cp},
};
// Cardinal scale words after a count above one, in the column order of kScale: 2000 takes "хиляди"
// from here, while 1000 takes "хиляда" from kScale.
constexpr std::string_view kScalePlural[5] = {"хиляди"_cp, "милиона"_cp, "милиарда"_cp, "трилиона"_cp, "квадрилиона"_cp};

constexpr std::string_view kZero = "нула"_cp;
constexpr std::string_view kAnd = "и"_cp;
// One and two agree with the scale word they count: the feminine words go before thousands, the
// masculine ones from millions up, as in "една хиляди" closing 21000 and "един милион".
constexpr std::string_view kOneMasc = "един"_cp, kOneFem = "една"_cp;
constexpr std::string_view kTwoMasc = "два"_cp, kTwoFem = "две"_cp;
// Stands for a single thousand with more to follow, as in 1005, where the form falls on a later
// word.
constexpr std::string_view kThousand = "хиляда"_cp;

// Maps a set of endings to the row of the word tables they select.
struct EndingRule {
  std::string_view endings;  // ';'-separated, each with its hyphen
  int form;
};
// No ending occurs in two rules, so their order is free. "-то" and "-та" are absent because their
// form depends on the digits, and number_form settles them before it looks here.
constexpr EndingRule kEndingRules[] = {
    {"-н;-ен;-тен;-ден;-нен"_cp, 1},
    {"-ия;-вия;-тия;-рия;-мия;-ния"_cp, 2},
    {"-ият;-вият;-тият;-рият;-мият;-ният"_cp, 3},
    {"-а;-ва;-ра;-ма;-на"_cp, 4},
    {"-ата;-вата;-тата;-рата;-мата;-ната"_cp, 5},
    {"-о;-во;-ро;-мо;-но"_cp, 6},
    {"-ото;-вото;-тото;-рото;-мото;-ното"_cp, 7},
    {"-и;-ви;-ти;-ри;-ми;-ни"_cp, 8},
    {"-ите;-вите;-тите;-рите;-мите;-ните"_cp, 9},
};

// Folds case byte by byte, which works because the text is in a single-byte encoding, so equal
// words have equal lengths.
bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1251::to_lower(a[i]) != cp1251::to_lower(b[i])) return false;
  return true;
}

// Compares whole items, so "-ия" does not match inside "-вия". The last item needs no ';' after
// it: the end of the list closes it, and the step past that end stops the loop.
bool in_list(std::string_view list, std::string_view ending) {
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find(';', at);
    if (end == std::string_view::npos) end = list.size();
    if (same_folded(list.substr(at, end - at), ending)) return true;
    at = end + 1;
  }
  return false;
}

// An empty text does not count as digits, so number_part_words turns it away.
bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The word for a value 1..9 that stands as the units of a group (u) or
// as a whole rest below 20, by the group's place n.
std::string_view small_word(int value, int n, int form) {
  // Only the last group (n 1) takes the form; thousands (n 2) need the feminine word and higher
  // places the masculine one.
  if (value == 1) return n == 1 ? kUnits[form][0] : n == 2 ? kOneFem : kOneMasc;
  if (value == 2) return n == 1 ? kUnits[form][1] : n == 2 ? kTwoFem : kTwoMasc;
  return kUnits[n == 1 ? form : 0][value - 1];
}

}  // namespace

// The digit must be '0' to '9', since it is used as a column index: '7' gives column 6, "седем".
// Callers here filter other characters out first.
std::string_view digit_word(char digit) { return digit == '0' ? kZero : kUnits[0][digit - '1']; }

// The view put in `number` points into `text` and lives no longer than it does. `number` may be
// null when only the form is wanted. Without a hyphen it receives the whole text and the form is
// 0.
int number_form(std::string_view text, std::string_view* number) {
  const size_t hyphen = text.find('-');
  if (number) *number = text.substr(0, hyphen);
  if (hyphen == std::string_view::npos) return 0;
  const std::string_view part = text.substr(0, hyphen);
  // The ending keeps its hyphen, as the rule lists spell it.
  const std::string_view ending = text.substr(hyphen);
  // "-то" fits two forms: 1-то is "първото" (7), but 5-то is "пето" (6). Last digits 1, 2, 7 and 8
  // take form 7 unless a 1 stands before them, so 12-то is form 6, "дванайсето".
  if (same_folded(ending, "-то"_cp)) {
    // A text that starts with the hyphen has an empty number part, on which back() would be
    // undefined.
    const char last = hyphen ? part.back() : 0;
    const bool teen = part.size() >= 2 && part[part.size() - 2] == '1';
    return (last == '1' || last == '2' || last == '7' || last == '8') && !teen ? 7 : 6;
  }
  // 3-та is "трета" (4), while a number of three or more characters ending in "00" takes the
  // definite form: 100-та is "стотната" (5).
  if (same_folded(ending, "-та"_cp)) return part.size() > 2 && part.ends_with("00") ? 5 : 4;
  for (const auto& rule : kEndingRules)
    if (in_list(rule.endings, ending)) return rule.form;
  // An ending that no rule knows leaves the number cardinal.
  return 0;
}

std::vector<std::string_view> number_part_words(std::string_view digits, int form) {
  std::vector<std::string_view> out;
  // Eighteen digits make six groups, and the five scale columns cover just the places above the
  // units. The form is checked because it indexes the table rows.
  if (!all_digits(digits) || digits.size() > 18 || form < 0 || form > 9) return out;
  const int groups = static_cast<int>((digits.size() + 2) / 3);
  size_t at = 0;
  for (int g = 1; g <= groups; ++g) {
    // The first group takes the odd digits so that the rest are full threes: 1234567 splits into
    // 1, 234 and 567.
    const size_t len = g == 1 ? (digits.size() % 3 ? digits.size() % 3 : 3) : 3;
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (digits[i] - '0');
    at += len;
    // Place of the group counted from the right: 1 units, 2 thousands, 3 millions.
    const int n = groups - g + 1;
    // True when only zeros, or nothing, follow this group, so that the number's last word belongs
    // to it.
    const bool z = digits.find_first_not_of('0', at) == std::string_view::npos;
    // A zero group is silent, scale word included: 1000005 names no thousands. A number of zeros
    // alone therefore yields no words, and callers must treat it beforehand.
    if (v == 0) continue;
    // A closing group of round hundreds is joined by "и": 1200 is "хиляда и двеста".
    if (g > 1 && v > 99 && v % 100 == 0 && (z || n == 1)) out.push_back(kAnd);
    int r = v;
    if (v > 99) {
      out.push_back(kHundreds[v % 100 == 0 && n == 1 ? form : 0][v / 100 - 1]);
      r = v % 100;
    }
    if (r > 0) {
      // "и" goes before a rest that is a single word, so 115 is "сто и петнайсет". A rest such as
      // 25 has its own "и" inside, so 125 is "сто двайсет и пет".
      if ((r < 20 || r % 10 == 0) && (v > 99 || (g > 1 && (z || n == 1)))) out.push_back(kAnd);
      // A lone thousand is said without a count, so its scale word is added here and the scale
      // step below adds nothing. 1000-та gives "хилядната".
      if (r == 1 && n == 2 && v == 1) {
        out.push_back(z ? kScale[form][0] : kThousand);
      } else if (r == 1 && n == 2) {
        out.push_back(kOneFem);
      } else if (r < 20) {
        out.push_back(r <= 2 ? small_word(r, n, form) : kUnits[n == 1 ? form : 0][r - 1]);
      } else {
        out.push_back(kTens[r % 10 == 0 && n == 1 ? form : 0][r / 10 - 2]);
      }
      // Compound tens: the tens word stayed cardinal above and the unit takes the form, so 23-та
      // is "двайсет и трета".
      if (r > 20 && r % 10 != 0) {
        out.push_back(kAnd);
        out.push_back(small_word(r % 10, n, form));
      }
    }
    if (n > 1) {
      const int column = n - 2;
      // A count of one keeps the singular ("един милион"). Larger counts take the plural, unless
      // an ordinal ends on this group: 2000-та is "две хилядната".
      if (v == 1 && n > 2)
        out.push_back(kScale[z ? form : 0][column]);
      else if (v > 1)
        out.push_back(z && form != 0 ? kScale[form][column] : kScalePlural[column]);
    }
  }
  return out;
}

std::vector<std::string_view> spoken_number_words(std::string_view text) {
  std::vector<std::string_view> out;
  if (text == "0") return {kZero};
  // Length of the leading digits; min turns "none found" into the whole length.
  const size_t run = std::min(text.find_first_not_of("0123456789"), text.size());
  // Each zero is spoken, so "000" gives "нула" three times, and whatever follows the zeros is
  // ignored.
  if (run > 0 && text.substr(0, run).find_first_not_of('0') == std::string_view::npos) {
    out.assign(run, kZero);
    return out;
  }
  std::string_view number;
  const int form = number_form(text, &number);
  // Past 18 digits the ending has no effect and characters other than digits are skipped.
  if (number.size() > 18) {
    for (char c : number)
      if (c >= '0' && c <= '9') out.push_back(digit_word(c));
    return out;
  }
  return number_part_words(number, form);
}

// `text` must not view `out`, which is cleared before the text is read. `out` stays empty when the
// number part is not all digits and has at most 18 characters.
void make_number_string(std::string_view text, std::string& out) {
  out.clear();
  auto join = [&out](const std::vector<std::string_view>& words) {
    for (const auto& w : words) {
      if (!out.empty()) out += ' ';
      out += w;
    }
  };
  // Returns true once it has written `out`, which tells the caller to stop. "007" becomes "нула
  // нула седем".
  auto digit_by_digit = [&](std::string_view s) {
    if (s == "0") {
      out = kZero;
      return true;
    }
    if ((s.size() && s[0] == '0' && all_digits(s)) || s.size() > 18) {
      std::vector<std::string_view> words;
      for (char c : s)
        if (c >= '0' && c <= '9') words.push_back(digit_word(c));
      join(words);
      return true;
    }
    return false;
  };
  if (digit_by_digit(text)) return;
  std::string_view number;
  const int form = number_form(text, &number);
  // Second try, without the ending: "05-та" passes the first test because of its hyphen, and is
  // written here as "нула пет".
  if (digit_by_digit(number)) return;
  join(number_part_words(number, form));
}

}  // namespace wb
