// Small text and file routines the render loops, the subtitle renderers and
// the timed-text writers share: where a long chunk may be cut, the repair of
// an unclosed "<", the text fixes some voices need, 8-bit text for engines
// that take bytes, line wrapping for subtitles and lyrics, temporary names,
// a random probe text, language names and the viseme legend.
//
// Positions are 1-based UTF-16 code units, as everywhere in the tool.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb::murcli {

// Voice flags set by the voice start; the first one set decides the fix.
struct VoiceTextFlags {
  bool OzreliaVoice = false;
  bool NeoSpeechVoice = false;
  bool AlfanumVoice = false;
  bool any() const { return OzreliaVoice || NeoSpeechVoice || AlfanumVoice; }
};

// Whether a chunk grown beyond 1,200 characters may end at position p.
bool LongChunkBreakAllowed(long p, std::u16string_view text, bool paragraph_mode);

// An unclosed "<" at the end: the only one becomes a blank, else the last
// one becomes ">".
void RepairUnclosedTag(std::u16string& text);

std::u16string AdjustTextToVoice(std::u16string_view text, const VoiceTextFlags& flags);

// The text in the code page of the language (the ANSI code page for a
// language not in the table); characters the code page lacks become its
// default character. Empty on failure.
std::string TextToEngineBytes(std::u16string_view text, int32_t language_id);
// The Windows code page the table gives a language; 0 for the ANSI one.
int EngineCodePage(int32_t language_id);

// Appends the pieces of text, each at most max_length characters where a
// break character allows, to lines.
void WrapLine(std::vector<std::u16string>& lines, std::u16string_view text, int max_length);
bool IsWrapBreakChar(char16_t c);

// The temporary folder, ending with "/" ($TMPDIR, else /tmp).
std::string TempFolderPath();
// TempFolderPath + "murmex" + six digits + ".wav", naming no existing file.
std::string NewTempWaveName();
// TempFolderPath + "murmex" + eight digits + "/", naming no existing folder.
std::string NewTempFolderName();
// Removes the folder and everything in it (read-only files too); true only
// when every removal succeeded. A failure does not stop the rest.
bool DeleteFolderTree(const std::string& path);

// A number from 100 to 999 as text.
std::u16string RandomProbeText();

// English name of a Windows language identifier; empty when unknown.
std::u16string LanguageName(int32_t language_id);
// The Windows language identifier of a BCP 47 tag ("bg", "en-US"); 0 when
// unknown.
int32_t LanguageIdOfTag(const std::string& tag);

// The 23 legend lines of a viseme file.
void VisemeLegend(std::vector<std::u16string>& lines);

}  // namespace wb::murcli
