// The word lists of the prepared reading text's number rules: month names,
// the names of rulers and popes after which a Roman numeral is an ordinal,
// and the surnames before which a capital Х is an initial.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace wb::reading {

// The 62 day numbers with an ordinal ending: each day 1 to 31 with "-и"
// and with its own ending ("-ви" 1, 21, 31; "-ри" 2, 22; "-ми" 7, 8, 27,
// 28; "-ти" the others), sorted without regard to case.
const std::array<std::string, 62>& gl_thirty_one_hyp();

// Month names, full and old forms, sorted.
inline constexpr std::array<std::string_view, 17> gl_fixed_months = {
    "август"_cp,   "април"_cp,      "априлий"_cp,  "декември"_cp,  "декемврий"_cp, "май"_cp,
    "март"_cp,     "ноември"_cp,    "ноемврий"_cp, "октомври"_cp,  "октомврий"_cp, "септември"_cp,
    "септемврий"_cp, "февруари"_cp, "юли"_cp,      "юни"_cp,       "януари"_cp};

// Rulers and popes before an ordinal: nine names, three titles.
inline constexpr std::array<std::string_view, 12> kRulerNamesA = {
    "Петър"_cp, "Иван"_cp, "Симеон"_cp, "Борис"_cp, "Фердинанд"_cp, "Луи"_cp,
    "Хенри"_cp, "Карл"_cp, "Лъв"_cp,    "папа"_cp,  "цар"_cp,       "крал"_cp};

// Given names of rulers and popes before "V" read as "Пети".
inline constexpr std::array<std::string_view, 15> kRulerNamesB = {
    "Пий"_cp,    "Григорий"_cp, "Бонифаций"_cp, "Климент"_cp, "Сикст"_cp,
    "Павел"_cp,  "Александър"_cp, "Урбан"_cp,   "Лъв"_cp,     "Инокентий"_cp,
    "Юлий"_cp,   "Адриан"_cp,   "Едуард"_cp,    "Хенрих"_cp,  "Георг"_cp};

// Queens before a feminine "I".
inline constexpr std::array<std::string_view, 2> kFemaleRulers = {"Елизабет"_cp, "Екатерина"_cp};

// Surnames before which a capital Х is an initial.
inline constexpr std::array<std::string_view, 12> kSurnamesX = {
    "Ботев"_cp,   "Вазов"_cp,    "Димитров"_cp, "Попов"_cp,         "Иванов"_cp,      "Петров"_cp,
    "Стоянов"_cp, "Георгиев"_cp, "Николов"_cp,  "Христов"_cp,       "Хаджи-Димитров"_cp, "Хаджидимитров"_cp};

// After Х, this word makes it read as the letters "Екс".
inline constexpr std::string_view kTitleWordX = "Фактор"_cp;

}  // namespace wb::reading
