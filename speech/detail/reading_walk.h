// The walk over the tokens of the prepared reading text, shared by its rule
// families: the neighbours of the current token, the output, the marks by
// which one rule consumes following tokens or their separators, and the
// small text tests the rules share.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/token_bounds.h"

namespace wb::reading {

using sv = std::string_view;

// Case-insensitive equality of two 1251 texts.
bool ieq(sv a, sv b);
bool starts(sv s, char c);
bool has_digit(sv s);
bool all_digits(sv s);  // not empty, only 0-9
bool is_space(char c);  // blank or no-break space
bool is_nl(char c);     // CR or LF
bool is_bg_upper(char c);
bool is_bg_lower(char c);
bool is_latin(char c);
bool is_digit(char c);
unsigned long long value_of(sv digits);  // digits only, at most 18

// Store look-ups without regard to case; null / false when absent.
const char* list_value(int b_row, sv key);  // the value, "" for a key without one, null when absent
bool in_list(int b_row, sv key);

// The words of make_number_string for text (plus an ending, e.g. "-а").
std::string number_words(sv text, sv ending = {});

struct Walk {
  const TextToken* first = nullptr;
  const TextToken* end = nullptr;
  const TextToken* t = nullptr;
  int mode = 0;
  std::string* out = nullptr;
  std::vector<std::string>* warnings = nullptr;

  // Walk state.
  bool consumed_separator = false;
  bool has_carry = false;
  std::string carry;
  // Per token.
  std::string s0_store;  // s0 when it came from a carry
  sv s0_text;
  int skip = 0;          // following tokens consumed
  bool end_mark = false, three_end_mark = false, always = false;

  bool exists(int k) const { return k >= 0 ? t + k < end : t + k >= first; }
  // The word of the token k places away (k may be negative); "" beyond the table.
  sv w(int k) const {
    if (!exists(k)) return {};
    const char* s = t[k].word;
    return s ? sv(s) : sv();
  }
  const char* wz(int k) const {
    if (!exists(k)) return "";
    return t[k].word ? t[k].word : "";
  }
  // The separator before the word of the token k places away; s(0) is s0.
  sv s(int k) const {
    if (k == 0) return s0_text;
    if (!exists(k)) return {};
    const char* p = t[k].separator;
    return p ? sv(p) : sv();
  }

  void write(sv text) { out->append(text); }
  // Step of a token whose separator is written as it is: honours the
  // consumed-separator mark.
  void write_s0() {
    if (consumed_separator) consumed_separator = false;
    else write(s0_text);
  }
  void carry_separator(sv text) {
    carry.assign(text);
    has_carry = true;
  }
  void warn(std::string text) {
    if (warnings) warnings->push_back(std::move(text));
  }
  // The abbreviation-end step on the separator s and the word after it.
  void abbreviation_end(sv s, sv w, bool always_mark);
};

// A capitalised ordinary word: begins with a Bulgarian capital (or a grave
// accent and one), is in b_bulgarian and has no analysis of a proper name
// or of the types 76n, 78t, 78n, trans, cult, abbr.
bool capitalised_ordinary(sv w);
// Ordinary: in b_bulgarian, none of the analyses above (any case).
bool ordinary_word(sv w);

// The rule families; each returns true when it took the token.
bool date_rule(Walk& k);                // modes 0, 2: before the separator
bool roman_guard(const Walk& k);        // w0 is read as a Roman numeral
void roman_rules(Walk& k);
bool latin_one_rules(Walk& k);          // "I." and "I" in Latin letters
void digit_rules(Walk& k);              // w0 begins with a digit
void letters_before_digits(Walk& k);    // w0 has a digit after letters
void latin_rules(Walk& k);              // w0 begins with a Latin letter
bool separator_rules(Walk& k);          // modes 1, 2: writes s0; true ends the token
bool is_marker_line(const Walk& k);     // w0 is an e-book marker letter before ">" or "$"
void abbreviation_rules(Walk& k);       // modes 1, 2: a Bulgarian word

// The era words after a number (" век", " век преди Христа" ...): the text
// written and whether the abbreviation-end step follows; null when w is
// none of them.
struct EraWord {
  const char* text;
  bool end_step;
};
const EraWord* era_word(sv w);

// Roman numeral of b_audio_replace_roman with a value.
bool is_roman(sv w);

}  // namespace wb::reading
