/*
 * Checks the pop-up menus that context_menus and bgtypes_popup_menus build in global variables,
 * comparing their ids, captions, order and nested items with tables written out here. The menus
 * are shared state and hold what the latest build put there, so a test builds them before it reads
 * them. The type menus are a second step: they turn inflection codes into command ids and end with
 * the Edit popup, so their fixture prepares the type tables and the context menus first. The last
 * test builds no menu and instead changes list counts in b_glob to see when English audio counts
 * as loaded.
 */
#include "dictionary/popup_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"

namespace wb {
namespace {

namespace p = platform;

// Top-level ids of a menu: submenus and separators are 0.
std::vector<int> top_ids(const PopupMenu& m) {
  // An item counts as a submenu when it has nested items, and its own id is then dropped. Writing
  // 0 for it keeps its position in the result, so a submenu or separator that moves still breaks
  // the comparison.
  std::vector<int> ids;
  for (const p::MenuItem& i : m) ids.push_back(i.items.empty() ? i.id : 0);
  return ids;
}

// The part of hMenuPopupAll that stays the same under all conditions, in menu order. Positions
// matter as well as ids: the items test inserts into a copy of this list at index 18, so adding or
// removing an entry before 8100 means changing that index too.
const std::vector<int> kFixedAll = {8084, 8085, 8086, 8088, 8089, 8090, 8093, 8091, 8092, 8094, 8095, 8096, 8097,
                                    0,    8098, 0,    8099, 0,    8100, 8101, 8102, 0,    8103, 8104};

// Takes the first list by value and appends to that copy, so the expected lists of a case and the
// fixed list stay unchanged for the next comparison.
std::vector<int> cat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PopupMenus, ItemsByMaintainerModeAndAudio) {
  // {maintainer, English audio, outside speech folders}, then the top of
  // hMenuPopupAll and of hMenuPopupEdit before their fixed items.
  struct Case {
    PopupConditions c;
    std::vector<int> all_top, edit_top;
  };
  // The three zeros found in every list are the two character submenus and a separator. The
  // outside_speech flag puts 8201 before them in hMenuPopupAll but after them in hMenuPopupEdit,
  // while english_audio puts 8200 last in both. The maintainer flag adds 8119, 8087, 8120 and 8121
  // to hMenuPopupAll and leaves hMenuPopupEdit as it was.
  const Case cases[] = {
      {{false, false, false}, {0, 0, 0}, {0, 0, 0}},
      {{false, true, false}, {0, 0, 0, 8200}, {0, 0, 0, 8200}},
      {{false, false, true}, {8201, 0, 0, 0}, {0, 0, 0, 8201}},
      {{false, true, true}, {8201, 0, 0, 0, 8200}, {0, 0, 0, 8201, 8200}},
      {{true, false, false}, {8119, 8087, 8120, 8121, 0, 0, 0}, {0, 0, 0}},
      {{true, true, true}, {8119, 8087, 8120, 8121, 8201, 0, 0, 0, 8200}, {0, 0, 0, 8201, 8200}},
  };
  std::vector<int> fixed_edit = kFixedAll;
  // Index 18 is where 8100 stands, just after the separator that follows 8099. The Edit popup
  // therefore reads 8099, 0, 8250, 0, 8100, which is its one difference from the fixed items of
  // hMenuPopupAll.
  fixed_edit.insert(fixed_edit.begin() + 18, {8250, 0});
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.c.maintainer << k.c.english_audio << k.c.outside_speech);
    // Rebuilds both popups for this case. Since the comparisons cover whole menus, they also prove
    // that a new call replaces the items of the previous case and does not append to them.
    context_menus(k.c);
    EXPECT_EQ(top_ids(hMenuPopupAll), cat(k.all_top, kFixedAll));
    EXPECT_EQ(top_ids(hMenuPopupEdit), cat(k.edit_top, fixed_edit));
    // The audio items show the green bitmap and no text; the rest have text.
    for (const PopupMenu* m : {&hMenuPopupAll, &hMenuPopupEdit}) {
      for (const p::MenuItem& i : *m) {
        const bool audio = i.id == kPopupAudio || i.id == kPopupAudio2;
        EXPECT_EQ(!i.swatches.empty(), audio) << i.id;
        // Id 0 is exempt because a separator has no text to show.
        if (i.id != 0 && !audio) {
          EXPECT_FALSE(i.caption.empty()) << i.id;
        }
      }
    }
  }
}

TEST(PopupMenus, TextsOfTheFixedItemsAndSubmenus) {
  context_menus({});
  const std::pair<int, std::u16string> texts[] = {
      {8084, u"Cu&t\tCtrl+X"},      {8086, u"&Copy and translate\tCtrl+C"}, {8093, u"Copy and Google Images"},
      {8099, u"Select &All\tCtrl+A"}, {8102, u"Save All as ANSI file"},     {8103, u"&Undo\tCtrl+Z"},
      {8104, u"&Redo\tCtrl+Y"},
  };
  for (const auto& [id, text] : texts) {
    // The fatal assertion ends the test when the id is absent, so the next line never dereferences
    // a null result.
    ASSERT_NE(p::find_menu_item(hMenuPopupAll, id), nullptr) << id;
    EXPECT_EQ(p::find_menu_item(hMenuPopupAll, id)->caption, text);
  }
  EXPECT_EQ(p::find_menu_item(hMenuPopupAll, kPopupShowBig), nullptr) << "no Show Big outside the dictionary window";
  ASSERT_NE(p::find_menu_item(hMenuPopupEdit, kPopupShowBig), nullptr);
  EXPECT_EQ(p::find_menu_item(hMenuPopupEdit, kPopupShowBig)->caption, u"Show Big");
  // Both popups carry the same two character submenus first.
  for (const PopupMenu* m : {&hMenuPopupAll, &hMenuPopupEdit}) {
    EXPECT_EQ((*m)[0].caption, u"Вмъкни специален знак или символ");
    EXPECT_EQ((*m)[0].items, hMenuPopupSpecialChars);
    EXPECT_EQ((*m)[1].caption, u"Вмъкни руска буква (э, ы, ё)");
    EXPECT_EQ((*m)[1].items, hMenuPopupRussianChars);
  }
  // The size counts separators too. The next test lists 26 command ids for this menu, so 7 of its
  // 33 entries are separators, whereas the 6 entries of the Russian menu are all commands.
  EXPECT_EQ(hMenuPopupSpecialChars.size(), 33u);
  EXPECT_EQ(hMenuPopupRussianChars.size(), 6u);
  EXPECT_EQ(p::find_menu_item(hMenuPopupSpecialChars, 8137), nullptr);
  EXPECT_EQ(p::find_menu_item(hMenuPopupRussianChars, 8137)->caption, u"Ё\tьо (U+0401, xАB)");
}

TEST(PopupMenus, EachCharacterItemStartsWithItsCharacter) {
  context_menus({});
  // The first character of each item's text (8123 starts with the soft
  // hyphen, 8124 with an ordinary space).
  const std::pair<int, char16_t> first[] = {
      {8106, 0x2013}, {8105, 0x2014}, {8107, 0x201E}, {8108, 0x201C}, {8109, 0x201C}, {8110, 0x201D},
      {8111, 0x2019}, {8113, 0x2019}, {8112, 0x2018}, {8114, 0x201A}, {8115, 0x00AB}, {8116, 0x00BB},
      {8117, 0x2039}, {8118, 0x203A}, {8122, 0x2026}, {8119, 0x0060}, {8123, 0x00AD}, {8124, 0x0020},
      {8128, 0x045D}, {8129, 0x2116}, {8130, 0x00A9}, {8131, 0x2122}, {8132, 0x20AC}, {8125, 0x00B0},
      {8126, 0x2022}, {8127, 0x00B7}, {8133, 0x042D}, {8134, 0x044D}, {8135, 0x042B}, {8136, 0x044B},
      {8137, 0x0401}, {8138, 0x0451}};
  std::vector<int> order;
  for (const auto& [id, c] : first) {
    // The lookup starts at hMenuPopupAll, although these items sit in its submenus, so it also
    // shows that find_menu_item descends into nested items. Id 8119 needs the default conditions:
    // in maintainer mode it is a top-level item of this popup as well.
    const p::MenuItem* m = p::find_menu_item(hMenuPopupAll, id);
    ASSERT_NE(m, nullptr) << id;
    // All these characters fit in one UTF-16 unit, so index 0 is the whole character and index 1
    // has to be the tab. A caption that is too short makes at() throw, which fails the test.
    EXPECT_EQ(m->caption.at(0), c) << id;
    EXPECT_EQ(m->caption.at(1), u'\t') << id;
    order.push_back(id);
  }
  // In the order above, separators apart.
  std::vector<int> ids = popup_command_ids(hMenuPopupSpecialChars);
  // The table runs through the special characters first and the Russian letters from 8133 on, so
  // the ids of the two menus are joined in that order before comparing.
  const std::vector<int> russian = popup_command_ids(hMenuPopupRussianChars);
  ids.insert(ids.end(), russian.begin(), russian.end());
  EXPECT_EQ(ids, order);
}

// Sets up the menus of inflection types. The order of the calls matters: the type tables come
// first because the items get their ids from type codes, and context_menus precedes
// bgtypes_popup_menus because the type menu contains the Edit popup.
class TypeMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_bgtype_ar();
    init_inflection_types();
    context_menus({});
    bgtypes_popup_menus();
  }
};

TEST_F(TypeMenus, TypeItemsCarryTheIdsOfTheirTypes) {
  // Fixes the two ends of the id range: type 0, whose code is "1", has id 8252, and "unclassified"
  // has 8755. The ids in the table below all lie between these two.
  EXPECT_EQ(IncID(0), 8252);
  EXPECT_EQ(type_id_of_code("1"), 0);
  EXPECT_EQ(IncID(type_id_of_code("unclassified")), 8755);
  // Every type item of the menus: its id and the code of its type.
  const std::pair<int, const char*> types[] = {{8270, "7"}, {8252, "1"}, {8271, "7a"}, {8355, "41"}, {8357, "41b"}, {8371, "47"}, {8358, "42"}, {8375, "49"}, {8407, "71"}, {8400, "65"}, {8408, "72"}, {8386, "54"}, {8421, "79"}, {8415, "78"}, {8412, "76"}, {8723, "186az"}, {8726, "186da"}, {8724, "186az_"}, {8727, "186da_"}, {8636, "173da"}, {8637, "173da_"}, {8640, "174da"}, {8737, "203"}, {8738, "204"}, {8739, "206"}, {8740, "207"}, {8755, "unclassified"}, {8732, "188"}, {8411, "75"}, {8750, "name"}, {8748, "place"}, {8751, "name_place"}, {8747, "abbr"}, {8749, "cult"}, {8752, "propr"}, {8753, "trans"}, {8272, "7b"}, {8274, "7d"}, {8253, "1a"}, {8258, "1f"}, {8293, "14"}, {8294, "14a"}, {8296, "14c"}, {8325, "31a"}, {8327, "31c"}, {8324, "31"}, {8278, "8a"}, {8277, "8"}, {8282, "8e"}, {8292, "13"}, {8289, "11"}, {8290, "11a"}, {8284, "9"}, {8350, "39"}, {8351, "39a"}, {8298, "15"}, {8299, "15a"}, {8329, "32"}, {8330, "32a"}, {8319, "28"}, {8320, "28a"}, {8304, "18"}, {8352, "40"}, {8353, "40a"}, {8259, "2"}, {8344, "38"}, {8301, "16"}, {8302, "16a"}, {8356, "41a"}, {8362, "43"}, {8363, "43a"}, {8397, "62"}, {8390, "57"}, {8402, "66"}, {8405, "69"}, {8410, "74"}, {8741, "301"}, {8538, "152da"}, {8539, "152da_"}, {8728, "187az"}, {8656, "176da"}, {8676, "178da"}, {8534, "151da"}, {8579, "160da_"}, {8606, "164da"}, {8673, "177da_"}, {8586, "161da"}, {8602, "163da"}, {8507, "145da"}, {8511, "1451da"}, {8558, "156da"}, {8644, "175da"}, {8570, "159da"}, {8550, "154da"}, {8526, "149da"}, {8554, "155da"}, {8555, "155da_"}, {8582, "1601da"}, {8522, "148da"}, {8590, "162da"}, {8628, "171da"}, {8624, "170da"}, {8436, "85"}, {8426, "80"}, {8427, "81"}, {8433, "84"}, {8438, "87"}, {8419, "78t"}, {8420, "78n"}, {8413, "76n"}};
  for (const auto& [id, code] : types) {
    SCOPED_TRACE(code);
    const int type_id = type_id_of_code(code);
    // A negative result ends the test here, before it can be turned into a plausible menu id.
    ASSERT_GE(type_id, 0);
    EXPECT_EQ(IncID(type_id), id);
    bool found = false;
    // The results are combined over six menus, so this proves that a type is offered somewhere but
    // not in which menu.
    for (const PopupMenu* m : {&hMenuPopupBgType, &hMenuPopupBgMale, &hMenuPopupBgFemale, &hMenuPopupBgNeutral,
                               &hMenuPopupBgVerb, &hMenuPopupBgAdj})
      found |= p::find_menu_item(*m, id) != nullptr;
    EXPECT_TRUE(found);
  }
  for (int id : popup_command_ids(hMenuPopupBgType)) {
    // The range 8084 to 8250 is allowed because the Edit popup nested in this menu brings its own
    // commands along, up to the extra item 8250.
    const bool type = id >= kPopupFirstType && id <= kPopupLastType;
    EXPECT_TRUE(type || id == 8085 || id == kPopupOtherType || (id >= 8084 && id <= 8250)) << id;
  }
}

TEST_F(TypeMenus, TheTypeMenuHoldsItsFiveSubmenusAndTheEditPopupLast) {
  EXPECT_EQ(hMenuPopupBgType.front().id, 8085);
  EXPECT_EQ(hMenuPopupBgType.front().caption, u"&Copy");
  const std::pair<std::u16string, const PopupMenu*> subs[] = {{u"м.р. съществително", &hMenuPopupBgMale},
                                                               {u"ж.р. съществително", &hMenuPopupBgFemale},
                                                               {u"ср.р. съществително", &hMenuPopupBgNeutral},
                                                               {u"глагол", &hMenuPopupBgVerb},
                                                               {u"прилагателно", &hMenuPopupBgAdj},
                                                               {u"Едит", &hMenuPopupEdit}};
  // Collects the captions of the entries with nested items, in menu order. Plain items and
  // separators are skipped, so exactly six must remain: the five word classes and the Edit popup.
  // The size is asserted first because the loop below indexes captions by position.
  std::vector<std::u16string> captions;
  for (const p::MenuItem& m : hMenuPopupBgType)
    if (!m.items.empty()) captions.push_back(m.caption);
  ASSERT_EQ(captions.size(), std::size(subs));
  for (size_t i = 0; i < std::size(subs); ++i) {
    EXPECT_EQ(captions[i], subs[i].first);
    const auto it = std::find_if(hMenuPopupBgType.begin(), hMenuPopupBgType.end(),
                                 [&](const p::MenuItem& m) { return m.caption == subs[i].first; });
    EXPECT_EQ(it->items, *subs[i].second);
  }
  EXPECT_EQ(hMenuPopupBgType.back().caption, u"Едит");
  // Item counts of the submenus and the typed texts of two rows.
  EXPECT_EQ(hMenuPopupBgMale.size(), 35u);
  EXPECT_EQ(hMenuPopupBgFemale.size(), 8u);
  EXPECT_EQ(hMenuPopupBgNeutral.size(), 11u);
  EXPECT_EQ(hMenuPopupBgVerb.size(), 27u);
  EXPECT_EQ(hMenuPopupBgAdj.size(), 11u);
  EXPECT_EQ(p::find_menu_item(hMenuPopupBgType, kPopupOtherType)->caption, u"ДРУГ ТИП");
  // The caption writes the code with three digits: 8356 is type "41a" in the table above and ends
  // in 041a here.
  EXPECT_EQ(p::find_menu_item(hMenuPopupBgFemale, 8356)->caption,
            u"- (госпожа, кака) кака, каката, каки, каките, (звателно) како 041a");
}

// With the code index emptied and the menus rebuilt, no type can be found. The adjective menu must
// still have its 11 entries, with the first one disabled but captioned and no command id left in
// the whole menu, so a missing type never yields a selectable command.
TEST_F(TypeMenus, ATypeTheTableLacksIsGreyedWithoutAnId) {
  slab_id_bot.clear();  // no code index
  bgtypes_popup_menus();
  for (int id : popup_command_ids(hMenuPopupBgAdj)) ADD_FAILURE() << "id " << id;
  ASSERT_EQ(hMenuPopupBgAdj.size(), 11u);
  EXPECT_FALSE(hMenuPopupBgAdj[0].enabled);
  EXPECT_FALSE(hMenuPopupBgAdj[0].caption.empty());
}

// Starts from empty lists, then gives one list at a time a count of 1 and sets it back to 0. This
// shows that any one of the four rows is enough by itself. The resets also matter for ao3, because
// a count left over from another row would make its negative check fail.
TEST(PopupMenus, AudioItemFollowsTheEnglishAudioLists) {
  using list_tables::b_list_row;
  EXPECT_FALSE(english_audio_lists_loaded());
  for (int row : {b_list_row("b_english_ao0"), b_list_row("b_english_ao1"), b_list_row("b_english_ao2"),
                  b_list_row("b_english_ao8")}) {
    SCOPED_TRACE(row);
    ListInfo& l = b_glob[size_t(row)];
    l.count = 1;
    EXPECT_TRUE(english_audio_lists_loaded());
    l.count = 0;
  }
  b_glob[size_t(b_list_row("b_english_ao3"))].count = 1;
  EXPECT_FALSE(english_audio_lists_loaded()) << "ao3 is no index list";
  b_glob[size_t(b_list_row("b_english_ao3"))].count = 0;
}

}  // namespace
}  // namespace wb
