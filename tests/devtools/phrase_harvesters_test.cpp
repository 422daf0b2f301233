/*
 * Runs four harvesters that look for a target word in the current token table and write each
 * accepted occurrence, with its context, to logs chosen by the words and separators before it. A
 * run opens the logs in a temporary folder, sets up the token table, calls the harvester, closes
 * the logs and only then reads them back as UTF-8. The harvesters share global state: the open
 * logs, the input's name, the run counters and the target list in m_glob[25]. That state outlives
 * a single run, so the fixture resets the logs and counters after each test, and tests that fill
 * m_glob[25] clear it themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/context_unfixed.h"
#include "devtools/folder_walk.h"
#include "devtools/phrase_harvesters.h"
#include "devtools/phrase_logs.h"
#include "text/cp1251.h"
#include "tests/kit/temp_dir.h"
#include "tests/stress/stress_fixture.h"
#include "tests/stress/token_table_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using stresstest::TestTokenTable;

class HarvesterTest : public stresstest::StressFixture {
 protected:
  // Loads the small dictionary the category cases lean on. What is absent matters too: "Иван" is
  // listed and sorts to _NAME, while "Петров" is not and sorts to _NOBG.
  void SetUp() override {
    load("вчера 188\nград 1\nИван name\nчета 145az\nпитам 186az\nпопитам 186da\n",
         {{"b_bulgarian_192_verb", {{"без", ""}}}});
    // The input's name, narrow and in UTF-16. It closes the head line of a log and also names the
    // file the corpus cutter writes.
    gl_fn_bulk3 = "text.txt";
    gl_fn_bulk3_W = u"text.txt";
  }
  // The counters are asserted as exact numbers, so they must not carry over into the next test.
  void TearDown() override {
    reset_phrase_logs();
    reset_devtools_state();
    pocket2.clear();
    StressFixture::TearDown();
  }
  // Opens fresh logs, runs, closes them; the logs' texts (UTF-8) by name.
  template <class F>
  std::map<std::string, std::string> harvest(const std::string& text, F run) {
    // A new folder for each call, so the files hold this run's lines only. The counters are not
    // reset here and add up over several calls in one test.
    testkit::TempDir dir;
    // The cut file is written here as well, which is why it comes back in the map next to the
    // logs.
    gl_dir_res = dir.path();
    std::string why;
    EXPECT_TRUE(open_phrase_logs(dir.path(), &why)) << why;
    {
      // The harvesters get no text argument; they read the table this object sets up, so it has to
      // live until run() returns.
      TestTokenTable table(text);
      run();
    }
    EXPECT_TRUE(close_phrase_logs(&why)) << why;
    std::map<std::string, std::string> logs;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      // Files without content are left out, so a missing key means that no line was written and an
      // empty map means that the harvester accepted nothing.
      if (!s.str().empty()) logs[e.path().filename().string()] = cp1251::to_utf8(s.str());
    }
    return logs;
  }
  static std::string name(const std::string& log) { return "_SPELL_LOG_PHRASE" + log + ".txt"; }
  // The category logs that received a line (not ALL, not the corpus logs).
  static std::vector<std::string> categories(const std::map<std::string, std::string>& logs) {
    std::vector<std::string> out;
    for (const auto& [file, text] : logs)
      if (file != name("_ALL") && file.find("COPRUS") == std::string::npos)
        out.push_back(file.substr(17, file.size() - 21));
    return out;
  }
  static void phrase(const char* target) {
    PUNC_phrase(nullptr, nullptr, cp1251::from_utf8(target).c_str());
  }
};

TEST_F(HarvesterTest, PhraseSortsByTheSeparatorOrTheWordBefore) {
  struct Case {
    const char* text;
    const char* log;  // "" the master log; null: not counted
  };
  // Punctuation before the target decides first; after a plain space the preceding words do. The
  // look goes two words back: "който вчера дали" is still _KOITO, and "градът" gives _CHLEN
  // directly before the target but _CHLEN2 with a word between. A capitalised target is found too,
  // yet "чета Дали" goes to the master log instead of _VERB.
  const std::vector<Case> cases = {
      {"аз, дали", "_COMMA"},      {"аз», дали", "_COMMA"},   {"аз,  дали", "_END2"},
      {"аз. дали", "_END"},        {"ги дали", "_GO"},        {"който вчера дали", "_KOITO"},
      {"който ли дали", ""},       {"кой ли дали", "_KOITO"}, {"без дали", "_PREP"},
      {"чета дали", "_VERB"},      {"чета Дали", ""},         {"трябва дали", ""},
      {"се дали", "_SESI"},        {"тя дали", "_TOI"},       {"и дали", "_I"},
      {"Петров дали", "_NOBG"},    {"Иван дали", "_NAME"},    {"градът дали", "_CHLEN"},
      {"градът вчера дали", "_CHLEN2"},
      {"дали", nullptr},  // the first token is never looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto logs = harvest(c.text, [] { phrase("дали"); });
    if (c.log == nullptr) {
      EXPECT_TRUE(logs.empty());
      continue;
    }
    EXPECT_EQ(categories(logs), std::vector<std::string>{c.log});
    // _ALL gets the line whichever category was chosen, even when that is the master log.
    EXPECT_EQ(logs.count(name("_ALL")), 1u);
  }
}

TEST_F(HarvesterTest, HeadLinesCountLinesAndRunCounters) {
  // Two occurrences in one input: the first makes the head line, which ends with the file name,
  // and the second makes a line that starts with "- ".
  auto logs = harvest("ги дали ги дали", [] { phrase("дали"); });
  const std::string go = logs[name("_GO")];
  EXPECT_TRUE(go.starts_with("ги дали \t")) << go;
  EXPECT_NE(go.find(" text.txt\r\n- ги дали \t"), std::string::npos) << go;
  EXPECT_NE(go.find("|дали|"), std::string::npos);  // the marked context line

  std::string ten, nine;
  // Ten and nine occurrences stand on the two sides of the threshold: ten add the line "10+ (10)",
  // nine add none.
  for (int i = 0; i < 10; ++i) ten += " и дали";
  for (int i = 0; i < 9; ++i) nine += " и дали";
  logs = harvest(ten, [] { phrase("дали"); });
  EXPECT_NE(logs[name("_ALL")].find("10+ (10)\r\n"), std::string::npos);
  logs = harvest(nine, [] { phrase("дали"); });
  EXPECT_EQ(logs[name("_ALL")].find("+ ("), std::string::npos);
  // The counter goes up once for an input, not for each occurrence: the three runs held 2, 10 and
  // 9 of them.
  EXPECT_EQ(gl_PUNC_phrase_files_ct, 3);  // every run above found the word
  // The maximum stays at 10 although the last run found only 9.
  EXPECT_EQ(gl_PUNC_phrase_max, 10);
}

TEST_F(HarvesterTest, NothingWithoutTheMasterLog) {
  // The target is in the table, but no logs were opened, so the harvester returns before it counts
  // anything.
  TestTokenTable table("и дали");
  phrase("дали");
  EXPECT_EQ(gl_PUNC_phrase_files_ct, 0);
}

TEST_F(HarvesterTest, PrecedingWordHarvester) {
  struct Case {
    const char* text;
    const char* log;
  };
  // This harvester sorts by rules of its own: "тя" gives _TOI, but "той" falls to _END. The
  // separator one word further back counts as well, since a comma after "беше" turns _BESHEI into
  // _END.
  const std::vector<Case> cases = {
      {"беше и дали", "_BESHEI"}, {"беше, и дали", "_END"}, {"тя дали", "_TOI"},
      {"той дали", "_END"},       {"съм дали", "_VERB"},    {"кои дали", "_KOI_PL"},
      {"Иван дали", "_NAME"},     {"без дали", "_PREP"},    {"градът дали", "_CHLEN"},
      {"не дали", "_NE"},         {"е дали", "_E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto logs = harvest(c.text, [] { PUNC_phrase_CHUVALA(nullptr, nullptr, cp1251::from_utf8("дали").c_str()); });
    EXPECT_EQ(categories(logs), std::vector<std::string>{c.log});
    EXPECT_EQ(logs.count(name("_COPRUS0000")), 1u);  // every occurrence is a corpus line too
  }
  // A comma directly before the target drops the occurrence, corpus line included, where
  // PUNC_phrase would log it under _COMMA.
  EXPECT_TRUE(harvest("аз, дали", [] { PUNC_phrase_CHUVALA(nullptr, nullptr, cp1251::from_utf8("дали").c_str()); })
                  .empty());
  // The run's first occurrence makes the head line; SESI's first line then
  // is not one.
  auto logs = harvest("го дали се дали",
                      [] { PUNC_phrase_CHUVALA(nullptr, nullptr, cp1251::from_utf8("дали").c_str()); });
  EXPECT_TRUE(logs[name("_GO")].starts_with(" го дали \t"));  // no word two back: the empty text
  EXPECT_TRUE(logs[name("_SESI")].starts_with("- дали се дали \t"));
}

TEST_F(HarvesterTest, VerbAndCliticHarvester) {
  struct Case {
    const char* text;
    const char* log;  // null: dropped
  };
  // The word before the target is "го" in each case, so the word before that one decides. The last
  // case differs from the third only by its comma and is dropped for it.
  const std::vector<Case> cases = {
      {"попитах го дали", nullptr},  // a verb of asking
      {"питай го дали", nullptr},    // an imperative
      {"чете го дали", ""},
      {"му го дали", "_ALL"},        // a dative clitic
      {"ли го дали", "_I"},
      {"чете го, дали", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto logs = harvest(c.text, [] { PUNC_phrase_DALI(nullptr, nullptr, cp1251::from_utf8("дали").c_str()); });
    if (c.log == nullptr) {
      EXPECT_TRUE(logs.empty());
      continue;
    }
    // Asks only that the expected log has a line; others may have received one too.
    EXPECT_EQ(logs.count(name(c.log)), 1u);
  }
}

TEST_F(HarvesterTest, CorpusCutterWritesCorpusLinesAndTheCut) {
  std::vector<std::string> keys = {cp1251::from_utf8("дали")};
  // The cutter takes its targets from m_glob[25], not from an argument. The entry holds bare
  // pointers into keys and a, so both must outlive the calls, and the entry is cleared before they
  // go out of scope.
  std::vector<WordPair> a = {{keys[0].c_str(), nullptr}};
  m_glob[25].first = a.data();
  m_glob[25].count = 1;
  const std::string text = "Едно две три. Питах го дали ще дойде. Край";
  const auto logs = harvest(text, [] { PUNC_phrase_from_a_CUT_CORPUS(nullptr); });
  EXPECT_EQ(logs.count(name("_COPRUS0000")), 1u);
  // The window runs over the whole short text and ends at its end.
  EXPECT_EQ(logs.at("text.txt"), "Едно две три. Питах го дали ще дойде. Край |");

  // The 20,000th corpus line of the process opens part 1 and is its first.
  gl_PUNC_phrase_corpus_ct = 19999;
  const auto rotated = harvest("Питах го дали ще дойде", [] { PUNC_phrase_from_a_CUT_CORPUS(nullptr); });
  ASSERT_EQ(rotated.count(name("_COPRUS0001")), 1u);
  EXPECT_TRUE(rotated.at(name("_COPRUS0001")).starts_with("Питах го дали ще дойде\r\n\r\n"));
  // Part 0 got no line in this run, and harvest() does not return empty files.
  EXPECT_EQ(rotated.count(name("_COPRUS0000")), 0u);
  m_glob[25] = {};
}

// Inputs of one name from different folders keep a cut file each: the
// later one's is saved under a numbered name, not over the first.
TEST_F(HarvesterTest, CutFilesOfSameNamedInputsKeepApart) {
  std::vector<std::string> keys = {cp1251::from_utf8("дали")};
  std::vector<WordPair> a = {{keys[0].c_str(), nullptr}};
  m_glob[25].first = a.data();
  m_glob[25].count = 1;
  // harvest() would give each input its own folder; here both must write into the same one while
  // the logs stay open.
  testkit::TempDir dir;
  gl_dir_res = dir.path();
  std::string why;
  ASSERT_TRUE(open_phrase_logs(dir.path(), &why)) << why;
  for (const auto& [input, text] : {std::pair{"a/text.txt", "Питах го дали ще дойде."},
                                    std::pair{"b/text.txt", "Не знам дали е тук."}}) {
    // Only the path changes. The name set in SetUp stays text.txt for both inputs, so the path is
    // what tells them apart.
    gl_fl_bulk3_path = input;
    TestTokenTable table(text);
    PUNC_phrase_from_a_CUT_CORPUS(nullptr);
  }
  EXPECT_TRUE(close_phrase_logs(&why)) << why;
  auto read = [&](const char* name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return cp1251::to_utf8(s.str());
  };
  EXPECT_EQ(read("text.txt"), "Питах го дали ще дойде. |");
  EXPECT_EQ(read("text_2.txt"), "Не знам дали е тук. |");
  m_glob[25] = {};
}

// All four over fortunes-bg, file by file as wbdev runs them: no crash, and
// the logs fill.
TEST_F(HarvesterTest, AllHarvestersOverFortunesBg) {
  const fs::path fortunes = "/usr/share/games/fortunes/bg";
  if (!fs::exists(fortunes)) GTEST_SKIP() << "fortunes-bg is not installed";
  std::vector<std::string> keys = {cp1251::from_utf8("да")};
  std::vector<WordPair> a = {{keys[0].c_str(), nullptr}};
  m_glob[25].first = a.data();
  m_glob[25].count = 1;
  // An empty function swallows the walk's messages; the null set after the run removes it again.
  set_walk_log([](const std::string&) {});
  // The empty text is only a starting table. The work happens in the hook, which runs the four
  // harvesters for each file the walk reports.
  const auto logs = harvest("", [&] {
    set_walk_file_hook([&] {
      PUNC_phrase(nullptr, nullptr, keys[0].c_str());
      PUNC_phrase_CHUVALA(nullptr, nullptr, keys[0].c_str());
      PUNC_phrase_DALI(nullptr, nullptr, keys[0].c_str());
      PUNC_phrase_from_a_CUT_CORPUS(nullptr);
    });
    dir_to_list_bulk_context234(fortunes, 4);
    // The hook refers to keys, a local of this test, so it must be removed before the test ends.
    set_walk_file_hook(nullptr);
  });
  set_walk_log(nullptr);
  m_glob[25] = {};
  // Lower bounds only, because the exact figures depend on the installed texts. The sizes below
  // are counted in UTF-8 bytes.
  EXPECT_GT(gl_PUNC_phrase_files_ct, 10);
  EXPECT_GT(logs.at(name("_ALL")).size(), 10000u);
  EXPECT_GT(logs.at(name("_COPRUS0000")).size(), 10000u);
}

}  // namespace
}  // namespace wb
