// The plain twins of a start folder's packed lists, which maintainer mode
// reads: every packed list of the data folder and of "__c" gets one, the
// word-form files keep theirs, and a damaged packed list stops the build.
#include "tools/start_folder/plain_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"
#include "tools/start_folder/start_folder.h"

namespace wb::start_folder {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PlainLists, EveryPackedListGetsItsPlainTwin) {
  testkit::TempDir dir;
  const fs::path alt = dir.path() / "alt";
  const std::string words = cp1251::from_utf8("град 3\r\nкъща 1\r\nсело\r\n");
  const std::string set = cp1251::from_utf8("house къща\r\ntown град\r\n");
  const std::string pairs = cp1251::from_utf8("001.001_A_house. Къща.\r\n001.002_Town! Град!\r\n");
  write(alt / "_b_bulgarian.d", packed_list(words));
  write(alt / "_wl_english.d", packed_list(""));
  write(alt / "__c" / "_c_c11.d", packed_list(set));
  write(alt / "__c" / "_csb_11_(9_end).1.d", packed_list(pairs));
  // Not packed lists: the word forms, the run counter, a plain list already there.
  write(alt / "bgtypes2" / "_a3.d", "lemma file");
  write(alt / "set.txt", "17");
  write(alt / "b_bulgarian_custom.txt", cp1251::from_utf8("мой\r\n"));

  const PlainListsReport r = write_plain_lists(alt);
  EXPECT_EQ(r.files, 4);
  EXPECT_EQ(r.bytes, words.size() + set.size() + pairs.size());
  EXPECT_EQ(read(alt / "b_bulgarian.txt"), words);
  EXPECT_TRUE(fs::exists(alt / "wl_english.txt"));
  EXPECT_EQ(read(alt / "wl_english.txt"), "");
  EXPECT_EQ(read(alt / "c" / "c_c11.txt"), set);
  EXPECT_EQ(read(alt / "c" / "csb_11_(9_end).1.txt"), pairs);
  EXPECT_FALSE(fs::exists(alt / "bgtypes2" / "a3.txt"));
  EXPECT_EQ(read(alt / "set.txt"), "17");
  EXPECT_EQ(read(alt / "b_bulgarian_custom.txt"), cp1251::from_utf8("мой\r\n"));
}

// Maintainer mode keeps room for edits in every set of "c", missing ones
// too: the folder is made whenever "__c" is there.
TEST(PlainLists, TheSetFolderIsThereEvenWithoutSets) {
  testkit::TempDir dir;
  fs::create_directories(dir.path() / "alt" / "__c");
  EXPECT_EQ(write_plain_lists(dir.path() / "alt").files, 0);
  EXPECT_TRUE(fs::is_directory(dir.path() / "alt" / "c"));
}

TEST(PlainLists, ADamagedPackedListStopsTheBuildNamingIt) {
  const std::string packed = packed_list(cp1251::from_utf8("град 3\r\nкъща 1\r\nсело\r\n"));
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"cut short", packed.substr(0, packed.size() / 2), "no length at its end"},
      {"a wrong length", packed.substr(0, packed.rfind(' ')) + " 7", "unpacks to"},
      {"a length it cannot hold", packed.substr(0, packed.rfind(' ')) + " 99999", "more than it can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    write(dir.path() / "alt" / "_b_bulgarian.d", c.bytes);
    try {
      write_plain_lists(dir.path() / "alt");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("_b_bulgarian.d"));
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
    }
  }
}

// The lists are unpacked side by side; whatever thread meets which damage
// first, the error names the first damaged list in name order.
TEST(PlainLists, OfSeveralDamagedListsTheFirstByNameIsNamed) {
  testkit::TempDir dir;
  const fs::path alt = dir.path() / "alt";
  const std::string good = packed_list(std::string(20000, 'a') + "\r\n");
  for (int i = 0; i < 40; ++i) write(alt / ("_b_list" + std::to_string(100 + i) + ".d"), good);
  write(alt / "_b_list105.d", "damaged");
  write(alt / "_b_list139.d", "damaged");
  for (int round = 0; round < 5; ++round) {
    try {
      write_plain_lists(alt);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("_b_list105.d"));
    }
  }
  EXPECT_EQ(read(alt / "b_list100.txt"), std::string(20000, 'a') + "\r\n");
}

// The folder users run holds what maintainer mode reads: the plain twin of
// every packed list, as long as the text the packed one announces.
TEST(PlainLists, TheRealFolderHasATwinOfEveryPackedList) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const fs::path alt = real / "alt";
  long checked = 0;
  for (const auto& [folder, plain_folder] : {std::pair{alt, alt}, std::pair{alt / "__c", alt / "c"}}) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name.size() <= 3 || name[0] != '_' || !name.ends_with(".d")) continue;
      const std::string packed = read(e.path());
      const fs::path twin = plain_folder / (name.substr(1, name.size() - 3) + ".txt");
      ASSERT_TRUE(fs::exists(twin)) << twin;
      EXPECT_EQ(std::to_string(fs::file_size(twin)), packed.substr(packed.rfind(' ') + 1)) << twin;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace wb::start_folder
