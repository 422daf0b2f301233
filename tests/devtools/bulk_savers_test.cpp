/*
 * Checks what the bulk run leaves on disk for each file: marker files whose names carry the
 * statistics, copies of the panes, and the collection files with context lines of list words. The
 * savers take most of their input from globals, so the tests set the file name, the result folder
 * and the word lists first. For context lines the order is to open the collections, tokenise the
 * text with translate4 and then call save_from_bulk_a, which works on the tokens just made. The
 * lines are read back only after the collections are closed, since closing is what saves them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/bulk_savers.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "foundation/gmake.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/file_replace.h"
#include "text/cp1251.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using testkit::cp;
using testkit::u8;

// The result folder and the collections both live in dir_, a fresh folder for each test, so names
// found there come from the test itself.
class BulkSaversTest : public testkit::RunWorld {
 protected:
  // The base set-up runs first, so these values stand whatever it does. The narrow and the wide
  // file name must agree, as the savers build their output names from them.
  void SetUp() override {
    RunWorld::SetUp();
    gl_dir_res = dir_.path() / "res";
    fs::create_directories(gl_dir_res);
    gl_fn_bulk3 = "f.txt";
    gl_fn_bulk3_W = u"f.txt";
  }
  // Closing may still save files into dir_, so it happens while the folder and the base world
  // exist.
  void TearDown() override {
    close_bulk_collections();
    RunWorld::TearDown();
  }
  // With the error code a folder that was never made gives an empty set instead of an exception.
  std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.insert(e.path().filename().string());
    return out;
  }
  static std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Closes the collections first, because their lines reach the disk only then; a later save needs
  // them opened again. The files are joined in number order, and a missing one adds nothing.
  std::string collections() {
    close_bulk_collections();
    std::string all;
    for (int k = 0; k < kBulkCollections; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "collection_%02d.txt", k);
      all += read(dir_.path() / "coll" / name);
    }
    return all;
  }
  testkit::TempDir dir_;
};

// The share is the missing words per 100000: 30 of 10000 give 0300. Each call leaves two names in
// "all", one with the share in front and one with the count. A sum of -1 leaves out the
// "(sum..._max...)" part.
TEST_F(BulkSaversTest, MarkersCarryTheFileStatistics) {
  save_from_bulk_LEFT_missing(30, 10'000, -1, 0, -1);
  EXPECT_EQ(names_in(gl_dir_res / "all"), (std::set<std::string>{"fixed0300_0030_f.txt", "0030_fixed0300_f.txt"}));
  // E = 5: 30 missing is not few.
  for (const char* few : {"few1", "few2", "few3", "few4"}) EXPECT_FALSE(fs::exists(gl_dir_res / few)) << few;

  // 4 is below the limit of 5 and lands in few4.
  save_from_bulk_LEFT_missing(4, 10'000, -1, 0, -1);
  EXPECT_EQ(names_in(gl_dir_res / "few4"), (std::set<std::string>{"fixed0040_0004_f.txt"}));
  save_from_bulk_LEFT_missing(1, 10'000, -1, 0, -1);  // 1 < 1.25
  EXPECT_EQ(names_in(gl_dir_res / "few1"), (std::set<std::string>{"fixed0010_0001_f.txt"}));

  save_from_bulk_LEFT_missing(2, 10'000, 12, 7, -1);
  EXPECT_TRUE(names_in(gl_dir_res / "all").count("fixed0020_0002(sum0012_max007)_f.txt"));
  EXPECT_TRUE(names_in(gl_dir_res / "all").count("0002(sum0012_max007)_fixed0020_f.txt"));

  // No words: the shares are 0, not a division by zero.
  save_from_bulk_LEFT_missing(3, 0, -1, 0, -1);
  EXPECT_TRUE(names_in(gl_dir_res / "all").count("fixed0000_0003_f.txt"));
  // The share is capped at 9999.
  save_from_bulk_LEFT_missing(500, 1000, -1, 0, -1);
  EXPECT_TRUE(names_in(gl_dir_res / "all").count("fixed9999_0500_f.txt"));
}

TEST_F(BulkSaversTest, LogAllKeepsACopyOfTheFile) {
  gl_fl_bulk3_path = dir_.write("in/f.txt", "the file");
  // The length of "the file" in bytes; it comes back as sz:8 in the entry of set 12 below.
  gl_flsz_bulk3 = 8;
  save_from_bulk_LEFT_missing(5, 1000, -1, 0, 20);
  // The last argument, 20, becomes all00020, and its share of the 1000 words is 2000. The longer
  // name is the copy of the file.
  EXPECT_EQ(names_in(gl_dir_res / "log_all"),
            (std::set<std::string>{"all00020_(missing0005_fixed0500)_f.txt",
                                   "all-fixed2000_all00020_(missing0005_fixed0500)_f.txt"}));
  EXPECT_EQ(read(gl_dir_res / "log_all" / "all-fixed2000_all00020_(missing0005_fixed0500)_f.txt"), "the file");
  FinishGmakeAlpha4(12);
  ASSERT_EQ(g_nd4[12] - g_floor4[12], 1);
  // The entry's count is the number of missing words, 5, not how often the entry was added.
  EXPECT_EQ(u8(g_floor4[12]->text), "(думи1000_sz:8_WordLen:0.00)_f.txt");
  EXPECT_EQ(g_floor4[12]->count, 5u);
}

TEST_F(BulkSaversTest, PanesAsTextAndRtf) {
  // é has no place in cp1251 and is saved as 0x7F, and with gl_0A set the CR becomes a lone LF.
  // The expected text is joined from two literals because the d of "dition" would otherwise be
  // read as part of the hex escape.
  left_.set_text(cp1251::utf8_to_utf16("ред\rédition"));
  gl_0A = 1;
  save_from_bulk_LEFT();
  EXPECT_EQ(read(gl_dir_res / "f.txt.txt"), cp("ред\n") + "\x7F" + "dition");
  EXPECT_EQ(read(gl_dir_res / "f.txt.rtf").rfind("{\\rtf", 0), 0u);
  EXPECT_FALSE(fs::exists(gl_dir_res / "f.txt_RIGHT.txt"));
}

TEST_F(BulkSaversTest, ContextLinesOfListWords) {
  // The word pairs hold bare pointers, so these strings and the vectors must outlive every call
  // that looks at the lists. List a (25) names the words, and list b (27) gives each one its quota
  // of lines.
  const std::string kotka = cp("котка"), quota = "3";
  std::vector<WordPair> a = {{kotka.c_str(), nullptr}};
  std::vector<WordPair> b = {{kotka.c_str(), quota.c_str()}};
  m_glob[25].first = a.data();
  m_glob[25].count = 1;
  m_glob[27].first = b.data();
  m_glob[27].count = 1;
  ASSERT_TRUE(open_bulk_collections(dir_.path() / "coll"));
  fl_ct_global = 148;
  // The word occurs four times against a quota of 3. Each line uses up one, so the last occurrence
  // gets none and the quota ends at 0.
  std::string text = cp("Първо изречение. Една котка\tспи тук. Друга котка яде. Още котка, котка!");
  translate4(text, nullptr, 99);
  save_from_bulk_a();
  // Three lines (the quota), each "word|files seen in alias9 (148 = 1 x 147
  // + 1)/line". An unknown word looks 4 tokens back and 2 on, then 2 more
  // for a sentence end; without one the window is 6 back and 4 on. A tab
  // shows as 0x9B.
  EXPECT_EQ(u8(collections()),
            "котка|11/Първо изречение. Една |котка|›спи тук.\r\n"
            "котка|11/Една котка›спи тук. Друга |котка| яде. Още котка, котка\r\n"
            "котка|11/Друга котка яде. Още |котка|, котка!\r\n");
  EXPECT_EQ(bulk_b_quota(kotka.c_str()), 0);
}

// Only list a is filled, so no quota is found for the word. Each of its two occurrences shows a
// box, and no line is written.
TEST_F(BulkSaversTest, ListsThatDisagreeAreReportedPerWord) {
  const std::string kotka = cp("котка");
  std::vector<WordPair> a = {{kotka.c_str(), nullptr}};
  m_glob[25].first = a.data();
  m_glob[25].count = 1;
  ASSERT_TRUE(open_bulk_collections(dir_.path() / "coll"));
  std::string text = cp("котка котка");
  translate4(text, nullptr, 99);
  save_from_bulk_a();
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].text, u"a.txt and b.txt not identical");
  EXPECT_EQ(collections(), "");
}

// The collection files grow run after run, and a save that fails (a full
// disk) keeps each file as it was, names it and says so.
TEST_F(BulkSaversTest, CollectionsKeepTheirLinesAndAFailedSaveLosesNone) {
  // A quota of 9 leaves room for all three runs, so a missing line cannot come from a used-up
  // quota.
  const std::string kotka = cp("котка"), quota = "9";
  std::vector<WordPair> a = {{kotka.c_str(), nullptr}};
  std::vector<WordPair> b = {{kotka.c_str(), quota.c_str()}};
  m_glob[25] = {};
  m_glob[25].first = a.data();
  m_glob[25].count = 1;
  m_glob[27].first = b.data();
  m_glob[27].count = 1;
  // One whole run from opening to collecting. It does not close, so the caller decides when the
  // save happens and whether it is to fail.
  auto run = [&](const char* text_utf8) {
    ASSERT_TRUE(open_bulk_collections(dir_.path() / "coll"));
    std::string text = cp(text_utf8);
    translate4(text, nullptr, 99);
    save_from_bulk_a();
  };
  run("Една котка.");
  const std::string first = collections();
  run("Друга котка.");
  const std::string both = collections();
  // The first run's text must stand unchanged at the front, which shows that opening again adds to
  // a file and does not start it anew.
  EXPECT_EQ(both.find(first), 0u);
  EXPECT_GT(both.size(), first.size());

  // The file that holds the word's lines fails to save.
  int k = 0;
  while (k < kBulkCollections && read(dir_.path() / "coll" / ("collection_0" + std::to_string(k) + ".txt")).empty()) ++k;
  platform::SaveFault full;
  // Lets the saves of the files before number k through, so that the fault hits the one that holds
  // lines.
  full.skip_saves = k;
  platform::set_save_fault(full);
  run("Трета котка.");
  // Drops boxes from the run itself, so that the one counted below can only come from the failed
  // save.
  boxes().clear();
  EXPECT_FALSE(close_bulk_collections());
  platform::set_save_fault(std::nullopt);
  // This closes once more with the fault lifted, and the third run's line still does not appear: a
  // failed save is not made up for later, but the earlier lines stay whole.
  EXPECT_EQ(collections(), both);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].text.find(u"collection_0" + cp1251::utf8_to_utf16(std::to_string(k))), std::u16string::npos);
}

// No collections were opened, so the call must answer with a single box.
TEST_F(BulkSaversTest, WithoutCollectionFilesNothingIsWritten) {
  save_from_bulk_a();
  ASSERT_EQ(boxes().size(), 1u);
}

}  // namespace
}  // namespace wb
