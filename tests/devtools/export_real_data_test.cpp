// The exporter over 5,000 words of real Bulgarian text (Debian's
// fortunes-bg) on the start folder users run (build/data_real, or the
// folder WB_REAL_START_DIR names). Skipped, with the reason, when either is
// missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "devtools/tool_world.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

namespace fs = std::filesystem;

constexpr long kWords = 5000;

class ExportRealDataTest : public ExportWorld {};

// The text is tokenised twice: once whole, to find where to cut it, and once cut, inside
// export_phrases. A callback run by that export gathers the words phrase by phrase, and the token
// table left afterwards gives the list to compare them with.
TEST_F(ExportRealDataTest, FiveThousandWordsOfFortunesEachWordInOnePhrase) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  if (!fs::is_directory(kFortunes)) GTEST_SKIP() << "fortunes-bg is not installed (" << kFortunes << ")";

  const std::vector<fs::path> files = fortune_files();
  std::string text;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    text += cp1251::from_utf8_nearest(s.str());
  }

  load_tool_world(start);
  hBigReRight = &right_;
  testkit::TempDir out;
  dir_alt = out.path();
  const fs::path cwd = fs::current_path();
  gl_STRESS_MODE = gl_AUTO_PHRASING = gl_STRESS_SILENT = 1;

  // The first 5,000 words: the text up to the word after them.
  std::string whole = text;
  // The call gets the copy, so text itself is unchanged when it is cut by token offset below.
  translate_text({.text = whole,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagMainOriginal});
  // The difference counts tokens, including those with an empty word, which the loop below passes
  // over.
  ASSERT_GT(sen_ndR - sen_floorR, kWords) << "fortunes-bg holds fewer words than the test needs";
  long words = 0;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
    if (*t->word && ++words == kWords + 1) {
      // The offset is that of word 5,001, so the cut keeps 5,000 words and whatever separates the
      // last from the next.
      text.resize(size_t(t->offset));
      break;
    }

  std::vector<std::string> from_phrases, stressed;
  prepare_phrase_stress_sets();
  // The callback runs during export_phrases and fills both vectors by reference, so they are
  // declared before it and read only after the export returns.
  set_export_later_phases([&](ExportRun& run) {
    for (size_t i = 0; i < run.phrases.size(); ++i) {
      const ExportPhrase& ph = run.phrases[i];
      EXPECT_LE(ph.text.size(), kPhraseMaxLength);
      // The range is half open: ph.end is not part of the phrase. A word lost, repeated or moved
      // between phrases makes the joined list differ from the table.
      for (const TextToken* t = ph.first; t < ph.end; ++t)
        if (*t->word) from_phrases.push_back(t->word);
      // Stressing also takes the first word of the following phrase; the last phrase has none and
      // passes nullptr.
      stressed.push_back(stress_export_phrase(ph, i + 1 < run.phrases.size() ? run.phrases[i + 1].first->word : nullptr));
      EXPECT_FALSE(stressed.back().empty()) << u8(ph.text);
    }
  });
  EXPECT_EQ(export_phrases(text.c_str()), 1);
  EXPECT_EQ(fs::current_path(), cwd);

  std::vector<std::string> from_table;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
    if (*t->word) from_table.push_back(t->word);
  EXPECT_EQ(long(from_table.size()), kWords);
  EXPECT_EQ(from_phrases, from_table);
  EXPECT_GT(stressed.size(), 500u);
  // These globals outlive the test, while the temporary folder does not.
  hBigReRight = nullptr;
  dir_alt.clear();
}

}  // namespace
}  // namespace wb::exporttest
