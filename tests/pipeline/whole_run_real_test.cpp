// Whole runs over real text: every phase registered and every colouring
// pass on, over the fortunes-bg texts (report mode and stress mode) and
// over a subtitle file made from them with real time codes. The runs must
// finish cleanly (the sanitizer build checks the memory) and the subtitle
// run must write the text without its time codes. The test skips where
// fortunes-bg is not installed (scripts/test installs it); the word lists
// wbulgarian and wamerican are used when present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/lookup/lookup_display.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/subtitle_table.h"
#include "tests/pipeline/report_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

const char* const kFortunes = "/usr/share/games/fortunes/bg";
const char* const kBulgarian = "/usr/share/dict/bulgarian";
const char* const kEnglish = "/usr/share/dict/american-english";

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fortunes of the collection's text files (UTF-8), without blank lines,
// each one that Windows-1251 holds whole.
std::vector<std::string> fortunes() {
  std::vector<std::string> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kFortunes))
    if (!e.path().has_extension() && e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::istringstream in(read(f));
    std::string line, text;
    auto flush = [&] {
      while (!text.empty() && text.back() == '\n') text.pop_back();
      if (!text.empty() && cp1251::to_utf8(cp1251::from_utf8(text)) == text) out.push_back(text);
      text.clear();
    };
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "%") {
        flush();
        continue;
      }
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      text += line + "\n";
    }
    flush();
  }
  return out;
}

std::string time_code(long ms) {
  char b[32];
  std::snprintf(b, sizeof b, "%02ld:%02ld:%02ld,%03ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return b;
}

class WholeRun : public testkit::ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    if (!fs::exists(kFortunes)) GTEST_SKIP() << "fortunes-bg is not installed (scripts/test installs it)";
    use_settings({{"MAX_WORDS_IN_FILE", "200000"}});
    register_translation_phase();
    register_lookup_phase();
    machine_.set_text_limit(0x7FFFFFF);
    hMachine = 0x400;
    hMachineRe = &machine_;
    gl_MACHINE_TRANSLATION = 1;
    gl_CHECK_PUNCTUATION = 1;
    gl_COLOR_COLLOCATIONS = 1;
    gl_COLOR_COLLOCATIONS_UP_TO_LEN_4 = 0;
    gl_COLOR_MISSING = gl_COLOR_HARD = gl_COLOR_RARE = 1;
    gl_PARSE_LATIN_WORDS = 1;
    load(false, kBulgarian);
    load(true, kEnglish);
  }
  void TearDown() override {
    hMachineRe = nullptr;
    gl_fg_subtitle = 0;
    ReportWorld::TearDown();
  }
  // The lists are read once for the program and kept.
  struct List {
    std::vector<std::string> keys;
    std::vector<WordPair> pairs;
  };
  static List& list(bool english, const char* path) {
    static List lists[2];
    List& l = lists[english];
    if (l.pairs.empty() && fs::exists(path)) {
      std::istringstream in(read(path));
      std::string line;
      while (std::getline(in, line))
        if (!line.empty()) l.keys.push_back(english ? line : cp1251::from_utf8(line));
      for (const std::string& k : l.keys) l.pairs.push_back({k.c_str(), nullptr});
      std::sort(l.pairs.begin(), l.pairs.end(),
                [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    }
    return l;
  }
  void load(bool english, const char* path) {
    List& l = list(english, path);
    if (l.pairs.empty()) return;
    WordPair* first = l.pairs.data();
    if (english) {
      m_glob[0].first = first;
      m_glob[0].count = long(l.pairs.size());
    } else {
      b_glob[list_tables::b_row::b_bulgarian].first = first;
      b_glob[list_tables::b_row::b_bulgarian].count = long(l.pairs.size());
    }
  }
  void run_checked(const std::string& utf8) {
    run(utf8);
    EXPECT_EQ(gl_translate_text_running, 0);
    EXPECT_EQ(pane_text(right_), utf8_in_pane(utf8)) << "the source text is never changed";
    EXPECT_TRUE(right_.redraw());
  }
  static std::string utf8_in_pane(const std::string& utf8) {
    std::string s = utf8;
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
  }

  platform::MemoryRichPane machine_;
};

std::string joined(const std::vector<std::string>& texts, std::string_view line_end) {
  std::string all;
  for (const std::string& t : texts) {
    std::string s = t;
    for (size_t at = 0; (at = s.find('\n', at)) != std::string::npos; at += line_end.size())
      s.replace(at, 1, line_end);
    all += s + std::string(line_end) + std::string(line_end);
  }
  return all;
}

TEST_F(WholeRun, ReportAndStressModeOverTheCollection) {
  const std::vector<std::string> texts = fortunes();
  ASSERT_GT(texts.size(), 50u);
  const std::string all = joined(texts, "\r");
  run_checked(all);
  EXPECT_GT(left_.get_text().size(), 1000u);
  EXPECT_FALSE(machine_.get_text().empty());

  gl_STRESS_MODE = gl_STRESS_COLORING = gl_STRESS_COLORING_CONCAT = 1;
  run_checked(all);
  EXPECT_GT(left_.get_text().size(), 100u);
  gl_STRESS_MODE = gl_STRESS_COLORING = gl_STRESS_COLORING_CONCAT = 0;
}

TEST_F(WholeRun, SubtitleFileFromTheCollection) {
  std::vector<std::string> texts = fortunes();
  ASSERT_GT(texts.size(), 50u);
  if (texts.size() > 400) texts.resize(400);
  // Subtitles of 2.5 s with 0.5 s between them, CR LF line ends.
  std::string srt;
  long ms = 1000;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string body = texts[i];
    for (size_t at = 0; (at = body.find('\n', at)) != std::string::npos; at += 2) body.replace(at, 1, "\r\n");
    srt += std::to_string(i + 1) + "\r\n" + time_code(ms) + " --> " + time_code(ms + 2500) + "\r\n" + body +
           "\r\n\r\n";
    ms += 3000;
  }
  const fs::path dir = fs::path(data_.start_dir()) / "subtitles";
  fs::create_directories(dir);
  {
    std::ofstream(dir / "film.srt", std::ios::binary) << srt;
  }
  gl_droppedW = u"film.srt";
  gl_dropped = (dir / "film.srt").string();
  gl_STRIP_TIMECODE = 1;
  run_checked(read(dir / "film.srt"));
  ASSERT_EQ(gl_fg_subtitle, 1);

  // The subtitle lines in 1251, subtitles apart by their blank lines, the
  // pane's line ends.
  EXPECT_EQ(read(dir / "NO_TIME_CODE_film.srt"), cp1251::from_utf8(joined(texts, "\r")));

  const std::string machine = cp1251::utf16_to_utf8(machine_.get_text());
  EXPECT_EQ(machine.rfind("1\r00:00:01,000 --> 00:00:03,500\r", 0), 0u) << machine.substr(0, 80);
  EXPECT_NE(pane_text(left_).find("Статистика за субтитрите:"), std::string::npos);
  EXPECT_EQ(gl_subtitle_statistics.sentences > 0, true);
}

}  // namespace
}  // namespace wb
