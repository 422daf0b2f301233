// The running program's processor time per key typed into the main window,
// timed from outside: bench/program_typing.sh (wordbench on a copy of the
// real start folder under a private Xvfb, keys typed by xdotool on a
// Bulgarian keyboard layout at the end of a 5,000-word text, the
// program's utime + stime over the keys). Beside it, the same keys in a
// 50-word text, whose run costs next to nothing (the editor's key: input,
// layout, painting), and real words typed letter by letter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#ifndef WB_PROGRAM_TYPING
#define WB_PROGRAM_TYPING ""
#define WB_BUILD_DIR ""
#endif

namespace {

// "name=value" pairs of the script's last line.
std::map<std::string, double> figures_of(const std::string& line) {
  std::map<std::string, double> out;
  std::istringstream in(line);
  for (std::string pair; in >> pair;) {
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) continue;
    out[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
  }
  return out;
}

void BM_ProgramTyping(benchmark::State& state) {
  const std::string cmd = std::string("'") + WB_PROGRAM_TYPING + "' '" + WB_BUILD_DIR + "' 5000 30 150";
  std::string last;
  double load = 0;
  for (auto _ : state) {
    if (getloadavg(&load, 1) != 1) load = -1;
    std::FILE* out = popen(cmd.c_str(), "r");
    if (!out) return state.SkipWithError("bench/program_typing.sh did not start");
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) last = buf;
    if (pclose(out) != 0) return state.SkipWithError("bench/program_typing.sh failed (its reason is above)");
  }
  const auto figures = figures_of(last);
  for (const char* name : {"cpu_ms_per_key", "small_text_cpu_ms_per_key", "real_words_cpu_ms_per_key"}) {
    const auto it = figures.find(name);
    if (it == figures.end()) return state.SkipWithError("bench/program_typing.sh printed no figures");
    state.counters[name] = it->second;
  }
  state.counters["load"] = load;
}
BENCHMARK(BM_ProgramTyping)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
