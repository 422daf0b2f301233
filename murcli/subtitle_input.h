// Subtitle input: the entries of an SRT, SSA/ASS, SAMI, WebVTT or LRC file,
// each with its start and end time and the text to speak. The readers take
// the text's lines (after line selection and the text filters), prepare
// each entry's text (pause and voice tags to engine markup, the format's
// own markup removed) and append the entries to a list. Readers never
// fail: bad times give 0 and an unknown layout gives fewer entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wb::murcli {

// One entry. The renderers address an entry by its position in the list.
struct TSubtitle {
  int64_t StartMs = 0;
  int64_t EndMs = 0;  // 0 when the format gave none
  std::u16string Text;
};
using TSubtitleList = std::vector<TSubtitle>;

// The process-wide list that one reader fills per run.
TSubtitleList& SubtitleList();
void ResetSubtitles();
// Removes the last entry of the list, if any.
void DeleteLastEntry(TSubtitleList& list);
inline void DeleteLastEntry() { DeleteLastEntry(SubtitleList()); }

// Turns the "{{voice=...}}" tags of a text into engine markup. The caller
// binds the voice list and the engine's markup; without one the tags stay
// and are removed with the other double-brace blocks.
using VoiceTagConverter = std::function<std::u16string(std::u16string_view)>;

// Text preparation steps.
// The text without the blanks and control characters at its ends.
std::u16string_view TrimBlanks(std::u16string_view text);

std::u16string ConvertPauseTags(std::u16string_view text);
std::u16string StripForeignTags(std::u16string_view text);
std::u16string RemoveDoubleBraceBlocks(std::u16string_view text);
std::u16string RemoveOverrideBlocks(std::u16string_view text);

// Time parsers: h:m:s,f / h:m:s.f / [h:]m:s.f / m:s.f; a part that is not
// a whole number makes the result 0. The fraction is padded on the right
// to three digits (".5" is 500 ms).
int64_t ParseSrtTime(std::u16string_view text);
int64_t ParseSsaTime(std::u16string_view text);
int64_t ParseVttTime(std::u16string_view text);
int64_t ParseLrcTime(std::u16string_view text);

using SubtitleLines = std::vector<std::u16string>;

void ReadSrt(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice = {});
void ReadVtt(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice = {});
// SSA and ASS alike.
void ReadSsa(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice = {});
void ReadSami(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice = {});
void ReadLrc(const SubtitleLines& lines, TSubtitleList& list);

// The reader of a format number (1 srt, 2 ssa, 3 ass, 4 smi, 5 vtt, 6 lrc);
// false for an unknown format.
bool ReadSubtitles(int format, const SubtitleLines& lines, TSubtitleList& list,
                   const VoiceTagConverter& voice = {});

}  // namespace wb::murcli
