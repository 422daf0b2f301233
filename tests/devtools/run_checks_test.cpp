#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devtools/fitted_names.h"
#include "devtools/run_checks.h"
#include "platform/file_replace.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

TEST(OptionNumberTest, DigitsWithinTheRangeOrAMessageNamingTheOption) {
  struct Case {
    std::string text;
    bool ok;
    uint64_t value;
  };
  const std::vector<Case> cases = {
      {"0", true, 0},          {"42", true, 42},           {"4294967295", true, 4294967295u},
      {"abc", false, 0},       {"", false, 0},             {"-1", false, 0},
      {"+1", false, 0},        {" 1", false, 0},           {"1 ", false, 0},
      {"12x", false, 0},       {"0x10", false, 0},         {"4294967296", false, 0},  // past the maximum
      {"99999999999999999999", false, 0},                  // past 64 bits: no wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint64_t v = 7;
    std::string why;
    EXPECT_EQ(parse_option_number("--part-folder", c.text, 0, 4294967295u, v, why), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_EQ(v, 7u);  // left as it was
      EXPECT_EQ(why, "--part-folder needs a whole number from 0 to 4294967295, not \"" + c.text + "\"");
    }
  }
  uint64_t v = 0;
  std::string why;
  EXPECT_FALSE(parse_option_number("--audio-unpack-start", "3", 4, 8, v, why));  // below the minimum
}

class ResultsFolderTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::set_save_fault(std::nullopt); }
  testkit::TempDir root_;
  fs::path in_ = root_.write("in/a.txt", "a").parent_path();
};

TEST_F(ResultsFolderTest, AnInputFolderOrOneHoldingOneIsRefused) {
  fs::create_directory_symlink(in_, root_.path() / "link");
  struct Case {
    fs::path results;
    std::string says;
  };
  const std::vector<Case> cases = {
      {in_, "is the input folder"},
      {in_ / ".", "is the input folder"},
      {root_.path() / "link", "is the input folder"},  // the same folder by a link
      {root_.path(), "holds the input folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.results.string());
    std::string why;
    EXPECT_FALSE(prepare_results_folder(c.results, {.walked = {root_.path() / "other", in_}}, why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_NE(why.find("written over"), std::string::npos) << why;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(in_), fs::directory_iterator()), 1);  // nothing made there
}

// The start folder's settings, lists and data folder are read: no output
// goes into it or below it; one beside it, or holding it, is fine.
TEST_F(ResultsFolderTest, TheStartFolderOrAFolderInsideItIsRefused) {
  // The link lies beside the folder that holds the start folder: a link
  // into the start folder in a results folder is refused on its own.
  const fs::path start = root_.write("holder/start/alt/b_en_bg.txt", "x").parent_path().parent_path();
  fs::create_directory_symlink(start / "alt", root_.path() / "alt_link");
  struct Case {
    fs::path out;
    std::string says;  // empty: allowed
  };
  const std::vector<Case> cases = {
      {start, "is the start folder"},
      {start / "alt" / "..", "is the start folder"},
      {start / "alt", "lies inside the start folder"},
      {start / "alt" / "new" / "deep", "lies inside the start folder"},  // not made yet
      {root_.path() / "alt_link" / "new", "lies inside the start folder"},
      {root_.path() / "holder" / "start2", ""},  // a name that only begins like it
      {root_.path() / "holder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out.string());
    const std::string why = output_over_reads(c.out, "results folder", {.start = start});
    if (c.says.empty()) {
      EXPECT_EQ(why, "");
      continue;
    }
    EXPECT_EQ(why, "the results folder \"" + c.out.string() + "\" " + c.says + " \"" + start.string() +
                       "\": its files would be written over; give a results folder outside it");
    std::string said;
    EXPECT_FALSE(prepare_results_folder(c.out, {.start = start}, said));
    EXPECT_EQ(said, why);
  }
  EXPECT_FALSE(fs::exists(start / "alt" / "new"));  // nothing made there
  // A folder read whole is refused as the out folder, and only itself.
  EXPECT_EQ(output_over_reads(start / "alt", "out folder", {.sources = {{start / "alt", "pack folder"}}}),
            "the out folder \"" + (start / "alt").string() + "\" is the pack folder \"" + (start / "alt").string() +
                "\": its files would be written over; give an out folder outside it");
  EXPECT_EQ(output_over_reads(start, "out folder", {.sources = {{start / "alt", "pack folder"}}}), "");
}

TEST_F(ResultsFolderTest, OneInsideAnInputFolderOrBesideItIsMadeReady) {
  for (const fs::path& results : {in_ / "res", root_.path() / "out" / "deep"}) {
    SCOPED_TRACE(results.string());
    std::string why;
    EXPECT_TRUE(prepare_results_folder(results, {.walked = {in_}}, why)) << why;
    EXPECT_TRUE(fs::is_directory(results));
    EXPECT_TRUE(fs::is_empty(results));  // the write check leaves nothing behind
  }
}

TEST_F(ResultsFolderTest, OneThatCannotBeCreatedOrWrittenIsRefused) {
  std::string why;
  EXPECT_FALSE(prepare_results_folder(in_ / "a.txt" / "res", {.walked = {in_}}, why));
  EXPECT_EQ(why.rfind("cannot create the results folder \"" + (in_ / "a.txt" / "res").string() + "\": ", 0), 0u)
      << why;
  // A folder the user may not write (permissions do not stop root: the
  // save path's fault stands in for them).
  platform::SaveFault fault;
  fault.step = platform::SaveStep::create;
  fault.error = EACCES;
  platform::set_save_fault(fault);
  EXPECT_FALSE(prepare_results_folder(root_.path() / "res", {}, why));
  EXPECT_EQ(why.rfind("cannot write in the results folder \"" + (root_.path() / "res").string() + "\": ", 0), 0u)
      << why;
}

// A file the results folder already holds is written in place: one that
// is, by a symbolic or a hard link, a file of the start folder, of an input
// folder or an input file, or one of several names found nowhere the run
// reads (a pack copied with "cp -al"), is refused before any work, naming
// both files, and so is a link to a folder the run reads (what is written
// below it would land there). A link that leads elsewhere is written as
// the user made it.
TEST_F(ResultsFolderTest, FilesItHoldsThatAreFilesTheRunReadsAreRefused) {
  const fs::path start = root_.write("S/settings.txt", "REGKEY 0\n").parent_path();
  root_.write("S/alt/b_en_bg.txt", "house\tкъща\n");
  const fs::path text = root_.write("text.txt", "Текст.");
  const fs::path elsewhere = root_.write("elsewhere/words.txt", "mine");
  const fs::path pack = root_.write("pack/audio", "PACK").parent_path();
  root_.write("pack/index.txt", "word 0 4\n");
  struct Case {
    const char* name;
    std::function<void(const fs::path& results)> make;
    RunReads reads;
    std::string says;  // empty: allowed
  };
  const std::vector<Case> cases = {
      {"settings.txt, a symbolic link", [&](const fs::path& r) { fs::create_symlink(start / "settings.txt", r / "settings.txt"); },
       {.start = start}, "\"" + (start / "settings.txt").string() + "\" in the start folder"},
      {"settings.txt, a hard link", [&](const fs::path& r) { fs::create_hard_link(start / "settings.txt", r / "settings.txt"); },
       {.start = start}, "\"" + (start / "settings.txt").string() + "\" in the start folder"},
      {"words.txt, a hard link into an input folder", [&](const fs::path& r) { fs::create_hard_link(in_ / "a.txt", r / "words.txt"); },
       {.start = start, .walked = {in_}}, "\"" + (in_ / "a.txt").string() + "\" in the input folder"},
      {"a link to the start folder", [&](const fs::path& r) { fs::create_directory_symlink(start, r / "sub"); },
       {.start = start}, "\"" + start.string() + "\" in the start folder"},
      {"a link to a folder inside the start folder", [&](const fs::path& r) { fs::create_directory_symlink(start / "alt", r / "alt"); },
       {.start = start}, "\"" + (start / "alt").string() + "\" in the start folder"},
      {"a link to a folder elsewhere", [&](const fs::path& r) { fs::create_directory_symlink(elsewhere.parent_path(), r / "alt"); },
       {.start = start, .walked = {in_}}, ""},
      {"the export's phrases.txt over its input", [&](const fs::path& r) {
         fs::create_directories(r / "tts" / "text");
         fs::create_hard_link(text, r / "tts" / "text" / "phrases.txt");
       }, {.files = {text}}, "the input file \"" + text.string() + "\""},
      {"a pack copied with its files linked", [&](const fs::path& r) {
         fs::create_hard_link(pack / "audio", r / "audio");
         fs::create_hard_link(pack / "index.txt", r / "index.txt");
       }, {.sources = {{in_, "clip folder"}}}, "a file of 2 names (hard links)"},
      {"a link that leads elsewhere", [&](const fs::path& r) { fs::create_symlink(elsewhere, r / "words.txt"); },
       {.start = start, .walked = {in_}}, ""},
      {"files of its own", [&](const fs::path& r) { root_.write(r.lexically_relative(root_.path()) / "words.txt", "old"); },
       {.start = start, .walked = {in_}}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path results = root_.path() / ("R" + std::to_string(n++));
    fs::create_directories(results);
    c.make(results);
    const std::string why = output_over_reads(results, "results folder", c.reads);
    if (c.says.empty()) {
      EXPECT_EQ(why, "");
      continue;
    }
    EXPECT_EQ(why.rfind("the results folder \"" + results.string() + "\" holds \"" + results.string(), 0), 0u) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_NE(why.find("remove it or give another results folder"), std::string::npos) << why;
    std::string said;
    EXPECT_FALSE(prepare_results_folder(results, c.reads, said));
  }
  EXPECT_EQ(testkit::file_bytes(start / "settings.txt"), "REGKEY 0\n");
  EXPECT_EQ(testkit::file_bytes(pack / "audio"), "PACK");
}

// The start folder reached by another road: a link and "..", and, for
// root in a private mount namespace, a second mount of it.
TEST_F(ResultsFolderTest, TheStartFolderByAnotherRoadIsStillTheStartFolder) {
  const fs::path start = root_.write("S/alt/b_en_bg.txt", "x").parent_path().parent_path();
  fs::create_directory_symlink(start, root_.path() / "B");
  for (const fs::path& out : {start / "alt", root_.path() / "B" / "alt" / ".." / "alt" / "x"}) {
    SCOPED_TRACE(out.string());
    EXPECT_NE(output_over_reads(out, "results folder", {.start = root_.path() / "B"}).find("lies inside the start folder"),
              std::string::npos);
  }
  fs::remove(root_.path() / "B");
  fs::create_directory(root_.path() / "B");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(start.c_str(), (root_.path() / "B").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(77);
    const std::string inside = output_over_reads(start / "alt", "results folder", {.start = root_.path() / "B"});
    const std::string is = output_over_reads(root_.path() / "B", "out folder", {.start = start});
    ::_exit(inside.find("lies inside the start folder") != std::string::npos &&
                    is.find("is the start folder") != std::string::npos
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no private mount namespace for this user (a bind mount needs root); the same path is "
                    "taken through a link and \"..\" above";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A settings.txt that is no regular file is named for what it is; a FIFO
// is never waited on.
TEST(StartFolderTest, ASettingsFileOfAnotherKindIsNamed) {
  testkit::TempDir dir;
  fs::create_directories(dir.path() / "fifo");
  const testkit::FifoWithoutWriter fifo(dir.path() / "fifo" / "settings.txt");
  fs::create_directories(dir.path() / "folder" / "settings.txt");
  fs::create_directories(dir.path() / "device");
  fs::create_symlink("/dev/zero", dir.path() / "device" / "settings.txt");
  struct Case {
    const char* folder;
    const char* kind;
  };
  for (const Case& c : {Case{"fifo", "a FIFO"}, Case{"folder", "a folder"}, Case{"device", "a device"}}) {
    SCOPED_TRACE(c.folder);
    std::string why;
    EXPECT_FALSE(check_start_folder(dir.path() / c.folder, why));
    EXPECT_EQ(why, "the start folder's \"" + (dir.path() / c.folder / "settings.txt").string() + "\" is " + c.kind +
                       ", not a regular file: give a start folder such as build/data_real");
  }
  EXPECT_FALSE(fifo.stuck());
}

TEST(FittedNameTest, LongNamesAreShortenedInUtf8BytesAndStayApart) {
  const std::string latin(300, 'x');
  std::string bg;
  for (int i = 0; i < 140; ++i) bg += "ж";  // 280 bytes in UTF-8
  struct Case {
    std::string name;
    std::string kept_start, extension;
  };
  const std::vector<Case> cases = {
      {"(ANSI)000001_" + latin + ".txt", "(ANSI)000001_xxx", ".txt"},
      {"__" + bg + ".sqt.txt", "__жжж", ".txt"},
      {bg, "жжж", ""},
      {"." + latin, ".xxx", ""},  // a leading dot is no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string f = fitted_name(c.name);
    EXPECT_LE(f.size(), kNameBytesMax);
    EXPECT_GE(f.size(), kNameBytesMax - 3);  // cut at a character boundary, not sooner
    EXPECT_TRUE(cp1251::valid_utf8(f));
    EXPECT_EQ(f.rfind(c.kept_start, 0), 0u);
    EXPECT_EQ(f.substr(f.size() - c.extension.size()), c.extension);
    const size_t mark = f.size() - c.extension.size() - 9;
    EXPECT_EQ(f[mark], '~');
    EXPECT_EQ(f.substr(mark + 1, 8).find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  EXPECT_EQ(fitted_name("short.txt"), "short.txt");
  EXPECT_EQ(fitted_name(std::string(255, 'y')), std::string(255, 'y'));
  // Names that differ only past the cut stay apart.
  EXPECT_NE(fitted_name(latin + "1.txt"), fitted_name(latin + "2.txt"));
  // 1251 names are measured as they are written: 130 Cyrillic letters are
  // 130 bytes in 1251 and 260 on disk.
  const std::string bg1251 = cp1251::from_utf8(bg.substr(0, 260));
  EXPECT_EQ(fitted_name_1251(bg1251), cp1251::from_utf8(fitted_name(bg.substr(0, 260))));
  EXPECT_EQ(fitted_name_1251(bg1251.substr(0, 100)), bg1251.substr(0, 100));
}

}  // namespace
}  // namespace wb
