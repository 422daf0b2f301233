/*
 * Checks where the result files of a report run go, what they are called and what bytes they hold.
 * The first tests call the path, line-end and look-alike functions directly, with the loaded file
 * given through globals. The later ones put a loaded file name in a temporary folder, switch on a
 * kind of result, run a text through the reports and read back the files that appear. The loaded
 * name, line-end flags and switches are process-wide, so a test has to set what it depends on
 * before the run.
 */
#include "pipeline/reports/result_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/window_switches.h"
#include "foundation/result_files.h"
#include "platform/window_host.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using testkit::cp;
using testkit::u8;

// A file that cannot be opened reads as an empty string, so a comparison with "" holds for a
// missing file as well as for an empty one.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void write(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}
// Sorted because directory_iterator gives no fixed order. Subfolders are listed too, which the
// tests on the parent folder rely on.
std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Result paths are formed from the last part of the loaded path only.
TEST(ResultFilePath, StaysInTheLoadedFilesFolder) {
  struct Case {
    const char* loaded;  // 1251 bytes are ASCII here
    const char* expected;
  };
  const Case cases[] = {
      {"/data/texts/a.txt", "/data/texts/AUTO_a.txt"},
      {"/data/texts/../other/a.txt", "/data/texts/../other/AUTO_a.txt"},
      {"/data/texts/..", "/data/texts/AUTO_.."},          // a name, not the parent folder
      {"/data/texts/b.txt/", "/data/texts/AUTO_b.txt"},   // a trailing separator is dropped
      {"C:\\texts\\..\\a.txt", "C:\\texts\\../AUTO_a.txt"},
      {"/a.txt", "/AUTO_a.txt"},
      {"a.txt", "AUTO_a.txt"},
      {"/", ""},  // no file name: nothing is written
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.loaded);
    gl_dropped = k.loaded;
    // Any non-empty wide name will do here: the expected paths are built from gl_dropped alone.
    gl_droppedW = u"x";
    EXPECT_EQ(result_file_path("AUTO").string(), k.expected);
  }
  gl_dropped.clear();
  gl_droppedW.clear();
}

TEST(ResultFilePath, LongNamesAreCutAndNothingLoadedUsesTheStartFolder) {
  const fs::path saved = start_dir;
  start_dir = "/start";
  gl_dropped.clear();
  gl_droppedW.clear();
  EXPECT_EQ(result_file_path("OCR").string(), "/start/OCR.txt");
  // OCR_ and 400 letters make 404 bytes, past the limit, so the name must come out at exactly
  // kResultNameMax while the folder stays whole.
  gl_dropped = "/d/" + std::string(400, 'n');
  gl_droppedW = u"x";
  EXPECT_EQ(result_file_path("OCR").filename().string().size(), kResultNameMax);
  EXPECT_EQ(result_file_path("OCR").parent_path().string(), "/d");
  gl_dropped.clear();
  gl_droppedW.clear();
  start_dir = saved;
}

TEST(ResultFiles, LineEndsAreRestoredAsTheFileHadThem) {
  struct Case {
    uint8_t crlf, lf;
    const char* expected;
  };
  // The text holds each line end as a single \r. With the first flag both become \r\n, with the
  // second \n, and with neither they stay \r.
  const Case cases[] = {{1, 0, ".\r\n\r\n "}, {0, 1, ".\n\n "}, {0, 0, ".\r\r "}};
  for (const Case& k : cases) {
    gl_0D0A = k.crlf;
    gl_0A = k.lf;
    EXPECT_EQ(restore_line_ends(".\r\r "), k.expected);
  }
  gl_0D0A = gl_0A = 0;
}

// Input and expected strings can look the same on screen but differ in bytes. The mapping goes by
// shape, not sound: P becomes Cyrillic Р and H becomes Н. A word converts as a whole or not at
// all.
TEST(ResultFiles, OcrMakesLatinLookAlikesCyrillic) {
  struct Case {
    const char* word;
    const char* expected;  // UTF-8
  };
  const Case cases[] = {
      {"Pom", "Рот"},
      {"aAeEoObBcCHruUkKmMnpPTxXyY", "аАеЕоОвВсСНгиИкКтМпрРТхХуУ"},
      {"sun", "sun"},        // s has no look-alike: the word stays
      {"Hs", "Hs"},          // even after a letter that has one
      {"7Pa-", "7Ра-"},      // digits and hyphens stay as they are
      {"", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word);
    EXPECT_EQ(u8(ocr_word(k.word)), k.expected);
  }
  // Cyrillic letters are no Latin letters: a word mixing both converts.
  EXPECT_EQ(u8(ocr_word(cp("кoтка"))), "котка");
}

// A report run over the main text with the loaded file in a temporary
// folder.
class ResultFilesRun : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    // One level below the temporary root, so that a file written above the loaded file's folder
    // would show up in dir_.
    folder_ = dir_.path() / "texts";
    fs::create_directories(folder_);
    gl_dropped = cp1251::from_utf8((folder_ / "a.txt").string());
    gl_droppedW = u"a.txt";
  }
  std::string file(const char* name) { return read(folder_ / name); }

  testkit::TempDir dir_;
  fs::path folder_;
};

TEST_F(ResultFilesRun, OcrFileKeepsTheTextAndConvertsLookAlikes) {
  gl_AUTO_OCR = 1;
  gl_0D0A = 1;
  // All three letters of Tom have look-alikes, so only its entry in the skip list, which needs no
  // value, keeps it Latin.
  set_pairs(list_tables::b_list_row("b_ocrskip"), {{"Tom", std::nullopt}});
  run("Pom, Tom\nsun Pom.");
  EXPECT_EQ(file("OCR_a.txt"), cp("Рот, Tom\r\nsun Рот."));
  EXPECT_EQ(files_in(folder_), (std::vector<std::string>{"OCR_a.txt"}));
  gl_0D0A = 0;
}

// Frequency decides: котко occurs twice and is replaced, кучо occurs three times and is kept. The
// capitalised Котко stays although it also occurs twice.
TEST_F(ResultFilesRun, AutoReplacesRareUnknownWordsAndLogsTheirContext) {
  gl_AUTO_SPELL = 1;
  bulgarian_keys({"котка", "едно", "две", "три", "четири", "пет", "шест", "седем", "осем", "девет", "десет",
                  "единадесет", "куче"});
  run("едно две три четири пет котко шест седем осем девет десет единадесет котко.\n"
      "куче куче куче кучо кучо кучо. Котко Котко.");
  EXPECT_EQ(u8(file("AUTO_a.txt")),
            "едно две три четири пет котка шест седем осем девет десет единадесет котка.\r"
            "куче куче куче кучо кучо кучо. Котко Котко.");
  // Each log line gives the replacement, two tabs, then the word between bars with up to five
  // words on either side. A line end inside the context shows as ¶, so an entry stays on one line.
  EXPECT_EQ(u8(file("AUTO_LOG_a.txt")),
            "котко -> котка\t\tедно две три четири пет |котко| шест седем осем девет десет\r\n"
            "котко -> котка\t\tседем осем девет десет единадесет |котко|.¶куче куче куче кучо кучо\r\n");
}

TEST_F(ResultFilesRun, AutoRefusesSplitsOfHyphenatedWordsAndEmptyLists) {
  gl_AUTO_SPELL = 1;
  bulgarian_keys({"котка", "куче"});
  // котка-куче's first suggestion is the split "котка куче": kept; the
  // same split for a word without hyphen replaces it; no suggestions keep.
  run("котка-куче коткакуче ккк кот-ка");
  EXPECT_EQ(u8(file("AUTO_a.txt")), "котка-куче котка куче ккк котка");
  // The context quotes the text as given: the entry for кот-ка still shows коткакуче, which the
  // AUTO file has already replaced.
  EXPECT_EQ(u8(file("AUTO_LOG_a.txt")),
            "коткакуче -> котка куче\t\tкотка-куче |коткакуче| ккк кот-ка\r\n"
            "кот-ка -> котка\t\tкотка-куче коткакуче ккк |кот-ка|\r\n");
}

TEST_F(ResultFilesRun, AutoKeepsEverythingWithoutUnknownWords) {
  gl_AUTO_SPELL = 1;
  bulgarian_keys({"котка"});
  run("котка\nкотка");
  // The file is written even when no word was replaced. Its line end is \r because neither
  // line-end flag is set.
  EXPECT_EQ(u8(file("AUTO_a.txt")), "котка\rкотка");
  EXPECT_EQ(file("AUTO_LOG_a.txt"), "");
}

TEST_F(ResultFilesRun, OneShotCopiesInMaintainerMode) {
  use_settings({{"REGKEY", "47"}});
  gl_SHOW_ONCE = 1;
  gl_0A = 1;
  run("Едно,\nдве");
  EXPECT_EQ(gl_SHOW_ONCE, 0);
  EXPECT_EQ(u8(file("COPY_a.txt")), "Едно,\nдве");
  // Each row is a separator and the word after it, between bars. The text starts with a word, so
  // the first separator is empty; the second is the comma with its line end, still \r here
  // although COPY_a.txt has \n.
  EXPECT_EQ(u8(file("COPY2_a.txt")), "||Едно|\r\n|,\r|две|");
  // The next run writes none.
  fs::remove(folder_ / "COPY_a.txt");
  // The first run cleared the flag. The old copy is removed beforehand so that a second write
  // would be noticed.
  run("три");
  EXPECT_FALSE(fs::exists(folder_ / "COPY_a.txt"));
  gl_0A = 0;
}

TEST_F(ResultFilesRun, OneShotFlagIsClearedOutsideMaintainerModeWithoutCopies) {
  gl_SHOW_ONCE = 1;
  run("едно");
  EXPECT_EQ(gl_SHOW_ONCE, 0);
  EXPECT_TRUE(files_in(folder_).empty());
}

TEST_F(ResultFilesRun, NothingIsWrittenForOtherPanesOrWithoutSettings) {
  run("Pom котко котко");
  EXPECT_TRUE(files_in(folder_).empty());
  // Both switches are on now, so it is the dictionary run, not a missing setting, that must keep
  // the folder empty.
  gl_AUTO_OCR = gl_AUTO_SPELL = 1;
  entry_.set_text(u"Pom");
  hAddSentence.checked = 1;  // the dictionary window runs its entry through the reports
  std::string text;
  translate_text({.text = text, .src = &entry_, .report = &left_, .tag = kTagDictionary});
  EXPECT_TRUE(files_in(folder_).empty());
}

// A write that fails half-way leaves the old file and says so.
TEST_F(ResultFilesRun, FailedSaveKeepsTheOldFile) {
  gl_AUTO_OCR = 1;
  write(folder_ / "OCR_a.txt", "old");
  struct sigaction ignore {}, saved {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the save can report.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit limit{}, before{};
  getrlimit(RLIMIT_FSIZE, &before);
  limit = before;
  // The text needs 15 bytes, so the save breaks off after 4. Only the soft limit is lowered, which
  // allows raising it again.
  limit.rlim_cur = 4;
  setrlimit(RLIMIT_FSIZE, &limit);
  run("Pom Pom Pom Pom");
  // The limit goes back before the signal handler; in the other order a large write in between
  // could end the process.
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(file("OCR_a.txt"), "old");
  EXPECT_EQ(files_in(folder_), (std::vector<std::string>{"OCR_a.txt"}));  // no temporary file left
  ASSERT_FALSE(boxes().empty());
  const std::string box = cp1251::utf16_to_utf8(boxes().back().text);
  EXPECT_NE(box.find("Cannot save"), std::string::npos) << box;
  EXPECT_NE(box.find("The old file is kept."), std::string::npos) << box;
}

TEST_F(ResultFilesRun, LoadedFileInAMissingFolderWritesNothingAndSays) {
  gl_AUTO_OCR = 1;
  gl_dropped = cp1251::from_utf8((dir_.path() / "gone" / "a.txt").string());
  run("Pom");
  // The missing folder must not be created just to hold the result.
  EXPECT_FALSE(fs::exists(dir_.path() / "gone"));
  EXPECT_EQ(files_in(dir_.path()), (std::vector<std::string>{"texts"}));
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(cp1251::utf16_to_utf8(boxes().back().text).find("Cannot save"), std::string::npos);
}

TEST_F(ResultFilesRun, DotDotInTheLoadedNameNeverWritesAboveTheFolder) {
  gl_AUTO_OCR = 1;
  // The last part of this path is "..", which has to be taken as a file name: the result is OCR_..
  // inside texts, and the temporary root still holds nothing but texts.
  gl_dropped = cp1251::from_utf8((folder_ / "..").string());
  run("Pom");
  EXPECT_EQ(files_in(dir_.path()), (std::vector<std::string>{"texts"}));
  EXPECT_EQ(files_in(folder_), (std::vector<std::string>{"OCR_.."}));
}

}  // namespace
}  // namespace wb
