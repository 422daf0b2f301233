// Sound clips named by "{{audio=FILE}}" tags, decoded, resampled and
// converted by the shared audio layer (platform/audio/clips.h).
#pragma once

#include "murcli/speech_engine.h"
#include "platform/audio/clips.h"

namespace wb::murcli {

using audio::ConvertedPosition;
using audio::ConvertPcm;
using audio::IsClipFileName;
using audio::LoadClip;
using audio::LoadDeviceClip;

}  // namespace wb::murcli
