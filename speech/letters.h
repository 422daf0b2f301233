// The last resorts of recorded-part speech: a word read by its recorded
// syllables, and any text spelled by the recorded names of its letters,
// digits and signs.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// Speaks a word by syllables (a vowel-final syllable joined with a
// vowel-initial one where the pair is recorded as a word; a missing
// syllable key "3..." tried with an inserted "ъ", else spelled). 1, or -1
// for an empty word or a word group with "_" (nothing spoken).
int read_sylables8(const std::string& word, std::FILE* log);

// Words (not syllable keys or word groups) read_sylables8 was asked to
// read so far: the reading walk tells by it which tokens were read by
// syllables or spelled.
long words_read_by_syllables();
void reset_letters();

// Spells a text: each byte's name keys, then 200 ms of silence; a byte
// without a name knocks ("чук") and is reported in the log.
void read_letter_by_letter(const std::string& text, std::FILE* log);

// The keys of a byte's name (empty for a byte without a name).
std::vector<std::string_view> letter_name_keys(unsigned char byte);

}  // namespace wb
