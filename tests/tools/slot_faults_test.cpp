#include "tools/forms/slot_faults.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace wb::forms
