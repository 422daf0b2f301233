#pragma once
// A private copy of a start folder for a test or a benchmark that may
// change files in it. The recorded pack (alt/audio8/audio, hundreds of MB),
// which the program only maps for reading, is hard-linked when the file
// system allows.
#include <filesystem>
#include <system_error>

namespace wb::testkit {

inline void copy_start_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  const fs::path pack = fs::path("alt") / "audio8" / "audio";
  fs::create_directories(to);
  for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), from);
    const fs::path dest = to / rel;
    if (it->is_directory()) {
      fs::create_directories(dest);
      continue;
    }
    std::error_code ec;
    if (rel == pack) fs::create_hard_link(it->path(), dest, ec);
    if (rel != pack || ec) fs::copy(it->path(), dest);
  }
}

}  // namespace wb::testkit
