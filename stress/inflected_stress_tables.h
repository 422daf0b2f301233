// Compiled-in data of the inflected-form stress: the lemma lists and the
// stress-shift rows.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace wb {

// A compiled-in word list: its words in the order given, searched without
// regard to case through a sorted copy of the views.
class FixedWordList {
 public:
  explicit FixedWordList(std::span<const std::string_view> words);
  bool contains(std::string_view word) const;
  size_t size() const { return words_.size(); }
  std::span<const std::string_view> words() const { return words_; }

 private:
  std::span<const std::string_view> words_;
  std::vector<std::string_view> sorted_;
};

// Lemma lists of the shift rows (1251 texts).
extern const FixedWordList gl_fixed_type_singles;  // 106: rows 1-16 apply to them
extern const FixedWordList gl_fixed_type_1_1;      // 95
extern const FixedWordList gl_fixed_type_1_2;      // 110
extern const FixedWordList gl_fixed_type_1_3;      // 15
extern const FixedWordList gl_fixed_type_41ab;     // 9
extern const FixedWordList gl_fixed_type_54;       // 261
extern const FixedWordList gl_fixed_type_66;       // 36

// A list by its name ("gl_fixed_type_1_1"); null when there is none.
const FixedWordList* fixed_type_list(std::string_view name);

// One stress-shift row as text (UTF-8), compiled once by the rule engine.
//
// match: clauses "codes: lemmas" joined by "; ". codes are type codes
//   separated by blanks ("X*" = Xaz Xaz_ Xda Xda_, "every" = any type);
//   lemmas are "any", a comma list, "except <list>", "list <name>",
//   "contains <list>" (a part of the lemma) or "ends-consonant" (a
//   consonant of ascii_cyrillic_conson or й).
// targets: groups "forms > V[-k][ message]" joined by "; "; forms are
//   numbers and ranges ("6-8, 20"); V is the form's last vowel.
struct ShiftRowText {
  int row;
  const char* match;
  const char* targets;
};

// Rows 1 to 16 apply only to lemmas of gl_fixed_type_singles or to these
// types.
extern const char* const kShiftGateTypes;
extern const std::span<const ShiftRowText> kShiftRows;
inline constexpr int kShiftGatedRows = 16;

// The rows of the verb and noun classes those rows leave out or overshoot
// (inflected_stress_classes.cpp): tried after them, always.
extern const std::span<const ShiftRowText> kClassShiftRows;

}  // namespace wb
