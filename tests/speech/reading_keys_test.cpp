// The keys the readers ask for by name: with a pack of exactly those and
// the text's own words, a walk over text that calls on function words,
// clitics, comparatives, abbreviations, initials, numbers and times misses
// nothing, shows no box and never falls back to syllables or letters.
#include "speech/reading_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "tests/speech/reading_fixture.h"

namespace wb::speech_test {
namespace {

class ReadingKeysTest : public ReadingTest {
 protected:
  // The named keys and the words of the text (UTF-8), each a part of its
  // own: the syllables ("3...") sound 2, everything else 1.
  void record_with_named_keys(const std::vector<std::string>& words) {
    std::vector<std::string> keys = named_reading_keys();
    for (const std::string& word : words) keys.push_back(cp(word));
    PackWriter w;
    std::set<std::string> seen;
    size_t n = 0;
    for (const std::string& k : keys) {
      if (k.empty() || !seen.insert(cp1251::to_lower(k)).second) continue;
      const std::string part = PackWriter::part_name(n++);
      w.add_part(part, tone(kWordBytes, k[0] == '3' ? 2 : 1));
      w.add_word(k, {part});
    }
    install(w);
  }

  // The walk's list of missing words; `syllables` tells whether it spoke
  // a syllable.
  std::string missing_after_walk(bool& syllables) {
    std::FILE* log = std::tmpfile();
    walk([&](ReadingWalk& w) { w.missing = log; });
    const std::vector<uint8_t> sound(last_wav_.begin() + kWavHeaderSize, last_wav_.end());
    syllables = std::any_of(sound.begin(), sound.end(), [](uint8_t b) { return b == 2; });
    std::rewind(log);
    std::string out;
    for (int c; (c = std::fgetc(log)) != EOF;) out += char(c);
    std::fclose(log);
    return u8(out);
  }
};

TEST_F(ReadingKeysTest, AWalkOverTextThatCallsOnThemMissesNothing) {
  // Each text and the words of it that the pack holds (no numbers, and
  // of a comparative the word after "по-" or "най-").
  const std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, std::vector<std::string>>> texts = {
      // Function words, clitics after не, the auxiliaries.
      {{{"", "тя"}, {" ", "ще"}, {" ", "ли"}, {" ", "дойде"}, {" ", "да"}, {" ", "чете"}, {" ", "на"},
       {" ", "двора"}, {", ", "а"}, {" ", "не"}, {" ", "се"}, {" ", "сърди"}, {" ", "и"}, {" ", "не"},
       {" ", "големи"}, {" ", "е"}, {" ", "ще"}, {" ", "пише"}, {" ", "или"}, {" ", "ала"}, {", ", "не"},
       {" ", "ги"}, {" ", "не"}, {" ", "й"}, {" ", "не"}, {" ", "са"}, {".", ""}},
       {"тя", "ли", "дойде", "чете", "двора", "сърди", "големи", "пише"}},
      // Comparatives, abbreviations, initials.
      {{{"", "по-добре"}, {" ", "най-хубаво"}, {", ", "т"}, {". ", "н"}, {". ", "През"}, {" ", "1990"},
       {" ", "г"}, {". ", "и"}, {" ", "г"}, {" ", "на"}, {" ", "А"}, {". ", "Б"}, {". ", "Петров"}, {" ", "и"},
       {" ", "др."}, {" ", "б"}, {". ", "пр"}, {". ", "Край"}, {".", ""}},
       {"добре", "хубаво", "През", "Петров", "Край"}},
      // Numbers, times, decimals.
      {{{"", "В"}, {" ", "10:30"}, {" ", "ч"}, {". ", "идват"}, {" ", "21"}, {" ", "души"}, {", ", "3,5"},
       {" ", "кг"}, {" ", "и"}, {" ", "1000000"}, {" ", "лева"}, {".", ""}},
       {"В", "идват", "души", "кг", "лева"}},
  };
  for (const auto& [text, words] : texts) {
    SCOPED_TRACE(text.front().second);
    record_with_named_keys(words);
    table(text);
    bool syllables = false;
    EXPECT_EQ(missing_after_walk(syllables), "");
    EXPECT_FALSE(syllables);
    EXPECT_TRUE(box_texts().empty()) << box_texts().front();
  }
}

}  // namespace
}  // namespace wb::speech_test
