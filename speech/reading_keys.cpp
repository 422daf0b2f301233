#include "speech/reading_keys.h"

#include <set>
#include <string_view>

#include "foundation/char_classes.h"
#include "speech/letters.h"
#include "speech/number_words.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// The keys the word steps of the walk name (reading_bulgarian.cpp,
// reading_words.cpp, reading_walk.cpp, token_reader.cpp).
constexpr std::string_view kNamed[] = {
    // Function words and clitics.
    "д'а"_cp, "н`е"_cp, "н'е"_cp, "'а"_cp, "н'а"_cp, "или"_cp, "ала"_cp, "п'от"_cp, "'е"_cp, "щ`е"_cp, "щ'е"_cp,
    "ще"_cp, "1се"_cp, "1си"_cp, "1ми"_cp, "1ме"_cp, "1му"_cp, "1го"_cp, "1ви"_cp, "1ни"_cp, "1ги"_cp, "1им"_cp,
    "1те"_cp, "1ти"_cp, "1я"_cp, "1и"_cp, "1съм"_cp, "3е"_cp, "1сме"_cp, "1сте"_cp, "1съ"_cp,
    // Comparatives and the letters of abbreviations.
    "1по"_cp, "1най"_cp, "1гъ"_cp, "1чъ"_cp, "1дръ"_cp, "1же"_cp, "1ка"_cp, "1о"_cp, "1зе"_cp,
    // Abbreviations, notes, marks, times and numbers.
    "бележка"_cp, "на"_cp, "преводача"_cp, "на_редактора"_cp, "на_автора"_cp, "и_прочие"_cp,
    "5квадратни_метра"_cp, "5така_нататък"_cp, "преди"_cp, "христа"_cp, "5новата_ера"_cp, "5тази_година"_cp,
    "5този_месец"_cp, "5миналата_година"_cp, "5това_число"_cp, "5множествено_число"_cp, "5единствено_число"_cp,
    "окей"_cp, "послепис"_cp, "след"_cp, "5тъй_наречените"_cp, "тоест"_cp, "5изпълняващ_длъжността"_cp,
    "година"_cp, "час`а"_cp, "други"_cp, "век"_cp, "5начало_на"_cp, "анотацията"_cp, "5кр`ай_на"_cp,
    "двоеточие"_cp, "точка"_cp, "запетая"_cp, "минути"_cp, "цяло"_cp, "и"_cp, "едно"_cp, "ай"_cp, "кр`ай"_cp,
    "бележката"_cp, "звездичка"_cp, "две"_cp, "звездички"_cp, "няколко"_cp, "процента"_cp, "номер"_cp,
    "нула"_cp, "чук"_cp,
};

// Numbers whose words, in every form, make up every number's words.
constexpr std::string_view kNumberDigits[] = {
    "1",       "2",       "3",       "4",       "5",        "6",        "7",          "8",
    "9",       "10",      "11",      "12",      "13",       "14",       "15",         "16",
    "17",      "18",      "19",      "20",      "30",       "40",       "50",         "60",
    "70",      "80",      "90",      "100",     "200",      "300",      "400",        "500",
    "600",     "700",     "800",     "900",     "1000",     "2000",     "21",         "1001",
    "2001",    "101000",  "1000000", "2000000", "1000000000", "2000000000", "1000000000000",
    "2000000000000", "1000000000000000", "2000000000000000"};
constexpr int kNumberForms = 10;

}  // namespace

std::vector<std::string> named_reading_keys() {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  auto add = [&](std::string_view key) {
    if (!key.empty() && seen.insert(cp1251::to_lower(key)).second) keys.emplace_back(key);
  };
  for (std::string_view k : kNamed) add(k);
  // Letter names, spelled text; a '!' key is asked for without fall-backs.
  for (int b = 0; b < 256; ++b)
    for (std::string_view k : letter_name_keys(static_cast<unsigned char>(b))) add(k.starts_with('!') ? k.substr(1) : k);
  // Initials: a vowel by itself, a consonant with "ъ".
  for (char c : "абвгдежзийклмнопрстуфхцчшщъюя"_cp) {
    std::string k(1, c);
    add(ascii_cyrillic_vowel.has(c) ? k : k + "ъ"_cp.data());
  }
  for (std::string_view digits : kNumberDigits)
    for (int form = 0; form < kNumberForms; ++form)
      for (std::string_view w : number_part_words(digits, form)) add(w);
  return keys;
}

}  // namespace wb
