/*
 * Picks the installed hook or the built-in one-vowel rule anew at each call, so a changed hook
 * takes effect with the next request.
 */
#include "morphology/stress_seam.h"

#include <cstring>
#include <string>

#include "text/cp1251.h"
#include "morphology/inflection_types.h"

namespace wb {

StressFromLemmaFn stress_from_lemma_hook;

void reset_stress_from_lemma_hook() { stress_from_lemma_hook = nullptr; }

namespace {

bool is_vowel(char c) {
  static constexpr std::string_view kVowels = "аеиоуъюяАЕИОУЪЮЯ"_cp;
  return c != 0 && kVowels.find(c) != std::string_view::npos;
}

}  // namespace

int8_t default_stress_from_lemma(const char16_t* lemma, char* out, int type_id, int form_index) {
  out[0] = 0;
  if (!lemma || ending_is_none(type_id, form_index) || ending_flag(type_id, form_index) == 2)
    return -1;
  std::string a = cp1251::from_utf16(lemma);
  char form[kStressFormSize];
  build_form(a, type_id, form_index, form, sizeof form);
  int vowels = 0;
  // Holds the last vowel's index, which is the only vowel's when the count ends at 1.
  size_t at = 0;
  for (size_t i = 0; form[i]; ++i)
    if (is_vowel(form[i])) ++vowels, at = i;
  size_t len = std::strlen(form);
  // The mark adds a byte: 126 letters, mark and terminator just fill the 128 bytes, so a longer
  // form stays unmarked.
  if (vowels == 1 && len + 1 < kStressFormSize) {
    std::memcpy(out, form, at);
    out[at] = '`';
    // The extra 1 carries the terminator along.
    std::memcpy(out + at + 1, form + at, len - at + 1);
  } else {
    std::memcpy(out, form, len + 1);
  }
  return 1;
}

int8_t get_stress_from_lemma_type_and_suff(const char16_t* lemma, char* out, int type_id,
                                           int form_index) {
  out[0] = 0;
  int8_t r = stress_from_lemma_hook ? stress_from_lemma_hook(lemma, out, type_id, form_index)
                                    : default_stress_from_lemma(lemma, out, type_id, form_index);
  out[kStressFormSize - 1] = 0;
  // A negative result discards whatever the hook had written.
  if (r < 0) out[0] = 0;
  return r;
}

}  // namespace wb
