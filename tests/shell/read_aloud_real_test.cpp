// Reading aloud on the start folder users run (build/data_real, with the
// recorded pack made at set-up): the main window's "R" button reads over
// 2,000 words of real Bulgarian text (fortunes-bg) into a WAV file that sox
// finds long enough and not silent, with no "Oops!" box: the pack holds
// every key the readers ask for by name; the Modules menu offers the
// prepared reading text. Skipped, with the reason, where the folder, the
// texts or sox are missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/audio/sound_device.h"
#include "platform/message_box.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/startup.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "speech/player.h"
#include "speech/reading_run.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// The first `words` words of the fortunes (the "%" lines dropped).
std::string fortunes(size_t words) {
  std::ifstream in("/usr/share/games/fortunes/bg/bgauthors.u8", std::ios::binary);
  std::string text, line;
  size_t count = 0;
  while (count < words && std::getline(in, line)) {
    if (line == "%") continue;
    text += line + "\n";
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] != ' ' && line[i] != '\t' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) ++count;
  }
  return count >= words ? text : std::string();
}

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* f = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  return out;
}

class SilentDevice : public audio::SoundDevice {
 public:
  bool Open(const audio::WaveFormat&, std::string&) override { return true; }
  bool Play(std::span<const uint8_t> b, std::string&) override {
    played += b.size();
    return true;
  }
  void Drain() override {}
  void Flush() override {}
  size_t played = 0;
};

TEST(ReadAloudReal, TwoThousandWordsOfFortunesBecomeAWavThatSoxHears) {
  const fs::path real = testkit::real_start_folder("alt/audio8");
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::string text = fortunes(2100);
  if (text.empty()) GTEST_SKIP() << "fortunes-bg is not installed";
  if (run("command -v sox").empty()) GTEST_SKIP() << "sox is not installed";
  testkit::TempDir out;
  LifecycleOptions o = testkit::quiet_start();
  o.startup.start_folder = out.path() / "start";
  testkit::copy_start_folder(real, o.startup.start_folder);
  register_main_window();
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);
  ASSERT_NE(hBigReRight, nullptr);
  // Its stress lists reach the prepared reading text from the Modules menu.
  bool reading_text = false;
  for (const p::MenuItem& m : p::default_window_host().menu_bar(hBig))
    for (const p::MenuItem& item : m.items)
      reading_text = reading_text || item.caption == u"Подготви текста за превръщане в говор (TTS)";
  EXPECT_TRUE(reading_text);
  SilentDevice device;
  set_speech_sound_device(&device);
  hBigReRight->set_text(cp1251::to_utf16(cp1251::from_utf8_nearest(text)));
  // The run that followed the change left no word selected: the whole
  // text is read.
  EXPECT_EQ(hBigReRight->get_selection().cpMin, hBigReRight->get_selection().cpMax);
  hReFocus = hBigReRight;
  p::default_message_box_host().clear();
  p::window_host().send(hBig, p::WM_COMMAND, kBigAudioRead, 0);
  for (const auto& box : p::default_message_box_host().calls)
    EXPECT_NE(box.caption, u"Oops!") << cp1251::utf16_to_utf8(box.text);
  const fs::path folder = dir_alt / "audio_opus";
  fs::path wav;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".wav" && (wav.empty() || e.file_size() > fs::file_size(wav))) wav = e.path();
  ASSERT_FALSE(wav.empty());
  ASSERT_EQ(wav.string().find('\''), std::string::npos);  // quoted for the shell below
  const double seconds = std::stod("0" + run("sox --i -D '" + wav.string() + "'"));
  std::cout << wav.filename() << ": " << seconds << " s\n";
  // 2,000 words at well under 10 a second.
  EXPECT_GT(seconds, 200.0);
  const std::string stat = run("sox '" + wav.string() + "' -n stat 2>&1");
  const size_t at = stat.find("RMS     amplitude:");
  ASSERT_NE(at, std::string::npos) << stat;
  EXPECT_GT(std::stod(stat.substr(at + 18)), 0.001) << stat;
  // The closing question was answered yes: the part went to the device.
  EXPECT_EQ(device.played, fs::file_size(wav) - 46);
  set_speech_sound_device(nullptr);
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
