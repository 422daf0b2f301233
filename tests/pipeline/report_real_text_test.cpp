// A report run over real prose (the fortunes-bg texts) with the real word
// lists (wbulgarian as b_bulgarian, wamerican as wl_english): the run
// completes and every character of the report pane carries a colour of
// the report pane's vocabulary. scripts/test installs the packages; the
// test says so and skips where they are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

const char* const kFortunes = "/usr/share/games/fortunes/bg";
const char* const kBulgarian = "/usr/share/dict/bulgarian";
const char* const kEnglish = "/usr/share/dict/american-english";

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The report pane's palette, its verdict colours and the English list's
// rank bands, as the colour tables give them.
const std::set<uint32_t> kReportVocabulary = {
    0x000000, 0xFF00FF, 0x2A00FF, 0x007F00, 0x7F7FFF, 0xFF0000, 0x080808, 0x878787, 0xFF55FF,
    0x888888, 0x271FCA, 0x2AAAFF, 0x090909, 0x868686, 0xFF0099, 0x008100, 0x00FF00, 0xB34517,
    0x319F71, 0xFF9800, 0xFF94FF, 0xFF552A, 0x323232, 0x007EFF, 0x414141, 0x006F00, 0x0000FF,
    0x2900FF, 0xFF3800, 0x008000, 0x6665FF, 0x6565FF, 0xCC6600, 0x00E800, 0x0055FF, 0xFF2AAA,
    0x648C0F, 0x5C5C5C, 0xFE5500, 0xCDCDCD,
    // verdicts
    0xFF5555, 0xFF2A55, 0x20C000, 0xFA2A55,
    // English list bands, suggestions from the text
    0x005000, 0xB24517, 0xFFE600, 0x6699CC, 0x807F7F};

class RealTextReport : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    use_settings({{"MAX_WORDS_IN_FILE", "200000"}});
  }
  // A list of keys from a UTF-8 word list, one word a line.
  void load(bool english, const char* path) {
    std::vector<std::string>& keys = keys_[english];
    std::istringstream in(read(path));
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) keys.push_back(english ? line : cp1251::from_utf8(line));
    std::vector<WordPair>& pairs = pairs_[english];
    for (const std::string& k : keys) pairs.push_back({k.c_str(), nullptr});
    std::sort(pairs.begin(), pairs.end(),
              [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    if (english) {
      m_glob[0].first = pairs.data();
      m_glob[0].count = long(pairs.size());
    } else {
      b_glob[list_tables::b_row::b_bulgarian].first = pairs.data();
      b_glob[list_tables::b_row::b_bulgarian].count = long(pairs.size());
    }
  }
  std::map<bool, std::vector<std::string>> keys_;
  std::map<bool, std::vector<WordPair>> pairs_;
};

TEST_F(RealTextReport, EveryReportColourBelongsToTheVocabulary) {
  if (!std::filesystem::exists(kFortunes) || !std::filesystem::exists(kBulgarian) ||
      !std::filesystem::exists(kEnglish))
    GTEST_SKIP() << "fortunes-bg, wbulgarian or wamerican is not installed (scripts/test installs them)";
  load(false, kBulgarian);
  load(true, kEnglish);
  gl_PARSE_LATIN_WORDS = 1;
  gl_SHOW_SUGGESTIONS_FROM_TEXT = 1;
  gl_MEZHDUDUMIE_LIST = 1;
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(kFortunes)) {
    if (e.path().has_extension() || !e.is_regular_file()) continue;
    SCOPED_TRACE(e.path().string());
    ++files;
    run(read(e.path()));
    const long n = long(left_.get_text().size());
    ASSERT_GT(n, 100) << "the report holds its lists";
    std::map<uint32_t, long> strangers;
    for (long i = 0; i < n; ++i) {
      const uint32_t colour = colour_at(left_, i);
      if (!kReportVocabulary.count(colour)) ++strangers[colour];
    }
    EXPECT_TRUE(strangers.empty()) << "first colour outside the vocabulary: " << std::hex
                                   << strangers.begin()->first;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace wb
