// The default engine family on this system: espeak-ng (libespeak-ng),
// synthesizing into memory. Text goes in as UTF-8 SSML, with phoneme input
// ("[[...]]", see phoneme_markup.h) switched on; the audio comes
// back as 16-bit mono samples at the engine's rate, with its word events.
// libespeak-ng keeps process-wide state, so every EspeakEngine shares the
// one engine instance; it is made once, on the first Start. The voice list
// comes from the cache (voice_cache.h) when it is current, and a voice is
// loaded from its file where espeak-ng can, so that a run need not make
// espeak-ng read every voice file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "murcli/speech_engine.h"
#include "murcli/voice_cache.h"

namespace wb::murcli {

class EspeakEngine : public VoiceEngine {
 public:
  // Notes on the voice cache (an entry that cannot be replaced) go to
  // `notes` when given.
  explicit EspeakEngine(std::ostream* notes = nullptr) : notes_(notes) {}
  ~EspeakEngine() override;
  EngineFamily family() const override { return EngineFamily::voices; }
  Markup markup() const override { return Markup::ssml; }
  bool Start() override;
  std::vector<VoiceToken> Voices() override;
  // A voice of a cached list is current when its voice file declares it
  // (and, chosen by its language, when its language id is that of its
  // first language: that check loads ICU, which the choice by language
  // has loaded already).
  bool VoiceCurrent(size_t index, bool by_language) override;
  bool Relist() override;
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
  // Loads voice number index; false when espeak-ng has no such voice.
  bool load_voice(size_t index);
  // The file of voice number index, as load_voice looks for it.
  std::filesystem::path voice_file(size_t index) const;
  // Notes that espeak-ng now holds voice number index of this engine.
  bool loaded(size_t index);

  std::vector<EspeakVoice> voices_;
  bool from_cache_ = false;  // voices_ came from the voice cache
  std::ostream* notes_ = nullptr;
  std::string data_path_, version_;
  size_t chosen_ = 0;
  size_t file_failed_ = SIZE_MAX;  // the voice espeak-ng could not load from its file
  bool have_voice_ = false;
  int rate_ = 0, volume_ = 100;
};

}  // namespace wb::murcli
