// The console tool's run from its options to the first engine call for a
// one-line text (the whole program beside the espeak-ng program started on
// the same line with no sound, in turn), and the decoding with charset
// detection of up to 10 MB of varied real text (bench_text.h) in several
// encodings, beside the plain read of the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/paired_rounds.h"
#include "murcli/input_checks.h"
#include "murcli/main_flow.h"
#include "murcli/text_input.h"
#include "murcli/unicode_text.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

class FirstCallEngines : public NoEngines {
 public:
  bool SelectVoice(const std::u16string&, int32_t, bool) override { return true; }
  bool InitVoice(Options&) override { return true; }
  bool Render(const RenderRequest& r) override { return !r.lines->empty(); }
};

void BM_StartupToFirstEngineCall(benchmark::State& state) {
  testkit::TempDir dir;
  FirstCallEngines engines;
  for (auto _ : state) {
    std::ostringstream out;
    RunContext c;
    c.args = {"-t", "Hello world, this is one line."};
    c.program_path = (dir.path() / "murcli").string();
    c.out = &out;
    c.engines = &engines;
    benchmark::DoNotOptimize(Main(c));
  }
}
BENCHMARK(BM_StartupToFirstEngineCall)->Unit(benchmark::kMicrosecond);

// Starts a program with its output thrown away and waits for its end;
// false when it cannot be started or fails.
bool run_quietly(const char* program, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

// The whole program: process start, options, input, the first engine call
// (which, without engines, ends the run) and the exit; in turn with the
// espeak-ng program given the same line and told to make no sound (-q):
// its start, voice and the text's analysis. The time is murcli's median
// run; the counter peer_ms the espeak-ng program's, ratio the median of the
// rounds' ratios (ratio_low, ratio_high their spread).
void BM_ProgramStartToFirstEngineCall(benchmark::State& state) {
  const std::string line = "Hello world, this is one line.";
  wb::bench::PairedRounds rounds;
  for (auto _ : state) {
    double ms[2] = {0, 0};  // murcli, espeak-ng
    for (int k = 0; k < 2; ++k) {
      const bool ours_now = (k == 0) == (rounds.ours.size() % 2 == 0);
      const auto t0 = std::chrono::steady_clock::now();
      const bool ok = ours_now ? run_quietly(MURCLI_PROGRAM, {"murcli", "-t", line})
                               : run_quietly("espeak-ng", {"espeak-ng", "-q", line});
      if (!ok) return state.SkipWithError(ours_now ? "murcli cannot be started" : "espeak-ng cannot be started");
      ms[ours_now ? 0 : 1] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    rounds.add(ms[0], ms[1]);
    state.SetIterationTime(ms[0] / 1000.0);
  }
  rounds.report(state, "ms");
}
BENCHMARK(BM_ProgramStartToFirstEngineCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr size_t kInputBytes = 10 * 1024 * 1024;

// Argument: 0 windows-1251, 1 UTF-8 without mark, 2 UTF-16 LE without mark, 3 KOI8-R.
void BM_DecodeAndDetect(benchmark::State& state) {
  std::u16string text = cp1251::to_utf16(wb::bench::varied_bulgarian_1251());
  if (text.size() > kInputBytes) text.resize(kInputBytes);
  std::string bytes;
  switch (state.range(0)) {
    case 0: bytes = text_to_code_page(text, "windows-1251"); break;
    case 1: bytes = utf16_to_utf8(text); break;
    case 2:
      for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      break;
    default: bytes = text_to_code_page(text, "KOI8-R"); break;
  }
  bytes.resize(std::min(bytes.size(), kInputBytes) & ~size_t(1));
  testkit::TempDir dir;
  const std::string path = dir.write("input.txt", bytes).string();
  for (auto _ : state) {
    if (state.range(1)) {
      benchmark::DoNotOptimize(read_file(path).size());
      continue;
    }
    std::u16string decoded;
    if (ReadInputFile(path, {}, decoded) != ReadStatus::ok) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
// Second argument 1: the plain read of the same file.
BENCHMARK(BM_DecodeAndDetect)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
