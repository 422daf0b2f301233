// Folder runs: which files of a folder make its pair, the order of a tree
// walk, its report lines, Stop, and the text kinds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/last_file.h"
#include "base/run_state.h"
#include "corpus/aligner.h"
#include "corpus/folder_runs.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// Runs dir_to_list_bulk and dir_to_list_bulk2 over small trees in a temporary folder, with hooks
// that record calls instead of loading or aligning texts. The calls land in one vector, so a
// single comparison checks both which files were taken and where the alignments fell between them.
// The report goes through the global gl_fl_stat, which is opened before a test and closed after
// it; gl_cancel is cleared then too, so a stopped walk does not stop the next test. The text kinds
// are checked directly on byte strings.
class FolderRuns : public ::testing::Test {
 protected:
  testkit::TempDir dir;
  std::vector<std::string> taken;  // "EN name" / "BG name", "align" in order
  FolderRunHooks hooks;
  fs::path report_path;

  void SetUp() override {
    // Just the file name is recorded, not its folder, so the tree tests give their files different
    // names to tell the folders apart.
    hooks.take_text = [this](bool english, const fs::path& f, const std::string&, PairTextKind) {
      taken.push_back(std::string(english ? "EN " : "BG ") + f.filename().string());
    };
    hooks.align = [this](uint8_t test_only) { taken.push_back("align " + std::to_string(test_only)); };
    report_path = dir.path() / "report.txt";
    gl_fl_stat = std::fopen(report_path.c_str(), "wb");
  }
  void TearDown() override {
    if (gl_fl_stat) std::fclose(gl_fl_stat);
    gl_fl_stat = nullptr;
    gl_cancel = 0;
  }
  void file(const fs::path& rel, const std::string& bytes) {
    fs::create_directories((dir.path() / rel).parent_path());
    // Binary mode keeps the bytes exact, which the sizes in the report depend on: "english" must
    // count as 7.
    std::ofstream(dir.path() / rel, std::ios::binary) << bytes;
  }
  std::string report() {
    // The report is still open for writing, so its buffered lines must be flushed before a second
    // stream can read them.
    std::fflush(gl_fl_stat);
    std::ifstream in(report_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FolderRuns, TheFirstNonEmptyTextOfEachPrefixMakesThePair) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;
    std::vector<std::string> expected;
  } kCases[] = {
      {"BG_a, EN_a, EN_b",
       {{"BG_a.txt", "б"}, {"EN_a.txt", "e"}, {"EN_b.txt", "e"}},
       {"BG BG_a.txt", "EN EN_a.txt", "align 1"}},
      {"lower-case prefixes", {{"bg_a.txt", "б"}, {"en_a.txt", "e"}}, {}},
      {"an empty EN_ file is passed over",
       {{"BG_a.txt", "б"}, {"EN_a.txt", ""}, {"EN_b.txt", "e"}},
       {"BG BG_a.txt", "EN EN_b.txt", "align 1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The cases share the folder "f"; files left from the case before would join the next pair.
    fs::remove_all(dir.path() / "f");
    for (const auto& [name, bytes] : c.files) file(fs::path("f") / name, bytes);
    taken.clear();
    // The second argument comes back through the align hook: 1 here gives "align 1", while the
    // tree test passes 0 and expects "align 0".
    dir_to_list_bulk(dir.path() / "f", 1, hooks);
    EXPECT_EQ(taken, c.expected);
  }
}

TEST_F(FolderRuns, TheTreeIsWalkedDepthFirstWithItsReport) {
  gl_CORPUS_FILE_INDEX = 1;
  file("t/EN_only.txt", "english");
  file("t/a/BG_1.txt", "б");
  file("t/a/EN_1.txt", "e");
  file("t/a/deep/BG_2.txt", "б");
  file("t/a/deep/EN_2.txt", "e");
  file("t/b/BG_3.txt", "б");
  file("t/b/EN_3.txt", "e");
  const uint64_t sum = dir_to_list_bulk(dir.path() / "t", 0, hooks);
  EXPECT_EQ(sum, 7u);  // the folder's own texts: EN_only.txt
  EXPECT_EQ(taken, (std::vector<std::string>{"EN EN_only.txt", "BG BG_1.txt", "EN EN_1.txt", "align 0", "BG BG_2.txt",
                                             "EN EN_2.txt", "align 0", "BG BG_3.txt", "EN EN_3.txt", "align 0"}));
  // Three pairs were aligned, so the index goes from 1 to 4. EN_only.txt was taken but has no
  // Bulgarian partner, and it moves nothing.
  EXPECT_EQ(gl_CORPUS_FILE_INDEX, 4);
  // The report is in CP1251, so the path is converted before it is compared.
  const std::string top = cp1251::from_utf8((dir.path() / "t").string()) + "/";
  const std::string r = report();
  EXPECT_EQ(r.substr(0, r.find("(1) Entering")),
            top + "   EN_only.txt   7\r\n\r\nFolder Size 7  File count: 1  " + top + "\r\n\r\n");
  // The number in brackets counts folders in walk order, not depth: "b" gets 3 although it lies on
  // the same level as "a", which gets 1.
  EXPECT_NE(r.find("(1) Entering dir: " + top + "a\r\n"), std::string::npos);
  EXPECT_NE(r.find("(2) Entering dir: " + top + "a/deep\r\n"), std::string::npos);
  EXPECT_NE(r.find("(3) Entering dir: " + top + "b\r\n"), std::string::npos);
}

TEST_F(FolderRuns, StopEndsTheWalkAtTheNextEntry) {
  file("t/a/BG_1.txt", "б");
  file("t/a/EN_1.txt", "e");
  file("t/b/BG_2.txt", "б");
  file("t/b/EN_2.txt", "e");
  // Replaces the hook from SetUp. The flag is raised after both texts of "a" were taken, so that
  // pair is complete and the walk has to notice the flag before "b".
  hooks.align = [this](uint8_t) {
    taken.push_back("align");
    gl_cancel = 1;  // Stop pressed during the first alignment
  };
  dir_to_list_bulk(dir.path() / "t", 0, hooks);
  EXPECT_EQ(taken, (std::vector<std::string>{"BG BG_1.txt", "EN EN_1.txt", "align"}));
  EXPECT_EQ(report().find("Entering dir: " + cp1251::from_utf8((dir.path() / "t" / "b").string())),
            std::string::npos);
}

TEST_F(FolderRuns, TheOneFolderLoadNamesItsSecondText) {
  file("one/BG_x.txt", "б");
  file("one/EN_x.txt", "e");
  file("one/sub/EN_y.txt", "e");
  // Emptied first, so that the name found afterwards can only come from this call.
  gl_dropped.clear();
  dir_to_list_bulk2(dir.path() / "one", hooks);
  EXPECT_EQ(taken, (std::vector<std::string>{"BG BG_x.txt", "EN EN_x.txt"}));
  EXPECT_EQ(gl_dropped, cp1251::from_utf8((dir.path() / "one" / "EN_x.txt").string()));
  EXPECT_EQ(report(), "");  // no report lines, no alignment
}

TEST_F(FolderRuns, TextKinds) {
  // The literals are UTF-8, but the last row is converted to CP1251: the same kind of letters as
  // single bytes come out as plain. In the first row the hex escape ends at "h", which is no hex
  // digit; a text starting with "a" to "f" would be swallowed by it.
  const struct {
    std::string bytes;
    PairTextKind kind;
  } kCases[] = {
      {"\xEF\xBB\xBFhello", PairTextKind::utf8_bom},
      {"Тя е тук и там о", PairTextKind::utf8},      // а е о и in UTF-8
      {"ТЯ Е ТУК И ТАМ О", PairTextKind::utf8},
      {"Тя е тук", PairTextKind::utf8},              // a short valid UTF-8 text with Cyrillic
      {"It is here", PairTextKind::plain},
      {"{\\rtf1 x}", PairTextKind::rtf},
      {"{rtf x}", PairTextKind::rtf},
      {cp1251::from_utf8("а е о и"), PairTextKind::plain},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(pair_text_kind(c.bytes), c.kind);
  }
}

}  // namespace
}  // namespace wb
