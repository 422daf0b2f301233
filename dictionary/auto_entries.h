// Automatic entries for an English word that is an inflected form (-s, -ed,
// -ing) or a known prefix before a known word: the base word is found, the
// transcription of the whole word is built from the base word's one where
// possible, and an entry text that refers to the base word and ends in
// " (M)" is made. Results are UTF-16 display text of at most 1,024 units.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

inline constexpr size_t kAutoEntryMax = 1024;

struct PrefixRow {
  std::u16string_view prefix;
  std::u16string_view transcription;  // display characters; "?" when unknown
};
inline constexpr int kPrefixCount = 90;
extern const std::array<PrefixRow, kPrefixCount> kPrefixes;

// The entry for an inflected form, or empty. `lookup_field` is the text of
// the dictionary window's look-up field: when it holds " (M)" the label is
// not repeated, when it holds a transcription none is made. The "-ed" rule
// shows its second candidate in a box, as the window always did.
std::u16string GetSuffixStem(std::u16string_view word, std::u16string_view lookup_field = {});
// The entry for a prefixed word, or empty.
std::u16string GetPrefixStem(std::u16string_view word);

// Buffer forms: out holds out_size units (cut to fit, always terminated).
void GetSuffixStem(char16_t* out, size_t out_size, const char16_t* word,
                   const char16_t* lookup_field = nullptr);
void GetPrefixStem(char16_t* out, size_t out_size, const char16_t* word);

}  // namespace wb
