#include "tools/start_folder/start_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>
#include <string>

#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/run_count.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "text/cp1251.h"
#include "tests/kit/temp_dir.h"
#include "tests/tools/start_fixture.h"
#include "tools/start_folder/closed_words.h"
#include "tools/start_folder/folder_steps.h"
#include "tools/start_folder/plain_lists.h"

namespace wb::start_folder {
namespace {

namespace fs = std::filesystem;
using wb::list_tables::b_row::b_bulgarian;
using wb::list_tables::b_row::b_en_bg;

FolderInputs small_inputs() {
  FolderInputs in;
  for (const std::string& w : fixture::common_words()) in.bulgarian_words += w + "\n";
  // More nouns: the loader wants a lemma list of 100 bytes at least.
  for (const char* stem : {"книг", "вод", "глав", "стен", "дум", "сил"})
    for (const char* ending : {"а", "ата", "и", "ите"}) in.bulgarian_words += std::string(stem) + ending + "\n";
  in.bulgarian_words += "\xD1\x9D\n";  // ѝ: not in Windows-1251
  in.english_words = "apple\nApple's\nbook\nNASA\nParis\nAsunci\xC3\xB3n\n";
  in.en_bg_list = cp1251::from_utf8("apple ябълка\r\nbook книга\r\n");
  in.corpus = {"Жената чете в града. Градът е нов, жената пише.\n", "Жена в града, в града!\n"};
  // Subtitle frequencies: книга is ranked by them alone; an English list
  // ordered by frequency and word counts.
  in.bulgarian_ordered = {"книга\n"};
  in.english_ordered = {"the\nbook\n"};
  in.english_counts_json = {
      R"([{"word": "apple", "count": 1}, {"word": "book", "count": 500000}, {"word": "zebra", "count": 500000}])"};
  in.abbreviations = {{cp1251::from_utf8("т.е."), ""}};
  in.lists.comma2 = {{cp1251::from_utf8("който"), ""}};
  in.lists.country_names = "Южна Африка\n";
  in.settings = "/ Settings\r\nFONT_SIZE 8\r\nSPELL_CHECKER 1\r\n";
  in.settings_common = "PRINT_TIME 1\r\n";
  return in;
}

std::map<std::string, std::string> files_of(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string rel = fs::relative(e.path(), folder).string();
    if (e.is_directory()) {
      out[rel + "/"] = "";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    out[rel] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return out;
}

const char* value_of(const WordPair* p) { return p && p->value ? p->value : ""; }

// The same inputs give the same bytes, file for file, whatever the order
// of the word lists.
TEST(StartFolder, BuildingTwiceGivesIdenticalFiles) {
  testkit::TempDir a, b;
  FolderInputs inputs = small_inputs();
  inputs.closed_words = parse_closed_words("съм 142\nда 189\nда 191\nв 192\n", "closed");
  write_start_folder(inputs, a.path());
  FolderInputs reversed = inputs;
  std::reverse(reversed.closed_words.begin(), reversed.closed_words.end());
  std::vector<std::string> lines;
  std::istringstream in(reversed.bulgarian_words);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  reversed.bulgarian_words.clear();
  for (auto l = lines.rbegin(); l != lines.rend(); ++l) reversed.bulgarian_words += *l + "\n";
  write_start_folder(reversed, b.path());
  const auto first = files_of(a.path()), second = files_of(b.path());
  EXPECT_EQ(first, second);
  for (const char* name : {"settings.txt", "settings_common.txt", "alt/", "alt/__c/",
                           "alt/_b_bulgarian.d", "alt/_wl_english.d", "alt/_wl_surname.d",
                           "alt/_wl_abbreviation.d", "alt/_b_en_bg.d", "alt/bgtypes2/_a2.txt",
                           "alt/bgtypes2/_a3.d", "alt/_b_bulgarian_comma1.d",
                           "alt/_b_bulgarian_comma2.d", "alt/_b_bulgarian_capit.d",
                           "alt/_b_bulgarian_pronoun.d", "alt/_b_bulgarian_two_letters.d", "alt/set.txt"})
    EXPECT_TRUE(first.count(name)) << name;
  EXPECT_NE(first.at("alt/bgtypes2/_a2.txt").find(cp1251::from_utf8("да 191")), std::string::npos);
}

// The folder as the program reads it: the store's lists with their ranks,
// a capacity that fits without the size advice (and fits maintainer mode
// on the plain twins too), and the word forms.
TEST(StartFolder, StoreAndWordFormsLoadIt) {
  testkit::TempDir dir;
  const FolderReport report = write_start_folder(small_inputs(), dir.path());
  EXPECT_EQ(report.skipped_words, 2);  // ѝ and Asunción
  EXPECT_EQ(report.corpus_tokens, 14);

  init_settings(dir.path());
  EXPECT_EQ(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES), report.capacity);
  EXPECT_EQ(option_int(opt_row::FONT_SIZE), 8);
  EXPECT_EQ(option_int(opt_row::DEEP_SPELL), 1);  // two-edit suggestions
  allocate_list_store(report.capacity, option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  ::testing::internal::CaptureStderr();
  fill_arl_arrays(1, dir.path() / "alt");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("NOT SORTED"), std::string::npos) << log;
  EXPECT_LT(arl_nd, report.capacity);
  platform::default_message_box_host().clear();
  show_size_advice(false);
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
  const long ordinary_slots = arl_nd;

  // града 3 times (rank 1), жената twice (rank 2), чете, градът, нов, пише
  // and жена once (rank 3); в and е are no listed words; книга, first of
  // the subtitles' list (70,000 per million) but not in the texts, whose
  // floor is one word in 14 (71,400), is discounted as much as the words
  // seen once are by the list's floor: rank 3 with them; град never seen,
  // but a form of a lemma whose forms were: it ranks after every word seen;
  // кон and its forms never seen: no rank; the abbreviation is a word.
  const std::map<std::string, std::string> expected_ranks = {
      {"града", "1"}, {"жената", "2"}, {"книга", "3"}, {"чете", "3"}, {"нов", "3"},
      {"жена", "3"},  {"градът", "3"}, {"град", "9"},   {"Пловдив", ""}, {"кон", ""},
      {"т.е.", ""}};
  for (const auto& [word, rank] : expected_ranks) {
    SCOPED_TRACE(word);
    const WordPair* p = find_in_b(b_bulgarian, cp1251::from_utf8(word).c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(value_of(p), rank.c_str());
  }
  EXPECT_EQ(b_glob[b_bulgarian].count, report.bulgarian_words);
  // English ranks: the list's place and the counts on one scale (zebra is
  // no word of the list); apple, which only the counts show, after book,
  // which both show.
  EXPECT_STREQ(value_of(find_in_m(0, "book")), "1");  // wl_english
  EXPECT_STREQ(value_of(find_in_m(0, "apple")), "2");
  EXPECT_EQ(report.english_ranked, 2);
  EXPECT_EQ(find_in_m(0, "Paris"), nullptr);
  EXPECT_NE(find_in_m(3, "Paris"), nullptr);          // wl_surname
  EXPECT_NE(find_in_m(8, "NASA"), nullptr);           // wl_abbreviation
  EXPECT_EQ(find_in_m(0, "Apple's"), nullptr);
  EXPECT_STREQ(value_of(find_in_b(b_en_bg, "book")), cp1251::from_utf8("книга").c_str());

  init_inflection_types();
  EXPECT_GT(load_bgmul(dir.path() / "alt"), 0);
  const WordForm* f = find_word_form(cp1251::from_utf8("градът").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->lemma(), cp1251::from_utf8("град").c_str());
  EXPECT_EQ(f->type(), type_id_of_code("1"));

  // Maintainer mode reads the plain twins: the same lists, with its larger
  // spare room, in the same capacity and without a box.
  const long bulgarian = b_glob[b_bulgarian].count, sets = c_glob[0].count;
  write_plain_lists(dir.path() / "alt");
  reset_list_store();
  allocate_list_store(report.capacity, option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  ::testing::internal::CaptureStderr();
  fill_arl_arrays(0, dir.path() / "alt");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(b_glob[b_bulgarian].count, bulgarian);
  EXPECT_EQ(c_glob[0].count, sets);
  EXPECT_GT(arl_nd, ordinary_slots);
  EXPECT_LT(arl_nd, report.capacity);
  EXPECT_LT(arl3_nd, option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  show_size_advice(true);
  for (const auto& call : platform::default_message_box_host().calls)
    EXPECT_EQ(call.text.find(u"MAX_TOKENS"), std::u16string::npos) << cp1251::utf16_to_utf8(call.text);
}

// A new folder starts at 0 runs, so that its first start is run 1; a
// rebuild over a folder in use keeps the user's count.
TEST(StartFolder, TheRunCounterStartsAtZeroAndSurvivesARebuild) {
  testkit::TempDir dir;
  write_start_folder(small_inputs(), dir.path());
  const auto files = files_of(dir.path());
  ASSERT_TRUE(files.count("alt/set.txt"));
  EXPECT_EQ(files.at("alt/set.txt"), "10000291");
  EXPECT_EQ(decode_run_count(std::stoll(files.at("alt/set.txt"))), 0);
  const std::string used = std::to_string(encode_run_count(17));
  std::ofstream(dir.path() / "alt" / "set.txt", std::ios::binary) << used;
  write_start_folder(small_inputs(), dir.path());
  EXPECT_EQ(files_of(dir.path()).at("alt/set.txt"), used);
}

TEST(StartFolder, SetSettingReplacesOrInsertsInOrder) {
  const std::string base = "/ head\r\nFONT_SIZE 8\r\nlocale\r\nSPELL_CHECKER 1\r\n";
  struct Case {
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"FONT_SIZE", "10", "/ head\r\nFONT_SIZE 10\r\nlocale\r\nSPELL_CHECKER 1\r\n"},
      {"MAX_TOKENS_IN_ALL_DICTIONARIES", "5",
       "/ head\r\nFONT_SIZE 8\r\nlocale\r\nMAX_TOKENS_IN_ALL_DICTIONARIES 5\r\nSPELL_CHECKER 1\r\n"},
      {"ZOOM", "1", base + "ZOOM 1\r\n"},
      {"A", "1", "/ head\r\nA 1\r\nFONT_SIZE 8\r\nlocale\r\nSPELL_CHECKER 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(set_setting(base, c.key, c.value), c.expected);
  }
}

// Each step that writes a list of the store counts its entries into the
// capacity the settings get; run one by one, the steps give the folder
// and the figures that the whole build, which runs some of them side by
// side, gives.
TEST(StartFolderSteps, EveryListWrittenIsCountedIntoTheCapacity) {
  testkit::TempDir whole, steps;
  FolderInputs in = small_inputs();
  in.rank_table_rows = 3;  // both languages' tables, Bulgarian first
  in.program_catalogues = {R"(msgid "Open the file"
msgstr "Отваряне на файла"

msgid "Close the window"
msgstr "Затваряне на прозореца"
)"};
  const FolderReport expected = write_start_folder(in, whole.path());

  FolderBuild b(in, steps.path());
  read_bulgarian_words(b);
  write_lemma_files(b, {});
  EXPECT_EQ(b.pairs, 0);
  write_bulgarian_list(b);
  EXPECT_EQ(b.pairs, b.report.bulgarian_words);
  long before = b.pairs;
  write_english_lists(b);
  EXPECT_EQ(b.pairs - before, b.report.english_words + b.report.english_names + b.report.english_abbreviations);
  add_pack_ranks(b);
  EXPECT_EQ(b.report.pack_ranks, expected.pack_ranks);
  before = b.pairs;
  write_en_bg_dictionary(b);
  EXPECT_EQ(b.pairs - before, 2);
  before = b.pairs;
  write_report_lists(b);
  long listed = 0;
  for (const auto& [name, entries] : b.report.report_lists) listed += entries;
  EXPECT_GT(listed, 0);
  EXPECT_EQ(b.pairs - before, listed);
  before = b.pairs;
  write_translation_sets(b);
  EXPECT_GT(b.report.translation_entries, 0);
  EXPECT_EQ(b.pairs - before, b.report.translation_entries);
  write_sentence_pairs(b);
  write_settings(b);

  const FolderReport& got = b.report;
  EXPECT_EQ(got.capacity, expected.capacity);
  EXPECT_EQ(got.sentence_capacity, expected.sentence_capacity);
  EXPECT_EQ(files_of(steps.path()), files_of(whole.path()));
  EXPECT_NE(got.rank_tables.find("English"), std::string::npos);
  EXPECT_GT(got.program_pairs.pairs, 0);
  const struct {
    const char* what;
    long got, expected;
  } figures[] = {
      {"bulgarian_words", got.bulgarian_words, expected.bulgarian_words},
      {"ranked_words", got.ranked_words, expected.ranked_words},
      {"inherited_ranks", got.inherited_ranks, expected.inherited_ranks},
      {"unborne_forms", got.unborne_forms, expected.unborne_forms},
      {"english_words", got.english_words, expected.english_words},
      {"english_ranked", got.english_ranked, expected.english_ranked},
      {"english_names", got.english_names, expected.english_names},
      {"english_abbreviations", got.english_abbreviations, expected.english_abbreviations},
      {"en_bg_entries", got.en_bg_entries, expected.en_bg_entries},
      {"translation_sets", got.translation_sets, expected.translation_sets},
      {"translation_entries", got.translation_entries, expected.translation_entries},
      {"translations_left_out", got.translations_left_out, expected.translations_left_out},
      {"skipped_words", got.skipped_words, expected.skipped_words},
      {"program_pairs", got.program_pairs.pairs, expected.program_pairs.pairs},
      {"code_pairs", got.code_pairs.pairs, expected.code_pairs.pairs},
  };
  for (const auto& f : figures) EXPECT_EQ(f.got, f.expected) << f.what;
  EXPECT_EQ(got.first_left_out, expected.first_left_out);
  EXPECT_EQ(got.report_lists, expected.report_lists);
  EXPECT_EQ(got.ranks, expected.ranks);
  EXPECT_EQ(got.pack_ranks, expected.pack_ranks);
  EXPECT_EQ(got.rank_tables, expected.rank_tables);
}

// The caller's step beside the folder's own sees the induced lemmas once,
// the folder the same bytes as without it; what it throws comes out of
// the build.
TEST(StartFolderSteps, TheCallersStepSeesTheLemmasAndLeavesTheFolderAsItIs) {
  testkit::TempDir alone, beside, failing;
  const FolderInputs in = small_inputs();
  const FolderReport expected = write_start_folder(in, alone.path());
  ASSERT_FALSE(expected.induction.lemmas.empty());
  std::vector<std::string> seen;
  int calls = 0;
  const FolderReport got = write_start_folder(in, beside.path(), {}, [&](const std::vector<InducedLemma>& lemmas) {
    ++calls;
    for (const InducedLemma& l : lemmas) seen.push_back(l.lemma + " " + kTypeCodes[size_t(l.type)]);
  });
  EXPECT_EQ(calls, 1);
  std::vector<std::string> induced;
  for (const InducedLemma& l : expected.induction.lemmas) induced.push_back(l.lemma + " " + kTypeCodes[size_t(l.type)]);
  EXPECT_EQ(seen, induced);
  EXPECT_EQ(files_of(beside.path()), files_of(alone.path()));
  EXPECT_EQ(got.capacity, expected.capacity);
  EXPECT_THROW(write_start_folder(in, failing.path(), {},
                                  [](const std::vector<InducedLemma>&) { throw std::runtime_error("no voice"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace wb::start_folder
