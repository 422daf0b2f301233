/*
 * Runs file saves against a real file system and checks what is left after success, failure and a
 * simulated kill. Most tests follow one path: put old contents in a fresh folder, arm a fault with
 * set_save_fault, save, then compare the error text, the file's bytes and the set of names in the
 * folder, where a stray temporary would show up. The armed fault and the record of folders already
 * cleared outlive a single save, so a fault has to be armed just before the save meant to meet it,
 * and disarmed if that save does not use it up.
 */
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace wb::platform {
namespace {

namespace fs = std::filesystem;

using Folder = platform_test::TempFolder;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected text and not as an error. On a pipe this blocks until the writing end is
// closed.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary object, so it is flushed and closed at the end of the statement and
// the bytes are there for the next line. An existing file is truncated and keeps its inode,
// permissions and links.
void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The span borrows the text's memory and owns nothing; the callers pass string literals, which
// live as long as the program.
std::span<const uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Uses lstat, so a symbolic link is reported as itself and not as its target. The result holds the
// file type as well as the permissions, hence the masks at the callers. If the call fails the
// zeroed struct gives 0, which matches no file type.
mode_t mode_of(const fs::path& p) {
  struct stat st{};
  ::lstat(p.c_str(), &st);
  return st.st_mode;
}

// Tells a file written in place from one that was replaced: a rename brings in the temporary's
// inode, while an in-place write keeps the old one.
ino_t inode_of(const fs::path& p) {
  struct stat st{};
  ::lstat(p.c_str(), &st);
  return st.st_ino;
}

TEST(FileSave, ANewFileAppearsOnlyAtCommitWithTheUsualPermissions) {
  Folder dir;
  const fs::path file = dir / "out.wav";
  put(file, "old");
  FileSave save;
  std::string error;
  ASSERT_TRUE(save.open(file, error)) << error;
  EXPECT_TRUE(save.replacing());
  // Eight bytes go in, then write_at overwrites the first four: "....body" becomes "HEADbody" and
  // the size stays 8. This is how a header can be filled in once the body is known.
  ASSERT_TRUE(save.write(std::string_view("....body"), error));
  ASSERT_TRUE(save.write_at(0, as_bytes("HEAD"), error));
  EXPECT_EQ(save.size(), 8u);
  EXPECT_EQ(read(file), "old") << "the old file stays until the commit";
  // A rename works only within one file system, so the temporary has to lie in the target's own
  // folder.
  EXPECT_EQ(save.temporary().parent_path(), dir.path());
  EXPECT_TRUE(is_save_temporary_name(save.temporary().filename().string()));
  ASSERT_TRUE(save.commit(error)) << error;
  EXPECT_EQ(read(file), "HEADbody");
  EXPECT_EQ(dir.names(), std::set<std::string>{"out.wav"});

  // A file that did not exist gets the permissions of any new file.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // The process mask can only be read by setting it, so the two calls above change it and put it
  // back at once. With a mask of 022 the expected mode is 0666 & ~022 = 0644.
  ASSERT_TRUE(save_file_replacing(dir / "new.txt", "x"));
  EXPECT_EQ(mode_of(dir / "new.txt") & 0777, 0666 & ~mask);
}

TEST(FileSave, AFailureOrAKillLeavesTheOldFileOrTheNewOneNeverAPart) {
  // Each row is one fault and the state it must leave. The last row shows that a false return does
  // not prove the old contents are still there: a kill after the rename reports failure with the
  // new file already in place.
  struct Case {
    const char* name;
    SaveStep step;
    // How many bytes a write fault lets through first: 5 of the 12 in "new contents", so the
    // temporary is cut in the middle.
    uint64_t after_bytes;
    // True makes the save stop as a dead process would, without removing its temporary, and report
    // "Operation canceled" instead of the disk error.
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
    // Two names are the file and the abandoned temporary; one is the file alone. The temporary
    // carries this process's own number, yet the clearing below must still take it, as no open
    // save owns it.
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
  // Counts the saves let through before the fault strikes. With 1, "a" is saved, "b" fails, and
  // "c" finds the fault spent.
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
  // The link's text is relative to the folder that holds the link, not to the current folder, so
  // the save has to resolve it from there.
  fs::create_symlink("real/target.txt", dir / "link.txt");
  ASSERT_TRUE(save_file_replacing(dir / "link.txt", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read(dir / "real" / "target.txt"), "new");

  // A fault left at its defaults is enough to make the next save fail.
  SaveFault fault;
  set_save_fault(fault);
  EXPECT_FALSE(save_file_replacing(dir / "link.txt", "lost"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read(dir / "real" / "target.txt"), "new");
  // Neither the link's folder nor, on the next line, the target's folder may hold a temporary
  // after the failure.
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
    // /dev/full can be opened for writing, but each write to it fails with ENOSPC, so the real
    // error path runs here with no armed fault.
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
    // /dev/null accepts seeks, so write_at succeeds on it, unlike on the pipe further down.
    EXPECT_TRUE(save.seekable());
    EXPECT_TRUE(save.write_at(0, as_bytes("a"), error));
    EXPECT_TRUE(save.commit(error)) << error;
  }
  EXPECT_TRUE(S_ISCHR(mode_of("/dev/null")));

  Folder dir;
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // Opening a pipe for writing needs a reader at the other end, so the reader runs in its own
  // thread and is started before the save opens the pipe.
  std::thread reader([&] { got = read(fifo); });
  {
    // The inner block matters: the reader sees the end of its input only when the save is
    // destroyed and closes the pipe. Joining inside the block would wait for ever, and got may be
    // looked at only after the join.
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
  // The save does not create missing folders; the error of the failed creation comes back as text.
  EXPECT_FALSE(save_file_replacing(dir / "missing" / "a.txt", "x", &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_FALSE(save_file_replacing(dir / "sub", "x", &why));
  EXPECT_EQ(why, "Is a directory");
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
  // A name as long as the system allows still has room for its temporary.
  const std::string longest(255, 'n');
  // The temporary's name adds a leading dot, ".wbtmp.", a process number and a random part, so
  // with 255 characters already used it has to drop a part of the original name to fit.
  EXPECT_TRUE(save_file_replacing(dir / longest, "x", &why)) << why;
  EXPECT_EQ(read(dir / longest), "x");
}

TEST(FileSave, ReplacedFilesKeepTheirPermissions) {
  Folder dir;
  // The temporary is a new file that takes the old one's place, so the old permissions have to be
  // carried over to it, or each save would reset them.
  for (mode_t mode : {0600, 0640, 0755}) {
    // The trace prints the mode in decimal: 0640 appears as 416.
    SCOPED_TRACE(mode);
    put(dir / "list.txt", "old");
    ASSERT_EQ(::chmod((dir / "list.txt").c_str(), mode), 0);
    ASSERT_TRUE(save_file_replacing(dir / "list.txt", "new"));
    EXPECT_EQ(mode_of(dir / "list.txt") & 07777, mode);
    EXPECT_EQ(read(dir / "list.txt"), "new");
  }
}

TEST(FileSave, AFileTheUserMayNotWriteIsRefusedAndStaysAsItWas) {
  Folder dir;
  put(dir / "protected.wav", "old");
  // Renaming over a file needs write permission on the folder only, so without a check of its own
  // the save would replace a write-protected file. The refusal is simulated because root passes
  // real permission checks.
  SaveFault denied;
  denied.step = SaveStep::access;
  denied.error = EACCES;
  set_save_fault(denied);
  std::string why;
  int err = 0;
  EXPECT_FALSE(save_file_replacing(dir / "protected.wav", "new", &why, &err));
  EXPECT_EQ(why, "Permission denied");
  EXPECT_EQ(err, EACCES);
  EXPECT_EQ(read(dir / "protected.wav"), "old");
  EXPECT_EQ(dir.names(), std::set<std::string>{"protected.wav"});
  // A file that does not exist yet is not asked about.
  set_save_fault(denied);
  EXPECT_TRUE(save_file_replacing(dir / "new.wav", "new", &why)) << why;
  // The save of the new file did not meet the access step, so the fault is still armed and would
  // strike in a later test.
  set_save_fault(std::nullopt);
}

// A rename would give one name a new inode and leave the other names on the old contents. So the
// new bytes are first written whole to a temporary and then copied into the existing inode.
TEST(FileSave, AFileWithSeveralLinksIsWrittenInPlaceOnceTheTemporaryIsWhole) {
  Folder dir;
  fs::create_directory(dir / "other");
  put(dir / "list.txt", "old contents");
  ASSERT_EQ(::chmod((dir / "list.txt").c_str(), 0640), 0);
  fs::create_hard_link(dir / "list.txt", dir / "other" / "same.txt");
  const ino_t inode = inode_of(dir / "list.txt");

  // A failure before the copy leaves every link with the old contents.
  for (SaveStep step : {SaveStep::write, SaveStep::sync, SaveStep::rename}) {
    SCOPED_TRACE(int(step));
    SaveFault fault;
    fault.step = step;
    fault.after_bytes = 2;
    set_save_fault(fault);
    EXPECT_FALSE(save_file_replacing(dir / "list.txt", "new", nullptr));
    EXPECT_EQ(read(dir / "list.txt"), "old contents");
    EXPECT_EQ(read(dir / "other" / "same.txt"), "old contents");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"list.txt", "other"}));
  }

  FileSave save;
  std::string error;
  ASSERT_TRUE(save.open(dir / "list.txt", error)) << error;
  // Both are true together: the bytes go to a temporary first, as in an ordinary replacement, but
  // the commit copies them instead of renaming.
  EXPECT_TRUE(save.replacing());
  EXPECT_TRUE(save.copies_in_place());
  ASSERT_TRUE(save.write(std::string_view("new"), error));
  EXPECT_EQ(read(dir / "list.txt"), "old contents") << "untouched until the commit";
  ASSERT_TRUE(save.commit(error)) << error;
  // Shorter than before: the old tail is gone from both names.
  EXPECT_EQ(read(dir / "list.txt"), "new");
  EXPECT_EQ(read(dir / "other" / "same.txt"), "new");
  // The same inode proves that the commit wrote into the old file, which is what keeps the second
  // name attached to it.
  EXPECT_EQ(inode_of(dir / "list.txt"), inode);
  EXPECT_EQ(mode_of(dir / "list.txt") & 07777, 0640u);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"list.txt", "other"}));
  // Longer, through the other name.
  const std::string longer(200000, 'x');
  // Going from 3 to 200000 bytes checks that the copy makes the file grow. The result is read
  // through the name that was not saved to.
  ASSERT_TRUE(save_file_replacing(dir / "other" / "same.txt", longer));
  EXPECT_EQ(read(dir / "list.txt"), longer);
}

TEST(FileSave, WhereNoTemporaryCanBeMadeAWritableFileIsWrittenInPlace) {
  Folder dir;
  put(dir / "existing.wav", "old contents");
  const ino_t inode = inode_of(dir / "existing.wav");
  SaveFault no_room;
  no_room.step = SaveStep::create;
  no_room.error = EACCES;  // as in a folder of another user
  set_save_fault(no_room);
  FileSave save;
  std::string error;
  // The failure to create a temporary is not reported: the save opens the existing file itself.
  // From here on the old contents are no longer protected by a second copy.
  ASSERT_TRUE(save.open(dir / "existing.wav", error)) << error;
  EXPECT_FALSE(save.replacing());
  ASSERT_TRUE(save.write(std::string_view("....new"), error));
  ASSERT_TRUE(save.write_at(0, as_bytes("HEAD"), error));
  ASSERT_TRUE(save.commit(error)) << error;
  // The result has 7 bytes where "old contents" had 12, so the check also proves that the old tail
  // was cut off.
  EXPECT_EQ(read(dir / "existing.wav"), "HEADnew");
  EXPECT_EQ(inode_of(dir / "existing.wav"), inode);

  // Writing in place needs both an existing file and a permission error. A full disk must fail
  // instead, because truncating the old file with no room for the new one would lose both.
  struct Case {
    const char* name;
    const char* file;
    int error;
    const char* why;
  } cases[] = {
      {"a new file needs the folder", "missing.wav", EACCES, "Permission denied"},
      {"a full disk is no reason to write in place", "existing.wav", ENOSPC, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the error changes; the step stays at create. The fault has to be armed again for each
    // row because each save uses it up.
    no_room.error = c.error;
    set_save_fault(no_room);
    std::string why;
    EXPECT_FALSE(save_file_replacing(dir / c.file, "lost", &why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(dir.names(), std::set<std::string>{"existing.wav"});
    EXPECT_EQ(read(dir / "existing.wav"), "HEADnew");
  }
}

// The user that the permission checks below run as: ourselves, or "nobody"
// when we are root (root may write anything). Null when there is none.
const struct passwd* unprivileged_user() {
  // The record lives in storage of the C library: it is not freed by the caller, and a later
  // lookup may overwrite it.
  if (::geteuid() != 0) return ::getpwuid(::geteuid());
  return ::getpwnam("nobody");
}

// Runs fn in a child process as that user; fn's text comes back.
std::string as_unprivileged(const struct passwd& user, const std::function<std::string()>& fn) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  // The child gets a copy of the whole test program. It leaves through _exit so that no
  // destructor, exit handler or buffered output of the parent's runs a second time.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    // The order is needed: once setuid has given up root, the process may no longer change its
    // groups. Exit code 3 means that one of the three calls failed.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0))
      ::_exit(3);
    // A failed check inside the child would not reach the parent's test result, so fn returns its
    // findings as text and the parent compares them.
    const std::string text = fn();
    const ssize_t written = ::write(pipe_fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char buf[256];
  // A read gives 0 only when each write end is closed, which is why the parent closed its own
  // first. Reading comes before waitpid because a text larger than the pipe would otherwise leave
  // the child stuck in its write and the parent waiting for it.
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The number is the raw wait status and not the exit code: exit code 3 shows as 768.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed " + std::to_string(status);
  return text;
}

TEST(FileSave, AnOrdinaryUserMeetsTheRulesOfTheShell) {
  const struct passwd* user = unprivileged_user();
  if (!user) GTEST_SKIP() << "running as root and the machine has no user \"nobody\" to run the checks as";
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  Folder dir;
  // The unprivileged user has to be able to pass through this folder to reach the two inside it.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  // "own": a folder the user may write; "closed": one the user may not.
  fs::create_directory(dir / "own");
  fs::create_directory(dir / "closed");
  put(dir / "own" / "protected.wav", "old");
  put(dir / "own" / "kept_mode.txt", "old");
  put(dir / "own" / "linked.txt", "old");
  fs::create_hard_link(dir / "own" / "linked.txt", dir / "own" / "link2.txt");
  put(dir / "closed" / "existing.wav", "old");
  // The user owns this file and its folder, so a rename would succeed; the 0444 mode alone must
  // make the save refuse.
  ASSERT_EQ(::chmod((dir / "own" / "protected.wav").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((dir / "own" / "kept_mode.txt").c_str(), 0640), 0);
  ASSERT_EQ(::chmod((dir / "closed" / "existing.wav").c_str(), 0666), 0);
  // link2.txt needs no entry of its own, since it shares its inode, and so its owner, with
  // linked.txt.
  for (const char* own : {"own", "own/protected.wav", "own/kept_mode.txt", "own/linked.txt"})
    ASSERT_EQ(::chown((dir / own).c_str(), uid, gid), 0) << own;
  // Closed only now, after the file inside was made. The mode is opened again at the end because
  // an ordinary user cannot remove entries from a folder without write permission.
  ASSERT_EQ(::chmod((dir / "closed").c_str(), 0555), 0);
  const ino_t closed_inode = inode_of(dir / "closed" / "existing.wav");

  const std::string report = as_unprivileged(*user, [&] {
    std::string out;
    for (const char* name : {"own/protected.wav", "own/kept_mode.txt", "own/linked.txt", "closed/existing.wav",
                             "closed/new.wav"}) {
      std::string why;
      const bool saved = save_file_replacing(dir / name, "new", &why);
      out += std::string(name) + ": " + (saved ? "saved" : why) + "\n";
    }
    return out;
  });
  // The two saves into "closed" differ only in that one file exists: it is writable and gets
  // written in place, while the new one needs the folder and is refused.
  EXPECT_EQ(report,
            "own/protected.wav: Permission denied\n"
            "own/kept_mode.txt: saved\n"
            "own/linked.txt: saved\n"
            "closed/existing.wav: saved\n"
            "closed/new.wav: Permission denied\n");
  EXPECT_EQ(read(dir / "own" / "protected.wav"), "old");
  EXPECT_EQ(mode_of(dir / "own" / "kept_mode.txt") & 07777, 0640u);
  EXPECT_EQ(read(dir / "own" / "link2.txt"), "new");
  EXPECT_EQ(read(dir / "closed" / "existing.wav"), "new");
  EXPECT_EQ(inode_of(dir / "closed" / "existing.wav"), closed_inode);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"closed", "own"}));
  EXPECT_EQ(fs::directory_iterator(dir / "closed")->path().filename(), "existing.wav");
  std::set<std::string> own;
  for (const auto& e : fs::directory_iterator(dir / "own")) own.insert(e.path().filename().string());
  EXPECT_EQ(own, (std::set<std::string>{"kept_mode.txt", "link2.txt", "linked.txt", "protected.wav"}));
  ::chmod((dir / "closed").c_str(), 0755);
}

// Every way of saving clears, at its first save into a folder, what saves
// killed there before left: a writer never keeps the temporaries of its
// own output folders. A save under way elsewhere and a user's file of a
// like name stay.
TEST(StaleTemporaries, TheFirstSaveIntoAFolderClearsThoseLeftThere) {
  const std::string dead = ".out.txt.wbtmp.1073741823.Ab12Cd";  // no process has that number
  const std::string live = ".out.txt.wbtmp.1.Ab12Cd";           // init's
  const std::string users = "out.txt.wbtmp.1073741823.Ab12Cd";
  struct Case {
    const char* name;
    // Saves out.txt into the first folder; the second is there for the one case that writes to two
    // folders.
    std::function<bool(const fs::path& folder, const fs::path& other)> save;
  };
  const std::vector<Case> cases = {
      {"a save opened and committed",
       [](const fs::path& f, const fs::path&) {
         FileSave save;
         std::string error;
         return save.open(f / "out.txt", error) && save.write("x", error) && save.commit(error);
       }},
      {"a whole file", [](const fs::path& f, const fs::path&) { return save_file_replacing(f / "out.txt", "x"); }},
      {"a stream printed into",
       [](const fs::path& f, const fs::path&) {
         std::FILE* s = open_save_stream(f / "out.txt");
         // The close is what commits the stream, so its result belongs to the success of the save.
         return s != nullptr && std::fputs("x", s) >= 0 && std::fclose(s) == 0;
       }},
      {"an append", [](const fs::path& f, const fs::path&) { return append_file_replacing(f / "out.txt", "x"); }},
      {"a file with its backup in another folder",
       [](const fs::path& f, const fs::path& other) {
         // Only this case writes into the second folder. The check below recognises it by the word
         // "backup" in its name, so that word has to stay if the row is renamed.
         return save_file_with_backup(f / "out.txt", "x", other / "out_old.txt", "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    for (const char* sub : {"a", "b"})
      for (const std::string& name : {dead, live, users}) put(dir / sub / name, "left");
    ASSERT_TRUE(c.save(dir / "a", dir / "b"));
    EXPECT_FALSE(fs::exists(dir / "a" / dead));
    EXPECT_TRUE(fs::exists(dir / "a" / live));
    EXPECT_TRUE(fs::exists(dir / "a" / users));
    // The backup's folder is an output folder too.
    EXPECT_EQ(fs::exists(dir / "b" / dead), std::string(c.name).find("backup") == std::string::npos);
    // Once a process: a folder already cleared is not read again at each save.
    put(dir / "a" / dead, "left later");
    ASSERT_TRUE(c.save(dir / "a", dir / "b"));
    EXPECT_TRUE(fs::exists(dir / "a" / dead));
    // Drops the record of folders already cleared, as a new process would start without one, so
    // the next save clears again.
    forget_cleared_folders();
    ASSERT_TRUE(c.save(dir / "a", dir / "b"));
    EXPECT_FALSE(fs::exists(dir / "a" / dead));
  }
}

TEST(StaleTemporaries, OnlyThoseOfGoneProcessesAreRemoved) {
  Folder dir;
  // A save under way (its own open clears the folder while it is empty).
  FileSave open_here;
  std::string error;
  ASSERT_TRUE(open_here.open(dir / "h.txt", error));
  // A process that has ended.
  const pid_t child = ::fork();
  // The child has to be waited for before its number counts as gone: an ended process that nobody
  // has waited for still holds its number.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = std::to_string(child), self = std::to_string(::getpid());
  put(dir / (".a.txt.wbtmp." + gone + ".Ab12Cd"), "stale");
  put(dir / ".b.txt.wbtmp.1.Ab12Cd", "init still runs");
  // Carries the number of a running process, this one, but belongs to no open save. So the number
  // alone cannot decide for the own process; it has to know which temporaries it has open.
  put(dir / ("." + std::string("c.txt.wbtmp.") + self + ".zzzzzz"), "left by this process");
  put(dir / ("d.txt.wbtmp." + gone + ".Ab12Cd"), "no leading dot: a user's file");
  put(dir / (".e.txt.wbtmp." + gone + ".Ab12"), "random part too short");
  put(dir / ".i.txt.wbtmp.123456789012345678901234567890.Ab12Cd", "no process has such a number");
  fs::create_directory(dir / (".f.wbtmp." + gone + ".Ab12Cd"));
  // The target is an ordinary file that exists, so following the link would make it look like a
  // removable one. The link itself has to be judged.
  fs::create_symlink("d.txt.wbtmp." + gone + ".Ab12Cd", dir / (".g.wbtmp." + gone + ".Ab12Cd"));

  // The two are .a, whose process is gone, and .c, left by this process.
  EXPECT_EQ(clear_stale_temporaries(dir.path()), 2);
  EXPECT_FALSE(fs::exists(dir / (".a.txt.wbtmp." + gone + ".Ab12Cd")));
  EXPECT_FALSE(fs::exists(dir / (".c.txt.wbtmp." + self + ".zzzzzz")));
  // Nine entries less two: the open save's temporary, .b, d, .e, .i, the folder .f and the link
  // .g.
  EXPECT_EQ(dir.names().size(), 7u);
  EXPECT_TRUE(fs::exists(open_here.temporary())) << "a save under way is not stale";
  EXPECT_EQ(clear_stale_temporaries(dir / "no such folder"), 0);

  // Between them the rows fix the pattern: a leading dot, a name that is not empty, ".wbtmp.", a
  // process number, a dot and a random part in which a dash is not allowed.
  struct Name {
    const char* name;
    bool temporary;
  } names[] = {{".x.wbtmp.12.abcdef", true},  {".wbtmp.12.abcdef", false}, {".x.wbtmp..abcdef", false},
               {".x.wbtmp.12.abc-ef", false}, {"x.wbtmp.12.abcdef", false}, {".x.wbtmp.12abcdef", false},
               {".x.txt", false}};
  for (const Name& n : names) EXPECT_EQ(is_save_temporary_name(n.name), n.temporary) << n.name;
}

// ------------------------------------------------------------ with a backup

TEST(SaveWithBackup, AFailedSaveKeepsTheBackupOfThePreviousOne) {
  // The rows follow the order of the work: the file's temporary is written, then the backup is
  // saved completely, then the file is flushed and renamed. A failure in the last two steps comes
  // when the backup already holds "second", so "first" has to be put back.
  struct Case {
    const char* name;
    SaveStep step;
    int skip_saves;  // 0: the file's save, 1: the backup's
    const char* failed;
  } cases[] = {
      {"file cannot be made", SaveStep::create, 0, "list.txt"},
      {"file write fails", SaveStep::write, 0, "list.txt"},
      {"backup write fails", SaveStep::write, 1, "list_old.txt"},
      {"backup rename fails", SaveStep::rename, 1, "list_old.txt"},
      {"file flush fails after the backup is in place", SaveStep::sync, 0, "list.txt"},
      {"file rename fails after the backup is in place", SaveStep::rename, 0, "list.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    put(dir / "list.txt", "second");
    put(dir / "list_old.txt", "first");
    SaveFault fault;
    fault.step = c.step;
    fault.skip_saves = c.skip_saves;
    fault.after_bytes = 2;
    set_save_fault(fault);
    std::string why;
    fs::path failed;
    EXPECT_FALSE(save_file_with_backup(dir / "list.txt", "third", dir / "list_old.txt", "second", &why, &failed));
    EXPECT_EQ(why, "No space left on device");
    // Tells the caller which of the two files could not be saved, as the error text is the same
    // for both.
    EXPECT_EQ(failed.filename(), c.failed);
    EXPECT_EQ(read(dir / "list.txt"), "second");
    EXPECT_EQ(read(dir / "list_old.txt"), "first");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"list.txt", "list_old.txt"}));
  }

  // Without a backup before, none is left by a failed save.
  Folder dir;
  put(dir / "list.txt", "second");
  SaveFault fault;
  fault.step = SaveStep::rename;
  set_save_fault(fault);
  // The rename of the file fails after the new backup was put in place. As there was no backup to
  // restore, the new one has to be removed.
  EXPECT_FALSE(save_file_with_backup(dir / "list.txt", "third", dir / "list_old.txt", "second"));
  EXPECT_EQ(dir.names(), std::set<std::string>{"list.txt"});
  ASSERT_TRUE(save_file_with_backup(dir / "list.txt", "third", dir / "list_old.txt", "second"));
  EXPECT_EQ(read(dir / "list.txt"), "third");
  EXPECT_EQ(read(dir / "list_old.txt"), "second");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"list.txt", "list_old.txt"}));

  // Killed between the two: the file is whole, the backup is its copy, and
  // the next start clears what the save left.
  SaveFault kill;
  kill.step = SaveStep::rename;
  kill.kill = true;
  set_save_fault(kill);
  // A kill allows no undoing, unlike the failures above: the backup already holds "third", the
  // same text as the file that was not replaced. The older backup text is gone, but no current
  // data is lost.
  EXPECT_FALSE(save_file_with_backup(dir / "list.txt", "fourth", dir / "list_old.txt", "third"));
  EXPECT_EQ(read(dir / "list.txt"), "third");
  EXPECT_EQ(read(dir / "list_old.txt"), "third");
  EXPECT_EQ(clear_stale_temporaries(dir.path()), 2);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"list.txt", "list_old.txt"}));
}

// ------------------------------------------------------------ stdio stream

TEST(SaveStream, PrintedBytesReplaceTheFileAtTheCloseOnly) {
  Folder dir;
  put(dir / "report.txt", "old");
  std::FILE* f = open_save_stream(dir / "report.txt");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "%s %d\r\n", "words", 42);
  // Pushes the bytes out of the stream's buffer; without it the old contents could still be there
  // merely because nothing had been written yet.
  std::fflush(f);
  EXPECT_EQ(read(dir / "report.txt"), "old") << "the old file stays until the close";
  // What was written can be read back and written over, as in "wb+".
  std::rewind(f);
  // Zeroed and one byte longer than what is read, so the text stays terminated for the comparison.
  char head[6] = {};
  ASSERT_EQ(std::fread(head, 1, 5, f), 5u);
  EXPECT_STREQ(head, "words");
  // C requires a positioning call between reading and writing on the same stream, so this seek is
  // needed even apart from the new position.
  std::fseek(f, 0, SEEK_SET);
  std::fputs("W", f);
  std::fseek(f, 0, SEEK_END);
  // "words 42" and the line end make 8 + 2 = 10 bytes; writing "W" over the first one added
  // nothing.
  EXPECT_EQ(std::ftell(f), 10);
  ASSERT_EQ(std::fclose(f), 0);
  EXPECT_EQ(read(dir / "report.txt"), "Words 42\r\n");
  EXPECT_EQ(dir.names(), std::set<std::string>{"report.txt"});
}

// A stream its writer never closed loses its temporary when the program
// ends; the old file stays.
TEST(SaveStream, AStreamNeverClosedLeavesNoTemporaryAtTheEnd) {
  Folder dir;
  put(dir / "left.txt", "old");
  std::FILE* left = open_save_stream(dir / "left.txt");
  ASSERT_NE(left, nullptr);
  std::fputs("half", left);
  std::fflush(left);
  std::FILE* closed = open_save_stream(dir / "closed.txt");
  ASSERT_NE(closed, nullptr);
  std::fputs("whole", closed);
  ASSERT_EQ(std::fclose(closed), 0);
  // The third name is the temporary of the stream still open; the closed one has already been
  // renamed into place.
  EXPECT_EQ(dir.names().size(), 3u);
  EXPECT_EQ(abandon_open_save_streams(), 1);  // the one left open
  EXPECT_EQ(dir.names(), (std::set<std::string>{"closed.txt", "left.txt"}));
  EXPECT_EQ(read(dir / "left.txt"), "old");
  EXPECT_EQ(read(dir / "closed.txt"), "whole");
  // Streams already abandoned are forgotten, so a second call finds nothing to do.
  EXPECT_EQ(abandon_open_save_streams(), 0);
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
    // 20000 bytes in all. The results are ignored on purpose, since the close has to report an
    // earlier failure.
    for (int i = 0; i < 4; ++i) std::fputs(line.c_str(), f);
    // Cleared so that the value checked comes from the close. A write that failed in the loop
    // above must therefore have been remembered by the stream.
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
  // Goes back before the first check that can end the test, because the current folder belongs to
  // the whole process and would change where later tests run.
  fs::current_path(here);
  ASSERT_NE(f, nullptr);
  std::fputs("result", f);
  ASSERT_EQ(std::fclose(f), 0);
  EXPECT_EQ(read(dir / "texts" / "RESULT_a.txt"), "result");
  EXPECT_FALSE(fs::exists(here / "RESULT_a.txt"));

  errno = 0;
  // A folder that does not exist is reported at the opening, with a null stream and errno, and not
  // put off until the close.
  EXPECT_EQ(open_save_stream(dir / "missing" / "a.txt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

// ------------------------------------------------------------ appends

TEST(AppendFileReplacing, AddsAtTheEndOrLeavesTheFileWhole) {
  Folder dir;
  std::string why;
  // The file does not exist yet, so the first append creates it.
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
      // Needed after a kill, which leaves its temporary behind; without it the check of the names
      // after the loops would fail.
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
  // The pipe has no process at its other end, so an append that opened it to read the old contents
  // could wait for ever. It has to be refused by its type.
  EXPECT_FALSE(append_file_replacing(dir / "pipe.txt", "x", &why, &err));
  EXPECT_EQ(err, EINVAL);
  EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
  EXPECT_TRUE(S_ISFIFO(mode_of(dir / "pipe.txt")));
}

// A file grown past the copy bound (a search log of gigabytes) is never
// read whole to add a line: the line goes to its end in one write, and one
// cut short is taken back.
TEST(AppendFileReplacing, ALargeFileIsAddedToInPlace) {
  Folder dir;
  const fs::path log = dir / "search_log.txt";
  {
    std::ofstream(log, std::ios::binary) << "//RECENT SEARCHES:\r\n";
  }
  // One byte past the limit is the smallest size that takes the in-place path. The added part
  // reads as zero bytes.
  fs::resize_file(log, std::uintmax_t(kAppendCopyLimit) + 1);  // sparse: no room taken
  const auto inode = [&] {
    struct stat st {};
    ::stat(log.c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  std::string why;
  ASSERT_TRUE(append_file_replacing(log, "house\r\n", &why)) << why;
  // The 7 is the length of "house" with its two line-end bytes.
  EXPECT_EQ(fs::file_size(log), std::uintmax_t(kAppendCopyLimit) + 1 + 7);
  EXPECT_EQ(inode(), before);  // the same file, not a copy
  std::ifstream in(log, std::ios::binary);
  in.seekg(-7, std::ios::end);
  std::string last(7, '\0');
  in.read(last.data(), 7);
  EXPECT_EQ(last, "house\r\n");
  // A full disk after two bytes: the file as it was.
  SaveFault fault;
  fault.step = SaveStep::write;
  // Two of the 8 bytes reach the file itself, as there is no temporary here, so the append has to
  // cut the file back to its former length.
  fault.after_bytes = 2;
  set_save_fault(fault);
  EXPECT_FALSE(append_file_replacing(log, "street\r\n", &why));
  EXPECT_EQ(why, std::strerror(ENOSPC));
  EXPECT_EQ(fs::file_size(log), std::uintmax_t(kAppendCopyLimit) + 1 + 7);
  set_save_fault(std::nullopt);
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
  // Sets only the byte limit; the other fields keep their defaults, which give a full disk during
  // the write.
  fault.after_bytes = 2;
  set_save_fault(fault);
  EXPECT_FALSE(append_log_record(log, "c 3\r\n", &why));
  EXPECT_EQ(why, "No space left on device");
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\n");

  // Killed after two bytes: the torn tail stays until the next append,
  // which cuts it before it writes.
  fault.kill = true;
  // The limit of 2 bytes is still set, so "c " reaches the log before the simulated kill, and
  // nothing cuts it off.
  set_save_fault(fault);
  EXPECT_FALSE(append_log_record(log, "c 3\r\n", &why));
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\nc ");
  ASSERT_TRUE(append_log_record(log, "d 4\r\n", &why)) << why;
  // A record counts as whole when it ends in a newline. The append drops what follows the last
  // newline, here "c ", and then adds its own record.
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\nd 4\r\n");

  // A file that is nothing but a torn line is emptied first; a long one
  // too, past the read buffer.
  put(dir / "torn.txt", std::string(10000, 't'));
  ASSERT_TRUE(append_log_record(dir / "torn.txt", "e 5\r\n", &why));
  EXPECT_EQ(read(dir / "torn.txt"), "e 5\r\n");
  // The last newline lies 10000 bytes before the end, so the search for it has to go back over
  // more than one buffer and still keep "kept".
  put(dir / "long.txt", "kept\n" + std::string(10000, 't'));
  ASSERT_TRUE(append_log_record(dir / "long.txt", "f 6\r\n", &why));
  EXPECT_EQ(read(dir / "long.txt"), "kept\nf 6\r\n");

  // Starts from the defaults again, or the kill flag and the byte limit set above would carry over
  // into this fault.
  fault = SaveFault{};
  fault.step = SaveStep::create;
  set_save_fault(fault);
  // The log exists already, so the create step also stands for opening it; the failure must leave
  // its records as they were.
  EXPECT_FALSE(append_log_record(log, "g 7\r\n", &why));
  EXPECT_EQ(read(log), "a 1\r\nb 2\r\nd 4\r\n");
  EXPECT_FALSE(append_log_record(dir / "s1", "x\r\n", &why)) << "a folder is no log";
  EXPECT_FALSE(append_log_record(dir / "missing" / "a.txt", "x\r\n", &why));
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
}  // namespace wb::platform
