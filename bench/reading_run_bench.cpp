// Reading a text aloud on the real start folder (build/data_real and its
// recorded pack): the main window's "R" over 2,000 words of fortunes-bg.
// Counters: first_sound_ms, from the press to the first word in the WAV
// part (the stress passes, the markup removal and the fast run come first;
// goal under 100 ms), and x_realtime, the seconds of sound per second of
// the whole run (goal at least 50).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "base/shell_state.h"
#include "platform/audio/sound_device.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/startup.h"
#include "shell/windows/main_controls.h"
#include "shell/windows/main_window.h"
#include "speech/player.h"
#include "speech/wav_output.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace p = platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes when the progress line first names token 0: its word has just
// been written.
class FirstWordLabels : public p::MemoryStatusLabels {
 public:
  void set_text(p::Window w, int id, std::u16string_view text) override {
    if (!first && text.substr(0, 2) == u"0/") first = Clock::now();
    p::MemoryStatusLabels::set_text(w, id, text);
  }
  std::optional<Clock::time_point> first;
};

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

void BM_ReadAloudFortunes(benchmark::State& state) {
#ifdef WB_REAL_START_DIR
  const fs::path real = WB_REAL_START_DIR;
#else
  const fs::path real;
#endif
  std::error_code ec;
  const std::string text = fortunes(2100);
  if (real.empty() || !fs::is_directory(real / "alt" / "audio8", ec) || text.empty()) {
    state.SkipWithError("needs build/data_real with its recorded pack and fortunes-bg");
    return;
  }
  testkit::TempDir out;
  LifecycleOptions o;
  o.startup.log = nullptr;
  o.single_instance = false;
  o.startup.start_folder = out.path() / "start";
  fs::copy(real, o.startup.start_folder, fs::copy_options::recursive);
  register_main_window();
  start_wordbench(o);
  FirstWordLabels labels;
  p::set_status_labels(&labels);
  double first_ms = 0, sound_s = 0, wall_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    hBigReRight->set_text(cp1251::to_utf16(cp1251::from_utf8_nearest(text)));
    hBigReRight->set_selection({0, 0});
    hReFocus = hBigReRight;
    p::default_message_box_host().answers.push_back(p::IDNO);  // no playing at the end
    labels.first.reset();
    fs::remove_all(dir_alt / "audio_opus", ec);
    state.ResumeTiming();
    const auto start = Clock::now();
    p::window_host().send(hBig, p::WM_COMMAND, kBigAudioRead, 0);
    const auto end = Clock::now();
    state.PauseTiming();
    if (labels.first) first_ms += std::chrono::duration<double, std::milli>(*labels.first - start).count();
    wall_s += std::chrono::duration<double>(end - start).count();
    for (const auto& e : fs::directory_iterator(dir_alt / "audio_opus"))
      if (e.path().extension() == ".wav") sound_s += double(e.file_size() - kWavHeaderSize) / (2.0 * kWavRate);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["first_sound_ms"] = first_ms / n;
  state.counters["x_realtime"] = wall_s > 0 ? sound_s / wall_s : 0;
  state.counters["sound_s"] = sound_s / n;
  p::set_status_labels(nullptr);
  reset_main_window_state();
}
BENCHMARK(BM_ReadAloudFortunes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
