/*
 * Runs the folder tools on small trees built in a temporary folder and checks what they leave
 * behind: file names, report text, message boxes or counted words. Tools that select files by word
 * list read global slots 25 and 27 of m_glob, which the fixture fills before the call. Answers to
 * message boxes are queued before the tool that asks, and stream reports are read back from
 * temporary files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/folder_tools.h"
#include "foundation/gmake.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using testkit::cp;
using testkit::u8;

class FolderToolsTest : public testkit::RunWorld {
 protected:
  // Lists a and b from UTF-8 keys.
  void lists(std::vector<std::string> a, std::vector<std::string> b) {
    // Emptying first lets a test call this again without keeping keys of the earlier lists.
    keys_a_.clear();
    keys_b_.clear();
    for (auto& k : a) keys_a_.push_back(cp(k));
    for (auto& k : b) keys_b_.push_back(cp(k));
    std::sort(keys_a_.begin(), keys_a_.end(), [](auto& x, auto& y) { return cp1251::icmp(x, y) < 0; });
    std::sort(keys_b_.begin(), keys_b_.end(), [](auto& x, auto& y) { return cp1251::icmp(x, y) < 0; });
    pairs_a_.clear();
    pairs_b_.clear();
    // Pairs are made only after the keys are complete and sorted: they take c_str() pointers,
    // which growth of the vector or swapping of short strings would spoil. The slots in turn point
    // into the pair vectors, so these must stay unchanged while a tool runs.
    for (auto& k : keys_a_) pairs_a_.push_back({k.c_str(), nullptr});
    for (auto& k : keys_b_) pairs_b_.push_back({k.c_str(), nullptr});
    m_glob[25].first = pairs_a_.data();
    m_glob[25].count = long(pairs_a_.size());
    m_glob[27].first = pairs_b_.data();
    m_glob[27].count = long(pairs_b_.size());
  }
  std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    // With the error code a missing folder gives an empty set instead of an exception. Folders are
    // not listed, so an emptied subfolder does not show in the result.
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), folder).string());
    return out;
  }
  // Takes the length from the current position, so the stream must still stand at the end of what
  // was written.
  static std::string contents(std::FILE* f) {
    std::string s(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    s.resize(std::fread(s.data(), 1, s.size(), f));
    return s;
  }
  testkit::TempDir dir_;
  std::vector<std::string> keys_a_, keys_b_;
  std::vector<WordPair> pairs_a_, pairs_b_;
};

TEST_F(FolderToolsTest, PaddingRules) {
  struct Case {
    std::string name, dash, clean;
  };
  // An empty result goes with a name that needs no change, DDD with a number that cannot be
  // padded. 12 gets three zeros to reach five digits; -3 gets the four zeros of a one-digit
  // number, set before the minus.
  const std::vector<Case> cases = {
      {"12-x.mp3", "00012-x.mp3", "00012-x.mp3"},
      {"1-x.mp3", "00001-x.mp3", "00001-x.mp3"},
      {"12345-x.mp3", "", ""},
      {"123456-x.mp3", "DDD", "DDD"},
      {"-x.mp3", "DDD", ""},
      {"7 title.txt", "", "00007 title.txt"},
      {"0abc.txt", "", ""},
      {"abc.txt", "", ""},
      {"123456.txt", "", "DDD"},
      {"-3.txt", "DDD", "0000-3.txt"},
      {"999.txt", "", "00999.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(padded_name05(c.name), c.dash);
    EXPECT_EQ(padded_name05clean(c.name), c.clean);
  }
}

TEST_F(FolderToolsTest, WalkOrderAndNameSizes) {
  // Written out of order, so the expected x, yy, a/z shows the sorting, and that files precede
  // subfolders.
  dir_.write("d/yy.txt", "2");
  dir_.write("d/x.txt", "1");
  dir_.write("d/a/z.txt", "3");
  long total = 0, count = 0;
  const fs::path d = dir_.path() / "d";
  EXPECT_EQ(folder_size_of_names(d, total, count), 0);
  const long folder = long(d.string().size()) + 1;
  EXPECT_EQ(count, 3);
  // Each name costs its full path plus one byte; with folder counting the slash, that is 3 *
  // folder + 21.
  EXPECT_EQ(total, (folder + 5 + 1) + (folder + 6 + 1) + (folder + 2 + 5 + 1));
  std::vector<std::string> names;
  folder_make_array(d, names);
  EXPECT_EQ(names, (std::vector<std::string>{d.string() + "/x.txt", d.string() + "/yy.txt", d.string() + "/a/z.txt"}));
  // The byte count is exactly what the names need.
  long need = 0;
  for (auto& n : names) need += long(n.size()) + 1;
  EXPECT_EQ(need, total);

  // Starting from 5 shows that a failed walk resets both values.
  total = count = 5;
  EXPECT_EQ(folder_size_of_names(dir_.path() / "none", total, count), -1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(FolderToolsTest, CopyingByTheLists) {
  // The keys match in different ways: a.txt as a whole name, b.txt through the decorated key,
  // c.txt by its base name. e.txt is in neither list.
  lists({"a.txt", "оук_b_оук.", "c", "d.txt"}, {"d"});
  for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) dir_.write(std::string("in/") + n, n);
  const fs::path in = dir_.path() / "in";
  folder_files_in_a_txt(in, dir_.path() / "yes");
  EXPECT_EQ(files_under(dir_.path() / "yes"), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
  folder_files_missing_in_a_txt(in, dir_.path() / "no");
  // d.txt: held by a, but b holds its base name.
  EXPECT_EQ(files_under(dir_.path() / "no"), (std::set<std::string>{"d.txt", "e.txt"}));
}

TEST_F(FolderToolsTest, DeletingByTheLists) {
  lists({"report.old", "keep.txt"}, {});
  dir_.write("in/report.old.txt", "1");
  dir_.write("in/keep.txt", "2");
  dir_.write("in/sub/other.txt", "3");
  const fs::path in = dir_.path() / "in";
  // Answers are used in the order of the questions: keep.txt lies in the top folder, so it is
  // asked about before sub/other.txt. report.old.txt raises no box, as its base name report.old is
  // in a.
  answer(platform::IDNO);   // keep.txt: its base name "keep" is not in a
  answer(platform::IDYES);  // sub/other.txt
  folder_delete_files_missing_in_a_txt(in);
  EXPECT_EQ(files_under(in), (std::set<std::string>{"keep.txt", "report.old.txt"}));
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(u8(cp1251::from_utf16(boxes()[0].text)), "Delete: " + in.string() + "/keep.txt");

  unsigned deleted = 0;
  folder_delete_files_in_a_txt(in, false, deleted);  // whole names only
  EXPECT_EQ(files_under(in), (std::set<std::string>{"report.old.txt"}));
  EXPECT_EQ(deleted, 1u);
  // With true, base names count as well, so report.old.txt now goes. The counter is added to, not
  // reset: 1 becomes 2.
  folder_delete_files_in_a_txt(in, true, deleted);
  EXPECT_EQ(files_under(in), (std::set<std::string>{}));
  EXPECT_EQ(deleted, 2u);
}

TEST_F(FolderToolsTest, Renaming) {
  for (const char* n : {"12-x.mp3", "12345-y.mp3", "123456-z.mp3"}) dir_.write(std::string("in/") + n, "");
  rename_files_folder05(dir_.path() / "in");
  // Only the two-digit name changes. Five digits are already enough, and six leave the name alone
  // but raise the DDD box.
  EXPECT_EQ(files_under(dir_.path() / "in"), (std::set<std::string>{"00012-x.mp3", "12345-y.mp3", "123456-z.mp3"}));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, u"DDD");
}

TEST_F(FolderToolsTest, GapsInANumberedCollection) {
  for (const char* n : {"00001-a", "00002-b", "00005-c"}) dir_.write(std::string("in/") + n, "");
  dir_.write("run/00001-a", "");
  dir_.write("run/00002-b", "");
  std::FILE* numbers = std::tmpfile();
  std::FILE* links = std::tmpfile();
  missing_files_folder05(dir_.path() / "in", numbers, links, "http://x/book/%d.sfb");
  // Between 2 and 5 the numbers 3 and 4 are absent, hence the total of 2. The links use the plain
  // number, without the padding zeros.
  EXPECT_EQ(contents(numbers), "3 4 \r\n\r\nO" + std::string("бщо"_cp) + " 2");
  EXPECT_EQ(contents(links), "http://x/book/3.sfb\r\nhttp://x/book/4.sfb\r\n");
  std::FILE* numbers2 = std::tmpfile();
  missing_files_folder05(dir_.path() / "run", numbers2, links);
  EXPECT_EQ(contents(numbers2), "\r\nO" + std::string("бщо"_cp) + " 0");
  std::fclose(numbers);
  std::fclose(numbers2);
  std::fclose(links);
}

TEST_F(FolderToolsTest, CopyBySize) {
  dir_.write("a/b/c/1.txt", "0123456789");
  dir_.write("a/b/c/2.txt", "");
  dir_.write("a/b/c/3.txt", std::string(499'999, 'x'));
  dir_.write("a/b/c/x.txt", "letters");
  folder_files_copy_by_size(dir_.path() / "a/b/c", dir_.path() / "target");
  // Only the 10-byte file arrives, under the last two folders of the source path.
  EXPECT_EQ(files_under(dir_.path() / "target"), (std::set<std::string>{"b/c/1.txt"}));
}

TEST_F(FolderToolsTest, PartListWords) {
  std::FILE* in = std::tmpfile();
  std::fputs("key part1 part2\r\nkey2 part3\r\nlast", in);
  std::rewind(in);
  audio8_first_pass(in);
  std::fclose(in);
  // Slot 94 is finished before its range is read; the words then come out sorted, with last in
  // front although it was read at the end.
  FinishGmakeAlpha4(94);
  std::vector<std::string> words;
  for (TokenCounter* e = g_floor4[94]; e < g_nd4[94]; ++e) words.push_back(e->text);
  // The first word of a line is dropped when others follow it, but a word alone on its line is
  // kept.
  EXPECT_EQ(words, (std::vector<std::string>{"last", "part1", "part2", "part3"}));
}

TEST_F(FolderToolsTest, FileListAndTrimmingOverATree) {
  // The explicit length 6 is needed because the literal would otherwise end at its first zero
  // byte.
  dir_.write("in/a.wav", std::string(46, 'h') + std::string("\0\0\1\2\0\0", 6));
  dir_.write("in/s/b.wav", std::string(46, 'h') + std::string("\3\4", 2));
  std::FILE* names = std::tmpfile();
  std::FILE* sizes = std::tmpfile();
  long count = 0;
  folder_file_list(dir_.path() / "in", names, sizes, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(contents(names), "a.wav\r\nb.wav\r\n");
  const std::string in = (dir_.path() / "in").string();
  EXPECT_EQ(contents(sizes), in + "/a.wav  52\r\n" + in + "/s/b.wav  48\r\n");
  std::fclose(names);
  std::fclose(sizes);
  folder_audio_trim_zeros(dir_.path() / "in", dir_.path() / "out", nullptr);
  EXPECT_EQ(files_under(dir_.path() / "out"), (std::set<std::string>{"a.wav", "b.wav"}));
  // Of 46 + 6 = 52 bytes the two zeros at each end of the tail go, leaving 48. The output is flat:
  // s/b.wav lands beside a.wav.
  EXPECT_EQ(fs::file_size(dir_.path() / "out/a.wav"), 48u);
}

}  // namespace
}  // namespace wb
