// The console tool's run from its options to the first engine call for a
// one-line text, and the decoding with charset detection of a 10 MB input
// file in several encodings.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>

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

// The whole program: process start, options, input, the first engine call
// (which, without engines, ends the run) and the exit.
void BM_ProgramStartToFirstEngineCall(benchmark::State& state) {
  const char* program = MURCLI_PROGRAM;
  char arg0[] = "murcli", t[] = "-t", text[] = "Hello world, this is one line.";
  char* argv[] = {arg0, t, text, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("murcli cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_ProgramStartToFirstEngineCall)->Unit(benchmark::kMillisecond);

const std::u16string kParagraph =
    u"Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный — пора, красавица, проснись: "
    u"открой сомкнуты негой взоры навстречу северной Авроры, звездою севера явись!\r\n";

// Argument: 0 windows-1251, 1 UTF-8 without mark, 2 UTF-16 LE without mark, 3 KOI8-R.
void BM_DecodeAndDetect(benchmark::State& state) {
  std::u16string text;
  while (text.size() < 10 * 1024 * 1024) text += kParagraph;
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
  bytes.resize(10 * 1024 * 1024 - (bytes.size() % 2));
  testkit::TempDir dir;
  const std::string path = dir.write("input.txt", bytes).string();
  for (auto _ : state) {
    std::u16string decoded;
    if (ReadInputFile(path, {}, decoded) != ReadStatus::ok) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeAndDetect)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
