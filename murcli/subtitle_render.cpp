#include "murcli/subtitle_render.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "murcli/audio_clips.h"
#include "murcli/intext_tags.h"
#include "murcli/phoneme_markup.h"
#include "murcli/subtitle_slots.h"
#include "murcli/time_stretch.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

bool is_name_char(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

struct ParsedElement {
  std::u16string name;  // lower case
  bool closing = false;
  std::vector<std::pair<std::u16string, std::u16string>> attributes;  // names in lower case
  size_t end = 0;       // one past the ">"
  std::u16string attribute(std::u16string_view name) const {
    for (const auto& [n, v] : attributes)
      if (n == name) return v;
    return {};
  }
};

// The element whose "<" is at text[at]; nothing when no well-formed
// element starts there.
std::optional<ParsedElement> parse_element(std::u16string_view text, size_t at) {
  ParsedElement e;
  size_t i = at + 1;
  if (i < text.size() && text[i] == u'/') {
    e.closing = true;
    ++i;
  }
  while (i < text.size() && is_name_char(text[i])) e.name += text[i++];
  if (e.name.empty()) return std::nullopt;
  e.name = lower_units(e.name);
  for (;;) {
    while (i < text.size() && text[i] == u' ') ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == u'>') break;
    if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'>') {
      ++i;
      break;
    }
    std::u16string name;
    while (i < text.size() && is_name_char(text[i])) name += text[i++];
    if (name.empty() || i + 1 >= text.size() || text[i] != u'=') return std::nullopt;
    const char16_t quote = text[++i];
    if (quote != u'"' && quote != u'\'') return std::nullopt;
    const size_t close = text.find(quote, i + 1);
    if (close == std::u16string_view::npos) return std::nullopt;
    e.attributes.emplace_back(lower_units(name), std::u16string(text.substr(i + 1, close - i - 1)));
    i = close + 1;
  }
  e.end = i + 1;
  return e;
}

std::optional<int32_t> number(const std::u16string& text) {
  if (text.empty()) return std::nullopt;
  return read_integer(text);
}

// "Name=X;Gender=..." gives X.
std::u16string required_name(const std::u16string& required) {
  const std::u16string lower = lower_units(required);
  const size_t at = lower.find(u"name=");
  if (at == std::u16string::npos) return {};
  const size_t from = at + 5;
  return required.substr(from, required.find(u';', from) - from);
}

// What an element of the readers' markup becomes in SSML: the opening
// text and, for elements that enclose text, the closing one.
std::optional<std::pair<std::u16string, std::u16string>> to_ssml(const ParsedElement& e) {
  if (e.name == u"silence") {
    const auto ms = number(e.attribute(u"msec"));
    if (!ms || *ms <= 0) return std::pair<std::u16string, std::u16string>{};
    return std::pair<std::u16string, std::u16string>{PauseMarkup(*ms, Markup::ssml), {}};
  }
  Element out;
  if (e.name == u"voice") {
    const std::u16string name = required_name(e.attribute(u"required"));
    if (name.empty()) return std::pair<std::u16string, std::u16string>{};
    out = VoiceElement(name, Markup::ssml);
  } else if (e.name == u"rate") {
    const auto n = number(e.attribute(u"absspeed"));
    if (!n) return std::pair<std::u16string, std::u16string>{};
    out = RateElement(*n, Markup::ssml);
  } else if (e.name == u"pitch") {
    const auto n = number(e.attribute(u"absmiddle"));
    if (!n) return std::pair<std::u16string, std::u16string>{};
    out = PitchElement(*n, Markup::ssml);
  } else if (e.name == u"volume") {
    const auto n = number(e.attribute(u"level"));
    if (!n) return std::pair<std::u16string, std::u16string>{};
    out = VolumeElement(*n, Markup::ssml);
  } else if (e.name == u"phoneme" && lower_units(e.attribute(u"alphabet")) == u"ipa") {
    out.open = EspeakPhonemeInput(IpaToEspeakPhonemes(e.attribute(u"ph")));
  } else if (e.name == u"pron") {
    out.open = EspeakPhonemeInput(SapiPronToEspeakPhonemes(e.attribute(u"sym")));
  } else {
    return std::nullopt;  // not carried over
  }
  return std::pair<std::u16string, std::u16string>{out.open, out.close};
}

}  // namespace

std::u16string EntryMarkup(std::u16string_view text, Markup markup) {
  if (markup == Markup::sapi_xml) return std::u16string(text);
  std::u16string out, plain;
  // Open elements: name and closing text.
  std::vector<std::pair<std::u16string, std::u16string>> open;
  auto flush = [&] {
    out += markup == Markup::ssml ? EscapeMarkupText(plain) : plain;
    plain.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    const auto e = text[i] == u'<' ? parse_element(text, i) : std::nullopt;
    if (!e) {
      plain += text[i++];
      continue;
    }
    flush();
    i = e->end;
    if (markup == Markup::sapi4) {
      if (e->name == u"silence" && !e->closing)
        if (const auto ms = number(e->attribute(u"msec")); ms && *ms > 0) out += PauseMarkup(*ms, Markup::sapi4);
      continue;
    }
    if (e->closing) {
      const auto match = std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return o.first == e->name; });
      if (match == open.rend()) continue;
      // Elements opened inside it end with it.
      const size_t keep = static_cast<size_t>(open.rend() - match) - 1;
      while (open.size() > keep) {
        out += open.back().second;
        open.pop_back();
      }
      continue;
    }
    const auto converted = to_ssml(*e);
    if (!converted) continue;
    if (converted->first.rfind(u"[[", 0) == 0 && !out.empty() && out.back() == u'[') out += u' ';
    out += converted->first;
    const bool self_closing = text[e->end - 2] == u'/';
    if (!self_closing && !converted->second.empty()) open.emplace_back(e->name, converted->second);
  }
  flush();
  while (!open.empty()) {
    out += open.back().second;
    open.pop_back();
  }
  return out;
}

namespace {

// Engine audio gathered in memory, converted into the working format,
// with the mouth shapes of the speech.
class Collector : public SpeechOutput {
 public:
  bool Audio(std::span<const uint8_t> bytes) override {
    audio.insert(audio.end(), bytes.begin(), bytes.end());
    return true;
  }
  void Viseme(uint64_t byte, int32_t viseme) override { visemes.emplace_back(byte, viseme); }

  std::vector<uint8_t> audio;
  std::vector<std::pair<uint64_t, int32_t>> visemes;
};

class SubtitleRenderer {
 public:
  SubtitleRenderer(const SubtitleRenderSetup& s, AudioTarget& target)
      : s_(s), o_(*s.options), list_(*s.list), target_(target), engine_(*s.engine),
        family_(s.engine->family()), markup_(s.engine->markup()), tags_(s.engine->markup()) {
    converting_ = s.engine_format.SamplesPerSec != 0 &&
                  (s.engine_format.SamplesPerSec != s.format.SamplesPerSec ||
                   s.engine_format.Channels != s.format.Channels ||
                   s.engine_format.BitsPerSample != s.format.BitsPerSample);
  }

  bool run(std::string& error) {
    // The voice modes are not fitted.
    const int fit = family_ == EngineFamily::modes ? 0 : o_.SubtitleFitMode;
    // The voice family takes its rate per entry inside the text.
    if (family_ == EngineFamily::voices && s_.saved_rate != 0) engine_.SetRate(0);
    if (s_.progress) s_.progress->set_length(static_cast<long>(list_.size()) - 1);
    tags_.DefaultPitchGiven = o_.Voice.PitchGiven;
    tags_.DefaultPitch = o_.Voice.Pitch;
    bool ok = true;
    for (size_t i = 0; i < list_.size() && ok; ++i) {
      if (s_.flags && s_.flags->Stopping()) break;
      const int64_t p = i == 0 ? 0 : OutputPositionMs();
      // The silence before the entry goes out with its audio.
      before_ = p + 1 < list_[i].StartMs ? list_[i].StartMs - p - 1 : 0;
      if (s_.progress) s_.progress->ShowProgress(static_cast<long>(i));
      const std::u16string text = entry_text(i);
      const int64_t start = ms_of(target_.size() + SilenceByteCount(s_.format, before_));
      if (s_.entry_starts) s_.entry_starts->push_back(start);
      switch (fit) {
        case 1: ok = rate_fit(i, text, start, error); break;
        case 2: ok = tempo_fit(i, text, start, error); break;
        default: ok = speak_final(text, s_.saved_rate, error); break;
      }
      if (!ok) break;
      if (i + 1 == list_.size()) ok = WriteSilenceToOutput(1000, error);
      ok = ok && target_.EndOfChunk(error);
    }
    if (family_ == EngineFamily::voices && s_.saved_rate != 0) engine_.SetRate(s_.saved_rate);
    if (family_ == EngineFamily::platform) engine_.SetRate(s_.saved_rate);
    return ok;
  }

 private:
  int64_t ms_of(uint64_t bytes) const { return AudioMs(bytes, s_.format); }
  // The length of the output so far.
  int64_t OutputPositionMs() const { return ms_of(target_.size()); }

  bool WriteSilenceToOutput(int64_t ms, std::string& error) { return WriteSilence(target_, s_.format, ms, error); }

  // Appends an audio image to the output. The images here hold samples
  // only (an entry is gathered in memory without a header), so nothing is
  // skipped.
  bool WriteWaveImageToOutput(std::span<const uint8_t> image, std::string& error) {
    return target_.Write(image, error);
  }

  // Milliseconds of digital silence at the start of the audio (a stop
  // consonant's closure, the engine's lead-in).
  int64_t lead_in_ms(const std::vector<uint8_t>& audio) const {
    const uint8_t zero = s_.format.BitsPerSample == 8 ? 0x80 : 0x00;
    size_t n = 0;
    while (n < audio.size() && audio[n] == zero) ++n;
    if (s_.format.BlockAlign) n -= n % s_.format.BlockAlign;
    return ms_of(n);
  }

  std::u16string entry_text(size_t i) {
    std::u16string text = list_[i].Text;
    if (s_.dictionaries && s_.dictionaries->DictionariesLoaded) text = ApplyDictionaries(*s_.dictionaries, text);
    if (family_ == EngineFamily::modes) return EntryMarkup(text, Markup::sapi4);
    RepairUnclosedTag(text);
    text = EntryMarkup(text, markup_);
    tags_.BuildTags();
    if (!tags_.OpenTags.empty()) text = tags_.OpenTags + text + tags_.CloseTags;
    if (family_ == EngineFamily::voices && s_.voice_flags.any()) text = AdjustTextToVoice(text, s_.voice_flags);
    return text;
  }

  // Synthesises the text at rate r into c, in the working format.
  bool synthesize(const std::u16string& text, int32_t r, Collector& c, std::string& error) {
    std::u16string spoken = text;
    if (family_ == EngineFamily::voices && r != 0) {
      const auto rate = RateElement(r, markup_);
      spoken = rate.open + text + rate.close;
    } else if (family_ == EngineFamily::platform) {
      engine_.SetRate(r);
    }
    if (s_.spoken) s_.spoken->push_back(spoken);
    if (!engine_.Speak(spoken, c, error)) return false;
    if (converting_) {
      const WaveFormat& from = s_.engine_format;
      const WaveFormat& to = s_.format;
      const bool had_audio = !c.audio.empty();
      c.audio = ConvertPcm(c.audio, from, to);
      if (had_audio && c.audio.empty()) {
        error = ConversionFailure();
        return false;
      }
      for (auto& [byte, viseme] : c.visemes) byte = ConvertedPosition(byte, from, to);
    }
    return true;
  }

  // The entry's audio behind the silence before it. The engine's lead-in
  // silence (at most kLeadInMs) is taken off that silence, so that the
  // speech is heard when the slot opens.
  bool append(const Collector& c, bool with_visemes, std::string& error) {
    const int64_t lead = std::min({lead_in_ms(c.audio), kLeadInMs, before_});
    if (!WriteSilenceToOutput(before_ - lead, error)) return false;
    before_ = 0;
    if (with_visemes && s_.visemes)
      for (const auto& [byte, viseme] : c.visemes) s_.visemes->Viseme(target_.size() + byte, viseme);
    return WriteWaveImageToOutput(c.audio, error);
  }

  bool speak_final(const std::u16string& text, int32_t r, std::string& error) {
    Collector c;
    return synthesize(text, r, c, error) && append(c, true, error);
  }

  // Trials at rising rates until one fits or the highest allowed is
  // reached; the trial that is kept is the output.
  bool rate_fit(size_t i, const std::u16string& text, int64_t start, std::string& error) {
    int32_t r = s_.saved_rate;
    if (o_.SubtitleMaxRate < r) return speak_final(text, r, error);
    for (;;) {
      Collector trial;
      std::string trial_error;
      if (!synthesize(text, r, trial, trial_error)) return speak_final(text, r, error);
      int64_t slot = 0;
      const int64_t allowed = SubtitleSlot(list_, i, start, slot);
      if (ms_of(trial.audio.size()) <= allowed || r >= o_.SubtitleMaxRate) {
        const bool ok = append(trial, true, error);
        if (family_ == EngineFamily::platform) engine_.SetRate(s_.saved_rate);
        return ok;
      }
      ++r;
    }
  }

  // Spoken once; raised in tempo when longer than allowed. The trial is
  // gathered straight into the buffer that is fitted and written: no
  // header in front of it, no second copy.
  bool tempo_fit(size_t i, const std::u16string& text, int64_t start, std::string& error) {
    Collector trial;
    std::string ignored;
    synthesize(text, s_.saved_rate, trial, ignored);
    int64_t slot = 0;
    const int64_t allowed = SubtitleSlot(list_, i, start, slot);
    if (ms_of(trial.audio.size()) > allowed && slot > 0)
      FitWaveToSlot(trial.audio, static_cast<uint32_t>(std::min<int64_t>(slot, UINT32_MAX)), s_.format,
                    o_.SubtitleMaxRate);
    // Stretched audio no longer matches the engine's events.
    return append(trial, false, error);
  }

  const SubtitleRenderSetup& s_;
  const Options& o_;
  const TSubtitleList& list_;
  AudioTarget& target_;
  VoiceEngine& engine_;
  EngineFamily family_;
  Markup markup_;
  TExtraSpeechTags tags_;
  bool converting_ = false;
  int64_t before_ = 0;  // ms of silence still to go before the entry's audio
  static constexpr int64_t kLeadInMs = 60;
};

}  // namespace

bool RenderSubtitles(const SubtitleRenderSetup& setup, AudioTarget& target, std::string& error) {
  if (!setup.engine || !setup.list || !setup.options) return false;
  return SubtitleRenderer(setup, target).run(error);
}

}  // namespace wb::murcli
