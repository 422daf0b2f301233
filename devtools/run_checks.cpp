#include "devtools/run_checks.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "platform/file_identity.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// True when both name one folder (by a link, dots, or a second mount).
bool same_folder(const fs::path& a, const fs::path& b) {
  const auto ia = platform::file_id(a);
  return ia && ia == platform::file_id(b);
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

bool parse_option_number(std::string_view option, std::string_view text, uint64_t min, uint64_t max,
                         uint64_t& out, std::string& why) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (!digits || ec != std::errc() || stop != end || value < min || value > max) {
    why = std::string(option) + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
          ", not \"" + std::string(text) + "\"";
    return false;
  }
  out = value;
  return true;
}

bool check_start_folder(const fs::path& start, std::string& why) {
  std::error_code ec;
  if (!fs::is_directory(start, ec)) {
    why = "the start folder " + quoted(start) + " " +
          (fs::exists(start, ec) ? "is not a folder" : "does not exist") + ": give a start folder such as build/data_real";
    return false;
  }
  // Only a regular file is read: one of another kind is named for what it
  // is (a FIFO is never waited on).
  platform::RegularFile settings;
  switch (settings.open(start / "settings.txt")) {
    case platform::FileOpen::regular: break;
    case platform::FileOpen::folder:
    case platform::FileOpen::not_regular:
      why = "the start folder's " + quoted(start / "settings.txt") + " is " + special_file_words(settings.special()) +
            ", not a regular file: give a start folder such as build/data_real";
      return false;
    case platform::FileOpen::failed:
      why = settings.error() == ENOENT || settings.error() == ENOTDIR
                ? "the start folder " + quoted(start) + " has no settings.txt: give a start folder such as build/data_real"
                : "cannot read " + quoted(start / "settings.txt") + ": " + std::strerror(settings.error());
      return false;
  }
  return true;
}

namespace {

// What a file already in the output folder is of what the run reads (the
// start folder, an input folder or file, a folder read whole), by its
// identity: empty when it is none of them. A file of several names whose
// other names are not found there is named too: writing it would change
// it under every name (a pack copied with its files linked).
// `around` are the folders read that the output folder itself lies in (an
// input folder that holds the results): its own files are not theirs.
std::string held_over_reads(const fs::path& entry, const RunReads& reads, const std::vector<fs::path>& around) {
  // Only a file's contents are written over (a folder has several names
  // of its own: "." and its subfolders' ".."), and what is written below a
  // link to a folder lands where the link leads.
  std::error_code kind;
  const bool folder_link = fs::is_symlink(entry, kind) && fs::is_directory(entry, kind);
  if (!folder_link && !fs::is_regular_file(entry, kind)) return {};
  auto file_of = [&](const fs::path& folder, const std::string& kind) -> std::string {
    if (std::find(around.begin(), around.end(), folder) != around.end()) return {};
    if (platform::lies_within(entry, folder)) {
      std::error_code ec;
      const fs::path real = fs::canonical(entry, ec);
      return (ec ? std::string() : quoted(real) + " in ") + "the " + kind + " " + quoted(folder);
    }
    return {};
  };
  if (!reads.start.empty())
    if (std::string is = file_of(reads.start, "start folder"); !is.empty()) return is;
  for (const fs::path& input : reads.walked)
    if (std::string is = file_of(input, "input folder"); !is.empty()) return is;
  for (const RunReads::Source& source : reads.sources)
    if (std::string is = file_of(source.folder, source.kind); !is.empty()) return is;
  if (folder_link) return {};
  const auto id = platform::file_id(entry);
  if (!id) return {};
  // An input kept in the output folder is itself, not another name of it:
  // the run gives its outputs other names.
  std::error_code ec;
  const bool linked = fs::is_symlink(entry, ec);
  for (const fs::path& file : reads.files)
    if (platform::file_id(file) == id) {
      const auto input = platform::write_place(file);
      const auto here = platform::file_id(entry.parent_path());
      const bool itself = !linked && input && here && input->folder == *here && input->name == entry.filename().string();
      if (!itself) return "the input file " + quoted(file);
    }
  const std::uint64_t names = platform::link_count(entry);
  if (names < 2) return {};
  auto linked_in = [&](const fs::path& folder, const std::string& kind) -> std::string {
    if (std::find(around.begin(), around.end(), folder) != around.end()) return {};
    if (auto other = platform::find_file_below(folder, *id)) return quoted(*other) + " in the " + kind + " " + quoted(folder);
    return {};
  };
  if (!reads.start.empty())
    if (std::string is = linked_in(reads.start, "start folder"); !is.empty()) return is;
  for (const fs::path& input : reads.walked)
    if (std::string is = linked_in(input, "input folder"); !is.empty()) return is;
  for (const RunReads::Source& source : reads.sources)
    if (std::string is = linked_in(source.folder, source.kind); !is.empty()) return is;
  return "a file of " + std::to_string(names) + " names (hard links), which writing it would change under each";
}

}  // namespace

std::string output_over_reads(const fs::path& out, std::string_view what, const RunReads& reads) {
  const std::string named = "the " + std::string(what) + " " + quoted(out);
  const std::string article = !what.empty() && std::string_view("aeiou").find(what[0]) != std::string_view::npos ? "an " : "a ";
  const std::string tail = ": its files would be written over; give " + article + std::string(what) + " outside it";
  if (!reads.start.empty()) {
    if (same_folder(out, reads.start)) return named + " is the start folder " + quoted(reads.start) + tail;
    if (platform::lies_within(out, reads.start)) return named + " lies inside the start folder " + quoted(reads.start) + tail;
  }
  for (const fs::path& input : reads.walked) {
    if (same_folder(out, input)) return named + " is the input folder " + quoted(input) + tail;
    if (platform::lies_within(input, out)) return named + " holds the input folder " + quoted(input) + tail;
  }
  for (const RunReads::Source& source : reads.sources)
    if (same_folder(out, source.folder)) return named + " is the " + source.kind + " " + quoted(source.folder) + tail;
  // What the folder already holds is written over in place: a link there
  // must not lead into what the run reads.
  std::error_code ec;
  if (!fs::is_directory(out, ec)) return {};
  std::vector<fs::path> around;
  for (const fs::path& input : reads.walked)
    if (platform::lies_within(out, input)) around.push_back(input);
  for (const RunReads::Source& source : reads.sources)
    if (platform::lies_within(out, source.folder)) around.push_back(source.folder);
  // A folder read that lies in the output folder (the start folder kept
  // below the results) is its own: what it holds is not looked at.
  std::vector<platform::FileId> read_folders;
  auto note = [&](const fs::path& folder) {
    if (auto id = platform::file_id(folder)) read_folders.push_back(*id);
  };
  if (!reads.start.empty()) note(reads.start);
  for (const fs::path& input : reads.walked) note(input);
  for (const RunReads::Source& source : reads.sources) note(source.folder);
  fs::recursive_directory_iterator it(out, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      const auto id = platform::file_id(it->path());
      if (id && std::find(read_folders.begin(), read_folders.end(), *id) != read_folders.end()) {
        it.disable_recursion_pending();
        continue;
      }
    }
    const std::string is = held_over_reads(it->path(), reads, around);
    if (!is.empty())
      return named + " holds " + quoted(it->path()) + ", which is " + is +
             ": it would be written over; remove it or give another " + std::string(what);
  }
  return {};
}

bool prepare_results_folder(const fs::path& results, const RunReads& reads, std::string& why) {
  why = output_over_reads(results, "results folder", reads);
  if (!why.empty()) return false;
  std::error_code ec;
  fs::create_directories(results, ec);
  if (!fs::is_directory(results)) {
    why = "cannot create the results folder " + quoted(results) + ": " +
          (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
  }
  // The one save path makes a temporary beside the file: the same test
  // every result file passes.
  platform::FileSave probe;
  std::string error;
  if (!probe.open(results / ".wbdev_write_check", error)) {
    why = "cannot write in the results folder " + quoted(results) + ": " + error;
    return false;
  }
  probe.abandon();
  return true;
}

}  // namespace wb
