/*
 * Runs the report over short texts and checks what it leaves on disk, in message boxes and in the
 * report pane. The fixture points the global start_dir at a temporary folder, so the logs and
 * lists land where a test can read them back. A test sets the gl_ switches it needs, calls run or
 * run_wide, and then compares file bytes, box texts or pane lines with exact expectations.
 * Switches must be set before the run, and two tests change them between runs to reach a second
 * kind of file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/run_state.h"
#include "pipeline/run/colours.h"
#include "platform/file_replace.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

namespace c = colour;

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened reads as an empty string,
// so a comparison with "" cannot tell a missing file from an empty one.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReportFilesTest : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    saved_start_ = start_dir;
    // Must come before the run, because the tests look for the result files in dir_.
    start_dir = dir_.path();
  }
  void TearDown() override {
    // The global outlives the fixture, so it is put back before dir_ is destroyed.
    start_dir = saved_start_;
    ReportWorld::TearDown();
  }
  testkit::TempDir dir_;
  std::filesystem::path saved_start_;
};

TEST_F(ReportFilesTest, SpellCheckerLogsSortReportedWordsByCase) {
  gl_SPELL_CHECKER_LOG = 1;
  gl_isFromFile = 1;
  gl_SPELL_UPPERCASE = 1;
  // The only known word: it appears in cyr_all.txt but in none of the lists of missing words
  // below.
  bulgarian_keys({"котка"});
  run("котка кучета ПИЛЕТА Агнета ЯреТа");
  const auto words_of = [&](const char* name) {
    std::vector<std::string> out;
    std::istringstream in(read(dir_.path() / name));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Keeps the word before the first blank; with no blank, find gives npos and the whole line
      // is kept. The log bytes are in 1251, the expectations in UTF-8.
      out.push_back(cp1251::to_utf8(line.substr(0, line.find(' '))));
    }
    return out;
  };
  EXPECT_EQ(words_of("cyr_all.txt"), (std::vector<std::string>{"котка", "кучета", "ПИЛЕТА", "Агнета", "ЯреТа"}));
  EXPECT_EQ(words_of("cyr_missing.txt"), (std::vector<std::string>{"кучета", "ПИЛЕТА", "Агнета", "ЯреТа"}));
  EXPECT_EQ(words_of("cyr_lower_only.txt"), (std::vector<std::string>{"кучета"}));
  EXPECT_EQ(words_of("cyr_upper_only.txt"), (std::vector<std::string>{"ПИЛЕТА"}));
  EXPECT_EQ(words_of("cyr_first_upper.txt"), (std::vector<std::string>{"Агнета"}));
  EXPECT_EQ(words_of("cyr_mixed.txt"), (std::vector<std::string>{"ЯреТа"}));
  // Every line ends with CR LF.
  const std::string all = read(dir_.path() / "cyr_all.txt");
  EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
}

TEST_F(ReportFilesTest, ResultFilesThatCannotBeSavedKeepTheirOldTextAndSaySo) {
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // run starts.
  std::ofstream(dir_.path() / "cyr_all.txt", std::ios::binary) << "old log\r\n";
  std::ofstream(dir_.path() / "FREQ.txt", std::ios::binary) << "old list\r\n";
  // The first log opened is "cyr_all.txt"; its rename fails at the end of
  // the run.
  platform::SaveFault fault;
  fault.step = platform::SaveStep::rename;
  platform::set_save_fault(fault);
  gl_SPELL_CHECKER_LOG = 1;
  gl_isFromFile = 1;
  run("котка кучета");
  EXPECT_EQ(read(dir_.path() / "cyr_all.txt"), "old log\r\n");
  EXPECT_NE(read(dir_.path() / "cyr_missing.txt"), "") << "the other logs are saved";
  // Compares whole box texts, so a changed reason or a lost line end fails the test.
  const auto said = [&](const std::string& text) {
    for (const auto& b : boxes())
      if (cp1251::utf16_to_utf8(b.text) == text) return true;
    return false;
  };
  EXPECT_TRUE(said("Cannot save the spell-checker log \"cyr_all.txt\", reason: No space left on device. The old "
                   "log is kept."));

  // The frequency file: killed while it is written.
  gl_SPELL_CHECKER_LOG = 0;
  gl_PARSE_LATIN_WORDS = 1;
  gl_ENGLIST_ALL = 1;
  gl_ENGLIST_NO_BG = 1;
  gl_ENGLIST_GENARATE_FILE = 1;
  // Clears the rename step, so that only the byte limit and the kill apply to the second run.
  fault = {};
  fault.after_bytes = 4;
  fault.kill = true;
  platform::set_save_fault(fault);
  run("zebra cat zebra dog");
  EXPECT_EQ(read(dir_.path() / "FREQ.txt"), "old list\r\n");
  // The fault hits FREQ.txt alone; FREQ2.txt is still written in full.
  EXPECT_EQ(read(dir_.path() / "FREQ2.txt"), "zebra  2 -> \r\ncat  1 -> \r\ndog  1 -> \r\n");
  EXPECT_TRUE(said("ERROR: Can't close the FREQ file, reason: Operation canceled, (errno = 125)\r\n"));
  // The fault is set outside the fixture, so it is cleared here to keep it from later tests.
  platform::set_save_fault(std::nullopt);
}

// A result file whose save cannot even start (a folder in its way) is said
// as one that cannot be saved at its close, never passed over in silence.
TEST_F(ReportFilesTest, ResultFilesThatCannotStartAreSaidAsOnesThatCannotClose) {
  // A folder with the file's own name blocks the save, which gives "Is a directory" (errno 21).
  for (const char* name : {"FREQ.txt", "FREQ2.txt", "_REPEATED.txt"}) std::filesystem::create_directory(dir_.path() / name);
  // Counts the matching boxes instead of looking for one, so a failure reported twice is caught
  // too.
  const auto said = [&](const std::string& text) {
    return std::count_if(boxes().begin(), boxes().end(),
                         [&](const platform::MessageBoxCall& b) { return cp1251::utf16_to_utf8(b.text) == text; });
  };
  gl_PARSE_LATIN_WORDS = 1;
  gl_ENGLIST_ALL = 1;
  gl_ENGLIST_NO_BG = 1;
  gl_ENGLIST_GENARATE_FILE = 1;
  run("zebra cat zebra dog");
  for (const char* name : {"FREQ", "FREQ2"})
    EXPECT_EQ(said(std::string("ERROR: Can't close the ") + name + " file, reason: Is a directory, (errno = 21)\r\n"),
              1)
        << name;
  gl_ENGLIST_GENARATE_FILE = 0;
  gl_REPEATED_PARTS = 1;
  gl_REPEATED_CHECK_EACH = 1;
  gl_REPEATED_LONGER_THAN = 9;
  std::string half;
  // Twelve different words; doubled below, they make one repeated passage of 12, above the limit
  // of 9.
  for (int i = 0; i < 12; ++i) half += "w" + std::to_string(i) + " ";
  run(half + half);
  EXPECT_EQ(said("ERROR: Can't close the _REPEATED file, reason: Is a directory, (errno = 21)\r\n"), 1);
}

TEST_F(ReportFilesTest, EnglishListIntoTheFrequencyFiles) {
  gl_PARSE_LATIN_WORDS = 1;
  gl_ENGLIST_ALL = 1;
  gl_ENGLIST_NO_BG = 1;
  gl_ENGLIST_GENARATE_FILE = 1;
  run("zebra cat zebra dog");
  // FREQ.txt holds the word, one blank and the count; FREQ2.txt has two blanks and an arrow, with
  // nothing after it as no translations are set.
  EXPECT_EQ(read(dir_.path() / "FREQ.txt"), "zebra 2\r\ncat 1\r\ndog 1\r\n");
  EXPECT_EQ(read(dir_.path() / "FREQ2.txt"), "zebra  2 -> \r\ncat  1 -> \r\ndog  1 -> \r\n");
  // The report keeps the heading and the closing empty line only.
  const auto report = lines(left_);
  const auto heading = std::find(report.begin(), report.end(), "3 РАЗЛИЧНИ ДУМИ НА ЛАТИНИЦА (4 срещания):");
  // Stops the test here, since the loop below starts one past the heading.
  ASSERT_NE(heading, report.end());
  for (auto it = heading + 1; it != report.end(); ++it) EXPECT_EQ(it->find(" -> "), std::string::npos) << *it;
}

TEST_F(ReportFilesTest, RepeatedPassageWrittenWithItsPositions) {
  gl_REPEATED_PARTS = 1;
  gl_REPEATED_CHECK_EACH = 1;
  gl_REPEATED_LONGER_THAN = 9;
  std::string half;
  // Ten words of two characters and two of three, each with a blank, give 10*3 + 2*4 = 38
  // characters. The second copy therefore starts at 38; the last word ends at 36 in the first copy
  // and at 38 + 36 = 74 in the second.
  for (int i = 0; i < 12; ++i) half += "w" + std::to_string(i) + " ";
  run(half + half);
  // The second line shows the first five and last five words of the passage, so w5 and w6 are left
  // out.
  EXPECT_EQ(read(dir_.path() / "_REPEATED.txt"),
            "ct:12, word: 0 to 11 -- 12 to 23 (char: 0 to 36 -- 38 to 74)\r\n"
            "... w0 w1 w2 w3 w4 ... w7 w8 w9 w10 w11\r\n");
  // Longer than five words: echoed into the main window's bottom pane.
  EXPECT_NE(pane_text(bottom_).find("ct:12, word: 0 to 11"), std::string::npos);
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes().back().caption), "Info");
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes().back().text), "DONE! Check the file named \"_REPEATED_... .txt\"");
}

TEST_F(ReportFilesTest, WordsWithLettersOutside1251AreListedWithTheirCodes) {
  // Needs the UTF-16 copy of the text, because é has no place in 1251.
  run_wide("café");
  const auto report = lines(left_);
  const std::string row = "1. café  1";
  std::string found;
  for (const auto& l : report)
    if (l.rfind(row, 0) == 0) found = l;
  ASSERT_FALSE(found.empty());
  // In the narrow text é stands as the byte 7F. The codes are hexadecimal, and for é the UTF-8
  // bytes C3 A9 follow the 7F.
  EXPECT_NE(found.find("(ANSI: caf\x7F, ANSI2: cafe, [c 63] [a 61] [f 66] [\x7F C3 A9])"), std::string::npos)
      << found;
  EXPECT_EQ(word_colour(left_, "café"), c::kReported);
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "думи с нестандартни букви (тоест липсващи в българския набор от символи Windows-1251)"),
            report.end());
}

TEST_F(ReportFilesTest, SuggestionsFromTheText) {
  gl_SHOW_SUGGESTIONS_FROM_TEXT = 1;
  run("котко котка котка котка котка котка я");
  const auto report = lines(left_);
  const auto heading = std::find(report.begin(), report.end(), "ПРЕДЛОЖЕНИЯ ОТ ТЕКСТА");
  ASSERT_NE(heading, report.end());
  std::vector<std::string> rows;
  // Collects up to the end of the report, so the comparison below also fails if anything but empty
  // lines follows the two pairs.
  for (auto it = heading + 1; it != report.end(); ++it)
    if (!it->empty()) rows.push_back(*it);
  // The two words differ in one letter, so each is offered for the other, with the other's count
  // in brackets.
  EXPECT_EQ(rows, (std::vector<std::string>{"котка  5 -> котко (1)", "котко  1 -> котка (5)"}));
  const std::u16string text = left_.get_text();
  // A frequent word whose close word is rare is grey; a word seen once
  // beside a close word seen five times or more is red.
  EXPECT_EQ(colour_at(left_, long(text.rfind(cp1251::utf8_to_utf16("котка  5")))), c::kFrequentOfPair);
  EXPECT_EQ(colour_at(left_, long(text.rfind(cp1251::utf8_to_utf16("котко  1")))), c::kReported);
  // The same word has another colour when it stands as the suggestion than when it opens its own
  // row.
  EXPECT_EQ(colour_at(left_, long(text.rfind(cp1251::utf8_to_utf16("котка (5)")))), c::kSuggestion);
  for (const auto& r : rows) EXPECT_NE(r.rfind("я ", 0), 0u) << "one-letter words are not candidates";
}

}  // namespace
}  // namespace wb
