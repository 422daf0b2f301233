// Subtitle input: timed entries read from the lines of an SRT, WebVTT,
// SSA/ASS, SAMI or LRC file, with each entry's text prepared for speaking (the system's pause
// and voice tags turned into engine markup, the format's own markup removed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/voice_tags.h"

namespace wb::murcli {

struct TSubtitle {
  int64_t StartMs = 0;
  int64_t EndMs = 0;  // 0 when the format gave none
  std::u16string Text;
};
using SubtitleList = std::vector<TSubtitle>;

// "h:m:s,f", "m:s.f" and the like; the fraction is read as milliseconds
// after padding it to three digits; anything malformed gives 0.
int64_t ParseSrtTime(std::u16string_view text);
int64_t ParseVttTime(std::u16string_view text);
int64_t ParseLrcTime(std::u16string_view text);
int64_t ParseSsaTime(std::u16string_view text);

// Text preparation steps.
std::u16string ConvertPauseTags(std::u16string_view text);
std::u16string StripForeignTags(std::u16string_view text);
std::u16string RemoveDoubleBraceBlocks(std::u16string_view text);
// SSA/ASS "{...}" override blocks; doubled braces stay.
std::u16string RemoveOverrideBlocks(std::u16string_view text);

// The readers append to list. voices: for the voice tags; markup: the
// engine's.
void ReadSrt(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
             Markup markup);
void ReadVtt(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
             Markup markup);
void ReadLrc(const std::vector<std::u16string>& lines, SubtitleList& list);
// SSA and ASS: the [Events] section's Format and Dialogue lines.
void ReadSsa(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
             Markup markup);
void ReadSami(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
              Markup markup);

}  // namespace wb::murcli
