/*
 * Turns compact tables of item texts into nine popup menus, and maps a chosen command id back to
 * the word set it files into. The two directions share no data: the menu tables pair ids with
 * texts, the block table pairs ids with set indices, and the id is their one link, so a change on
 * one side has to be matched on the other. c_files_menus may run again, since each menu is emptied
 * before it is filled. set_target_of needs no menu to be built: it looks translation ids up in a
 * table made on first use and works out sentence ids by subtraction.
 */
#include "dictionary/set_target_menus.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace wb {

namespace p = platform;

// They stay empty until c_files_menus runs, and reset_set_target_menus empties them again, so a
// menu shown outside that span has no items.
PopupMenu hMenuVerbDa, hMenuVerbSe, hMenuVerb, hMenuC, hMenuAdj, hMenuAdv, hMenuOne, hMenuMisc, hMenuCs;

namespace {

// A run of items whose ids ascend by one from `first_id`, texts separated
// by '|'; the two markers stand for a separator and a column break.
struct MenuRun {
  // The n-th text, counted from 0, gets first_id + n. Where two runs leave a gap of one, an
  // automatic id lies between them: kVerb goes from 9534 (az1f) to 9536 (az21) because 9535 is the
  // item "az21 c" of kOne.
  int first_id;
  // Null in both markers. A real run needs at least one text; an empty string would add no item at
  // all.
  const char* texts;
};
// build knows this marker by its null texts; the 0 plays no part.
constexpr MenuRun kSeparator{0, nullptr};
// build knows this marker by its id, so no real run may start at -1.
constexpr MenuRun kColumn{-1, nullptr};

// hMenuVerbDa: 42 items, 5 columns
constexpr MenuRun kVerbDa[] = {
    {9568, "da11|da12|da13|da14|da15|da16|da17|da18|da19|da1a|da1b|da1c|da1d|da1e|da1f"},
    kColumn, {9584, "da21|da22|da23|da24|da25|da26|da27|da28|da29"},
    kColumn, {9594, "da31|da32|da33|da34|da35|da36|da37|da38|da39"},
    kColumn, {9604, "da41|da42|da43"},
    kColumn, {9608, "da51|da52|da53"}, {9612, "da61|da62|da63"},
};
// hMenuVerbSe: 42 items, 5 columns
constexpr MenuRun kVerbSe[] = {
    {9647, "se11|se12|se13|se14|se15|se16|se17|se18|se19|se1a|se1b|se1c|se1d|se1e|se1f"},
    kColumn, {9663, "se21|se22|se23|se24|se25|se26|se27|se28|se29"},
    kColumn, {9673, "se31|se32|se33|se34|se35|se36"},
    kColumn, {9680, "si11|si12|si13|si14|si15|si16"},
    kColumn, {9687, "si21|si22|si23|si24|si25|si26"},
};
// hMenuVerb: 126 items, 8 columns
constexpr MenuRun kVerb[] = {
    {9520, "az11|az12|az13|az14|az15|az16|az17|az18|az19|az1a|az1b|az1c|az1d|az1e|az1f"},
    kColumn, {9536, "az21|az22|az23|az24|az25|az26|az27|az28|az29"},
    kColumn, {9546, "az31|az32|az33|az34|az35|az36|az37|az38|az39"}, kSeparator, {9556, "az41|az42|az43"}, {9560, "az51|az52|az53"}, {9564, "az61|az62|az63"},
    kColumn, {9568, "da11|da12|da13|da14|da15|da16|da17|da18|da19|da1a|da1b|da1c|da1d|da1e|da1f"},
    kColumn, {9584, "da21|da22|da23|da24|da25|da26|da27|da28|da29"},
    kColumn, {9594, "da31|da32|da33|da34|da35|da36|da37|da38|da39"}, kSeparator, {9604, "da41|da42|da43"}, {9608, "da51|da52|da53"}, {9612, "da61|da62|da63"},
    kColumn, {9647, "se11|se12|se13|se14|se15|se16|se17|se18|se19|se1a|se1b|se1c|se1d|se1e|se1f"}, kSeparator, {9663, "se21|se22|se23|se24|se25|se26|se27|se28|se29"}, kSeparator, {9673, "se31|se32|se33|se34|se35|se36"},
    kColumn, {9680, "si11|si12|si13|si14|si15|si16"}, kSeparator, {9687, "si21|si22|si23|si24|si25|si26"},
};
// hMenuC: 70 items, 6 columns
constexpr MenuRun kC[] = {
    {8991, "c11|c12|c13|c14|c15|c16|c17|c18|c19"},
    kColumn, {9001, "c21|c22|c23|c24|c25|c26|c27|c28|c29"},
    kColumn, {9011, "c31|c32|c33|c34|c35|c36|c37|c38|c39"},
    kColumn, {9021, "c41|c42|c43"}, {9025, "c51|c52|c53|c61|c62|c63|c71|c72|c73|c81|c82|c83|c2|c3|c4|c5"},
    kColumn, {9042, "two11|two12|two13|two14"}, kSeparator, {9047, "two21|two22|two23|two24"}, kSeparator, {9052, "two31|two32|two33|two34"}, kSeparator,
    kColumn, {9057, "three11|three12|three13|three14"}, kSeparator, {9062, "three21|three22|three23|three24"}, kSeparator, {9067, "three31|three32|three33|three34"},
};
// hMenuAdj: 136 items, 7 columns
constexpr MenuRun kAdj[] = {
    {9072, "adj11|adj12|adj13|adj14|adj15|adj16|adj17|adj18|adj19|adj1a|adj1b|adj1c|adj1d|adj1e|adj1f"},
    kColumn, {9088, "adj21|adj22|adj23|adj24|adj25|adj26|adj27|adj28|adj29"},
    kColumn, {9098, "adj31|adj32|adj33|adj34|adj35|adj36|adj37|adj38|adj39"}, kSeparator, {9108, "adj41|adj42|adj43"}, kSeparator, {9112, "adj51|adj52|adj53"}, kSeparator, {9116, "adj_post11|adj_post12|adj_post13|adj_post14|adj_post15|adj_post16"}, {9123, "adj_post21|adj_post22|adj_post23|adj_post24"}, {9128, "adj_post31|adj_post32"},
    kColumn, {9616, "attr11|attr12|attr13|attr14|attr15|attr16"}, kSeparator, {9623, "attr21|attr22|attr23|attr24"}, kSeparator, {9628, "attr31|attr32|attr33"}, kSeparator, {9632, "advj11|advj12|advj13|advj14"}, {9637, "advj21|advj22|advj23|advj24"}, {9642, "advj31|advj32|advj33|advj34"},
    kColumn, {9451, "adv11|adv12|adv13|adv14|adv15|adv16|adv17|adv18|adv19"}, kSeparator, {9461, "adv21|adv22|adv23|adv24|adv25|adv26|adv27|adv28|adv29"},
    kColumn, {9471, "adv31|adv32|adv33|adv34|adv35|adv36|adv37|adv38|adv39"}, kSeparator, {9481, "adv41|adv42|adv43"}, kSeparator, {9485, "adv51|adv52|adv53"},
    kColumn, {9489, "when11|when12|when13|when14|when15|when16|when17|when18|when19"}, {9499, "when21|when22|when23|when24|when25|when26"}, kSeparator, {9506, "where11|where12|where13|where14|where15|where16"}, {9513, "where21|where22|where23|where24|where31|where32"},
};
// hMenuAdv: 33 items, 5 columns
constexpr MenuRun kAdv[] = {
    {9451, "adv11|adv12|adv13|adv14|adv15|adv16|adv17|adv18|adv19"},
    kColumn, {9461, "adv21|adv22|adv23|adv24|adv25|adv26|adv27|adv28|adv29"},
    kColumn, {9471, "adv31|adv32|adv33|adv34|adv35|adv36|adv37|adv38|adv39"},
    kColumn, {9481, "adv41|adv42|adv43"},
    kColumn, {9485, "adv51|adv52|adv53"},
};
// hMenuOne: 74 items, 5 columns
constexpr MenuRun kOne[] = {
    {8990, "c11 c"}, {9000, "c21 c"}, {9010, "c31 c"}, {9020, "c41 c"}, {9024, "c51 c"}, kSeparator, {9041, "two11 c"}, {9046, "two21 c"}, {9051, "two31 c"}, kSeparator, {9337, "vn11 c"}, {9342, "vn21 c"}, {9347, "vn31 c"}, kSeparator, {9056, "three11 c"}, {9061, "three21 c"}, {9066, "three31 c"}, kSeparator, {9352, "name1 c"}, {9361, "male1 c"}, {9368, "fem1 c"}, {9377, "place1 c"}, {9390, "cult1 c"}, {9384, "prop1 c"}, {9395, "tran1 c"}, kSeparator, {9268, "misc11 c"}, {9277, "misc21 c"}, kSeparator, {9287, "prep11 c"}, {9292, "prep21 c"}, {9297, "prep31 c"}, {9440, "num11 broi c"}, {9445, "num21 red c"},
    kColumn, {9071, "adj11 c"}, {9087, "adj21 c"}, {9097, "adj31 c"}, {9107, "adj41 c"}, {9111, "adj51 c"}, kSeparator, {9615, "attr11 c"}, {9622, "attr21 c"}, {9627, "attr31 c"}, kSeparator, {9450, "adv11 c"}, {9460, "adv21 c"}, {9470, "adv31 c"}, {9480, "adv41 c"}, {9484, "adv51 c"}, kSeparator, {9488, "when11 c"}, {9498, "when21 c"}, kSeparator, {9505, "where11 c"}, {9512, "where21 c"}, kSeparator, {9631, "advj11 c"}, {9636, "advj21 c"}, {9641, "advj31 c"}, kSeparator, {9115, "adj_post11 c"}, {9122, "adj_post21 c"}, {9127, "adj_post31 c"},
    kColumn, {9519, "az11 c"}, {9535, "az21 c"}, {9545, "az31 c"}, {9555, "az41 c"}, {9559, "az51 c"}, {9563, "az61 c"}, kSeparator, {9646, "se11 c"}, {9662, "se21 c"}, {9672, "se31 c"}, {9679, "si11 c"}, {9686, "si21 c"},
    kColumn, {9567, "da11 c"}, {9583, "da21 c"}, {9593, "da31 c"}, {9603, "da41 c"}, {9607, "da51 c"}, {9611, "da61 c"},
    kColumn, {9130, "o11 c"}, {9135, "o21 c"}, {9140, "o31 c"}, kSeparator, {9145, "not11 c"}, {9154, "not21 c"}, {9163, "not_1 c"},
};
// hMenuMisc: 296 items, 9 columns
constexpr MenuRun kMisc[] = {
    {9400, "candid1|candid2"}, {9146, "not11|not12|not13|not14|not15|not16|not17|not18"}, {9155, "not21|not22|not23|not24|not31|not32|not41|not42"}, kSeparator, {9164, "not_1|not_2|not_3|not_4|not_5|not_6|not_7|not_8|not_real11|not_real12|not_real13|not_real14|not_real15|not_real16|not_real21|not_real22|not_real23|not_real24|not_real31"},
    kColumn, {9353, "name1|name2|name3|name4|name5|name6|name7|name8"}, {9362, "male1|male2|male3|male4|male5|male6"}, {9369, "fem1|fem2|fem3|fem4|fem5|fem6|fem7|fem8"}, {9378, "place1|place2|place3|place4|place5|place6"}, {9391, "cult1|cult2|cult3|cult4"}, {9385, "prop1|prop2|prop3|prop4|prop5"},
    kColumn, {9396, "tran1|tran2|tran3|tran4"}, kSeparator, {9414, "all_fem|all_neu|all_pl"}, kSeparator, {9131, "o11|o12|o13|o14"}, {9136, "o21|o22|o23|o24"}, {9141, "o31|o32|o33|o34"}, kSeparator, {9260, "r_misc11|r_misc12|r_misc13|r_misc14|r_misc21|r_misc22|r_misc23|r_misc24"}, kSeparator, {9402, "cand.man1|cand.man2|cand.man3|cand.man4"},
    kColumn, {9221, "r_v11|r_v12|r_v13|r_v14|r_v21|r_v22|r_v23|r_v24|r_v31|r_v32"}, kSeparator, {9213, "r_adv11|r_adv12|r_adv13|r_adv14|r_adv21|r_adv22|r_adv23|r_adv24"}, kSeparator, {9231, "r_tr11|r_tr12|r_tr13|r_tr14"}, kSeparator, {9235, "us11|us12|us13|us14"}, kSeparator, {9239, "uk11|uk12|uk13|uk14"},
    kColumn, {9183, "r_n11|r_n12|r_n13|r_n14|r_n21|r_n22|r_n23|r_n24|r_n31|r_n32"}, kSeparator, {9193, "r_two11|r_two12|r_two21|r_two22"}, kSeparator, {9197, "r_adj11|r_adj12|r_adj13|r_adj14|r_adj21|r_adj22|r_adj23|r_adj24"}, kSeparator, {9205, "r_attr11|r_attr12|r_attr13|r_attr14|r_attr21|r_attr22|r_attr23|r_attr24"},
    kColumn, {9243, "r_name11|r_name12|r_name13|r_name14"}, kSeparator, {9247, "r_fem11|r_fem12|r_fem13|r_fem14|r_fem15"}, kSeparator, {9252, "r_place11|r_place12|r_place13|r_place14"}, kSeparator, {9256, "r_prop11|r_prop12"}, kSeparator, {9258, "r_cult11|r_cult12"}, kSeparator, {9269, "misc11|misc12|misc13|misc14|misc15|misc16|misc17|misc18"}, {9278, "misc21|misc22|misc23|misc24"}, {9283, "misc31|misc32|misc33|misc34"},
    kColumn, {9338, "vn11|vn12|vn13|vn14"}, {9343, "vn21|vn22|vn23|vn24"}, {9348, "vn31|vn32|vn41|vn42"}, kSeparator, {9425, "error_en11|error_en12|error_en13|error_en14|error_en21|error_en22|error_en23|error_en31|error_en32|suspi_en11|suspi_en12|suspi_en13|suspi_en14|suspi_en21|suspi_en22"}, {9417, "error_bg11|error_bg12|error_bg13|error_bg14|error_bg15|error_bg16|error_bg17|error_bg18"},
    kColumn, {9288, "prep11|prep12|prep13|prep14"}, {9293, "prep21|prep22|prep23|prep24"}, {9298, "prep31|prep32|prep41|prep42|conj11|conj12|conj13|conj14|conj15|conj16|conj21|conj22|interj11|interj12|interj13|interj14|interj15|interj16|interj17|interj18|interj19|interj1a|interj1b|interj1c|interj21|interj22"},
    kColumn, {9324, "pron11|pron12|pron13|pron14|pron21|pron22|pron23|pron24|pron31|pron32|pron41|pron42|pron51"}, {9441, "num11 broi|num12 broi|num13 broi|num14 broi"}, {9446, "num21 red|num22 red|num23 red|num24 red"}, {9406, "abbm11|abbm12|abbf11|abbf12|abbn11|abbn12|abbpl11|abbpl12"},
};
// hMenuCs: 75 items, 3 columns
constexpr MenuRun kCs[] = {
    {9693, "cs11|cs12|cs13|cs14|cs15|cs16|cs17|cs18|cs19"}, kSeparator, {9702, "cs21|cs22|cs23|cs24|cs25|cs26|cs27|cs28|cs29"}, kSeparator, {9711, "cs31|cs32|cs33|cs34"},
    kColumn, {9746, "cs,11|cs,12|cs,13|cs,14|cs,15|cs,16|cs,17|cs,18|cs,19"}, kSeparator, {9755, "cs,21|cs,22|cs,23|cs,24|cs,25|cs,26|cs,27|cs,28|cs,29"}, kSeparator, {9764, "cs,31|cs,32|cs,33|cs,34"},
    kColumn, {9724, "cust11|cust12|cust13|cust14|cust15|cust16|cust17|cust18|cust19"}, kSeparator, {9733, "cust21|cust22|cust23|cust24|cust25|cust26|cust27|cust28|cust29"}, kSeparator, {9742, "cust31|cust32|cust33|cust34"}, {9715, "cs11 bulk|cs12 bulk|cs13 bulk|cs14 bulk|cs15 bulk|cs16 bulk|cs17 bulk|cs18 bulk|cs19 bulk"},
};

// Adds the items in table order. A column break is not an item of its own but a flag on the item
// after it, so it is held in `column` until the next text is stored. Example: after kColumn, the
// run {9604, "da41|da42|da43"} gives 9604 with the flag, then 9605 and 9606 without it.
void build(PopupMenu& menu, std::span<const MenuRun> runs) {
  menu.clear();
  bool column = false;
  for (const MenuRun& r : runs) {
    // Has to come before the test for null texts: kColumn has null texts too and would otherwise
    // be added as a separator.
    if (r.first_id == kColumn.first_id) {
      column = true;
      continue;
    }
    // `column` is left as it is here, so a break still pending passes over the separator to the
    // next text item.
    if (!r.texts) {
      menu.push_back(p::menu_separator());
      continue;
    }
    int id = r.first_id;
    // Stops once nothing is left, so a '|' at the very end adds no item, while two in a row would
    // add an empty one that takes an id.
    for (std::string_view rest = r.texts; !rest.empty();) {
      const size_t bar = rest.find('|');
      // The id moves on with each text, so a name inserted in the middle of a run shifts the ids
      // of those behind it and points them at other sets.
      p::MenuItem item{id++, cp1251::to_utf16(rest.substr(0, bar))};
      item.column_break = column;
      // Cleared at once, or each later item would open a column as well.
      column = false;
      menu.push_back(std::move(item));
      // The last text needs its own case: npos + 1 wraps to 0, so substr would return the same
      // text again and the loop would not end.
      rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
  }
}

// The translation-set ids: each block walks sets [first, first + count)
// of the set table; a set listed in `automatic` first gets the automatic
// id of its family.
struct Block {
  // A block takes count + automatic.size() ids from here on, and the next block starts right
  // behind them: 8990 + 109 + 16 = 9115.
  int first_id;
  // Index in the set table. The blocks follow the order of the ids, not of the sets, so this value
  // jumps up and down from block to block.
  int first_set;
  // Counts sets only; the automatic ids come on top.
  int count;
  // Indices in the whole set table, not offsets from first_set. One outside the block's own sets
  // would match nothing and add no id.
  std::vector<int> automatic;
};
// The blocks cover 8990 to 9692 without a gap. In the first one, 8990 is automatic for set 0, 8991
// to 8999 are sets 0 to 8, 9000 is automatic for set 9 and 9001 is set 9 itself, which agrees with
// "c21 c" and "c21" in the menus. A set or automatic entry added to a block shifts the ids behind
// it, so the later blocks and the menu tables have to move along.
const Block kBlocks[] = {
    {8990, 0, 109, {0, 9, 18, 27, 30, 46, 50, 54, 58, 62, 66, 70, 85, 94, 103, 106}},
    {9115, 121, 12, {121, 127, 131}},
    {9130, 484, 12, {484, 488, 492}},
    {9145, 585, 24, {585, 593, 601}},
    {9172, 423, 11, {}},
    {9183, 496, 85, {}},
    {9268, 407, 16, {407, 415, 419}},
    {9287, 360, 47, {360, 364, 368}},
    {9337, 319, 12, {319, 323, 327}},
    {9352, 434, 47, {434, 442, 448, 456, 462, 467, 471}},
    {9406, 331, 8, {}},
    {9414, 481, 3, {}},
    {9417, 609, 23, {}},
    {9440, 339, 8, {339, 343}},
    {9450, 133, 144, {133, 142, 151, 160, 163, 166, 175, 181, 187, 193, 208, 217, 226, 229, 232, 235, 250, 259, 268,
                      271, 274}},
    {9615, 347, 13, {347, 353, 357}},
    {9631, 109, 12, {109, 113, 117}},
    {9646, 277, 42, {277, 292, 301, 307, 313}},
};

// Ids after whose edit the word information runs again: the negative sets
// and the first of the curation "misc" sets.
bool refreshes(int id) { return (id >= 9145 && id <= 9182) || id == 9260; }

// One entry per translation id: 9693 - 8990 = 703.
constexpr int kTranslationTargets = kFirstSentenceTarget - kFirstSetTarget;

// Spreads the blocks out to one entry per id, so that a lookup is a plain index. The table is
// built once, on the first call, and kept until the program ends. kBlocks holds vectors filled at
// start-up, so that first call has to come after they are constructed.
const std::array<std::optional<SetTarget>, kTranslationTargets>& translation_targets() {
  static const auto table = [] {
    // All entries start without a target, and an id that no block reached would stay that way.
    std::array<std::optional<SetTarget>, kTranslationTargets> t{};
    for (const Block& b : kBlocks) {
      // Runs ahead of `set`, since an automatic entry uses up an id but no set. The index made
      // from it is not checked, so the blocks must not go past 9692.
      int id = b.first_id;
      for (int set = b.first_set; set < b.first_set + b.count; ++set) {
        for (int a : b.automatic)
          if (a == set) t[size_t(id++ - kFirstSetTarget)] = SetTarget{.set = set, .next_free = 1};
        // Stored after the automatic entry, which makes the plain id the higher of the two: 9115
        // is automatic for set 121, and 9116 is set 121 itself.
        t[size_t(id++ - kFirstSetTarget)] = SetTarget{.set = set};
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

// The calls do not depend on each other, as build carries nothing over from one menu to the next.
void c_files_menus() {
  build(hMenuVerbDa, kVerbDa);
  build(hMenuVerbSe, kVerbSe);
  build(hMenuVerb, kVerb);
  build(hMenuC, kC);
  build(hMenuAdj, kAdj);
  build(hMenuAdv, kAdv);
  build(hMenuOne, kOne);
  build(hMenuMisc, kMisc);
  build(hMenuCs, kCs);
}

std::optional<SetTarget> set_target_of(int id) {
  // Together with the next test this keeps the table index within 0 to 702.
  if (id < kFirstSetTarget || id > kLastSetTarget) return std::nullopt;
  if (id < kFirstSentenceTarget) {
    // A copy, so setting `refresh` leaves the shared table alone. The table is built with that
    // flag off, and it is filled in here from the id.
    std::optional<SetTarget> t = translation_targets()[size_t(id - kFirstSetTarget)];
    if (t) t->refresh = refreshes(id);
    return t;
  }
  struct Range {
    int first;
    uint8_t family;
  };
  // Highest start first: a range has no end of its own and the first match wins, so in ascending
  // order 9693 would take all the ids. Example: 9742 is below 9746 but not below 9724, so it is
  // slot 18 of family 1, the item "cust31".
  constexpr Range kRanges[] = {{9746, 2}, {9724, 1}, {9715, 3}, {9693, 0}};
  for (const Range& r : kRanges)
    if (id >= r.first)
      return SetTarget{.kind = SetTarget::Kind::sentence, .slot = id - r.first, .family = r.family};
  // Not reached, because the lowest start, 9693, accepts whatever got this far.
  return std::nullopt;
}

void reset_set_target_menus() {
  // Has to name the same menus as c_files_menus, or one left out would keep its items. The menu
  // objects stay in place, so pointers to them remain valid and they can be filled again.
  for (PopupMenu* m : {&hMenuVerbDa, &hMenuVerbSe, &hMenuVerb, &hMenuC, &hMenuAdj, &hMenuAdv, &hMenuOne, &hMenuMisc,
                       &hMenuCs})
    m->clear();
}

}  // namespace wb
