// Sound clips named by "{{audio=FILE}}" tags, decoded, resampled and
// converted by the shared audio layer (platform/audio/clips.h).
#pragma once

#include "murcli/speech_engine.h"
#include <string>

#include "platform/audio/clips.h"

namespace wb::murcli {

using audio::ConvertedPosition;
using audio::ConvertPcm;
using audio::IsClipFileName;
using audio::LoadClip;
using audio::LoadDeviceClip;
using audio::AudioLibraryProblem;

// The message of a conversion that gave no audio.
inline std::string ConversionFailure() {
  const std::string problem = AudioLibraryProblem();
  return problem.empty() ? "the audio cannot be converted to the output format" : problem;
}

}  // namespace wb::murcli
