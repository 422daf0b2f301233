#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/platform/temp_folder.h"
#include "text/cp1251.h"

namespace wb::platform {
namespace {

namespace fs = std::filesystem;
using Folder = platform_test::TempFolder;

TEST(RegularFile, TellsWhatThePathIsWithoutWaitingOnIt) {
  Folder dir;
  dir.write("text.txt", std::string("a\0b", 3));
  dir.write("empty.txt", "");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: a plain open would wait
  fs::create_symlink(dir / "text.txt", dir / "link");
  fs::create_symlink(dir / "gone", dir / "dangling");
  fs::create_symlink(dir / "fifo", dir / "link to fifo");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string sock_path = (dir / "socket").string();
  ASSERT_LT(sock_path.size(), sizeof a.sun_path);
  std::memcpy(a.sun_path, sock_path.c_str(), sock_path.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);

  struct Case {
    fs::path path;
    FileOpen state;
    std::int64_t size;
    int error;
    SpecialFile special;
  } cases[] = {
      {dir / "text.txt", FileOpen::regular, 3, 0, SpecialFile::none},
      {dir / "empty.txt", FileOpen::regular, 0, 0, SpecialFile::none},
      {dir / "link", FileOpen::regular, 3, 0, SpecialFile::none},
      {dir / "folder", FileOpen::folder, 0, 0, SpecialFile::folder},
      {dir / "fifo", FileOpen::not_regular, 0, 0, SpecialFile::fifo},
      {dir / "link to fifo", FileOpen::not_regular, 0, 0, SpecialFile::fifo},
      {dir / "socket", FileOpen::not_regular, 0, ENXIO, SpecialFile::socket},
      {"/dev/null", FileOpen::not_regular, 0, 0, SpecialFile::char_device},
      {dir / "missing", FileOpen::failed, 0, ENOENT, SpecialFile::none},
      {dir / "dangling", FileOpen::failed, 0, ENOENT, SpecialFile::none},
      {dir / "text.txt" / "below a file", FileOpen::failed, 0, ENOTDIR, SpecialFile::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    RegularFile f;
    EXPECT_EQ(f.open(c.path), c.state);
    EXPECT_EQ(f.state(), c.state);
    EXPECT_EQ(f.is_open(), c.state == FileOpen::regular) << "only a regular file is kept open";
    EXPECT_EQ(f.size(), c.size);
    EXPECT_EQ(f.error(), c.error);
    EXPECT_EQ(f.special(), c.special);
  }
  ::close(sock);

  // What is read is what was checked: the bytes, NULs and all.
  RegularFile f;
  ASSERT_EQ(f.open(dir / "link"), FileOpen::regular);
  std::string bytes = "old";
  EXPECT_EQ(f.read_all(bytes, 100), ReadEnd::whole);
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  EXPECT_EQ(f.read_all(bytes, 100), ReadEnd::whole) << "read again from the start";
  EXPECT_EQ(bytes, std::string("a\0b", 3));
}

TEST(RegularFile, ReadsWholeOrRefusesWholeAtTheLimit) {
  Folder dir;
  const std::string ten = "0123456789";
  dir.write("ten.txt", ten);
  struct Case {
    const char* name;
    std::string after_open;  // appended between the open and the read
    bool cut_to_four;        // the file is cut short instead
    std::int64_t limit;
    ReadEnd end;
    std::string bytes;
  } cases[] = {
      {"exactly the limit", "", false, 10, ReadEnd::whole, ten},
      {"one byte over", "", false, 9, ReadEnd::too_large, ""},
      {"grew after the open: all of it", std::string(5000, 'x'), false, 1 << 20, ReadEnd::whole,
       ten + std::string(5000, 'x')},
      {"grew to exactly the limit", "ab", false, 12, ReadEnd::whole, ten + "ab"},
      {"grew past the limit", "abc", false, 12, ReadEnd::too_large, ""},
      {"cut short after the open", "", true, 10, ReadEnd::whole, "0123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("ten.txt", ten);
    RegularFile f;
    ASSERT_EQ(f.open(dir / "ten.txt"), FileOpen::regular);
    ASSERT_EQ(f.size(), 10);
    if (!c.after_open.empty()) std::ofstream(dir / "ten.txt", std::ios::binary | std::ios::app) << c.after_open;
    if (c.cut_to_four) fs::resize_file(dir / "ten.txt", 4);
    std::string bytes = "stale";
    EXPECT_EQ(f.read_all(bytes, c.limit), c.end);
    EXPECT_EQ(bytes, c.bytes);
  }
  // Nothing open: a failed read, not a crash.
  RegularFile none;
  std::string bytes;
  EXPECT_EQ(none.read_all(bytes, 10), ReadEnd::failed);
  EXPECT_EQ(none.error(), EBADF);
}

// A file that grows with use is never read whole past its bound: the tail
// from a line start, or nothing; the box names the file either way. Below
// the bound it is read whole, without a box.
TEST(GrowingFile, ReadsATailOrRefusesPastItsBoundAndSaysSo) {
  Folder dir;
  RecordingMessageBoxHost boxes;
  set_message_box_host(&boxes);
  dir.write("small.txt", "one\ntwo\n");
  dir.write("log.txt", "first line\nsecond line\nthird\n");  // 29 bytes
  struct Case {
    const char* name;
    Overgrown how;
    std::int64_t limit;
    std::optional<std::string> bytes;
    std::string box;  // empty: none
  };
  const std::vector<Case> cases = {
      {"small.txt", Overgrown::tail, 100, "one\ntwo\n", ""},
      {"small.txt", Overgrown::refuse, 8, "one\ntwo\n", ""},  // exactly the bound
      {"log.txt", Overgrown::tail, 15, "third\n", ": only its last 15 bytes are read."},
      {"log.txt", Overgrown::refuse, 15, std::nullopt, ": it is not read."},
      {"missing.txt", Overgrown::tail, 15, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    boxes.clear();
    EXPECT_EQ(read_growing_file(dir / c.name, c.how, c.limit), c.bytes);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.calls.empty());
      continue;
    }
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, cp1251::utf8_to_utf16((dir / c.name).string()) + u" is larger than 15 bytes" +
                                       cp1251::utf8_to_utf16(c.box));
  }
  // The made-when-missing open of such a file refuses it past the bound,
  // named once, with EINVAL (the callers' "named already").
  boxes.clear();
  errno = 0;
  EXPECT_EQ(open_own_file_made(dir / "log.txt", 28), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(boxes.calls.size(), 1u);
  std::FILE* f = open_own_file_made(dir / "new.txt", 28);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::is_regular_file(dir / "new.txt"));
  // A file of gigabytes (sparse: no room taken) gives its tail at once.
  boxes.clear();
  const fs::path big = dir / "big.log";
  std::ofstream(big) << "old\n";
  fs::resize_file(big, std::uintmax_t{3} << 30);
  std::ofstream(big, std::ios::app) << "\nlast search\n";
  const auto tail = read_growing_file(big, Overgrown::tail, 1 << 20);
  ASSERT_TRUE(tail);
  EXPECT_EQ(*tail, "last search\n");  // from the line start within the last MiB
  EXPECT_EQ(boxes.calls.size(), 1u);
  set_message_box_host(nullptr);
}

}  // namespace
}  // namespace wb::platform
