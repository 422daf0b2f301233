// The running program typed into, timed from outside: bench/program_typing.sh
// (wordbench on a copy of the real start folder under a private Xvfb, real
// words typed letter by letter by xdotool on a Bulgarian keyboard layout at
// the end of a text, the program's utime + stime over the keys). Beside
// each, the same keys in a 50-word text, whose run costs next to nothing
// (the editor's key: input, layout, painting). In a long text with real
// time on, each key is timed to its character on the screen. The memory
// rows read the program's resident memory once a text of varied real
// prose is open and analysed, and again after 1,000 keys of real words.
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

// Resident memory once a text of state.range(0) words of varied real
// prose is open (from the clipboard, real time on: every key runs the
// text) and after 1,000 keys of the real words after it, typed at its
// end, ten a second.
void BM_ProgramTypingMemory(benchmark::State& state) {
  const std::string args = std::to_string(state.range(0)) + " 1000 100 memory varied";
  program_typing(state, args.c_str(),
                 {"first_open_rss_mib", "open_rss_mib", "open_hwm_mib", "keys_rss_mib", "keys_hwm_mib", "cpu_ms_per_key"});
  if (state.error_occurred()) return;
  // The growth over the keys, from the text open.
  const double open = state.counters["open_rss_mib"], typed = state.counters["keys_rss_mib"];
  if (open > 0) state.counters["growth_pct"] = (typed / open - 1) * 100;
  state.counters["words"] = double(state.range(0));
}
BENCHMARK(BM_ProgramTypingMemory)->Arg(5000)->Arg(170000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
