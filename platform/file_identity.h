// Which file a path is: two names are one file when their device and inode
// agree, however they are spelled (dots, "..", symbolic links, hard links,
// a second mount of the same folder). Every check that keeps an output off
// what a program reads asks here, never by comparing spellings.
//
// A path that does not exist yet is the file it would become: the folder it
// would be made in (its links followed) and its name. A path whose last
// symbolic link leads nowhere is the file that link would create.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace wb::platform {

struct FileId {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
  auto operator<=>(const FileId&) const = default;
};

// The identity of what the path names, its links followed: a file, a
// folder, a device or a FIFO. Nothing for a name that is not there.
std::optional<FileId> file_id(const std::filesystem::path& path);
// The same of an open descriptor (standard input or output).
std::optional<FileId> file_id_of_descriptor(int fd);
// What the descriptor is open on, when that is a regular file.
std::optional<FileId> regular_file_id_of_descriptor(int fd);

// Where a write to the path would go: the file that is there (links
// followed), or, for one not made yet, the folder it would be made in and
// its name. Nothing when not even that folder exists.
struct WritePlace {
  std::optional<FileId> file;  // the file that is there
  FileId folder;               // the folder that holds it or would
  std::string name;            // its name in that folder
  std::filesystem::path real;  // the path with its links and dots resolved
  bool operator==(const WritePlace& o) const {
    return file || o.file ? file == o.file : folder == o.folder && name == o.name;
  }
};
std::optional<WritePlace> write_place(const std::filesystem::path& path);

// True when both paths name one file, or would once written (o.wav and
// ./o.wav, a hard or symbolic link and its file, a file reached through a
// second mount).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// True when `path` is the folder `folder` or lies anywhere below it: the
// folders up the path's real form (its links and ".." resolved, so far as
// it exists) are compared with `folder` by identity, so a bind mount or a
// link of the folder is seen as the folder itself. False when `folder`
// does not exist.
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder);

// A file below `folder` (its subfolders too, symbolic links not followed)
// that is the file `id`: the other name of a hard link. Nothing when none
// is found among the first `most` entries.
std::optional<std::filesystem::path> find_file_below(const std::filesystem::path& folder, FileId id,
                                                     std::size_t most = 1'000'000);

// The number of names (hard links) the file has; 0 when it is not there.
std::uint64_t link_count(const std::filesystem::path& path);

}  // namespace wb::platform
