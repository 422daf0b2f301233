// The in-text tags of the text being rendered: "{{pause=N}}",
// "{{audio=FILE}}" and "{{voice=NAME;RATE;PITCH;VOLUME}}", heads in any
// letter case. The scanners look 1,024 characters ahead of a position and
// tell where the next tag of their kind is and whether text comes before
// it; each gives way to an earlier tag of another kind, so the earliest tag
// is claimed by exactly one of them.
//
// Positions are 1-based UTF-16 code units into the render text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wb::murcli {

// The markup an engine family reads inside a chunk.
enum class Markup : uint8_t {
  sapi4,     // "\Pau=N\" control tags
  sapi_xml,  // SAPI XML elements
  ssml,      // SSML (espeak-ng)
};

inline constexpr long kTagScanWindow = 1024;

struct TagHit {
  long tag_end = 0;          // the last position before the tag's first brace
  bool text_before = false;  // a character other than blank, CR, LF, TAB precedes it
};

std::optional<TagHit> FindAudioTag(std::u16string_view text, long position);
std::optional<TagHit> FindPauseTag(std::u16string_view text, long position);
std::optional<TagHit> FindVoiceTag(std::u16string_view text, long position);

// A tag head starts at position (and the text goes on past position + 8).
bool TagStartsAt(std::u16string_view text, long position);

struct PauseTag {
  long end = 0;            // the second "}" of the closing braces
  int32_t written = 0;     // N as written
  int32_t milliseconds = 20;  // N, at least 20
  std::u16string engine_text;  // the pause in the engine's markup, with N as written
};
// The pause tag whose first "{" is at position; nothing when the head is not
// there, no "}}" follows it or N is not a readable integer.
std::optional<PauseTag> ParsePauseTag(std::u16string_view text, long position, Markup markup);
// The pause in an engine's markup.
std::u16string PauseMarkup(int32_t milliseconds, Markup markup);

struct AudioTag {
  std::u16string file_name;  // as written, not trimmed
  long end = 0;              // the second "}" of the closing braces
};
std::optional<AudioTag> ParseAudioTag(std::u16string_view text, long position);
// The file names of every audio tag that ParseAudioTag reads anywhere in
// the text, in order: each clip a rendering of the text may read.
std::vector<std::u16string> AudioTagFileNames(std::u16string_view text);
// The pause tags whose number is a number but too large to be one
// ("{{pause=4294967296}}"), each whole: the run refuses them rather than
// speak them as text.
std::vector<std::u16string> PauseTagsOutOfRange(std::u16string_view text);

}  // namespace wb::murcli
