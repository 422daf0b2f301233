// The example-folder search of the concatenation entry tool (the run after
// Esc): the example files of a word are kept in folders named after the
// word's grammatical make-up and the word's place in the phrase; the files
// whose names hold the phrase are copied into a search folder of their own,
// which is then shown in the file manager (the word's folder when nothing
// matched).
//
// Layout: <examples>/<N>/<code>/, N = type signature "_" preferred stressed
// spelling "_" word, extra signature; M, the part of N from the stressed
// spelling on, names the search folder <search>/<M>/. Names are made only
// from the word's own letters, its signatures and the position codes; a
// name component holding "/", "\" or ".." is refused. No length limit: a
// name the file system refuses is reported with the system's reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// The three folders, from settings.txt (1251 paths; a relative one is taken
// under the data folder dir_alt): EXAMPLES_FOLDER_8 (the examples of most
// words; default "examples/8"), EXAMPLES_FOLDER_9 (those of the short
// function words, and the second try for any word; "examples/9") and
// EXAMPLES_SEARCH_FOLDER (where matching files are gathered;
// "examples/8_search").
struct ExampleFolders {
  std::filesystem::path main, short_words, search;
};
ExampleFolders example_folders();

// The position code and the file-name keys for the word at `position`
// (1-based) of a phrase with these words (1251; only the first three are
// used). A word beyond the third has code "_2" and no keys.
struct ExampleKeys {
  std::string code;
  std::vector<std::string> keys;
};
ExampleKeys example_keys(int position, const std::vector<std::string>& words);

// True when the first occurrence of the key in the name (both 1251, case
// not regarded) stands at the start or right after ")" or "_", and neither
// a Cyrillic letter nor "-" follows it.
bool example_name_matches(std::string_view name, std::string_view key);

// The search for the word at `position` of the phrase's words: clears the
// cancel flag and its label, lists the word's concatenation entries in the
// info window, copies the matching example files and opens a folder.
// Every failure is told in a box; nothing outside the search folder is
// written.
void concat_folder_search(const std::vector<std::string>& words, int position);

}  // namespace wb
