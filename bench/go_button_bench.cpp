// The dictionary window's "Go" button pressed on a copy of the real start
// folder (build/data_real) on the in-memory window host, over an input file
// of 10,000 words of English prose (the licence texts every Debian system
// carries):
//
// BM_GoCancelledHalfWay: Cancel is pressed once 5,000 words are looked up;
// the run must stop there and leave no report file and no temporary beside
// the input file (the benchmark fails otherwise).
// BM_GoToTheEnd: the whole run, the two report files saved; words per
// second of the button press (goal: 5,000 or more).
//
// Figures taken while the machine is busy are no figures: see the load.
#include <benchmark/benchmark.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "bench/quiet_stderr.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/curation/batch_run_command.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace p = platform;
namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

constexpr long kWords = 10'000;

struct World {
  testkit::TempDir dir;
  fs::path input;
  bool ready = false;

  World() {
    if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) return;
    std::string prose;
    for (const char* name : {"GPL-3", "Apache-2.0", "MPL-2.0", "GPL-2", "LGPL-3"}) {
      std::ifstream in(fs::path("/usr/share/common-licenses") / name, std::ios::binary);
      prose.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    long words = 0;
    bool in_word = false;
    size_t end = 0;
    for (; end < prose.size(); ++end) {
      const bool letter = std::isalnum(static_cast<unsigned char>(prose[end])) != 0;
      if (letter && !in_word && ++words > kWords) break;
      in_word = letter;
    }
    if (words < kWords) return;
    input = dir.path() / "texts" / "licences.txt";
    fs::create_directories(input.parent_path());
    std::ofstream(input, std::ios::binary) << prose.substr(0, end);
    // A copy: the program writes its logs into the start folder.
    const fs::path start = dir.path() / "start";
    fs::copy(WB_REAL_START_DIR, start, fs::copy_options::recursive);
    register_main_window();
    register_dictionary_window();
    LifecycleOptions o;
    o.startup.start_folder = start;
    o.startup.log = nullptr;
    o.single_instance = false;
    {
      QuietStderr quiet;
      start_wordbench(o);
    }
    ready = hMain != 0 && hAddReShort != nullptr && hAddReInputFile != nullptr;
  }
};

World& world() {
  static World w;
  return w;
}

fs::path report(const char* ending) { return fs::path(world().input.string() + ending); }

// Presses "Go" with the input file; `stop_at` (0: never) presses Cancel
// once the status line shows that many words of the dictionary pass.
void press_go(long stop_at) {
  p::MemoryWindowHost& windows = p::default_window_host();
  p::default_message_box_host().answers.push_back(p::IDYES);
  hAddReShort->set_text(u"");
  hAddReInputFile->set_text(cp1251::utf8_to_utf16(world().input.string()));
  p::FakeClock clock;
  p::MemoryEventPump& pump = p::default_event_pump();
  const std::u16string mark = u"dictionary " + cp1251::to_utf16(std::to_string(stop_at)) + u" of";
  std::function<void()> watch;
  if (stop_at > 0) {
    p::set_clock(&clock);
    watch = [&] {
      clock.advance_us(20'000);
      if (windows.item_text(hMain, kAddLabel).find(mark) != std::u16string::npos) {
        windows.command(hMain, kAddCancel);
        return;
      }
      pump.post(watch);
    };
    pump.post(watch);
  }
  windows.command(hMain, kAddDefine);
  pump.clear();
  p::set_clock(nullptr);
}

bool nothing_beside_input() {
  for (const fs::directory_entry& e : fs::directory_iterator(world().input.parent_path()))
    if (e.path() != world().input) return false;
  return true;
}

void BM_GoCancelledHalfWay(benchmark::State& state) {
  if (!world().ready) {
    state.SkipWithError("no start folder from Debian data (build/data_real) or no licence texts");
    return;
  }
  bool clean = true;
  for (auto _ : state) {
    press_go(kWords / 2);
    clean &= nothing_beside_input() && fg_batch_running == 0;
  }
  const std::string status = cp1251::utf16_to_utf8(p::default_window_host().item_text(hMain, kAddLabel));
  if (!clean || status.find("cancelled") == std::string::npos)
    state.SkipWithError(("a report or temporary was left, or no cancel: " + status).c_str());
}
BENCHMARK(BM_GoCancelledHalfWay)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GoToTheEnd(benchmark::State& state) {
  if (!world().ready) {
    state.SkipWithError("no start folder from Debian data (build/data_real) or no licence texts");
    return;
  }
  for (auto _ : state) press_go(0);
  if (!fs::exists(report(".result_bg.txt")) || !fs::exists(report(".result.txt")))
    state.SkipWithError("the reports were not saved");
  state.counters["words_per_s"] =
      benchmark::Counter(double(kWords) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["report_bytes"] = double(fs::file_size(report(".result_bg.txt")));
  fs::remove(report(".result_bg.txt"));
  fs::remove(report(".result.txt"));
}
BENCHMARK(BM_GoToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
