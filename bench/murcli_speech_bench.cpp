// Engine overhead of the console tool: 20 KB of Bulgarian text rendered to
// memory through the tool's engine path (voice choice, write loop, chunking,
// markup) against one direct libespeak-ng call on the same text. The text
// comes from the fortunes-bg package when it is installed, else from a
// built-in paragraph repeated.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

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

std::string bulgarian_text() {
  std::string text;
  for (const char* name : {"/usr/share/games/fortunes/bg/bgproverb.u8", "/usr/share/games/fortunes/bg/history.u8"}) {
    std::ifstream in(name);
    std::string line;
    while (text.size() < kTextBytes && std::getline(in, line)) {
      if (line == "%") line = "";
      text += line + "\n";
    }
  }
  const std::string fallback =
      "Добър ден. Това е кратък текст на български език, който се чете от машина. "
      "Всяко изречение носи малко смисъл, но звукът е истински.\n";
  while (text.size() < kTextBytes) text += fallback;
  text.resize(kTextBytes);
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

BENCHMARK(EnginePath)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectEspeak)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
