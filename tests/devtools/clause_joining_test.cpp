/*
 * Checks which clause breaks in a Bulgarian sentence are removed when clauses are joined. The
 * table tests send a sentence through joined and compare one string of marks; others call
 * tokenise, mark_phrases and join_clauses in that order, because they also need the pass count. A
 * second fixture adds a small dictionary for the rules on relative clauses and participles, and
 * reads back the review lines written to the log files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/devtools/export_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::exporttest {
namespace {

class ClauseJoiningTest : public ExportWorld {};

// A digit stands before each word in marks: 0 inside a clause, 1 at a break that stays, 2 at a
// break that was joined, 3 after a semicolon or at the sentence end. The first word carries 1, and
// the closing 3 has no word.
struct Case {
  const char* text;
  const char* marks;
};


// The comma alone does not decide: по-голям joins отколкото while голям does not, and толкова
// reaches че across one word but not across seven.
TEST_F(ClauseJoiningTest, ComparisonsAndNishto) {
  const Case cases[] = {
      {"Той е по-голям, отколкото мислех.", "1:Той 0:е 0:по-голям 2:отколкото 0:мислех 3:"},
      {"Той е голям, отколкото мислех.", "1:Той 0:е 0:голям 1:отколкото 0:мислех 3:"},
      {"Беше толкова студено, че замръзнахме.", "1:Беше 0:толкова 0:студено 2:че 0:замръзнахме 3:"},
      {"Беше толкова студено и мрачно в онази далечна зима, че замръзнахме.",
       "1:Беше 0:толкова 0:студено 0:и 0:мрачно 0:в 0:онази 0:далечна 0:зима 1:че 0:замръзнахме 3:"},
      {"Нищо, което да иска.", "1:Нищо 2:което 0:да 0:иска 3:"},
      {"Нищо друго, освен хляб.", "1:Нищо 0:друго 2:освен 0:хляб 3:"},
  };
  for (const Case& c : cases) {
    // Names the sentence in a failure message, since the rows share one expectation line.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(c.text), c.marks);
  }
}

// The same opening depends on what follows: ти keeps its break as the last clause, joins together
// with той when one more clause follows, and joins alone when two more follow.
TEST_F(ClauseJoiningTest, ConjunctionAtTheEndOfTheFirstClause) {
  const Case cases[] = {
      {"Аз и, ти, той, тя.", "1:Аз 0:и 2:ти 1:той 1:тя 3:"},
      {"Аз и, ти, той.", "1:Аз 0:и 2:ти 2:той 3:"},
      {"Аз и, ти.", "1:Аз 0:и 1:ти 3:"},
      {"Пък, ела.", "1:Пък 2:ела 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(c.text), c.marks);
  }
}

// The break after a join waits for the next pass, where the joined
// clauses are one; a pass that joins nothing ends the phase.
TEST_F(ClauseJoiningTest, JoinedClausesAreDecidedAgainInTheNextPass) {
  tokenise("Аз и, ти и, той, тя, ние.");
  mark_phrases({});
  // Pass 1 joins ти, pass 2 joins той, and pass 3 joins nothing but still counts, hence 3.
  EXPECT_EQ(join_clauses({}), 3);
  EXPECT_EQ(marks(), "1:Аз 0:и 2:ти 0:и 2:той 1:тя 1:ние 3:");
}

// Place matters as well as wording: бих казал joins in mid-sentence but keeps the break after it
// when it opens the sentence, whereas всъщност joins in both places.
TEST_F(ClauseJoiningTest, AddressFormsAndInsertedOrIntroductoryExpressions) {
  const Case cases[] = {
      {"Ела тук, Иване.", "1:Ела 0:тук 2:Иване 3:"},
      {"Кой, Иване.", "1:Кой 1:Иване 3:"},
      {"Звезда, Иване.", "1:Звезда 2:Иване 3:"},
      {"Звездичка, Иване.", "1:Звездичка 1:Иване 3:"},
      {"Ела тук, бре.", "1:Ела 0:тук 2:бре 3:"},
      {"Той, всъщност, дойде.", "1:Той 2:всъщност 2:дойде 3:"},
      {"Той, бих казал, дойде.", "1:Той 2:бих 0:казал 2:дойде 3:"},
      {"Бих казал, той дойде.", "1:Бих 0:казал 1:той 0:дойде 3:"},
      {"Нито пък, той дойде.", "1:Нито 0:пък 2:той 0:дойде 3:"},
      {"Всъщност, той дойде.", "1:Всъщност 2:той 0:дойде 3:"},
      {"Нито повече, нито по-малко.", "1:Нито 0:повече 2:нито 0:по-малко 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(c.text), c.marks);
  }
}

TEST_F(ClauseJoiningTest, IzglezhdaBeforeCheAndMozheBiOnlyAfterOsven) {
  EXPECT_EQ(joined("Той, изглежда, дойде."), "1:Той 2:изглежда 2:дойде 3:");
  // sen_floorR is the first word and commas take no index, so +1 is изглежда here and +3 below is
  // може.
  EXPECT_EQ(mark_of(sen_floorR + 1), 2);
  joined("Той, изглежда, че дойде.");
  EXPECT_EQ(mark_of(sen_floorR + 1), 1);
  joined("Дойдоха всички освен, може би, Иван.");
  EXPECT_EQ(mark_of(sen_floorR + 3), 2);
  joined("Дойдоха всички, може би, Иван.");
  EXPECT_EQ(mark_of(sen_floorR + 2), 1);
}

// A closing quote before the comma still lets the rule join, but a second blank after it keeps the
// break.
TEST_F(ClauseJoiningTest, TheCommaGate) {
  const Case cases[] = {
      {"„Всъщност“, той дойде.", "1:Всъщност 2:той 0:дойде 3:"},
      {"Всъщност,  той дойде.", "1:Всъщност 1:той 0:дойде 3:"},
      {"Всъщност; той дойде.", "1:Всъщност 3:той 0:дойде 3:"},
      // A code that keeps its break wins over a rule that joins.
      {"Нито повече,, нито по-малко.", "1:Нито 0:повече 1:нито 0:по-малко 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(c.text), c.marks);
  }
}

TEST_F(ClauseJoiningTest, ASentenceKeepsAtMost999Breaks) {
  use_settings({{"MAX_WORDS_IN_FILE", "4096"}});
  std::string text = "дума";
  for (int i = 0; i < 1200; ++i) text += ", дума";
  text += ".";
  tokenise(text);
  mark_phrases({});
  // Drops boxes raised by the earlier steps, so the count below belongs to join_clauses alone.
  boxes().clear();
  EXPECT_EQ(join_clauses({}), 1);
  // 1,201 breaks with the sentence end: the 202 after the 999th are named.
  ASSERT_EQ(boxes().size(), 202u);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text), "More than CLS_LIMIT clauses! The result will be broken!");
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].caption), "Oops!");
}

// Rules that ask the word forms: a small dictionary on the compiled-in types.
class ClauseGrammarTest : public ExportWorld {
 protected:
  // A failed assertion here stops the test body from running, so a dictionary that did not load is
  // not mistaken for a broken joining rule.
  void SetUp() override {
    ExportWorld::SetUp();
    morphtest::install_real_types();
    ASSERT_GT(morphtest::load_lemmas(data_, "село 54\nчовек 1\nотрупам 186da\nопитам 186da\nс 192\n"
                                            "тук 188\nтам 188\nсега 188\nвчера 188\nднес 188\nутре 188\n"),
              0);
  }
  static std::string read(std::FILE* f) {
    std::string out;
    std::rewind(f);
    // The int keeps the byte 0xFF, which is я in CP1251, apart from EOF; a char could end the text
    // early.
    for (int c; (c = std::fgetc(f)) != EOF;) out += char(c);
    return u8(out);
  }
};

TEST_F(ClauseGrammarTest, RelativeClauseAfterItsNoun) {
  const Case cases[] = {
      {"Видях човека, който дойде.", "1:Видях 0:човека 2:който 0:дойде 3:"},
      {"Вчера, видях човека, който дойде.", "1:Вчера 1:видях 0:човека 2:който 0:дойде 3:"},
      // A later clause whose first word is a participle agreeing with който.
      {"Вчера, опитан човек, който дойде.", "1:Вчера 1:опитан 0:човек 1:който 0:дойде 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(joined(c.text), c.marks);
  }
}

// A participle followed by a preposition joins and is logged plainly to match and all. One without
// it, next to a verb, keeps its break, gets the !!! flags in those two logs and is also written to
// bad.
TEST_F(ClauseGrammarTest, ParticiplePhraseAndItsReviewLines) {
  std::FILE* match = std::tmpfile();
  std::FILE* all = std::tmpfile();
  std::FILE* bad = std::tmpfile();
  const JoinLogs logs{match, all, bad};
  EXPECT_EQ(joined("Видях село, отрупано с плодове.", logs), "1:Видях 0:село 2:отрупано 0:с 0:плодове 3:");
  EXPECT_EQ(joined("Видях село, отрупано беше.", logs), "1:Видях 0:село 1:отрупано 0:беше 3:");
  EXPECT_EQ(read(match),
            "(1) отрупано\tВидях село, отрупано с плодове.\r\n"
            "(1) отрупано\t!!! (BAD AN - липсва предлог/наречие+предлог след) !!! (BAD VERB) Видях село, отрупано "
            "беше.\r\n");
  EXPECT_EQ(read(all), read(match));
  EXPECT_EQ(read(bad), "(BAD AN) (BAD VERB) Видях село, отрупано беше.\r\n");
  for (std::FILE* f : {match, all, bad}) std::fclose(f);
}

TEST_F(ClauseGrammarTest, FlaggedParticipleLinesAreWrittenInTheFirstPassOnly) {
  std::FILE* match = std::tmpfile();
  tokenise("Аз и, ти, видях село, отрупано беше.");
  mark_phrases({});
  // The join of ти forces a second pass that meets отрупано again, yet the log holds one line.
  // Null stands for a log that is not wanted.
  EXPECT_EQ(join_clauses({match, nullptr, nullptr}), 2);
  EXPECT_EQ(marks(), "1:Аз 0:и 2:ти 1:видях 0:село 1:отрупано 0:беше 3:");
  EXPECT_EQ(read(match),
            "(1) отрупано\t!!! (BAD AN - липсва предлог/наречие+предлог след) !!! (BAD VERB) Аз и, ти, видях село, "
            "отрупано беше.\r\n");
  std::fclose(match);
}

}  // namespace
}  // namespace wb::exporttest
