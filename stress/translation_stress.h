// The translation line with stressed Bulgarian values: the foundation's line
// builder with stress_plus_setname as the source of stressed forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wb {

// The translation line with groups 60 and 61 always; each value replaced by
// its stressed form (stress_plus_setname) when with_stress and one is known,
// and followed by its Bulgarian rank (rank5000). `unused` has no effect.
void concatenate_c_words_stress(const char* key, std::string& out, uint8_t no_labels,
                                uint8_t with_stress, uint8_t rank_at_end, uint8_t unused);
void concatenate_c_words_stress(const char* key, char* out, size_t out_size, uint8_t no_labels,
                                uint8_t with_stress, uint8_t rank_at_end, uint8_t unused);

}  // namespace wb
