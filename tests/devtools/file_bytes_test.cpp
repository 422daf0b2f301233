#include "devtools/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

// Every byte value, in a file longer than one read of the rest loop, and
// an empty file: read exactly, whatever the output held before.
TEST(ReadWholeFile, ReadsEveryByteOfFilesOfAnySize) {
  testkit::TempDir dir;
  std::string big;
  for (size_t i = 0; i < 200'001; ++i) big += char((i * 7 + i / 256) & 0xFF);
  for (const std::string& bytes : {big, std::string("\0\r\n\x1A", 4), std::string()}) {
    SCOPED_TRACE(bytes.size());
    const auto file = dir.write("f.bin", bytes);
    std::string out = "left from before";
    ASSERT_TRUE(read_whole_file(file, out));
    EXPECT_EQ(out, bytes);
  }
}

// A file whose size the system does not give (0 for a /proc file) is read
// to its end all the same.
TEST(ReadWholeFile, ReadsFilesThatCannotBeSized) {
  std::string out;
  ASSERT_TRUE(read_whole_file("/proc/self/status", out));
  EXPECT_NE(out.find("Name:"), std::string::npos);
  EXPECT_EQ(out.back(), '\n');
}

TEST(ReadWholeFile, MissingFileFailsWithItsReason) {
  testkit::TempDir dir;
  std::string out;
  errno = 0;
  EXPECT_FALSE(read_whole_file(dir.path() / "none.txt", out));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace wb
