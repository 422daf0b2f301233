// The "Go" button of the dictionary window on the in-memory host: a typed
// text and an input file looked up, the refusals of a bad input path, the
// progress in the status line, and a cancel half-way that leaves the old
// report files whole and writes no new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/file_replace.h"
#include "shell/windows/curation/batch_run_command.h"
#include "tests/kit/special_files.h"
#include "tests/shell/dictionary_window_fixture.h"

namespace wb {
namespace {

using testing_dictionary::DictionaryWindowFixture;
namespace p = platform;
namespace fs = std::filesystem;

std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const fs::path& f, std::string_view text) {
  fs::create_directories(f.parent_path());
  std::ofstream(f, std::ios::binary) << text;
}

class BatchRun : public DictionaryWindowFixture {
 protected:
  void SetUp() override {
    maintainer();
    // Maintainer mode reads the plain lists.
    d.list("b_en_bg", testing_dictionary::kEntries);
    d.setting("INPUT_FILE", "/data/in.txt");
    start();
    boxes.clear();
    input_ = d.start_dir() / "texts" / "words.txt";
  }
  void TearDown() override {
    p::default_event_pump().clear();
    p::set_clock(nullptr);
  }
  void go_with_file(const std::u16string& path) {
    hAddReShort->set_text(u"");
    hAddReInputFile->set_text(path);
    boxes.answers.push_back(p::IDYES);
    windows.command(hMain, kAddDefine);
  }
  std::u16string input_path() const { return cp1251::utf8_to_utf16(input_.string()); }
  std::string status() const { return cp1251::utf16_to_utf8(windows.item_text(hMain, kAddLabel)); }
  // A text of `n` words: "cat", "dog" and an unknown word in turn.
  static std::string words(int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += i % 3 == 0 ? "cat " : i % 3 == 1 ? "dog\r\n" : "zzx ";
    return t;
  }

  fs::path input_;
};

TEST_F(BatchRun, TypedTextReportsIntoTheDataFolder) {
  hAddReShort2->set_text(u"work list");
  hAddReShort->set_text(u"");
  type(hAddReShort, "cat dog");
  windows.command(hMain, kAddDefine);
  const std::string report = read(d.alt_dir() / "output_bg.txt");
  EXPECT_NE(report.find(cp1251::from_utf8("cat [kєt] # n котка # v драскам котка\r\n")), std::string::npos) << report;
  EXPECT_NE(report.find(cp1251::from_utf8("dog [dog] n куче\r\n")), std::string::npos);
  EXPECT_TRUE(fs::exists(d.alt_dir() / "output.txt"));
  // The panes were cleared first; the field holds the proposed entry.
  EXPECT_EQ(utf8(hAddReShort2), "");
  EXPECT_EQ(utf8(hAddReShort), "cat dog [kæt dog] ");
  EXPECT_EQ(status(), "Go: 2 words looked up");
  EXPECT_TRUE(windows.item_enabled(hMain, kAddDefine));
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(BatchRun, EmptyFieldAndNoInputFileDoesNothing) {
  hAddReShort->set_text(u"");
  boxes.answers.push_back(p::IDNO);
  windows.command(hMain, kAddDefine);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"The translate box is empty. Do you want to translate the input file instead?");
  EXPECT_EQ(boxes.calls[0].caption, u"Yes/No");
  EXPECT_FALSE(fs::exists(d.alt_dir() / "output.txt"));
  EXPECT_EQ(hReFocus, hAddReShort);
}

TEST_F(BatchRun, BadInputPathsAreRefused) {
  struct Case {
    std::u16string path;
    std::u16string box;  // the start of the second box
  };
  const std::u16string missing_dir = cp1251::utf8_to_utf16((d.start_dir() / "nowhere" / "x.txt").string());
  const std::u16string missing_file = cp1251::utf8_to_utf16((d.start_dir() / "x.txt").string());
  testkit::FifoWithoutWriter fifo(d.start_dir() / "fifo.txt");  // never waited on
  const std::u16string fifo_path = cp1251::utf8_to_utf16(fifo.path().string());
  const Case cases[] = {
      {u"", u"The input file can't be empty, try again"},
      {u"words.txt", u"words.txt is not a valid file name. Specify a full path to the file.\r\n"},
      {missing_dir, u"Cannot change to folder "},
      {missing_file, u"Cannot open " + missing_file + u", reason: "},
      {fifo_path, fifo_path + u" is not a text file; name a text file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.path));
    boxes.clear();
    go_with_file(c.path);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[1].text.substr(0, c.box.size()), c.box);
    EXPECT_EQ(boxes.calls[1].caption, u"Oops!");
  }
  EXPECT_FALSE(fifo.stuck());
  // The empty field got the setting's file.
  hAddReInputFile->set_text(u"");
  go_with_file(u"");
  EXPECT_EQ(utf8(hAddReInputFile), "/data/in.txt");
}

TEST_F(BatchRun, InputFileOfTenThousandWordsReportsBesideIt) {
  write(d.alt_dir() / "output.txt", "old report");
  write(input_, words(10'500));
  hAddReShort2->set_text(u"work list");
  hAddReLong->set_text(u"earlier lines");
  go_with_file(input_path());
  // The panes are not cleared for an input file.
  EXPECT_EQ(utf8(hAddReShort2), "work list");
  EXPECT_EQ(utf8(hAddReLong).rfind("earlier lines", 0), 0u);
  const std::string report = read(input_.string() + ".result_bg.txt");
  EXPECT_EQ(report.rfind("10500 words found (10500 total - 0 discarded):\r\n", 0), 0u);
  size_t unknown = 0;
  for (size_t at = report.find("zzx -enbg\r\n"); at != std::string::npos; at = report.find("zzx -enbg\r\n", at + 1))
    ++unknown;
  EXPECT_EQ(unknown, 3500u);
  // An input file leaves the entry field alone.
  EXPECT_EQ(utf8(hAddReShort), "");
  EXPECT_TRUE(fs::exists(input_.string() + ".result.txt"));
  // The data folder's reports are emptied at every run.
  EXPECT_EQ(read(d.alt_dir() / "output.txt"), "");
  EXPECT_EQ(status(), "Go: 10500 words looked up");
}

TEST_F(BatchRun, LongInputPathIsUsedWhole) {
  fs::path deep = d.start_dir();
  while (deep.string().size() < 200) deep /= "a_long_folder_name";
  input_ = deep / "words.txt";
  write(input_, "cat dog");
  go_with_file(input_path());
  EXPECT_NE(read(input_.string() + ".result_bg.txt").find(cp1251::from_utf8("dog [dog] n куче")), std::string::npos);
}

TEST_F(BatchRun, CancelHalfWayWritesNoReport) {
  write(input_, words(10'000));
  const fs::path old_report = input_.string() + ".result_bg.txt";
  write(old_report, "the report of an earlier run");
  // Time moves 20 ms per message, so each pump of the run takes one; the
  // watcher presses Cancel once half the words are looked up and tries a
  // second Go while the first runs.
  p::FakeClock clock;
  p::set_clock(&clock);
  p::MemoryEventPump& pump = p::default_event_pump();
  std::vector<std::string> seen;
  std::function<void()> watch = [&] {
    clock.advance_us(20'000);
    seen.push_back(status());
    if (seen.back().find("dictionary 1000 of") != std::string::npos) windows.command(hMain, kAddDefine);
    if (seen.back().find("dictionary 5000 of") != std::string::npos) {
      windows.command(hMain, kAddCancel);
      return;
    }
    pump.post(watch);
  };
  pump.post(watch);
  go_with_file(input_path());

  EXPECT_EQ(read(old_report), "the report of an earlier run");
  EXPECT_FALSE(fs::exists(input_.string() + ".result.txt"));
  EXPECT_EQ(status(), "Go: cancelled; 10000 words, no report file written");
  EXPECT_NE(utf8(hAddReLong).find("no report file written"), std::string::npos);
  EXPECT_TRUE(windows.item_enabled(hMain, kAddDefine));
  EXPECT_EQ(fg_batch_running, 0);
  // The progress was shown on the way; the second Go was ignored.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Go: dictionary 3000 of 10000 words (Esc to cancel)"), seen.end());
  EXPECT_EQ(boxes.calls.size(), 1u);  // the question only
  for (const fs::directory_entry& e : fs::directory_iterator(input_.parent_path()))
    EXPECT_FALSE(p::is_save_temporary_name(e.path().filename().string())) << e.path();

  // The next run goes to its end.
  go_with_file(input_path());
  EXPECT_EQ(read(old_report).rfind("10000 words found", 0), 0u);
}

}  // namespace
}  // namespace wb
