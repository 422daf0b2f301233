// Sound clips: decoded (WAV, MP3, Ogg Vorbis through libsndfile, whatever
// chunks their headers hold), resampled (libsamplerate) and converted to
// the wanted channels and sample size. The result is samples only: a
// clip's own header never reaches the output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/wave_format.h"

namespace wb::audio {

// ".wav", ".mp3" or ".ogg", in any letter case.
bool IsClipFileName(const std::string& name);

// The clip's samples in format (format.SamplesPerSec 0: the clip's own rate,
// channels and sample size; clip_format then tells them). False for another
// extension or a file that cannot be decoded; samples stay empty then.
bool LoadClip(const std::string& file, const WaveFormat& format, std::vector<uint8_t>& samples,
              WaveFormat* clip_format = nullptr);

// A clip played on the sound device: ".mp3" as MPEG audio, a file of any
// other name as a WAV file (whatever its extension); samples in format.
bool LoadDeviceClip(const std::string& file, const WaveFormat& format, std::vector<uint8_t>& samples);

// Why clips cannot be decoded or rates converted at all: a sound library
// that is opened on first use is missing. Empty when both are there.
std::string AudioLibraryProblem();

// PCM samples (8-bit unsigned or 16-bit signed, interleaved) from one
// format into another: channels mixed or doubled, rate converted, sample
// size changed. The same format gives the same bytes.
// Rate conversion quality: best (the default); medium, several times
// faster and still band-limited; fast, several times faster again, for
// speech recorded in bulk (a pack of thousands of words).
enum class Resampling { best, medium, fast };
std::vector<uint8_t> ConvertPcm(const std::vector<uint8_t>& bytes, const WaveFormat& from, const WaveFormat& to,
                                Resampling quality = Resampling::best);
// A byte position in audio of `from` as the position of the same moment in
// its conversion to `to` (whole frames); unchanged when either format
// gives no rate or frame size.
uint64_t ConvertedPosition(uint64_t byte, const WaveFormat& from, const WaveFormat& to);

}  // namespace wb::audio
