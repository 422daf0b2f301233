// Internal: the stress-shift rows compiled from their text form.
#pragma once

#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "morphology/inflection_types.h"
#include "stress/inflected_stress_tables.h"

namespace wb::shift_rules {

enum class LemmaKind { any, listed, except, list, contains, ends_consonant };

struct Clause {
  bool every_type = false;
  std::bitset<kTypeCount> types;
  LemmaKind kind = LemmaKind::any;
  std::vector<std::string> lemmas;  // 1251
  const FixedWordList* list = nullptr;
  int most_vowels = 0;  // the lemma has at most this many vowels (0: any number)
  bool matches(std::string_view lemma, int type_id) const;
};

struct Target {
  std::vector<std::pair<int, int>> forms;  // inclusive ranges
  int back = 0;                            // V - back
  std::string message;                     // empty: no box
  bool has(int form_index) const;
};

struct Row {
  int row = 0;
  std::vector<Clause> clauses;
  std::vector<Target> targets;
  bool matches(std::string_view lemma, int type_id) const;
  const Target* target_of(int form_index) const;
};

struct Table {
  std::vector<Row> rows;
  std::bitset<kTypeCount> gate;
  std::vector<std::string> errors;
};

// Compiles the rows of a text table (the compiled-in one by default).
// `file` names the rows' source in the error texts.
Table compile(std::span<const ShiftRowText> rows, const char* gate_types,
              const char* file = "stress/inflected_stress_tables.cpp");
// The compiled-in table, compiled once.
const Table& table();
// The class rows (kClassShiftRows), compiled once; no gate.
const Table& class_table();

}  // namespace wb::shift_rules
