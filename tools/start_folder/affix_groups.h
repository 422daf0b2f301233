// The entries of a hunspell-style dictionary (an .aff file of suffix
// classes and a .dic file of "word/FLAGS" lines, both UTF-8) with the forms
// each entry's classes give it: a word list that says which forms belong
// together. Only suffix rules are read; a rule applies when the word ends
// in its strip text and matches its condition (a row of letters, "." and
// "[...]"/"[^...]" sets, matched against the word's end).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb::start_folder {

struct AffixEntry {
  std::string word;                // Windows-1251, as the .dic writes it
  std::string flags;               // its class letters ("" for a bare word)
  std::vector<std::string> forms;  // the word and every form its classes give, distinct, sorted
};

struct AffixData {
  std::vector<AffixEntry> entries;  // in the .dic's order
  long skipped = 0;                 // entries or forms Windows-1251 cannot hold
};

// Reads both files' texts. A rule line that is not "SFX <flag> <strip>
// <add> <condition>" is left out; the .dic's first line (the count) is
// skipped when it is a number.
AffixData read_affix_data(std::string_view aff_utf8, std::string_view dic_utf8);

}  // namespace wb::start_folder
