// Playing an assembled WAV image on the sound device (the session's
// PulseAudio server, through the platform's audio layer). Without a sound
// server nothing plays and the message says so; writing WAV files is not
// touched by that.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_device.h"

namespace wb {

// Plays a WAV image of the workbench's format (46-byte header, 16-bit mono
// 48,000 Hz) to the end. False with a message naming what failed.
bool play_wav_image(const std::vector<uint8_t>& wav, std::string& error,
                    audio::SoundDevice* device = nullptr);

}  // namespace wb
