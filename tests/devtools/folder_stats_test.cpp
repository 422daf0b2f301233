// The statistics walk (mode 0) on several workers gives what a walk one
// file at a time gives, byte for byte: every report file, the log, the
// boxes and labels in their order, the sets and the totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/base_state.h"
#include "devtools/bulk_state.h"
#include "devtools/folder_walk.h"
#include "devtools/ordered_jobs.h"
#include "devtools/tool_world.h"
#include "foundation/foundation_state.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "morphology/morphology_state.h"
#include "morphology/word_forms.h"
#include "pipeline/pipeline_state.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "stress/stress_state.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/run_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, uint32_t>>;

Entries entries(TokenCounter* floor, TokenCounter* nd) {
  Entries out;
  for (TokenCounter* e = floor; e != nullptr && e < nd; ++e) out.emplace_back(e->text, e->count);
  return out;
}

// Everything a statistics walk gives.
struct Outputs {
  std::map<std::string, std::string> reports;
  std::string log;
  std::vector<std::string> boxes, labels;
  std::string bottom_pane;
  Entries words, word_files, separators, outside, last_file, file_names;
  std::vector<uint64_t> counts;  // the totals and the running globals
  std::string last_name;
  bool operator==(const Outputs&) const = default;
};

class StatisticsWalkTest : public testkit::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    use_settings({{"MAX_WORDS_IN_FILE", "100000"}});  // --big stores each file's tokens
    set_walk_log([this](const std::string& s) { log_ += s; });
    gl_dir_res = root_.path() / "res";
    fs::create_directories(gl_dir_res);
    // The full stops the lists keep, and list a.
    english_keys({"e.g."});
    bulgarian_keys({"т.е."});
    set_m(25, {"котка", "куче", "мишка", "слон"});
    write_fixture();
  }
  void TearDown() override {
    set_walk_log(nullptr);
    set_walk_workers(0);
    RunWorld::TearDown();
  }

  // Files of every kind the walk meets, in folders and subfolders; words
  // shared between files in several cases.
  void write_fixture() {
    root_.write("in/a_mark.txt", "\xEF\xBB\xBF" "Куче и котка, т.е. КУЧЕ. Котка e.g. dog. Ето и оно.\r\n");
    root_.write("in/b_cyr.txt", "котка мишка Мишка 12345 " + std::string(300, 'x') + " а е о и\n");
    root_.write("in/c_ansi.txt", testkit::cp("Текст в 1251, куче и котка."));
    root_.write("in/d_outside.txt", "Café naïve \xF0\x9F\x98\x80 котка и куче, а е о и.");
    root_.write("in/e_soft.txt", "ко\xC2\xADтка и куче, а е о и.");
    root_.write("in/f_binary.dat", std::string("\x10\x02\0\0\x05", 5) + "bin");
    root_.write("in/g_nul.txt", testkit::cp("Преди") + std::string(9000, '\n') + std::string(1, '\0') + testkit::cp(" след"));
    root_.write("in/h_doc.rtf", "{\\rtf1\\ansi Hello world}");
    root_.write("in/i_torn.rtf", "{\\rtf1\\ansi Half {\\b bold");
    const std::u16string utf16 = u"\uFEFFКуче и котка, а е о и.";
    root_.write("in/j_utf16.txt", std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2));
    root_.write("in/k_empty.txt", "");
    // Many files of words drawn from one small vocabulary, so that files
    // share words and the workers finish out of order.
    const std::vector<std::string> vocabulary = {"котка", "Котка", "куче", "КУЧЕ", "слон", "мишка", "дом",
                                                 "Дом",   "и",     "а",    "е",    "о",    "word", "Word",
                                                 "т.е.",  "e.g.",  "12",   "ёлка", "Ёлка", "café"};
    std::mt19937 rng(3);
    for (int f = 0; f < 24; ++f) {
      std::string text = f % 3 == 0 ? "\xEF\xBB\xBF" : "";
      const int words = 5 + int(rng() % (f % 5 == 0 ? 3000 : 60));
      for (int w = 0; w < words; ++w) text += vocabulary[rng() % vocabulary.size()] + (w % 9 == 8 ? ".\r\n" : " ");
      text += " а е о и";
      const std::string folder = f < 8 ? "in/sub/" : f < 16 ? "in/sub/deeper/" : "in/z/";
      root_.write(folder + "n" + std::to_string(f) + ".txt", text);
    }
  }

  Outputs walk(unsigned workers, bool one_at_a_time_path = false) {
    gmake_release_all();
    fl_ct_global = fl_ct_global_nonzero = fl_ct_global_zero = dir_ct_global = 0;
    sz_global = 0;
    gl_file_index = 0;
    log_.clear();
    boxes().clear();
    platform::default_status_labels().clear();
    bottom_.set_text(u"");
    const char* names[] = {"stat", "unique", "missing", "top3", "top4", "top5", "top51", "top55"};
    std::map<std::string, std::FILE*> files;
    const fs::path reports = root_.path() / ("reports" + std::to_string(runs_++));
    fs::create_directories(reports);
    for (const char* n : names) files[n] = std::fopen((reports / n).c_str(), "wb");
    gl_fl_stat = files["stat"];
    gl_fl_stat_unique = files["unique"];
    gl_fl_stat2 = files["missing"];
    gl_fl_stat3 = files["top3"];
    gl_fl_stat4 = files["top4"];
    gl_fl_stat5 = files["top5"];
    gl_fl_stat51 = files["top51"];
    gl_fl_stat55 = files["top55"];
    // The token stream of --big takes the walk one file at a time.
    gl_BigActive = one_at_a_time_path ? 1 : 0;
    set_walk_workers(workers);
    WalkTotals t;
    dir_to_list_bulk_context234(root_.path() / "in", 0, &t);
    gl_BigActive = 0;
    Outputs out;
    out.last_file = entries(g_floor4[10], g_nd4[10]);
    out.file_names = entries(g_floor4[12], g_nd4[12]);
    for (auto& [n, f] : files) {
      std::fclose(f);
      std::ifstream in(reports / n, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      out.reports[n] = s.str();
    }
    gl_fl_stat = gl_fl_stat_unique = gl_fl_stat2 = gl_fl_stat3 = gl_fl_stat4 = nullptr;
    gl_fl_stat5 = gl_fl_stat51 = gl_fl_stat55 = nullptr;
    out.log = log_;
    for (const auto& b : boxes()) out.boxes.push_back(cp1251::utf16_to_utf8(b.caption + u": " + b.text));
    for (const auto& l : platform::default_status_labels().history())
      out.labels.push_back(std::to_string(l.control_id) + " " + cp1251::utf16_to_utf8(l.text));
    out.bottom_pane = cp1251::utf16_to_utf8(bottom_.get_text());
    FinishGmakeAlphaCase();
    out.words = entries(g_floor, g_nd);
    FinishGmakeAlphaCase3(1);
    out.word_files = entries(g_floor3[1], g_nd3[1]);
    FinishGmakeAlphaCase4(7);
    out.separators = entries(g_floor4[7], g_nd4[7]);
    FinishGmakeAlphaCase4(9);
    out.outside = entries(g_floor4[9], g_nd4[9]);
    out.counts = {t.files, t.bytes, t.unreadable, t.binary_skipped, t.left_out, fl_ct_global, fl_ct_global_nonzero,
                  fl_ct_global_zero, dir_ct_global, sz_global, gl_file_index};
    out.last_name = gl_fn_bulk3;
    return out;
  }

  testkit::TempDir root_;
  std::string log_;
  int runs_ = 0;
};

TEST_F(StatisticsWalkTest, WorkersGiveTheOutputsOfOneFileAtATime) {
  const Outputs one = walk(1);
  // The fixture reaches every kind of output.
  for (const char* n : {"stat", "unique", "missing", "top3", "top5", "top51", "top55"})
    EXPECT_FALSE(one.reports.at(n).empty()) << n;
  EXPECT_NE(one.reports.at("stat").find("Binary file skipped"), std::string::npos);
  EXPECT_NE(one.reports.at("stat").find("NUL bytes read as blanks"), std::string::npos);
  EXPECT_NE(one.reports.at("stat").find("Damaged RTF"), std::string::npos);
  EXPECT_NE(one.log.find("Binary file skipped"), std::string::npos);
  ASSERT_GE(one.boxes.size(), 2u);
  EXPECT_NE(one.boxes[0].find("ANSI file, make sure it's UTF8: c_ansi.txt"), std::string::npos) << one.boxes[0];
  EXPECT_NE(one.boxes[1].find("меки тирета"), std::string::npos) << one.boxes[1];
  EXPECT_FALSE(one.labels.empty());
  EXPECT_FALSE(one.outside.empty());
  EXPECT_FALSE(one.last_file.empty());
  EXPECT_EQ(one.file_names.size(), 31u);  // the files read as UTF-8
  for (unsigned workers : {2u, 4u, 7u}) {
    SCOPED_TRACE(workers);
    const Outputs many = walk(workers);
    EXPECT_EQ(many.reports, one.reports);
    EXPECT_EQ(many.log, one.log);
    EXPECT_EQ(many.boxes, one.boxes);
    EXPECT_EQ(many.labels, one.labels);
    EXPECT_EQ(many, one);
  }
}

// The walk one file at a time through the bulk tokeniser itself (as --big
// takes it) gives the same lines and sets as the counting kept for each
// file's turn.
TEST_F(StatisticsWalkTest, TheCountsKeptForEachFilesTurnAreTheTokenisersOwn) {
  const Outputs kept = walk(3);
  const Outputs direct = walk(1, true);
  EXPECT_EQ(direct.reports, kept.reports);
  EXPECT_EQ(direct, kept);
}

// Endings run in the order the jobs were given, whichever finishes first;
// an error of a job's work comes out at its turn.
// The statistics' start loads neither the word forms nor the main token
// table; the real start folder loaded so gives the same word sets and
// report lines as loaded whole (the tokeniser asks its lists, list a is
// read for the missing words).
std::string statistics_of(const fs::path& start, const ToolWorldNeeds& needs, const fs::path& in,
                          const fs::path& reports) {
  load_tool_world(start, needs);
  const bool forms = bgmul_ct > 0, table = main_token_table.exists();
  EXPECT_EQ(forms, needs.word_forms);
  EXPECT_EQ(table, needs.token_table);
  fs::create_directories(reports);
  gl_fl_stat2 = std::fopen((reports / "missing").c_str(), "wb");
  gl_fl_stat5 = std::fopen((reports / "top5").c_str(), "wb");
  gl_fl_stat51 = std::fopen((reports / "top51").c_str(), "wb");
  set_walk_workers(2);
  dir_to_list_bulk_context234(in, 0);
  set_walk_workers(0);
  std::fclose(gl_fl_stat2);
  std::fclose(gl_fl_stat5);
  std::fclose(gl_fl_stat51);
  gl_fl_stat2 = gl_fl_stat5 = gl_fl_stat51 = nullptr;
  FinishGmakeCase();
  FinishGmakeCase3(1);
  std::string out;
  for (const auto& [text, count] : entries(g_floor, g_nd)) out += text + " " + std::to_string(count) + "\n";
  for (const auto& [text, count] : entries(g_floor3[1], g_nd3[1])) out += text + " " + std::to_string(count) + "\n";
  for (const char* n : {"missing", "top5", "top51"}) {
    std::ifstream f(reports / n, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    out += s.str();
  }
  return out;
}

TEST(StatisticsWorldTest, TheRealFolderWithoutFormsOrTokenTableCountsAsLoadedWhole) {
  const fs::path start = testkit::real_start_folder();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  testkit::TempDir dir;
  // Abbreviations the lists keep and ones they do not, both alphabets,
  // case variants of one word.
  dir.write("in/a.txt", cp1251::to_utf8(cp1251::from_utf8(
                            "Напр. т.е. и др. Mr. Smith, e.g. this. Къща, КЪЩА и къща.\nвода Вода и г. 2020 г.\n")));
  dir.write("in/b.txt", "The house, т.н. стара КЪЩА. etc. Dr. No.\n");
  const std::string lean = statistics_of(start, {.word_forms = false, .token_table = false}, dir.path() / "in",
                                         dir.path() / "lean");
  // The state of a test's end, then the whole start.
  reset_devtools_state();
  reset_pipeline_state();
  reset_stress_state();
  reset_morphology_state();
  reset_foundation_state();
  reset_base_state();
  const std::string whole = statistics_of(start, {}, dir.path() / "in", dir.path() / "whole");
  EXPECT_FALSE(lean.empty());
  EXPECT_EQ(lean, whole);
}

TEST(OrderedJobsTest, EndingsInOrderAndErrorsAtTheirTurn) {
  for (unsigned workers : {1u, 3u}) {
    SCOPED_TRACE(workers);
    std::vector<int> ended;
    {
      OrderedJobs jobs(workers, 4);
      for (int i = 0; i < 40; ++i) {
        auto value = std::make_shared<int>(-1);
        jobs.add(
            [value, i](unsigned) {
              // The early ones take longest.
              volatile long spin = 0;
              for (long k = 0; k < (40 - i) * 20000L; ++k) spin = spin + 1;
              *value = i;
            },
            [value, &ended] { ended.push_back(*value); });
      }
      jobs.finish();
    }
    std::vector<int> want(40);
    for (int i = 0; i < 40; ++i) want[size_t(i)] = i;
    EXPECT_EQ(ended, want);

    std::vector<int> before_error;
    OrderedJobs jobs(workers, 2);
    auto add = [&](int i, bool fail) {
      jobs.add([fail](unsigned) { if (fail) throw std::runtime_error("job failed"); },
               [&before_error, i] { before_error.push_back(i); });
    };
    EXPECT_THROW(
        {
          add(0, false);
          add(1, false);
          add(2, true);
          add(3, false);
          add(4, false);
          jobs.finish();
        },
        std::runtime_error);
    EXPECT_EQ(before_error, (std::vector<int>{0, 1}));
  }
}

}  // namespace
}  // namespace wb
