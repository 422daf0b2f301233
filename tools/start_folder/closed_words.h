// The closed-class words of the start folder's word forms: prepositions,
// conjunctions, particles, interjections, pronouns, numerals, съм and common
// adverbs, each with its inflection type, read from a UTF-8 file of
// "<lemma> <type code>" lines ('#' begins a comment line; blank lines are
// left out). A word may have several lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/start_folder/lemma_induction.h"

namespace wb::start_folder {

// The lemmas of `utf8` (Windows-1251, type ids), in the file's order. A
// line that is not a Cyrillic lemma in lower case and a known type code
// throws std::runtime_error "<name>:<line>: <what>".
std::vector<InducedLemma> parse_closed_words(std::string_view utf8, const std::string& name);

// The same from a file; a file that cannot be read throws, naming it.
std::vector<InducedLemma> read_closed_words(const std::filesystem::path& file);

}  // namespace wb::start_folder
