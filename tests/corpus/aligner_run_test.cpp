// The aligner's driver over a small English text and its Bulgarian
// translation: the producing walk's files byte for byte against golden
// files, the test pass, locate and occurrences.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/run_state.h"
#include "corpus/aligner.h"
#include "corpus/aligner_steps.h"
#include "foundation/pane_output.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "tests/corpus/aligner_fixture.h"

namespace wb::corpustest {
namespace {

namespace fs = std::filesystem;

// Sentence pairs: each English sentence with its translation.
constexpr const char* kPairs[][2] = {
    {"The cat sat on the table near the window.", "Котката седна на масата до прозореца."},
    {"A dog slept under the chair in the village.", "Едно куче спа под стола в селото."},
    {"The book lay on the roof of the town.", "Книгата лежеше на покрива на града."},
    {"My cat likes wine and the weather.", "Моята котка харесва вино и времето."},
    {"The wall of the village was near a town.", "Стената на селото беше близо до един град."},
    {"A window and a chair stood by the wall.", "Един прозорец и един стол стояха до стената."},
    {"The dog found the book on the table.", "Кучето намери книгата на масата."},
    {"Every town has a roof and a window.", "Всеки град има покрив и прозорец."},
};

class AlignerRun : public AlignerWorld {
 protected:
  void SetUp() override {
    AlignerWorld::SetUp();
    lemmas("котка 41\nкуче 54\nвреме 54\nвино 54\nград 1\n");
    translations(0, {{"cat", "котка"},     {"dog", "куче"},    {"weather", "време"}, {"wine", "вино"},
                     {"town", "град"},     {"book", "книга"},  {"village", "село"},  {"table", "маса"},
                     {"chair", "стол"},    {"window", "прозорец"}, {"wall", "стена"}, {"roof", "покрив"}});
    data_.list("hard", {{"wine", "1"}}, {.folder = "c"});  // a hard English word
    load();
    tables();
    start_dir = data_.start_dir();
  }
  void texts(int repeat) {
    std::string en, bg;
    for (int r = 0; r < repeat; ++r)
      for (const auto& pair : kPairs) {
        en += std::string(pair[0]) + " ";
        bg += std::string(pair[1]) + " ";
      }
    english(en);
    bulgarian(bg);
  }
  fs::path golden(const std::string& name) { return fs::path(WB_CORPUS_TEST_DATA) / name; }
};

TEST_F(AlignerRun, AWalkWritesItsPairFilesByteForByte) {
  texts(2);
  gl_CORPUS_COLOR = 0;
  find_bg_part(kAlignWalk, 0, 0, 0, 0);
  // 43 pair files and the report, named by their prefix and ".txt" in the
  // start folder (no file is open).
  int files = 0;
  for (const auto& e : fs::directory_iterator(start_dir))
    if (e.path().filename().string().starts_with("___csb")) ++files;
  EXPECT_EQ(files, 44);
  for (const char* name : {"___csb__ALL.txt", "___csb__ALL2.txt", "___csb_15_(good_end).2.txt"}) {
    SCOPED_TRACE(name);
    const std::string got = read_file(start_dir / name);
    if (std::getenv("WB_WRITE_GOLDEN")) std::ofstream(golden(name), std::ios::binary) << got;
    EXPECT_EQ(got, read_file(golden(name)));
  }
  // The walk ends with its time in a box owned by the main window.
  auto& boxes = platform::default_message_box_host();
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().caption, u"Done!");
}

TEST_F(AlignerRun, ATestPassShorterThanItsFirstStepOnlySetsTheRange) {
  texts(1);
  ASSERT_LT(sen_ndR - sen_floorR, 200);
  gl_dir_res = start_dir;
  gl_CORPUS_RANGE = 2000;
  gl_CORPUS_SKIP_CT = 12;
  find_bg_part(kAlignWalk, 1, 0, 0, 0);
  EXPECT_EQ(gl_CORPUS_RANGE, 80);
  EXPECT_EQ(gl_CORPUS_SKIP_CT, 12);
  for (const char* f : {"A_test.txt", "A_test_once.txt", "A_test9.txt", "A_test_good.txt"})
    EXPECT_TRUE(fs::exists(start_dir / f)) << f;
  EXPECT_NE(read_file(start_dir / "A_test9.txt").find("Test: No good:0, No nine:0 Max_9_offset: 0 (off-80)"),
            std::string::npos);
}

TEST_F(AlignerRun, LocateMakesOneStepAndMarksThePassage) {
  texts(2);
  for (int32_t skip : {12, 1, 50}) {
    SCOPED_TRACE(skip);
    gl_CORPUS_SKIP_CT = skip;
    const long at = sen_floorR[en_index("wine")].offset;
    right_.set_selection({at, at + 4});
    find_bg_part(kAlignLocate, 0, 0, 0, 0);
    // The passage summary in the number field names the clicked word.
    platform::RichPane* field = platform::default_window_host().item_pane(hBgText, kBgTextFilter);
    ASSERT_NE(field, nullptr);
    const std::string summary = platform::get_text_a(field);
    EXPECT_NE(summary.find(" wine  "), std::string::npos) << u8(summary);
    // The passage holds вино, coloured.
    ASSERT_GE(bg_start_save, 0);
    bool wine = false;
    for (long i = bg_start_save; i <= bg_end_save; ++i) wine |= u8(sen_floor2[i].word) == "вино";
    EXPECT_TRUE(wine);
    EXPECT_EQ(en_start_save <= en_index("wine") && en_index("wine") <= en_end_save, true);
    // The hard word of the window shows it in its first two letters.
    EXPECT_EQ(right_.char_format_at(at + 1).color, 0x0055FFu);
    EXPECT_NE(right_.char_format_at(at + 2).color, 0x0055FFu);
  }
}

TEST_F(AlignerRun, AClickLocatesTheWordTheCaretStandsIn) {
  texts(2);
  const long wine = en_index("wine");
  const long at = sen_floorR[wine].offset;
  // The caret inside the word, as a plain click leaves it.
  right_.set_selection({at + 2, at + 2});
  find_bg_part(kAlignLocate, 0, 0, 0, 0);
  platform::RichPane* field = platform::default_window_host().item_pane(hBgText, kBgTextFilter);
  ASSERT_NE(field, nullptr);
  EXPECT_NE(platform::get_text_a(field).find(" wine  "), std::string::npos) << u8(platform::get_text_a(field));
  EXPECT_TRUE(en_start_save <= wine && wine <= en_end_save);
}

TEST_F(AlignerRun, TheLocatedPassageStandsTwoThirdsDownThePane) {
  // One sentence a line, four times over: more lines than the pane shows.
  std::string en, bg;
  for (int r = 0; r < 4; ++r)
    for (const auto& pair : kPairs) {
      en += std::string(pair[0]) + " ";
      bg += std::string(pair[1]) + "\r";
    }
  english(en);
  bulgarian(bg);
  // Unwrapped, and wrapped to display lines of at most 20 characters (each
  // sentence two or three lines): the passage's line counts display lines.
  for (const auto& [shown, wrap] : std::initializer_list<std::pair<long, long>>{{3, 0}, {6, 0}, {3, 20}, {6, 20}}) {
    SCOPED_TRACE(::testing::Message() << shown << " lines shown, wrapped at " << wrap);
    bg_pane_.set_wrap_columns(wrap);
    bg_pane_.set_visible_lines(shown);
    const long at = sen_floorR[en_index("wine", 2)].offset;
    right_.set_selection({at, at + 4});
    find_bg_part(kAlignLocate, 0, 0, 0, 0);
    ASSERT_GE(bg_end_save, 0);
    const TextToken& last = sen_floor2[bg_end_save];
    const long line = bg_pane_.line_from_char(last.offset + long(std::strlen(last.word)));
    ASSERT_GE(line, 2 * (shown - 1) / 3) << "the passage can stand there";
    EXPECT_EQ(line - bg_pane_.first_visible_line(), 2 * (shown - 1) / 3);
  }
}

TEST_F(AlignerRun, SelectionTokensByModeAndCaret) {
  texts(1);
  const long wine = en_index("wine");
  const long at = sen_floorR[wine].offset, len = 4;
  struct Case {
    const char* name;
    uint8_t mode;
    long from, to;
    long first, end;
  } cases[] = {
      {"locate, caret at the word's start", kAlignLocate, at, at, wine, wine},
      {"locate, caret inside", kAlignLocate, at + 2, at + 2, wine, wine},
      {"locate, caret right after it", kAlignLocate, at + len, at + len, wine, wine},
      {"locate, caret before the text", kAlignLocate, 0, 0, 0, 0},
      {"locate, a selection", kAlignLocate, at, at + len, wine, wine + 1},
      {"walk, empty: the start", kAlignWalk, at + 2, at + 2, 0, 0},
      {"occurrences, empty: the start", kAlignOccurrences, at + 2, at + 2, 0, 0},
      {"past the end: the start", kAlignLocate, 1'000'000, 1'000'001, 0, long(sen_ndR - sen_floorR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlignRun run = aligner_detail::new_run(c.mode, 0, 0, 0, 0);
    aligner_detail::selection_tokens(run, c.from, c.to);
    EXPECT_EQ(run.sel_first, c.first);
    EXPECT_EQ(run.sel_end, c.end);
  }
}

TEST_F(AlignerRun, LocateShowsItsProgressOnlyOverStretchesAbove500Tokens) {
  const struct {
    int repeat;
    bool progress;
  } kCases[] = {{4, false}, {12, true}};  // about 420 and 1260 Bulgarian tokens
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.repeat);
    texts(c.repeat);
    hBgTextLabel = 0x900;
    platform::default_status_labels().clear();
    const long at = sen_floorR[en_index("wine")].offset;
    right_.set_selection({at, at + 4});
    find_bg_part(kAlignLocate, 0, 0, 0, 0);
    bool progress = false;
    for (const auto& set : platform::default_status_labels().history())
      progress |= set.text.starts_with(u"0.00%  0 / ");
    EXPECT_EQ(progress, c.progress);
    // The step's own line comes last.
    EXPECT_TRUE(platform::status_labels().text(hBgTextLabel, 0).starts_with(u"ratio:"));
  }
}

TEST_F(AlignerRun, OccurrencesListEveryPlaceOfTheSelectedWords) {
  texts(2);
  platform::MemoryRichPane machine;
  hMachine = 0x500;
  hMachineRe = &machine;
  const struct {
    const char* first;
    const char* last;
    int places;
  } kCases[] = {
      {"wine", "wine", 2},       // a single word: every place
      {"on", "the", 6},          // "on the": only where "the" follows (three times a copy)
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    machine.set_text(u"");
    const long a = sen_floorR[en_index(c.first)].offset;
    const TextToken& last = sen_floorR[en_index(c.last, c.first == std::string("on") ? 0 : 0)];
    long b = last.offset + long(std::strlen(last.word));
    if (std::string(c.first) == "on") b = sen_floorR[en_index("on") + 1].offset + 3;
    right_.set_selection({a, b});
    find_bg_part(kAlignOccurrences, 0, 0, 0, 0);
    // Two lines a place: the English text and the Bulgarian one.
    const std::string listed = platform::get_text_a(&machine);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\r'), 2 * c.places) << u8(listed);
  }
}

TEST_F(AlignerRun, StopEndsAFolderWalkAfterTheStepAndItsFilesAreWhole) {
  texts(3);
  gl_dir_res = start_dir;
  gl_CORPUS_FILE_INDEX = 1;
  gl_CORPUS_COLOR = 0;
  // Start (a click's locate) and Stop are pressed while the first step
  // runs: their messages wait in the queue. The second run is refused.
  bool running = false;
  platform::default_event_pump().post([&] {
    running = aligner_running();
    find_bg_part(kAlignLocate, 0, 0, 0, 0);
  });
  platform::default_event_pump().post([] { gl_cancel = 1; });
  find_bg_part(kAlignWalk, 0, 1, 0, 0);
  gl_cancel = 0;
  EXPECT_TRUE(running);
  EXPECT_FALSE(aligner_running());
  EXPECT_EQ(bg_start_save, -1) << "no locate ran inside the walk";
  const std::string report = read_file(start_dir / "csb__ALL2.000001.txt");
  EXPECT_NE(report.find("\r\n1  "), std::string::npos) << "one step line";
  EXPECT_EQ(report.find("\r\n2  "), std::string::npos) << "and no second";
  EXPECT_NE(report.find("\r\nloops: 1 "), std::string::npos) << "the summary closes the file";
  const std::string pairs = read_file(start_dir / "csb__ALL.000001.txt");
  EXPECT_EQ(pairs.substr(0, 8), "001.001_");
  EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 1);
  // Without Stop the same walk goes on to the end of the text.
  find_bg_part(kAlignWalk, 0, 1, 0, 0);
  const std::string all = read_file(start_dir / "csb__ALL.000001.txt");
  EXPECT_GT(std::count(all.begin(), all.end(), '\n'), 5);
}

TEST_F(AlignerRun, StopDuringAFolderTestPassKeepsTheRangeAndStartsNoWalk) {
  texts(3);
  gl_dir_res = start_dir;
  gl_CORPUS_FILE_INDEX = 1;
  gl_CORPUS_COLOR = 0;
  gl_CORPUS_RANGE = 2000;
  gl_CORPUS_SKIP_CT = 12;
  static int walk_steps;
  walk_steps = 0;
  set_align_step_listener([](const AlignRun& run) {
    if (!run.test_pass) ++walk_steps;
  });
  // "Анализирай папка": the pass is followed by the walk, unless stopped.
  platform::default_event_pump().post([] { gl_cancel = 1; });
  find_bg_part(kAlignWalk, 1, 1, 0, 0);
  gl_cancel = 0;
  EXPECT_EQ(walk_steps, 0) << "no producing walk";
  EXPECT_EQ(gl_CORPUS_RANGE, 2000) << "the half-done pass sets no range";
  EXPECT_EQ(gl_CORPUS_SKIP_CT, 12);
  EXPECT_FALSE(fs::exists(start_dir / "csb__ALL.000001.txt"));
  EXPECT_FALSE(aligner_running());
  // The same pass to its end fits the range and the walk follows.
  find_bg_part(kAlignWalk, 1, 1, 0, 0);
  EXPECT_NE(gl_CORPUS_RANGE, 2000);
  EXPECT_GT(walk_steps, 0);
  EXPECT_TRUE(fs::exists(start_dir / "csb__ALL.000001.txt"));
  set_align_step_listener(nullptr);
}

}  // namespace
}  // namespace wb::corpustest
