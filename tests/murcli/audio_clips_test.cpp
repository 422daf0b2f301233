/*
 * Checks how sound clips are loaded, converted and placed into rendered speech. The tests build
 * WAV files byte by byte, write them to a temporary folder, load them through LoadClip or
 * LoadDeviceClip and compare the raw sample bytes. ConvertPcm is measured against a computed sine,
 * and the last test runs the write loop with a fake engine to see where a clip's samples land in
 * the output.
 */
#include "murcli/audio_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

using namespace std::string_literals;

#include "murcli/write_loop.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/fake_engine.h"

namespace wb::murcli {
namespace {

// Low byte first, as RIFF stores its numbers; bits above the lowest 16 are dropped, so a wider
// value may be passed. 0x1234 is written as 34 12.
void put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A PCM WAV file; with a LIST chunk between the format and the data.
std::string wav(uint32_t rate, uint16_t bits, uint16_t channels, const std::string& data, bool list = false) {
  std::string fmt;
  put16(fmt, 1);
  put16(fmt, channels);
  put32(fmt, rate);
  // Bytes per second: 8000 Hz, 2 channels and 8 bits give 16000.
  put32(fmt, rate * channels * bits / 8);
  put16(fmt, static_cast<uint16_t>(channels * bits / 8));
  put16(fmt, bits);
  std::string body = "WAVEfmt ";
  // The size of the format fields above: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  put32(body, 16);
  body += fmt;
  if (list) {
    // The s suffix keeps the zero bytes, at which a plain C string would end. The four bytes after
    // ISFT are the little-endian length 10 of the text that follows.
    const std::string info = "INFOISFT\x0a\0\0\0murcli tst"s;
    body += "LIST";
    put32(body, static_cast<uint32_t>(info.size()));
    body += info;
  }
  body += "data";
  put32(body, static_cast<uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  // The RIFF size counts what follows this field, from WAVE on, which is exactly the body.
  put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

std::string samples16(std::initializer_list<int16_t> values) {
  std::string s;
  // The cast keeps the two's complement bits, so -1 is written as FF FF.
  for (int16_t v : values) put16(s, static_cast<uint16_t>(v));
  return s;
}

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

int16_t sample16(const std::vector<uint8_t>& b, size_t frame) {
  // The shift binds tighter than the or; the cast brings the sign back, so 00 C0 reads as -16384.
  return static_cast<int16_t>(b[2 * frame] | b[2 * frame + 1] << 8);
}

TEST(LoadClip, SameFormatKeepsTheExactSamplesWhateverTheHeader) {
  testkit::TempDir dir;
  const std::string data = samples16({0, 1, -1, 32767, -32768, 1234});
  const WaveFormat out = PcmFormat(22050, 16, 1);
  for (bool list : {false, true}) {
    // The capital .WAV also shows that the extension's case does not matter.
    const auto file = dir.write(list ? "with_list.WAV" : "plain.wav", wav(22050, 16, 1, data, list));
    std::vector<uint8_t> got;
    ASSERT_TRUE(LoadClip(file.string(), out, got));
    EXPECT_EQ(got, bytes(data)) << (list ? "LIST chunk" : "plain");
  }
}

TEST(LoadClip, ConvertsRateChannelsAndSampleSize) {
  testkit::TempDir dir;
  // 8 kHz, 8-bit stereo, a steady level of +0.5 on both channels for 0.5 s.
  const auto file = dir.write("low.wav", wav(8000, 8, 2, std::string(8000, static_cast<char>(192))));
  std::vector<uint8_t> got;
  WaveFormat own;
  ASSERT_TRUE(LoadClip(file.string(), PcmFormat(22050, 16, 1), got, &own));
  EXPECT_EQ(own.SamplesPerSec, 8000u);
  EXPECT_EQ(own.BitsPerSample, 8);
  EXPECT_EQ(own.Channels, 2);
  // 8000 bytes of 8-bit stereo are 4000 frames, half a second; that is 11025 frames of 2 bytes at
  // the new rate. The tolerance of 40 bytes is 20 frames.
  EXPECT_NEAR(static_cast<double>(got.size()), 22050.0 / 2 * 2, 40.0);
  // 8-bit samples are unsigned around 128, so 192 is +0.5, or 16384 in 16 bits. With two bytes a
  // frame, a quarter of the byte count is the middle frame.
  EXPECT_NEAR(sample16(got, got.size() / 4), 16384, 200);

  // 22.05 kHz 16-bit mono into 8 kHz 8-bit stereo.
  std::string level;
  for (int i = 0; i < 2205; ++i) level += samples16({-16384});
  const auto mono = dir.write("mono.wav", wav(22050, 16, 1, level));
  ASSERT_TRUE(LoadClip(mono.string(), PcmFormat(8000, 8, 2), got));
  // 2205 samples last 0.1 s, which is 800 frames of two one-byte samples at 8 kHz.
  EXPECT_NEAR(static_cast<double>(got.size()), 800.0 * 2, 8.0);
  // -0.5 lies 64 below the 8-bit middle of 128. This byte and the next belong to different
  // channels, so both must carry the mono level.
  EXPECT_NEAR(got[got.size() / 2], 64, 2);
  EXPECT_NEAR(got[got.size() / 2 + 1], 64, 2);

  ASSERT_TRUE(LoadClip(file.string(), WaveFormat{0, 0, 0, 0, 0, 1}, got)) << "rate 0: the clip's own format";
  EXPECT_EQ(got, std::vector<uint8_t>(8000, 192));
}

TEST(LoadClip, OtherFilesGiveNothing) {
  testkit::TempDir dir;
  // Starts with a byte in it, so that the empty check below shows a failed load clears the output.
  std::vector<uint8_t> got{1};
  // The content is a good WAV file; the name alone makes LoadClip refuse it.
  const auto text = dir.write("clip.txt", wav(8000, 8, 1, "abc"));
  EXPECT_FALSE(LoadClip(text.string(), PcmFormat(8000, 8, 1), got));
  EXPECT_TRUE(got.empty());
  const auto broken = dir.write("broken.ogg", "not a sound file");
  EXPECT_FALSE(LoadClip(broken.string(), PcmFormat(8000, 8, 1), got));
  EXPECT_FALSE(LoadClip((dir.path() / "missing.wav").string(), PcmFormat(8000, 8, 1), got));
  EXPECT_TRUE(IsClipFileName("A.MP3"));
  EXPECT_FALSE(IsClipFileName("a.flac"));
}

// On the sound device a clip is read as WAV whatever its name, unless it is
// named .mp3: WAV data named .ogg plays, an Ogg clip (no WAV) does not.
TEST(LoadDeviceClip, AnyNameButMp3IsReadAsWav) {
  testkit::TempDir dir;
  std::vector<uint8_t> got;
  const auto named_ogg = dir.write("wav_data.ogg", wav(8000, 8, 1, "abc"));
  ASSERT_TRUE(LoadDeviceClip(named_ogg.string(), PcmFormat(8000, 8, 1), got));
  EXPECT_EQ(got, (std::vector<uint8_t>{'a', 'b', 'c'}));
  const auto ogg = dir.write("clip.ogg", std::string("OggS\0\2", 6) + std::string(58, '\0'));
  EXPECT_FALSE(LoadDeviceClip(ogg.string(), PcmFormat(8000, 8, 1), got));
  const auto named_mp3 = dir.write("wav_data.mp3", wav(8000, 8, 1, "abc"));
  EXPECT_FALSE(LoadDeviceClip(named_mp3.string(), PcmFormat(8000, 8, 1), got)) << "read as MPEG audio";
}

// Speech at the engine's 22,050 Hz into 48,000 Hz: every quality keeps the
// length and the tones of speech (a 1 kHz and a 5 kHz tone) within three
// steps of 16-bit samples.
TEST(ConvertPcm, EveryQualityKeepsTheLengthAndTheTonesOfSpeech) {
  constexpr double kPi = 3.141592653589793;
  for (double hz : {1000.0, 5000.0}) {
    std::string tone;
    for (size_t i = 0; i < 22050 / 2; ++i)
      tone += samples16({static_cast<int16_t>(std::lround(10000 * std::sin(2 * kPi * hz * double(i) / 22050)))});
    for (auto quality : {audio::Resampling::best, audio::Resampling::medium, audio::Resampling::fast}) {
      const auto got = ConvertPcm(bytes(tone), PcmFormat(22050, 16, 1), PcmFormat(48000, 16, 1), quality);
      // Half a second at 48,000 Hz is 24,000 samples.
      ASSERT_NEAR(static_cast<double>(got.size() / 2), 24000.0, 4.0);
      int worst = 0;
      // The ends are left out, where a resampling filter lacks neighbours on one side.
      for (size_t i = 1000; i < 23000; ++i) {
        // The ideal is taken at the same time as the output sample, so a converter that delayed
        // the sound would fail here as well.
        const int ideal = static_cast<int>(std::lround(10000 * std::sin(2 * kPi * hz * double(i) / 48000)));
        worst = std::max(worst, std::abs(sample16(got, i) - ideal));
      }
      EXPECT_LE(worst, 3) << hz << " Hz, quality " << static_cast<int>(quality);
    }
  }
}

TEST(WriteLoop, ClipsGoIntoTheAudioAtTheirPlace) {
  testkit::TempDir dir;
  const std::string data = samples16({100, 200, 300});
  const auto clip = dir.write("c.wav", wav(22050, 16, 1, data, true));
  const auto ogg = dir.write("c.ogg", "whatever");
  testing::FakeEngine engine(EngineFamily::voices, Markup::ssml, {});
  Options o;
  RunFlags flags;
  const TVoiceInfoList infos;
  const std::vector<std::u16string> lines{u"Ab.{{audio=" + std::u16string(clip.u16string()) + u"}}Cd.{{audio=" +
                                          std::u16string(ogg.u16string()) + u"}}Ef."};
  WriteLoopSetup s;
  s.engine = &engine;
  s.voice_infos = &infos;
  s.format = engine.Format();
  s.lines = &lines;
  s.options = &o;
  s.flags = &flags;
  MemoryTarget target;
  std::string error;
  ASSERT_TRUE(RunWriteLoop(s, target, error));
  ASSERT_EQ(engine.chunks, (std::vector<std::u16string>{u"Ab.", u"Cd.", u"Ef."}));
  // "Ab." from the fake engine, the clip's samples, then "Cd." and "Ef."; the
  // Ogg clip is left out.
  EXPECT_EQ(target.data, bytes(std::string(6, '\1') + data + std::string(12, '\1')));
}

}  // namespace
}  // namespace wb::murcli
