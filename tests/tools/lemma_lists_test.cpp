#include "tools/start_folder/lemma_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tools/start_folder/closed_words.h"

namespace wb::start_folder {
namespace {

const std::string kLists = WB_LIST_DATA_DIR;

std::string error_of(auto&& parse) {
  try {
    parse();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// The loader turns a lemma line into forms by its type alone: the lemma is
// one word, the type's citation slot gives it back, and every form the file
// writes is what the slot makes. Parsing the file checks all of that; the
// words must also be nobody's closed-class words (those have their types).
TEST(LemmaLists, IrregularLemmasAreWhatTheirTypesMake) {
  const std::vector<InducedLemma> lemmas = read_irregular_lemmas(kLists + "/irregular_lemmas.txt");
  ASSERT_GE(lemmas.size(), 10u);
  const std::vector<InducedLemma> closed = read_closed_words(WB_CLOSED_WORDS_FILE);
  for (const InducedLemma& l : lemmas) {
    EXPECT_TRUE(ascii_noun[l.type] || ascii_verb[l.type]) << cp1251::to_utf8(l.lemma);
    for (const InducedLemma& c : closed) EXPECT_NE(c.lemma, l.lemma) << cp1251::to_utf8(l.lemma);
  }
  // The forms written by hand come back each once, in the file's order,
  // then every other form of a verb given with one table: the start folder
  // lists them as words (знал, which the lists lack, and знала, знали,
  // which a pane flagged as unknown beside it). A noun keeps its written
  // forms, a verb given twice too (бележеш, which its present's table makes
  // wrong).
  std::vector<std::string> forms;
  parse_irregular_lemmas("ден 12 : 0=ден 3=дни\nзная 161az_ : 0=зная 20=знал 6=знах 7=зна 38!\n"
                         "бележа 153az : 0=бележа 6=белязах\nбележа 176az_ : 0=бележа 1=бележиш\n",
                         "f", &forms);
  std::vector<std::string> shown;
  for (const std::string& f : forms) shown.push_back(cp1251::to_utf8(f));
  ASSERT_GE(shown.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 9),
            (std::vector<std::string>{"ден", "дни", "зная", "знал", "знах", "зна", "бележа", "белязах", "бележиш"}));
  const struct {
    const char* form;
    bool listed;
  } cases[] = {{"знала", true}, {"знали", true},   {"зналият", true}, {"знахме", true},  {"знаеш", true},
               {"знаел", true}, {"дните", false},  {"деня", false},   {"бележеш", false}, {"бележих", false},
               {"бележи", false}};
  for (const auto& c : cases)
    EXPECT_EQ(std::find(shown.begin(), shown.end(), c.form) != shown.end(), c.listed) << c.form;
  // The suppletive forms come from the lemma's own line.
  std::string form;
  const InducedLemma& man = lemmas.front();
  ASSERT_EQ(cp1251::to_utf8(man.lemma), "човек");
  ASSERT_TRUE(build_form(man.lemma, man.type, 3, form));
  EXPECT_EQ(cp1251::to_utf8(form), "хора");
}

// Each verb of the two sets is the citation form of a verb type: a noun or
// a misspelling there would change nothing and hide the mistake.
TEST(LemmaLists, VerbSetsHoldVerbs) {
  init_inflection_types();
  for (const char* file : {"/intransitive_verbs.txt", "/perfective_verbs.txt"}) {
    const auto verbs = read_lemma_set(kLists + file);
    EXPECT_GE(verbs.size(), 20u) << file;
    for (const std::string& v : verbs) {
      bool verb = false;
      std::string form;
      for (int id = 0; id < kTypeCount && !verb; ++id)
        verb = ascii_verb[id] && build_form(v, id, get_first_valid_idsuff(uint16_t(id)), form) && form == v;
      EXPECT_TRUE(verb) << file << ": " << cp1251::to_utf8(v);
    }
  }
}

TEST(LemmaLists, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case irregular[] = {
      {"# c\n\nчовек 38c\n", "f:3: expected \"<lemma> <type code> : <slot>=<form> ...\""},
      {"Човек 38c : 3=хора\n", "f:1: \"Човек\" is not a Cyrillic word in lower case"},
      {"човек 99x : 3=хора\n", "f:1: unknown type code \"99x\""},
      {"ден 1 : 3=дни\n", "f:1: slot 3 makes \"денове\", not \"дни\""},
      {"ден 12 : 3!\n", "f:1: slot 3 makes \"дни\""},
      {"ден 12 : 9=дни\n", "f:1: type 12 has no slot 9"},
      {"ден 12 : x=дни\n", "f:1: \"x=дни\" is no \"<slot>=<form>\" or \"<slot>!\""},
      {"ръка 12 : 0=ръка\n", "f:1: \"ръка\" is not the citation form of type 12"},
      {"дойда 146a : 38=дойден\n", "f:1: slot 38 makes no form"},  // flag 2
      {"ден 12 : 3=дни\nден 12 : 4=дните\n", "f:2: \"ден 12\" is listed twice"},
  };
  for (const Case& c : irregular)
    EXPECT_EQ(error_of([&] { parse_irregular_lemmas(c.text, "f"); }), c.error) << c.text;
  const Case sets[] = {
      {"тичам\nтичам\n", "f:2: \"тичам\" is listed twice"},
      {"тичам бягам\n", "f:1: expected one Cyrillic word in lower case"},
      {"run\n", "f:1: expected one Cyrillic word in lower case"},
  };
  for (const Case& c : sets) EXPECT_EQ(error_of([&] { parse_lemma_set(c.text, "f"); }), c.error) << c.text;
  EXPECT_EQ(parse_lemma_set("# verbs\n\n  тичам\r\nбягам\n", "f").size(), 2u);
  EXPECT_EQ(error_of([] { read_lemma_set("/nonexistent/verbs.txt"); }), "cannot read /nonexistent/verbs.txt");
}

}  // namespace
}  // namespace wb::start_folder
