// Foreign-language runs: up to nine voice slots (--voice1-* .. --voice9-*)
// name a voice and language codes; applying a slot wraps every run of the
// slot's characters in "{{Voice=...}}" ... "{{Voice=}}" tags. Text inside
// "{{ }}" and "< >" is never wrapped. Lines keep their count and order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/unicode_blocks.h"

namespace wb::murcli {

struct TForeignWordsOptions {
  std::u16string VoiceName;  // lower-cased
  std::u16string LangIds;    // the codes as written, trimmed, joined by ","
  std::u16string Alphabet;   // letters of every alphabet code, in code order
  uint16_t Scripts = 0;      // bit set of ScriptKind
  bool RateSet = false;
  bool PitchSet = false;
  bool VolumeSet = false;
  bool RomanByDefaultVoice = false;   // Roman numerals stay with the main voice
  bool DigitsByDefaultVoice = false;  // numbers stay with the main voice
  bool LengthSet = false;
  int32_t MinLength = 0;
  int8_t RateValue = 0;
  int8_t PitchValue = 0;
  int8_t VolumeValue = 100;

  bool has(ScriptKind k) const { return Scripts & (1u << static_cast<unsigned>(k)); }
  void add(ScriptKind k) { Scripts = static_cast<uint16_t>(Scripts | 1u << static_cast<unsigned>(k)); }
};

inline constexpr int kForeignSlotCount = 9;
using ForeignSlotArray = std::array<TForeignWordsOptions, kForeignSlotCount>;

struct LanguageAlphabet {
  std::u16string_view letters;
  ScriptKind kind = ScriptKind::alphabet;
};

// The code is lower-cased first. An unknown code gives no letters and kind
// alphabet.
LanguageAlphabet GetLanguageAlphabet(std::u16string_view code);
// The code (already lower-cased) is none of the 56 supported codes.
bool IsUnsupportedLangId(std::u16string_view code);
// The first code of the slot's list that is not supported, as written;
// nothing when the slot has no voice name or no codes.
std::optional<std::u16string> FindUnsupportedLangId(const TForeignWordsOptions& slot);
// Adds one --voiceN-langid value to the slot: codes split at ",", trimmed.
void add_language_codes(TForeignWordsOptions& slot, std::u16string_view codes);

bool CharBelongsToSlot(char16_t c, const TForeignWordsOptions& slot);
// "{{Voice=name[;rate][;pitch][;volume]}}".
std::u16string foreign_open_tag(const TForeignWordsOptions& slot);
// Rewrites every line in place.
void WrapForeignRuns(const TForeignWordsOptions& slot, std::vector<std::u16string>& lines);

}  // namespace wb::murcli
