/*
 * Checks how result files are named, created and saved, how names are made fit for the file
 * system, and how a folder tree is removed. The loaded file's path, kept in gl_dropped and
 * gl_droppedW, decides both the folder and the name of a result; with nothing loaded the start
 * folder is used. The fixture works inside a temp root and sets those globals along with the
 * process's current folder. Many tests end by checking that the current folder is back where it
 * was and that no unexpected message box was raised.
 */
#include "foundation/result_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "base/window_handles.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// A temp root with a start folder, a texts folder and a current folder.
class ResultFilesTest : public ::testing::Test {
 protected:
  // The current folder is a third place, apart from "start" and "texts", so a file that lands in
  // the wrong folder or a folder change that is not undone can be seen. hMain gets a nonzero value
  // that the box owner is compared with.
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    fs::create_directories(root() / "start");
    fs::create_directories(root() / "texts");
    fs::create_directories(root() / "cwd");
    fs::current_path(root() / "cwd");
    start_dir = root() / "start/";
    gl_dropped.clear();
    gl_droppedW.clear();
    hMain = 77;
    platform::default_message_box_host().clear();
  }
  // The current folder is left before dir_ is destroyed, as the process should not stand inside
  // the temp root by then. The b_glob counts are zeroed for the tests that mark an audio list as
  // loaded.
  void TearDown() override {
    fs::current_path(saved_cwd_);
    gl_dropped.clear();
    gl_droppedW.clear();
    start_dir.clear();
    hMain = 0;
    for (auto& row : b_glob) row.count = 0;
    platform::default_message_box_host().clear();
  }
  const fs::path& root() const { return dir_.path(); }
  std::string root_a() const { return cp1251::from_utf8(root().string()); }
  // Both globals are set from one path, so the 8-bit and the UTF-16 form cannot disagree.
  void load(const std::string& path_1251) {
    gl_dropped = path_1251;
    gl_droppedW = cp1251::to_utf16(path_1251);
  }
  // ASSERT_NE returns from this helper only, not from the calling test; it keeps fputs and fclose
  // from getting a null file.
  static void close(FILE* f) {
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
  }

  testkit::TempDir dir_;
  fs::path saved_cwd_;
};

enum class Op { Plain, Extension, Numbered };

// In the numbered form a name that already starts with the prefix is counted on: R_a.txt becomes
// R2_a.txt, R2_a.txt becomes R3_a.txt, and R007b.txt becomes R8b.txt without its zeros. The prefix
// match ignores case, and the result takes the caller's spelling. With 0, with 2147483647, whose
// successor does not fit a signed 32-bit int, or with no number, the whole name gets the prefix in
// front instead.
TEST_F(ResultFilesTest, CreatesResultFilesNextToTheLoadedFileOrInTheStartFolder) {
  struct Case {
    const char* what;
    std::string loaded;  // 1251, relative to root ("" = nothing loaded)
    const char* prefix;
    Op op;
    std::string expected_file;  // 1251, relative to root
  };
  const std::string dum = std::string("Дума.txt"_cp);
  const Case cases[] = {
      {"plain", "/texts/a.txt", "RESULT", Op::Plain, "texts/RESULT_a.txt"},
      {"backslash separator", "/texts\\a.txt", "RESULT", Op::Plain, "texts/RESULT_a.txt"},
      {"trailing separator dropped", "/texts/a.txt\\", "RESULT", Op::Plain, "texts/RESULT_a.txt"},
      {"Cyrillic name", "/texts/" + dum, "RESULT", Op::Plain, "texts/RESULT_" + dum},
      {"extension", "/texts/a.txt", "RESULT", Op::Extension, "texts/RESULT_a.txt.txt"},
      {"nothing loaded", "", "RESULT", Op::Plain, "start/RESULT.txt"},
      {"nothing loaded, extension unused", "", "RESULT", Op::Extension, "start/RESULT.txt"},
      {"nothing loaded, numbered", "", "R", Op::Numbered, "start/R.txt"},
      {"numbered first", "/texts/R_a.txt", "R", Op::Numbered, "texts/R2_a.txt"},
      {"numbered next", "/texts/R2_a.txt", "R", Op::Numbered, "texts/R3_a.txt"},
      {"numbered, prefix case", "/texts/r7_a.txt", "R", Op::Numbered, "texts/R8_a.txt"},
      {"numbered, leading zeros", "/texts/R007b.txt", "R", Op::Numbered, "texts/R8b.txt"},
      {"numbered, zero", "/texts/R0_a.txt", "R", Op::Numbered, "texts/R_R0_a.txt"},
      {"numbered, 32-bit limit", "/texts/R2147483647_a", "R", Op::Numbered, "texts/R_R2147483647_a"},
      {"numbered, other name", "/texts/Rx.txt", "R", Op::Numbered, "texts/R_Rx.txt"},
      {"numbered, name is the prefix", "/texts/R", "R", Op::Numbered, "texts/R_R"},
  };
  for (const Case& c : cases) {
    if (c.loaded.empty())
      load("");
    else
      load(root_a() + c.loaded);
    char out[260] = "unchanged";
    FILE* f = c.op == Op::Plain       ? generate_file_from_dropped_or_predifined(c.prefix, out)
              : c.op == Op::Extension ? generate_file_from_dropped_or_predifined_extension(c.prefix, "txt", out)
                                      : generate_file_from_dropped_or_predifined2(c.prefix, out);
    close(f);
    // Names are 1251 in the interface but UTF-8 on disk, so the expected name is converted before
    // the file is looked for.
    fs::path expected = root() / cp1251::to_utf8(c.expected_file);
    EXPECT_TRUE(fs::exists(expected)) << c.what;
    EXPECT_EQ(cp1251::to_utf8(out), expected.filename().string()) << c.what;
    EXPECT_EQ(fs::current_path(), root() / "cwd") << c.what;
    // Several cases expect the same name, such as texts/RESULT_a.txt; a file left behind would let
    // a later case pass without creating anything.
    fs::remove(expected);
  }
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

// The file is closed without a write, so size 0 shows that opening it discards the old content.
TEST_F(ResultFilesTest, AnExistingResultIsEmptied) {
  load(root_a() + "/texts/a.txt");
  { std::ofstream(root() / "texts/RES_a.txt") << "old content"; }
  FILE* f = generate_file_from_dropped_or_predifined("RES");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(fs::file_size(root() / "texts/RES_a.txt"), 0u);
}

// The injected fault strikes at the rename step, and the caller learns of it only from fclose,
// which returns EOF. Code that writes results must therefore check fclose. The old content
// survives, and the count of one directory entry shows that no temporary file is left.
TEST_F(ResultFilesTest, AResultThatCannotBeSavedKeepsTheOldOne) {
  load(root_a() + "/texts/a.txt");
  { std::ofstream(root() / "texts/RES_a.txt") << "old content"; }
  platform::SaveFault fault;
  fault.step = platform::SaveStep::rename;
  platform::set_save_fault(fault);
  FILE* f = generate_file_from_dropped_or_predifined("RES");
  ASSERT_NE(f, nullptr);
  std::fputs("new content", f);
  EXPECT_EQ(std::fclose(f), EOF);
  std::ifstream in(root() / "texts/RES_a.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old content");
  EXPECT_EQ(std::distance(fs::directory_iterator(root() / "texts"), {}), 1);
  // The fault is a global setting and would otherwise hit the saves of later tests.
  platform::set_save_fault(std::nullopt);
}

// A folder that cannot be entered does not stop the work: one box is shown, and the file is still
// created under its usual name, in the current folder.
TEST_F(ResultFilesTest, FolderThatCannotBeEnteredGivesABoxAndTheCurrentFolder) {
  load(root_a() + "/missing/a.txt");
  char out[260];
  close(generate_file_from_dropped_or_predifined("RESULT", out));
  EXPECT_TRUE(fs::exists(root() / "cwd/RESULT_a.txt"));
  auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, hMain);
  EXPECT_EQ(calls[0].caption, u"Oops!");
  EXPECT_EQ(calls[0].icon(), unsigned(platform::MB_ICONERROR));
  EXPECT_EQ(calls[0].text, cp1251::to_utf16("Cannot change to folder " + gl_dropped +
                                            ", reason: No such file or directory, (errno = 2)\n"));
}

TEST_F(ResultFilesTest, PathsWithoutAFolderAndDriveRoots) {
  // No separator: the current folder.
  load("a.txt");
  close(generate_file_from_dropped_or_predifined("P"));
  EXPECT_TRUE(fs::exists(root() / "cwd/P_a.txt"));
  // "C:\a.txt": the folder keeps its separator and names the root "C:\"
  // (here a folder of that name below the current one).
  fs::create_directory(root() / "cwd/C:\\");
  // The separator has to stay with a drive root, since on Windows "C:" alone means the current
  // folder of that drive.
  load("C:\\a.txt");
  close(generate_file_from_dropped_or_predifined("P"));
  EXPECT_TRUE(fs::exists(root() / "cwd/C:\\/P_a.txt"));
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

// The separators in the prefix lead to a subfolder that does not exist, so opening fails after the
// texts folder was entered. The call returns null and still goes back to the former folder.
TEST_F(ResultFilesTest, CreationFailureReturnsNullWithoutABox) {
  load(root_a() + "/texts/a.txt");
  EXPECT_EQ(generate_file_from_dropped_or_predifined("no/such/folder"), nullptr);
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
  EXPECT_EQ(fs::current_path(), root() / "cwd");
}

// The two functions differ for a null prefix: the full name keeps the underscore, "/data/_a.txt",
// while the bare one is "a.txt". Either kind of separator is accepted and kept as it was.
TEST_F(ResultFilesTest, ResultNames) {
  struct Case {
    std::string loaded;
    const char* prefix;
    std::string full, bare;
  };
  const Case cases[] = {
      {"/data/texts/a.txt", "P", "/data/texts/P_a.txt", "P_a.txt"},
      {"C:\\texts\\a.txt", "P", "C:\\texts\\P_a.txt", "P_a.txt"},
      {"C:\\a.txt\\", "P", "C:\\P_a.txt", "P_a.txt"},
      {"/a.txt", "P", "/P_a.txt", "P_a.txt"},
      {"/data/a.txt", nullptr, "/data/_a.txt", "a.txt"},
      {"a.txt", "P", "P_a.txt", "P_a.txt"},
  };
  for (const Case& c : cases) {
    load(c.loaded);
    char full[260], bare[260];
    get_file_name_from_dropped_or_predifined(c.prefix, full);
    file_name_without_folder_from_gl_dropped(bare, c.prefix);
    EXPECT_EQ(std::string(full), c.full) << c.loaded;
    EXPECT_EQ(std::string(bare), c.bare) << c.loaded;
    // A trailing backslash is removed from the global itself, not just from the result.
    EXPECT_NE(gl_dropped.back(), '\\');
  }
  EXPECT_EQ(fs::current_path(), root() / "cwd");
}

// With nothing loaded the bare name is fixed and ignores the prefix. The other function returns a
// name without a folder and makes the start folder current, so opening that name creates the file
// there; callers must expect the changed folder.
TEST_F(ResultFilesTest, NamesWithNothingLoaded) {
  char bare[260], full[260];
  file_name_without_folder_from_gl_dropped(bare, "P");
  EXPECT_STREQ(bare, "_FILE.txt");
  EXPECT_EQ(fs::current_path(), root() / "cwd");
  get_file_name_from_dropped_or_predifined("P", full);
  EXPECT_STREQ(full, "P.txt");
  EXPECT_EQ(fs::current_path(), root() / "start");  // left current on purpose
}

// A six-byte array holds five characters and the terminator, so "P_" and three of the 400 letters
// remain.
TEST_F(ResultFilesTest, LongNamesAreCutAndSmallBuffersNeverOverrun) {
  load("/d/" + std::string(400, 'x'));
  char full[300];
  get_file_name_from_dropped_or_predifined("P", full);
  EXPECT_EQ(std::strlen(full), kResultNameMax);
  char small[6];
  std::memset(small, '#', sizeof small);
  file_name_without_folder_from_gl_dropped(small, "P");
  EXPECT_STREQ(small, "P_xxx");
}

// ------------------------------------------------------------ file names

TEST_F(ResultFilesTest, FixFileName) {
  using Fix = void (*)(std::string&);
  struct Case {
    Fix fix;
    std::string in, out;
  };
  // The type Fix selects the std::string overloads; the overloads for char arrays are called by
  // name further down.
  const Fix f1 = fix_file_name, f2 = fix_file_name2, f3 = fix_file_name3;
  const Case cases[] = {
      {f1, "con", "con_"},
      {f1, "CON.txt", "CON_txt"},
      {f1, "Prn", "Prn_"},
      {f1, "nul", "nul_"},
      {f1, "aux.x", "aux.x"},
      {f1, "console", "console"},
      {f1, "a?b", "a_b"},
      {f1, "a:b|c*d\"e/f<g>h\\i\tj\x7fk\x06l\r\n\x0c", "a_b_c_d_e_f_g_h_i_j_k_l___"},
      {f1, std::string("дума"_cp), std::string("дума"_cp)},
      {f2, "con", "con^"},
      {f2, "con.txt", "con^txt"},
      {f2, "?:|*\"/<", "\x81\xa6\xaf\x7f\x7f\x7f\x7f"},
      {f3, "a?b", "a\x81" "b"},
      {f3, "?:|*\"/<", "\x81\x9d\xaf\x8f\xa1\xa5\x7f"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    c.fix(s);
    EXPECT_EQ(s, c.out) << c.in;
    char buf[64];
    // The same case is run through the char array overload, which must give the same result. The
    // 64 bytes leave room for the mark appended to a bare device name, "con" to "con_".
    std::strcpy(buf, c.in.c_str());
    if (c.fix == f1) fix_file_name(buf);
    if (c.fix == f2) fix_file_name2(buf);
    if (c.fix == f3) fix_file_name3(buf);
    EXPECT_EQ(std::string(buf), c.out) << c.in;
  }
  char tight[4] = "con";
  fix_file_name(tight);  // no room to append: the mark replaces the last byte
  EXPECT_STREQ(tight, "co_");
}

// ------------------------------------------------------ folder removal

class DeleteFolderTest : public ResultFilesTest {
 protected:
  // b_glob runs parallel to kBRows, so the row is found by its name and the count set at the same
  // index. A nonzero count is what lets delete_folder act in these tests.
  void load_audio_list() {
    for (size_t i = 0; i < list_tables::kBRows.size(); ++i)
      if (std::strcmp(list_tables::kBRows[i].name, "b_english_ao5") == 0) b_glob[i].count = 3;
  }
  // One file at each of the three levels, so a removal that does not descend fully leaves
  // something behind.
  fs::path make_tree() {
    fs::path t = root() / "tree";
    fs::create_directories(t / "sub/deeper");
    std::ofstream(t / "f1.wav") << "1";
    std::ofstream(t / "sub/f2.wav") << "2";
    std::ofstream(t / "sub/deeper/f3.wav") << "3";
    return t;
  }
};

TEST_F(DeleteFolderTest, LeavesTheFolderWithoutAudioLists) {
  fs::path t = make_tree();
  delete_folder(t);
  EXPECT_TRUE(fs::exists(t / "sub/deeper/f3.wav"));
}

// The links point out of the tree to a folder, to a file and to nothing. Their targets must
// survive while the links go; the dangling one would keep its folder from being empty if it were
// skipped because its target does not exist.
TEST_F(DeleteFolderTest, RemovesTheTreeButNeverFollowsLinks) {
  load_audio_list();
  fs::path t = make_tree();
  fs::create_directories(root() / "outside/keep");
  std::ofstream(root() / "outside/keep/precious.txt") << "keep";
  std::ofstream(root() / "outside/file.txt") << "keep";
  fs::create_directory_symlink(root() / "outside", t / "sub/link_to_folder");
  fs::create_symlink(root() / "outside/file.txt", t / "link_to_file");
  fs::create_symlink(root() / "nowhere", t / "dangling");
  delete_folder(cp1251::from_utf8(t.string() + "/").c_str());
  // symlink_status looks at the name itself, without following a link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(t)));
  EXPECT_TRUE(fs::exists(root() / "outside/keep/precious.txt"));
  EXPECT_TRUE(fs::exists(root() / "outside/file.txt"));
  EXPECT_TRUE(fs::exists(root() / "texts"));
  EXPECT_EQ(fs::current_path(), root() / "cwd");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

// The rule holds for the argument too: only the link is deleted, and the tree behind it stays
// whole.
TEST_F(DeleteFolderTest, ALinkGivenAsTheFolderIsRemovedAsALink) {
  load_audio_list();
  fs::path t = make_tree();
  fs::create_directory_symlink(t, root() / "link");
  delete_folder(root() / "link");
  EXPECT_FALSE(fs::exists(fs::symlink_status(root() / "link")));
  EXPECT_TRUE(fs::exists(t / "sub/deeper/f3.wav"));
}

// Paths are judged by where they lead: "/tmp/.." and "/tmp/../." come out at the root and are
// refused like "/", while "/tmp/x/" is accepted despite its trailing separator.
TEST_F(DeleteFolderTest, RefusesEmptyPathsAndRoots) {
  for (const char* p : {"/", "//", "/tmp/..", "/tmp/../.", ""}) EXPECT_TRUE(delete_folder_refuses(p)) << p;
  for (const char* p : {"/tmp/x", "rel", "/tmp/x/"}) EXPECT_FALSE(delete_folder_refuses(p)) << p;
  load_audio_list();
  delete_folder(fs::path());
  // A reference to the live list, so the second size check also covers the call for the missing
  // folder.
  auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"Refusing to remove the folder \"\"\r\n");
  // A missing folder is no error.
  delete_folder(root() / "missing");
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace wb
