/*
 * Tells whether paths name one file by the device and inode the system reports, not by their text.
 * write_place extends this to a file not made yet, through its folder's identity and its name;
 * same_file compares two such places, and lies_within climbs the folders one by one. System errors
 * come back as nothing, false or 0.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <system_error>

namespace wb::platform {
namespace fs = std::filesystem;

namespace {

FileId id_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The path that a chain of symbolic links ends in (the last may lead to a
// name that is not there); nothing for a loop.
std::optional<fs::path> end_of_links(fs::path p) {
  // The limit stops links that lead back to themselves. A chain of 39 links still reaches its end;
  // a 40th gives nothing.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A failed lstat also ends the chain, so a link to a missing name yields that name.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) return std::nullopt;
    // A relative target counts from the link's own folder: /a/l pointing to ../b/f becomes
    // /a/../b/f.
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FileId> file_id(const fs::path& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return id_of(st);
}

std::optional<FileId> file_id_of_descriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return id_of(st);
}

std::optional<FileId> regular_file_id_of_descriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return id_of(st);
}

std::optional<WritePlace> write_place(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  WritePlace place;
  // file_id follows links, so a link that leads nowhere fails here and goes on to end_of_links
  // below.
  if (auto id = file_id(whole)) {
    place.file = id;
    place.real = fs::canonical(whole, ec);
    if (ec) return std::nullopt;
    const fs::path parent = place.real.has_relative_path() ? place.real.parent_path() : place.real;
    const auto folder = file_id(parent);
    if (!folder) return std::nullopt;
    place.folder = *folder;
    place.name = place.real.filename().string();
    return place;
  }
  const std::optional<fs::path> target = end_of_links(whole);
  if (!target) return std::nullopt;
  const fs::path name = target->filename();
  // A path ending in a slash has an empty last name, and dots name a folder, so neither can become
  // a new file.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const fs::path parent = fs::canonical(target->parent_path(), ec);
  if (ec) return std::nullopt;
  const auto folder = file_id(parent);
  if (!folder) return std::nullopt;
  place.folder = *folder;
  place.name = name.string();
  place.real = parent / name;
  return place;
}

bool same_file(const fs::path& a, const fs::path& b) {
  const auto pa = write_place(a);
  const auto pb = write_place(b);
  // Two paths that cannot be placed are not the same file, even when spelled alike.
  return pa && pb && *pa == *pb;
}

bool lies_within(const fs::path& path, const fs::path& folder) {
  const auto wanted = file_id(folder);
  if (!wanted || path.empty()) return false;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return false;
  // The nearest part of the path that is there, as the system resolves it.
  while (!file_id(p)) {
    if (!p.has_relative_path()) return false;
    // With only /a/b there, /a/b/x/y.wav is cut to /a/b/x and then to /a/b, where the climb
    // starts.
    p = p.parent_path();
  }
  fs::path real = fs::canonical(p, ec);
  if (ec) return false;
  for (;;) {
    if (file_id(real) == wanted) return true;
    if (!real.has_relative_path()) return false;
    real = real.parent_path();
  }
}

std::optional<fs::path> find_file_below(const fs::path& folder, FileId id, std::size_t most) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return std::nullopt;
  std::size_t seen = 0;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Folders count towards the limit too: with most at 2, the third entry ends the search.
    if (ec || ++seen > most) return std::nullopt;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && id_of(st) == id) return it->path();
  }
  return std::nullopt;
}

std::uint64_t link_count(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_nlink) : 0;
}

}  // namespace wb::platform
