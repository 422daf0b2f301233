// The hand-written lemma data of the start folder (tools/lists): sets of
// verbs the induction cannot tell by their forms (intransitive verbs,
// perfective verbs without a prefix) and irregular lemmas with their types.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tools/start_folder/lemma_induction.h"

namespace wb::start_folder {

// One lemma a line (UTF-8; '#' begins a comment line, blank lines are left
// out), as Windows-1251. A line that is not one Cyrillic word in lower case,
// or a word given twice, throws std::runtime_error "<name>:<line>: <what>".
std::unordered_set<std::string> parse_lemma_set(std::string_view utf8, const std::string& name);

// Lines "<lemma> <type code> : <item> ...", each item "k=form" (slot k of
// the type makes exactly that form for the lemma) or "k!" (the type makes
// no form in slot k: no ending, or one never generated). The lemma must be
// the type's citation form. Anything else throws as above; the lemmas come
// back in the file's order. The forms written ("k=form", Windows-1251, each
// once, in the file's order) go into *forms when it is given: they are the
// grammar's, written by hand, whatever the word lists hold. After them come
// the other forms of each verb given with one table (the table is the
// verb's, so знала and знали are its forms beside the written знал); a verb
// given twice keeps only its written forms (each table makes forms the
// other has right: бележеш).
std::vector<InducedLemma> parse_irregular_lemmas(std::string_view utf8, const std::string& name,
                                                 std::vector<std::string>* forms = nullptr);

// The same from files; a file that cannot be read throws, naming it.
std::unordered_set<std::string> read_lemma_set(const std::filesystem::path& file);
std::vector<InducedLemma> read_irregular_lemmas(const std::filesystem::path& file,
                                                std::vector<std::string>* forms = nullptr);

}  // namespace wb::start_folder
