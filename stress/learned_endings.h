// The stress of words by their endings, learned from the stress lists: for
// an ending (the last letters of a word) and a syllable count, how many of
// the listed words stress each vowel counted from the end. A word that no
// paradigm or list stresses takes the stress that most listed words of its
// syllable count sharing its longest such ending take (кухня as ябълка,
// градски as зверски), which the guess for unknown words uses in place of
// a default near the middle of the word.
//
// The words are the marked values of b_stress_file3, the stress sets that
// give a word's right spelling (b_S_single, b_S_risk, b_S_sf, b_S_alt,
// b_S_dial) and the preferred stresses, with one grave mark and no hyphen;
// not b_stress_file32 nor b_S_not_found, which a start folder fills with
// stresses guessed from these. The table is made on first use and again whenever one of those
// lists changes (its slice or count).
#pragma once

namespace wb {

// The longest ending looked at, and the fewest listed words that must
// share an ending for it to count.
inline constexpr int kLearnedEndingMax = 7;
inline constexpr int kLearnedEndingSupport = 2;

// The vowel number (1-based, from the start) most listed words sharing the
// word's longest ending stress; 0 when no ending of the word is shared by
// kLearnedEndingSupport listed words of its syllable count.
int learned_ending_stress(const char* word);

// Forgets the table (tests; the next use makes it again).
void reset_learned_endings();

}  // namespace wb
