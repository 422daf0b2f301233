#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/context_harvester.h"
#include "devtools/context_harvester_internal.h"
#include "devtools/folder_walk.h"
#include "devtools/phrase_logs.h"
#include "devtools/result_names.h"
#include "platform/message_box.h"
#include "stress/context_stress.h"
#include "text/cp1251.h"
#include "tests/kit/temp_dir.h"
#include "tests/stress/stress_fixture.h"
#include "tests/stress/token_table_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using harvest::HarvestContext;
using stresstest::TestTokenTable;

std::string c(const char* utf8) { return cp1251::from_utf8(utf8); }
std::string u(const std::string& s) { return cp1251::to_utf8(s); }

TEST(ContextHarvesterNames, BulkWordAndSeparatorCodes) {
  // The ".txt" ending, then the last dot when a dot stands inside, then
  // the first digit after the first character.
  const std::pair<const char*, const char*> names[] = {
      {"ръка12.txt", "ръка"},      {"ръка.крак.TXT", "ръка"}, {"ръка", "ръка"},
      {"1ръка2", "1ръка"},         {"ръка.крак.", "ръка.крак"}, {"ръка.", "ръка."},
      {".ръка", ".ръка"},          {".ръка.", ".ръка."},       {"ръка..", "ръка."},
      {"ръка.крак.нога", "ръка.крак"},
  };
  for (const auto& [name, word] : names) EXPECT_EQ(u(harvest::bulk_word_of(c(name))), word) << name;
  EXPECT_EQ(harvest::separator_code(" "), "_");
  EXPECT_EQ(harvest::separator_code(", "), ",_");
  EXPECT_EQ(harvest::separator_code("\t\r\n\f\xA0"), "\x9B\xB6\xB6\xB7_");
  EXPECT_EQ(harvest::separator_code("1234567890123456789").size(), 15u);
}

class HarvesterWorld : public stresstest::StressFixture {
 protected:
  void SetUp() override { load_lists({}); }
  void load_lists(const std::vector<stresstest::ListSpec>& lists) {
    load("нов 76\nград 1\nчета 145az\nпитам 186az\n", lists);
    gl_dir_res = dir_.path();
  }
  void TearDown() override {
    reset_devtools_state();
    reset_phrase_logs();
    platform::default_message_box_host().clear();
    StressFixture::TearDown();
  }
  HarvestContext context(const TestTokenTable& table, size_t index, bool bulk = true) {
    HarvestContext h;
    harvest::set_up(h, table.at(index), sen_floorR, sen_ndR, bulk);
    return h;
  }
  // rel: UTF-8, as the file system holds the names.
  std::string read(const std::string& rel) {
    std::ifstream in(dir_.path() / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return u(s.str());
  }
  // Every file under the folder, as UTF-8 paths relative to it.
  std::set<std::string> files(const fs::path& under) {
    std::set<std::string> out;
    if (!fs::exists(under)) return out;
    for (const auto& e : fs::recursive_directory_iterator(under))
      if (e.is_regular_file()) out.insert(e.path().lexically_relative(under).string());
    return out;
  }
  testkit::TempDir dir_;
};

TEST_F(HarvesterWorld, SetUpJoinsAndFlags) {
  struct Case {
    const char* text;
    size_t target;
    int left_join, right_join, comma_mark;
    bool simple_target;
  };
  const std::vector<Case> cases = {
      {"ръка", 0, 0, 0, 0, false},
      {"а б в г д е ж з и к л м ръка", 12, 11, 0, 0, true},  // at most eleven
      {"на\r\nръка", 1, 0, 0, 0, false},                     // a line feed does not join
      {"на \r ръка", 1, 1, 0, 0, false},
      {"на, ръка", 1, 0, 0, -1, true},
      {"на,  ръка", 1, 0, 0, -1, false},
      {"на ръка, ми", 1, 1, 0, 0, true},                     // a comma only after
      {"на, ръка, ми", 1, 0, 0, 1, true},
      {"на ръка ми ли", 1, 1, 2, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    TestTokenTable table(k.text);
    const HarvestContext h = context(table, k.target);
    EXPECT_EQ(h.left_join, k.left_join);
    EXPECT_EQ(h.right_join, k.right_join);
    EXPECT_EQ(h.comma_mark, k.comma_mark);
    EXPECT_EQ(h.simple_sep_target, k.simple_target);
  }
  TestTokenTable table("на ръка ми ли");
  EXPECT_FALSE(context(table, 1, false).has_next2);  // list mode looks at one word after
  EXPECT_EQ(u(context(table, 1).context), "на ръка ми ли|");
}

TEST_F(HarvesterWorld, ClassLabels) {
  TestTokenTable table("новият град дума Петров чета новата");
  HarvestContext h = context(table, 5);
  struct Case {
    size_t index;
    int which;
    const char* label;
  };
  const std::vector<Case> cases = {
      {0, 1, "(ПРИЛ-М_Р_ЧЛЕН)"},  {0, 2, "(МИНУС_ПРИЛ-М_Р_ЧЛЕН)"}, {5, 1, "(ПРИЛ-Ж_Р_ЧЛЕН)"},
      {2, 1, "(НЕПОЗНАТА ДУМА)"}, {3, 1, "(НЕПОЗНАТО ИМЕ)"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(u(harvest::class_label(h, table.at(k.index)->word, k.which)), k.label) << k.index;
  }
  EXPECT_TRUE(h.prev1_adj_m_def);
  EXPECT_TRUE(h.prev2_adj_m_def);
  EXPECT_TRUE(h.prev1_adj_f);
}

TEST_F(HarvesterWorld, KeyMarksAndNames) {
  load_lists({{"b_str_concat", {{"2на_ръка", "р`ъка"}, {"1ръка_ми", "2р`ъка"}}},
              {"b_str_concat_NO",
               {{"1ръка_ми", "##"}, {"2от_ръка", "##бележка"}, {"2в_ръка", "#код"}, {"2с_ръка", "@"},
                {"2под_ръка", "р`ъка"}, {"1ръка_ли", "ръц`е"}}},
              {"b_bulgarian_risk", {{"с_ръка", ""}}}});
  struct Case {
    const char* text;
    size_t target;
    harvest::Window window;
    int mark;
    const char* name;
  };
  using W = harvest::Window;
  const std::vector<Case> cases = {
      {"на ръка", 1, W::before1, 1, "!(ТВЪРДО р`ъка)2на_ръка(НЕПОЗНАТА ДУМА).txt"},
      // A hard value with a digit counts before the target, not after it.
      {"ръка ми", 0, W::after1, 3, "##1ръка_ми.txt"},
      {"от ръка", 1, W::before1, 2, "##(бележка)2от_ръка(НЕПОЗНАТА ДУМА).txt"},
      {"в ръка", 1, W::before1, 4, "#(В КОДА)2в_ръка(НЕПОЗНАТА ДУМА).txt"},
      {"с ръка", 1, W::before1, 0, "2с_ръка"},  // "@" alone: a box, the key is the name
      {"под ръка", 1, W::before1, 7, "+(GREEN р`ъка)2под_ръка(НЕПОЗНАТА ДУМА).txt"},
      {"на ръка бе", 1, W::centre, 112, "!(ТВЪРДО ЧАСТИЧНО 1 и 2 р`ъка)2на_ръка_бе(НЕПОЗНАТА ДУМА).txt"},
      // A hard partial key needs no single blank to the third word.
      {"на ръка  бе", 1, W::centre, 112, "!(ТВЪРДО ЧАСТИЧНО 1 и 2 р`ъка)2на_ръка_бе(НЕПОЗНАТА ДУМА).txt"},
      {"до ръка ли", 1, W::centre, 177, "=(GREEN ЧАСТИЧНО 2 и 3 ръц`е)2до_ръка_ли(НЕПОЗНАТА ДУМА).txt"},
      // An exception partial key does.
      {"до  ръка ли", 1, W::centre, 0, "FAILED(ЧАСТИЧНО 2 и 3).txt"},
      {"до ръка", 1, W::before1, 0, "2до_ръка(НЕПОЗНАТА ДУМА).txt"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    TestTokenTable table(k.text);
    HarvestContext h = context(table, k.target);
    harvest::word_class_labels(h);
    const harvest::WindowOutcome o = harvest::key_step(h, k.window, dir_.path());
    EXPECT_EQ(o.mark, k.mark);
    EXPECT_EQ(u(o.name), k.name);
  }
  int missing = 0;
  for (const auto& call : platform::default_message_box_host().calls)
    missing += call.text == u"(1) Missing word after @" && call.caption == u"Oops!";
  EXPECT_EQ(missing, 1);  // the "@" alone
  TestTokenTable table("с ръка");
  HarvestContext h = context(table, 1);
  EXPECT_EQ(harvest::key_step(h, W::before1, dir_.path()).risk_tag, "_RISK_");
}

TEST_F(HarvesterWorld, ReviewFilesOfABulkTarget) {
  load_lists({{"b_str_concat", {{"2на_ръка", "р`ъка"}}}});
  gl_fn_bulk3 = c("ръка1.txt");
  {
    TestTokenTable table("Дай на ръка");
    PUNC_phrase_from_a(nullptr, nullptr, nullptr, 1);
  }
  const auto all = files(dir_.path());
  ASSERT_EQ(all.size(), 4u) << ::testing::PrintToString(all);
  const std::string folder = fs::path(*all.begin()).begin()->string();
  // The hard key: the key file and the grouped summary in "_1", and the
  // same key as the partial of the second window before; the windows
  // resolve the context, so no target-wide summary.
  EXPECT_EQ(folder, "NO__ръка_P");  // the fixture's signature of ръка and its preferred form
  EXPECT_TRUE(all.count(folder + "/_1/!(ТВЪРДО р`ъка)2на_ръка(НЕПОЗНАТА ДУМА).txt"));
  EXPECT_TRUE(all.count(folder + "/_1/_==ОБОБЩЕНИ_(ръка).txt"));
  EXPECT_TRUE(all.count(folder + "/_2/!(ТВЪРДО ЧАСТИЧНО 2 и 3 р`ъка)3на_Дай_ръка(НЕПОЗНАТО ИМЕ)(НЕПОЗНАТА ДУМА).txt"));
  EXPECT_TRUE(all.count(folder + "/_2/_==ОБОБЩЕНИ(ЧАСТИЧНО 2 и 3)(ръка).txt"));
  EXPECT_EQ(read(folder + "/_1/_==ОБОБЩЕНИ_(ръка).txt"), "Дай на ръка|\r\n\r\n");
}

TEST_F(HarvesterWorld, ATargetAloneAndForeignNeighbours) {
  gl_fn_bulk3 = "x.txt";
  {
    TestTokenTable table("ръка");
    PUNC_phrase_from_a(nullptr, nullptr, c("ръка").c_str(), 1);
  }
  auto all = files(dir_.path());
  std::set<std::string> names;
  for (const std::string& f : all) names.insert(f.substr(f.find('/') + 1));
  EXPECT_EQ(names, (std::set<std::string>{"0/ръка.txt", "_НЕИЗВЕСТНИ_(ръка).txt"}));

  fs::remove_all(dir_.path());
  fs::create_directories(dir_.path());
  {
    TestTokenTable table("abc ръка");
    PUNC_phrase_from_a(nullptr, nullptr, c("ръка").c_str(), 1);
  }
  names.clear();
  for (const std::string& f : files(dir_.path())) names.insert(f.substr(f.find('/') + 1));
  // The window with the Latin word resolves nothing but blocks the summary.
  EXPECT_EQ(names, (std::set<std::string>{"_1/DIGIT_LATIN_UNICODE.txt"}));
}

TEST_F(HarvesterWorld, ListModeCollectsEveryContextOfAWord) {
  {
    TestTokenTable table("Дай ръка. Ръка за ръка.");
    PUNC_phrase_from_a(nullptr, nullptr, c("ръка").c_str(), 0);
  }
  const std::string lower = read("ръка.txt");
  EXPECT_EQ(lower, "Дай ръка. Ръка за ръка.\r\n\r\nДай ръка. Ръка за ръка.\r\n\r\n");
  EXPECT_FALSE(read("Ръка.txt").empty());
  EXPECT_EQ(gl_PUNC_phrase_files_ct, 1);
  EXPECT_EQ(gl_PUNC_phrase_max, 3);
}

// A word named like one of the run's reports gets a file of its own: the
// report would replace it when the run ends.
TEST_F(HarvesterWorld, AWordNamedLikeAReportKeepsItsOwnFile) {
  reserve_result_name("missing.txt");
  {
    TestTokenTable table("The cat is missing. Where is the missing cat?");
    PUNC_phrase_from_a(nullptr, nullptr, "missing", 0);
  }
  EXPECT_TRUE(read("missing.txt").empty());
  const std::string kept = read("missing_2.txt");
  EXPECT_NE(kept.find("The cat is missing."), std::string::npos) << kept;
  EXPECT_EQ(gl_PUNC_phrase_max, 2);
}

// Names made of long Cyrillic words are cut to what the file system takes
// in UTF-8, with a hash where cut: two words that differ only past the
// cut keep files of their own, and no context line is lost.
TEST_F(HarvesterWorld, LongCyrillicNamesFitTheFileSystem) {
  std::string stem;  // 126 x "а": 252 bytes in UTF-8
  for (int i = 0; i < 126; ++i) stem += "а";
  const std::pair<std::string, std::string> targets[] = {{stem + "б", "Дай"}, {stem + "в", "Вземи"}};
  for (const bool bulk : {false, true}) {
    SCOPED_TRACE(bulk ? "bulk" : "list");
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    platform::default_message_box_host().clear();
    for (const auto& [word, lead] : targets) {
      gl_fn_bulk3 = cp1251::from_utf8(word + "1.txt");
      TestTokenTable table(lead + " на " + word + " сега");
      const std::string target = cp1251::from_utf8(word);
      PUNC_phrase_from_a(nullptr, nullptr, bulk ? nullptr : target.c_str(), bulk ? 1 : 0);
    }
    for (const auto& box : platform::default_message_box_host().calls)
      EXPECT_EQ(box.text.find(u"cannot write"), std::u16string::npos) << cp1251::utf16_to_utf8(box.text);
    const std::set<std::string> all = files(dir_.path());
    std::set<std::string> leads;
    for (const std::string& rel : all) {
      for (const fs::path& part : fs::path(rel)) EXPECT_LE(part.string().size(), 255u) << rel;
      const std::string context = read(rel);
      leads.insert(context.substr(0, context.find(' ')));
    }
    // Each word's line reached its files, and in list mode a file each.
    EXPECT_EQ(leads, (std::set<std::string>{"Дай", "Вземи"}));
    if (!bulk) {
      EXPECT_EQ(all.size(), 2u);
    }
  }
}

TEST_F(HarvesterWorld, NotesOfForbiddenVerbsAndDa) {
  load_lists({{"b_bulgarian_192_verb", {{"без", ""}}}, {"b_str_auto_da", {{"чета", ""}}}});
  TestTokenTable table("без тая да чета");
  HarvestContext h = context(table, 1);
  harvest::word_class_labels(h);
  EXPECT_FALSE(harvest::verb_notes(h));  // тая is a fixed forbidden-verb form
  EXPECT_EQ(u(h.note), "(ПРЕДЛОГ С У-Е)");
  EXPECT_EQ(h.name_prefix, "___");
  h = context(table, 3);
  EXPECT_FALSE(harvest::verb_notes(h));
  EXPECT_EQ(u(h.note), "(У-Е СЛЕД ДА)");
  h = context(table, 2);
  EXPECT_TRUE(harvest::verb_notes(h));
  EXPECT_TRUE(h.note.empty());
}


TEST_F(HarvesterWorld, PrecedingVerbAndItsTags) {
  load_lists({{"b_str_verb_forbidden", {{"пера", ""}}}});
  struct Case {
    const char* text;
    size_t target;
    const char* prefix;
    const char* note;
  };
  const std::vector<Case> cases = {
      // A finite verb right before: a forbidden verb reading.
      {"чета пера", 1, "___", "(ЗАБРАНЕН ГЛАГОЛ)"},
      // A participle: a participle candidate at distance 1.
      {"чел пера", 1, "ПРИЧАСТИЕ КАНДИДАТ1_", ""},
      // A capital first letter closes the target to the test.
      {"чета Пера", 1, "", ""},
      // трябва never counts as the verb before.
      {"трябва пера", 1, "", ""},
      {"ръка пера", 1, "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    TestTokenTable table(k.text);
    HarvestContext h = context(table, k.target);
    harvest::word_class_labels(h);
    ASSERT_TRUE(harvest::verb_notes(h));
    harvest::preceding_verb_test(h);
    harvest::name_tags(h);
    EXPECT_EQ(u(h.name_prefix), k.prefix);
    EXPECT_EQ(u(h.note), k.note);
    EXPECT_EQ(h.has_prefix, std::string(k.prefix) == "___");
  }
  // Only the distances the joined words reach are tried.
  TestTokenTable table("ръка ръка ръка пера");
  HarvestContext h = context(table, 3);
  harvest::preceding_verb_test(h);
  EXPECT_EQ(h.left_join, 3);
  for (int k = 4; k <= harvest::kVerbReach; ++k) {
    EXPECT_TRUE(h.finite_at[k]) << k;
    EXPECT_FALSE(h.verb_at[k]) << k;
  }
}

TEST_F(HarvesterWorld, AdjectiveNounTagsAndTheNextWordLabel) {
  load_lists({{"b_str_adj_noun_pl", {{"ръце", ""}}}});
  struct Case {
    const char* text;
    const char* prefix;
    bool has_prefix;
  };
  const std::vector<Case> cases = {
      {"тези ръце град", "СЛЕДВА_СЪЩ-РИСКОВО__adj_pl_", false},
      {"тези ръце", "__adj_pl_", true},
      {"тези, ръце", "", false},  // nothing joined before the target
      {"онези ръце мъгла", "__adj_pl_", true},  // an unknown word after is no noun
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    TestTokenTable table(k.text);
    HarvestContext h = context(table, 1);
    harvest::word_class_labels(h);
    if (h.left_join > 0) {
      harvest::verb_notes(h);
      harvest::name_tags(h);
    }
    EXPECT_EQ(u(h.name_prefix), k.prefix);
    EXPECT_EQ(h.has_prefix, k.has_prefix);
  }
  TestTokenTable table("тези ръце мъгла град");
  HarvestContext h = context(table, 1);
  harvest::next_word_label(h);
  EXPECT_EQ(u(h.next_class), "(ЛИПСВА В БГ)");
  h = context(table, 2);
  harvest::next_word_label(h);
  EXPECT_EQ(u(h.next_class).substr(0, 1), "(");
  EXPECT_NE(u(h.next_class), "(ЛИПСВА В БГ)");
}


// Ten targets over fortunes-bg in bulk mode; the keys of the contexts that
// no list knew go into b_str_concat through the list loader, and a second
// run and the context-stress look-up find them.
TEST_F(HarvesterWorld, FortunesRoundTripThroughTheLists) {
  const fs::path fortunes = "/usr/share/games/fortunes/bg";
  if (!fs::exists(fortunes)) GTEST_SKIP() << "fortunes-bg is not installed";
  const std::vector<std::string> targets = {"да", "не", "се", "на", "и", "за", "от", "е", "с", "по"};
  auto run = [&] {
    set_walk_log([](const std::string&) {});
    set_walk_file_hook([&] {
      for (const std::string& t : targets) PUNC_phrase_from_a(nullptr, nullptr, c(t.c_str()).c_str(), 1);
    });
    dir_to_list_bulk_context234(fortunes, 4);
    set_walk_file_hook(nullptr);
    set_walk_log(nullptr);
  };
  run();
  // The keys of the first window, from the names of its key files.
  std::map<std::string, std::string> keys;  // 1251 key -> target
  for (const std::string& f : files(dir_.path())) {
    const fs::path p(f);
    const auto parts = std::vector<fs::path>(p.begin(), p.end());
    if (parts.size() != 3 || parts[1] != "_1") continue;
    const std::string name = c(parts[2].string().c_str());
    if (name.empty() || name[0] != '2') continue;
    for (const std::string& t : targets) {
      const size_t at = name.find("_" + c(t.c_str()), 1);
      if (at == std::string::npos) continue;
      const std::string key = name.substr(0, at + 1 + c(t.c_str()).size());
      if (key.find('_', 1) == at && at > 1) keys.emplace(key, c(t.c_str()));
    }
  }
  ASSERT_GT(keys.size(), 50u);
  testkit::ListRows rows;
  for (const auto& [key, target] : keys) rows.push_back({u(key), u("`" + target)});
  fs::remove_all(dir_.path());
  fs::create_directories(dir_.path());
  load_lists({{"b_str_concat", rows}});
  run();
  size_t hard = 0;
  for (const std::string& f : files(dir_.path())) hard += f.find("/_1/!(ТВЪРДО ") != std::string::npos;
  EXPECT_GT(hard, keys.size() / 2);
  // The context-stress look-up decides by a harvested key.
  const auto& [key, target] = *keys.begin();
  const std::string before = key.substr(1, key.find('_', 1) - 1);
  TestTokenTable table(u(before + " " + target));
  std::string form;
  EXPECT_NE(get_stress_from_conc(table.at(1), form, nullptr, 0), nullptr) << u(key);
  EXPECT_EQ(form, "`" + target);
}

}  // namespace
}  // namespace wb
