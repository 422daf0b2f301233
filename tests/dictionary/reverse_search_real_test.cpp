// The reverse search on the start folder users run (build/data_real, made
// from Debian's language data): common Bulgarian words, chosen before the
// search was first run on that folder, each find English entries of the
// converted English-Bulgarian dictionary. Skips when the folder was not made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/reverse_search.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/rich_pane.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

TEST(ReverseSearchRealFolder, CommonWordsFindTheirEnglishEntries) {
  const fs::path start = testkit::real_start_folder();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  init_settings(start);
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  ::testing::internal::CaptureStderr();
  fill_arl_arrays(1, start / "alt");
  ::testing::internal::GetCapturedStderr();
  ASSERT_GT(b_glob[list_tables::b_list_row("b_en_bg")].count, 10000) << "no converted dictionary";

  // The English entries each word must reach (one is enough; all are
  // words whose dictionary sense is plainly that word).
  struct Case {
    const char* bulgarian;
    const char* english;
  } cases[] = {{"вода", "water"},  {"хляб", "bread"},  {"къща", "house"},   {"куче", "dog"},
               {"котка", "cat"},   {"ден", "day"},     {"нощ", "night"},    {"слънце", "sun"},
               {"човек", "man"},   {"жена", "woman"},  {"дете", "child"},   {"град", "town"},
               {"море", "sea"},    {"книга", "book"},  {"ръка", "hand"},    {"глава", "head"},
               {"огън", "fire"},   {"дърво", "tree"},  {"път", "road"},     {"майка", "mother"}};
  for (const Case& c : cases) {
    const std::string word = cp1251::from_utf8(c.bulgarian);
    std::vector<std::string> keys;
    for_each_entry_translating(word.c_str(), [&](const WordPair& e, size_t) { keys.push_back(e.key.get()); });
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::string(c.english)), keys.end())
        << c.bulgarian << ": " << keys.size() << " entries, not " << c.english;
  }

  // The search itself prints those entries as "dict:" lines.
  platform::MemoryRichPane out;
  out.set_text_limit(0x7FFFFFFF);
  EXPECT_EQ(search_BG_in_c_word(cp1251::from_utf8("котка").c_str(), nullptr, &out), 1);
  const std::string shown = cp1251::utf16_to_utf8(out.get_text());
  EXPECT_NE(shown.find("\rdict: cat "), std::string::npos) << shown.substr(0, 2000);
}

}  // namespace
}  // namespace wb
