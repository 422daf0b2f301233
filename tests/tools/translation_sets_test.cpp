#include "tools/start_folder/translation_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "tests/kit/temp_dir.h"
#include "tests/tools/start_fixture.h"
#include "text/cp1251.h"
#include "tools/start_folder/start_folder.h"

namespace wb::start_folder {
namespace {

std::string u8(const std::string& cp) { return cp1251::to_utf8(cp); }
std::string cp(const std::string& utf8) { return cp1251::from_utf8(utf8); }

int row_named(const char* name) {
  for (int r = 0; r < list_tables::kCCount; ++r)
    if (list_tables::kCRows[size_t(r)].name.view() == name) return r;
  return -1;
}

// Parts of speech, senses, glosses (nested too), stressed-vowel
// substitutes and repeated translations.
TEST(TranslationSets, ValueTranslations) {
  struct Case {
    const char* value;  // UTF-8; ® (0xAE in 1251) is the stored stressed я
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  const std::vector<Case> cases = {
      {"[fail] n пила (cutting tool)", {{"n", {"пила"}}}},
      {"[эn] preposition # след (after a period of time) # в (contained by)", {{"preposition", {"след", "в"}}}},
      {"[fail] @ n # досие, папка (collection) # файл (computing) @ v # подавам (to commit (papers))",
       {{"n", {"досие", "папка", "файл"}}, {"v", {"подавам"}}}},
      {"[big] adj # голям (adult) # гол®м, голям (of a great size)", {{"adj", {"голям"}}}},
      {"[kє'n©t] v не  може (cannot)", {{"v", {"не може"}}}},
      {"ябълка", {{"", {"ябълка"}}}},
      {"[x] n (only a gloss)", {}},
      {"[x] @ pronoun това @ determiner тази, това", {{"pronoun", {"това"}}, {"determiner", {"тази", "това"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<PartTranslations> got = value_translations(cp(c.value));
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].pos, c.expected[i].first);
      std::vector<std::string> words;
      for (const std::string& t : got[i].translations) words.push_back(u8(t));
      EXPECT_EQ(words, c.expected[i].second);
    }
  }
}

TEST(TranslationSets, RegularEnglishForms) {
  struct Case {
    const char* word;
    const char* pos;
    std::vector<std::string> forms;
  };
  const std::vector<Case> cases = {
      {"file", "n", {"files"}},
      {"box", "n", {"boxes"}},
      {"copy", "n", {"copies"}},
      {"day", "n", {"days"}},
      {"file", "v", {"files", "filed", "filing"}},
      {"try", "v", {"tries", "tried", "trying"}},
      {"stop", "v", {"stops", "stopped", "stopping"}},
      {"open", "v", {"opens", "opened", "opening"}},
      {"die", "v", {"dies", "died", "dying"}},
      {"see", "v", {"sees", "seed", "seeing"}},
      {"push", "v", {"pushes", "pushed", "pushing"}},
      {"pass", "v", {"passes", "passed", "passing"}},
      {"bus", "n", {"buses"}},
      {"news", "n", {}},
      {"plan", "v", {"plans", "planned", "planning"}},
      {"open", "adj", {"openly"}},
      {"automatic", "adj", {"automatically"}},
      {"easy", "adj", {"easily"}},
      {"simple", "adj", {"simply"}},
      {"full", "adj", {"fully"}},
      {"early", "adj", {}},
      {"NASA", "n", {}},
      {"in_spite_of", "preposition", {}},
      {"go", "v", {}},  // too short to be sure of
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.pos);
    EXPECT_EQ(regular_english_forms(c.word, c.pos), c.forms);
  }
}

// Rows by part of speech and sense order, forms that another headword
// owns left to it, and translations beyond a family's rows kept on its
// last row.
TEST(TranslationSets, RowsOfTheSets) {
  // џ (0x9F in 1251) is the stored stressed и.
  const std::string list = cp(
      "file [fail] @ n # досие, папка (collection) # файл (computing) @ v # картотекџрам (to archive)\r\n"
      "files [failz] n архив\r\n"
      "Ann [an] pn Ана, Анна, Анка, Ани, Анче, Анета, Анюта, Анеса, Аница\r\n"
      "/ a comment line\r\n"
      "of [ov] preposition на\r\n");
  const std::vector<TranslationSetFile> sets = translation_sets(list);
  std::vector<std::pair<std::string, std::string>> got;
  for (const TranslationSetFile& f : sets) got.emplace_back(f.name, u8(f.text));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"c_c11", "file досие\r\nfiles архив\r\n"},
      {"c_c12", "file папка\r\n"},
      {"c_c13", "file файл\r\n"},
      // "files" is a headword of its own.
      {"c_az11", "file картотекирам\r\nfiled картотекирам\r\nfiling картотекирам\r\n"},
      {"c_prep11", "of на\r\n"},
      {"z_name1", "Ann Ана\r\n"},
      {"z_name2", "Ann Анна\r\n"},
      {"z_name3", "Ann Анка\r\n"},
      {"z_name4", "Ann Ани\r\n"},
      {"z_name5", "Ann Анче\r\n"},
      {"z_name6", "Ann Анета\r\n"},
      {"z_name7", "Ann Анюта\r\n"},
      {"z_name8", "Ann Анеса Аница\r\n"},
  };
  // Row order: the sets come in the order of the table's rows.
  std::vector<std::pair<std::string, std::string>> sorted = expected;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return row_named(a.first.c_str()) < row_named(b.first.c_str()); });
  EXPECT_EQ(got, sorted);
}

TEST(TranslationSets, IrregularVerbList) {
  const IrregularVerbs verbs =
      parse_irregular_verbs("# comment\n\nfind found found\r\nget got got/gotten\nput put put\n", "list.txt");
  EXPECT_EQ(verbs, (IrregularVerbs{{"find", {"found"}}, {"get", {"got", "gotten"}}, {"put", {}}}));
  for (const char* bad : {"find found\n", "find found found x\n", "Find found found\n"}) {
    SCOPED_TRACE(bad);
    try {
      parse_irregular_verbs(std::string("go went gone\n") + bad, "list.txt");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("list.txt:2:"), std::string::npos) << e.what();
    }
  }
}

// Irregular forms join what the dictionary has under them ("found"), the
// -ed form goes; the base and -ing forms find the verbal noun the word list
// knows.
TEST(TranslationSets, IrregularFormsAndVerbalNouns) {
  const std::unordered_set<std::string> words{cp("търсене"), cp("проверяване"), cp("намиране")};
  struct Case {
    const char* verb;
    const char* noun;
  };
  for (const Case& c : std::vector<Case>{{"търся", "търсене"},
                                         {"проверявам", "проверяване"},
                                         {"Намирам", "намиране"},
                                         {"пиша", ""},  // писане is no regular form
                                         {"не мога", ""}}) {
    SCOPED_TRACE(c.verb);
    EXPECT_EQ(u8(verbal_noun(cp(c.verb), words)), c.noun);
  }
  const IrregularVerbs irregular{{"find", {"found"}}};
  const std::string list = cp(
      "find [faind] v намирам\r\n"
      "found [faund] v основавам\r\n"
      "search [sa:t] v търся\r\n");
  std::vector<std::pair<std::string, std::string>> got;
  const std::unordered_set<std::string> verbs{cp("намеря"), cp("търся")};
  for (const TranslationSetFile& f : translation_sets(list, &irregular, {&words, &verbs}))
    got.emplace_back(f.name, u8(f.text));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"c_c11", "find намиране\r\nfinding намиране\r\nsearch търсене\r\nsearching търсене\r\n"},
      {"c_az11",
       "find намирам\r\nfinding намирам\r\nfinds намирам\r\nfound намирам основавам\r\nfounded основавам\r\n"
       "founding основавам\r\nfounds основавам\r\nsearch търся\r\nsearched търся\r\nsearches търся\r\n"
       "searching търся\r\n"},
      {"c_da11", "find намеря\r\nfinding намеря\r\nfinds намеря\r\nfound намеря\r\n"},
  };
  EXPECT_EQ(got, expected);
}

// Only partners the verb lemmas hold are taken.
TEST(TranslationSets, PerfectivePartners) {
  std::unordered_set<std::string> verbs;
  for (const char* v : {"намеря", "добавя", "кажа", "платя", "заредя", "отворя", "реша", "чуя", "пусна",
                        "изпълня", "дам", "избера"})
    verbs.insert(cp(v));
  struct Case {
    const char* verb;
    std::vector<std::string> partners;
  };
  for (const Case& c : std::vector<Case>{{"намирам", {"намеря"}},
                                         {"добавям", {"добавя"}},
                                         {"казвам", {"кажа"}},
                                         {"плащам", {"платя"}},
                                         {"зареждам", {"заредя"}},
                                         {"отварям", {"отворя"}},
                                         {"решавам", {"реша"}},
                                         {"Чувам", {"чуя"}},
                                         {"пускам", {"пусна"}},
                                         {"изпълнявам", {"изпълня"}},
                                         {"давам", {"дам"}},
                                         {"избирам", {"избера"}},
                                         {"търся", {}},     // no imperfective ending
                                         {"чета", {}},
                                         {"пея си", {}},
                                         {"ходям", {}}}) {  // ходя is no verb of the list
    SCOPED_TRACE(c.verb);
    std::vector<std::string> got;
    for (const std::string& p : perfective_partners(cp(c.verb), verbs)) got.push_back(u8(p));
    EXPECT_EQ(got, c.partners);
  }
}

// The start folder carries the sets, packed where the store reads them,
// counted into the store's capacity.
TEST(TranslationSets, TheStartFolderCarriesThem) {
  FolderInputs in;
  for (const std::string& w : fixture::common_words()) in.bulgarian_words += w + "\n";
  for (const char* stem : {"книг", "вод", "глав", "стен", "дум", "сил"})
    for (const char* ending : {"а", "ата", "и", "ите"}) in.bulgarian_words += std::string(stem) + ending + "\n";
  in.english_words = "book\nfile\n";
  in.en_bg_list = cp("book [buk] @ n книга @ v резервирам\r\nfile [fail] n # досие # файл (computing)\r\n");
  in.settings = "/ Settings\r\nFONT_SIZE 8\r\n";
  in.settings_common = "PRINT_TIME 1\r\n";
  testkit::TempDir dir;
  const FolderReport report = write_start_folder(in, dir.path());
  EXPECT_EQ(report.translation_sets, 3);     // c_c11, c_c12, c_az11
  EXPECT_EQ(report.translation_entries, 10);  // book books file files; file files; book booked booking books

  init_settings(dir.path());
  allocate_list_store(report.capacity, option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  ::testing::internal::CaptureStderr();
  fill_arl_arrays(1, dir.path() / "alt");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("NOT SORTED"), std::string::npos) << log;
  struct Look {
    const char* row;
    const char* key;
    const char* value;
  };
  for (const Look& l : std::vector<Look>{{"c_c11", "Books", "книга"},
                                         {"c_c11", "files", "досие"},
                                         {"c_c12", "file", "файл"},
                                         {"c_az11", "booked", "резервирам"}}) {
    SCOPED_TRACE(std::string(l.row) + " " + l.key);
    const WordPair* p = find_in_c(row_named(l.row), l.key);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(u8(p->value.get() ? p->value.get() : ""), l.value);
  }
}

}  // namespace
}  // namespace wb::start_folder
