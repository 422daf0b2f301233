// Start-up of the windowed program on the offscreen platform, from process
// start to the first window (the splash, shown before the data loads) and
// to the edition's windows (after all of it has loaded), on the store
// benchmark's real-size start folder and on a copy of the start folder
// built from Debian's data (the one users run); each step's share of the
// start-up. Every iteration starts the program afresh (--quit-after-start).
// Beside it, in the same run: `cat` of the files the start reads
// (start_files.h; plain_read_ms), which no start-up that loads them can
// beat. The first start on a copy makes its images; the figures are of the
// starts after it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/start_files.h"
#include "bench/store_data.h"
#include "tests/kit/temp_dir.h"

namespace {

struct Run {
  double wall_ms = 0, first_window_ms = 0, windows_ms = 0, startup_ms = 0;
  std::map<std::string, double> step_ms;
  bool ok = false;
};

Run start_once(const std::string& folder, const std::string& runtime) {
  Run r;
  std::string cmd = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + runtime + "' '" + WB_WORDBENCH + "' '" +
                    folder + "' --quit-after-start --boxes-to-stderr 2>/dev/null";
  auto t0 = std::chrono::steady_clock::now();
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    char name[256];
    double ms = 0, share = 0;
    if (std::sscanf(line, "step %255[^0-9] %lf ms %lf%%", name, &ms, &share) == 3) {
      std::string n(name);
      while (!n.empty() && n.back() == ' ') n.pop_back();
      r.step_ms[n] = ms;
    } else if (std::sscanf(line, "first window shown after %lf ms; windows shown after %lf ms; start-up %lf ms",
                           &r.first_window_ms, &r.windows_ms, &r.startup_ms) == 3) {
      r.ok = true;
    }
  }
  int status = ::pclose(p);
  r.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.ok = r.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// `cat` of the files the start reads, from exec to exit, in milliseconds.
double plain_read_ms(const std::filesystem::path& folder) {
  std::string cmd = "cat";
  for (const std::filesystem::path& f : wb::bench::start_read_files(folder)) cmd += " '" + f.string() + "'";
  cmd += " >/dev/null";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(cmd.c_str());
  benchmark::DoNotOptimize(status);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void start_to_windows(benchmark::State& state, const std::filesystem::path& folder) {
  wb::testkit::TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  Run sum;
  double read_ms = 0;
  int n = 0;
  (void)start_once(folder.string(), runtime.path().string());  // makes the folder's images
  for (auto _ : state) {
    Run r = start_once(folder.string(), runtime.path().string());
    if (!r.ok) {
      state.SkipWithError("wordbench did not start");
      return;
    }
    state.SetIterationTime(r.windows_ms / 1000.0);
    read_ms += plain_read_ms(folder);
    sum.first_window_ms += r.first_window_ms;
    sum.windows_ms += r.windows_ms;
    sum.startup_ms += r.startup_ms;
    sum.wall_ms += r.wall_ms;
    for (auto& [k, v] : r.step_ms) sum.step_ms[k] += v;
    ++n;
  }
  if (n == 0) return;
  state.counters["first_window_ms"] = sum.first_window_ms / n;
  state.counters["windows_ms"] = sum.windows_ms / n;
  state.counters["process_wall_ms"] = sum.wall_ms / n;
  state.counters["plain_read_ms"] = read_ms / n;
  for (auto& [k, v] : sum.step_ms) {
    std::string key = "pct " + k;
    state.counters[key] = 100.0 * v / sum.startup_ms;
  }
}

void BM_start_to_windows(benchmark::State& state) {
  auto& d = wb::benchdata::store_data();
  d.data.setting("SPELL_CHECKER", "1").write_settings();
  start_to_windows(state, d.data.start_dir());
}

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

// The start folder built from Debian's data, copied (the program writes
// into its start folder), with its own settings.
void BM_start_to_windows_real_folder(benchmark::State& state) {
  const char* env = std::getenv("WB_REAL_START_DIR");
  const std::filesystem::path from = env && *env ? env : WB_REAL_START_DIR;
  std::error_code ec;
  if (from.empty() || !std::filesystem::exists(from / "settings.txt", ec))
    return state.SkipWithError("no start folder built from Debian data");
  static wb::testkit::TempDir copy;
  static const bool copied = [&] {
    std::filesystem::copy(from, copy.path(), std::filesystem::copy_options::recursive, ec);
    return !ec;
  }();
  if (!copied) return state.SkipWithError("the start folder could not be copied");
  start_to_windows(state, copy.path());
}
BENCHMARK(BM_start_to_windows_real_folder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_start_to_windows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
