/*
 * Maps real files from a temporary folder and reads them back as strings through mapped_text. One
 * test follows a single mapping through the replacement of its file, a move and a reset; the other
 * covers an empty file, a missing one and a folder.
 */
#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/temp_folder.h"

namespace wb::platform {
namespace {

using MapFolder = platform_test::TempFolder;

std::string mapped_text(const MappedFile& m) {
  return std::string(reinterpret_cast<const char*>(m.bytes().data()), m.bytes().size());
}

TEST(MappedFile, ServesTheFileAndOutlivesItsReplacement) {
  MapFolder dir;
  // The length 16 is given because the bytes hold a NUL: built from the literal alone, the string
  // would end after "pack", at 4 bytes.
  const std::string bytes("pack\0with\xff bytes", 16);
  dir.write("audio", bytes);
  MappedFile m;
  std::string error;
  ASSERT_TRUE(m.map(dir.path() / "audio", error)) << error;
  m.read_ahead();
  EXPECT_EQ(mapped_text(m), bytes);
  // A new file renamed over the old one leaves the mapping as it was.
  dir.write("new", "other");
  std::filesystem::rename(dir.path() / "new", dir.path() / "audio");
  EXPECT_EQ(mapped_text(m), bytes);
  MappedFile moved = std::move(m);
  EXPECT_FALSE(m.mapped());
  EXPECT_TRUE(m.bytes().empty());
  EXPECT_EQ(mapped_text(moved), bytes);
  moved.reset();
  EXPECT_FALSE(moved.mapped());
}

TEST(MappedFile, EmptyFilesMapAndMissingOnesSayWhy) {
  MapFolder dir;
  dir.write("empty", "");
  MappedFile m;
  std::string error;
  ASSERT_TRUE(m.map(dir.path() / "empty", error));
  EXPECT_TRUE(m.mapped());
  EXPECT_TRUE(m.bytes().empty());
  // m still holds the empty file here, so a failed map also has to leave it unmapped.
  EXPECT_FALSE(m.map(dir.path() / "none", error));
  EXPECT_FALSE(m.mapped());
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(m.map(dir.path(), error));
  EXPECT_EQ(error, "not a regular file");
}

}  // namespace
}  // namespace wb::platform
