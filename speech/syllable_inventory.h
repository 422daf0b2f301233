// The syllables reading by syllables can ask a pack for: the keys "3" and
// a syllable (letters.h) that the split (syllables.h) gives the words of a
// folder, so that a pack recording all of them reads any of those words by
// its own syllables, never through the "ъ" retry of a missing one.
//
// Only syllables of Cyrillic letters with a vowel are keys here: the
// reader spells a syllable of other bytes, and a cluster without a vowel
// is said with an added "ъ", which is its sound anyway.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace wb {

// The syllable keys of one word as read_sylables8 reads it, added to keys;
// false when the split gives none (the word is spelled).
bool add_syllable_keys(std::string_view word, std::set<std::string>& keys);

struct SyllableInventory {
  std::set<std::string> keys;  // "3" and the syllable (1251, small letters)
  long words = 0;              // keys of b_bulgarian read
  long forms = 0;              // word forms read
  long latin_words = 0;        // English words and names read as Cyrillic
  long spelled = 0;            // of all these, those the split spells
};

// The inventory of the loaded world: every key of b_bulgarian, every word
// form, and the Cyrillic text that reading a Latin word gives for every
// key of wl_english and wl_surname (latin_reading_form, reading_walk.h).
SyllableInventory folder_syllable_inventory();

}  // namespace wb
