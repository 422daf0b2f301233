#include "tools/start_folder/closed_words.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tests/kit/temp_dir.h"
#include "tests/tools/start_fixture.h"

namespace wb::start_folder {
namespace {

// The codes whose lemmas give `word` (UTF-8) as one of their forms.
std::set<std::string> codes_giving(const std::vector<InducedLemma>& lemmas, const std::string& word) {
  const std::string w = cp1251::from_utf8(word);
  std::set<std::string> codes;
  std::string form;
  for (const InducedLemma& l : lemmas)
    for (int k = 0; k < fixed_suff_ct(l.type); ++k)
      if (!ending_is_none(l.type, k) && build_form(l.lemma, l.type, k, form) && form == w)
        codes.insert(kTypeCodes[size_t(l.type)]);
  return codes;
}

// What the word-order, agreement and stress rules take these words for;
// chosen from those rules before the word file was written. Each word must
// come out of a lemma of one of the codes.
TEST(ClosedClassWords, FileGivesTheWordsTheRulesExpect) {
  struct Row {
    std::vector<const char*> words;
    std::set<std::string> codes;  // any of
  };
  const std::set<std::string> pronoun = {"90", "91", "92", "93", "95", "96", "97", "901", "902", "903"};
  const Row rows[] = {
      // the forms of съм
      {{"съм", "си", "е", "сме", "сте", "са", "бях", "бе", "беше", "бяхме", "бяхте", "бяха"}, {"142"}},
      // prepositions: the exceptions of the rules that ask for one, the
      // list of the preposition-before-verb check and the adjacent pairs
      {{"по", "около", "пряко", "преди", "свръх", "помимо", "като", "край", "отвъд",
        "отсам", "оттатък", "освен", "против", "под", "до", "към", "над", "след", "в", "във", "с",
        "със", "на", "без", "от", "зад", "пред", "вместо", "за", "наместо", "покрай", "поради",
        "през", "при", "срещу", "чрез", "между", "у"},
       {"192"}},
      // conjunctions or particles ("other than да and ни")
      {{"да", "ни"}, {"189", "191"}},
      // май beside the imperative of мая: as that alone the checks would
      // read "през май" as a preposition before a verb, "май е" as a verb
      // before е
      {{"ли", "не", "де", "ще", "май"}, {"191"}},
      {{"а", "ала", "но", "ако", "щом", "или", "и", "че"}, {"189"}},
      // the clitics of the suspicious-expression and да checks
      {{"ви", "ги", "го", "й", "им", "ме", "ми", "му", "се", "я", "те", "ти", "ни"}, pronoun},
      {{"аз", "ти", "той", "тя", "то", "ние", "вие", "те"}, {"903"}},
      // words the rules name as pronouns and numerals
      {{"това", "този", "тези", "тия"}, {"98", "100"}},
      {{"какви", "такъв", "такава", "такова", "такива"}, {"116", "102"}},
      {{"който", "която", "което", "които"}, {"118"}},
      {{"няколко", "няколкото"}, {"139"}},
      {{"нещо"}, {"54"}},
      {{"двама", "трима", "четирима", "петима"}, {"132", "134", "133", "135"}},
      {{"тук", "там", "сега", "много", "малко", "вече", "още", "също", "само", "така"}, {"188"}},
  };
  const std::vector<InducedLemma> lemmas = read_closed_words(WB_CLOSED_WORDS_FILE);
  for (const Row& row : rows)
    for (const char* word : row.words) {
      const std::set<std::string> got = codes_giving(lemmas, word);
      bool any = false;
      for (const std::string& c : got) any = any || row.codes.count(c);
      EXPECT_TRUE(any) << word << ": " << got.size() << " codes";
    }
  // The noun (a string of characters) only: as the old preposition the
  // checks would read "низ съвпада" as a preposition before a verb.
  EXPECT_EQ(codes_giving(lemmas, "низ"), std::set<std::string>{"1"});
}

// The part of speech of the classes the words are given: adverb,
// conjunction, interjection, particle, preposition, съм.
TEST(ClosedClassWords, CodesAreTheClosedClasses) {
  const std::vector<InducedLemma> lemmas = parse_closed_words(
      "# c\n\nтук 188\nи 189\nох 190\nли 191\nпо 192\nсъм 142\r\n", "words.txt");
  std::vector<int> ids;
  for (const InducedLemma& l : lemmas) ids.push_back(l.type);
  EXPECT_EQ(ids, (std::vector<int>{480, 481, 482, 483, 484, 250}));
  EXPECT_EQ(lemmas[1].lemma, cp1251::from_utf8("и"));
}

TEST(ClosedClassWords, BadLineNamesFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"по 192\nпо\n", "words.txt:2: expected"},
      {"по 192 предлог\n", "words.txt:1: unexpected"},
      {"# x\nпо 999\n", "words.txt:2: unknown type code \"999\""},
      {"По 192\n", "words.txt:1: \"По\" is not a Cyrillic word in lower case"},
      {"po 192\n", "words.txt:1:"},
      {"\nеди- 302\n", "words.txt:2:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_closed_words(c.text, "words.txt");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  try {
    read_closed_words("/nonexistent/closed.txt");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/closed.txt"), std::string::npos);
  }
}

std::vector<std::string> to_1251(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& w : utf8) out.push_back(cp1251::from_utf8(w));
  return out;
}

// е and ето make an invariable noun е, да and дата a noun да; with съм, да
// and ето given, neither is a lemma, and дата stays a noun.
TEST(ClosedClassWords, GivenWordsAreNoInducedLemmas) {
  std::vector<std::string> words = fixture::common_words();
  for (const char* w : {"е", "ето", "да", "дата", "датата", "дати", "датите", "де", "деца"})
    words.push_back(w);
  const std::vector<std::string> list = to_1251(words);
  const std::string plain = cp1251::to_utf8(lemma_lines(induce_lemmas(list).lemmas));
  ASSERT_NE(plain.find("е 301\n"), std::string::npos) << plain;  // the fault shown

  const std::vector<InducedLemma> given =
      parse_closed_words("съм 142\nда 189\nда 191\nето 191\nсъм 142\n", "given");
  InductionOptions options;
  options.given = &given;
  const InductionResult r = induce_lemmas(list, options);
  const std::string lines = cp1251::to_utf8(lemma_lines(r.lemmas));
  EXPECT_EQ(lines,
            "град 1\n"
            "да 189\n"
            "да 191\n"
            "дата 41\n"
            "дочета 145da\n"
            "ето 191\n"
            "жена 41a\n"
            "нов 76\n"
            "писане 71\n"
            "пиша 159az\n"
            "село 54\n"
            "съм 142\n"
            "чета 145az\n");
  for (const InducedLemma& l : r.lemmas) {
    if (l.lemma == cp1251::from_utf8("съм")) {
      EXPECT_EQ(l.found, 1);  // е
    }
  }
  EXPECT_EQ(lemma_lines(induce_lemmas(list, options).lemmas), lemma_lines(r.lemmas));
}

}  // namespace
}  // namespace wb::start_folder

namespace wb::start_folder {
namespace {

// With words given, the closed classes take no induced lemma (a word with
// the forms of пет is no numeral), and a candidate's forms of given words
// do not count in its share of new forms.
TEST(ClosedClassWords, ClosedClassesAndShareWithGivenWords) {
  const std::vector<std::string> numeral = to_1251({"двайсе", "двайсете", "двайсеима", "двайсеимата"});
  EXPECT_EQ(cp1251::to_utf8(lemma_lines(induce_lemmas(numeral).lemmas)), "двайсе 135\n");
  const std::vector<InducedLemma> given = parse_closed_words("и 189\n", "given");
  InductionOptions options;
  options.given = &given;
  EXPECT_EQ(cp1251::to_utf8(lemma_lines(induce_lemmas(numeral, options).lemmas)),
            "двайсе 75\nдвайсеима 42\nи 189\n");

  // жено is given: four new forms of five found are too few for a share of
  // 0.9, but all of the four that are not given.
  const std::vector<std::string> noun = to_1251({"жена", "жената", "жени", "жените", "жено"});
  InductionOptions strict;
  strict.min_new_share = 0.9;
  const std::vector<InducedLemma> vocative = parse_closed_words("жено 188\n", "given");
  strict.given = &vocative;
  EXPECT_EQ(cp1251::to_utf8(lemma_lines(induce_lemmas(noun, strict).lemmas)), "жена 41a\nжено 188\n");
}

}  // namespace
}  // namespace wb::start_folder
