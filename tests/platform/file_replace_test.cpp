#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

namespace wb::platform {
namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    std::string name = (fs::temp_directory_path() / "wb_save_XXXXXX").string();
    path_ = ::mkdtemp(name.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) out.insert(e.path().filename().string());
    return out;
  }

 private:
  fs::path path_;
};

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::span<const uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

mode_t mode_of(const fs::path& p) {
  struct stat st{};
  ::lstat(p.c_str(), &st);
  return st.st_mode;
}

TEST(FileSave, ANewFileAppearsOnlyAtCommitWithTheUsualPermissions) {
  Folder dir;
  const fs::path file = dir / "out.wav";
  put(file, "old");
  FileSave save;
  std::string error;
  ASSERT_TRUE(save.open(file, error)) << error;
  EXPECT_TRUE(save.replacing());
  ASSERT_TRUE(save.write(std::string_view("....body"), error));
  ASSERT_TRUE(save.write_at(0, as_bytes("HEAD"), error));
  EXPECT_EQ(save.size(), 8u);
  EXPECT_EQ(read(file), "old") << "the old file stays until the commit";
  EXPECT_EQ(save.temporary().parent_path(), dir.path());
  EXPECT_TRUE(is_save_temporary_name(save.temporary().filename().string()));
  ASSERT_TRUE(save.commit(error)) << error;
  EXPECT_EQ(read(file), "HEADbody");
  EXPECT_EQ(dir.names(), std::set<std::string>{"out.wav"});

  // A file that did not exist gets the permissions of any new file.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(save_file_replacing(dir / "new.txt", "x"));
  EXPECT_EQ(mode_of(dir / "new.txt") & 0777, 0666 & ~mask);
}

TEST(FileSave, AFailureOrAKillLeavesTheOldFileOrTheNewOneNeverAPart) {
  struct Case {
    const char* name;
    SaveStep step;
    uint64_t after_bytes;
    bool kill;
    const char* left;      // what the file holds afterwards
    bool temporary_stays;  // a killed save leaves its temporary
    const char* why;
  } cases[] = {
      {"full disk at creation", SaveStep::create, 0, false, "old", false, "No space left on device"},
      {"full disk after 5 bytes", SaveStep::write, 5, false, "old", false, "No space left on device"},
      {"flush fails", SaveStep::sync, 0, false, "old", false, "No space left on device"},
      {"rename fails", SaveStep::rename, 0, false, "old", false, "No space left on device"},
      {"killed while writing", SaveStep::write, 5, true, "old", true, "Operation canceled"},
      {"killed before the flush", SaveStep::sync, 0, true, "old", true, "Operation canceled"},
      {"killed before the rename", SaveStep::rename, 0, true, "old", true, "Operation canceled"},
      {"killed after the rename", SaveStep::folder_sync, 0, true, "new contents", false, "Operation canceled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    put(dir / "list.txt", "old");
    SaveFault fault;
    fault.step = c.step;
    fault.after_bytes = c.after_bytes;
    fault.kill = c.kill;
    set_save_fault(fault);
    std::string why;
    EXPECT_FALSE(save_file_replacing(dir / "list.txt", "new contents", &why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(read(dir / "list.txt"), c.left);
    EXPECT_EQ(dir.names().size(), c.temporary_stays ? 2u : 1u);
    // The next start clears what the dead save left; the file is untouched.
    EXPECT_EQ(clear_stale_temporaries(dir.path()), c.temporary_stays ? 1 : 0);
    EXPECT_EQ(dir.names(), std::set<std::string>{"list.txt"});
    EXPECT_EQ(read(dir / "list.txt"), c.left);
    // The fault was used up: the next save goes through.
    EXPECT_TRUE(save_file_replacing(dir / "list.txt", "again"));
    EXPECT_EQ(read(dir / "list.txt"), "again");
  }
}

TEST(FileSave, FaultCanWaitForALaterSave) {
  Folder dir;
  SaveFault fault;
  fault.skip_saves = 1;
  set_save_fault(fault);
  EXPECT_TRUE(save_file_replacing(dir / "a", "1"));
  EXPECT_FALSE(save_file_replacing(dir / "b", "2"));
  EXPECT_TRUE(save_file_replacing(dir / "c", "3"));
  EXPECT_EQ(dir.names(), (std::set<std::string>{"a", "c"}));
}

TEST(FileSave, ALinkIsFollowedAndStays) {
  Folder dir;
  fs::create_directory(dir / "real");
  put(dir / "real" / "target.txt", "old");
  fs::create_symlink("real/target.txt", dir / "link.txt");
  ASSERT_TRUE(save_file_replacing(dir / "link.txt", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read(dir / "real" / "target.txt"), "new");

  SaveFault fault;
  set_save_fault(fault);
  EXPECT_FALSE(save_file_replacing(dir / "link.txt", "lost"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read(dir / "real" / "target.txt"), "new");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"link.txt", "real"}));
  EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "target.txt");

  // A link to a file not made yet makes that file.
  fs::create_symlink("real/later.txt", dir / "dangling");
  ASSERT_TRUE(save_file_replacing(dir / "dangling", "made"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(read(dir / "real" / "later.txt"), "made");
}

TEST(FileSave, WhatIsNotARegularFileIsWrittenWhereItIsAndNeverRemoved) {
  std::string error;
  {
    // The device is written to and fails as a full disk does.
    FileSave save;
    ASSERT_TRUE(save.open("/dev/full", error)) << error;
    EXPECT_FALSE(save.replacing());
    EXPECT_FALSE(save.write(std::string_view("x"), error));
    EXPECT_EQ(error, "No space left on device");
  }
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/full")));
  {
    FileSave save;
    ASSERT_TRUE(save.open("/dev/null", error)) << error;
    ASSERT_TRUE(save.write(std::string_view("xyz"), error));
    EXPECT_TRUE(save.seekable());
    EXPECT_TRUE(save.write_at(0, as_bytes("a"), error));
    EXPECT_TRUE(save.commit(error)) << error;
  }
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/null")));

  Folder dir;
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = read(fifo); });
  {
    FileSave save;
    ASSERT_TRUE(save.open(fifo, error)) << error;
    EXPECT_FALSE(save.replacing());
    EXPECT_FALSE(save.seekable());
    ASSERT_TRUE(save.write(std::string_view("streamed"), error));
    EXPECT_FALSE(save.write_at(0, as_bytes("S"), error));
    EXPECT_EQ(error, "Illegal seek");
    // Given up, not committed: still no removal.
  }
  reader.join();
  EXPECT_EQ(got, "streamed");
  EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));
  EXPECT_EQ(dir.names(), std::set<std::string>{"pipe"});
}

TEST(FileSave, PathsThatCannotBeWritten) {
  Folder dir;
  fs::create_directory(dir / "sub");
  std::string why;
  EXPECT_FALSE(save_file_replacing(dir / "missing" / "a.txt", "x", &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_FALSE(save_file_replacing(dir / "sub", "x", &why));
  EXPECT_EQ(why, "Is a directory");
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
  // A name as long as the system allows still has room for its temporary.
  const std::string longest(255, 'n');
  EXPECT_TRUE(save_file_replacing(dir / longest, "x", &why)) << why;
  EXPECT_EQ(read(dir / longest), "x");
}

TEST(StaleTemporaries, OnlyThoseOfGoneProcessesAreRemoved) {
  Folder dir;
  // A process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), self = std::to_string(::getpid());
  put(dir / (".a.txt.wbtmp." + gone + ".Ab12Cd"), "stale");
  put(dir / ".b.txt.wbtmp.1.Ab12Cd", "init still runs");
  put(dir / ("." + std::string("c.txt.wbtmp.") + self + ".zzzzzz"), "left by this process");
  put(dir / ("d.txt.wbtmp." + gone + ".Ab12Cd"), "no leading dot: a user's file");
  put(dir / (".e.txt.wbtmp." + gone + ".Ab12"), "random part too short");
  put(dir / ".i.txt.wbtmp.123456789012345678901234567890.Ab12Cd", "no process has such a number");
  fs::create_directory(dir / (".f.wbtmp." + gone + ".Ab12Cd"));
  fs::create_symlink("d.txt.wbtmp." + gone + ".Ab12Cd", dir / (".g.wbtmp." + gone + ".Ab12Cd"));
  FileSave open_here;
  std::string error;
  ASSERT_TRUE(open_here.open(dir / "h.txt", error));

  EXPECT_EQ(clear_stale_temporaries(dir.path()), 2);
  EXPECT_FALSE(fs::exists(dir / (".a.txt.wbtmp." + gone + ".Ab12Cd")));
  EXPECT_FALSE(fs::exists(dir / (".c.txt.wbtmp." + self + ".zzzzzz")));
  EXPECT_EQ(dir.names().size(), 7u);
  EXPECT_TRUE(fs::exists(open_here.temporary())) << "a save under way is not stale";
  EXPECT_EQ(clear_stale_temporaries(dir / "no such folder"), 0);

  struct Name {
    const char* name;
    bool temporary;
  } names[] = {{".x.wbtmp.12.abcdef", true},  {".wbtmp.12.abcdef", false}, {".x.wbtmp..abcdef", false},
               {".x.wbtmp.12.abc-ef", false}, {"x.wbtmp.12.abcdef", false}, {".x.wbtmp.12abcdef", false},
               {".x.txt", false}};
  for (const Name& n : names) EXPECT_EQ(is_save_temporary_name(n.name), n.temporary) << n.name;
}

}  // namespace
}  // namespace wb::platform
