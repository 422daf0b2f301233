/*
 * Prepares entries for the ADD files, appends them and makes numbered copies of the files.
 * entry_form tidies the text, stored_form turns shown text into bytes, and append_entry adds bytes
 * to a file. Appending and copying both read the source through read_bytes first, so a file that
 * cannot be read is reported before anything is written to a file. Nothing is remembered between
 * calls: sizes and free numbers are looked up on disk each time.
 */
#include "dictionary/add_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "dictionary/text/entry_text.h"
#include "foundation/add_dictionary.h"
#include "foundation/list_reader.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace wb::add_files {

namespace fs = std::filesystem;

std::u16string base_name(AddFile f) {
  // The first ADD file is the export's second input.
  return f == AddFile::one ? cp1251::to_utf16(b2[1].name) : u"file2";
}

fs::path file_path(const fs::path& data, AddFile f) {
  return data / (cp1251::utf16_to_utf8(base_name(f)) + ".txt");
}

std::u16string entry_form(std::u16string_view field_text) {
  std::u16string out;
  for (char16_t c : field_text) {
    // A blank is kept only after a character that is not one, which drops leading blanks and
    // shortens runs in one go. At most one can remain at the end.
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  const size_t bracket = out.find(u'[');
  if (bracket != std::u16string::npos && bracket > 0)
    for (size_t i = 0; i + 1 < bracket; ++i)
      if (out[i] == u' ') out[i] = u'_';
  return out;
}

std::optional<std::string> stored_form(std::u16string_view shown, char16_t* bad) {
  std::u16string text(shown);
  ReplaceWChars(text);
  std::string bytes = cp1251::from_utf16(text);
  // Converting back shows what was lost: a character the code page cannot hold returns as a
  // different one, and the first such character is reported.
  const std::u16string back = cp1251::to_utf16(bytes);
  for (size_t i = 0; i < text.size() && i < back.size(); ++i)
    if (back[i] != text[i]) {
      if (bad) *bad = text[i];
      return std::nullopt;
    }
  return bytes;
}

std::u16string backup_file_name(std::u16string_view base, unsigned n) {
  // Sixteen bytes just hold "_", the ten digits of the largest 32-bit number, ".txt" and the
  // closing zero.
  char digits[16];
  std::snprintf(digits, sizeof digits, "_%06u.txt", n);
  return std::u16string(base) + cp1251::to_utf16(digits);
}

// Gaps are filled first: with copies 1 and 3 in the folder the answer is 2. If exists fails it
// answers false, which ends the search at that number.
unsigned next_backup_number(const fs::path& folder, std::u16string_view base) {
  unsigned n = 1;
  std::error_code ec;
  while (fs::exists(folder / cp1251::utf16_to_utf8(backup_file_name(base, n)), ec)) ++n;
  return n;
}

std::optional<std::string> read_bytes(const fs::path& file, Failure* why) {
  // Through the checked open: a FIFO or a device in its place is never
  // waited on; it cannot be read (the failure says why).
  platform::RegularFile in;
  const platform::FileOpen found = in.open(file);
  // A missing file is no failure: append_entry then writes without a leading line end, and
  // backup_copy makes an empty copy.
  if (found == platform::FileOpen::failed && in.error() == ENOENT) return std::string();
  std::string bytes;
  if (found == platform::FileOpen::regular && in.read_all(bytes, INT64_MAX) == platform::ReadEnd::whole) return bytes;
  // EACCES is used when the system gave no number, so a reported failure never carries error 0.
  const int err = found == platform::FileOpen::folder        ? EISDIR
                  : found == platform::FileOpen::not_regular ? EINVAL
                  : in.error()                               ? in.error()
                                                             : EACCES;
  if (why) *why = {std::strerror(err), err};
  return std::nullopt;
}

std::optional<Failure> append_entry(const fs::path& file, std::string_view entry) {
  Failure f;
  const std::optional<std::string> old = read_bytes(file, &f);
  if (!old) return f;
  std::string bytes = old->empty() ? std::string() : std::string("\r\n");
  bytes += entry;
  if (!platform::append_file_replacing(file, bytes, &f.reason, &f.error)) return f;
  return std::nullopt;
}

std::optional<Copy> backup_copy(const fs::path& source, const fs::path& folder, std::u16string_view base,
                                Failure& why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = {ec.message(), ec.value()};
    return std::nullopt;
  }
  const std::optional<std::string> bytes = read_bytes(source, &why);
  if (!bytes) return std::nullopt;
  Copy copy;
  copy.number = next_backup_number(folder, base);
  copy.path = folder / cp1251::utf16_to_utf8(backup_file_name(base, copy.number));
  if (!platform::save_file_replacing(copy.path, *bytes, &why.reason, &why.error)) return std::nullopt;
  return copy;
}

long record_count(std::string_view bytes) {
  // The list reader works on char pointers, so it gets a copy of its own. The line end and the
  // zeros added here lie beyond the length passed to it.
  std::vector<char> text(bytes.begin(), bytes.end());
  text.insert(text.end(), {'\r', '\n', '\0', '\0'});
  long n = 0;
  for_each_list_line(ListText{text.data(), bytes.size()}, [&](char*, char*) {
    ++n;
    return true;
  });
  return n;
}

}  // namespace wb::add_files
