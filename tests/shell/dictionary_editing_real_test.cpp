// Entry editing on a copy of the start folder users run (build/data_real,
// made from Debian's language data), words chosen before the commands were
// first run there: an entry added to ADD file 1, inflected forms of a
// verb, a noun and an adjective through "auto", and the export, which
// merges the entry into the plain dictionary the folder holds beside the
// packed one (as maintainer mode reads it). Skips when the folder was not
// made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_edit_commands.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/curation/inflection_commands.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

std::string read_utf8(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return cp1251::to_utf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

TEST(DictionaryEditingRealFolder, EntriesInflectionsAndExport) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  testkit::TempDir out;
  register_main_window();
  register_dictionary_window();
  LifecycleOptions o = testkit::quiet_start();
  o.startup.start_folder = out.path() / "start";
  testkit::copy_start_folder(real, o.startup.start_folder);
  start_wordbench(o);
  ASSERT_NE(hMain, 0u);
  const fs::path alt = o.startup.start_folder / "alt";
  boxes.clear();

  p::set_text_ex(hAddReShort, cp1251::utf8_to_utf16("ice cream [ais kri:m] сладолед"), p::ST_DEFAULT);
  windows.command(hMain, kAddKeep1);
  EXPECT_EQ(read_utf8(alt / "file1.txt"), "ice_cream [ais kri:m] сладолед");
  EXPECT_TRUE(fs::exists(alt / "file1" / "file1_000001.txt"));

  p::set_text_ex(hAddReShort2, u"walked\r\nboxes\r\nkindness\r\nboss\r\n", p::ST_DEFAULT);
  windows.command(hMain, kAddAuto);
  EXPECT_EQ(read_utf8(alt / "file2.txt"), "walked pt/pp of walk [BULK]\r\nboxes");
  const std::string ness = read_utf8(alt / "inflect_output_ness.txt");
  EXPECT_EQ(ness.rfind("kindness ['", 0), 0u) << ness;
  EXPECT_NE(ness.find("nis] n see kind [B]; \r\n"), std::string::npos) << ness;
  EXPECT_NE(read_utf8(alt / "inflect_output.txt").find("boss ends in s"), std::string::npos);
  EXPECT_EQ(p::get_text(hAddReShort2), u"");

  boxes.clear();
  const std::string dictionary = read_utf8(alt / "b_en_bg.txt");
  windows.command(hMain, kAddExport);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_TRUE(boxes.calls[0].text.starts_with(u"Done!")) << cp1251::utf16_to_utf8(boxes.calls[0].text);
  const std::string exported = read_utf8(alt / "b_en_bg0.txt");
  EXPECT_NE(exported.find("\nice_cream [ais kri:m] сладолед\r\n"), std::string::npos);  // over the old entry
  EXPECT_GT(std::count(exported.begin(), exported.end(), '\n'), 28000);
  EXPECT_EQ(read_utf8(alt / "b_en_bg_OLD.txt"), dictionary);
}

}  // namespace
}  // namespace wb
