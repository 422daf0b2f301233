#include "platform/file_identity.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace wb::platform {
namespace {

namespace fs = std::filesystem;

// A folder for one test whose files may lie in folders of their own.
struct Dir : platform_test::TempFolder {
  fs::path write(const std::string& rel, std::string_view bytes) const {
    fs::create_directories((path() / rel).parent_path());
    TempFolder::write(rel, bytes);
    return path() / rel;
  }
};

// The working folder for one test: relative names are read against it.
struct InFolder {
  explicit InFolder(const fs::path& p) : before(fs::current_path()) { fs::current_path(p); }
  ~InFolder() { fs::current_path(before); }
  fs::path before;
};

TEST(SameFile, EveryNameOfOneFileAndOnlyThose) {
  Dir dir;
  const InFolder here(dir.path());
  dir.write("o.wav", "RIFF");
  dir.write("other.wav", "RIFF");
  dir.write("sub/x.txt", "x");
  fs::create_hard_link("o.wav", "hard.wav");
  fs::create_symlink("o.wav", "soft.wav");
  fs::create_symlink("new.srt", "dangling.srt");  // leads to a file not made yet
  fs::create_directory_symlink("sub", "sublink");
  struct Case {
    std::string a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"o.wav", "./o.wav", true},
      {"o.wav", (dir.path() / "o.wav").string(), true},
      {"o.wav", "sub/../o.wav", true},
      {"o.wav", "hard.wav", true},
      {"o.wav", "soft.wav", true},
      {"o.wav", "other.wav", false},
      {"O.wav", "o.wav", false},  // no file of that name: another file once made
      // Not made yet: the same folder and name, by any spelling.
      {"new.srt", "./new.srt", true},
      {"new.srt", "sub/../new.srt", true},
      {"new.srt", "dangling.srt", true},
      {"sub/new.srt", "sublink/new.srt", true},
      {"sub/new.srt", "new.srt", false},
      {"new.srt", "new.lrc", false},
      {"missing/new.srt", "missing/new.srt", false},  // no folder to make it in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(same_file(c.a, c.b), c.same);
    EXPECT_EQ(same_file(c.b, c.a), c.same);
  }
}

TEST(FileIdentity, DescriptorsAndKindsOfFile) {
  Dir dir;
  const fs::path a = dir.write("a.txt", "a");
  const int fd = ::open(a.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(file_id_of_descriptor(fd), file_id(a));
  EXPECT_EQ(regular_file_id_of_descriptor(fd), file_id(a));
  ::close(fd);
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(file_id_of_descriptor(folder), file_id(dir.path()));
  EXPECT_FALSE(regular_file_id_of_descriptor(folder));  // a folder's contents are not written over
  ::close(folder);
  EXPECT_FALSE(file_id(dir.path() / "none"));
  EXPECT_FALSE(file_id(""));
  EXPECT_EQ(link_count(a), 1u);
  fs::create_hard_link(a, dir.path() / "b.txt");
  EXPECT_EQ(link_count(a), 2u);
  EXPECT_EQ(link_count(dir.path() / "none"), 0u);
  const fs::path found = find_file_below(dir.path(), *file_id(a)).value_or("");
  EXPECT_TRUE(found.filename() == "a.txt" || found.filename() == "b.txt") << found;
  dir.write("deep/er/c.txt", "c");
  EXPECT_EQ(find_file_below(dir.path(), *file_id(dir.path() / "deep/er/c.txt")), dir.path() / "deep/er/c.txt");
  EXPECT_FALSE(find_file_below(dir.path() / "deep", *file_id(a)));
}

// Inside a folder by any road: a link to it or to a folder below it,
// "..", a path not made yet below it. A name that only begins like it, or
// a folder that holds it, is not inside.
TEST(LiesWithin, TheFoldersUpThePathAreComparedByIdentity) {
  Dir dir;
  const fs::path start = dir.write("S/alt/b_en_bg.txt", "x").parent_path().parent_path();
  dir.write("other/a.txt", "a");
  fs::create_directory_symlink(start, dir.path() / "B");
  fs::create_directory_symlink(start / "alt", dir.path() / "alt_link");
  fs::create_symlink(start / "alt" / "b_en_bg.txt", dir.path() / "other" / "file_link.txt");
  struct Case {
    fs::path path;
    bool within;
  };
  const std::vector<Case> cases = {
      {start, true},
      {start / "alt", true},
      {start / "alt" / "b_en_bg.txt", true},
      {start / "alt" / "new" / "deep", true},  // not made yet
      {start / "alt" / "..", true},
      {dir.path() / "B" / "alt" / "x", true},
      {dir.path() / "alt_link" / "new", true},
      {dir.path() / "other" / "file_link.txt", true},  // the file a link leads to
      {dir.path() / "other" / ".." / "S" / "alt", true},
      {dir.path() / "other", false},
      {dir.path() / "S2", false},
      {dir.path(), false},
      {start / ".." / "other" / "a.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(lies_within(c.path, start), c.within);
    EXPECT_EQ(lies_within(c.path, dir.path() / "B"), c.within);  // the folder by its link
  }
  EXPECT_FALSE(lies_within(start, dir.path() / "gone"));
}

// A second mount of a folder is the folder itself. The mount is made in a
// private mount namespace of a child process, which needs root; the same
// checks run on a folder reached through a link and ".." in the test above.
TEST(LiesWithin, ASecondMountOfTheFolderIsTheFolder) {
  Dir dir;
  const fs::path start = dir.write("S/alt/b_en_bg.txt", "x").parent_path().parent_path();
  fs::create_directories(dir.path() / "B");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(77);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
    if (::mount(start.c_str(), (dir.path() / "B").c_str(), nullptr, MS_BIND, nullptr) != 0) ::_exit(77);
    const fs::path b = dir.path() / "B";
    const bool ok = lies_within(start / "alt", b) && lies_within(b / "alt" / "new", start) &&
                    lies_within(b, start) && same_file(b / "alt" / "b_en_bg.txt", start / "alt" / "b_en_bg.txt") &&
                    same_file(b / "alt" / "new.txt", start / "alt" / "new.txt") &&
                    !lies_within(dir.path(), b);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no private mount namespace for this user (a bind mount needs root); the same path runs "
                    "through a link and \"..\" in TheFoldersUpThePathAreComparedByIdentity";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace wb::platform
