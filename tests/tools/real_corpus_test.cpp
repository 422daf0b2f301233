// The example search over the bulk corpus of the start folder the build
// made from Debian's message catalogues (skipped where the build made none).
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "base/live_settings.h"
#include "corpus/corpus_state.h"
#include "corpus/example_search.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "platform/rich_pane.h"
#include "tests/kit/real_folder.h"
#include "text/cp1251.h"

namespace wb {
namespace {

class RealCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {}
  void SetUp() override {
    const std::filesystem::path real = testkit::real_start_folder();
    if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
    init_settings(real);
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    ::testing::internal::CaptureStderr();
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(1, real / "alt");
    ::testing::internal::GetCapturedStderr();
    gl_RTF_FILE_LIMIT_ONE = 10;
    gl_RTF_TOTAL_LIMIT = 500;
    gl_RTF_NEIGHBOR = 1;
  }
  void TearDown() override {
    reset_list_store();
    reset_list_texts();
    gmake_release_all();
    reset_settings();
  }
};

// What the search assumes of the lists: the English side is "%03x.%03x_"
// and words joined by "_" (no blank), sorted without regard to case, so
// that a source text's pairs follow each other; final marks are marks; the
// Bulgarian side has a Cyrillic letter.
TEST_F(RealCorpus, ListsHaveTheFormTheSearchReads) {
  std::set<std::string> texts_seen;
  for (int row = 0; row < 2; ++row) {
    const SentenceSetInfo& set = cs_glob_bulk[size_t(row)];
    std::string previous_text;
    for (long i = 0; i < set.count; ++i) {
      const SentencePair& p = set.first[i];
      const std::string en = p.en.get();
      SCOPED_TRACE(en);
      ASSERT_GT(en.size(), 8u);
      for (size_t k : {0u, 1u, 2u, 4u, 5u, 6u})
        ASSERT_TRUE(std::isxdigit(uint8_t(en[k])) && !std::isupper(uint8_t(en[k])));
      ASSERT_EQ(en[3], '.');
      ASSERT_EQ(en[7], '_');
      ASSERT_EQ(en.find(' '), std::string::npos);
      ASSERT_TRUE(ascii_punct.has(char(p.en_mark)) || p.en_mark == 0x85);
      ASSERT_TRUE(p.bg_mark == 0 || ascii_punct.has(char(p.bg_mark)));
      bool cyrillic = false;
      for (const char* b = p.bg; *b; ++b) cyrillic = cyrillic || ascii_cyrillic.has(*b);
      ASSERT_TRUE(cyrillic);
      if (i > 0) {
        ASSERT_LE(cp1251::icmp(set.first[i - 1].en, p.en), 0);
      }
      const std::string text = en.substr(0, 3);
      if (text != previous_text) {
        ASSERT_TRUE(texts_seen.insert(text).second) << "text split";
      }
      previous_text = text;
    }
  }
}

TEST_F(RealCorpus, CommonWordsHaveColouredExamplesWithinTheLimits) {
  ASSERT_GT(cs_glob_bulk[0].count, 10000);
  ASSERT_GT(cs_glob_bulk[1].count, 1000);
  for (const char* word : {"file", "password", "directory"}) {
    SCOPED_TRACE(word);
    platform::MemoryRichPane pane;
    ASSERT_EQ(search_EN_in_bulk(word, &pane, kCitationsHeader, kCitationsLabelColour), 1);
    const std::string text = platform::get_text_a(&pane);
    // Examples of each source text: at most the per-file limit.
    std::map<std::string, int> per_text;
    long lines = 0, coloured_bulgarian = 0;
    size_t pos = 0;
    while ((pos = text.find("\r: ", pos)) != std::string::npos) {
      const size_t start = pos + 1;
      ++per_text[text.substr(start + 2, 3)];
      ++lines;
      const size_t bg = text.find('\r', start) + 1;
      platform::ex_set_sel(&pane, long(bg), long(bg) + 1);
      const platform::COLORREF c = platform::get_char_format(&pane, platform::SCF_SELECTION).color;
      // The line's tint, the searched word's renderings (red, dark red,
      // orange, amber), or a left neighbour's rendering (dark green).
      if (c == platform::RGB(135, 135, 135) || c == platform::RGB(1, 1, 1) ||
          c == platform::RGB(255, 0, 42) || c == platform::RGB(144, 0, 0) || c == platform::RGB(255, 127, 0) ||
          c == platform::RGB(255, 170, 0) || c == platform::RGB(0, 104, 0))
        ++coloured_bulgarian;
      pos = bg;
    }
    EXPECT_GT(lines, 0);
    EXPECT_EQ(coloured_bulgarian, lines);
    EXPECT_LE(lines, gl_RTF_TOTAL_LIMIT + gl_RTF_FILE_LIMIT_ONE - 1);
    for (const auto& [id, n] : per_text) EXPECT_LE(n, gl_RTF_FILE_LIMIT_ONE) << id;
    EXPECT_NE(text.find("-------- citations --------"), std::string::npos);
  }
}

}  // namespace
}  // namespace wb
