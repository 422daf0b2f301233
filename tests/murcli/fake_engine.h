// A speech engine for tests: a fixed list of voices, and speech that is one
// 16-bit sample of value 1 per character handed over, so tests can count
// what reached the audio.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "murcli/main_flow.h"
#include "murcli/speech_engine.h"

namespace wb::murcli::testing {

class FakeEngine : public VoiceEngine {
 public:
  FakeEngine(EngineFamily family, Markup markup, std::vector<VoiceToken> voices)
      : family_(family), markup_(markup), voices_(std::move(voices)) {}

  EngineFamily family() const override { return family_; }
  Markup markup() const override { return markup_; }
  bool Start() override {
    ++starts;
    return exists;
  }
  std::vector<VoiceToken> Voices() override { return voices_; }
  std::u16string DefaultVoiceDescription() override { return default_description; }
  bool UseVoice(size_t index) override {
    used = static_cast<long>(index);
    return index < voices_.size();
  }
  void SetRate(int32_t r) override { rate = r; }
  void SetVolume(int32_t v) override { volume = v; }
  std::optional<Range> SpeedRange() override { return speed_range; }
  std::optional<Range> PitchRange() override { return pitch_range; }
  void SetSpeed(uint32_t s) override { speed = s; }
  void SetPitch(uint32_t p) override { pitch = p; }
  WaveFormat Format() const override { return format; }
  bool SetFormat(const WaveFormat& f) override {
    if (one_format) return VoiceEngine::SetFormat(f);
    if (!formats_settable) return false;
    format = f;
    return true;
  }
  bool Speak(std::u16string_view chunk, SpeechOutput& out, std::string& error) override {
    chunks.emplace_back(chunk);
    if (on_speak) on_speak();
    if (fail_speaking) {
      error = "engine failure";
      return false;
    }
    const std::vector<uint8_t> audio(chunk.size() * 2, 1);
    out.Word(0, 0, static_cast<int32_t>(chunk.size()));
    return out.Audio(audio);
  }

  bool exists = true;
  bool formats_settable = true;
  // Speaks its own format only, as an engine without a format choice does.
  bool one_format = false;
  // Called as each chunk is spoken.
  std::function<void()> on_speak;
  bool fail_speaking = false;
  std::u16string default_description;
  std::optional<Range> speed_range, pitch_range;
  WaveFormat format = PcmFormat(22050, 16, 1);
  // Recorded.
  int starts = 0;
  long used = -1;
  int32_t rate = -99, volume = -99;
  uint32_t speed = 0, pitch = 0;
  std::vector<std::u16string> chunks;

 private:
  EngineFamily family_;
  Markup markup_;
  std::vector<VoiceToken> voices_;
};

// What a run hands the engines to render the lines into the road.
inline RenderRequest render_request(OutputRoad road, const std::vector<std::u16string>& lines, const Options& options,
                                    RunFlags& flags, std::ostream& out) {
  RenderRequest r;
  r.road = road;
  r.lines = &lines;
  r.options = &options;
  r.flags = &flags;
  r.out = &out;
  return r;
}

inline VoiceToken token(std::u16string name, std::u16string vendor = {}, std::u16string language = {},
                        std::u16string description = {}) {
  VoiceToken t;
  t.Name = std::move(name);
  t.Vendor = std::move(vendor);
  t.Language = std::move(language);
  t.Description = description.empty() ? t.Name : std::move(description);
  return t;
}

inline VoiceToken mode(std::u16string speaker, std::u16string mode_name, int32_t language,
                       std::u16string manufacturer = u"Maker") {
  VoiceToken t;
  t.Speaker = std::move(speaker);
  t.ModeName = std::move(mode_name);
  t.LanguageId = language;
  t.Manufacturer = std::move(manufacturer);
  return t;
}

}  // namespace wb::murcli::testing
