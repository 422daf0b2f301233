// The exporter's later phases: the pause table, the phrase walk and set,
// and one whole export whose files are compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/last_file.h"
#include "devtools/export/export_phases.h"
#include "devtools/export/pause_choice.h"
#include "devtools/export/phrase_walk.h"
#include "foundation/gmake.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

namespace fs = std::filesystem;

// ------------------------------------------------------------ pause table

struct PauseCase {
  const char* separator;  // UTF-8
  int next_mark;
  bool forced;
  const char* next_word;  // UTF-8
  const char* main_code;
  const char* pause_text;  // "W78/code" for the wav78 folder's tag (a TAB, then what follows it)
  const char* second;
};

TEST(PauseChoiceTest, TheFirstTestThatHoldsGivesAllThreeForms) {
  const std::string w78 = "/p/wav78";
  const PauseCase cases[] = {
      {"\r\n\r\n", 0, true, "а", "0023", "W78/016", "z4"},  // the length limit wins over a paragraph end
      {"\r\t", 0, false, "Ние", "03", "W78/032", "03"},
      {"\r\t", 0, false, "ние", "01", "W78/02", "02"},
      {". ", 3, false, "а", "008", " .  ", "t"},
      {", ", 1, false, "а", "0023", ", ", "z"},
      {",:: ", 1, false, "а", "0023", "W78/017", "zzz"},
      {",::: ", 1, false, "а", "0023", "W78/018", "zzzz"},
      {",: ", 1, false, "а", "0023", "W78/016", "zz"},
      {",, ", 1, false, "а", "0023", ", ", "z2"},
      {" ", 31, false, "а", "0023", ", ", "z3"},
      {" — ", 1, false, "а", "008", " — ", "d"},
      {". — ", 1, false, "а", "01", " .  — ", "dd"},
      {":\r\n\r\n\r\n", 3, false, "а", "04", ":\r\n\r\n\r\n", "ppp"},
      {".\r\n\r\n\r\n", 3, false, "а", "05", " .\r\n\r\n\r\n", "ppp"},
      {".\r\n", 3, false, "а", "01", " .\r\n", "p"},
      {" ", 0, false, "а", "02", "W78/02", "tt"},
      {" * * * \r\n", 3, false, "а", "15", "W78/15", "15"},
      {"\n\n\t", 3, false, "а", "03", "W78/035\t ", "p6"},
      {"\r\r\r\t", 3, false, "а", "04", "W78/035\t ", "p5"},
      // CR LF is two line breaks: CR LF CR LF TAB is no tabbed paragraph start.
      {"\r\n\r\n\t", 3, false, "а", "02", "\r\n\r\n ", "pp"},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.separator);
    const std::string sep = cp1251::from_utf8(c.separator);
    const std::string next = cp1251::from_utf8(c.next_word);
    const PauseChoice got = choose_pause(PauseInput{c.forced, sep, c.next_mark, next[0]}, w78);
    std::string want = c.pause_text;
    if (want.rfind("W78/", 0) == 0) {
      const size_t end = want.find_first_of("\t", 4);
      const std::string code = want.substr(4, end == std::string::npos ? std::string::npos : end - 4);
      want = "\r\n{{Audio=/p/wav78/" + code + ".wav}}\r\n" + (end == std::string::npos ? "" : want.substr(end + 1));
    }
    EXPECT_EQ(got.main_code, c.main_code);
    EXPECT_EQ(got.pause_text, want);
    EXPECT_EQ(got.second_voice, c.second);
    // The start folder records a clip for every code a text can name.
    const PauseClipCodes& clips = pause_clip_codes();
    EXPECT_NE(std::find(clips.wav77.begin(), clips.wav77.end(), got.main_code), clips.wav77.end());
    if (want.rfind("\r\n{{Audio=/p/wav78/", 0) == 0) {
      const std::string code = want.substr(19, want.find(".wav") - 19);
      EXPECT_NE(std::find(clips.wav78.begin(), clips.wav78.end(), code), clips.wav78.end()) << code;
    }
  }
}

TEST(PauseChoiceTest, SeparatorTextKeepsPunctuationAndSpacesOutTheDot) {
  const std::pair<const char*, const char*> cases[] = {
      {". ", " .  "}, {".", " . "}, {".\r\n", " .\r\n"}, {", ", ", "}, {":\t-*x", ":    "},
      {": „Да", ": «  "}, {".» ", " . » "},
  };
  for (auto [in, want] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(separator_text(cp1251::from_utf8(in)), want);
  }
  // At most 22 bytes of the separator are read.
  EXPECT_EQ(separator_text(std::string(30, ' ')), std::string(22, ' '));
}

// ------------------------------------------------------------ phrase walk

class PhraseWalkTest : public ExportWorld {
 protected:
  // The text tokenised with every mark 0, then the given marks by word.
  void text(std::string_view utf8, std::vector<std::pair<int, uint8_t>> marks = {}) {
    tokenise(utf8);
    for (const TextToken* t = sen_floorR; t <= text_end_token(); ++t) mark_of(t) = 0;
    for (auto [i, m] : marks) mark_of(sen_floorR + i) = m;
  }
  static std::vector<std::string> walk() {
    std::vector<std::string> out;
    walk_phrases(false, [&](const WalkedPhrase& ph) {
      if (!ph.dropped) out.push_back(u8(ph.text) + (ph.forced ? " (forced)" : ""));
    });
    return out;
  }
};

TEST_F(PhraseWalkTest, NumbersAreSpokenAsWrittenOnlyWhenAListKnowsThem) {
  text("в 1999 година");
  EXPECT_EQ(walk(), (std::vector<std::string>{"в_число_година"}));
  set_b(list_tables::b_list_row("b_audio_replace"), {"1999"});
  EXPECT_EQ(walk(), (std::vector<std::string>{"в_1999_година"}));
}

TEST_F(PhraseWalkTest, CliticsBeforeAKeptCommaTakeTheStress) {
  // Kept commas after Да, не, the first е, Е and о; "е" is respelt only
  // after a sentence or inserted break.
  text("Да не е. Е о така", {{1, kMarkKept}, {2, kMarkKept}, {3, kMarkSentence}, {4, kMarkKept}, {5, kMarkKept}});
  EXPECT_EQ(walk(), (std::vector<std::string>{"д`а_н`е_е", "`е_`о_така"}));
  // Followed by a clause break, "да" ends its phrase and keeps its spelling.
  text("Да не", {{1, kMarkClause}});
  EXPECT_EQ(walk(), (std::vector<std::string>{"Да", "не"}));
}

TEST_F(PhraseWalkTest, ALongRunIsCutBeforeItReachesTheLimitAndALongWordStandsAlone) {
  // 50 words of four letters: each adds five characters with its "_".
  std::string words;
  for (int i = 0; i < 50; ++i) words += i == 0 ? "дума" : " дума";
  text(words);
  const std::vector<std::string> got = walk();
  ASSERT_EQ(got.size(), 2u);
  // The phrase ends when the next word would bring it to 234 or more: 46 words.
  EXPECT_EQ(cp(got[0]).size(), 46 * 5 - 1 + std::string(" (forced)").size());
  EXPECT_EQ(cp(got[1]), cp("дума_дума_дума_дума"));

  const std::string long_word(300, 'a');
  text(long_word + " b", {{1, kMarkClause}});
  std::vector<WalkedPhrase> phrases;
  walk_phrases(false, [&](const WalkedPhrase& ph) {
    if (!ph.dropped) phrases.push_back(ph);
  });
  ASSERT_EQ(phrases.size(), 2u);
  EXPECT_EQ(phrases[0].text, std::string(234, 'a'));
  EXPECT_EQ(phrases[0].length, 300u);
}

TEST_F(PhraseWalkTest, TheLastWordsEndAPhraseWithoutABreak) {
  text("едно две");
  EXPECT_EQ(walk(), (std::vector<std::string>{"едно_две"}));
}

TEST_F(PhraseWalkTest, CaseVariantsMergeAndTheOpeningEntryTakesTheFirstNumber) {
  text("Едно едно две", {{1, kMarkClause}, {2, kMarkClause}});
  MAX4[PHRASE_SLOT] = 1000;
  EXPECT_EQ(build_phrase_set(false, false, nullptr), 3);
  EXPECT_EQ(phrase_set_size(), 3);
  EXPECT_EQ(phrase_number(opening_phrase().c_str()), 10000);
  EXPECT_EQ(phrase_number(cp("две").c_str()), 10001);
  EXPECT_EQ(phrase_number(cp("ЕДНО").c_str()), 10002);
  EXPECT_EQ(phrase_entry(10002)->count, 2u);
  EXPECT_EQ(phrase_number(cp("три").c_str()), -1);
}

TEST_F(PhraseWalkTest, MarkedTextSpellsTheMarksOutAsPhrasingCodes) {
  text("Едно, две три, четири", {{1, kMarkKept}, {2, kMarkInserted}, {3, kMarkKept}});
  // A separator that already holds ",-" stays as it is.
  std::FILE* f = std::tmpfile();
  gl_0D0A = 0;
  write_marked_text(f);
  std::rewind(f);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(u8(std::string(buf, n)), "Едно,- две.- три,- четири");
}

}  // namespace
}  // namespace wb::exporttest
