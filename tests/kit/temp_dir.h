// A fresh temporary folder, removed with everything in it on destruction.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wb::testkit {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to a file below the folder, creating folders on the way.
  std::filesystem::path write(const std::filesystem::path& rel, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// A file's bytes, whole; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& p);

}  // namespace wb::testkit
