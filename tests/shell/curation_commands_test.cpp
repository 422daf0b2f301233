// The main window's curation commands on the in-memory host: each button
// and menu item calls its editor with its fixed triple; commands whose
// editor the program lacks are greyed and do nothing.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "shell/windows/curation_commands.h"
#include "shell/windows/main_buttons.h"
#include "tests/shell/main_window_fixture.h"

namespace wb {
namespace {

using testing_main::MainWindowFixture;

std::vector<std::tuple<int, int, int>> g_sets;
std::vector<int> g_lists;

void record_set(int set, int first_free, int lower) { g_sets.emplace_back(set, first_free, lower); }
void record_list(int list) { g_lists.push_back(list); }

class CurationCommands : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    g_sets.clear();
    g_lists.clear();
  }
  void TearDown() override {
    set_curation_writers({});
    MainWindowFixture::TearDown();
  }
};

TEST_F(CurationCommands, WithoutEditorsTheCommandsAreGreyedAndDoNothing) {
  set_curation_writers({});
  enable_main_buttons(hBig);
  for (int id : {1273, 1285, 1356, 1370}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(curation_command_built(id));
    EXPECT_FALSE(windows.item_enabled(hBig, id));
    windows.command(hBig, id);
  }
  windows.command(hBig, 9000);
  EXPECT_TRUE(g_sets.empty());
  EXPECT_TRUE(g_lists.empty());
  // The sentence-set editor is in the program.
  EXPECT_TRUE(curation_command_built(9715));
  EXPECT_TRUE(windows.item_enabled(hBig, 1275));
}

TEST_F(CurationCommands, EachCommandCallsItsEditorOnce) {
  set_curation_writers({&record_set, &record_list});
  enable_main_buttons(hBig);
  EXPECT_TRUE(windows.item_enabled(hBig, 1273));
  for (int id : {1273, 1285, 9000, 9001, 9260, 1274, 1321}) windows.command(hBig, id);
  const std::vector<std::tuple<int, int, int>> want = {
      {484, 1, 0}, {484, 1, 1}, {9, 1, 0}, {9, 0, 0}, {573, 0, 0}, {632, 0, 0}, {634, 0, 0}};
  EXPECT_EQ(g_sets, want);
  for (int id : {1356, 1359, 1370}) windows.command(hBig, id);
  EXPECT_EQ(g_lists, (std::vector<int>{3, 1, 21}));
  // Not curation commands: nothing called.
  windows.command(hBig, 8989);
  windows.command(hBig, 9768);
  EXPECT_EQ(g_sets.size(), want.size());
}

}  // namespace
}  // namespace wb
