/*
 * Turns voice tags into markup elements for a speech engine, along two routes. TExtraSpeechTags
 * handles one tag at a time: ParseTag reads it, BuildTags makes the opening and closing markup,
 * and Wrap puts that markup round a chunk. They must run in that order, because Wrap only reads
 * what BuildTags stored. ConvertVoiceTags handles a whole text in one pass and keeps no state.
 * Both routes split a tag with SplitVoiceTag, look the voice up with FindVoiceName and share the
 * element builders, which choose between SAPI XML and SSML.
 */
#include "murcli/voice_tags.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "murcli/icu_library.h"
#include "murcli/phoneme_markup.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

// Drops every unit up to U+0020 at both ends, so tabs, line breaks and other control characters go
// too, while a no-break space stays. A text of blanks alone gives an empty string.
std::u16string trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(b, e - b));
}

// Splits at the first ";": the part before and, when there is one, the rest.
std::pair<std::u16string, std::optional<std::u16string>> cut(std::u16string_view s) {
  // Only the first semicolon splits: "a;b;c" gives "a" and "b;c". A semicolon at the end gives a
  // rest that is present but empty.
  const size_t semi = s.find(u';');
  if (semi == std::u16string_view::npos) return {trimmed(s), std::nullopt};
  return {trimmed(s.substr(0, semi)), trimmed(s.substr(semi + 1))};
}

std::u16string decimal(int32_t n) { return utf8_to_utf16(std::to_string(n)); }

// Puts the value in as it is, so the caller escapes it first. The closing ">" is included, which
// makes this the last attribute of its element.
std::u16string attribute(std::u16string_view name, std::u16string_view value) {
  return std::u16string(name) + u"=\"" + std::u16string(value) + u"\">";
}

// SSML has no -10..10 scales: rate as a percentage of the normal speed
// (each step about a tenth of a factor of three, as in the SAPI scale),
// pitch as a relative percentage, volume as a percentage.
int32_t rate_percent(int32_t rate) {
  // Clamped before the power is taken, so the result stays between 33 and 300: -10 gives 33, 0
  // gives 100, 5 gives 173 and 10 gives 300.
  const double r = std::clamp(rate, -10, 10);
  return static_cast<int32_t>(std::lround(100.0 * std::pow(3.0, r / 10.0)));
}

void append_element(TExtraSpeechTags& tags, const Element& e) {
  // Opening markup is appended and closing markup is put in front, so elements nest: voice then
  // rate closes as "</rate></voice>".
  tags.OpenTags += e.open;
  tags.CloseTags = e.close + tags.CloseTags;
}

}  // namespace

bool MatchAtWordStart(std::u16string_view needle, std::u16string_view haystack) {
  if (needle.empty()) return false;
  // Moves on by one unit after a rejected hit, because a later one may qualify: "man" in "german
  // (man)" fails at 3, after "r", and passes at 8, after the bracket.
  for (size_t at = haystack.find(needle); at != std::u16string_view::npos; at = haystack.find(needle, at + 1))
    if (at == 0 || !icu().u_isalnum(haystack[at - 1])) return true;
  return false;
}

// Callers take an empty result as not found, and that includes a matched voice whose own Name is
// empty. They also test for an empty name before calling, since the containing search below finds
// an empty needle in any string.
std::u16string FindVoiceName(const TVoiceInfoList& list, std::u16string_view name) {
  const std::u16string needle = lower_units(name);
  // A voice the word names ("english": "English (America)") comes before
  // one whose name only holds it ("Chinese (Mandarin, latin as English)").
  auto head = [](const std::u16string& s) { return s.substr(0, s.find(u" (")); };
  // This pass covers the whole list before the looser one starts, so an exact name late in the
  // list wins over a partial match early in it.
  for (const auto& item : list)
    if (!needle.empty() && (head(lower_units(item.DisplayName)) == needle || head(lower_units(item.Name)) == needle))
      return item.Name;
  // Remembers the first voice that merely contains the name. It can't be returned at once, because
  // a voice further on may still match at a word start.
  const TVoiceInfo* contained = nullptr;
  for (const auto& item : list) {
    const std::u16string display = lower_units(item.DisplayName), own = lower_units(item.Name);
    if (MatchAtWordStart(needle, display) || MatchAtWordStart(needle, own)) return item.Name;
    if (!contained && (display.find(needle) != std::u16string::npos || own.find(needle) != std::u16string::npos))
      contained = &item;
  }
  return contained ? contained->Name : std::u16string();
}

// "voice=anna;2;;80" gives name "anna", rate "2", an empty pitch and volume "80". Parts that are
// absent and parts left blank both come out as empty strings.
VoiceTagParts SplitVoiceTag(std::u16string_view tag_text) {
  VoiceTagParts p;
  // Skips the six units of "voice=" without checking them, so the caller must pass text that
  // starts there. Anything of six units or fewer has no name.
  auto [name, rest] = cut(tag_text.size() > 6 ? tag_text.substr(6) : std::u16string_view());
  p.name = std::move(name);
  if (!rest || rest->empty()) return p;
  p.has_rest = true;
  auto [rate, new_rest] = cut(*rest);
  p.rate = std::move(rate);
  if (!new_rest || new_rest->empty()) return p;
  p.has_new_rest = true;
  const size_t semi = new_rest->find(u';');
  // Without another semicolon the length is npos and the whole remainder is the pitch.
  p.pitch = trimmed(std::u16string_view(*new_rest).substr(0, semi));
  // The volume takes everything after this semicolon, further semicolons included.
  if (semi != std::u16string::npos) p.volume = trimmed(std::u16string_view(*new_rest).substr(semi + 1));
  return p;
}

Element VoiceElement(std::u16string_view name, Markup markup) {
  if (markup == Markup::ssml) return {u"<voice " + attribute(u"name", EscapeAttribute(name)), u"</voice>"};
  return {u"<voice " + attribute(u"required", u"Name=" + EscapeAttribute(name)), u"</voice>"};
}

// SAPI gets the number as given, without a clamp; SSML gets the percentage from rate_percent.
Element RateElement(int32_t rate, Markup markup) {
  if (markup == Markup::ssml) return {u"<prosody " + attribute(u"rate", decimal(rate_percent(rate)) + u"%"), u"</prosody>"};
  return {u"<rate " + attribute(u"absspeed", decimal(rate)), u"</rate>"};
}

Element PitchElement(int32_t pitch, Markup markup) {
  if (markup == Markup::ssml) {
    // Each step is five percent, so -3 gives "-15%" and anything above 10 gives "+50%".
    const int32_t percent = std::clamp(pitch, -10, 10) * 5;
    // The plus sign has to be added by hand, since decimal writes only a minus. The sign is what
    // marks the value as a relative change in SSML.
    return {u"<prosody " + attribute(u"pitch", (percent >= 0 ? u"+" : u"") + decimal(percent) + u"%"), u"</prosody>"};
  }
  return {u"<pitch " + attribute(u"absmiddle", decimal(pitch)), u"</pitch>"};
}

Element VolumeElement(int32_t volume, Markup markup) {
  // Only the SSML branch clamps: 150 becomes "100%" here but stays 150 in the SAPI element.
  if (markup == Markup::ssml)
    return {u"<prosody " + attribute(u"volume", decimal(std::clamp(volume, 0, 100)) + u"%"), u"</prosody>"};
  return {u"<volume " + attribute(u"level", decimal(volume)), u"</volume>"};
}

// The built markup goes as well, so a default pitch has no effect on Wrap until BuildTags runs
// again.
void TExtraSpeechTags::Reset() {
  VoiceGiven = RateGiven = PitchGiven = VolumeGiven = AnyGiven = false;
  VoiceName.clear();
  OpenTags.clear();
  CloseTags.clear();
  Rate = Pitch = Volume = OpenLength = 0;
}

void TExtraSpeechTags::ParseTag(std::u16string_view tag_text, const TVoiceInfoList& voices) {
  Reset();
  const VoiceTagParts p = SplitVoiceTag(tag_text);
  if (!p.name.empty()) {
    VoiceName = FindVoiceName(voices, p.name);
    // An unknown voice leaves just this flag unset; the other parts of the tag still count.
    VoiceGiven = !VoiceName.empty();
  }
  // A part that is blank or can't be read as an integer leaves its flag false and its value at the
  // 0 set by Reset.
  auto number = [](const std::u16string& text, bool& given, int32_t& value) {
    if (text.empty()) return;
    const auto n = read_integer(text);
    given = n.has_value();
    if (n) value = *n;
  };
  if (p.has_rest) {
    number(p.rate, RateGiven, Rate);
    if (p.has_new_rest) {
      number(p.pitch, PitchGiven, Pitch);
      number(p.volume, VolumeGiven, Volume);
    }
  }
  AnyGiven = VoiceGiven || RateGiven || PitchGiven || VolumeGiven;
}

void TExtraSpeechTags::BuildTags() {
  // Cleared first because append_element adds to what is there; a second call would otherwise
  // double the markup.
  OpenTags.clear();
  CloseTags.clear();
  if (AnyGiven) {
    if (VoiceGiven) append_element(*this, VoiceElement(VoiceName, markup_));
    if (RateGiven) append_element(*this, RateElement(Rate, markup_));
    if (PitchGiven) append_element(*this, PitchElement(Pitch, markup_));
    if (VolumeGiven) append_element(*this, VolumeElement(Volume, markup_));
  } else if (DefaultPitchGiven) {
    append_element(*this, PitchElement(DefaultPitch, markup_));
  }
  OpenLength = static_cast<int32_t>(OpenTags.size());
}

std::u16string TExtraSpeechTags::Wrap(std::u16string_view chunk) const {
  std::u16string text = markup_ == Markup::ssml ? EscapeMarkupText(chunk) : std::u16string(chunk);
  if (OpenLength > 0) return OpenTags + text + CloseTags;
  return text;
}

std::u16string ConvertVoiceTags(std::u16string_view text, const TVoiceInfoList& voices, Markup markup) {
  // Tags are found in the lower-cased copy but cut out of the original text, so both must have the
  // same length, unit for unit.
  const std::u16string lower = lower_units(text);
  constexpr std::u16string_view kHead = u"{{voice=";
  // The next head at or after from that has closing braces after it.
  auto next_tag = [&](size_t from) -> std::pair<size_t, size_t> {
    const size_t head = lower.find(kHead, from);
    if (head == std::u16string::npos) return {std::u16string::npos, 0};
    // If no closing braces follow this head, none can follow a later one, so the search ends and
    // the remainder is treated as plain text.
    const size_t close = text.find(u"}}", head);
    if (close == std::u16string_view::npos) return {std::u16string::npos, 0};
    return {head, close};
  };
  auto [head, close] = next_tag(0);
  if (head == std::u16string::npos) return markup == Markup::ssml ? EscapeMarkupText(text) : std::u16string(text);
  std::u16string out =
      markup == Markup::ssml ? EscapeMarkupText(text.substr(0, head)) : std::u16string(text.substr(0, head));
  while (head != std::u16string::npos) {
    // Takes what lies between the braces: for "{{voice=anna}}" at 0, close is 12 and the ten units
    // from 2 are "voice=anna".
    const std::u16string_view tag_text = std::u16string_view(lower).substr(head + 2, close - head - 2);
    const size_t from = close + 2;
    // The next tag is looked up before this one is converted, because its head marks where this
    // segment ends.
    const auto next = next_tag(from);
    const size_t until = next.first == std::u16string::npos ? text.size() : next.first;
    const std::u16string_view segment = text.substr(from, until - from);
    // A tag with no text before the next tag or the end produces no elements, and its settings
    // aren't carried over to the next segment.
    if (!segment.empty()) {
      const VoiceTagParts p = SplitVoiceTag(tag_text);
      std::u16string open, closing;
      auto add = [&](const Element& e) {
        open += e.open;
        closing = e.close + closing;
      };
      if (!p.name.empty())
        if (auto found = FindVoiceName(voices, p.name); !found.empty()) add(VoiceElement(found, markup));
      // A blank part is ruled out separately, so it never yields an element whatever read_integer
      // makes of an empty string.
      if (auto n = read_integer(p.rate); n && !p.rate.empty()) add(RateElement(*n, markup));
      if (auto n = read_integer(p.pitch); n && !p.pitch.empty()) add(PitchElement(*n, markup));
      if (auto n = read_integer(p.volume); n && !p.volume.empty()) add(VolumeElement(*n, markup));
      out += open;
      out += markup == Markup::ssml ? EscapeMarkupText(segment) : std::u16string(segment);
      out += closing;
    }
    head = next.first;
    close = next.second;
  }
  return out;
}

std::u16string EscapeMarkupText(std::u16string_view text) { return EspeakSsmlText(text); }

std::u16string EscapeAttribute(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Looks at each input unit once, so the entities it adds aren't escaped again. Input that is
  // already escaped is: "&lt;" becomes "&amp;lt;".
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace wb::murcli
