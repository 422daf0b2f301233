// The plain twins of a start folder's packed lists, which maintainer mode
// reads instead of the packed ones: "alt/<name>.txt" beside every
// "alt/_<name>.d", and "alt/c/<name>.txt" for every "alt/__c/_<name>.d"
// (translation and sentence sets). The word-form files of "alt/bgtypes2"
// serve both modes as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace wb::start_folder {

struct PlainListsReport {
  long files = 0;       // plain lists written
  uint64_t bytes = 0;   // their size
  double seconds = 0;   // time taken
};

// Writes the plain twin of every packed list of the data folder `alt`
// (replacing a plain file of that name). A packed file that does not
// unpack to the length it announces, or a file that cannot be written,
// ends in a std::runtime_error naming it.
PlainListsReport write_plain_lists(const std::filesystem::path& alt);

// The plain text of a packed list file's bytes ("code bytes, blank,
// length"); throws std::runtime_error naming `what` when they do not hold
// what the length announces.
std::string unpack_list_file(const std::string& packed, const std::string& what);

}  // namespace wb::start_folder
