// The syllable split of a Bulgarian word for reading it from recorded
// syllables: the word is first brought into the spelling of the recorded
// syllables (normalize_word), then cut by its vowel-like letters and the
// consonant-cluster tables (syllable_tables.h). Text work only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb {

// In place: every occurrence of `pattern` at the start of the text or after
// a byte that is not vowel-like becomes the first bytes of `replacement`
// (as many as the pattern has).
void replace_ii(std::string& text, std::string_view pattern, std::string_view replacement);
// The same for occurrences at the start or after a consonant.
void replace_ii2(std::string& text, std::string_view pattern, std::string_view replacement);

// Rewrites the word into the recorded syllables' spelling: no stress marks
// or apostrophes, lower case, doubled letters of unlisted words single,
// й and ь spellings folded, шт as щ outside listed words, a final дт as т.
// The word never grows.
void normalize_word(std::string& word);

// Where the prefixes of a word in the recorded syllables' spelling end
// (offsets behind each): a chain of prefixes before a listed word of three
// letters or more (про|из|водителя gives 3 and 5); none when no chain
// reaches a listed word. The split cuts there, whatever its cluster tables
// say, so that no syllable takes letters from both sides.
std::vector<size_t> prefix_ends(std::string_view word);

// Where the first word of a compound ends in a word of the recorded
// syllables' spelling: a listed word of four letters or more whose last
// letter is its linking vowel (о, е), before a word of four letters or
// more that starts with a consonant and is listed or may stand second in a
// compound (просто|смъртни gives 6); the first such cut from the left, 0
// for none. The split cuts there too, and at the prefixes of each part.
size_t compound_end(std::string_view word);

// The syllables of the word, separated by single blanks, into out;
// returns 1. Returns -1 when the word is to be spelled instead (a word of
// the audio replacement list, digits only, a whole-word entry such as an
// abbreviation, nothing to cut); out may then hold a partial text.
int generate_syllables(std::string_view word, std::string& out);

// Which syllable of `syllables` (as generate_syllables gives them, blank
// separated) carries the stress of `marked`, the word they were cut from:
// the vowel with the grave mark before it (else the half-stress mark "'"),
// counted from the start, or from the end when the split's spelling has
// another count of vowels than the word. -1 when the word has no mark or
// the syllables have no vowel.
int stressed_syllable(std::string_view marked, std::string_view syllables);

}  // namespace wb
