// The maintainer's two ADD files of new dictionary entries ("file1.txt",
// whose base name is row 1 of the export table b2, and "file2.txt") and
// their numbered backup copies, without any window: the entry form the add
// commands store, the backup names, the appends and copies.
//
// Every write goes through the one save path (platform/file_replace.h): a
// failure leaves the file as it was and gives the reason.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wb::add_files {

enum class AddFile { one = 1, two = 2 };

// "file1" or "file2".
std::u16string base_name(AddFile f);
// data / "file1.txt" or data / "file2.txt".
std::filesystem::path file_path(const std::filesystem::path& data, AddFile f);

// The entry as the add commands store it, from the entry field's text
// (CR LF line ends): blanks squeezed (leading dropped, runs cut to one, a
// trailing one dropped), and, when the text holds "[", every blank ahead of
// the first "[" made "_" except the one right before it
// ("ice cream [x y] a" gives "ice_cream [x y] a").
std::u16string entry_form(std::u16string_view field_text);

// Shown IPA characters and stressed vowels back to their substitute
// letters, then Windows-1251. Nothing when a character has no 1251 form
// (it is given in *bad): such an entry would be stored as '?'.
std::optional<std::string> stored_form(std::u16string_view shown, char16_t* bad = nullptr);

// "<base>_<n with six digits>.txt".
std::u16string backup_file_name(std::u16string_view base, unsigned n);
// The lowest number from 1 up that has no copy in folder yet.
unsigned next_backup_number(const std::filesystem::path& folder, std::u16string_view base);
// A copy with this number tells the user the folder grows large.
constexpr bool backup_warning(unsigned n) { return n % 500 == 0; }

struct Failure {
  std::string reason;  // the system's text
  int error = 0;       // errno
};

// Adds the entry at the end of the file (created when missing), "\r\n"
// first when the file is not empty.
std::optional<Failure> append_entry(const std::filesystem::path& file, std::string_view entry);

// Copies source (empty when it is missing) as the next numbered copy into
// data / sub (made when missing). The copy's path and number, or why not.
struct Copy {
  std::filesystem::path path;
  unsigned number = 0;
};
std::optional<Copy> backup_copy(const std::filesystem::path& source, const std::filesystem::path& folder,
                                std::u16string_view base, Failure& why);

// The whole file's bytes; nothing when it exists and cannot be read. A
// missing file reads as empty.
std::optional<std::string> read_bytes(const std::filesystem::path& file, Failure* why = nullptr);

// Lines the list reader makes of a list file (one record each, empty lines
// and comments left out), for the export's room check.
long record_count(std::string_view bytes);

}  // namespace wb::add_files
