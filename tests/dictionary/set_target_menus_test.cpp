/*
 * Builds the target menus with c_files_menus before each test and clears them afterwards, then
 * checks them against set_target_of, which turns a menu id into a translation set or a sentence
 * slot. One test counts items and columns, one walks the whole range of translation ids and
 * compares captions with the set names in c_glob, and one pins single ids at the borders of the
 * ranges. Menus and ids have to agree in both directions: an id in a menu must lead to a target,
 * and a caption must match the set its id leads to.
 */
#include "dictionary/set_target_menus.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/translation_set_editing.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// The expected size of one menu. Separators have id 0 and are not part of items; columns is the
// number of column breaks plus one.
struct Shape {
  const char* name;
  const PopupMenu* menu;
  size_t items, columns;
};

class TargetMenusTest : public ::testing::Test {
 protected:
  void SetUp() override { c_files_menus(); }
  void TearDown() override { reset_set_target_menus(); }
  // The pointers lead into the menu itself, so they hold only while the menu stays as it is.
  // Separators are left out.
  static std::vector<const p::MenuItem*> items(const PopupMenu& m) {
    std::vector<const p::MenuItem*> out;
    for (const p::MenuItem& i : m)
      if (i.id) out.push_back(&i);
    return out;
  }
  static const p::MenuItem* item(const PopupMenu& m, int id) { return p::find_menu_item(m, id); }
};

TEST_F(TargetMenusTest, NineMenusOfTheirSizeAndColumns) {
  const Shape shapes[] = {
      {"VerbDa", &hMenuVerbDa, 42, 5}, {"VerbSe", &hMenuVerbSe, 42, 5}, {"Verb", &hMenuVerb, 126, 8},
      {"C", &hMenuC, 70, 6},           {"Adj", &hMenuAdj, 136, 7},      {"Adv", &hMenuAdv, 33, 5},
      {"One", &hMenuOne, 74, 5},       {"Misc", &hMenuMisc, 296, 9},    {"Cs", &hMenuCs, 75, 3},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    // The count starts at 1 because a break opens a further column: the five columns of
    // hMenuVerbDa come from four breaks.
    size_t n = 0, columns = 1;
    for (const p::MenuItem& i : *s.menu) {
      n += i.id != 0;
      columns += i.column_break;
      // Every id names a target.
      if (i.id) {
        EXPECT_TRUE(set_target_of(i.id).has_value()) << i.id;
      }
    }
    EXPECT_EQ(n, s.items);
    EXPECT_EQ(columns, s.columns);
    // A break on the first item would open an empty column and put the count above one too high.
    EXPECT_FALSE(s.menu->front().column_break);
  }
  // The fifth column of hMenuC ends with a separator after "two34".
  const PopupMenu& c = hMenuC;
  size_t at = 0;
  while (c[at].caption != u"two34") ++at;
  EXPECT_EQ(c[at + 1], p::menu_separator());
  EXPECT_TRUE(c[at + 2].column_break);
  // Items out of id order where the menus put them so.
  std::vector<int> misc_ids, one_ids;
  for (const p::MenuItem* i : items(hMenuMisc)) misc_ids.push_back(i->id);
  for (const p::MenuItem* i : items(hMenuOne)) one_ids.push_back(i->id);
  EXPECT_EQ(std::vector<int>(misc_ids.begin(), misc_ids.begin() + 3), (std::vector<int>{9400, 9401, 9146}));
  const auto cult = std::find(one_ids.begin(), one_ids.end(), 9390);
  ASSERT_NE(cult, one_ids.end());
  EXPECT_EQ(cult[1], 9384);
}

// The plain items of the translation sets are named after their sets:
// the file name without "c_" or "z_", with a few names shortened.
std::string item_text_of_set(std::string name) {
  // The first prefix that fits wins, so the order matters: "z_candidateM" stands before
  // "z_candidate", and the bare "c_" and "z_" come last. With "c_" first, "c_one" would give "one"
  // instead of "o".
  const std::pair<const char*, const char*> renames[] = {
      {"c_advadj", "advj"},     {"z_candidateM", "cand.man"}, {"z_candidate", "candid"}, {"c_r_tran_us1", "us1"},
      {"c_r_tran_uk1", "uk1"},  {"c_r_tran1", "r_tr1"},       {"c_susp_en", "suspi_en"}, {"c_one", "o"},
      {"c_notnot1", "not_"},    {"c_notreal", "not_real"},    {"c_adv_when", "when"},    {"c_adv_where", "where"},
      {"c_", ""},               {"z_", ""},
  };
  for (auto [from, to] : renames)
    if (name.rfind(from, 0) == 0) {
      // What follows the prefix is kept, so "c_c11" becomes "c11".
      name = to + name.substr(std::string(from).size());
      break;
    }
  // This looks at the name after its prefix has been cut, so a set file "c_num1..." is caught here
  // as well.
  if (name.rfind("num1", 0) == 0) name += " broi";
  if (name.rfind("num2", 0) == 0) name += " red";
  return name;
}

TEST_F(TargetMenusTest, EveryTranslationIdNamesItsSetAndEveryAutomaticIdAFamily) {
  std::map<int, std::u16string> texts;
  for (const PopupMenu* m : {&hMenuVerbDa, &hMenuVerbSe, &hMenuVerb, &hMenuC, &hMenuAdj, &hMenuAdv, &hMenuOne,
                             &hMenuMisc, &hMenuCs})
    for (const p::MenuItem& i : *m) {
      if (!i.id) continue;
      // One id, one text, in whichever menus it stands.
      auto [at, fresh] = texts.emplace(i.id, i.caption);
      // emplace keeps the first caption and reports false for an id met again, so a repeated id is
      // compared with the caption seen first.
      EXPECT_TRUE(fresh || at->second == i.caption) << i.id;
    }
  std::set<int> plain_sets;
  // The loop goes over ids, not menu items, because some ids have a target though no menu offers
  // them. Captions are therefore compared only where texts has one.
  for (int id = kFirstSetTarget; id < kFirstSentenceTarget; ++id) {
    SCOPED_TRACE(id);
    const std::optional<SetTarget> t = set_target_of(id);
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(t->kind, SetTarget::Kind::translation);
    const std::string name = c_glob[size_t(t->set)].name;
    if (t->next_free) {
      // An automatic id has to point at the first set of its family, and its caption is that set's
      // text with " c" added.
      EXPECT_TRUE(is_family_first(t->set)) << name;
      if (texts.count(id)) {
        EXPECT_EQ(cp1251::utf16_to_utf8(texts[id]), item_text_of_set(name) + " c");
      }
    } else {
      // A failed insert means that two plain ids lead to the same set.
      EXPECT_TRUE(plain_sets.insert(t->set).second) << name;
      if (texts.count(id)) {
        EXPECT_EQ(cp1251::utf16_to_utf8(texts[id]), item_text_of_set(name));
      }
    }
  }
  // Every set but seven has its plain id.
  EXPECT_EQ(plain_sets.size(), size_t(list_tables::kCCount - 7));
  // The size above says how many sets lack a plain id, and this list says which, so a swapped set
  // shows up too.
  for (int set : {581, 582, 583, 584, 632, 633, 634}) EXPECT_EQ(plain_sets.count(set), 0u) << set;
}

TEST_F(TargetMenusTest, TargetsOfSomeIds) {
  struct Case {
    int id;
    SetTarget::Kind kind;
    int set_or_slot;
    uint8_t next_free_or_family;
    bool refresh;
  };
  using K = SetTarget::Kind;
  // 8990 and 8991 both lead to set 0, the first through the next free slot. Translations end at
  // 9692. In the sentence ids 9693 is slot 0 and 9714 slot 21 of family 0, while 9715 begins
  // family 3 and 9724 family 1, so families do not follow the order of the ids.
  const Case cases[] = {
      {8990, K::translation, 0, 1, false},    {8991, K::translation, 0, 0, false},
      {9000, K::translation, 9, 1, false},    {9568, K::translation, 235, 0, false},
      {9282, K::translation, 419, 1, false},  {9259, K::translation, 572, 0, false},
      {9260, K::translation, 573, 0, true},   {9261, K::translation, 574, 0, false},
      {9145, K::translation, 585, 1, true},   {9692, K::translation, 318, 0, false},
      {9693, K::sentence, 0, 0, false},       {9714, K::sentence, 21, 0, false},
      {9715, K::sentence, 0, 3, false},       {9723, K::sentence, 8, 3, false},
      {9724, K::sentence, 0, 1, false},       {9767, K::sentence, 21, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::optional<SetTarget> t = set_target_of(c.id);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(t->refresh, c.refresh);
    if (c.kind == K::translation) {
      EXPECT_EQ(t->set, c.set_or_slot);
      EXPECT_EQ(t->next_free, c.next_free_or_family);
    } else {
      EXPECT_EQ(t->slot, c.set_or_slot);
      EXPECT_EQ(t->family, c.next_free_or_family);
    }
  }
  // The ids directly below the first target and above the last one must give nothing.
  EXPECT_FALSE(set_target_of(8989).has_value());
  EXPECT_FALSE(set_target_of(9768).has_value());
  // "da11" stands in two menus with one id.
  EXPECT_EQ(item(hMenuVerbDa, 9568)->caption, u"da11");
  EXPECT_EQ(item(hMenuVerb, 9568)->caption, u"da11");
  // 9282 is handled though no menu offers it.
  for (const PopupMenu* m : {&hMenuOne, &hMenuMisc}) EXPECT_EQ(item(*m, 9282), nullptr);
}

}  // namespace
}  // namespace wb
