// Reading aloud ("R") on a copy of the start folder users run
// (build/data_real with its recorded pack): verbs the stress pass writes
// in their spoken spelling (стоЙ`Ъ, седЙ`Ъ) are read with no box and, when
// the pack lacks them, listed in "_missing" as they are written; a
// compound is read by syllables that respect its boundary. Skips when the
// folder or its pack was not made.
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
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/start_folder_copy.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(cp1251::to_utf8(line));
  }
  return out;
}

TEST(ReadingRealFolder, SpokenSpellingsAndCompounds) {
  const fs::path real = testkit::real_start_folder("alt/audio8");
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  testkit::TempDir out;
  register_main_window();
  LifecycleOptions o = testkit::quiet_start();
  o.startup.start_folder = out.path() / "start";
  testkit::copy_start_folder(real, o.startup.start_folder);
  start_wordbench(o);
  hBigReRight->set_text(cp1251::utf8_to_utf16(
      "Без да стоя на опашки, ще стоя тук. Не искам да седя. Простосмъртни хора не летят."));
  hBigReRight->set_selection({0, 0});
  hReFocus = hBigReRight;
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  boxes.clear();
  boxes.answers.push_back(p::IDNO);  // no playing at the end
  p::window_host().send(hBig, p::WM_COMMAND, kBigAudioRead, 0);
  for (const auto& c : boxes.calls) EXPECT_NE(c.caption, u"Oops!") << cp1251::utf16_to_utf8(c.text);
  const std::vector<std::string> missing = lines_of(o.startup.start_folder / "_missing.txt");
  std::string all;
  for (const std::string& l : missing) all += l + "\n";
  for (const std::string& l : missing) {
    if (l.rfind("липсва дума: ", 0) != 0) continue;
    const std::string word = l.substr(std::string("липсва дума: ").size());
    EXPECT_EQ(word.find_first_of("`'"), std::string::npos) << all;
    EXPECT_EQ(word.find("Ъ"), std::string::npos) << all;  // as written, not as spoken
  }
  const auto compound = std::find_if(missing.begin(), missing.end(), [](const std::string& l) {
    return l.rfind("чете срички: |Простосмъртни|", 0) == 0;
  });
  if (compound != missing.end()) {
    EXPECT_EQ(*compound, "чете срички: |Простосмъртни| -> |про сто смърт ни|");
  }
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
