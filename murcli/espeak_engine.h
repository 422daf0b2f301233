// The default engine family on this system: espeak-ng (libespeak-ng),
// synthesizing into memory. Text goes in as UTF-8 SSML, with phoneme input
// ("[[...]]", see phoneme_markup.h) switched on; the audio comes
// back as 16-bit mono samples at the engine's rate, with its word events.
// libespeak-ng keeps process-wide state, so every EspeakEngine shares the
// one engine instance; it is made once, on the first Start.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "murcli/speech_engine.h"

namespace wb::murcli {

class EspeakEngine : public VoiceEngine {
 public:
  EngineFamily family() const override { return EngineFamily::voices; }
  Markup markup() const override { return Markup::ssml; }
  bool Start() override;
  std::vector<VoiceToken> Voices() override;
  // The voice of the user's language (LC_ALL, LC_MESSAGES, LANG), else the
  // engine's own default.
  std::u16string DefaultVoiceDescription() override;
  bool UseVoice(size_t index) override;
  void SetRate(int32_t rate) override;
  void SetVolume(int32_t volume) override;
  WaveFormat Format() const override;
  bool Speak(std::u16string_view chunk, SpeechOutput& out, std::string& error) override;

  // Words per minute for a rate of -10..10 (175 at 0).
  static int WordsPerMinute(int32_t rate);

 private:
  struct Voice {
    std::string name, identifier, language;
    std::vector<std::pair<int, std::string>> languages;  // priority, language
    int gender = 0, age = 0;
  };
  std::vector<Voice> voices_;
  size_t chosen_ = 0;
  bool have_voice_ = false;
  int rate_ = 0, volume_ = 100;
};

}  // namespace wb::murcli
