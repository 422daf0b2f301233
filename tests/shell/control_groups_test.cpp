/*
 * Checks two tables of controls that are shown and hidden as groups: the curation buttons, against
 * the main window itself, and the dictionary editing controls, against a dialog built from their
 * own table. Which curation buttons are visible at first depends on gl_STRESS_MODE and maintainer
 * mode when the window is created, so a test sets the mode and then creates the window anew.
 */
#include "shell/windows/curation/control_groups.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/window_host.h"
#include "shell/windows/main/main_controls.h"
#include "tests/shell/main_window_fixture.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::MainWindowFixture;

class ControlGroupsTest : public MainWindowFixture {};

TEST_F(ControlGroupsTest, TheCurationButtonsAreOneGroupOfTheMainWindow) {
  ASSERT_EQ(curation_group().size(), 61u);
  // Collecting the ids in a set shows that they are distinct: a repeated id would leave fewer than
  // 61.
  std::set<int> ids;
  for (const GroupControl& c : curation_group()) {
    ids.insert(c.id);
    EXPECT_EQ(windows.item_text(hBig, c.id), c.caption) << c.name;
    // Outside maintainer mode the window opens without them.
    EXPECT_FALSE(windows.item_shown(hBig, c.id)) << c.name;
  }
  EXPECT_EQ(ids.size(), 61u);
  ShowHideMachineControls(p::SW_SHOW);
  for (const GroupControl& c : curation_group()) EXPECT_TRUE(windows.item_shown(hBig, c.id)) << c.name;
  ShowHideMachineControls(p::SW_HIDE);
  for (const GroupControl& c : curation_group()) EXPECT_FALSE(windows.item_shown(hBig, c.id)) << c.name;
  // The rest of their row stays.
  for (int id : {kBigInfo, kBigPaste, kBigMin}) EXPECT_TRUE(windows.item_shown(hBig, id)) << id;
  EXPECT_EQ(std::u16string(curation_group().front().caption), u"1");
  EXPECT_EQ(std::string(curation_group().back().name), "IDC_BIG_CONCAT_PREF");
}

TEST_F(ControlGroupsTest, StressModeAndMaintainerModeOpenTheWindowWithTheirButtons) {
  windows.destroy_window(hBig);
  gl_STRESS_MODE = 1;
  hBig = create_main_window();
  for (const GroupControl& c : curation_group()) {
    // Stress mode alone shows just the three concatenation buttons; the other curation buttons
    // stay hidden.
    const bool concat = c.id == kBigConcatFast || c.id == kBigConcatClitic || c.id == kBigConcatPref;
    EXPECT_EQ(windows.item_shown(hBig, c.id), concat) << c.name;
  }
  windows.destroy_window(hBig);
  gl_STRESS_MODE = 0;
  maintainer(true);
  hBig = create_main_window();
  for (const GroupControl& c : curation_group()) EXPECT_TRUE(windows.item_shown(hBig, c.id)) << c.name;
  maintainer(false);
}

TEST(DictionaryEditGroup, ShowsAndHidesEveryControlAndNamesAMissingOne) {
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  ASSERT_EQ(dictionary_edit_group().size(), 92u);
  p::DialogTemplate t;
  t.id = 106;
  t.cx = 400;
  t.cy = 200;
  // Places the controls side by side, 4 units apart. Control 1156 is left out on purpose, so that
  // the group meets one id the dialog lacks.
  int x = 0;
  for (const GroupControl& c : dictionary_edit_group())
    if (c.id != 1156) t.items.push_back({c.id, p::ItemKind::button, c.caption, x++ * 4 % 380, 2, 4, 10});
  Window w = windows.create_dialog(t, [](Window, unsigned, std::uintptr_t, std::intptr_t) { return std::intptr_t(0); });
  // Cleared after the dialog is made, so the single box counted below comes from the hide call.
  boxes.clear();
  ShowHideDicEditControls(w, p::SW_HIDE);
  for (const GroupControl& c : dictionary_edit_group()) {
    if (c.id != 1156) {
      EXPECT_FALSE(windows.item_shown(w, c.id)) << c.name;
    }
  }
  // The missing control is reported once by name, and the loop above has shown that the others
  // were hidden all the same.
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"Creating handle of IDC_ADD_QUOTATIONMARK failed"), std::u16string::npos);
  ShowHideDicEditControls(w, p::SW_SHOW);
  EXPECT_TRUE(windows.item_shown(w, 1064)) << "the sign that edit mode is on";
  windows.destroy_window(w);
}

}  // namespace
}  // namespace wb
