// Inflection entries on the start folder users run (build/data_real, made
// from Debian's language data: the English word list and the converted
// English-Bulgarian dictionary, no English-English definitions): forms of
// a noun, a verb and adjectives, chosen before the rules were first run on
// that folder. Skips when the folder was not made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "dictionary/inflection_entries.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using inflection::Button;
using inflection::Outcome;

TEST(InflectionRealFolder, FormsOfEachPartOfSpeech) {
  const fs::path start = testkit::real_start_folder();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  init_settings(start);
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  ::testing::internal::CaptureStderr();
  fill_arl_arrays(1, start / "alt");
  ::testing::internal::GetCapturedStderr();
  ASSERT_GT(b_glob[list_tables::b_row::b_en_bg].count, 10000) << "no converted dictionary";
  ASSERT_GT(m_glob[0].count, 10000) << "no English word list";

  // Verbs and nouns: exact entries (without definitions the part of speech
  // of an -s form is unknown, so it gets the bare word).
  const std::pair<const char*, const char*> entries[] = {
      {"walked", "walked pt/pp of walk [BULK]"},   {"walking", "walking prp of walk [BULK]"},
      {"stopped", "stopped pt/pp of stop [BULK]"}, {"running", "running prp of run [BULK]"},
      {"tried", "tried pt/pp of try [BULK]"},      {"baking", "baking prp of bake [BULK]"},
      {"dogs", "dogs"},                            {"boxes", "boxes"},
      {"cities", "cities"},
  };
  for (const auto& [word, entry] : entries) {
    SCOPED_TRACE(word);
    const inflection::Result r = inflection::inflect(word, Button::automatic);
    EXPECT_EQ(r.outcome, Outcome::entry) << cp1251::to_utf8(r.message);
    EXPECT_EQ(r.entry, entry);
  }
  // Adjectives: "see" lines with a transcription made from the base word's.
  const std::tuple<const char*, const char*, const char*> lines[] = {
      {"kindness", " n see kind [B]; \r\n", "nis]"},
      {"darkness", " n see dark [B]; \r\n", "nis]"},
      {"quickly", " adv see quick [B]; \r\n", "li]"},
      {"slowly", " adv see slow [B]; \r\n", "li]"},
  };
  for (const auto& [word, tail, ending] : lines) {
    SCOPED_TRACE(word);
    const inflection::Result r = inflection::inflect(word, Button::automatic);
    ASSERT_EQ(r.outcome, Outcome::see_line);
    const std::string& line = r.line;
    EXPECT_EQ(line.rfind(std::string(word) + " ['", 0), 0u) << cp1251::to_utf8(line);
    ASSERT_GT(line.size(), std::string(tail).size());
    EXPECT_EQ(line.substr(line.size() - std::string(tail).size()), tail);
    EXPECT_NE(line.find(std::string(ending) + tail), std::string::npos) << cp1251::to_utf8(line);
  }
  reset_list_store();
  reset_settings();
}

}  // namespace
}  // namespace wb
