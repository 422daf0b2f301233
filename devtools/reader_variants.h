// Variants of the recorded-part word reader (speech/token_reader.h): other
// orders of the clip packs, clips named without a look-up, stress marks
// tolerated, and the reading of an unknown word by its syllables. They work
// inside a reading run: the clips they choose go into counting set 98 and
// the run's clip list, sound into the run's WAV output.
#pragma once

#include <string>
#include <vector>

namespace wb {

// After a failed read_8: a clip of pack 7, then 3; a number; with `spell`
// set, the syllables. 1 when read or named, -1 when nothing fits and spell
// is 0.
int read_7_3(const std::string& word, int spell);
// The same, each pack also tried with the word's grave accents removed.
int read_7_3_stress(const std::string& word, int spell);
// Packs 6, 7, 3, then a number, then one clip per character (".чук3" for a
// character no pack holds) with a 200 ms pause after each.
void read_6(const std::string& word);
// After a failed read_8, the clip of pack 3 (or 7) named without a look-up.
void read_3_no_search(const std::string& word);
void read_7_no_search(const std::string& word);

// Cuts the word into prefixes, digit runs and syllables and reads each
// piece with read_6. An empty word shows "Empty string for sylables".
void read_sylables(const std::string& word);
// The pieces read_sylables would read (tests, tools).
std::vector<std::string> sylable_pieces(const std::string& word);

}  // namespace wb
