// A batch of 200 words over the corpus of the start folder built from
// Debian data: every page it writes opens again through the example cache
// (big file and index) and reads in unrtf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/folders.h"
#include "corpus/rtf_cache.h"
#include "devtools/corpus_pages.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "platform/rich_pane.h"
#include "platform/rtf.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;

// "word main summary" lines of the complete and cut logs: one per word.
std::map<std::string, std::string> summaries(const fs::path& logs) {
  std::map<std::string, std::string> out;
  for (const char* name : {"complete.txt", "cut.txt"}) {
    const std::string text = file_bytes(logs / name);
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find("\r\n", at);
      const std::string line = text.substr(at, end - at);
      at = end == std::string::npos ? text.size() : end + 2;
      const size_t blank = line.find(' ');
      if (blank != std::string::npos) out[line.substr(0, blank)] = line.substr(blank + 1);
    }
  }
  return out;
}

std::string unrtf_text(const fs::path& page) {
  // The HTML form: unrtf's text form does not turn code page 1251 into
  // Cyrillic letters, its HTML form gives them as character references.
  const std::string command = "unrtf --html '" + page.string() + "' 2>/dev/null";
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(CorpusPagesReal, BatchPagesOpenInTheCacheAndInUnrtf) {
  const fs::path start = testkit::real_start_folder();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  load_start_folder(start);
  ASSERT_GT(cs_glob_bulk[0].count, 0) << "the start folder has no bulk corpus";
  const std::vector<std::string> words = corpus_english_words(200);
  ASSERT_EQ(words.size(), 200u);

  testkit::TempDir out;
  gl_rtf_pages_root = out.path();
  BatchReport report;
  std::string why;
  ASSERT_TRUE(run_corpus_batch(words, out.path() / "logs", report, why)) << why;
  EXPECT_EQ(report.words, 200);
  EXPECT_EQ(report.with_hits, 200);  // every word came from the corpus
  EXPECT_GE(report.pages, 400);      // rtf and rtf_ for each
  EXPECT_EQ(gl_rtf_save_failures, 0) << gl_rtf_last_save_error;
  const std::map<std::string, std::string> summary = summaries(out.path() / "logs");
  ASSERT_EQ(summary.size(), 200u);

  std::vector<std::pair<std::string, std::string>> index;
  ASSERT_TRUE(build_rtf_cache(out.path(), index, why)) << why;
  ASSERT_EQ(index.size(), 200u);
  std::vector<WordPair> pairs;
  for (const auto& [k, v] : index) pairs.push_back({k.c_str(), v.c_str()});
  const int row = list_tables::b_list_row("b_english_rtf");
  b_glob[size_t(row)].first = pairs.data();
  b_glob[size_t(row)].count = long(pairs.size());
  OP[opt_row::LOAD_ENGLISH_RTF].int_value = 1;
  dir_alt = out.path();
  fs::create_directories(out.path() / "audio_rtf_new");

  const bool with_unrtf = std::system("command -v unrtf >/dev/null 2>&1") == 0;
  platform::MemoryRichPane shown, direct;
  for (const std::string& w : words) {
    SCOPED_TRACE(w);
    std::string word = w;
    ASSERT_EQ(rtf_word(&shown, word.data()), 1);
    const std::string text = platform::get_text_a(&shown);
    platform::rtf::stream_in(direct, file_bytes(out.path() / "rtf" / (w + ".rtf")));
    EXPECT_EQ(text, platform::get_text_a(&direct));
    // The page opens with the word's figures as the logs give them.
    ASSERT_TRUE(summary.count(w));
    EXPECT_NE(text.find(summary.at(w) + "\r"), std::string::npos) << summary.at(w);
    EXPECT_NE(text.find(" tot:"), std::string::npos);
    if (with_unrtf) {
      const std::string html = unrtf_text(out.path() / "rtf" / (w + ".rtf"));
      EXPECT_NE(html.find(summary.at(w)), std::string::npos);
      EXPECT_NE(html.find("&#10"), std::string::npos);  // the Bulgarian sides: U+0400 to U+045F
    }
  }
  b_glob[size_t(row)] = {};
  if (!with_unrtf) GTEST_SKIP() << "unrtf is not installed: the pages were not read by it";
}

}  // namespace
}  // namespace wb
