// Start-up of the windowed program on the offscreen platform, from process
// start to the first window and to the edition's windows, on the store
// benchmark's real-size start folder; each step's share of the start-up.
// Every iteration starts the program afresh (--quit-after-start).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

void BM_start_to_windows(benchmark::State& state) {
  auto& d = wb::benchdata::store_data();
  d.data.setting("SPELL_CHECKER", "1").write_settings();
  wb::testkit::TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  Run sum;
  int n = 0;
  for (auto _ : state) {
    Run r = start_once(d.data.start_dir().string(), runtime.path().string());
    if (!r.ok) {
      state.SkipWithError("wordbench did not start");
      return;
    }
    state.SetIterationTime(r.windows_ms / 1000.0);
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
  for (auto& [k, v] : sum.step_ms) {
    std::string key = "pct " + k;
    state.counters[key] = 100.0 * v / sum.startup_ms;
  }
}
BENCHMARK(BM_start_to_windows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
