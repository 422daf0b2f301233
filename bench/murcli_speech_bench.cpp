// Engine overhead of the console tool: 20 KB of Bulgarian text rendered to
// memory through the tool's engine path (voice choice, write loop, chunking,
// markup) against direct libespeak-ng calls on the same text; and the
// murcli program writing a WAV file against the espeak-ng program doing the
// same, with the peak memory of a rendering of about an hour (100 KB of
// text, streamed to the file). Each pair runs interleaved in one benchmark
// (the two sides in turn, the first one alternating), so that both see the
// same machine; its figure is milliseconds per second of audio of each
// side, and their ratio. The text is varied real text (bench_text.h:
// fortunes-bg, the message catalogues, the converted dictionary) without
// blank lines, at which the espeak-ng program pauses and murcli does not:
// both sides speak the same words and their audio is about as long
// ("audio_ratio" shows how close).
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/paired_rounds.h"
#include "murcli/espeak_engine.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_choice.h"
#include "murcli/write_loop.h"

namespace wb::murcli {
namespace {

constexpr size_t kTextBytes = 20 * 1024;

// Up to `bytes` of the varied real text in UTF-8, whole lines, no blank one.
std::string bulgarian_text(size_t bytes = kTextBytes) {
  static const std::string all = cp1251::to_utf8(wb::bench::varied_bulgarian_1251(200'000, "\n"));
  if (all.size() <= bytes) return all;
  return all.substr(0, all.rfind('\n', bytes) + 1);
}

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Both sides of a pair: time and audio seconds of their last runs.
struct Side {
  double ms = 0, audio_s = 0;
  long peak_kb = 0;
};

void report_pair(benchmark::State& state, const Side& ours, const Side& peer, int runs) {
  const double ours_per = ours.ms / runs / ours.audio_s, peer_per = peer.ms / runs / peer.audio_s;
  state.counters["ms_per_audio_s"] = ours_per;
  state.counters["peer_ms_per_audio_s"] = peer_per;
  state.counters["ratio"] = ours_per / peer_per;
  state.counters["audio_s"] = ours.audio_s;
  state.counters["audio_ratio"] = ours.audio_s / peer.audio_s;
}

// The tool's engine path over the lines: bytes of audio made.
struct EnginePathRun {
  std::vector<std::u16string> lines = split_lines(utf8_to_utf16(bulgarian_text()));
  EngineSet engines{std::make_unique<EspeakEngine>(), nullptr, nullptr};
  Options o;
  RunFlags flags;
  bool ready = false;
  EnginePathRun() {
    ready = engines.SelectVoice(u"bulgarian", 0, false);
    if (ready) engines.InitVoice(o);
  }
  // Seconds of audio, or -1 with `error` set.
  double run(std::string& error) {
    WriteLoopSetup s;
    s.engine = engines.engine();
    s.voice_infos = &engines.voice_infos();
    s.format = engines.EngineFormat;
    s.lines = &lines;
    s.options = &o;
    s.flags = &flags;
    MemoryTarget target;
    if (!RunWriteLoop(s, target, error)) return -1;
    return static_cast<double>(target.data.size()) / engines.EngineFormat.AvgBytesPerSec;
  }
};

int collect(short* samples, int count, espeak_EVENT* events) {
  auto* out = static_cast<std::vector<short>*>(events->user_data);
  if (samples && count > 0) out->insert(out->end(), samples, samples + count);
  return 0;
}

// One direct libespeak-ng call on the same text: seconds of audio.
double direct_espeak(const std::string& text) {
  espeak_SetSynthCallback(collect);
  espeak_SetVoiceByName("Bulgarian");
  espeak_SetParameter(espeakRATE, espeakRATE_NORMAL, 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  std::vector<short> out;
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &out);
  return static_cast<double>(out.size()) / 22050.0;
}

// The engine path and the direct calls in turn.
void EnginePair(benchmark::State& state) {
  static EnginePathRun path;
  if (!path.ready) return state.SkipWithError("no Bulgarian voice");
  const std::string text = bulgarian_text();
  Side ours, peer;
  int runs = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool ours_now = (k == 0) == (runs % 2 == 0);
      const auto t0 = std::chrono::steady_clock::now();
      std::string error;
      const double audio = ours_now ? path.run(error) : direct_espeak(text);
      if (audio < 0) return state.SkipWithError(error.c_str());
      Side& side = ours_now ? ours : peer;
      side.ms += ms_since(t0);
      side.audio_s = audio;
    }
    ++runs;
    state.SetIterationTime(ours.ms / 1000.0 / runs);
  }
  report_pair(state, ours, peer, runs);
}

// Runs a program to its end; its peak resident memory in KB (VmHWM of its
// own address space, read while it runs), or -1 when it fails; `cpu_s` its
// user and system time.
long run_program(std::vector<std::string> args, double& cpu_s) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  long peak = 0;
  int status = 0;
  const std::string status_file = "/proc/" + std::to_string(pid) + "/status";
  struct rusage usage {};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    std::ifstream in(status_file);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::stol(line.substr(6)));
    usleep(2000);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  cpu_s = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return peak;
}

std::string text_file(size_t bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / ("murcli_bench_" + std::to_string(bytes) + ".txt")).string();
  std::ofstream(path) << "\xEF\xBB\xBF" << bulgarian_text(bytes);
  return path;
}

double wav_seconds(const std::string& wav) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(wav, ec);
  return ec || size < 44 ? 0 : static_cast<double>(size - 44) / 44100.0;
}

// The murcli program and the espeak-ng program writing a WAV file of the
// same text, in rounds (paired_rounds.h): wall time per audio second, and
// CPU time ("cpu_ratio": the median of the rounds' CPU ratios), which the
// machine's other work moves less.
void WavPair(benchmark::State& state) {
  const std::string text = text_file(static_cast<size_t>(state.range(0)));
  const std::string ours_wav = std::filesystem::temp_directory_path() / "murcli_bench.wav";
  const std::string peer_wav = std::filesystem::temp_directory_path() / "espeak_bench.wav";
  wb::bench::PairedRounds wall;
  std::vector<double> cpu_ratios;
  Side ours, peer;
  for (auto _ : state) {
    double per_audio_s[2] = {0, 0}, cpu[2] = {0, 0};  // murcli, espeak-ng
    for (int k = 0; k < 2; ++k) {
      const bool ours_now = (k == 0) == (wall.ours.size() % 2 == 0);
      const auto t0 = std::chrono::steady_clock::now();
      double cpu_s = 0;
      const long peak = ours_now ? run_program({MURCLI_PROGRAM, "-n", "bulgarian", "-f", text, "-w", ours_wav}, cpu_s)
                                 : run_program({"espeak-ng", "-v", "bg", "-f", text, "-w", peer_wav}, cpu_s);
      if (peak < 0) return state.SkipWithError(ours_now ? "murcli failed" : "espeak-ng failed (is it installed?)");
      Side& side = ours_now ? ours : peer;
      side.ms = ms_since(t0);
      side.peak_kb = std::max(side.peak_kb, peak);
      side.audio_s = wav_seconds(ours_now ? ours_wav : peer_wav);
      per_audio_s[ours_now ? 0 : 1] = side.ms / side.audio_s;
      cpu[ours_now ? 0 : 1] = cpu_s / side.audio_s;
    }
    wall.add(per_audio_s[0], per_audio_s[1]);
    if (cpu[1] > 0) cpu_ratios.push_back(cpu[0] / cpu[1]);
    state.SetIterationTime(ours.ms / 1000.0);
  }
  wall.report(state, "ms_per_audio_s");
  state.counters["cpu_ratio"] = wb::bench::median(cpu_ratios);
  state.counters["audio_s"] = ours.audio_s;
  state.counters["audio_ratio"] = ours.audio_s / peer.audio_s;
  state.counters["peak_MB"] = static_cast<double>(ours.peak_kb) / 1024.0;
  state.counters["peer_peak_MB"] = static_cast<double>(peer.peak_kb) / 1024.0;
}

BENCHMARK(EnginePair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(WavPair)->Arg(20 * 1024)->Arg(100 * 1024)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
