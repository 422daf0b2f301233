// The running program typed into, timed from outside: bench/program_typing.sh
// (wordbench on a copy of the real start folder under a private Xvfb, real
// words typed letter by letter by xdotool on a Bulgarian keyboard layout at
// the end of a text, the program's utime + stime over the keys). Beside
// each, the same keys in a 50-word text, whose run costs next to nothing
// (the editor's key: input, layout, painting). In a long text with real
// time on, each key is timed to its character on the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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

// Runs the script with WORDS KEYS DELAY MODE [TEXT] and sets its figures as
// counters.
void program_typing(benchmark::State& state, const char* args, std::initializer_list<const char*> names) {
  const std::string cmd = std::string("'") + WB_PROGRAM_TYPING + "' '" + WB_BUILD_DIR + "' " + args;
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
  for (const char* name : names) {
    const auto it = figures.find(name);
    if (it == figures.end()) return state.SkipWithError("bench/program_typing.sh printed no figures");
    state.counters[name] = it->second;
  }
  state.counters["load"] = load;
}

// Real words at the end of 5,000 words of the sayings, real time on: each
// key runs the text.
void BM_ProgramTyping(benchmark::State& state) {
  program_typing(state, "5000 30 150 on",
                 {"cpu_ms_per_key", "small_text_cpu_ms_per_key", "a_keys_cpu_ms_per_key"});
}
BENCHMARK(BM_ProgramTyping)->Unit(benchmark::kSecond)->Iterations(1);

// Real words at the end of 200,000 words of varied real prose, real time
// off (the text opened as a file): a key runs nothing.
void BM_ProgramTypingLongOff(benchmark::State& state) {
  program_typing(state, "200000 30 150 off varied", {"cpu_ms_per_key", "small_text_cpu_ms_per_key"});
}
BENCHMARK(BM_ProgramTypingLongOff)->Unit(benchmark::kSecond)->Iterations(1);

// Real words at the end of 200,000 words of varied real prose, real time
// on, 10 keys a second: each key to its character on the screen, and the
// final text's report.
void BM_ProgramTypingLongOn(benchmark::State& state) {
  program_typing(state, "200000 20 100 latency varied",
                 {"key_to_screen_median_ms", "key_to_screen_max_ms", "keys_over_2s", "final_report_ms", "cpu_ms_per_key",
                  "first_change_median_ms"});
}
BENCHMARK(BM_ProgramTypingLongOn)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
