// The console tool's run from its options to the first engine call for a
// one-line text, the whole program from its start to the line's first
// audio sample on a pipe (beside the espeak-ng program writing the same
// line's audio to a pipe, in turn), and the decoding with charset
// detection of up to 10 MB of varied real text (bench_text.h) in several
// encodings, beside the plain read of the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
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

struct FirstSample {
  bool ok = false;
  std::string audio;    // the samples, past the header
  double first_ms = 0;  // spawn to the first sample byte read from the pipe
  double whole_ms = 0;  // spawn to the program's end
};

// Reads from fd until `count` more bytes have come (false at the end first).
bool read_bytes(int fd, size_t count, std::string& into) {
  char buffer[4096];
  while (count > 0) {
    const ssize_t n = read(fd, buffer, std::min(count, sizeof buffer));
    if (n <= 0) return false;
    into.append(buffer, static_cast<size_t>(n));
    count -= static_cast<size_t>(n);
  }
  return true;
}

uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// Reads a WAV stream's header up to its data, then its first sample byte
// (into audio).
bool read_to_first_sample(int fd, std::string& audio) {
  std::string bytes;
  if (!read_bytes(fd, 12, bytes) || bytes.compare(0, 4, "RIFF") != 0) return false;
  while (true) {
    const size_t at = bytes.size();
    if (!read_bytes(fd, 8, bytes)) return false;
    if (bytes.compare(at, 4, "data") == 0) break;
    if (!read_bytes(fd, le32(bytes, at + 4) + (le32(bytes, at + 4) & 1), bytes)) return false;
  }
  return read_bytes(fd, 1, audio);
}

// Starts a program with its standard output on a pipe and times the first
// audio sample read from it and the whole run (the rest is read and thrown
// away); messages on standard error are thrown away. The locale is C, so
// that both speak with the same voice whatever the caller's.
FirstSample time_first_sample(const char* program, std::vector<std::string> args) {
  FirstSample result;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string c_locale = "LC_ALL=C.UTF-8";
  std::vector<char*> env{c_locale.data()};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 7) != "LC_ALL=") env.push_back(*e);
  env.push_back(nullptr);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  const auto ms_since_start = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  bool sample = false;
  if (spawned == 0) {
    sample = read_to_first_sample(pipe_ends[0], result.audio);
    result.first_ms = ms_since_start();
    char rest[65536];
    for (ssize_t n; (n = read(pipe_ends[0], rest, sizeof rest)) > 0;) result.audio.append(rest, static_cast<size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  const bool ended = spawned == 0 && waitpid(pid, &status, 0) == pid;
  result.whole_ms = ms_since_start();
  result.ok = sample && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// The whole program from its start to the first sample of the line's audio
// on a pipe (murcli -t LINE -o), in turn with the espeak-ng program
// speaking the same line with the same voice to a pipe (--stdout), the
// first of the two alternating; both must give the same samples. The time is murcli's median; the counters
// peer_ms the espeak-ng program's median, ratio the median of the rounds'
// ratios (ratio_low, ratio_high their spread), whole_ms and peer_whole_ms
// the medians of the whole runs (to each one's exit).
void BM_ProgramStartToFirstEngineCall(benchmark::State& state) {
  const std::string line = "Hello world, this is one line.";
  wb::bench::PairedRounds rounds, whole;
  for (auto _ : state) {
    FirstSample runs[2];  // murcli, espeak-ng
    for (int k = 0; k < 2; ++k) {
      const bool ours_now = (k == 0) == (rounds.ours.size() % 2 == 0);
      runs[ours_now ? 0 : 1] = ours_now ? time_first_sample(MURCLI_PROGRAM, {"murcli", "-t", line, "-o"})
                                        : time_first_sample("espeak-ng", {"espeak-ng", "-v", "en", "--stdout", line});
      if (!runs[ours_now ? 0 : 1].ok)
        return state.SkipWithError(ours_now ? "murcli gave no audio" : "espeak-ng gave no audio");
    }
    if (runs[0].audio != runs[1].audio) return state.SkipWithError("murcli and espeak-ng gave different audio");
    rounds.add(runs[0].first_ms, runs[1].first_ms);
    whole.add(runs[0].whole_ms, runs[1].whole_ms);
    state.SetIterationTime(runs[0].first_ms / 1000.0);
  }
  rounds.report(state, "ms");
  state.counters["whole_ms"] = wb::bench::median(whole.ours);
  state.counters["peer_whole_ms"] = wb::bench::median(whole.peer);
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
