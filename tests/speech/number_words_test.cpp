// Numbers as Bulgarian words: the worked examples of both forms.
#include <gtest/gtest.h>

#include "speech/number_words.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::u8;

// Commas between the words show where one list entry ends and the next begins, which a joining
// blank would hide.
std::string spoken(const char* text) {
  std::string out;
  for (auto w : spoken_number_words(cp(text))) out += (out.empty() ? "" : ",") + u8(w);
  return out;
}

std::string written(const char* text) {
  std::string out;
  make_number_string(cp(text), out);
  return u8(out);
}

// The "и" stands before the last word of a group: 125 gives "сто,двайсет,и,пет", but 120 gives
// "сто,и,двайсет". Between groups it comes only when the last one is a single word, so 2020 has it
// and 2025 has none there. An ordinal ending changes the last word alone, as in 21-ви. Eighteen
// digits are still read as one number, nineteen digit by digit.
TEST(NumberWords, CardinalsAndOrdinalsAsSpoken) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "нула"},
      {"00", "нула,нула"},
      {"25", "двайсет,и,пет"},
      {"20", "двайсет"},
      {"12", "дванайсет"},
      {"105", "сто,и,пет"},
      {"120", "сто,и,двайсет"},
      {"125", "сто,двайсет,и,пет"},
      {"1000", "хиляда"},
      {"1001", "хиляда,и,едно"},
      {"1200", "хиляда,и,двеста"},
      {"1250", "хиляда,двеста,и,петдесет"},
      {"2025", "две,хиляди,двайсет,и,пет"},
      {"2020", "две,хиляди,и,двайсет"},
      {"21000", "двайсет,и,една,хиляди"},
      {"101000", "сто,и,една,хиляди"},
      {"1000000", "един,милион"},
      {"2000000", "два,милиона"},
      {"1001000", "един,милион,и,хиляда"},
      {"2300000", "два,милиона,и,триста,хиляди"},
      {"1000200000", "един,милиард,и,двеста,хиляди"},
      {"1-ви", "първи"},
      {"2-ри", "втори"},
      {"21-ви", "двайсет,и,първи"},
      {"120-ти", "сто,и,двайсети"},
      {"1001-ви", "хиляда,и,първи"},
      {"100-ен", "стотен"},
      {"200-на", "двестотна"},
      {"1000-ен", "хиляден"},
      {"2000-ен", "две,хиляден"},
      {"1000000-ен", "един,милионен"},
      {"21-то", "двайсет,и,първото"},
      {"17-то", "седемнайсето"},
      {"5-то", "пето"},
      {"11-то", "единайсето"},
      {"1000-та", "хилядната"},
      {"100-та", "стотната"},
      {"5-та", "п`ета"},
      {"20-та", "двайсета"},
      {"5-те", "пет"},
      {"4-ТИТЕ", "четв`ъртите"},
      {"007", "седем"},
      {"999999999999999999", "деветстотин,деветдесет,и,девет,квадрилиона,деветстотин,деветдесет,и,девет,"
                             "трилиона,деветстотин,деветдесет,и,девет,милиарда,деветстотин,деветдесет,и,"
                             "девет,милиона,деветстотин,деветдесет,и,девет,хиляди,деветстотин,деветдесет,"
                             "и,девет"},
      {"1234567890123456789", "едно,две,три,четири,пет,шест,седем,осем,девет,нула,едно,две,три,четири,пет,"
                              "шест,седем,осем,девет"},
  };
  for (const auto& [in, out] : cases) {
    // A mismatch prints only the words, so the trace adds the digits they came from.
    SCOPED_TRACE(in);
    EXPECT_EQ(spoken(in), out);
  }
}

// Unlike the spoken form, which reads 007 as plain "седем", this one says each leading zero. After
// a leading zero the ordinal ending has no effect: "05-ти" gives "нула пет".
TEST(NumberWords, TextFormWritesLeadingZerosAndLongNumbersDigitByDigit) {
  EXPECT_EQ(written("0"), "нула");
  EXPECT_EQ(written("007"), "нула нула седем");
  EXPECT_EQ(written("05-ти"), "нула пет");
  EXPECT_EQ(written("0-ти"), "нула");
  EXPECT_EQ(written("2025"), "две хиляди двайсет и пет");
  EXPECT_EQ(written("21-ви"), "двайсет и първи");
  EXPECT_EQ(written("1234567890123456789"),
            "едно две три четири пет шест седем осем девет нула едно две три четири пет шест седем осем девет");
}

// 300 digits are far beyond the longest number read in groups, so both forms must give one word
// for each digit.
TEST(NumberWords, InputPastTheOldCopyLimitIsReadWhole) {
  const std::string digits(300, '7');
  std::string out;
  make_number_string(digits, out);
  size_t words = 0;
  // Starting at 0 counts the first word, and each blank found adds one more: 299 blanks make 300
  // words. This relies on single blanks between words and none at the end.
  for (size_t at = 0; at != std::string::npos; at = out.find(' ', at + 1)) ++words;
  EXPECT_EQ(words, 300u);
  EXPECT_EQ(spoken_number_words(digits).size(), 300u);
}

}  // namespace
}  // namespace wb
