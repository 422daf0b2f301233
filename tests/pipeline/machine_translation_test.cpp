// Translation from a small sentence memory and a few translation sets:
// sentences the memory holds, sentences put together piece by piece, the
// agreement of the pieces, and the run's phase over the main pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/sentence_key.h"
#include "morphology/queries_agreement.h"
#include "morphology/word_forms.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/reports/reports_after.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_load.h"
#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/translation_fixture.h"

namespace wb::testkit {
namespace {

// Each row names the end mark apart from the text, because the mark takes part in choosing the
// memory: "He came" with a full stop is answered whole from the memory, while with a comma it goes
// to the pieces and comes back in English, as no piece matches. A word nobody knows, such as
// "Xyzzy", is copied unchanged and is not a failure, so failed stays false in all rows.
TEST_F(TranslationWorld, SentencesAreTranslatedWholeOrPieceByPiece) {
  struct Case {
    const char* english;
    const char* end;
    const char* bulgarian;
    TranslationSource source;
  } cases[] = {
      {"He came", ".", "Той дойде", TranslationSource::memory},
      {"he came", "!", "Той дойде", TranslationSource::memory},  // "!" falls back to statements
      {"How are you", "?", "Как сте", TranslationSource::memory},  // the user's set first
      {"Where is it", "?", "Къде е", TranslationSource::memory},
      {"Wait", "!", "Чакай", TranslationSource::memory},
      {"Hello", ".", "здравей", TranslationSource::word_set},
      {"He came", ",", "He came", TranslationSource::pieces},  // a comma chooses no memory
      {"The cat", ".", "Котката", TranslationSource::pieces},
      {"The old cat", ".", "Старата котка", TranslationSource::pieces},
      {"An old chair", ".", "Стар стол", TranslationSource::pieces},
      {"The old dog", ".", "Старото куче", TranslationSource::pieces},
      {"This house", ".", "Тази къща", TranslationSource::pieces},
      {"This chair", ".", "Този стол", TranslationSource::pieces},
      {"I read", ".", "Аз чета", TranslationSource::pieces},
      {"A red cat", ".", "Червена котка", TranslationSource::pieces},
      {"The cat in the house", ".", "Котката в къщата", TranslationSource::pieces},
      {"Xyzzy plugh", ".", "Xyzzy plugh", TranslationSource::pieces},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    const TranslatedSentence t = translate(c.english, c.end);
    EXPECT_EQ(u8(t.text), c.bulgarian);
    // The casts to int let a failing comparison print two numbers.
    EXPECT_EQ(int(t.source), int(c.source));
    EXPECT_FALSE(t.failed);
  }
}

TEST_F(TranslationWorld, RunFillsTheTranslationPane) {
  // The mark and the space behind it are copied from the source, and a \r closes each sentence, so
  // "He came. " becomes "Той дойде. \r". The last sentence has no space after its mark and gets
  // none.
  EXPECT_EQ(run("He came. The old cat. Wait!"), "Той дойде. \rСтарата котка. \rЧакай!\r");
  // The memory's translation is coloured, the pieces are not.
  EXPECT_EQ(machine_.char_format_at(0).color, 0xFF2AAAu);
  // The first paragraph takes 12 characters: nine for "Той дойде", then the full stop, the space
  // and the \r. Position 12 is therefore the first letter of the second sentence, which was built
  // from pieces.
  EXPECT_NE(machine_.char_format_at(12).color, 0xFF2AAAu);
}

TEST_F(TranslationWorld, TextWithoutMarksIsOneSentence) {
  // The end of the text closes the sentence, and the \r is still added. The first letter follows
  // the English one: "the" gives "старата" here, where "The" gives "Старата" in the tests above.
  EXPECT_EQ(run("the old cat"), "старата котка\r");
}

TEST_F(TranslationWorld, FilterKeepsOnlyMatchingSentences) {
  // The global points at the fixture's own filter pane, so the later set_text takes effect without
  // assigning it again.
  hMachineReFilter = &filter_;
  filter_.set_text(u"cat");
  // The filter text is matched against the English sentence, since "cat" does not occur in the
  // Bulgarian one. A sentence that fails leaves nothing behind, not even its \r, so a filter
  // without a match gives an empty pane.
  EXPECT_EQ(run("He came. The old cat."), "Старата котка.\r");
  filter_.set_text(u"zebra");
  EXPECT_EQ(run("He came. The old cat."), "");
}

TEST_F(TranslationWorld, ParallelTextShowsTheEnglishFirst) {
  gl_SHOW_PARALLEL_TRANSLATION = 1;
  EXPECT_EQ(run("He came."), "He came.\rТой дойде.\r");
  // Position 0 now belongs to the English line, which has a colour of its own, different from the
  // 0xFF2AAA of a translation taken from the memory.
  EXPECT_EQ(machine_.char_format_at(0).color, 0xFF5500u);
}

TEST_F(TranslationWorld, SubtitleKeepsNumbersAndTimeLines) {
  gl_fg_subtitle = 1;
  const std::string srt =
      "1\r00:00:01,000 --> 00:00:02,000\rHe came.\r\r2\r00:00:03,000 --> 00:00:04,000\rThe old "
      "cat.";
  // Numbers, time lines and the empty line between the blocks pass through unchanged. Unlike the
  // plain run, this mode adds no \r after a sentence: the output ends with the full stop, as the
  // source does.
  EXPECT_EQ(run(srt),
            "1\r00:00:01,000 --> 00:00:02,000\rТой дойде.\r\r2\r00:00:03,000 --> "
            "00:00:04,000\rСтарата котка.");
  const SubtitleStatistics& s = gl_subtitle_statistics;
  EXPECT_EQ(s.sentences, 2);
  EXPECT_EQ(s.known, 1);
  // The array is indexed by the length of a known sentence in words. "He came" has two words, so
  // it is counted at index 2, and the report below prints it as "от 2 думи: 1".
  EXPECT_EQ(s.known_by_words[2], 1);
  // "He came" gives 2 words and "The old cat" 3, so 5 in all; the block numbers and time lines are
  // not counted. Only the 2 words of the known sentence go into words_in_known.
  EXPECT_EQ(s.words, 5);
  EXPECT_EQ(s.words_in_known, 2);
  const std::string report = pane_text(left_);
  EXPECT_NE(report.find("Статистика за субтитрите:"), std::string::npos);
  EXPECT_NE(report.find("Брой изречения: 2\rПознати изречения: 1\rот 1 дума: 0\rот 2 думи: 1"),
            std::string::npos);
  // The rate is the share of words in known sentences, 2 of 5 or 40.00%, not the share of
  // sentences, which would be 50%.
  EXPECT_NE(report.find("Успеваемост: 40.00%)"), std::string::npos);
}

TEST_F(TranslationWorld, NoPhaseWithoutTheWindowOrTheSetting) {
  hMachine = 0;
  EXPECT_EQ(run("He came."), "");
  // The window has to be back before the second run, or that run would stay empty because of the
  // missing window and say nothing about the setting.
  hMachine = 0x400;
  gl_MACHINE_TRANSLATION = 0;
  EXPECT_EQ(run("He came."), "");
}

// normailize_sentence rewrites its argument in place into the key and fills the copy beside it. In
// the key a space, tab or \r becomes an underscore and \x92 a plain apostrophe. The copy keeps the
// tab and \x92 but turns \r into a space. After a hyphen the \r vanishes from both, so a word
// split over two lines is joined again.
TEST(SentenceKey, KeyFormAndCopy) {
  struct Case {
    const char* text;
    const char* key;
    const char* copy;
  } cases[] = {
      {"He came", "He_came", "He came"},
      {"He\tcame", "He_came", "He\tcame"},
      {"It\x92s here", "It's_here", "It\x92s here"},
      {"two\rlines", "two_lines", "two lines"},
      {"hyphen-\rated", "hyphen-ated", "hyphen-ated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string t = c.text, copy;
    EXPECT_EQ(normailize_sentence(t, &copy), 1);
    EXPECT_EQ(t, c.key);
    EXPECT_EQ(copy, c.copy);
  }
}

TEST(SentenceKey, TwoTabsRefuseAndWarnOnce) {
  platform::default_message_box_host().clear();
  // The warning is remembered in this global between calls. It is zeroed first so that the box can
  // appear at all, and again at the end so that other tests do not inherit it.
  gl_fg_Poveche_ot_edna_tabulacia = 0;
  for (int i = 0; i < 2; ++i) {
    std::string t = "a\t\tb c";
    EXPECT_EQ(normailize_sentence(t), 0);
    // A refused text is left exactly as it came in, without a half-made key.
    EXPECT_EQ(t, "a\t\tb c");
  }
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(platform::default_message_box_host().calls[0].caption, u"Oops!");
  gl_fg_Poveche_ot_edna_tabulacia = 0;
  platform::default_message_box_host().clear();
}

TEST(SentenceKey, CopyIsBounded) {
  std::string text(3000, 'a');
  char copy[16];
  // The overload with a raw buffer takes its size: 16 bytes hold 15 letters and the closing zero.
  // Cutting the copy does not count as a failure, so the result is still 1.
  EXPECT_EQ(normailize_sentence(text.data(), copy, sizeof copy), 1);
  EXPECT_EQ(std::string(copy), std::string(15, 'a'));
}

}  // namespace
}  // namespace wb::testkit

namespace wb::testkit {
namespace {

// Looks up the agreement data of a noun form given in UTF-8. EXPECT does not stop the test, so
// after a failed lookup the caller goes on with whatever the info then holds; the message names
// the word.
AgreementInfo noun_of(const char* utf8) {
  AgreementInfo a;
  EXPECT_EQ(GetNounInfo(&a, -1, cp(utf8).c_str()), 1) << utf8;
  return a;
}

// fix_adj rewrites the translation of one token to agree with the noun's data. A result of 1 does
// not mean that the text changed: before "котката", which already carries the article, "стар"
// stays as it is and the result is still 1.
TEST_F(TranslationWorld, WordsBeforeANounAgreeWithIt) {
  struct Case {
    const char* name;
    const char* before;  // English of the token before, "" for none
    const char* english;
    const char* bulgarian;
    int set;
    const char* noun;  // a form of the noun
    int result;
    const char* after;
  } cases[] = {
      {"this before a feminine noun", "", "this", "този", mt_class::pron, "къща", 1, "тази"},
      {"this before a plural noun", "", "this", "този", mt_class::pron, "къщи", 1, "тези"},
      {"this before a masculine noun", "", "this", "този", mt_class::pron, "стол", 1, "този"},
      {"adjective after the, neuter", "the", "old", "стар", mt_class::adj, "куче", 1, "старото"},
      {"adjective without the, feminine", "", "old", "стар", mt_class::adj, "котка", 1, "стара"},
      {"adjective before a plural", "", "old", "стар", mt_class::adj, "котки", 1, "стари"},
      {"adjective after a possessive", "", "my", "стар", mt_class::adj, "стол", 1, "стария"},
      {"only the first word changes", "", "old", "стар и нов", mt_class::adj, "котка", 1,
       "стара и нов"},
      {"a hyphen prefix stays", "", "old", "полу-стар", mt_class::adj, "котка", 1, "полу-стара"},
      {"c_num21: only the last word changes", "", "two", "много стар", mt_class::num2, "котка", 1,
       "много стара"},
      {"an articled noun form takes nothing", "", "old", "стар", mt_class::adj, "котката", 1,
       "стар"},
      {"does never agrees", "", "does", "стар", mt_class::adj, "котка", 0, "стар"},
      {"a noun set does not agree", "", "old", "стар", mt_class::noun, "котка", 0, "стар"},
      {"her as a pronoun is no possessive", "", "her", "нея", mt_class::pron, "котка", 0, "нея"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Token 1 is the word under test and token 0 supplies the English before it, which decides the
    // article: "the" before "old" gives "старото", an empty token gives the bare "стара".
    std::vector<TranslationToken> t(2);
    t[0].english = c.before;
    t[0].bulgarian = c.before;
    t[1].english = c.english;
    t[1].bulgarian = cp(c.bulgarian);
    t[1].set_index = c.set;
    EXPECT_EQ(fix_adj(1, t, noun_of(c.noun)), c.result);
    EXPECT_EQ(u8(t[1].bulgarian), c.after);
  }
}

TEST_F(TranslationWorld, LongTranslationIsCutToItsField) {
  std::vector<TranslationToken> t(1);
  t[0].english = "old";
  // The text starts 5 characters over the limit, and agreement adds one more when "стар" becomes
  // "стара". The result must be cut at the end to exactly kTranslationTextMax, with the changed
  // word kept whole in front. Index 0 also covers a word that has no token before it.
  t[0].bulgarian = cp("стар ") + std::string(kTranslationTextMax, 'x');
  t[0].set_index = mt_class::adj;
  EXPECT_EQ(fix_adj(0, t, noun_of("котка")), 1);
  EXPECT_EQ(t[0].bulgarian.size(), kTranslationTextMax);
  EXPECT_EQ(t[0].bulgarian.substr(0, 6), cp("стара "));
}

// After "the", an adjective whose masculine and plural forms are one word
// takes the plural articled form before a plural noun.
TEST_F(TranslationWorld, TheWithASkiAdjectiveBeforeAPluralNoun) {
  ASSERT_GT(morphtest::load_lemmas(data_,
                                   "котка 41\nкъща 41\nстол 1\nкуче 56\nстар 76\nнов 76\nчервен 76\nтози 98\n"
                                   "нея 188\nтук 188\nтам 188\nсега 188\nвчера 188\nднес 188\nутре 188\n"
                                   "селски 78\n"),
            0);
  std::vector<std::pair<std::string, std::string>> texts = {{"red_cats", "червени котки"},
                                                            {"rural_cats", "селски котки"},
                                                            {"rural_chair", "селски стол"},
                                                            {"rural_house", "селска къща"},
                                                            {"rural_houses", "селски къщи"}};
  // The pairs hold bare pointers into the strings of texts. Each value is converted before its
  // c_str() is taken, and texts must neither change nor go away while the pairs are in use.
  std::vector<WordPair> pairs;
  for (auto& [k, v] : texts) {
    v = cp(v);
    pairs.push_back({k.c_str(), v.c_str()});
  }
  int row = 0;
  while (row < list_tables::kCCount && list_tables::kCRows[size_t(row)].name.view() != "c_two11") ++row;
  ASSERT_LT(row, list_tables::kCCount);
  // c_glob is global while pairs is local, so the old entry has to be put back before the test
  // returns. The loop below uses EXPECT, which does not leave the function; an ASSERT there could
  // skip the restore and leave a dangling pointer.
  const TranslationSetInfo saved = c_glob[row];
  c_glob[row].first = pairs.data();
  c_glob[row].count = long(pairs.size());
  const std::pair<const char*, const char*> cases[] = {
      {"The rural houses", "Селските къщи"},
      {"The rural cats", "Селските котки"},
      {"The rural chair", "Селският стол"},  // a masculine noun keeps the masculine form (full article: no object)
      {"The rural house", "Селската къща"},
      {"The red cats", "Червените котки"},  // other adjectives go by their own form
  };
  for (auto [english, bulgarian] : cases) {
    SCOPED_TRACE(english);
    // The set holds the phrase without an article, and "The" adds it to the first word: "селски
    // къщи" becomes "Селските къщи".
    EXPECT_EQ(u8(translate(english, ".").text), bulgarian);
  }
  c_glob[row] = saved;
}

}  // namespace
}  // namespace wb::testkit
