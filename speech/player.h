// Playing an assembled WAV image on the sound device (the session's
// PulseAudio server, through the platform's audio layer). Without a sound
// server nothing plays and the message says so; writing WAV files is not
// touched by that.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_device.h"

namespace wb {

// Plays a WAV image of the workbench's format (46-byte header, 16-bit mono
// 48,000 Hz) to the end. False with a message naming what failed.
bool play_wav_image(const std::vector<uint8_t>& wav, std::string& error,
                    audio::SoundDevice* device = nullptr);

// The device the program's speech plays on: the one installed (tests), or
// else a new connection to the session's PulseAudio server.
void set_speech_sound_device(audio::SoundDevice* device);  // nullptr: PulseAudio
std::unique_ptr<audio::SoundDevice> open_speech_sound_device();

// Plays a WAV file of the workbench's format in slices of 100 ms; between
// slices `between` runs (the event pump) and a set `*stop` ends the play
// (the flag is cleared). False with a message when the file cannot be read
// or there is no device.
bool play_wav_file(const std::filesystem::path& file, std::string& error, uint8_t* stop = nullptr,
                   const std::function<void()>& between = {});

}  // namespace wb
