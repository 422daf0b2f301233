// One speech engine family behind one interface. The tool knows three
// families, which differ in the traits below: the default family (on this
// system espeak-ng, with SSML markup), a second family of the same kind
// (SAPI XML markup) and an older family of voice modes that takes 8-bit
// text with "\Pau=N\" tags and scales rate and pitch over the engine's own
// ranges. Only the default family exists on Linux; the other two are built
// against this interface and exercised with fake engines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/intext_tags.h"
#include "platform/audio/wave_format.h"

namespace wb::murcli {

enum class EngineFamily : uint8_t { modes = 0, voices = 1, platform = 2 };  // SpeechEngine 0, 1, 2

// The engine's output format (EngineFormat).
using audio::WaveFormat;
using audio::PcmFormat;
using audio::AudioMs;

// One installed voice as its engine describes it. A read that fails gives
// an empty text.
struct VoiceToken {
  std::u16string Description;
  std::u16string Name;      // "Name" attribute
  std::u16string Vendor;    // "Vendor" attribute (voice families)
  std::u16string Language;  // "Language" attribute: hexadecimal ids, ";"-separated
  std::u16string Age, Gender, Version;  // attributes of the same names
  // Voice modes only.
  std::u16string Speaker, ModeName, Manufacturer, Product, Style;
  int32_t LanguageId = 0;
  int32_t AgeCode = 0, GenderCode = 0;  // 1 baby ... 70 elderly; 0 neutral, 1 female, 2 male
  uint32_t Features = 0;  // 2 volume, 4 speed, 8 pitch
};

inline constexpr uint32_t kFeatureVolume = 2, kFeatureSpeed = 4, kFeaturePitch = 8;

// Where synthesized audio goes, with the engine's word events.
class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Samples in the engine's format; false stops the engine.
  virtual bool Audio(std::span<const uint8_t> bytes) = 0;
  // A word of the chunk starts at this byte of the chunk's audio;
  // text_position is 0-based in the chunk handed over, in code units.
  virtual void Word(uint64_t audio_byte, int32_t text_position, int32_t length) {
    (void)audio_byte, (void)text_position, (void)length;
  }
  // The mouth shape (0 silence ... 21 p b m) changes at this byte of the
  // chunk's audio.
  virtual void Viseme(uint64_t audio_byte, int32_t viseme) { (void)audio_byte, (void)viseme; }
  // A phoneme (the engine's own mnemonic, without stress signs) starts at
  // this byte of the chunk's audio; pauses come as phonemes too.
  virtual void Phoneme(uint64_t audio_byte, std::string_view name) { (void)audio_byte, (void)name; }
};

class VoiceEngine {
 public:
  virtual ~VoiceEngine() = default;
  virtual EngineFamily family() const = 0;
  virtual Markup markup() const = 0;
  // Starts the engine; false when it does not exist here.
  virtual bool Start() = 0;
  // The installed voices, in enumeration order.
  virtual std::vector<VoiceToken> Voices() = 0;
  // The stored description of the user's default voice; empty when none.
  virtual std::u16string DefaultVoiceDescription() { return {}; }
  // An engine may list its voices from a list kept between runs, which can
  // be out of date or edited: VoiceCurrent tells whether voice number index
  // of Voices() is what that list says (its language too when it was
  // chosen by its language), and Relist lists the voices anew from the
  // engine itself (false when the list did not come from a kept one, so
  // there is nothing to make anew).
  virtual bool VoiceCurrent(size_t index, bool by_language) {
    (void)index, (void)by_language;
    return true;
  }
  virtual bool Relist() { return false; }
  // Makes voice number index of Voices() the one that speaks.
  virtual bool UseVoice(size_t index) = 0;
  // Voice families: rate -10..10, volume 0..100.
  virtual void SetRate(int32_t rate) = 0;
  virtual void SetVolume(int32_t volume) = 0;
  // Voice modes: attribute ranges; nothing when not implemented.
  struct Range {
    uint32_t minimum = 0, maximum = 0;
  };
  virtual std::optional<Range> SpeedRange() { return std::nullopt; }
  virtual std::optional<Range> PitchRange() { return std::nullopt; }
  virtual void SetSpeed(uint32_t speed) { (void)speed; }
  virtual void SetPitch(uint32_t pitch) { (void)pitch; }

  virtual WaveFormat Format() const = 0;
  // Asks for another output format; false when the engine cannot give it
  // (then its audio is converted). An engine that speaks one format only
  // takes nothing else: a differing rate, sample size or channel count each
  // needs the conversion.
  virtual bool SetFormat(const WaveFormat& format) {
    const WaveFormat own = Format();
    return format.SamplesPerSec == own.SamplesPerSec && format.BitsPerSample == own.BitsPerSample &&
           format.Channels == own.Channels;
  }

  // Synthesizes one chunk in the engine's markup (for the voice modes:
  // 8-bit text) into out. False with a message on an engine error.
  virtual bool Speak(std::u16string_view chunk, SpeechOutput& out, std::string& error) = 0;
};

}  // namespace wb::murcli
