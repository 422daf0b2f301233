// The Debian packages a start folder is made from, and the files of theirs
// that are read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wb::start_folder {

struct DebianInputs {
  std::filesystem::path bulgarian_words;  // wbulgarian
  std::filesystem::path english_words;    // wamerican
  std::filesystem::path dictd_index;      // dict-freedict-eng-bul
  std::filesystem::path dictd_data;
  std::filesystem::path fortunes;         // fortunes-bg: a folder of fortune files
  std::filesystem::path catalogues;       // the Bulgarian message catalogues (*.mo)
  std::filesystem::path msgunfmt;         // gettext
  std::filesystem::path affix_rules;      // hunspell-bg: the suffix classes (.aff)
  std::filesystem::path affix_words;      // and the words with their classes (.dic)
  std::filesystem::path country_names;    // iso-codes: the Bulgarian country names (.mo)
};

// The files below `root` ("/" on a real system).
DebianInputs debian_inputs(const std::filesystem::path& root);

// One line per package whose file is missing: "Missing Debian package
// <name>: <file> not found (install it with: apt-get install <name>)".
// Empty when everything is there.
std::vector<std::string> missing_packages(const DebianInputs& in);

// The fortune files of the folder (no ".dat" index, no ".u8" link), and the
// catalogues, each sorted by name.
std::vector<std::filesystem::path> fortune_files(const DebianInputs& in);
std::vector<std::filesystem::path> catalogue_files(const DebianInputs& in);

// The text of fortune entries: the "%" lines that part them are dropped.
std::string fortune_text(const std::string& file_utf8);

}  // namespace wb::start_folder
