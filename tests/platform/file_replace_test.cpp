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

// ------------------------------------------------------------ stdio stream

TEST(SaveStream, PrintedBytesReplaceTheFileAtTheCloseOnly) {
  Folder dir;
  put(dir / "report.txt", "old");
  std::FILE* f = open_save_stream(dir / "report.txt");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "%s %d\r\n", "words", 42);
  std::fflush(f);
  EXPECT_EQ(read(dir / "report.txt"), "old") << "the old file stays until the close";
  // What was written can be read back and written over, as in "wb+".
  std::rewind(f);
  char head[6] = {};
  ASSERT_EQ(std::fread(head, 1, 5, f), 5u);
  EXPECT_STREQ(head, "words");
  std::fseek(f, 0, SEEK_SET);
  std::fputs("W", f);
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), 10);
  ASSERT_EQ(std::fclose(f), 0);
  EXPECT_EQ(read(dir / "report.txt"), "Words 42\r\n");
  EXPECT_EQ(dir.names(), std::set<std::string>{"report.txt"});
}

TEST(SaveStream, AFailedWriteOrAKillKeepsTheOldFileAndTheCloseSaysSo) {
  struct Case {
    const char* name;
    SaveStep step;
    bool kill;
    int close_errno;
    bool temporary_stays;
  } cases[] = {
      {"full disk while writing", SaveStep::write, false, ENOSPC, false},
      {"flush fails at the close", SaveStep::sync, false, ENOSPC, false},
      {"rename fails at the close", SaveStep::rename, false, ENOSPC, false},
      {"killed while writing", SaveStep::write, true, ECANCELED, true},
      {"killed before the rename", SaveStep::rename, true, ECANCELED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    put(dir / "FREQ.txt", "old list");
    SaveFault fault;
    fault.step = c.step;
    fault.after_bytes = 3;
    fault.kill = c.kill;
    set_save_fault(fault);
    std::FILE* f = open_save_stream(dir / "FREQ.txt");
    ASSERT_NE(f, nullptr);
    // More than the stream's buffer, so that writes happen before the close.
    const std::string line(5000, 'x');
    for (int i = 0; i < 4; ++i) std::fputs(line.c_str(), f);
    errno = 0;
    EXPECT_EQ(std::fclose(f), EOF);
    EXPECT_EQ(errno, c.close_errno);
    EXPECT_EQ(read(dir / "FREQ.txt"), "old list");
    EXPECT_EQ(dir.names().size(), c.temporary_stays ? 2u : 1u);
  }
}

TEST(SaveStream, ARelativeNameStaysTheSameFileWhenTheCurrentFolderChanges) {
  Folder dir;
  fs::create_directory(dir / "texts");
  const fs::path here = fs::current_path();
  fs::current_path(dir / "texts");
  std::FILE* f = open_save_stream("RESULT_a.txt");
  fs::current_path(here);
  ASSERT_NE(f, nullptr);
  std::fputs("result", f);
  ASSERT_EQ(std::fclose(f), 0);
  EXPECT_EQ(read(dir / "texts" / "RESULT_a.txt"), "result");
  EXPECT_FALSE(fs::exists(here / "RESULT_a.txt"));

  errno = 0;
  EXPECT_EQ(open_save_stream(dir / "missing" / "a.txt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

// ------------------------------------------------------------ appends

TEST(AppendFileReplacing, AddsAtTheEndOrLeavesTheFileWhole) {
  Folder dir;
  std::string why;
  ASSERT_TRUE(append_file_replacing(dir / "csdate.txt", "first\r\n", &why)) << why;
  ASSERT_TRUE(append_file_replacing(dir / "csdate.txt", "second\r\n", &why)) << why;
  EXPECT_EQ(read(dir / "csdate.txt"), "first\r\nsecond\r\n");

  for (SaveStep step : {SaveStep::create, SaveStep::write, SaveStep::sync, SaveStep::rename}) {
    SCOPED_TRACE(int(step));
    for (bool kill : {false, true}) {
      SaveFault fault;
      fault.step = step;
      fault.after_bytes = 9;  // the old bytes and a part of the new line
      fault.kill = kill;
      set_save_fault(fault);
      EXPECT_FALSE(append_file_replacing(dir / "csdate.txt", "third\r\n", &why));
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(read(dir / "csdate.txt"), "first\r\nsecond\r\n");
      clear_stale_temporaries(dir.path());
    }
  }
  EXPECT_EQ(dir.names(), std::set<std::string>{"csdate.txt"});

  // What cannot be read as a file is never replaced by what was added.
  fs::create_directory(dir / "folder.txt");
  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
  int err = 0;
  EXPECT_FALSE(append_file_replacing(dir / "folder.txt", "x", &why, &err));
  EXPECT_EQ(err, EINVAL);
  EXPECT_FALSE(append_file_replacing(dir / "pipe.txt", "x", &why, &err));
  EXPECT_EQ(err, EINVAL);
  EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
  EXPECT_TRUE(S_ISFIFO(mode_of(dir / "pipe.txt")));
}

TEST(AppendLogRecord, ACutWriteIsTakenBackAndAKilledOneCutAtTheNextAppend) {
  Folder dir;
  const fs::path log = dir / "s1" / "дума.txt";
  fs::create_directory(dir / "s1");
  std::string why;
  ASSERT_TRUE(append_log_record(log, "a 1\r\n", &why)) << why;
  ASSERT_TRUE(append_log_record(log, "b 2\r\n", &why)) << why;
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\n");

  // A full disk after two bytes: nothing of the record stays.
  SaveFault fault;
  fault.after_bytes = 2;
  set_save_fault(fault);
  EXPECT_FALSE(append_log_record(log, "c 3\r\n", &why));
  EXPECT_EQ(why, "No space left on device");
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\n");

  // Killed after two bytes: the torn tail stays until the next append,
  // which cuts it before it writes.
  fault.kill = true;
  set_save_fault(fault);
  EXPECT_FALSE(append_log_record(log, "c 3\r\n", &why));
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\nc ");
  ASSERT_TRUE(append_log_record(log, "d 4\r\n", &why)) << why;
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\nd 4\r\n");

  // A file that is nothing but a torn line is emptied first; a long one
  // too, past the read buffer.
  put(dir / "torn.txt", std::string(10000, 't'));
  ASSERT_TRUE(append_log_record(dir / "torn.txt", "e 5\r\n", &why));
  EXPECT_EQ(read(dir / "torn.txt"), "e 5\r\n");
  put(dir / "long.txt", "kept\n" + std::string(10000, 't'));
  ASSERT_TRUE(append_log_record(dir / "long.txt", "f 6\r\n", &why));
  EXPECT_EQ(read(dir / "long.txt"), "kept\nf 6\r\n");

  fault = SaveFault{};
  fault.step = SaveStep::create;
  set_save_fault(fault);
  EXPECT_FALSE(append_log_record(log, "g 7\r\n", &why));
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\nd 4\r\n");
  EXPECT_FALSE(append_log_record(dir / "s1", "x\r\n", &why)) << "a folder is no log";
  EXPECT_FALSE(append_log_record(dir / "missing" / "a.txt", "x\r\n", &why));
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
}  // namespace wb::platform
