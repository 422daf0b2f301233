#include "murcli/file_reading.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "murcli/unicode_text.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

namespace fs = std::filesystem;

// A file of the given size that takes no room on the disk.
fs::path sparse_file(const testkit::TempDir& dir, const std::string& name, std::int64_t size) {
  const fs::path path = dir.write(name, "");
  fs::resize_file(path, static_cast<std::uintmax_t>(size));
  return path;
}

// Every kind of name the checked read meets, each named for what it is;
// none waits (a FIFO without a writer) or grows (a device).
TEST(CheckedRead, ReadsOnlyRegularFilesUpToTheirLimit) {
  testkit::TempDir dir;
  const fs::path text = dir.write("text.txt", "Текст.");
  const fs::path fifo = dir.path() / "fifo.dic";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero.dic");
  fs::create_symlink(text, dir.path() / "link.txt");
  fs::create_directory(dir.path() / "folder.dic");
  const fs::path at_limit = sparse_file(dir, "at.dic", 1000), over = sparse_file(dir, "over.dic", 1001);
  struct Case {
    fs::path path;
    FileProblem problem;
    std::string bytes;
  };
  const Case cases[] = {
      {text, FileProblem::none, "Текст."},
      {dir.path() / "link.txt", FileProblem::none, "Текст."},
      {at_limit, FileProblem::none, std::string(1000, '\0')},
      {over, FileProblem::too_large, ""},
      {fifo, FileProblem::not_regular, ""},
      {dir.path() / "zero.dic", FileProblem::device, ""},
      {"/dev/null", FileProblem::device, ""},
      {dir.path() / "folder.dic", FileProblem::folder, ""},
      {dir.path() / "none.dic", FileProblem::not_found, ""},
      {dir.path() / "text.txt" / "below", FileProblem::not_found, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string bytes = "old";
    EXPECT_EQ(read_regular_file(c.path.string(), 1000, bytes), c.problem);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(check_regular_file(c.path.string(), 1000), c.problem);
  }
}

TEST(CheckedRead, MessagesNameTheFileAndTheLimit) {
  EXPECT_EQ(problem_message("Input file", FileProblem::too_large, kTextFileLimit, "/a/big.txt"),
            "Input file is too large (over 256 MiB): big.txt");
  EXPECT_EQ(problem_message("List file", FileProblem::device, kSideFileLimit, "/dev/zero"), "List file is a device: zero");
  EXPECT_EQ(problem_message("Configuration file", FileProblem::not_regular, kConfigFileLimit, "m.cfg"),
            "Configuration file is not a regular file: m.cfg");
  EXPECT_EQ(problem_message("Input file", FileProblem::not_found, kTextFileLimit, "/no/"), "Input file not found");
  EXPECT_EQ(problem_text(FileProblem::too_large, kConfigFileLimit), "is too large (over 1 MiB)");
}

// A list's lines are file names: each non-empty line as it is, in any of
// the list encodings; a line longer than a path can be refuses the list.
TEST(ListFile, NamesOfTheLines) {
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : std::u16string(u"а.txt\r\n\r\nб.txt")) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  const std::string longest(kLongestPath, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    FileProblem problem;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {"lines", "a.txt\r\n\r\n b.txt \nc.txt", FileProblem::none, {u"a.txt", u" b.txt ", u"c.txt"}},
      {"UTF-16", utf16, FileProblem::none, {u"а.txt", u"б.txt"}},
      {"empty", "", FileProblem::none, {}},
      {"the longest path", "x\n" + longest + "\n", FileProblem::none, {u"x", utf8_to_utf16(longest)}},
      {"longer", "x\n" + longest + "b\n", FileProblem::long_line, {}},
      {"longer in letters of two bytes", utf16_to_utf8(std::u16string(kLongestPath / 2 + 1, u'ж')),
       FileProblem::long_line, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> names{u"before"};
    EXPECT_EQ(list_file_names(c.bytes, names), c.problem);
    std::vector<std::u16string> expected{u"before"};
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(names, expected);
  }
}

// The guard's verdict is that of a plain scan, however the bytes are cut.
TEST(ListFile, GuardDoesNotDependOnBlocks) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const int runs = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < runs; ++r) {
      const size_t len = rng() % 2 ? rng() % 40 : ListLineGuard::kRunLimit - 20 + rng() % 40;
      bytes += std::string(len, 'a') + (rng() % 2 ? "\n" : "\r");
    }
    size_t run = 0;
    bool plain_ok = true;
    for (char c : bytes) {
      run = c == '\n' || c == '\r' ? 0 : run + 1;
      if (run > ListLineGuard::kRunLimit) plain_ok = false;
    }
    ListLineGuard guard;
    bool ok = true;
    for (size_t at = 0; at < bytes.size();) {
      const size_t n = std::min(bytes.size() - at, size_t(1 + rng() % 5000));
      ok = guard.take(std::string_view(bytes).substr(at, n));
      at += n;
    }
    EXPECT_EQ(ok, plain_ok) << "round " << round;
  }
}

// A list may come from a pipe that a program writes ("<(...)", "|"):
// read while its writer writes, within the list's limits. A FIFO made in a
// folder may never be written: refused at once, as for every other file.
// A device is never read.
TEST(ListFile, ReadFromAPipeWithinItsLimits) {
  testkit::TempDir dir;
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "file" + std::to_string(i) + ".txt\n";
  {
    testkit::PipeWithWriter pipe(many);
    std::vector<std::u16string> names;
    EXPECT_EQ(read_list_file(pipe.path(), names), FileProblem::none);
    ASSERT_EQ(names.size(), 20000u);
    EXPECT_EQ(names.back(), u"file19999.txt");
  }
  {
    // Without a line break: refused as soon as no path can be that long,
    // not after the whole 8 MB.
    testkit::PipeWithWriter pipe(std::string(8 << 20, 'a'));
    std::vector<std::u16string> names;
    EXPECT_EQ(read_list_file(pipe.path(), names), FileProblem::long_line);
    EXPECT_TRUE(names.empty());
  }
  {
    testkit::PipeWithWriter pipe(std::string(kSideFileLimit + 100, '\n'));
    std::vector<std::u16string> names;
    EXPECT_EQ(read_list_file(pipe.path(), names), FileProblem::too_large);
  }
  {
    // Line breaks only: no name to read.
    testkit::PipeWithWriter pipe("\r\n\n\n");
    std::vector<std::u16string> names;
    EXPECT_EQ(read_list_file(pipe.path(), names), FileProblem::no_names);
  }
  const testkit::FifoWithoutWriter fifo(dir.path() / "names");
  std::vector<std::u16string> names;
  EXPECT_EQ(read_list_file(fifo.path().string(), names), FileProblem::not_regular);
  EXPECT_FALSE(fifo.stuck());
  EXPECT_EQ(read_list_file("/dev/zero", names), FileProblem::device);
  const fs::path big = sparse_file(dir, "big.lst", kSideFileLimit + 1);
  EXPECT_EQ(read_list_file(big.string(), names), FileProblem::too_large);
  EXPECT_EQ(read_list_file((dir.path() / "none.lst").string(), names), FileProblem::not_found);
  EXPECT_EQ(read_list_file(dir.write("empty.lst", "").string(), names), FileProblem::no_names);
  EXPECT_EQ(read_list_file(dir.write("blank.lst", "\r\n\r\n").string(), names), FileProblem::no_names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(problem_message("List file", FileProblem::no_names, kSideFileLimit, "empty.lst"),
            "List file holds no file names: empty.lst");
}

TEST(FileIdentity, SameFileByAnyNameAndOnlyRegularFiles) {
  testkit::TempDir dir;
  const fs::path a = dir.write("a.txt", "a"), b = dir.write("b.txt", "b");
  fs::create_symlink(a, dir.path() / "link.txt");
  fs::create_hard_link(a, dir.path() / "hard.txt");
  ASSERT_TRUE(identity_of(a.string()));
  EXPECT_EQ(identity_of((dir.path() / "." / "a.txt").string()), identity_of(a.string()));
  EXPECT_EQ(identity_of((dir.path() / "link.txt").string()), identity_of(a.string()));
  EXPECT_EQ(identity_of((dir.path() / "hard.txt").string()), identity_of(a.string()));
  EXPECT_NE(identity_of(b.string()), identity_of(a.string()));
  EXPECT_FALSE(identity_of((dir.path() / "none").string()));
  EXPECT_FALSE(identity_of("/dev/null"));
  EXPECT_FALSE(identity_of(dir.path().string()));
  const int fd = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(identity_of_descriptor(fd), identity_of(a.string()));
  ::close(fd);
}

}  // namespace
}  // namespace wb::murcli
