#include "tools/forms/slot_faults.h"
#include "tools/forms/unlisted_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace wb::forms {
namespace {

std::string c(const char* utf8) { return cp1251::from_utf8(utf8); }

std::vector<std::string> cs(std::initializer_list<const char*> words) {
  std::vector<std::string> out;
  for (const char* w : words) out.push_back(c(w));
  return out;
}

TEST(Alternations, OneChangeAtOnePlace) {
  const std::vector<std::string> got = alternations(c("вред"));
  // е -> я, and "вр" holds no ър/ръ pair.
  EXPECT_EQ(got, cs({"вряд"}));
  EXPECT_EQ(alternations(c("връх")), cs({"върх"}));
  EXPECT_EQ(alternations(c("яре")), cs({"ере", "яря"}));
  EXPECT_TRUE(alternations(c("дом")).empty());
}

// Forms by type from a table of the test: type 1 makes the wrong е of the
// participle, type 2 the right я.
std::vector<SlotForm> table(const std::string& lemma, int type) {
  const std::string stem = lemma.substr(0, lemma.size() - 1);
  if (type == 1) return {{0, lemma}, {38, stem + c("ян")}, {40, stem + c("еният")}, {45, stem + c("ени")}};
  return {{0, lemma}, {38, stem + c("ян")}, {40, stem + c("яният")}, {45, stem + c("ени")}};
}

// Both lists hold the participle of видя with я, and the noun "видения".
Attested both_lists(std::initializer_list<const char*> plain_only = {}) {
  Attested lists;
  const auto words = cs({"видя", "видян", "видяния", "видяният", "видени", "видения"});
  for (const std::string& w : words) lists.add_plain(w);
  lists.add_affix_forms(words);
  for (const char* w : plain_only) lists.add_plain(c(w));
  return lists;
}

// Slot -> the attested form (UTF-8).
std::map<int, std::string> faults_of(const char* lemma, int type, const Attested& lists, const FormsOf& forms) {
  std::map<int, std::string> got;
  for (const SlotFault& f : slot_faults({{c(lemma), type}}, lists, forms)) {
    EXPECT_EQ(cp1251::to_utf8(f.lemma), lemma);
    got[f.slot] = cp1251::to_utf8(f.attested);
  }
  return got;
}

TEST(SlotFaults, BothListsJudgeTheSlot) {
  const Attested lists = both_lists();
  struct Case {
    const char* lemma;
    int type;
    std::map<int, std::string> faults;
  };
  const Case cases[] = {
      // The table's е where both lists have я.
      {"видя", 1, {{40, "видяният"}}},
      // The right table: nothing.
      {"видя", 2, {}},
      // Forms no list holds, with no variant in them: no judgement.
      {"пея", 1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lemma + std::string(" type ") + std::to_string(k.type));
    EXPECT_EQ(faults_of(k.lemma, k.type, lists, table), k.faults);
  }
}

TEST(SlotFaults, AFormBothListsHoldIsNeverJudged) {
  // "видения" (the noun's plural) stands in both lists, so slot 39 of a
  // table that makes it passes, though its variant "видяния" is there too.
  const FormsOf slot39 = [](const std::string& lemma, int) {
    return std::vector<SlotForm>{{0, lemma}, {39, c("видения")}};
  };
  EXPECT_TRUE(faults_of("видя", 1, both_lists(), slot39).empty());
}

TEST(SlotFaults, AVariantOneListAloneHoldsDoesNotJudge) {
  Attested lists;
  lists.add_plain(c("видя"));
  lists.add_plain(c("видяният"));  // the affix forms lack it
  lists.add_affix_forms(cs({"видя"}));
  EXPECT_TRUE(faults_of("видя", 1, lists, table).empty());
}

TEST(SlotFaults, AFormAnotherSlotMakesIsNoVariant) {
  // Slot 40 makes "виденият" and slot 41 "видяният": the lists' form is
  // the other slot's, so slot 40 is an extra form, not a wrong one.
  const FormsOf both = [](const std::string& lemma, int) {
    return std::vector<SlotForm>{{0, lemma}, {40, c("виденият")}, {41, c("видяният")}};
  };
  EXPECT_TRUE(faults_of("видя", 1, both_lists(), both).empty());
}

TEST(SlotFaults, CaseDoesNotMatter) {
  Attested lists;
  for (const char* w : {"Видя", "ВИДЯНИЯТ"}) lists.add_plain(c(w));
  lists.add_affix_forms(cs({"Видя", "Видяният"}));
  const std::vector<SlotFault> got = slot_faults({{c("видя"), 1}}, lists, table);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].slot, 40);
  EXPECT_EQ(cp1251::to_utf8(got[0].made), "виденият");
}

// Tables of a made-up verb class: 1 makes the present in -еш, 2 in -иш
// with the past of 1, 3 in -иш with a past in -их. Slot 0 is the lemma,
// 1 the second person, 6 the aorist, 29 a rare participle.
std::vector<SlotForm> verb_table(const std::string& lemma, int type) {
  const std::string stem = lemma.substr(0, lemma.size() - 1);
  const std::string second = stem + c(type == 1 ? "еш" : "иш");
  const std::string past = stem + c(type == 3 ? "их" : "ах");
  return {{0, lemma}, {1, second}, {6, past}, {29, stem + c("ел")}};
}

// Unlisted forms with their reasons: a table whose rival makes every form
// listed is the wrong choice; a slot no table makes listed is the lists'
// gap; a listed form no table makes with the rest is a class the tables
// lack; a listed я/е variant is no fault.
TEST(UnlistedForms, EachFormHasItsReason) {
  Attested lists;
  for (const char* w : {"бера", "бериш", "берах", "берел", "сода", "содиш", "содах", "мера", "мериш", "мерих",
                        "мерел", "тега", "тегиш", "тегах", "тягел"})
    lists.add_plain(c(w));
  const RivalsOf rivals = [](const std::string&, int type) {
    std::vector<int> out;
    for (int t : {1, 2, 3})
      if (t != type) out.push_back(t);
    return out;
  };
  struct Row {
    int slot;
    std::string form;
    Unlisted why;
    std::vector<int> tables;
    std::vector<std::string> listed;
  };
  auto rows = [&](const char* lemma, int type) {
    std::vector<Row> out;
    for (const UnlistedForm& u : unlisted_forms({{c(lemma), type}}, lists, verb_table, rivals)) {
      std::vector<std::string> listed;
      for (const std::string& l : u.listed) listed.push_back(cp1251::to_utf8(l));
      out.push_back({u.slot, cp1251::to_utf8(u.form), u.why, u.tables, listed});
    }
    return out;
  };
  auto same = [](const std::vector<Row>& a, const std::vector<Row>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Row& x, const Row& y) {
             return x.slot == y.slot && x.form == y.form && x.why == y.why && x.tables == y.tables &&
                    x.listed == y.listed;
           });
  };
  // бера 1: table 2 makes every form listed.
  EXPECT_TRUE(same(rows("бера", 1), {{1, "береш", Unlisted::better_table, {2}, {}}}));
  // сода 2: no table makes a listed participle (соддел is nowhere).
  EXPECT_TRUE(same(rows("сода", 2), {{29, "содел", Unlisted::lists_lack, {}, {}}}));
  // мера 1: мереш and мерах are no list words; table 3 makes every form
  // listed, table 2 only mends the present.
  EXPECT_TRUE(same(rows("мера", 1), {{1, "мереш", Unlisted::better_table, {3}, {}},
                                     {6, "мерах", Unlisted::better_table, {3}, {}}}));
  EXPECT_TRUE(same(rows("мера", 2), {{6, "мерах", Unlisted::better_table, {3}, {}}}));
  // тега 2: the lists hold тягел for тегел, a variant by я/е.
  EXPECT_TRUE(rows("тега", 2).empty());
  // бера 3: берих is no list word, and the only listed aorist (берах) comes
  // from tables that miss nothing else: table 2.
  EXPECT_TRUE(same(rows("бера", 3), {{6, "берих", Unlisted::better_table, {2}, {}}}));
  // сода 1: содеш unlisted; table 2 misses содел, table 3 содих: no table
  // makes every form, and the lists hold содиш for the slot.
  EXPECT_TRUE(same(rows("сода", 1), {{1, "содеш", Unlisted::no_table, {}, {"содиш"}},
                                     {29, "содел", Unlisted::lists_lack, {}, {}}}));
}

}  // namespace
}  // namespace wb::forms
