// The curation command table: each button and menu item is one fixed call;
// the menu items of translation sets follow the set table (a "first free"
// item always names the first set of a family).
#include "dictionary/curation_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/list_tables.h"

namespace wb {
namespace {

using W = CurationWriter;

CurationCall set_call(int set, bool first_free, bool refresh = false, bool lower = false) {
  return {W::translation_set, set, uint8_t(first_free), uint8_t(lower), 0, refresh};
}

int c_row(std::string_view name) {
  for (int i = 0; i < list_tables::kCCount; ++i)
    if (list_tables::kCRows[size_t(i)].name.view() == name) return i;
  return -1;
}

bool starts_family(int row) {
  if (row == 0) return true;
  const auto& a = list_tables::kCRows[size_t(row - 1)];
  const auto& b = list_tables::kCRows[size_t(row)];
  return a.group != b.group || a.sense != b.sense;
}

TEST(CurationTable, CommandsGiveTheirCalls) {
  struct Case {
    int id;
    CurationCall want;
  };
  const Case cases[] = {
      // Buttons.
      {1273, set_call(484, true)},
      {1285, set_call(484, true, false, true)},  // the one that lowers the case
      {1274, set_call(632, false, true)},        // "h" refreshes, "h3" does not
      {1321, set_call(634, false)},
      {1283, set_call(581, false)},
      {1355, set_call(477, false, true)},
      {1277, set_call(434, true, true)},
      {1292, set_call(0, true)},
      {1275, {W::sentence_set, 0, 0, 0, 0, false}},
      {1294, {W::sentence_set, 0, 0, 0, 1, false}},
      {1317, {W::sentence_set, 0, 0, 0, 2, false}},
      {1356, {W::english_list, 3, 0, 0, 0, true}},
      {1370, {W::english_list, 21, 0, 0, 0, true}},
      // Menu items of translation sets.
      {8990, set_call(0, true)},
      {8991, set_call(0, false)},
      {8999, set_call(8, false)},
      {9000, set_call(9, true)},
      {9001, set_call(9, false)},
      {9036, set_call(41, false)},
      {9037, set_call(42, false)},
      {9115, set_call(121, true)},
      {9144, set_call(495, false)},
      {9145, set_call(585, true, true)},
      {9182, set_call(433, false, true)},
      {9183, set_call(496, false)},
      {9259, set_call(572, false)},
      {9260, set_call(573, false, true)},  // alone in its block to refresh
      {9261, set_call(574, false)},
      {9282, set_call(419, true)},         // in no menu, handled all the same
      {9414, set_call(481, false)},
      {9567, set_call(235, true)},
      {9692, set_call(318, false)},
      // Menu items of sentence sets.
      {9693, {W::sentence_set, 0, 0, 0, 0, false}},
      {9714, {W::sentence_set, 21, 0, 0, 0, false}},
      {9715, {W::sentence_set, 0, 0, 0, 3, false}},
      {9723, {W::sentence_set, 8, 0, 0, 3, false}},
      {9724, {W::sentence_set, 0, 0, 0, 1, false}},
      {9767, {W::sentence_set, 21, 0, 0, 2, false}},
      // Not curation commands.
      {8989, {}},
      {9768, {}},
      {1276, {}},
      {1296, {}},  // opens a menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(curation_call(c.id), c.want);
  }
}

TEST(CurationTable, MenuItemsFollowTheSetTable) {
  std::set<int> plain_sets;
  for (int id = 8990; id <= 9692; ++id) {
    SCOPED_TRACE(id);
    const CurationCall c = curation_call(id);
    ASSERT_EQ(c.writer, W::translation_set);
    ASSERT_GE(c.target, 0);
    ASSERT_LT(c.target, list_tables::kCCount);
    EXPECT_EQ(c.lower_case, 0);
    if (c.first_free) {
      EXPECT_TRUE(starts_family(c.target)) << list_tables::kCRows[size_t(c.target)].name.c_str();
      // The family's first plain item follows its "first free" item.
      EXPECT_EQ(curation_call(id + 1), set_call(c.target, false, c.refresh));
    } else {
      EXPECT_TRUE(plain_sets.insert(c.target).second) << "set named twice";
    }
  }
  // Every set has an item but the seven that only buttons (or nothing) reach.
  for (const char* name : {"cs_1start11", "cs_1start12", "cs_1end11", "cs_1end12", "hard", "hard2", "hard3"}) {
    const int row = c_row(name);
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(plain_sets.count(row), 0u) << name;
  }
  EXPECT_EQ(plain_sets.size(), size_t(list_tables::kCCount - 7));
}

TEST(CurationTable, ButtonsNameTheirSetsByFile) {
  const std::pair<int, const char*> cases[] = {
      {1273, "c_one11"}, {1274, "hard"},    {1277, "z_name1"},     {1278, "z_place1"},  {1283, "cs_1start11"},
      {1284, "cs_1end11"}, {1288, "c_az11"}, {1289, "c_da11"},     {1300, "c_c21"},     {1302, "c_adj_post11"},
      {1318, "c_adv_where11"}, {1321, "hard3"}, {1355, "z_candidateM1"}, {1312, "c_attr21"}};
  for (const auto& [id, name] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(curation_call(id).target, c_row(name));
  }
}

}  // namespace
}  // namespace wb
