/*
 * Supplies the translation line builder with a way to find stressed forms. Both overloads pass
 * their arguments on and choose the source by with_stress; the lookup fills a local buffer and
 * returns a string of its own.
 */
#include "stress/translation_stress.h"

#include "foundation/translation_lookup.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"

namespace wb {

namespace {

// The stressed spelling with its list name, or "" when no list knows it.
std::string stressed_with_setname(const char* word) {
  char out[kStressWordSize] = "";
  stress_plus_setname(word, out);
  out[kStressWordSize - 1] = 0;
  return out;
}

// Zero gives a default-constructed StressedFormFn, so the builder gets no lookup to call.
StressedFormFn source(uint8_t with_stress) {
  return with_stress ? StressedFormFn(stressed_with_setname) : StressedFormFn();
}

}  // namespace

void concatenate_c_words_stress(const char* key, std::string& out, uint8_t no_labels,
                                uint8_t with_stress, uint8_t rank_at_end, uint8_t /*unused*/) {
  concatenate_c_words_stressed_by(key, out, no_labels, rank_at_end, source(with_stress));
}

void concatenate_c_words_stress(const char* key, char* out, size_t out_size, uint8_t no_labels,
                                uint8_t with_stress, uint8_t rank_at_end, uint8_t /*unused*/) {
  concatenate_c_words_stressed_by(key, out, out_size, no_labels, rank_at_end,
                                  source(with_stress));
}

}  // namespace wb
