/*
 * Finds and reads the audio, pause and voice tags written inside the text. The Find functions look
 * a limited window ahead and report a tag only if no tag of the other two kinds comes before it;
 * the Parse functions read a tag at a known position. Two more functions scan the whole text and
 * collect audio file names or pause tags with unusable numbers. Positions taken and returned are
 * 1-based, while local offsets are 0-based.
 */
#include "murcli/intext_tags.h"

#include <algorithm>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

constexpr std::u16string_view kAudio = u"{{audio=", kPause = u"{{pause=", kVoice = u"{{voice=";

// The window is lower-cased, so heads match in any case, and its offsets are used as offsets in
// text, which needs lower_units to keep the length. A head is not reported unless the window also
// holds "}}".
std::optional<TagHit> find_tag(std::u16string_view text, long position, std::u16string_view head,
                               std::u16string_view other1, std::u16string_view other2) {
  if (position < 1 || position > static_cast<long>(text.size())) return std::nullopt;
  const std::u16string window = lower_units(text.substr(static_cast<size_t>(position - 1), kTagScanWindow));
  const size_t at = window.find(head);
  if (at == std::u16string::npos || window.find(u"}}") == std::u16string::npos) return std::nullopt;
  TagHit hit;
  // The position just before the head: with position 1 and "Hi {{pause=5}}", at is 3 and tag_end
  // is 3, the space.
  hit.tag_end = position + static_cast<long>(at) - 1;
  for (size_t i = 0; i < at; ++i) {
    if (i + 1 < at && window[i] == u'{' && window[i + 1] == u'{') {
      const std::u16string_view here = std::u16string_view(window).substr(i, 8);
      // A tag of another kind stands before this one, so this one is not next.
      if (here == other1 || here == other2) return std::nullopt;
    }
    const char16_t c = window[i];
    if (!hit.text_before && c != u' ' && c != u'\r' && c != u'\n' && c != u'\t') hit.text_before = true;
  }
  return hit;
}

std::u16string decimal(int32_t n) { return utf8_to_utf16(std::to_string(n)); }

}  // namespace

std::optional<TagHit> FindAudioTag(std::u16string_view text, long position) {
  return find_tag(text, position, kAudio, kPause, kVoice);
}
std::optional<TagHit> FindPauseTag(std::u16string_view text, long position) {
  return find_tag(text, position, kPause, kAudio, kVoice);
}
std::optional<TagHit> FindVoiceTag(std::u16string_view text, long position) {
  return find_tag(text, position, kVoice, kAudio, kPause);
}

bool TagStartsAt(std::u16string_view text, long position) {
  // Asks for two units after the eight of the head, room for "}}": at position 1 the text must
  // have at least 10.
  if (position < 1 || position + 8 >= static_cast<long>(text.size())) return false;
  const std::u16string head = lower_units(text.substr(static_cast<size_t>(position - 1), 8));
  return head[0] == u'{' && head[1] == u'{' && (head == kAudio || head == kPause || head == kVoice);
}

std::u16string PauseMarkup(int32_t ms, Markup markup) {
  switch (markup) {
    case Markup::sapi4: return u"\\Pau=" + decimal(ms) + u"\\";
    case Markup::sapi_xml: return u"<silence msec=\"" + decimal(ms) + u"\"/>";
    // Only here is a negative value raised to 0; the other two forms write it as given.
    case Markup::ssml: return u"<break time=\"" + decimal(std::max(ms, 0)) + u"ms\"/>";
  }
  return {};
}

std::optional<PauseTag> ParsePauseTag(std::u16string_view text, long position, Markup markup) {
  if (position < 1 || position + 7 > static_cast<long>(text.size())) return std::nullopt;
  const size_t start = static_cast<size_t>(position - 1);
  if (lower_units(text.substr(start, 8)) != kPause) return std::nullopt;
  const size_t close = text.find(u"}}", start + 8);
  if (close == std::u16string_view::npos) return std::nullopt;
  const auto n = read_integer(text.substr(start + 8, close - start - 8));
  if (!n) return std::nullopt;
  PauseTag tag;
  // With "{{pause=500}}" at position 1, close is 11 and end is 13, the last brace.
  tag.end = static_cast<long>(close) + 2;
  tag.written = *n;
  // "{{pause=5}}" gives written 5 and milliseconds 20, while engine_text is built from the 5.
  tag.milliseconds = std::max(*n, 20);
  tag.engine_text = PauseMarkup(*n, markup);
  return tag;
}

std::optional<AudioTag> ParseAudioTag(std::u16string_view text, long position) {
  if (position < 1 || position + 7 > static_cast<long>(text.size())) return std::nullopt;
  const size_t start = static_cast<size_t>(position - 1);
  if (lower_units(text.substr(start, 8)) != kAudio) return std::nullopt;
  const size_t close = text.find(u"}}", start + 8);
  if (close == std::u16string_view::npos) return std::nullopt;
  return AudioTag{std::u16string(text.substr(start + 8, close - start - 8)), static_cast<long>(close) + 2};
}

std::vector<std::u16string> AudioTagFileNames(std::u16string_view text) {
  // As ParseAudioTag at every "{{", with the closing braces found once for
  // all the heads before them.
  std::vector<std::u16string> names;
  size_t close = 0;
  bool searched = false;
  // Steps on by one unit, not past the match, so the extra brace in "{{{audio=a}}" does not hide
  // the head at offset 1.
  for (size_t at = text.find(u"{{"); at != std::u16string_view::npos; at = text.find(u"{{", at + 1)) {
    if (text.size() - at < kAudio.size() || lower_units(text.substr(at, kAudio.size())) != kAudio) continue;
    const size_t start = at + kAudio.size();
    // The braces found last still serve a head that ends at or before them, which avoids searching
    // the same stretch again.
    if (!searched || close < start) {
      close = text.find(u"}}", start);
      searched = true;
    }
    // If no closing braces follow this head, no later head has them either.
    if (close == std::u16string_view::npos) break;
    names.emplace_back(text.substr(start, close - start));
  }
  return names;
}

// Collects tags whose value is written as a whole number but refused by read_integer:
// "{{pause=99999999999}}" is returned as it stands, "{{pause=abc}}" is not.
std::vector<std::u16string> PauseTagsOutOfRange(std::u16string_view text) {
  std::vector<std::u16string> tags;
  for (size_t at = text.find(u"{{"); at != std::u16string_view::npos; at = text.find(u"{{", at + 1)) {
    if (text.size() - at < kPause.size() || lower_units(text.substr(at, kPause.size())) != kPause) continue;
    const size_t start = at + kPause.size();
    const size_t close = text.find(u"}}", start);
    if (close == std::u16string_view::npos) break;
    const std::u16string_view value = text.substr(start, close - start);
    if (read_integer(value)) continue;
    // What read_integer reads, less the range: blanks, a sign, a base.
    size_t i = value.find_first_not_of(u' ');
    if (i == std::u16string_view::npos) continue;
    if (value[i] == u'+' || value[i] == u'-') ++i;
    int base = 10;
    if (i < value.size() && (value[i] == u'$' || value[i] == u'x' || value[i] == u'X')) {
      base = 16;
      ++i;
    } else if (i + 1 < value.size() && value[i] == u'0' && (value[i + 1] == u'x' || value[i + 1] == u'X')) {
      base = 16;
      i += 2;
    }
    // A sign or base mark with nothing after it is not a number, so it is not reported as out of
    // range.
    if (i >= value.size()) continue;
    bool digits = true;
    for (; i < value.size() && digits; ++i) {
      const char16_t c = value[i];
      const bool dec = c >= u'0' && c <= u'9';
      const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
      digits = dec || (base == 16 && hex);
    }
    if (digits) tags.emplace_back(text.substr(at, close + 2 - at));
  }
  return tags;
}

}  // namespace wb::murcli
