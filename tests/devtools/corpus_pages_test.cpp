// The batch corpus example search: its logs, its statistics and the pages
// it saves, over small bulk lists; and a batch over the real corpus whose
// pages the example cache opens again and unrtf reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/live_settings.h"
#include "corpus/corpus_state.h"
#include "corpus/example_search.h"
#include "corpus/rtf_cache.h"
#include "devtools/corpus_pages.h"
#include "foundation/list_store_load.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/dialog_items.h"
#include "platform/rtf.h"
#include "tests/corpus/corpus_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
using corpustest::cp;
using corpustest::u8;

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// Every log of a call in memory.
class MemoryLogs {
 public:
  MemoryLogs() {
    for (std::FILE* BatchLogs::*m : kMembers) logs.*m = open();
    for (size_t s = 0; s < kBucketSlots; ++s) logs.fl_buckets[s] = open();
  }
  ~MemoryLogs() {
    for (Stream& s : streams_) {
      std::fclose(s.file);
      std::free(s.text);
    }
  }
  MemoryLogs(const MemoryLogs&) = delete;
  MemoryLogs& operator=(const MemoryLogs&) = delete;
  std::string text(std::FILE* f) {
    std::fflush(f);
    for (Stream& s : streams_)
      if (s.file == f) return std::string(s.text, s.size);
    return {};
  }
  BatchLogs logs;

 private:
  struct Stream {
    std::FILE* file = nullptr;
    char* text = nullptr;
    size_t size = 0;
  };
  std::FILE* open() {
    Stream& s = streams_.emplace_back();
    s.file = open_memstream(&s.text, &s.size);
    return s.file;
  }
  static constexpr std::FILE* BatchLogs::*kMembers[] = {
      &BatchLogs::fl_summary,     &BatchLogs::fl_complete,      &BatchLogs::fl_cut,
      &BatchLogs::fl_phrase_left1, &BatchLogs::fl_phrase_left2, &BatchLogs::fl_phrase_right1,
      &BatchLogs::fl_phrase_right2, &BatchLogs::fl_files,       &BatchLogs::fl_compact_all,
      &BatchLogs::fl_compact,     &BatchLogs::fl_context,       &BatchLogs::fl_context_short,
      &BatchLogs::fl_ctx_left1,   &BatchLogs::fl_ctx_left23,    &BatchLogs::fl_ctx_right1,
      &BatchLogs::fl_ctx_right23, &BatchLogs::fl_ctx_left2,     &BatchLogs::fl_ctx_right2,
      &BatchLogs::fl_header};
  std::deque<Stream> streams_;
};

TEST(RtfPageName, FitsIn122Characters) {
  const std::string long_tr(200, 'x');
  const struct {
    std::string head, translations;
    const char *dict, *hard;
    int rank, found, total;
    std::string expected;
  } kCases[] = {
      {"cat [kaet]", "котка", "+", "", 3, 2, 3, "cat [kaet]  котка + 2-3"},
      {"zebra", "", "-", "!", 12, 0, 0, "__zebra 12! - 0-0"},
      {"word", long_tr, "+", "", 1, 7, 9, "word  " + long_tr.substr(0, 109) + "… + 7-9"},  // 6 + 109 + 1 + 6
      {std::string(130, 'w'), "", "-", "", 0, 1, 1, "__" + std::string(120, 'w')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.head);
    const std::string name =
        rtf_page_name(c.head, cp(c.translations), c.dict, c.hard, c.rank, c.found, c.total);
    EXPECT_EQ(name, cp(c.expected));
    EXPECT_LE(name.size(), 122u);
  }
}

// Cyrillic takes two bytes a letter in a file name: a name of 122
// characters would not fit, so the translations are cut shorter.
TEST(RtfPageName, CyrillicNameFitsAFileName) {
  std::string translations;
  for (int i = 0; i < 40; ++i) translations += cp("котка ");
  const std::string name = rtf_page_name("cat", translations, "+", "", 1, 1, 2);
  EXPECT_LE(u8(name).size() + 4, kFileNameBytes);
  EXPECT_GT(u8(name).size() + 4, kFileNameBytes - 3);
  EXPECT_TRUE(name.ends_with("\x85 + 1-2")) << u8(name);
  EXPECT_EQ(name.rfind(cp("cat  котка котка"), 0), 0u);
}

class CorpusPages : public corpustest::CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    gl_RTF_FILE_LIMIT_MANY = 6;
    gl_RTF_TOTAL_LIMIT = 500;
    gl_SEARCH_IN_C_LIMITED = 1;
    gl_rtf_pages_root = out_.path();
    gl_min_rtf_files_checked = gl_max_rtf_files_checked = 0;
  }
  void TearDown() override {
    gl_rtf_pages_root.clear();
    CorpusWorld::TearDown();
  }
  uint8_t search(const char* word) {
    return search_EN_in_bulk2(word, &page_, kCitationsHeader, kCitationsLabelColour, logs_.logs, totals_);
  }
  std::string log(std::FILE* BatchLogs::*m) { return u8(logs_.text(logs_.logs.*m)); }
  std::string bucket(size_t s) { return u8(logs_.text(logs_.logs.fl_buckets[s])); }
  std::string page_text() { return u8(platform::get_text_a(&page_)); }
  std::vector<std::string> files_in(const char* folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(out_.path() / folder, ec)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  testkit::TempDir out_;
  platform::MemoryRichPane page_;
  MemoryLogs logs_;
  BatchTotals totals_;
};

// Seven hits in source text 1 (the seventh held back), one in text 2, one
// pair without the rendering; a second list with one hit.
TEST_F(CorpusPages, OneWordGivesItsLogsStatisticsAndPages) {
  translations(0, {{"cat", "котка"}});
  std::string row0;
  for (int i = 1; i <= 7; ++i) row0 += "001.00" + std::to_string(i) + "_I_saw_a_black_cat_there. " + "Видях черна котка там.\n";
  row0 += "002.001_The_cat_sleeps. Спи.\n003.001_No_animal. Няма.\n";
  bulk(0, row0);
  bulk(1, "001.001_A_cat. Котка.\n");
  lemmas("котка 41\n");
  load();
  ASSERT_EQ(search("cat"), 1);

  const std::string text = page_text();
  EXPECT_EQ(count_of(text, "I saw a black cat there."), 6u);
  EXPECT_EQ(count_of(text, "6+\r"), 1u);
  // The header block leads the page: the list lines, the summary, the
  // translations line.
  EXPECT_EQ(text.rfind("1  2 files, 6:1 max:6 id:001 tot:7  ||  2  1 files, 6:0 max:1 id:001 tot:1  ||  "
                       "7 (7-0)/8 87.50%, missing:1\rcat ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("other: 1 12.50%\r"), std::string::npos);
  EXPECT_NE(text.find("котка 7 87.50%"), std::string::npos);
  // The neighbour one to the left, counted in the context block.
  EXPECT_NE(text.find("Context words - one left/right, 2nd+3rd count left/right, two left/right:\r"),
            std::string::npos);

  // A text's line is written when the next text begins, with that text's
  // number minus 1 and the total before the next text's hits.
  EXPECT_EQ(log(&BatchLogs::fl_files),
            "cat 1 6, tot:6\r\ncat 2 1, tot:7\r\n"
            "cat 1  2 files, 6:1 max:6 id:001 tot:7\r\ncat 0 1, tot:1\r\ncat 2  1 files, 6:0 max:1 id:001 tot:1\r\n");
  const std::string summary = log(&BatchLogs::fl_summary);
  EXPECT_NE(summary.find("all 7, missing 1, ct 1, 14.286%\r\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("all 8, missing 1, ct 2, 12.500%\r\n"), std::string::npos);
  EXPECT_NE(summary.find("cat 7 (7-0)/8 87.50%, missing:1\r\n"), std::string::npos);
  EXPECT_NE(summary.find("cat котка 7 87.50%\r\n"), std::string::npos);
  EXPECT_EQ(log(&BatchLogs::fl_complete), "cat 7 (7-0)/8 87.50%, missing:1\r\n");
  EXPECT_EQ(log(&BatchLogs::fl_cut), "");
  EXPECT_EQ(log(&BatchLogs::fl_compact), "cat котка7/88 :1/12|6/7:0 2/3:10/1:0 1/1:0\r\n");
  EXPECT_EQ(log(&BatchLogs::fl_ctx_left1), "cat |black| 6\r\ncat |A| 1\r\ncat |The| 1\r\n");
  EXPECT_EQ(log(&BatchLogs::fl_phrase_left1), "black_cat 6\r\nA_cat 1\r\nThe_cat 1\r\n");
  EXPECT_EQ(log(&BatchLogs::fl_header).rfind("cat  1  2 files", 0), 0u);
  // Total under 20: the top-share line goes to slots 8 and 23 only.
  EXPECT_EQ(bucket(8), "cat  88% of 8  (1 bg)  котка7\r\n");
  EXPECT_EQ(bucket(23), bucket(8));
  EXPECT_EQ(bucket(0), "");
  EXPECT_EQ(totals_.all_hits, 8);
  EXPECT_EQ(totals_.missing_hits, 1);
  EXPECT_EQ(totals_.lists_done, 2);

  EXPECT_EQ(files_in("rtf"), std::vector<std::string>{"cat.rtf"});
  // The page name: the word, its short translations, no dictionary entry,
  // found and total.
  EXPECT_EQ(files_in("rtf_"), std::vector<std::string>{"cat  котка n; -en - 7-8.rtf"});
  EXPECT_TRUE(files_in("rtf_!").empty());
  // The short page carries no footer; the full one does.
  platform::MemoryRichPane shown;
  platform::rtf::stream_in(shown, file_bytes(out_.path() / "rtf" / "cat.rtf"));
  EXPECT_EQ(u8(platform::get_text_a(&shown)).find("Генерирано с Wordbench Dictionary"), std::string::npos);
  platform::rtf::stream_in(shown, file_bytes(out_.path() / "rtf_" / "cat  котка n; -en - 7-8.rtf"));
  EXPECT_NE(u8(platform::get_text_a(&shown)).find("Генерирано с Wordbench Dictionary"), std::string::npos);
}

TEST_F(CorpusPages, WordWithoutTranslationIsBadButSearched) {
  bulk(0, "001.001_A_dog_barks. Куче лае.\n");
  bulk(1, "001.001_Nothing. Нищо.\n");
  lemmas("куче 41\n");
  load();
  EXPECT_EQ(search("dog"), 1);
  EXPECT_EQ(log(&BatchLogs::fl_summary).rfind("dog BAD\r\n\r\n", 0), 0u);
  EXPECT_NE(page_text().find("A dog barks."), std::string::npos);
  // No lemma is kept by either untranslated-lemma list when both are empty
  // of kept entries: each list keeps a file of its own.
  EXPECT_EQ(search("zebra"), 0);
  const std::vector<std::string> lemma_files = files_in("rtf_BG_MISSING");
  EXPECT_TRUE(std::find(lemma_files.begin(), lemma_files.end(), "_.txt") != lemma_files.end());
  EXPECT_TRUE(std::find(lemma_files.begin(), lemma_files.end(), "!_.txt") != lemma_files.end());
}

TEST_F(CorpusPages, EmptyFirstListLeavesThePaneAlone) {
  bulk(1, "001.001_A_cat. Котка.\n");
  lemmas("котка 41\n");
  load();
  WordbenchShowMessage(&page_, "kept", 0);
  EXPECT_EQ(search("cat"), 0);
  EXPECT_EQ(page_text(), "kept");
  EXPECT_TRUE(files_in("rtf").empty());
}

TEST_F(CorpusPages, ListLeftAtTheTotalLimitGoesToTheCutLog) {
  translations(0, {{"cat", "котка"}});
  gl_RTF_TOTAL_LIMIT = 3;
  std::string row0;
  for (int t = 1; t <= 4; ++t)
    for (int i = 1; i <= 2; ++i) row0 += "00" + std::to_string(t) + ".00" + std::to_string(i) + "_A_cat. Котка.\n";
  bulk(0, row0);  // one list: no labels, the one-list line
  lemmas("котка 41\n");
  load();
  search("cat");
  EXPECT_EQ(count_of(page_text(), "3+++\r"), 1u);
  EXPECT_EQ(count_of(page_text(), "A cat."), 4u);
  EXPECT_NE(page_text().find("+2/2 files, 6:0 max:2 id:001 tot:4"), std::string::npos) << page_text();
  EXPECT_EQ(log(&BatchLogs::fl_complete), "");
  EXPECT_EQ(log(&BatchLogs::fl_cut), "cat 4 (4-0)/4 100.00%, missing:0\r\n");
  // Left at text 3: two texts checked; nothing lowers the first figure to 0.
  EXPECT_EQ(gl_min_rtf_files_checked, 2);
  EXPECT_EQ(gl_max_rtf_files_checked, 2);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// A word of the translation set hard is saved in rtf_! as well, under the
// name of its full page; a word with a dictionary entry gets "+" and its
// dictionary line on the full page only; "con" keeps away from the device.
TEST_F(CorpusPages, HardWordsDictionaryLinesAndReservedNames) {
  translations(0, {{"cat", "котка"}});
  translations(66, {{"cat", "котка"}});
  word_list("b_en_bg", {{"cat", "същ. котка"}, {"con", "същ. измама"}});
  bulk(0, "001.001_A_cat_and_a_con. Котка и измама.\n");
  bulk(1, "001.001_Nothing. Нищо.\n");
  lemmas("котка 41\nизмама 41\n");
  load();
  search("cat");
  const std::vector<std::string> full = files_in("rtf_");
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(files_in("rtf_!"), full);
  EXPECT_NE(full[0].find(" + 1-1"), std::string::npos) << full[0];
  platform::MemoryRichPane shown;
  platform::rtf::stream_in(shown, file_bytes(out_.path() / "rtf_" / full[0]));
  const std::string full_text = u8(platform::get_text_a(&shown));
  platform::rtf::stream_in(shown, file_bytes(out_.path() / "rtf" / "cat.rtf"));
  const std::string short_text = u8(platform::get_text_a(&shown));
  EXPECT_NE(full_text.find("същ. котка"), std::string::npos) << full_text;
  EXPECT_EQ(short_text.find("същ. котка"), std::string::npos) << short_text;

  search("con");
  EXPECT_EQ(files_in("rtf"), (std::vector<std::string>{"cat.rtf", "con_.rtf"}));
  EXPECT_EQ(files_in("rtf_!").size(), 1u);  // con is no hard word
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// The cache's index keys a page by its name up to the first blank: a page
// whose name holds a blank or a control character, or that is empty, is
// left out and named, and the index holds only whole keys.
TEST(RtfCache, PagesTheIndexCannotKeyAreLeftOutAndNamed) {
  testkit::TempDir root;
  root.write("rtf/house.rtf", "{\\rtf1 house}");
  root.write("rtf/ice cream.rtf", "{\\rtf1 ice}");
  root.write("rtf/new\nline.rtf", "{\\rtf1 nl}");
  root.write("rtf/empty.rtf", "");
  std::vector<std::pair<std::string, std::string>> index;
  std::vector<std::string> left_out;
  std::string why;
  ASSERT_TRUE(build_rtf_cache(root.path(), index, why, &left_out)) << why;
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].first, "house");
  EXPECT_EQ(file_bytes(root.path() / "RTF_BIG" / "rtf"), "{\\rtf1 house}");
  const std::string list = file_bytes(root.path() / "b_english_rtf.txt");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1) << list;
  std::sort(left_out.begin(), left_out.end());
  const std::string rtf = (root.path() / "rtf").string() + "/";
  EXPECT_EQ(left_out, (std::vector<std::string>{rtf + "empty.rtf: empty",
                                                rtf + "ice cream.rtf: a blank or control character in its name",
                                                rtf + "new\nline.rtf: a blank or control character in its name"}));
}

TEST(BucketSlots, ShareAndCountSlots) {
  using V = std::vector<int>;
  const struct {
    long total;
    std::vector<long> counts;
    V slots;
  } kCases[] = {
      {20, {3, 2}, {8, 23}},                           // at most 20 pairs: those two only
      {21, {1}, {0, 1, 2, 3, 4, 5, 6, 7}},             // 4.8%
      {21, {21}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},  // 100%
      {100, {30, 25}, {7, 10, 11, 12, 13, 30}},        // 30%: below 35, at least 30; 2nd above 19
      {100, {9, 9, 9, 9, 9, 9, 9, 9, 9}, {2, 3, 4, 5, 6, 7, 43, 47}},  // nine: 47, not 48
      {100, {9, 9, 9, 9, 9, 9, 9, 9, 9, 1}, {2, 3, 4, 5, 6, 7, 43, 47, 48, 49}},
      {0, {1}, {}},
      {50, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(top_share_slots(c.total, c.counts), c.slots);
  }
  EXPECT_EQ(share_slots(19, 5.0), V{});
  EXPECT_EQ(share_slots(20, 5.0), (V{61, 62, 63, 64, 65}));  // a share of 5 goes into all five
  EXPECT_EQ(share_slots(20, 30.0), (V{64, 65}));
  EXPECT_EQ(share_slots(20, 50.0), V{});
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// A page pane of the main window sends its statistics to the main window's
// result pane, which is emptied first; the page keeps the examples.
TEST_F(CorpusPages, MainWindowPageSendsItsStatisticsToTheResultPane) {
  translations(0, {{"cat", "котка"}});
  bulk(0, "001.001_A_cat. Котка.\n");
  bulk(1, "001.001_Nothing. Нищо.\n");
  lemmas("котка 41\n");
  load();
  platform::MemoryRichPane result;
  hBig = 0x100;
  hBigReLeft = &result;
  platform::default_dialog_items().add(hBig, 1001, &page_);
  WordbenchShowMessage(&result, "old", 1);
  search("cat");
  const std::string stats = u8(platform::get_text_a(&result));
  EXPECT_EQ(stats.find("old"), std::string::npos);
  EXPECT_NE(stats.find("1 (1-0)/1 100.00%, missing:0\r"), std::string::npos) << stats;
  EXPECT_NE(stats.find("1  1 files, 6:0 max:1 id:001 tot:1\r"), std::string::npos) << stats;
  const std::string page = page_text();
  EXPECT_NE(page.find("A cat."), std::string::npos);
  // The page holds the statistics only in its header block.
  EXPECT_EQ(count_of(page, "1 (1-0)/1 100.00%, missing:0"), 1u) << page;
  hBigReLeft = nullptr;
  platform::default_dialog_items().clear();
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// With only the pairs without a translation shown, a found pair still
// counts in the figures but stays off the page.
TEST_F(CorpusPages, NoBgHoldsBackFoundPairsButCountsThem) {
  translations(0, {{"cat", "котка"}});
  gl_SEARCH_IN_C_NO_BG = 1;
  bulk(0, "001.001_A_cat_sat. Котка седеше.\n001.002_The_cat_slept. Спеше.\n");
  bulk(1, "001.001_Nothing. Нищо.\n");
  lemmas("котка 41\n");
  load();
  EXPECT_EQ(search("cat"), 1);
  EXPECT_EQ(count_of(page_text(), "A cat sat."), 0u);
  EXPECT_EQ(count_of(page_text(), "The cat slept."), 1u);
  EXPECT_EQ(log(&BatchLogs::fl_complete), "cat 1 (1-0)/2 50.00%, missing:1\r\n");
}

}  // namespace
}  // namespace wb
