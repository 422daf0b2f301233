// What may follow a number in digits and a hyphen: the last letters of the
// number's own word (първи 1-ви, втори 2-ри, трети 3-ти, пети 5-и or 5-ти,
// седми 7-и or 7-ми, стотен 100-тен, хиляден 1000-ен, in every gender and
// article form), the count of persons (2-ма, 3-мата), the cardinal's
// article (90-те, 2-та), or an adjective that a numeral makes one word with
// (5-годишен as петгодишен).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "spelling/bg_verdict_internal.h"
#include "text/cp1251.h"

namespace wb::verdict_detail {

namespace {

// The gender, number and article tails of an ordinal in -и (пети, пета,
// пето, петия, петият, петата, петото, петите), and the same slots of one
// in -ен (стотен, стотна, стотно, стотния, стотният, стотната, стотното,
// стотните; the plural стотни after them).
constexpr std::string_view kTails[] = {"и"_cp, "а"_cp, "о"_cp, "ия"_cp, "ият"_cp, "ата"_cp, "ото"_cp, "ите"_cp};
constexpr std::string_view kEnTails[] = {"ен"_cp, "на"_cp, "но"_cp, "ния"_cp, "ният"_cp, "ната"_cp, "ното"_cp, "ните"_cp};
constexpr std::string_view kEnPlural = "ни"_cp;

// Numerals that make one word with an adjective (двугодишен, петгодишен,
// стопроцентов): a hyphenated adjective after a number is right when one
// of them joined to it is a word.
constexpr std::string_view kNumeralStems[] = {"едно"_cp,  "дву"_cp,   "три"_cp,  "четири"_cp, "пет"_cp,
                                              "шест"_cp,  "седем"_cp, "осем"_cp, "девет"_cp,  "десет"_cp,
                                              "сто"_cp,   "много"_cp, "хиляд"_cp};

// How the number's ordinal ends, by its last digits.
enum class Ordinal {
  first,      // 1, 21, 101: първи
  second,     // 2, 22: втори
  third,      // 3, 4, 23: трети, четвърти
  in_i,       // 5, 6, 9, 10, 11-19, 20: пети, шести, единайсети, двайсети
  in_mi,      // 7, 8, 27: седми, осми
  hundredth,  // 100, 200: стотен
  thousandth  // 1000, 1000000: хиляден, милионен
};

Ordinal ordinal_of(std::string_view digits) {
  const size_t n = digits.size();
  if (n >= 4 && digits.ends_with("000")) return Ordinal::thousandth;
  if (n >= 3 && digits.ends_with("00")) return Ordinal::hundredth;
  if (n >= 2 && digits[n - 2] == '1') return Ordinal::in_i;
  switch (digits[n - 1]) {
    case '1': return Ordinal::first;
    case '2': return Ordinal::second;
    case '3':
    case '4': return Ordinal::third;
    case '7':
    case '8': return Ordinal::in_mi;
    default: return Ordinal::in_i;
  }
}

// The endings of the number's ordinal for one slot (k of kTails), the
// norm's first: 5-и before the common 5-ти, 100-тен before 100-ен.
std::vector<std::string> slot_endings(Ordinal o, size_t k, bool plural) {
  const std::string tail(kTails[k]);
  const std::string en(plural ? kEnPlural : kEnTails[k]);
  switch (o) {
    case Ordinal::first: return {std::string("в"_cp) + tail};
    case Ordinal::second: return {std::string("р"_cp) + tail};
    case Ordinal::third: return {std::string("т"_cp) + tail};
    case Ordinal::in_i: return {tail, std::string("т"_cp) + tail};
    case Ordinal::in_mi: return {tail, std::string("м"_cp) + tail};
    case Ordinal::hundredth: return {std::string("т"_cp) + en, en};
    case Ordinal::thousandth: return {en};
  }
  return {};
}

// The slot an ending stands for, whatever number it was written for:
// its tail after the ordinal's letter (ри: и, вата: ата, тна: на).
bool slot_of(std::string_view ending, size_t& k, bool& plural) {
  plural = false;
  for (std::string_view e : {ending, ending.size() > 1 ? ending.substr(1) : std::string_view{}}) {
    if (e.empty()) continue;
    for (size_t i = 0; i < std::size(kTails); ++i)
      if (cp1251::icmp(e, kTails[i]) == 0 || cp1251::icmp(e, kEnTails[i]) == 0) {
        k = i;
        return true;
      }
    if (cp1251::icmp(e, kEnPlural) == 0) {
      k = 0;
      plural = true;
      return true;
    }
  }
  return false;
}

std::string digits_of(std::string_view number) {
  std::string d;
  for (char ch : number)
    if (ch >= '0' && ch <= '9') d += ch;
  return d;
}

bool whole_above_one(const std::string& digits) {
  return digits.size() > 1 ? digits.find_first_not_of('0') != std::string::npos : digits[0] >= '2';
}

// An adjective that a numeral makes one word with.
bool numeral_adjective(const char* second) {
  if (!in_b(row::b_bulgarian, second) && !in_forms(second)) return false;
  bool adjective = false;
  walk_analyses(second, [&](const Analysis& a) { return adjective = ascii_adj[a.type] != 0; });
  if (!adjective) return false;
  const std::string lower = cp1251::to_lower(second);
  return std::any_of(std::begin(kNumeralStems), std::end(kNumeralStems), [&](std::string_view stem) {
    const std::string joined = std::string(stem) + lower;
    return in_b(row::b_bulgarian, joined.c_str()) || in_forms(joined.c_str());
  });
}

}  // namespace

bool ending_fits(std::string_view number, std::string_view ending) {
  const std::string digits = digits_of(number);
  if (digits.empty() || ending.empty()) return false;
  if (cp1251::icmp(ending, "те"_cp) == 0) return true;
  const bool many = whole_above_one(digits);
  if (many && (cp1251::icmp(ending, "ма"_cp) == 0 || cp1251::icmp(ending, "мата"_cp) == 0)) return true;
  if (digits == "2" && cp1251::icmp(ending, "та"_cp) == 0) return true;  // двата
  const Ordinal o = ordinal_of(digits);
  for (size_t k = 0; k < std::size(kTails); ++k)
    for (bool plural : {false, true}) {
      if (plural && o != Ordinal::hundredth && o != Ordinal::thousandth) continue;
      for (const std::string& e : slot_endings(o, k, plural))
        if (cp1251::icmp(e, ending) == 0) return true;
    }
  // The two letters the lists keep for хиляден and милионен (1000-ден).
  if (o == Ordinal::thousandth)
    for (std::string_view e : {"ден"_cp, "нен"_cp})
      if (cp1251::icmp(ending, e) == 0) return true;
  return false;
}

std::vector<std::string> fitting_endings(std::string_view number, std::string_view ending) {
  const std::string digits = digits_of(number);
  size_t k = 0;
  bool plural = false;
  if (digits.empty() || !slot_of(ending, k, plural)) return {};
  std::vector<std::string> out = slot_endings(ordinal_of(digits), k, plural);
  // In the ending's own capitalisation.
  if (cp1251::is_upper(ending[0]))
    for (std::string& e : out) e = cp1251::to_upper(e);
  return out;
}

SecondPart second_part_of(std::string_view number, const char* second) {
  if (in_b(row::b_bulgarian_secondpart, second))
    return ending_fits(number, second) ? SecondPart::right : SecondPart::wrong_ending;
  return numeral_adjective(second) ? SecondPart::right : SecondPart::other;
}

}  // namespace wb::verdict_detail
