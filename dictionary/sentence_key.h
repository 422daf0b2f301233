// The key form of a sentence for the sentence sets: lines joined, tabs as
// blanks, the typographic apostrophe 0x92 as a plain one and every blank
// as "_" (runs of blanks stay runs of "_").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wb {

// Size of the copy buffer of normailize_sentence, terminator included.
inline constexpr size_t kSentenceCopySize = 2048;

// Set once the two-tabs message was shown; the main window clears it after
// every run over its text so that the message can show again.
extern uint8_t gl_fg_Poveche_ot_edna_tabulacia;
// "Повече от една табулация! Оправете текста и опитайте пак."
extern const std::u16string gl_Poveche_ot_edna_tabulacia;

// Turns `text` in place into its key and copies the joined text, as it was
// before the key form, into `copy` (copy_size bytes, cut and terminated).
// A text with two tabs in a row keeps its blanks and tabs; the message
// ("Oops!", owner the main window) shows only while the flag is clear.
// Returns 1 for a key, 0 for the two-tabs refusal.
int normailize_sentence(char* text, char* copy, size_t copy_size = kSentenceCopySize);
// The same on a std::string (its length follows the text).
int normailize_sentence(std::string& text, std::string* copy = nullptr);

// The key form of the translation sets for a selection: lines joined, tabs
// as blanks, 0x92 as the apostrophe, blanks squeezed and then made "_".
// False (text unchanged in meaning) for the two-tabs refusal above.
bool translation_key(std::string& text);

}  // namespace wb
