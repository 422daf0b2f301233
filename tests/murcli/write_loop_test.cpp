/*
 * Tests the path from text lines to audio bytes: RunWriteLoop cuts the text into chunks, has a
 * fake engine speak them, and writes speech and silence to an AudioTarget. The first half runs the
 * whole loop and compares the chunks spoken with the bytes that arrived. The second half tests the
 * parts alone: text trimming, silence writing, WAV headers, and the targets for standard output
 * and files. Both real targets may hold audio back, so a write error can surface later than the
 * Write that caused it, and the file target must be opened before writing and closed for the file
 * to appear.
 */
#include "murcli/write_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "murcli/file_reading.h"
#include "murcli/wav_output.h"
#include "platform/file_replace.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/fake_engine.h"

namespace wb::murcli {
namespace {

using testing::FakeEngine;
using Chunks = std::vector<std::u16string>;

// One voice is enough for the loop tests; a tag with voice=vela finds it by its second word.
const TVoiceInfoList kInfos = {{u"Acapela Vela", u"Vela"}};

// Owns everything the setup points to, so the pointers stay valid for the whole run. Tests change
// options, flags or the engine first and then call run().
struct Loop {
  FakeEngine engine;
  Options options;
  RunFlags flags;
  std::vector<std::u16string> lines;
  MemoryTarget target;
  std::string error;
  ClipReport* clips = nullptr;

  // The family decides the markup: the voices family is given SSML, any other one SAPI XML. That
  // is why the expected chunks differ between the tests.
  explicit Loop(EngineFamily family = EngineFamily::voices)
      : engine(family, family == EngineFamily::voices ? Markup::ssml : Markup::sapi_xml, {}) {}

  bool run(std::vector<std::u16string> text) {
    // The text is moved into the member first, because the setup keeps a pointer to the lines and
    // not the lines themselves.
    lines = std::move(text);
    WriteLoopSetup s;
    s.engine = &engine;
    s.voice_infos = &kInfos;
    s.format = engine.Format();
    s.lines = &lines;
    s.options = &options;
    s.flags = &flags;
    s.clips = clips;
    return RunWriteLoop(s, target, error);
  }
  // Counts two bytes for each UTF-16 unit spoken, which is what the fake engine produces. What the
  // target holds beyond this sum is therefore silence written by the loop.
  size_t spoken_bytes() const {
    size_t n = 0;
    for (const auto& c : engine.chunks) n += c.size() * 2;
    return n;
  }
};

TEST(WriteLoop, PauseTagsBecomeSilenceBetweenEscapedChunks) {
  Loop l;
  ASSERT_TRUE(l.run({u"Hello world.{{pause=100}}Again & again."}));
  EXPECT_EQ(l.engine.chunks, (Chunks{u"Hello world.", u"Again &amp; again."}));
  // "Hello world." has 12 units, so its speech fills bytes 0 to 23 and the silence starts at 24.
  // The pause of 100 ms takes 4410 bytes, at 44,100 bytes a second, and the next chunk starts
  // right after it.
  EXPECT_EQ(l.target.data.size(), l.spoken_bytes() + 4410);
  // The silence stands between the two chunks, as zero samples.
  EXPECT_EQ(l.target.data[24], 0);
  EXPECT_EQ(l.target.data[24 + 4409], 0);
  EXPECT_EQ(l.target.data[24 + 4410], 1);
}

TEST(WriteLoop, VoiceTagsWrapTheChunksThatFollow) {
  Loop l;
  ASSERT_TRUE(l.run({u"{{voice=vela;2}}Hi there.", u"{{Voice=}}Back."}));
  // The line break belongs to the text before the second tag, so it stays inside the first chunk's
  // elements. The empty tag then ends the voice, and the last chunk goes out bare.
  EXPECT_EQ(l.engine.chunks,
            (Chunks{u"<voice name=\"Vela\"><prosody rate=\"125%\">Hi there.\r\n</prosody></voice>", u"Back."}));
}

TEST(WriteLoop, PitchOptionWrapsEveryChunk) {
  Loop l(EngineFamily::platform);
  l.options.Voice.PitchGiven = true;
  l.options.Voice.Pitch = 4;
  l.options.SentencePause = 300;
  ASSERT_TRUE(l.run({u"One. Two."}));
  // For this family the sentence pause is an element inside the chunk, within the pitch element,
  // and the last sentence gets none. The blank between the sentences moves to the start of the
  // second chunk.
  EXPECT_EQ(l.engine.chunks, (Chunks{u"<pitch absmiddle=\"4\">One.<silence msec=\"300\"/></pitch>",
                                     u"<pitch absmiddle=\"4\"> Two.</pitch>"}));
  EXPECT_EQ(l.target.data.size(), l.spoken_bytes()) << "markup pauses are the engine's";
}

TEST(WriteLoop, SentencePauseIsSilenceForTheDefaultFamily) {
  Loop l;
  l.options.SentencePause = 300;
  l.options.ParagraphPause = 900;
  ASSERT_TRUE(l.run({u"One. Two.", u"", u"Three."}));
  ASSERT_EQ(l.engine.chunks.size(), 3u);
  EXPECT_EQ(l.engine.chunks[0], u"One.");
  // At 22,050 frames a second, 300 ms are 6615 frames and 900 ms are 19,845, with two bytes to a
  // frame. The empty line gives the longer pause and no chunk of its own.
  EXPECT_EQ(l.target.data.size(), l.spoken_bytes() + 6615 * 2 + 19845 * 2)
      << "a sentence pause, then a paragraph pause, none after the last chunk";
}

TEST(WriteLoop, MalformedTagsAreSpokenAsText) {
  for (std::u16string text : {u"Before {{pause=abc}} after.", u"Before {{pause=12 after.", u"{{audio=x after. More."}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    Loop l;
    ASSERT_TRUE(l.run({text}));
    std::u16string all;
    // The chunks are joined because the test does not fix where the text is cut, only that the
    // words behind a broken tag are still spoken.
    for (const auto& c : l.engine.chunks) all += c;
    EXPECT_NE(all.find(u"after."), std::u16string::npos);
  }
}

// A clip that cannot be put in is left out, the speech goes on, and each
// name is reported once.
TEST(WriteLoop, ClipsLeftOutAreNamedOncePerName) {
  testkit::TempDir dir;
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the loop looks for it. The name is right and the content is not, which sets it apart
  // from a missing clip.
  std::ofstream(dir.path() / "noise.wav") << "not a sound";
  const std::string noise = (dir.path() / "noise.wav").string();
  Loop l;
  std::ostringstream said;
  ClipReport clips(&said);
  l.clips = &clips;
  ASSERT_TRUE(l.run({u"A.{{audio=gone.wav}}B.{{audio=gone.wav}}C.{{audio=" + std::u16string(noise.begin(), noise.end()) +
                     u"}}D.{{audio=tune.ogg}}E."}));
  EXPECT_EQ(l.engine.chunks, (Chunks{u"A.", u"B.", u"C.", u"D.", u"E."}));
  // The empty line comes once, before the first message. gone.wav is asked for twice and named
  // once, and the messages keep the order of the tags.
  EXPECT_EQ(said.str(), "\n[Error] Audio clip left out, not found: gone.wav\n"
                        "[Error] Audio clip left out, not a sound it can read: " + noise + "\n"
                        "[Error] Audio clip left out, not a WAV or MP3 file name: tune.ogg\n");
  EXPECT_TRUE(clips.any());
}

// A clip that is a FIFO is never waited on, one that is a device never
// read without end, a huge one never decoded: each is named for what it
// is, not as missing.
TEST(WriteLoop, ClipsOfOtherKindsAreNamedForWhatTheyAre) {
  testkit::TempDir dir;
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
  // none does. The loop has to find out what the path is before it opens it in the ordinary way.
  const testkit::FifoWithoutWriter fifo(dir.path() / "fifo.wav");
  // The name ends in .wav but leads to a device that yields zeros without end, so the check has to
  // follow the link and cannot go by the name.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.wav");
  const std::filesystem::path big = dir.write("big.wav", "RIFF");
  // One byte over the limit, made by stretching a four-byte file, so the test need not write
  // hundreds of megabytes.
  std::filesystem::resize_file(big, std::uintmax_t(kClipFileLimit) + 1);
  std::filesystem::create_directory(dir.path() / "folder.wav");
  auto u16 = [](const std::filesystem::path& p) {
    const std::string s = p.string();
    return std::u16string(s.begin(), s.end());
  };
  Loop l;
  std::ostringstream said;
  ClipReport clips(&said);
  l.clips = &clips;
  ASSERT_TRUE(l.run({u"A.{{audio=" + u16(fifo.path()) + u"}}B.{{audio=" + u16(dir.path() / "zero.wav") + u"}}C.{{audio=" +
                     u16(big) + u"}}D.{{audio=" + u16(dir.path() / "folder.wav") + u"}}E."}));
  EXPECT_EQ(l.engine.chunks, (Chunks{u"A.", u"B.", u"C.", u"D.", u"E."}));
  EXPECT_EQ(said.str(), "\n[Error] Audio clip left out, is not a regular file: " + fifo.path().string() +
                            "\n[Error] Audio clip left out, is a device: " + (dir.path() / "zero.wav").string() +
                            "\n[Error] Audio clip left out, is too large (over 256 MiB): " + big.string() +
                            "\n[Error] Audio clip left out, is a folder: " + (dir.path() / "folder.wav").string() + "\n");
  EXPECT_FALSE(fifo.stuck());
}

TEST(WriteLoop, SilencesAtBothEnds) {
  Loop l;
  l.options.SilenceBegin = u"{{pause=50}}";
  l.options.SilenceEnd = u"{{pause=20}}";
  ASSERT_TRUE(l.run({u"  Word  "}));
  EXPECT_EQ(l.engine.chunks, (Chunks{u" Word"}));
  // 50 ms are 1102.5 frames at 22,050 a second, cut to 1102; 20 ms are exactly 441. Half a frame
  // would shift the bytes of the samples that follow.
  EXPECT_EQ(l.target.data.size(), l.spoken_bytes() + 1102 * 2 + 441 * 2) << "whole frames";
}

TEST(WriteLoop, StopAndEngineErrorsEndTheLoop) {
  Loop stopped;
  stopped.flags.StopRequested = true;
  // A stop that was asked for is not a failure: the loop returns true and has spoken nothing.
  EXPECT_TRUE(stopped.run({u"Text."}));
  EXPECT_TRUE(stopped.engine.chunks.empty());

  Loop failing;
  failing.engine.fail_speaking = true;
  EXPECT_FALSE(failing.run({u"One. Two."}));
  EXPECT_EQ(failing.error, "engine failure");
  // The first chunk reaches the engine and fails, and the second sentence is not tried.
  EXPECT_EQ(failing.engine.chunks.size(), 1u);
}

TEST(WriteLoop, EngineAudioConvertedToTheOutputFormat) {
  Loop l;
  l.engine.format = PcmFormat(2000, 16, 1);
  l.lines = {std::u16string(400, u'a') + u"."};
  // The setup is filled in by hand because run() uses the engine's own format for the output, and
  // here the two must differ.
  WriteLoopSetup s;
  s.engine = &l.engine;
  s.voice_infos = &kInfos;
  s.engine_format = l.engine.format;
  s.format = PcmFormat(1000, 8, 2);
  s.lines = &l.lines;
  s.options = &l.options;
  s.flags = &l.flags;
  std::vector<uint64_t> words;
  s.word_bytes = &words;
  // Options and lines may still change here, since the setup only points to them.
  l.options.SentencePause = 100;
  l.lines.push_back(u"b.");
  ASSERT_TRUE(RunWriteLoop(s, l.target, l.error)) << l.error;
  // 401 samples at 2 kHz become about 200 frames of two 8-bit samples; the
  // pause is written in the output's format: 100 frames of two.
  ASSERT_EQ(l.engine.chunks.size(), 2u);
  // About 201 frames of two bytes make 402, the pause adds 200, and the short second chunk a few
  // more. The tolerance of 6 bytes is three output frames, which leaves room for rounding in the
  // conversion.
  EXPECT_NEAR(static_cast<double>(l.target.data.size()), 402 + 200 + 4, 6);
  // 0x0101 is 257, which is about 1 after division by 256, and unsigned 8-bit audio has its zero
  // at 128, hence 129.
  EXPECT_NEAR(l.target.data[200], 129, 1) << "16-bit 0x0101 as an unsigned 8-bit sample";
  // Byte 410 lies past the first chunk's 402 or so and well before the pause ends near 602.
  EXPECT_EQ(l.target.data[410], 0x80) << "silence";
  ASSERT_EQ(words.size(), 2u);
  EXPECT_NEAR(static_cast<double>(words[1]), 402 + 200, 6) << "word positions in output bytes";
}

TEST(PrepareText, TrimsAndAddsSilences) {
  // A blank right before the first word stays, only one of them, while trailing blanks go. Text of
  // blanks alone becomes empty, yet the silences are still put round it.
  EXPECT_EQ(PrepareText(u"  word  ", u"", u""), u" word");
  EXPECT_EQ(PrepareText(u"word", u"", u""), u"word");
  EXPECT_EQ(PrepareText(u" \r\n ", u"", u""), u"");
  EXPECT_EQ(PrepareText(u" \r\n ", u"<b>", u"<e>"), u"<b><e>");
  EXPECT_EQ(PrepareText(u"\r\n\tx\r\n", u"<b>", u"<e>"), u"<b>\tx<e>");
}

// Counts what reaches it, and the largest single write.
struct CountingTarget : AudioTarget {
  bool Write(std::span<const uint8_t> bytes, std::string&) override {
    total += bytes.size();
    largest = std::max(largest, bytes.size());
    ++writes;
    // The ends and the middle of each piece are silence.
    if (!bytes.empty())
      other_bytes += (bytes.front() != value) + (bytes[bytes.size() / 2] != value) + (bytes.back() != value);
    return true;
  }
  // Only answers whether the bytes would fit and changes nothing, so it can be asked ahead of a
  // long run of writes.
  bool Fits(uint64_t more, std::string& error) const override {
    if (total + more <= limit) return true;
    error = "too long";
    return false;
  }
  uint64_t size() const override { return total; }
  // The byte that silence consists of: 0x80 for unsigned 8-bit samples, 0 for 16-bit ones. The
  // test sets it to match the format before writing.
  uint8_t value = 0;
  uint64_t limit = UINT64_MAX;
  uint64_t total = 0, other_bytes = 0;
  size_t largest = 0, writes = 0;
};

TEST(WriteSilence, WholeFramesFromOneSmallBufferHoweverLong) {
  struct Case {
    WaveFormat format;
    int64_t ms;
    uint64_t bytes;
    // The number of pieces is the byte count divided by 8,000 and rounded up: 44,100 bytes take
    // five full pieces and one of 4,100. A length of zero or less succeeds without a single write.
    size_t writes;
  } cases[] = {
      {PcmFormat(22050, 16, 1), 1000, 44100, 6},
      {PcmFormat(11025, 16, 2), 1, 44, 1},  // 44.1 bytes: 44, a whole number of frames
      {PcmFormat(22050, 16, 1), 100, 4410, 1},
      {PcmFormat(8001, 8, 1), 1000, 8001, 2},  // one piece of 8,000 and one of 1
      {PcmFormat(8000, 8, 2), 10, 160, 1},
      {PcmFormat(8000, 8, 2), -5, 0, 0},
      {PcmFormat(8000, 8, 2), 0, 0, 0},
      // Five and a half hours: 873 MB, never more than 8,000 bytes at once.
      {PcmFormat(22050, 16, 1), 19'800'000, 873'180'000, 109'148},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    CountingTarget t;
    t.value = c.format.BitsPerSample == 8 ? 0x80 : 0;
    std::string error;
    ASSERT_TRUE(WriteSilence(t, c.format, c.ms, error));
    EXPECT_EQ(t.total, c.bytes);
    EXPECT_EQ(SilenceByteCount(c.format, c.ms), c.bytes);
    EXPECT_EQ(t.writes, c.writes);
    EXPECT_LE(t.largest, kSilencePiece);
    EXPECT_EQ(t.other_bytes, 0u);
  }
  // A target that cannot take it all is told before anything is written.
  CountingTarget small;
  small.limit = 1'000'000;
  std::string error;
  // Two million seconds at 44,100 bytes each are about 88 GB against a limit of 1 MB. The question
  // is put to Fits for the whole length first, otherwise the target would fill up before the
  // refusal.
  EXPECT_FALSE(WriteSilence(small, PcmFormat(22050, 16, 1), 2'000'000'000, error));
  EXPECT_EQ(error, "too long");
  EXPECT_EQ(small.total, 0u);
  // Milliseconds times bytes per second would overflow 64 bits here. The exact result is left
  // open; it only has to be a whole number of 4-byte frames.
  EXPECT_EQ(SilenceByteCount(PcmFormat(48000, 16, 2), INT64_MAX) % 4, 0u) << "defined for any length";
}

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  // WAV numbers are little-endian. The top byte is widened to unsigned before the shift, because
  // as a plain int a value of 128 or more would run into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
std::string id(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4); }

TEST(WavHeader, FieldsOfBothForms) {
  const auto h = WavHeader(PcmFormat(22050, 16, 2), 1000);
  ASSERT_EQ(h.size(), 44u);
  EXPECT_EQ(id(h, 0), "RIFF");
  // The size field counts what follows it: 1000 bytes of audio plus 36 of the 44 header bytes. The
  // byte rate further down is 22,050 x 2 channels x 2 bytes = 88,200.
  EXPECT_EQ(u32(h, 4), 1036u);
  EXPECT_EQ(id(h, 8), "WAVE");
  EXPECT_EQ(id(h, 12), "fmt ");
  EXPECT_EQ(u32(h, 16), 16u);
  EXPECT_EQ(u16(h, 20), 1);
  EXPECT_EQ(u16(h, 22), 2);
  EXPECT_EQ(u32(h, 24), 22050u);
  EXPECT_EQ(u32(h, 28), 88200u);
  EXPECT_EQ(u16(h, 32), 4);
  EXPECT_EQ(u16(h, 34), 16);
  EXPECT_EQ(id(h, 36), "data");
  EXPECT_EQ(u32(h, 40), 1000u);

  const auto s = StdoutWavHeader(PcmFormat(8000, 8, 1), 500);
  // This form is two bytes longer, since its format block has 18 bytes and ends in a zero
  // extension size. So the size field is 500 + 38 and the data starts at 46.
  ASSERT_EQ(s.size(), 46u);
  EXPECT_EQ(u32(s, 4), 538u);
  EXPECT_EQ(u32(s, 16), 18u);
  EXPECT_EQ(u32(s, 24), 8000u);
  EXPECT_EQ(u16(s, 34), 8);
  EXPECT_EQ(u16(s, 36), 0);
  EXPECT_EQ(id(s, 38), "data");
  EXPECT_EQ(u32(s, 42), 500u);
}

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(StdoutTarget, HeaderOnceOrNone) {
  const WaveFormat f = PcmFormat(22050, 16, 1);
  const std::vector<uint8_t> block(10, 7);
  std::string error;
  struct Case {
    bool raw, ignore_length;
    size_t total;
    uint32_t data_field;  // at 42, when there is a header
  };
  // The true length 20 can stand in the header only when both blocks are known. With ignore_length
  // the field is 0, so the header and first block can go out at once, 46 + 10 = 56 bytes; raw
  // output has no header.
  for (const Case c : {Case{false, false, 46 + 20, 20}, Case{false, true, 46 + 20, 0}, Case{true, true, 20, 0},
                       Case{true, false, 20, 0}}) {
    std::ostringstream out;
    StdoutTarget t(out, f, c.raw, c.ignore_length);
    ASSERT_TRUE(t.Write(block, error));
    ASSERT_TRUE(t.EndOfChunk(error));
    if (c.raw || c.ignore_length) {
      EXPECT_EQ(out.str().size(), c.raw ? 10u : 56u) << "streamed per chunk";
    }
    ASSERT_TRUE(t.Write(block, error));
    ASSERT_TRUE(t.finish(error));
    const auto b = bytes_of(out.str());
    ASSERT_EQ(b.size(), c.total);
    if (!c.raw) {
      EXPECT_EQ(u32(b, 42), c.data_field);
      EXPECT_EQ(u32(b, 4), 38 + c.data_field);
    }
  }
}

TEST(StdoutTarget, ClosedOutputIsAnError) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  StdoutTarget t(out, PcmFormat(22050, 16, 1), true, false);
  std::string error;
  // The stream is already broken, but Write only holds the four bytes and succeeds. The error
  // shows at EndOfChunk, so callers must check that result too.
  ASSERT_TRUE(t.Write(std::vector<uint8_t>(4, 1), error));
  EXPECT_FALSE(t.EndOfChunk(error));
  EXPECT_FALSE(error.empty());
}

std::vector<uint8_t> read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavFileTarget, TheFileAppearsWholeAtCloseAndAnUnfinishedOneLeavesTheOldFile) {
  testkit::TempDir dir;
  const auto path = dir.path() / "out.wav";
  // Lists the folder so that the test can see whether a temporary file was left behind.
  auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) n.push_back(e.path().filename().string());
    return n;
  };
  std::string error;
  {
    WavFileTarget t(path.string(), PcmFormat(22050, 16, 1));
    ASSERT_TRUE(t.open(error));
    ASSERT_TRUE(t.Write(std::vector<uint8_t>(100, 3), error));
    EXPECT_FALSE(std::filesystem::exists(path)) << "no half-written file under the name";
    ASSERT_TRUE(t.close(error));
  }
  auto b = read_all(path);
  // 44 header bytes and 100 of audio; the size field is 100 + 36, and byte 44 is the first sample
  // byte.
  ASSERT_EQ(b.size(), 144u);
  EXPECT_EQ(u32(b, 4), 136u);
  EXPECT_EQ(u32(b, 40), 100u);
  EXPECT_EQ(b[44], 3);
  {
    // This target goes out of scope without close(), so its ten bytes must be dropped, together
    // with any working file.
    WavFileTarget t(path.string(), PcmFormat(22050, 16, 1));
    ASSERT_TRUE(t.open(error));
    ASSERT_TRUE(t.Write(std::vector<uint8_t>(10, 3), error));
  }
  EXPECT_EQ(read_all(path), b) << "an unfinished file leaves the old one whole";
  EXPECT_EQ(names(), std::vector<std::string>{"out.wav"});
  // The folder "no" does not exist, and this has to come out at open, before time is spent on
  // speaking.
  WavFileTarget missing((dir.path() / "no" / "such.wav").string(), PcmFormat(22050, 16, 1));
  EXPECT_FALSE(missing.open(error));
  EXPECT_FALSE(error.empty());
}

TEST(WavFileTarget, SmallPiecesReachTheFileWholeAndInOrder) {
  testkit::TempDir dir;
  const auto path = dir.path() / "out.wav";
  std::string error;
  WavFileTarget t(path.string(), PcmFormat(22050, 16, 1));
  ASSERT_TRUE(t.open(error));
  // Pieces of odd sizes across several blocks, each numbered by its bytes.
  std::vector<uint8_t> expected;
  // The sizes run from 1 to 9001 in a scattered order: 1, 7920, 6838 and so on. They rarely end on
  // a block edge, so pieces get split between blocks, and the last block stays partly filled for
  // close() to write.
  for (size_t i = 0; expected.size() < 3 * WavFileTarget::kWriteBlock + 5; ++i) {
    const std::vector<uint8_t> piece(1 + (i * 7919) % 9001, static_cast<uint8_t>(i));
    ASSERT_TRUE(t.Write(piece, error));
    expected.insert(expected.end(), piece.begin(), piece.end());
    // size() counts the bytes accepted so far, whether or not they have reached the disk.
    ASSERT_EQ(t.size(), expected.size());
  }
  ASSERT_TRUE(t.close(error)) << error;
  const auto b = read_all(path);
  ASSERT_EQ(b.size(), 44 + expected.size());
  EXPECT_EQ(u32(b, 40), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), b.begin() + 44));
}

TEST(WavFileTarget, AFailedWriteOfHeldAudioFailsTheCloseAndKeepsTheOldFile) {
  testkit::TempDir dir;
  const auto path = dir.path() / "out.wav";
  dir.write("out.wav", "old");
  std::string error;
  WavFileTarget t(path.string(), PcmFormat(22050, 16, 1));
  // The fault is set through a free function and not on the target, so it has to be cleared again
  // below before another save.
  platform::set_save_fault(platform::SaveFault{platform::SaveStep::write, 1000});
  ASSERT_TRUE(t.open(error));
  ASSERT_TRUE(t.Write(std::vector<uint8_t>(5000, 1), error)) << "held, not yet written";
  EXPECT_FALSE(t.close(error));
  EXPECT_NE(error, "");
  platform::set_save_fault(std::nullopt);
  EXPECT_EQ(read_all(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(WavFileTarget, AudioAWavFileCannotDescribeIsRefusedBeforeItIsWritten) {
  testkit::TempDir dir;
  WavFileTarget t((dir.path() / "out.wav").string(), PcmFormat(22050, 16, 1));
  std::string error;
  ASSERT_TRUE(t.open(error));
  // The size field has 32 bits and holds the audio plus 36, so 4,294,967,259 bytes are the most
  // that fit. One more is refused, and asking writes nothing.
  EXPECT_TRUE(t.Fits(0xFFFFFFFFull - 36, error));
  EXPECT_FALSE(t.Fits(0xFFFFFFFFull - 35, error));
  EXPECT_EQ(error, "audio too long for a WAV file");
  EXPECT_EQ(t.size(), 0u);
}

TEST(StdoutTarget, AStreamedChunkGoesOutBeforeItGrowsLarge) {
  std::ostringstream out;
  StdoutTarget t(out, PcmFormat(22050, 16, 1), true, false);
  std::string error;
  std::vector<uint8_t> piece(8000, 5);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(t.Write(piece, error));
  // No chunk end has been signalled yet, so at most kStreamBlock bytes of the 20 x 8000 may still
  // be held. EndOfChunk then sends the rest.
  EXPECT_GE(out.str().size(), 160000u - StdoutTarget::kStreamBlock);
  ASSERT_TRUE(t.EndOfChunk(error));
  EXPECT_EQ(out.str().size(), 160000u);
}

}  // namespace
}  // namespace wb::murcli
