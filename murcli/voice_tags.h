// Voice tags ("{{voice=NAME;RATE;PITCH;VOLUME}}", every part optional) and
// the markup that carries them to an engine: the engine cannot switch voice
// in the middle of a text by itself, so every chunk spoken while a tag is in
// force is wrapped in voice, rate, pitch and volume elements. With no tag in
// force and -p given, a chunk is wrapped in a pitch element.
//
// Two markups: SAPI XML ("<voice required=...>", "<rate absspeed=...>",
// "<pitch absmiddle=...>", "<volume level=...>") and SSML for espeak-ng
// ("<voice name=...>" and "<prosody ...>"), in which the chunk's own text is
// escaped so that it cannot open elements of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/intext_tags.h"

namespace wb::murcli {

struct TVoiceInfo {
  std::u16string DisplayName;
  std::u16string Name;  // the engine's own name of the voice; may be empty
};
using TVoiceInfoList = std::vector<TVoiceInfo>;

// The Name of the first voice whose lower-cased display name or Name is the
// name (a bracketed variant aside: "English (America)" for "english");
// else of the first that holds it at a word start; else of the first that
// holds it anywhere; else empty.
std::u16string FindVoiceName(const TVoiceInfoList& list, std::u16string_view name);
// needle occurs in haystack at the start or after a character that is
// neither a letter nor a digit (the end of the match is not tested).
bool MatchAtWordStart(std::u16string_view needle, std::u16string_view haystack);

// The parts of a tag's text ("voice=" ...), trimmed.
struct VoiceTagParts {
  std::u16string name, rate, pitch, volume;
  bool has_rest = false, has_new_rest = false;
};
VoiceTagParts SplitVoiceTag(std::u16string_view tag_text);

class TExtraSpeechTags {
 public:
  explicit TExtraSpeechTags(Markup markup = Markup::sapi_xml) : markup_(markup) { Reset(); }

  // Clears everything but the default pitch.
  void Reset();
  // tag_text: the tag without its braces, from "voice=" on; the name is
  // looked up in voices.
  void ParseTag(std::u16string_view tag_text, const TVoiceInfoList& voices);
  void BuildTags();
  // OpenTags + chunk + CloseTags when there is anything to open; the chunk's
  // text is escaped for SSML either way.
  std::u16string Wrap(std::u16string_view chunk) const;

  Markup markup() const { return markup_; }

  bool VoiceGiven = false, RateGiven = false, PitchGiven = false, VolumeGiven = false, AnyGiven = false;
  bool DefaultPitchGiven = false;
  std::u16string VoiceName, OpenTags, CloseTags;
  int32_t Rate = 0, Pitch = 0, Volume = 0, DefaultPitch = 0;
  int32_t OpenLength = 0;

 private:
  Markup markup_;
};

// Every voice tag of a text turned into elements at once (subtitle texts).
std::u16string ConvertVoiceTags(std::u16string_view text, const TVoiceInfoList& voices, Markup markup);

// Text for SSML (espeak-ng): "&", "<", ">" and '"' as entities; the rule
// dictionaries' pronunciation elements become espeak-ng's phoneme input
// (EspeakSsmlText).
std::u16string EscapeMarkupText(std::u16string_view text);
// An attribute value: "&", "<", ">" and '"' as entities, nothing else.
std::u16string EscapeAttribute(std::u16string_view text);

// One element pair of a markup.
struct Element {
  std::u16string open, close;
};
Element VoiceElement(std::u16string_view name, Markup markup);
Element RateElement(int32_t rate, Markup markup);
Element PitchElement(int32_t pitch, Markup markup);
Element VolumeElement(int32_t volume, Markup markup);

}  // namespace wb::murcli
