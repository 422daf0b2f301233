// One line spoken by espeak-ng the way murcli has it speak (synchronously,
// samples taken by a callback): the samples' bytes, empty on failure.
#pragma once

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <string>

namespace wb::testing {

inline int collect_samples(short* samples, int count, espeak_EVENT* events) {
  auto* out = static_cast<std::string*>(events ? events->user_data : nullptr);
  if (out && samples && count > 0) out->append(reinterpret_cast<const char*>(samples), static_cast<size_t>(count) * 2);
  return 0;
}

inline std::string speak_line(const char* line) {
  static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return {};
  espeak_SetSynthCallback(collect_samples);
  if (espeak_SetVoiceByName("en") != EE_OK) return {};
  std::string samples;
  if (espeak_Synth(line, std::strlen(line) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples) != EE_OK)
    return {};
  return samples;
}

}  // namespace wb::testing
