// A fresh temporary folder, removed with everything in it on destruction.
#pragma once

#include <filesystem>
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

}  // namespace wb::testkit
