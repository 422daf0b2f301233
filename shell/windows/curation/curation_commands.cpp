#include "shell/windows/curation/curation_commands.h"

#include <algorithm>

#include "base/pane_handles.h"
#include "dictionary/english_list_editing.h"
#include "dictionary/info/word_info.h"
#include "dictionary/sentence_set_editing.h"
#include "dictionary/set_target_menus.h"
#include "dictionary/translation_set_editing.h"
#include "platform/window_host.h"
#include "shell/startup/popups.h"

namespace wb {

namespace p = platform;

namespace {

// One button's call: a translation set (with its modes), an English list
// or a sentence set (slot and family).
struct Call {
  enum class Writer : uint8_t { set, english, sentence } writer;
  int target;
  uint8_t next_free = 0;
  uint8_t lower_case = 0;
  bool refresh = false;
  uint8_t family = 0;
};
struct ButtonCall {
  int id;
  Call call;
};
constexpr Call set(int s, uint8_t next_free, bool refresh = false) {
  return {Call::Writer::set, s, next_free, 0, refresh};
}
constexpr Call english(int list) { return {Call::Writer::english, list, 0, 0, true}; }
constexpr Call sentence(int slot, uint8_t family) { return {Call::Writer::sentence, slot, 0, 0, false, family}; }

// Left clicks (the three sentence buttons are the main window's own).
constexpr ButtonCall kLeft[] = {
    {1273, set(484, 1)},        {1274, set(632, 0, true)},  {1277, set(434, 1, true)}, {1278, set(456, 1, true)},
    {1279, set(467, 1, true)},  {1280, set(442, 1, true)},  {1281, set(448, 1, true)}, {1282, set(462, 1, true)},
    {1283, set(581, 0)},        {1284, set(583, 0)},        {1285, {Call::Writer::set, 484, 1, 1}},
    {1288, set(193, 1)},        {1289, set(235, 1)},        {1290, set(70, 1)},        {1291, set(277, 1)},
    {1292, set(0, 1)},          {1293, set(488, 1)},        {1298, set(133, 1)},       {1299, set(46, 1)},
    {1300, set(9, 1)},          {1301, set(85, 1)},         {1302, set(121, 1)},       {1303, set(166, 1)},
    {1304, set(58, 1)},         {1305, set(109, 1)},        {1306, set(208, 1)},       {1307, set(347, 1)},
    {1308, set(250, 1)},        {1309, set(292, 1)},        {1310, set(142, 1)},       {1312, set(353, 1)},
    {1318, set(181, 1)},        {1321, set(634, 0)},        {1355, set(477, 0, true)}, {1356, english(3)},
    {1357, english(6)},         {1358, english(16)},        {1359, english(1)},        {1360, english(13)},
    {1361, english(5)},         {1362, english(4)},         {1363, english(8)},        {1364, english(12)},
    {1365, english(14)},        {1366, english(20)},        {1367, english(23)},       {1368, english(24)},
    {1369, english(9)},         {1370, english(21)},
};

// Right clicks that file directly: the neighbouring set of the button's
// family, this set only (no refresh but where said), the second slot of
// the sentence buttons, and other English lists.
constexpr ButtonCall kRight[] = {
    {1275, sentence(1, 0)},     {1294, sentence(1, 1)},     {1317, sentence(1, 2)},    {1283, set(582, 0)},
    {1284, set(584, 0)},        {1292, set(1, 0)},          {1300, set(10, 0)},        {1299, set(47, 0)},
    {1304, set(59, 0)},         {1290, set(71, 0)},         {1301, set(86, 0)},        {1305, set(110, 0)},
    {1298, set(134, 0)},        {1310, set(143, 0)},        {1303, set(167, 0)},       {1318, set(182, 0)},
    {1307, set(348, 0)},        {1312, set(354, 0)},        {1288, set(194, 0)},       {1306, set(209, 0)},
    {1289, set(236, 0)},        {1308, set(251, 0)},        {1291, set(278, 0)},       {1309, set(293, 0)},
    {1302, set(122, 0)},        {1273, set(485, 0)},        {1293, set(489, 0)},       {1277, set(435, 0)},
    {1278, set(457, 0)},        {1280, set(443, 0)},        {1281, set(449, 0)},       {1279, set(468, 0)},
    {1282, set(463, 0)},        {1321, set(633, 0, true)},  {1355, set(545, 0, true)}, {1358, english(17)},
    {1356, english(7)},         {1366, english(22)},        {1364, english(18)},       {1363, english(10)},
    {1361, english(11)},        {1365, english(19)},        {1360, english(15)},
};

// The category buttons: the menu of a left click, and of a right click.
struct MenuButton {
  int id;
  PopupMenu* left;
  PopupMenu* right;
};
const MenuButton kMenuButtons[] = {
    {1296, &hMenuAdj, &hMenuCs},   {1297, &hMenuC, &hMenuVerb}, {1315, &hMenuOne, &hMenuMisc},
    {1322, &hMenuAdv, nullptr},    {1354, &hMenuVerbDa, &hMenuVerbSe},
};

void refresh_word_information() {
  if (hBigReRight) GetCleanToken(hBigReRight, kCallerCuration);
}

void run(const Call& c) {
  EditOutcome outcome = EditOutcome::none;
  switch (c.writer) {
    case Call::Writer::set: outcome = write_to_c(c.target, c.next_free, c.lower_case); break;
    case Call::Writer::english: outcome = write_to_en(c.target); break;
    case Call::Writer::sentence: write_to_cs(c.target, c.family); break;
  }
  // A deletion shows the entry as it now is; some targets always do.
  if (c.refresh || outcome == EditOutcome::deleted) refresh_word_information();
}

// A menu where the mouse is.
void show_menu(Window w, const PopupMenu& menu) {
  const p::Point at = p::window_host().cursor_pos();
  CreatePopupMenuFixed(w, menu, at.x, at.y);
}

}  // namespace

bool curation_command(Window w, int id) {
  for (const MenuButton& b : kMenuButtons)
    if (b.id == id) {
      show_menu(w, *b.left);
      return true;
    }
  for (const ButtonCall& b : kLeft)
    if (b.id == id) {
      run(b.call);
      return true;
    }
  if (std::optional<SetTarget> t = set_target_of(id)) {
    if (t->kind == SetTarget::Kind::sentence)
      run(sentence(t->slot, t->family));
    else
      run(Call{Call::Writer::set, t->set, t->next_free, 0, t->refresh});
    return true;
  }
  return false;
}

bool curation_right_click(Window w, int x, int y) {
  for (const ButtonCall& b : kRight)
    if (IsThisRETheContextNoMenu(w, b.id, x, y)) {
      run(b.call);
      return true;
    }
  for (const MenuButton& b : kMenuButtons)
    if (b.right && IsThisRETheContextNoMenu(w, b.id, x, y)) {
      CreatePopupMenuFixed(w, *b.right, x, y);
      return true;
    }
  return false;
}

bool curation_button_built(int id) {
  return std::any_of(std::begin(kLeft), std::end(kLeft), [&](const ButtonCall& b) { return b.id == id; }) ||
         std::any_of(std::begin(kMenuButtons), std::end(kMenuButtons), [&](const MenuButton& b) { return b.id == id; });
}

}  // namespace wb
