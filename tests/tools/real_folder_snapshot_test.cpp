// The stress of the start folder users run (build/data_real) against the
// snapshot of its most used words kept in the repository: any change shows
// here, word by word, until the snapshot is written anew
// (`cmake --build build --target update_stress_snapshot`) and its diff
// committed with the reason. Skipped, with the reason, without that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devtools/tool_world.h"
#include "tools/stress_check/stress_snapshot.h"

namespace wb::stress_check {
namespace {

TEST(StressSnapshot, DiffPairsAWordsLinesAndIgnoresTheOrderOfRanks) {
  const std::vector<std::string> kept = {"б`или = б`или бил`и", "зат`ова", "н`ужда"};
  const std::vector<std::string> made = {"затов`а", "н`ужда", "б`или = б`или бил`и", "пар`а"};
  EXPECT_EQ(snapshot_diff(kept, made), (std::vector<std::string>{"- зат`ова", "+ затов`а", "+ пар`а"}));
  EXPECT_TRUE(snapshot_diff(kept, {"н`ужда", "зат`ова", "б`или = б`или бил`и"}).empty());
  EXPECT_EQ(read_snapshot("# comment\r\nзат`ова\r\n\nн`ужда\n"), (std::vector<std::string>{"зат`ова", "н`ужда"}));
  EXPECT_EQ(read_snapshot(snapshot_text(made)), made);
}

#ifdef WB_REAL_START_DIR
TEST(RealFolderStressSnapshot, TheFoldersStressIsTheSnapshots) {
  const std::filesystem::path folder = WB_REAL_START_DIR;
  if (!std::filesystem::exists(folder / "alt")) GTEST_SKIP() << "no real start folder at " << folder;
  std::ifstream in(WB_STRESS_SNAPSHOT, std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << WB_STRESS_SNAPSHOT;
  const std::vector<std::string> kept =
      read_snapshot(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  load_tool_world(folder);
  const std::vector<std::string> diff = snapshot_diff(kept, snapshot_lines());
  std::string shown;
  for (const std::string& d : diff) shown += d + "\n";
  EXPECT_TRUE(diff.empty()) << diff.size() << " lines differ from " << WB_STRESS_SNAPSHOT
                            << " (write it anew with `cmake --build build --target update_stress_snapshot` and commit "
                               "the diff with its reason):\n"
                            << shown;
}
#endif

}  // namespace
}  // namespace wb::stress_check
