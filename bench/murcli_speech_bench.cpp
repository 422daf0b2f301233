// Engine overhead of the console tool: 20 KB of Bulgarian text rendered to
// memory through the tool's engine path (voice choice, write loop, chunking,
// markup) against one direct libespeak-ng call on the same text; and the
// murcli program writing a WAV file against the espeak-ng program doing the
// same, with the peak memory of a rendering of about an hour (100 KB of
// text, streamed to the file). The text comes from the fortunes-bg package
// when it is installed, else from a built-in paragraph repeated.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "murcli/espeak_engine.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_choice.h"
#include "murcli/write_loop.h"

namespace wb::murcli {
namespace {

constexpr size_t kTextBytes = 20 * 1024;

std::string bulgarian_text(size_t bytes = kTextBytes) {
  std::string text;
  for (const char* name : {"/usr/share/games/fortunes/bg/bgproverb.u8", "/usr/share/games/fortunes/bg/history.u8"}) {
    std::ifstream in(name);
    std::string line;
    while (text.size() < bytes && std::getline(in, line)) {
      if (line == "%") line = "";
      text += line + "\n";
    }
  }
  const std::string fallback =
      "Добър ден. Това е кратък текст на български език, който се чете от машина. "
      "Всяко изречение носи малко смисъл, но звукът е истински.\n";
  const std::string first = text.empty() ? fallback : text;
  while (text.size() < bytes) text += first;
  text.resize(bytes);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
  return text;
}

void EnginePath(benchmark::State& state) {
  const std::vector<std::u16string> lines = split_lines(utf8_to_utf16(bulgarian_text()));
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  if (!engines.SelectVoice(u"bulgarian", 0, false)) return state.SkipWithError("no Bulgarian voice");
  Options o;
  engines.InitVoice(o);
  RunFlags flags;
  size_t bytes = 0;
  for (auto _ : state) {
    WriteLoopSetup s;
    s.engine = engines.engine();
    s.voice_infos = &engines.voice_infos();
    s.format = engines.EngineFormat;
    s.lines = &lines;
    s.options = &o;
    s.flags = &flags;
    MemoryTarget target;
    std::string error;
    if (!RunWriteLoop(s, target, error)) return state.SkipWithError(error.c_str());
    bytes = target.data.size();
  }
  state.counters["audio_s"] = static_cast<double>(bytes) / engines.EngineFormat.AvgBytesPerSec;
}

int collect(short* samples, int count, espeak_EVENT* events) {
  auto* out = static_cast<std::vector<short>*>(events->user_data);
  if (samples && count > 0) out->insert(out->end(), samples, samples + count);
  return 0;
}

void DirectEspeak(benchmark::State& state) {
  const std::string text = bulgarian_text();
  EspeakEngine starter;
  if (!starter.Start()) return state.SkipWithError("espeak-ng did not start");
  size_t samples = 0;
  for (auto _ : state) {
    espeak_SetSynthCallback(collect);
    espeak_SetVoiceByName("Bulgarian");
    espeak_SetParameter(espeakRATE, espeakRATE_NORMAL, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    std::vector<short> out;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE, nullptr,
                 &out);
    samples = out.size();
  }
  state.counters["audio_s"] = static_cast<double>(samples) / 22050.0;
}

// Runs a program to its end; its peak resident memory in KB (VmHWM of its
// own address space, read while it runs), or -1 when it fails.
long run_program(std::vector<std::string> args) {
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
  while (waitpid(pid, &status, WNOHANG) == 0) {
    std::ifstream in(status_file);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::stol(line.substr(6)));
    usleep(2000);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return peak;
}

std::string text_file(size_t bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / ("murcli_bench_" + std::to_string(bytes) + ".txt")).string();
  std::ofstream(path) << "\xEF\xBB\xBF" << bulgarian_text(bytes);
  return path;
}

void MurcliWav(benchmark::State& state) {
  const std::string text = text_file(static_cast<size_t>(state.range(0)));
  const std::string wav = std::filesystem::temp_directory_path() / "murcli_bench.wav";
  long peak = 0;
  for (auto _ : state) {
    peak = run_program({MURCLI_PROGRAM, "-n", "bulgarian", "-f", text, "-w", wav});
    if (peak < 0) return state.SkipWithError("murcli failed");
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["audio_s"] = static_cast<double>(std::filesystem::file_size(wav) - 44) / 44100.0;
}

void EspeakWav(benchmark::State& state) {
  const std::string text = text_file(static_cast<size_t>(state.range(0)));
  const std::string wav = std::filesystem::temp_directory_path() / "espeak_bench.wav";
  long peak = 0;
  for (auto _ : state) {
    peak = run_program({"espeak-ng", "-v", "bg", "-f", text, "-w", wav});
    if (peak < 0) return state.SkipWithError("espeak-ng failed (is it installed?)");
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["audio_s"] = static_cast<double>(std::filesystem::file_size(wav) - 44) / 44100.0;
}

BENCHMARK(EnginePath)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MurcliWav)->Arg(20 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EspeakWav)->Arg(20 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(DirectEspeak)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
