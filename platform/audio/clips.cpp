/*
 * Decodes clips into bare PCM bytes and converts such bytes between formats. Both routes meet in
 * convert(): decode() brings 16-bit samples read through libsndfile, and ConvertPcm() unpacks a
 * byte buffer to the same form. From there the samples go through channel mixing, rate conversion
 * and packing to 8 or 16 bits. The two libraries are bound on first use, and their recorded error
 * has to be looked at before a bound pointer is called. A failed rate conversion comes back as an
 * empty vector, which decode() turns into false.
 */
#include "platform/audio/clips.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/shared_library.h"

namespace wb::audio {
namespace {

// libsndfile (and the codecs it pulls in) and libsamplerate are opened when
// a clip is first decoded or a rate first converted, not at every start.
struct Sndfile {
  decltype(&sf_open) open = nullptr;
  decltype(&sf_close) close = nullptr;
  decltype(&sf_readf_short) readf_short = nullptr;
  std::string error;
};

// Both statics are set up once, on the first call, so a failed load is remembered and not tried
// again. The library object is static as well because the pointers in api lead into it.
const Sndfile& sndfile() {
  static platform::SharedLibrary library("libsndfile.so.1");
  static const Sndfile api = [] {
    Sndfile a;
    library.bind("sf_open", a.open);
    library.bind("sf_close", a.close);
    library.bind("sf_readf_short", a.readf_short);
    a.error = library.error();
    return a;
  }();
  return api;
}

struct Samplerate {
  decltype(&src_simple) simple = nullptr;
  std::string error;
};

// Kept apart from sndfile(), so that a clip needing no rate change is decoded without
// libsamplerate being opened.
const Samplerate& samplerate() {
  static platform::SharedLibrary library("libsamplerate.so.0");
  static const Samplerate api = [] {
    Samplerate a;
    library.bind("src_simple", a.simple);
    a.error = library.error();
    return a;
  }();
  return api;
}

std::string lower_extension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  for (auto& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

// The sample size reported for a clip. Anything but 8-bit PCM, compressed and 24-bit files
// included, counts as 16, the width in which decode() reads.
uint16_t bits_of(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8: return 8;
    default: return 16;
  }
}

// Takes interleaved samples of one or two channels. Mixing comes before the rate change, so the
// resampler already works on the target's channel count.
std::vector<uint8_t> convert(const std::vector<int16_t>& pcm, const WaveFormat& own, const WaveFormat& target,
                             Resampling quality = Resampling::best) {
  std::vector<uint8_t> samples;
  auto put = [&](int16_t v) {
    // Eight-bit samples are unsigned with silence at 128: -32768 gives 0, 0 gives 128 and 32767
    // gives 255.
    if (target.BitsPerSample == 8) {
      samples.push_back(static_cast<uint8_t>((v >> 8) + 128));
    } else {
      // Low byte first, as WAV data is laid out, whatever the machine's own byte order.
      samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
      samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
  };
  if (target.Channels == own.Channels && target.SamplesPerSec == own.SamplesPerSec) {
    // Same rate and channels: the samples as they are.
    samples.reserve(pcm.size() * (target.BitsPerSample / 8));
    for (int16_t v : pcm) put(v);
    return samples;
  }
  std::vector<float> data(pcm.size());
  std::transform(pcm.begin(), pcm.end(), data.begin(), [](int16_t v) { return static_cast<float>(v) / 32768.0f; });

  // Channels: mono to both channels, stereo to their mean.
  std::vector<float> mixed;
  if (own.Channels == target.Channels) {
    mixed = std::move(data);
  } else if (own.Channels == 1) {
    mixed.reserve(data.size() * 2);
    for (float s : data) mixed.insert(mixed.end(), {s, s});
  } else {
    // The i + 1 bound leaves out a last left sample that has no right one.
    for (size_t i = 0; i + 1 < data.size(); i += 2) mixed.push_back((data[i] + data[i + 1]) / 2);
  }
  // Rate.
  if (target.SamplesPerSec != own.SamplesPerSec && !mixed.empty()) {
    const double ratio = static_cast<double>(target.SamplesPerSec) / own.SamplesPerSec;
    const long in_frames = static_cast<long>(mixed.size() / target.Channels);
    // Room for the rounded-up frame count and 16 spare frames: 1000 frames from 22050 to 44100 Hz
    // get 2016. The surplus is cut off below, once output_frames_gen tells how many were made.
    std::vector<float> out(static_cast<size_t>(std::ceil(in_frames * ratio) + 16) * target.Channels);
    SRC_DATA src{};
    src.data_in = mixed.data();
    src.input_frames = in_frames;
    src.data_out = out.data();
    src.output_frames = static_cast<long>(out.size() / target.Channels);
    src.src_ratio = ratio;
    const int converter = quality == Resampling::best     ? SRC_SINC_BEST_QUALITY
                          : quality == Resampling::medium ? SRC_SINC_MEDIUM_QUALITY
                                                          : SRC_SINC_FASTEST;
    // The error test must come first, since the pointer may be null when the library did not load.
    if (!samplerate().error.empty() || samplerate().simple(&src, converter, target.Channels) != 0) return {};
    out.resize(static_cast<size_t>(src.output_frames_gen) * target.Channels);
    mixed = std::move(out);
  }
  samples.reserve(mixed.size() * (target.BitsPerSample / 8));
  // Full scale 1.0 would become 32768, one past the int16_t range, and the resampling filter can
  // overshoot too, so values are clamped before the cast.
  for (float v : mixed) put(static_cast<int16_t>(std::clamp<long>(std::lround(v * 32768.0f), -32768, 32767)));
  return samples;
}

}  // namespace

bool IsClipFileName(const std::string& name) {
  const std::string ext = lower_extension(name);
  return ext == ".wav" || ext == ".mp3" || ext == ".ogg";
}

namespace {

// major: the container the file must be (0: any libsndfile reads).
bool decode(const std::string& file, const WaveFormat& wanted, std::vector<uint8_t>& samples, WaveFormat* clip_format,
            int major) {
  samples.clear();
  const Sndfile& lib = sndfile();
  if (!lib.error.empty()) return false;
  SF_INFO info{};
  // The deleter closes the file on every return below; a null handle is not passed to it.
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> in(lib.open(file.c_str(), SFM_READ, &info), lib.close);
  if (!in || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) return false;
  if (major != 0 && (info.format & SF_FORMAT_TYPEMASK) != major) return false;

  // The whole clip as interleaved 16-bit samples (8-bit ones shifted up).
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames > 0 ? info.frames : 0) * static_cast<size_t>(info.channels));
  // The header's frame count sizes the buffer, but fewer frames may be read, so the vector is then
  // cut to what arrived. Without this a truncated file would end in false silence.
  const sf_count_t frames = pcm.empty() ? 0 : lib.readf_short(in.get(), pcm.data(), info.frames);
  if (frames < 0) return false;
  pcm.resize(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));

  const WaveFormat own = PcmFormat(static_cast<uint32_t>(info.samplerate), bits_of(info.format),
                                   static_cast<uint16_t>(info.channels));
  // Filled in before the target is checked, so the caller learns the clip's own format even if
  // false is returned below.
  if (clip_format) *clip_format = own;
  const WaveFormat target = wanted.SamplesPerSec == 0 ? own : wanted;
  if (target.Channels < 1 || target.Channels > 2 || (target.BitsPerSample != 8 && target.BitsPerSample != 16))
    return false;

  samples = convert(pcm, own, target);
  // A clip without samples is a success; one that had samples and lost them all, as after a
  // resampling error, is a failure.
  if (samples.empty() && !pcm.empty()) return false;
  return true;
}

}  // namespace

bool LoadClip(const std::string& file, const WaveFormat& wanted, std::vector<uint8_t>& samples,
              WaveFormat* clip_format) {
  // Cleared here too, because a wrong extension returns before decode() runs.
  samples.clear();
  return IsClipFileName(file) && decode(file, wanted, samples, clip_format, 0);
}

bool LoadDeviceClip(const std::string& file, const WaveFormat& format, std::vector<uint8_t>& samples) {
  samples.clear();
  return decode(file, format, samples, nullptr, lower_extension(file) == ".mp3" ? SF_FORMAT_MPEG : SF_FORMAT_WAV);
}

std::string AudioLibraryProblem() {
  // Asking opens both libraries if nothing has used them yet; a libsndfile problem is reported
  // ahead of a libsamplerate one.
  if (!sndfile().error.empty()) return sndfile().error;
  return samplerate().error;
}

uint64_t ConvertedPosition(uint64_t byte, const WaveFormat& from, const WaveFormat& to) {
  if (!from.AvgBytesPerSec || !to.BlockAlign) return byte;
  // Scales by the byte rates, multiplying first to keep precision, then rounds down to a whole
  // frame. From 22050 Hz 16-bit mono to the same in stereo, byte 1001 becomes 2002 and then 2000,
  // as a frame has 4 bytes.
  return byte * to.AvgBytesPerSec / from.AvgBytesPerSec / to.BlockAlign * to.BlockAlign;
}

std::vector<uint8_t> ConvertPcm(const std::vector<uint8_t>& bytes, const WaveFormat& from, const WaveFormat& to,
                                Resampling quality) {
  if (from.SamplesPerSec == to.SamplesPerSec && from.Channels == to.Channels && from.BitsPerSample == to.BitsPerSample)
    return bytes;
  std::vector<int16_t> pcm;
  if (from.BitsPerSample == 8) {
    // The reverse of the 8-bit packing in convert(): 0 gives -32768, 128 gives 0 and 255 gives
    // 32512.
    for (uint8_t b : bytes) pcm.push_back(static_cast<int16_t>((b - 128) * 256));
  } else {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      pcm.push_back(static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8)));
  }
  // A stereo buffer cut in mid-frame loses its lone last sample, so that convert() sees whole
  // frames.
  if (from.Channels == 2 && pcm.size() % 2) pcm.pop_back();
  return convert(pcm, from, to, quality);
}

}  // namespace wb::audio
