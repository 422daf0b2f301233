// Subtitle rendering with espeak-ng: 1,000 entries spoken into their
// slots in each fit mode (0 as spoken, 1 rate trials, 2 tempo), the audio
// counted, not kept. Figures: seconds per 1,000 entries, the real-time
// length of the subtitles and their ratio. The entries are sentences of
// the fortunes-bg package when it is installed, else of a built-in
// paragraph; each is shown for 45 ms per character with 200 ms between, so the longer
// ones must be fitted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "murcli/espeak_engine.h"
#include "murcli/subtitle_render.h"
#include "murcli/subtitle_slots.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_choice.h"

namespace wb::murcli {
namespace {

constexpr int kEntries = 1000;

// Keeps nothing but the length.
class CountingTarget : public AudioTarget {
 public:
  bool Write(std::span<const uint8_t> bytes, std::string&) override {
    size_ += bytes.size();
    return true;
  }
  uint64_t size() const override { return size_; }

 private:
  uint64_t size_ = 0;
};

std::vector<std::u16string> sentences() {
  std::vector<std::u16string> out;
  std::string text;
  for (const char* name : {"/usr/share/games/fortunes/bg/bgproverb.u8", "/usr/share/games/fortunes/bg/history.u8"}) {
    std::ifstream in(name);
    for (std::string line; std::getline(in, line);) text += line == "%" ? std::string("\n") : line + " ";
  }
  if (text.empty())
    text = "Добър ден. Това е кратък текст на български език, който се чете от машина. "
           "Всяко изречение носи малко смисъл, но звукът е истински. Утре ще вали.";
  std::u16string all = utf8_to_utf16(text), current;
  for (char16_t c : all) {
    if (c == u'\n') c = u' ';
    current += c;
    if (c == u'.' || c == u'!' || c == u'?') {
      const auto first = current.find_first_not_of(u' ');
      if (first != std::u16string::npos && current.size() - first >= 12 && current.size() - first <= 160)
        out.push_back(current.substr(first));
      current.clear();
    }
  }
  return out;
}

TSubtitleList entries() {
  const std::vector<std::u16string> s = sentences();
  TSubtitleList list;
  int64_t t = 500;
  for (int i = 0; i < kEntries; ++i) {
    const std::u16string& text = s[static_cast<size_t>(i) % s.size()];
    const int64_t shown = 45 * static_cast<int64_t>(text.size());
    list.push_back({t, t + shown, text});
    t += shown + 200;
  }
  AddTimingMargins(list);
  return list;
}

void RenderFitMode(benchmark::State& state) {
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  if (!engines.SelectVoice(u"bulgarian", 0, false)) return state.SkipWithError("no Bulgarian voice");
  Options o;
  engines.InitVoice(o);
  o.SubtitleFitMode = static_cast<uint8_t>(state.range(0));
  o.SubtitleMaxRate = o.SubtitleFitMode == 2 ? 200 : 10;
  const TSubtitleList list = entries();
  RunFlags flags;
  double seconds = 0, audio_seconds = 0;
  for (auto _ : state) {
    SubtitleRenderSetup s;
    s.engine = engines.engine();
    s.format = engines.EngineFormat;
    s.list = &list;
    s.options = &o;
    s.flags = &flags;
    CountingTarget target;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (!RenderSubtitles(s, target, error)) return state.SkipWithError(error.c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    audio_seconds += static_cast<double>(target.size()) / engines.EngineFormat.AvgBytesPerSec;
  }
  const double n = static_cast<double>(state.iterations());
  const double subtitle_seconds = static_cast<double>(list.back().EndMs) / 1000.0;
  state.counters["s_per_1000_entries"] = seconds / n * 1000.0 / kEntries;
  state.counters["subtitle_s"] = subtitle_seconds;
  state.counters["audio_s"] = audio_seconds / n;
  state.counters["x_real_time"] = subtitle_seconds / (seconds / n);
}
BENCHMARK(RenderFitMode)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
