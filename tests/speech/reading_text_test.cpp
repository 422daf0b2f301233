// The prepared reading text over token tables written in the tests. A case
// gives its tokens as "separator|word|separator|word|...|trailing text"
// (UTF-8), the way the pipeline's tokeniser leaves them: abbreviations
// keep their full stop in the word only where the tokeniser keeps it
// ("г.", "февр."), else the full stop opens the next separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "base/run_state.h"
#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/message_box.h"
#include "morphology/inflection_types.h"
#include "pipeline/tokens/token_tables.h"
#include "speech/detail/reading_names.h"
#include "speech/reading_text.h"
#include "tests/kit/list_rows.h"
#include "tests/kit/temp_dir.h"
#include "tests/morphology/morph_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::Rows;

// Both strings are UTF-8, and the comparison is exact, so stress marks, doubled spaces and "\r" in
// the expected text all count.
struct Case {
  const char* tokens;
  const char* expected;
};


// The first noun type of each gender (masculine, feminine, neuter).
int noun_type(int gender) {
  // The inclusive ranges join without a gap: 0 to 102 masculine, 103 to 133 feminine, 134 to 159
  // neuter. The index is not checked, so a caller may pass only 0, 1 or 2.
  const int from[] = {0, 103, 134}, to[] = {102, 133, 159};
  for (int id = from[gender]; id <= to[gender]; ++id)
    if (ascii_noun[id]) return id;
  // No id in the range is marked as a noun. The caller gets -1, which is not a usable type id.
  return -1;
}

// Sets up small word lists and a hand-made table of word forms, so that each expected text depends
// on rows visible here. A test passes its tokens to prepare(), which refills the main token table
// and runs the rules in mode 0 (numbers), 1 (abbreviations and symbols) or 2 (both). Adding a word
// to a list in SetUp can change the outcome of cases far below.
class ReadingTextTest : public testkit::ListRowsTest {
 protected:
  void SetUp() override {
    ListRowsTest::SetUp();
    // The types go in before the type ids are looked up further down, and the form rows are built
    // from those ids.
    morphtest::install_real_types();
    smakeR();
    // Latin "X" and Cyrillic "Х" are separate rows, though they look alike in the source. "v." has
    // its full stop in the key because a token may carry it inside the word, as in the case "част
    // v. и".
    set_b(list_tables::b_list_row("b_audio_replace_roman"),
          {{"I", "1"}, {"II", "2"}, {"IV", "4"}, {"V", "5"}, {"v.", "5"}, {"X", "10"}, {"Х", "10"},
           {"XIV", "14"}, {"XIX", "19"}, {"XL", "40"}, {"L", "50"}, {"C", "100"}, {"D", "500"}});
    // These count as ordinary words when a rule asks whether a capital letter opens a new
    // sentence. "5 ян. Вали" gets ",," after the month because "вали" is here, while "Иван", a
    // name in the form table, gets none.
    set_b(list_tables::b_list_row("b_bulgarian"), words({"вали", "вода", "тогава", "друго", "текст", "тя", "каза", "град", "книга",
                                     "село", "и", "на", "в"}));
    // A row here is not applied blindly. "см" becomes "сантиметра" after a number but is spelled
    // out in "с см", "гл." turns into "гл`авен" before "герой", and "в" stays "в" in the cases
    // below although its row says "във".
    set_b(list_tables::b_list_row("b_audio_replace"), {{"см", "сантиметра"}, {"г.", "година"}, {"гл.", "глава"},
                                   {"проф.", "професор"}, {"в", "във"}});
    const int name = type_id_of_code("name");
    const int town = type_id_of_code("alltowns");
    const int adjective = type_id_of_code("76");
    // The last column is the form's number within its type. For the nouns here 0 is the singular,
    // 1 the masculine form in "-а" that follows a number, and 2 the plural; for the adjectives 3
    // is feminine, 5 neuter and 7 plural. "очила" has a row for form 2 alone, which is what makes
    // it a noun without a singular.
    forms_.emplace(std::initializer_list<morphtest::HandTable::Row>{
        {"Батак", nullptr, "Батак", town, 0},
        {"Вапцаров", nullptr, "Вапцаров", name, 0},
        {"големи", nullptr, "голям", adjective, 7},
        {"град", nullptr, "град", noun_type(0), 0},
        {"града", nullptr, "град", noun_type(0), 1},
        {"Иван", nullptr, "Иван", name, 0},
        {"книга", nullptr, "книга", noun_type(1), 0},
        {"книги", nullptr, "книга", noun_type(1), 2},
        {"нова", nullptr, "нов", adjective, 3},
        {"нови", nullptr, "нов", adjective, 7},
        {"ново", nullptr, "нов", adjective, 5},
        {"очила", nullptr, "очила", type_id_of_code("74"), 2},
        {"първи", nullptr, "първи", type_id_of_code("140"), 0},
        {"села", nullptr, "село", noun_type(2), 2},
        {"село", nullptr, "село", noun_type(2), 0},
        {"стол", nullptr, "стол", noun_type(0), 0},
        {"стола", nullptr, "стол", noun_type(0), 1},
    });
  }
  void TearDown() override {
    // The table is held in an optional so that it can go here, before the base class tears down. A
    // plain member would live until the fixture's destructor, which runs after TearDown.
    forms_.reset();
    reset_token_tables();
    ListRowsTest::TearDown();
  }

  // The prepared text (UTF-8) of the tokens in the mode.
  std::string prepare(const char* tokens_utf8, int mode, std::vector<std::string>* warnings = nullptr) {
    std::vector<std::string> pieces;
    // Conversion comes before the split, so the pieces are already in the single-byte encoding
    // that the token table and the rules work on.
    const std::string text = cp1251::from_utf8(tokens_utf8);
    size_t from = 0;
    // A text with n bars gives n + 1 pieces, empty ones included. "|5| |ян|" gives "", "5", " ",
    // "ян" and "": two pairs and an empty trailing text. A token can therefore not contain a bar
    // itself.
    for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
      pieces.push_back(text.substr(from, bar - from));
    pieces.push_back(text.substr(from));
    std::vector<SeparatorWord> pairs;
    size_t i = 0;
    // An odd piece at the end is left over for the trailing text. With no bar at all there are no
    // pairs, and the whole string becomes the trailing text.
    for (; i + 1 < pieces.size(); i += 2) pairs.emplace_back(pieces[i], pieces[i + 1]);
    const std::string trailing = i < pieces.size() ? pieces[i] : "";
    fill_token_table(main_token_table, pairs, trailing);
    std::string out;
    // The warnings pointer may be null, as it is in the table-driven cases. When given, the vector
    // collects messages across calls and is not emptied first.
    prepare_reading_text(sen_floorR, sen_ndR, mode, out, warnings);
    return cp1251::to_utf8(out);
  }

  // The cases are independent, since prepare() fills the table anew for each. The trace prints the
  // token string, which is the only way to tell which row of a long list failed.
  void check(const std::vector<Case>& cases, int mode) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tokens);
      EXPECT_EQ(prepare(c.tokens, mode), c.expected);
    }
  }

 private:
  std::optional<morphtest::HandTable> forms_;
};

// ---------------------------------------------------------------- the walk

TEST_F(ReadingTextTest, TextWithoutRuleWordsComesOutByteForByte) {
  // This text must come out the same in all three modes, so a rule added to any one of them that
  // touches plain words or quotation marks shows up here.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(prepare(" \r\t ", mode), " \r\t ");  // no word: the trailing text alone
    EXPECT_EQ(prepare("|Вода| |и| |хляб|.\r|Тя| „|каза|“.\r", mode), "Вода и хляб.\rТя „каза“.\r");
  }
  // Percent signs and format marks in the text are written, not read.
  EXPECT_EQ(prepare("|%s|%n |дума|", 0), "%s%n дума");
}

TEST_F(ReadingTextTest, StressFromTheConcatenationLists) {
  // The digit that opens a key tells which word of the pair takes the stress: "2в_ръце" marks
  // "ръце" as the second word, after "в", and "1ръце_и" marks it as the first, before "и". The
  // value is that word with its mark.
  set_b(list_tables::b_list_row("b_str_concat"), {{"2в_ръце", "ръц`е"}, {"1ръце_и", "ръц`е"}});
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(prepare("|в| |ръце|", mode), "в ръц`е");
    // A word that carries its own mark keeps it.
    EXPECT_EQ(prepare("|в| |р`ъце|", mode), "в р`ъце");
  }
  // The separator a rule has written already is not written again.
  EXPECT_EQ(prepare("|5| |ян|. |ръце| |и|", 0), "п`ети януари ръц`е и");
}

TEST_F(ReadingTextTest, ModesTakeOnlyTheirOwnRules) {
  // One sentence holds something for each group of rules, so a rule that leaks into the wrong mode
  // shows at once. Mode 0 reads "5", "В-12" and "XIV" but leaves "%" and "т. е."; mode 1 does the
  // reverse; mode 2 does both. "кг" is in no list here and stays throughout.
  const char* text = "|5|% |кг|, |т|. |е|. |вода|, |В-12| |XIV| |век|";
  EXPECT_EQ(prepare(text, 0), "пет% кг, т. е. вода, В`ъ дванайсет четиринайсети век");
  EXPECT_EQ(prepare(text, 1), "5 процента кг, тоест вода, В-12 XIV век");
  EXPECT_EQ(prepare(text, 2), "пет процента кг, тоест вода, В`ъ дванайсет четиринайсети век");
}

// ------------------------------------------------------ dates and Roman numerals

TEST_F(ReadingTextTest, DaysBeforeMonths) {
  // A day from 1 to 31 before a month becomes an ordinal, and the shortened month is written in
  // full without its stop. "ян" counts as a month only with the full stop, so "5 ян" stays a plain
  // number and gives "пет ян". 32 and 0 are outside the range and are read as ordinary numbers
  // even before "март".
  check({
            {"|На| |5| |ян|. |тръгнахме|.", "На п`ети януари тръгнахме."},
            {"|21| |март|", "двайсет и първи март"},
            {"|21-ви| |март|", "двайсет и първи март"},
            {"|3| |февр.| |тръгнахме|", "трети февруари тръгнахме"},
            // The full stop before a line break stays with the next token.
            {"|5| |ян|.\r|Тръгнахме|", "п`ети януари.\rТръгнахме"},
            // ",," before a capitalised ordinary word, not before a name.
            {"|5| |ян|. |Вали|.", "п`ети януари,, Вали."},
            {"|5| |ян|. |Иван| |дойде|", "п`ети януари Иван дойде"},
            // Not a day, or no month after it.
            {"|32| |март|", "трийсет и две март"},
            {"|5| |ян|", "пет ян"},
            {"|0| |март|", "нула март"},
        },
        0);
}

TEST(ReadingTextTables, DayNumbersWithTheirOwnEndings) {
  // This table is fixed data, so the test needs neither the fixture nor its lists.
  const auto& days = reading::gl_thirty_one_hyp();
  std::set<std::string> all;
  for (const std::string& d : days) all.insert(cp1251::to_utf8(d));
  // 62 is 31 days with two spellings apiece, such as "1-ви" and "1-и". Counting through a set
  // means a repeated entry would lower the number.
  EXPECT_EQ(all.size(), 62u);
  for (const char* d : {"1-ви", "1-и", "2-ри", "7-ми", "8-ми", "21-ви", "22-ри", "27-ми", "28-ми", "31-ви", "5-ти", "30-ти"})
    EXPECT_TRUE(all.count(d)) << d;
  // The ending must suit the day: 2 and 22 take "-ри" but 12 does not, and 32 is past the last
  // day.
  for (const char* d : {"3-ви", "1-ти", "32-ри", "0-и", "12-ри"}) EXPECT_FALSE(all.count(d)) << d;
  // The order is that of cp1251::icmp, not the byte order of std::string, so a new entry has to be
  // placed by that comparison.
  EXPECT_TRUE(std::is_sorted(days.begin(), days.end(),
                             [](const std::string& a, const std::string& b) { return cp1251::icmp(a, b) < 0; }));
}

TEST_F(ReadingTextTest, RomanNumeralsByTheirNeighbours) {
  // The neighbours decide between ordinal, cardinal and letter. "XIV век" is an ordinal, "глава
  // IV–XIV" gives two cardinals, and "C" is "це" after "витамин", "сто" after "глава" and a
  // spelled letter alone. Ordinals take the gender of the noun: "десети" for "том", "десета" for
  // "глава". After "буквата", Latin X gives "Хикс" and Cyrillic Х gives "Х`ъ", so retyping one for
  // the other breaks a case.
  check({
            {"|XIV| |век|", "четиринайсети век"},
            {"|XIV| |в|. |тогава|", "четиринайсети век тогава"},
            {"|XIV| |в.пр.Хр.| |Тогава|", "четиринайсети век преди Христа Тогава"},
            {"|XIV| |в.пр.Хр|. |Тогава|", "четиринайсети век преди Христа,, Тогава"},
            {"|глава| |IV|–|XIV| |и| |нататък|", "глава четири четиринайсет и нататък"},
            {"|от| |XIV|–|XIX| |век| |насам|", "от четиринайсети деветнайсети век насам"},
            {"|Иван| |IV|", "Иван четв`ърти"},
            {"|витамин| |C|", "витамин це"},
            {"|глава| |C|", "глава сто"},
            {"|C|", "С`И"},
            {"„|c|“", "„с`и“"},
            {"|c|", "с"},
            {"|буквата| |X|", "буквата Хикс"},
            {"|буквата| |Х|", "буквата Х`ъ"},
            {"|том| |x|", "том десети"},
            {"|глава| |X|", "глава десета"},
            {"|Х|. |Вапцаров|", "Х`ъ Вапцаров"},
            {"|Х|. |Ботев|", "Х`ъ Ботев"},
            {"|Х| |Фактор|", "`Екс Фактор"},
            {"|Х|", "Хикс"},
            {"|част| |V|", "част п`ета"},
            {"|V| |клас|", "п`ети клас"},
            {"|Пий| |V|", "Пий П`ети"},
            {"|V|", "В`е"},
            {"|част| |v.| |и|", "част п`ета. и"},
            {"|размер| |XL|", "размер Х`икс `Ел"},
            {"|XL| |глава|", "читиресета глава"},
            {"|L|", "`Ел"},
            {"|IV| |глава|", "четвърта глава"},
            {"|IV|", "четири"},
        },
        0);
}

TEST_F(ReadingTextTest, TheLatinOne) {
  // "I" can be a numeral or the English word. Standing alone between full stops it is "едно",
  // between ordinary words "ай", and before "кръг" or after a ruler's name an ordinal, in the
  // feminine for "Елизабет".
  check({
            {"|Каза|. |I|. |Тя|", "Каза. едно. Тя"},
            {"|Каза| |I| |думи|", "Каза ай думи"},
            {"|I| |кръг|", "първи кръг"},
            {"|I| |век|", "първи век"},
            {"|I| |глава|", "първа глава"},
            {"|Петър| |I|", "Петър Първи"},
            {"|Елизабет| |I|", "Елизабет първа"},
            {"|Елизабет| |I.|", "Елизабет първа."},
            {"|том| |I.|", "том Първи."},
            {"\t|I.|", "\tедно."},
            // Beside another numeral "I" is one.
            {"|II| |I|", "две едно"},
            {"|Hello| |world|", "Hello world"},
            {"|A| |дума|", "А дума"},
            {"|P|. |S|. |Обичам|", "послепис. Обичам"},
        },
        0);
}

TEST_F(ReadingTextTest, EbookMarkerLines) {
  // A marker is a one-letter word whose following separator starts with ">" for an opening or "$"
  // for a close. A, C and D announce the annotation, the quotation and the dedication, and the
  // opening of D is announced although no close follows.
  const char* text = "|A|>\r|Анотация|.\r|A|$\r|C|>\r|Цитат|.\r|C|$\r|D|>\r|Текст|";
  EXPECT_EQ(prepare(text, 0),
            "\tНачало на анотацията.\rАнотация.\r\tКр`ай на анотацията.\r\tНачало на цитата.\rЦитат.\r"
            "\tКр`ай на цитата.\r\tНачало на посвещението.\rТекст");
  // Marker lines belong to the number rules, so mode 1 passes them through untouched.
  EXPECT_EQ(prepare(text, 1), "A>\rАнотация.\rA$\rC>\rЦитат.\rC$\rD>\rТекст");
}

// ------------------------------------------------------------ numbers in digits

TEST_F(ReadingTextTest, NumbersInDigits) {
  // Blanks join groups only when three digits follow: "12 345 67" is 12,345 and then 67. A leading
  // zero or a very long number is read digit by digit. After "през" or "след" a number that looks
  // like a year becomes an ordinal: 1944 and 1990 do, 300 and 2101 do not. The same holds for
  // "1990–1995" without blanks around the dash, but not with them. In "10:75" the second part
  // cannot be minutes, so the colon is spoken.
  check({
            {"|1| |000| |000|", "един милион"},
            {"|1|\u00a0|000|", "хиляда"},
            {"|12| |345| |67|", "дванайсет хиляди триста четиресет и пет шейсет и седем"},
            {"|0123|", "нула едно две три"},
            {"|1234567890123456789|", "едно две три четири пет шест седем осем девет нула едно две три четири "
                                      "пет шест седем осем девет"},
            {"|1990| |година|", "хиляда деветстотин и деветдесета година"},
            {"|1990| |г.| |Тогава|", "хиляда деветстотин и деветдесета година,, Тогава"},
            {"|1990| |г|. |и|", "хиляда деветстотин и деветдесета година. и"},
            {"|1990| |и| |1991| |г.|", "хиляда деветстотин и деветдесета и хиляда деветстотин деветдесет и първа година"},
            {"|през| |1990|", "през хиляда деветстотин и деветдесета"},
            {"|през| |300|", "през триста"},
            {"|след| |2101|", "след две хиляди сто и едно"},
            {"|след| |1944|", "след хиляда деветстотин четиресет и четвърта"},
            {"|лето| |господне| |1500|", "лето господне хиляда и петстотно"},
            {"|1990|–|1995|", "хиляда деветстотин и деветдесета хиляда деветстотин деветдесет и п`ета"},
            {"|1990| – |1995|", "хиляда деветстотин и деветдесет – хиляда деветстотин деветдесет и пет"},
            {"|15| |век|", "петнайсети век"},
            {"|15| |в|. |и|", "петнайсети век и"},
            {"|15| |и| |16| |век|", "петнайсети и шестнайсети век"},
            {"|10:30|", "десет и трийсет"},
            {"|10:30| |часа|", "десет час`а и трийсет минути"},
            {"|10.30| |ч|. |и|", "десет час`а и трийсет минути. и"},
            {"|10:75|", "десет двоеточие седемдесет и пет"},
            {"|3,5|", "три цяло и пет"},
            {"|3.14159|", "три цяло и четиринайсет хиляди сто петдесет и девет"},
            {"|бележка|*|3|", "бележка*3"},
            {"|21-ви| |век|", "двайсет и първи век"},
            {"|5-годишен|", "пет годишен"},
            {"|5-6|", "пет шест"},
            {"|5то|", " пет то"},
            {"|5а|", " пет `А"},
        },
        0);
}

// Numbers past the sizes the rules read at once lose no digit: groups of
// thousands beyond 124 digits go on as numbers of their own, a long run
// of digits in a code is read digit by digit to its end.
TEST_F(ReadingTextTest, OverSizeNumbersLoseNoDigit) {
  // Counts whole words between blanks, so "едно" inside a longer word does not add to the result.
  auto count = [](const std::string& text, const std::string& word) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string w; in >> w;) n += w == word;
    return n;
  };
  // 1 and 44 groups of three zeros make 133 digits, past the 124 handled at once. Reading them
  // digit by digit must give one "едно" and 44 × 3 = 132 times "нула".
  std::string groups = "|1";
  for (int i = 0; i < 44; ++i) groups += "| |000";
  groups += "|";
  const std::string joined = prepare(groups.c_str(), 0);
  EXPECT_EQ(count(joined, "едно"), 1u);
  EXPECT_EQ(count(joined, "нула"), 132u);

  const std::string code = "|Б" + std::string(300, '7') + "|";
  const std::string read = prepare(code.c_str(), 0);
  EXPECT_EQ(count(read, "седем"), 300u);
  // The result is UTF-8, where "Б" takes two bytes, so three bytes cover the letter and the blank
  // after it.
  EXPECT_EQ(read.substr(0, 3), "Б ");
}

TEST_F(ReadingTextTest, NumbersAgreeWithTheNounAfterThem) {
  // The last part of the number agrees with the noun: 21 ends in "един", 1002 in "два", but 11 and
  // 12 do not change. The search for the noun crosses adjectives and numerals separated by blanks;
  // a comma or "и" ends it, two such words are crossed and four are too many. Without a noun 2 is
  // "две", which is also the feminine and neuter form, so only the masculine cases prove that the
  // noun was found.
  check({
            {"|1| |град|", "един град"},
            {"|1| |книга|", "една книга"},
            {"|1| |село|", "едно село"},
            {"|2| |града|", "два града"},
            {"|2| |книги|", "две книги"},
            {"|21| |града|", "двайсет и един града"},
            {"|41| |книги|", "четиресет и една книги"},
            {"|12| |града|", "дванайсет града"},
            {"|11| |града|", "единайсет града"},
            {"|2| |000| |града|", "две хиляди града"},
            {"|1| |002| |града|", "хиляда и два града"},
            // A noun without a singular.
            {"|1| |очила|", "едни очила"},
            {"|21| |очила|", "двайсет и едни очила"},
            {"|2| |очила|", "две очила"},
            // Adjectives and numerals between the number and its noun.
            {"|2| |нови| |стола|", "два нови стола"},
            {"|2| |големи| |нови| |стола|", "два големи нови стола"},
            {"|2| |първи| |стола|", "два първи стола"},
            {"|1| |нова| |книга|", "една нова книга"},
            {"|2| |нови| |книги|", "две нови книги"},
            {"|1| |ново| |село|", "едно ново село"},
            {"|2| |нови| |села|", "две нови села"},
            {"|1| |нови| |очила|", "едни нови очила"},
            // No noun: none at all, after a mark, or past a word of another kind.
            {"|2| |нови|", "две нови"},
            {"|2|, |стола|", "две, стола"},
            {"|2| |нови|, |стола|", "две нови, стола"},
            {"|2| |и| |стола|", "две и стола"},
            {"|2| |големи| |нови| |нови| |нови| |стола|", "две големи нови нови нови стола"},
        },
        0);
}

TEST_F(ReadingTextTest, CodesOfLettersAndDigitsAreSpelledAndReported) {
  std::vector<std::string> warnings;
  // Four digits in a code are read one by one, while the two in "АБ12-3х" are read as the number
  // twelve.
  EXPECT_EQ(prepare("|В-1234|", 0, &warnings), "В`ъ едно две три четири");
  EXPECT_EQ(prepare("|АБ12-3х|", 0, &warnings), "АБ дванайсет три х");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(cp1251::to_utf8(warnings[0]), "Оправете ръчно: В-1234 (или го вкарайте в audio_replace, "
                                          "audio_replace_eng, bg_stress_miss_fast или stress_log)");
  // A word of a kept-as-is list stays.
  set_b(list_tables::b_list_row("b_S_log"), words({"Т34"}));
  // The two earlier messages are still in the vector, because each call adds to it.
  warnings.clear();
  EXPECT_EQ(prepare("|Т34|", 0, &warnings), "Т34");
  EXPECT_TRUE(warnings.empty());
}

// ------------------------------------------------------- notes and symbols

TEST_F(ReadingTextTest, NotesAndSymbols) {
  // A number that belongs to a note or an asterisk is spoken as words even in this mode ("[*12]"
  // gives "бележка дванайсет."), while other digits stay, as in "номер 5". One asterisk, three,
  // and five each have their own wording, but a line of "* * *" between paragraphs is a divider
  // and is left alone.
  check({
            {"|текст|[*|12|]", "текст[бележка дванайсет.]"},
            {"|текст|[*|12а|]", "текст[бележка дванайсет а.]"},
            {"|дума|*|3а| |и|", "дума, звездичка три а, и"},
            {"|текст|[*]|по-нататък|", "текст[бележка. по-нататък"},
            {"|бележката| |е| |тук|]\r|C|>\r|Текст|", "бележката е тук, кр`ай на бележката.]\rC>\rТекст"},
            {"|дума|* |друга|", "дума, звездичка, друга"},
            {"|дума|*, |друга|", "дума, звездичка, друга"},
            {"|дума| ***„|друга|", "дума , три звездички, „друга"},
            {"|дума|*****|друга|", "дума, няколко звездички, друга"},
            {"|дума|*|3| |и|", "дума, звездичка три, и"},
            {"|дума|*|3|, |и|", "дума, звездичка три, и"},
            {"|край|.\r* * *\r|Нова|", "край.\r* * *\rНова"},
            {"|5|% |вода|", "5 процента вода"},
            {"|стая| №|5|", "стая номер 5"},
            {"|стая| № |5|", "стая номер 5"},
            {"|дължина| = |5|", "дължина равна на 5"},
            {"|x|=|5|", "x равно на 5"},
            {"|20|°|С|", "20 градуса  целзий"},
            {"|20| ° |топло|", "20 градуса топло"},
            {"|45|°|30|' |север|", "45 градуса 30 мин`ути север"},
            {"„|Да|“- |каза| |тя|", "„Да-каза тя"},
            {"„|Да|?“-|Каза| |тя|", "„Да?“-Каза тя"},
        },
        1);
  // In mode 2 the note end before a marker line and the marker both read.
  EXPECT_EQ(prepare("|бележката| |е| |тук|]\r|C|>\r|Текст|", 2),
            "бележката е тук, кр`ай на бележката.]\r\tНачало на цитата.\rТекст");
}

// ---------------------------------------------- abbreviations, units, initials

TEST_F(ReadingTextTest, Abbreviations) {
  // ",," marks a possible sentence end where the abbreviation has swallowed its full stop and a
  // capital follows. A name after "т. е." does not get it, yet after "т. н." it does. Units match
  // in all small or all capital letters, so the mixed "кв. М" is left as written. "т. IV" shows an
  // abbreviation having its numeral read although mode 1 otherwise leaves Roman numerals.
  check({
            {"|Б|. |пр|. |Текст|", "бележка на преводача. Текст"},
            {"|бел|. |ред|. |Текст|", "бележка на редактора. Текст"},
            {"|б|. |а|. |Текст|", "бележка на автора. Текст"},
            {"|бел|. |на| |изд|. |Друго|", "бележка на издателството,, Друго"},
            {"|бел|. |на| |издателството| |Друго|", "бележка на издателството Друго"},
            {"|пр|. |н|. |е|. |Тогава|", "преди новата ера,, Тогава"},
            {"|сл|. |н|. |е|. |тогава|", "след новата ера тогава"},
            {"|т|. |н|. |Друго|", "така нататък,, Друго"},
            {"|т|. |н|. |Иван|", "така нататък,, Иван"},
            {"|т|. |н|. |и|", "така нататък и"},
            {"|т|. |е|. |Вода|", "тоест,, Вода"},
            {"|т|. |е|. |Иван|", "тоест Иван"},
            {"|и| |др.| |Иван|", "и други,, Иван"},
            {"|т|. |IV| |е|", "том четв`ърти е"},
            {"|м| |за| |обем| |е|", "мярка за обем е"},
            {"|събр|. |съч|. |в|", "събрани съчинения. в"},
            {"|40| |км|/|ч|. |и|", "40 километра в час и"},
            {"|42| |сев.| |шир| |и|", "42 северна ширина и"},
            {"|42| |юж| |ш| |и|", "42 южна ширина и"},
            {"|св.| |ап| |Павел|", "Свети апостол Павел"},
            {"|Откр|. |3|", "Откровение 3"},
            {"|един| |кв.| |м| |земя|", "един квадратен метър земя"},
            {"|пет| |кв.| |м| |земя|", "пет квадратни метра земя"},
            {"|пет| |КВ.| |М| |земя|", "пет квадратни метра земя"},
            {"|пет| |кв.| |М| |земя|", "пет кв. М земя"},
            {"|пет| |кв.| |километра|", "пет квадратни километра"},
            {"„|Б|“", "„Б`ъ“"},
        },
        1);
}

TEST_F(ReadingTextTest, InitialsAndTheReplacementList) {
  // Initials lose their full stops before a name but keep the last one before an ordinary word, as
  // with "Тогава". "с." depends on what follows: a page before a number, a village before a known
  // town or after "роден в", otherwise the plain letter. A replacement copies the capitals of the
  // word it replaces, so "ПРОФ." gives "ПРОФЕСОР".
  check({
            {"|Б|. |К|. |Вапцаров|", "Б`ъ К`ъ Вапцаров"},
            {"|Б.| |К.| |Вапцаров|", "Б`ъ К`ъ Вапцаров"},
            {"|Б|. |К|. |Тогава|", "Б`ъ К`ъ. Тогава"},
            {"|А|. |Вапцаров|", "`А Вапцаров"},
            {"|Й|. |Вапцаров|", "`И Вапцаров"},
            {"|Ив|. |Вапцаров|", "Ив Вапцаров"},
            {"|Н|. |Вапцаров|", "Н`ъ Вапцаров"},
            {"|Н|. |Вода|", "Н. Вода"},
            {"|проф.| |Иван|", "професор Иван"},
            {"|ПРОФ.| |Иван|", "ПРОФЕСОР Иван"},
            {"|5| |см|", "5 сантиметра"},
            {"|с| |см|", "с с`ъм'ъ"},
            {"|1990| |г.|", "1990 година"},
            {"|буквата| |г.|", "буквата Г`ъ"},
            {"|гл.| |5|", "глава пет"},
            {"|гл.| |IV|", "глава четири"},
            {"|гл.| |герой|", "гл`авен герой"},
            {"|с|. |5|", "страница пет"},
            {"|с|. |Батак|", "село Батак"},
            {"|роден| |в| |с|. |Горно-Поле|", "роден в село Горно-Поле"},
            {"|с|. |Друго|", "съ. Друго"},
            {"|с| |друго|", "с друго"},
        },
        1);
}


// ------------------------------------------------------------- the files

class NewTextFiles : public ReadingTextTest {
 protected:
  // new_text takes its folder, the opened file and its flags from globals, so the start folder is
  // saved and pointed at a temporary one. The recorded boxes are cleared because the tests count
  // them from zero.
  void SetUp() override {
    ReadingTextTest::SetUp();
    saved_start_ = start_dir;
    start_dir = dir_.path();
    platform::default_message_box_host().clear();
  }
  void TearDown() override {
    // These globals outlive the test, and one left set would change the file name, line ends or
    // boxes of the next.
    start_dir = saved_start_;
    gl_droppedW.clear();
    gl_dropped.clear();
    gl_0D0A = gl_0A = 0;
    gl_cancel = gl_from_audio_button = gl_STRESS_SILENT = 0;
    platform::default_message_box_host().clear();
    ReadingTextTest::TearDown();
  }
  // Sets both forms of the opened file's name, UTF-16 and CP1251. Nothing is created on disk; the
  // path only decides where the new file goes and what it is called.
  void open_file(const std::string& name_utf8) {
    const std::filesystem::path file = dir_.path() / name_utf8;
    gl_droppedW = cp1251::utf8_to_utf16(file.string());
    gl_dropped = cp1251::from_utf8(file.string());
  }
  void maintainer(bool on) { settings({{"REGKEY", on ? std::to_string(kMaintainerCode) : "0"}}); }
  // Binary mode keeps "\r" and "\r\n" apart, which the tests compare. A file that cannot be opened
  // reads as an empty string.
  std::string read(const std::string& name_utf8) {
    std::ifstream in(dir_.path() / name_utf8, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return cp1251::to_utf8(s.str());
  }
  // Called only to fill the token table; the prepared text is dropped. The mode here has no
  // bearing on the output file, since new_text is given its own.
  void load(const char* tokens_utf8) { prepare(tokens_utf8, 2); }
  std::vector<platform::MessageBoxCall>& boxes() { return platform::default_message_box_host().calls; }

  testkit::TempDir dir_;

 private:
  std::filesystem::path saved_start_;
};

TEST_F(NewTextFiles, WithoutAnOpenedFileTheTextGoesToNewTxtInTheStartFolder) {
  load("|5| |книги|%\r|В-12|");
  // The last argument asks for the unchanged copy as well, but that also needs maintainer mode,
  // which is off here.
  EXPECT_EQ(new_text(kReadNumbers, nullptr, 1), "NEW.txt");
  EXPECT_EQ(read("NEW.txt"), "пет книги%\rВ`ъ дванайсет");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ORIG.txt"));  // not in maintainer mode
  // The warning for the code, then the closing box.
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].caption, u"Oops!");
  EXPECT_EQ(boxes()[1].caption, u"Done!");
  EXPECT_EQ(boxes()[1].text, u"Готово! Генерираният файл е:\r NEW.txt");
}

TEST_F(NewTextFiles, BesideTheOpenedFileWithItsUnchangedCopyInMaintainerMode) {
  open_file("том.txt");
  // The flag affects only the unchanged copy: "\r" is written there as "\r\n", while the prepared
  // file keeps the bare "\r".
  gl_0D0A = 1;
  maintainer(true);
  load("|5|%\r|ред|");
  EXPECT_EQ(new_text(kReadBoth, nullptr, 1), std::string("NEW_том.txt"_cp));
  EXPECT_EQ(read("NEW_том.txt"), "пет процента\rред");
  EXPECT_EQ(read("ORIG_том.txt"), "5%\r\nред");
  // The same in number mode replaces the file; no unchanged copy without the flag.
  std::filesystem::remove(dir_.path() / "ORIG_том.txt");
  // Maintainer mode is still on, so it is the 0 alone that holds back the copy.
  EXPECT_EQ(new_text(kReadNumbers, nullptr, 0), std::string("NEW_том.txt"_cp));
  EXPECT_EQ(read("NEW_том.txt"), "пет%\rред");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ORIG_том.txt"));
}

TEST_F(NewTextFiles, SilentAndCancelledRunsShowNoBoxes) {
  load("|В-12|");
  // Both flags are set together, so this shows that neither the warning about "В-12" nor the
  // closing box appears, not which flag stops which. The file is written all the same.
  gl_STRESS_SILENT = 1;
  gl_cancel = 1;
  new_text(kReadNumbers, nullptr, 1);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(read("NEW.txt"), "В`ъ дванайсет");
}

TEST_F(NewTextFiles, AFolderThatCannotTakeTheFileIsReportedAndNothingIsWritten) {
  // A regular file stands where the path needs a folder, so the new file cannot be created there
  // whatever rights the user has.
  dir_.write("файл", "x");
  open_file("файл/том.txt");
  load("|5|");
  EXPECT_EQ(new_text(kReadNumbers, nullptr, 1), "");
  // The single box is the error; a closing "Done!" box would make it two.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, u"Oops!");
  EXPECT_EQ(read("файл"), "x");
}

// --------------------------------------------------------------- real text

// The fortunes-bg prose, as much of it as Windows-1251 holds whole.
std::string fortunes_1251() {
  const std::filesystem::path folder = "/usr/share/games/fortunes/bg";
  std::vector<std::filesystem::path> files;
  // Files with an extension are passed over, leaving the bare-named text files.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (!e.path().has_extension() && e.is_regular_file()) files.push_back(e.path());
  // A directory is listed in no fixed order. Sorting makes the first 5,000 words the same on each
  // run over the same files.
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // A line holding just "%" separates one fortune from the next and is not prose.
      if (line == "%") continue;
      const std::string b = cp1251::from_utf8(line);
      // A line with a character outside Windows-1251 does not come back the same from the round
      // trip and is dropped whole. Lines are joined with "\r", the line break that the token texts
      // use.
      if (cp1251::to_utf8(b) == line) text += b + "\r";
    }
  }
  return text;
}

// Words of only Bulgarian letters, at least four of them: no rule names
// such a word (abbreviations are shorter, and the rules that consume a
// longer word write it again).
std::vector<std::string> plain_words(const std::string& text) {
  std::vector<std::string> out;
  std::string w;
  // The added blank closes a word that ends the text. The input must be CP1251, where one byte is
  // one letter, so the size test below counts letters.
  for (char c : text + " ") {
    if (ascii_cyrillic.has(c)) {
      w += c;
      continue;
    }
    if (w.size() >= 4) out.push_back(w);
    w.clear();
  }
  return out;
}

TEST_F(ReadingTextTest, RealProseIsPreparedKeepingEveryWordNoRuleNames) {
  if (!std::filesystem::exists("/usr/share/games/fortunes/bg"))
    GTEST_SKIP() << "fortunes-bg is not installed (scripts/test installs it)";
  std::string text = fortunes_1251();
  TokeniserStates states;
  TokeniserOptions options;
  options.table = &main_token_table;
  options.stress_context = true;
  {
    Tokeniser tk(text, options, states);
    TokenStep step;
    long words = 0;
    const TextToken* last = nullptr;
    // The loop runs to the end of the text and only remembers where the table ended after word
    // 5,000. With fewer words the pointer stays null and the assertion stops the test.
    while (tk.next(step) == TokenResult::token)
      if (++words == 5000) last = sen_ndR;
    ASSERT_NE(last, nullptr) << "fewer than 5,000 words";
    sen_ndR = const_cast<TextToken*>(last);  // the first 5,000 words
  }
  std::string in;
  // The input is rebuilt from the tokens in the range, not taken from the raw text, so it holds
  // exactly what the rules are given.
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) (in += t->separator) += t->word;
  const std::vector<std::string> kept = plain_words(in);
  // With no kept words the check below would pass without testing anything.
  ASSERT_GT(kept.size(), 2000u) << "the prose's plain words";
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    std::string out;
    prepare_reading_text(sen_floorR, sen_ndR, mode, out);
    const std::vector<std::string> got = plain_words(out);
    // kept is a subsequence of got.
    size_t j = 0;
    // The rules may add words, such as numbers written out, but may not lose or reorder the kept
    // ones. With kept "вода, хляб" and got "вода, десет, хляб", j steps over "десет" and ends at
    // 2, the full count. If a word is missing, j stops on it, and the failure message names it.
    for (size_t i = 0; i < got.size() && j < kept.size(); ++i)
      if (got[i] == kept[j]) ++j;
    EXPECT_EQ(j, kept.size()) << "lost after: " << (j < kept.size() ? cp1251::to_utf8(kept[j]) : "");
  }
}

}  // namespace
}  // namespace wb
