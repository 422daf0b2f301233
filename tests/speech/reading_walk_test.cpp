// What a reading walk speaks for given tokens: the pauses chosen from the
// separators, numbers, dates and times, Latin and mixed tokens, and the
// readings of Bulgarian words (groups, abbreviations, function words).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/settings.h"
#include "speech/reading_walk.h"
#include "speech/speech_lists.h"
#include "tests/kit/temp_dir.h"
#include "tests/speech/reading_fixture.h"

namespace wb::speech_test {
namespace {

// "sep|word|sep|word|..." (UTF-8) as token pairs.
std::vector<std::pair<std::string, std::string>> tokens(const std::string& text) {
  // Empty pieces are kept, and the pairing rests on that. "|добър|. |ден" splits into "", "добър",
  // ". " and "ден", which become the pairs ("", "добър") and (". ", "ден"). The leading bar is
  // therefore the empty separator before the first word.
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t bar = text.find('|', at);
    // The last piece has no bar after it, so it takes the rest of the text, and it must be stored
    // before the loop ends or the final word would be lost.
    parts.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> out;
  // Pieces are taken two at a time, separator first. The bound i + 1 leaves out an unpaired piece
  // at the end, so a separator after the last word needs a word behind it to reach the table.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
  return out;
}

struct Case {
  const char* what;
  const char* text;      // "sep|word|..."
  // Compared as one whole string, so the blanks and the order count too. "||" is expected where a
  // sentence ends, and "_" with a number for the other pauses.
  const char* expected;  // words and pauses spoken
};

class ReadingWalkTest : public ReadingTest {
 protected:
  void SetUp() override {
    // gtest calls just the overriding SetUp, so the base fixture is prepared through this call,
    // and it has to come before the recordings and lists are filled in.
    ReadingTest::SetUp();
    // Expected strings use these entries exactly as spelled, with stress marks and leading digits.
    // "часа" and "час`а" are different entries, and the time cases expect the second. A new case
    // needs its words here, or they are read by syllables.
    record({"добър", "ден", "утре", "че", "и", "но", "който", "ще", "дойде", "бележка", "звездичка", "звездички",
            "две", "няколко", "процента", "номер", "кр`ай", "на", "бележката", "едно", "пет", "двайсет", "хиляда",
            "един", "милион", "седем", "нула", "цяло", "часа", "час`а", "минути", "трийсет", "дванайсет",
            "двоеточие", "година", "век", "ай", "деветнайсети", "п`ета", "п`ети", "май", "5добър_ден", "'а", "д'а",
            "1се", "н'е", "н`е", "бележка", "преводача", "1гъ", "5така_нататък", "аз", "тя", "чета", "думи",
            "гъ", "хъ", "1по", "добре", "пъ", "Петров", "Иван", "окей", "сиско", "джон", "андрю", "милиона",
            "ред", "стр", "кръг", "три", "първи", "четири", "страница", "от", "тази"});
    // The Roman rows give digits, not words, so the result is still read by context: XIX before
    // век becomes the ordinal "деветнайсети", while IV alone becomes "четири".
    set_raw(list_tables::b_list_row("b_audio_replace_roman"), {{"XIX", "19"}, {"IV", "4"}});
    set_raw(list_tables::b_list_row("b_audio_replace_eng"), {{cp("Cisco"), cp("с`иско")}});
    set_raw(list_tables::b_list_row("b_audio_replace_old_forms"), {{cp("добрий"), cp("добър")}});
    set_raw(list_tables::b_list_row("b_audio_replace"), {{cp("стр."), cp("страница")}});
  }

  // The count is passed separately because the array arrives as a bare pointer. Each row fills the
  // token table anew before walking it, and a failing row does not stop the later ones; the trace
  // names the row.
  void check(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.what);
      table(tokens(c.text));
      EXPECT_EQ(walk(), c.expected) << c.text;
    }
  }
};

TEST_F(ReadingWalkTest, PausesComeFromTheSeparatorBeforeEachWord) {
  // The same mark is read differently by its surroundings. Two line breaks after a word end the
  // sentence, but after the number 5 they give "_30", with or without a full stop. Two asterisks
  // are spoken when a blank follows them and stay silent when they touch the next word. The word
  // "и" gets "_2" after an ordinary word, "_7" before "който" and no pause after "но".
  const Case cases[] = {
      {"full stop", "|добър|. |ден", "добър || ден"},
      {"comma", "|добър|, |ден", "добър _7 ден"},
      {"comma before че", "|добър|, |че", "добър _2 че"},
      {"comma and hyphen before че", "|добър|,-|че", "добър _7 че"},
      {"question mark", "|добър|? |ден", "добър || ден"},
      {"paragraph", "|добър|\r\t|ден", "добър _14 ден"},
      {"numbered heading", "|добър|. |5|\r\r\t|ден", "добър || пет _30 ден"},
      {"numbered heading with its full stop", "|добър|. |5|.\r\r\t|ден", "добър || пет _30 ден"},
      {"two line breaks after a word: a sentence end", "|добър|\r\r\t|ден", "добър || ден"},
      {"bracket", "|добър| (|ден", "добър _6 ден"},
      {"closing bracket", "|добър|) |ден", "добър _7 ден"},
      {"colon", "|добър|:|ден", "добър _12 ден"},
      {"dash between blanks", "|добър| - |ден", "добър _6 ден"},
      {"и after a word", "|добър| |и| |ден", "добър _2 и ден"},
      {"и after но", "|но| |и| |ден", "но и ден"},
      {"и before който", "|добър| |и| |който", "добър _7 и който"},
      {"и before който after но", "|но| |и| |който", "но и който"},
      {"one asterisk before a number", "|добър| * |5", "добър _12 звездичка пет _12"},
      {"one asterisk", "|добър|*|ден", "добър _12 звездичка _12 ден"},
      {"two asterisks", "|добър| ** |ден", "добър _12 две звездички _12 ден"},
      {"exactly two asterisks are not read", "|добър| **|ден", "добър ден"},
      {"three asterisks", "|добър|***|ден", "добър _12 няколко звездички _12 ден"},
      {"note", "|добър| [*|5", "добър _12 бележка пет _12"},
      {"end of note", "|добър|] |ден", "добър _12 кр`ай на бележката _12 ден"},
      {"percent", "|5|% |ден", "пет процента ден"},
      {"percent at a sentence end", "|5|%. |Ден", "пет процента || ден"},
      {"number sign", "|добър| \xE2\x84\x96|5", "добър номер пет"},
  };
  check(cases, std::size(cases));
}

TEST_F(ReadingWalkTest, NumbersDatesAndTimes) {
  // Neighbours and ranges choose the reading. 12.30 fits a clock, but 25.30 does not and is read
  // with "цяло". Before "май", 5 becomes an ordinal while 0 and 32 stay plain numbers. Blanks join
  // 1 000 000 into one million, but a full stop keeps 1 and 000 apart. After "ч." a capital letter
  // starts a new sentence and a small one does not.
  const Case cases[] = {
      {"digit groups", "|1| |000| |000", "един милион"},
      {"groups joined by a full stop stay apart", "|1|.|000", "едно нула _4 нула _4 нула _4"},
      {"leading zero: digit by digit", "|007", "нула _4 нула _4 седем _4"},
      {"time with ч.", "|12.30| |ч.| |Утре", "дванайсет час`а и трийсет минути || утре"},
      {"time with ч. before a small letter", "|12.30| |ч.| |утре", "дванайсет час`а и трийсет минути утре"},
      {"time with часа", "|12.30| |часа", "дванайсет час`а и трийсет минути"},
      {"time alone", "|12.30", "дванайсет и трийсет"},
      {"not a time", "|25.30", "двайсет и пет цяло и трийсет"},
      {"colon not a time", "|25:30", "двайсет и пет двоеточие трийсет"},
      {"page ordinal", "|5| |стр.", "п`ета страница"},
      {"year three words on", "|5| |от| |тази| |година", "п`ета от тази година"},
      {"century", "|19| |в|.|ден", "деветнайсети век ден"},
      {"day before a month", "|5| |май", "п`ети май"},
      {"day 32 keeps its digits", "|32| |май", "трийсет и две май"},
      {"day 0 keeps its digits", "|0| |май", "нула _4 май"},
      {"day as the last token", "|5", "пет"},
      {"hyphenated range", "|3-5", "три пет"},
      {"ordinal with an ending", "|5-ти", "п`ети"},
  };
  check(cases, std::size(cases));
}

TEST_F(ReadingWalkTest, LatinWordsAndMixedTokens) {
  // "I" is not among the Roman rows set up above, so its three readings come from its place:
  // "едно" between full stops, "ай" among words and "първи" before "кръг".
  const Case cases[] = {
      {"I as a heading", "|добър|. |I|. |Добър", "добър || едно || добър"},
      {"I in running text", "|аз| |I| |аз", "аз ай аз"},
      {"I before кръг", "|I| |кръг", "първи кръг"},
      {"replacement list", "|Cisco", "сиско"},
      {"Roman numeral before век", "|XIX| |век| |ден", "деветнайсети век ден"},
      {"Roman numeral alone", "|IV", "четири"},
  };
  check(cases, std::size(cases));
}

TEST_F(ReadingWalkTest, BulgarianWords) {
  // Being in this list is separate from being recorded. "дойде" is recorded but not listed here,
  // so "не" before it is expected as "н'е", while before the listed "добре" it is "н`е".
  set_raw(speech_row::b_bulgarian, {{cp("ден"), ""}, {cp("добре"), ""}});
  set_raw(list_tables::b_list_row("b_S3_prefer"), {{cp("тя"), cp("т`я")}});
  // A recorded pair replaces its two words when a single blank separates them; a second blank or a
  // comma keeps them apart. "г." depends on what precedes it: after a number it is "година" and
  // turns 5 into "п`ета", without one it is the short "1гъ" with a pause.
  const Case cases[] = {
      {"recorded group", "|добър| |ден", "5добър_ден"},
      {"group broken by two blanks", "|добър|  |ден", "добър ден"},
      {"group broken by a comma", "|добър|, |ден", "добър _7 ден"},
      {"note of the translator", "|б|. |пр|. |ден", "бележка на преводача || ден"},
      {"year abbreviation without a number", "|ден| |г.| |утре", "ден 1гъ _3 утре"},
      {"year after a number", "|5| |г.| |Утре", "п`ета година || утре"},
      {"year after a number before a small letter", "|5| |г.| |утре", "п`ета година утре"},
      {"and so on", "|т|. |н|. |ден", "5така_нататък ден"},
      {"да before a word", "|че| |да| |дойде", "че д'а дойде"},
      {"не before a listed word without a verb", "|не| |добре", "н`е добре"},
      {"не before an unknown word", "|не| |дойде", "н'е дойде"},
      {"се after не", "|н'е| |се| |ден", "н'е 1се ден"},
      {"old form replaced", "|добрий| |утре", "добър утре"},
  };
  check(cases, std::size(cases));
}

TEST_F(ReadingWalkTest, AMissingWordIsLoggedAndReadBySyllables) {
  testkit::TempDir dir;
  const std::filesystem::path log_path = dir.path() / "missing.txt";
  table(tokens("|непознато"));
  std::FILE* log = std::fopen(log_path.c_str(), "wb");
  ASSERT_NE(log, nullptr);
  walk([&](ReadingWalk& w) { w.missing = log; });
  // The log is buffered, so it must be closed before the file is opened again for reading.
  std::fclose(log);
  std::FILE* in = std::fopen(log_path.c_str(), "rb");
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
  std::fclose(in);
  EXPECT_EQ(u8(line), "липсва дума: непознато\r\n");
}

// The walk's counts: a word read by syllables counts whole, also when only
// a hyphen part of it or its transliteration is; a word that gives no sound
// and no line of its own is listed as missing.
TEST_F(ReadingWalkTest, WordsReadBySyllablesAreCountedAndADroppedWordIsListed) {
  const std::string long_latin(130, 'a');  // a piece that long ends the word
  // The tokens cover a recorded word, an unknown one, a hyphenated one with an unknown half, a
  // Latin one, and one too long to be read. The final 42 adds nothing to the syllable or dropped
  // counts.
  table(tokens("|добър| |непознато| |добър-нещо| |bob| |ден| |" + long_latin + "|. |42"));
  char* text = nullptr;
  size_t size = 0;
  // The stream sets text and size when it is flushed or closed, so both are read after fclose. The
  // buffer then belongs to the test, which copies it and frees it.
  std::FILE* log = open_memstream(&text, &size);
  walk([&](ReadingWalk& w) { w.missing = log; });
  std::fclose(log);
  const std::string lines = u8(std::string(text, size));
  std::free(text);
  EXPECT_EQ(last_walk_.words, 6);
  EXPECT_EQ(last_walk_.syllable_words, 3) << "непознато, нещо, боб";
  EXPECT_EQ(last_walk_.dropped_words, 1);
  EXPECT_NE(lines.find("липсва дума: непознато\r\n"), std::string::npos) << lines;
  // The recorded half of "добър-нещо" must not be reported along with the unknown half.
  EXPECT_EQ(lines.find("липсва дума: добър"), std::string::npos) << lines;
  EXPECT_NE(lines.find("непрочетена дума: " + long_latin + "\r\n"), std::string::npos) << lines;
}

TEST_F(ReadingWalkTest, TheGroupOfARecordedPairIsWrittenToTheConcatenationList) {
  testkit::TempDir dir;
  const std::filesystem::path path = dir.path() / "conc.txt";
  table(tokens("|добър| |ден| |утре"));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The walk runs inside this check, so the file has to stay open until after it. The list
  // receives the joined name, not the two words of the pair.
  EXPECT_EQ(walk([&](ReadingWalk& w) { w.concatenations = f; }), "5добър_ден утре");
  std::fclose(f);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
  std::fclose(in);
  EXPECT_EQ(u8(line), "5добър_ден\r\n");
}

TEST_F(ReadingWalkTest, WithoutPartListsNothingIsWrittenButTheWalkEnds) {
  // With this row empty, even recorded words and their pauses give no output, so the test mainly
  // shows that the walk comes to an end.
  set_raw(speech_row::b_english_ao82, {});
  table(tokens("|добър|. |ден|, |утре"));
  EXPECT_EQ(walk(), "");
}

TEST_F(ReadingWalkTest, InitialsPreferencesEndingsAndSplits) {
  record({"и", "пъ", "Петров", "чет`а", "думи", "градат", "котка", "куче", "1по", "добре", "5квадратни_метра",
          "ден"});
  set_raw(speech_row::b_bulgarian, {{cp("котка"), ""}, {cp("куче"), ""}});
  // The first pair supplies the stress for "чета". The second maps "думи" to itself without a
  // mark, which the message check at the end of this test relies on.
  set_raw(list_tables::b_list_row("b_S3_prefer"), {{cp("чета"), cp("чет`а")}, {cp("думи"), cp("думи")}});
  // An initial is spoken by its letter name, such as "пъ" for "П.", and the pauses around it
  // change when a second initial follows. "кв." and "м" are two tokens but share one recording.
  const Case cases[] = {
      {"initial and name", "|И.| |Петров", "_2 и _2 Петров _2"},
      {"two initials", "|И.| |П.| |Петров", "_2 и _3 пъ _4 Петров"},
      {"preferred stress", "|чета", "чет`а"},
      {"spoken-spelling ending retried plain", "|град`ЪТ", "градат"},
      {"compound of two recorded words", "|коткакуче", "котка куче"},
      {"comparative", "|по-добре", "1по добре"},
      {"square metres", "|кв.| |м|. |ден", "5квадратни_метра ден"},
  };
  check(cases, std::size(cases));
  // A preference without a stress mark is read, and said each time.
  platform::default_message_box_host().clear();
  // The word appears twice so that the check can tell a message for each reading from a message
  // given once.
  table(tokens("|думи|, |думи"));
  EXPECT_EQ(walk(), "думи _7 думи");
  EXPECT_EQ(box_texts(), std::vector<std::string>(2, "Missing stress in preference: думи"));
}

}  // namespace
}  // namespace wb::speech_test

namespace wb::speech_test {
namespace {

// A word the stress pass wrote in its spoken spelling (стоЙ`Ъ for сто`я)
// is read by the recording of its written form, with no box outside
// maintainer mode; one the pack lacks is listed as it is written and read
// by syllables.
TEST_F(ReadingWalkTest, SpokenSpellingsAreReadAsWrittenAndListedSo) {
  record({"стоя", "къща", "да", "д'а"});
  // The capital letters mark the spoken ending: "Й`Ъ" goes back to "я" and a final "Ъ" to "а". The
  // stress mark is dropped as well, so both words match their plain recordings.
  const Case cases[] = {
      {"stressed -я", "|стоЙ`Ъ", "стоя"},
      {"unstressed -а", "|к`ъщЪ", "къща"},
  };
  check(cases, std::size(cases));
  EXPECT_TRUE(box_texts().empty());

  char* text = nullptr;
  size_t size = 0;
  std::FILE* log = open_memstream(&text, &size);
  // "седя" is not recorded, so this token reaches the log, which must show the written form and
  // not the spoken one.
  table(tokens("|седЙ`Ъ"));
  walk([&](ReadingWalk& w) { w.missing = log; });
  std::fclose(log);
  const std::string lines = u8(std::string(text, size));
  std::free(text);
  // Searching backwards from position 0 can match just at the start, so this checks that the log
  // begins with the line.
  EXPECT_EQ(lines.rfind("липсва дума: седя\r\n", 0), 0u) << lines;
  EXPECT_TRUE(box_texts().empty());

  // The maintainer still sees the spoken ending named.
  struct Maintainer {
    // The member initializer runs before the constructor body, so the old value is saved before it
    // is replaced. The option is shared state, and the destructor puts it back even when the
    // assertion below leaves the test early.
    const char* saved = opt[opt_row::REGKEY].default_text;
    Maintainer() { opt[opt_row::REGKEY].default_text = "47"; }
    ~Maintainer() { opt[opt_row::REGKEY].default_text = saved; }
  } maintainer;
  ASSERT_TRUE(is_maintainer_mode());
  table(tokens("|стоЙ`Ъ"));
  EXPECT_EQ(walk(), "стоя");
  // The reading is the same as outside maintainer mode; the difference is one box that shows the
  // token between bars. No clearing is needed first, because the box list was just checked to be
  // empty.
  EXPECT_EQ(box_texts(), std::vector<std::string>{"|стоЙ`Ъ|"});
}

}  // namespace
}  // namespace wb::speech_test
