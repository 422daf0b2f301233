/*
 * Checks the audio preparation helpers from the outside: the number dump, the three number
 * aliases, the packed part lists, the sample run lengths and the trimming of WAV files. The pure
 * functions are called on small literals whose results are worked out by hand. The file functions
 * go through a fixture that writes a made-up WAV into a temporary folder, runs the tool on it and
 * reads the output back as bytes. The trimming tests lean on the run lengths and the header
 * repair, so a fault in those shows in both places.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/audio_prep.h"
#include "foundation/common.h"
#include "platform/message_box.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR, LF and zero bytes as they are. A file that cannot be opened reads as an
// empty string, so a test that needs the file to exist must check its size or content.
std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The input stream is left at its end after the write, so make_hex has to go back to the start
// itself. The size of the answer is the output position make_hex leaves behind, which is why ftell
// comes before the rewind.
std::string hex_of(const std::string& bytes) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), in);
  make_hex(in, out);
  std::string got(size_t(std::ftell(out)), '\0');
  std::rewind(out);
  size_t n = std::fread(got.data(), 1, got.size(), out);
  got.resize(n);
  std::fclose(in);
  std::fclose(out);
  return got;
}

// Values are decimal with a comma between them and none after the last. The line break falls after
// 64 values and follows the comma, so the 65th value starts a new line.
TEST(AudioPrepTest, DecimalDump) {
  EXPECT_EQ(hex_of("A\n\xFF"), "65,10,255");
  EXPECT_EQ(hex_of("A"), "65");
  EXPECT_EQ(hex_of(""), "");
  std::string expect;
  for (int i = 0; i < 64; ++i) expect += "7,";
  expect += "\r\n7";
  EXPECT_EQ(hex_of(std::string(65, '\7')), expect);
}

TEST(AudioPrepTest, Aliases) {
  struct Case {
    uint32_t n;
    std::string a8, a9, a252;
  };
  // Digits are written lowest first: 148 is "01" in alias8 (base 148) and "11" in alias9 (base
  // 147, 1 + 1 x 147). In alias252 the digit bytes step over 0, 10, 13 and 32, so digit 0 is 0x01,
  // digit 9 is 0x0B and digit 29 is 0x21.
  const std::vector<Case> cases = {
      {0, "0", "0", "\x01"},
      {9, "9", "9", "\x0B"},
      {29, "T", "T", "\x21"},
      {145, "|", "\\", std::string("\x95", 1)},
      {146, "\\", "`", std::string("\x96", 1)},
      {147, "`", "01", std::string("\x97", 1)},
      {148, "01", "11", std::string("\x98", 1)},
      // 251 = 148 + 103 (0xD2, the 68th high byte) = 147 + 104.
      {251, "\xD2" "1", "\xD3" "1", "\xFF"},
      {252, "\xD3" "1", "\xD4" "1", "\x01\x02"},
      // 148 squared; in alias9 2 x 147 + 1 over 147 squared; 86 x 252 + 232.
      {21904, "001", "121", "\xEC" "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::string a8, a9, a252;
    EXPECT_EQ(make_alias8(c.n, a8), int(c.a8.size()));
    EXPECT_EQ(make_alias9(c.n, a9), int(c.a9.size()));
    EXPECT_EQ(make_alias252(c.n, a252), int(c.a252.size()));
    EXPECT_EQ(a8, c.a8);
    EXPECT_EQ(a9, c.a9);
    EXPECT_EQ(a252, c.a252);
    EXPECT_EQ(read_alias252(a252), c.n);
  }
  // alias252 never writes 0, LF, CR or a blank; a round trip over every digit.
  for (uint32_t d = 0; d < 252; ++d) {
    std::string s;
    make_alias252(d, s);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0] != 0 && s[0] != '\n' && s[0] != '\r' && s[0] != ' ') << d;
    EXPECT_EQ(read_alias252(s), d);
  }
  // The largest number of four digits, 4032758015, still fits in 32 bits, so the product does not
  // wrap.
  std::string big;
  EXPECT_EQ(make_alias252(252u * 252u * 252u * 252u - 1, big), 4);
  EXPECT_EQ(read_alias252(big), 252u * 252u * 252u * 252u - 1);
}

// A name of one character ends with 0x01, a two-letter name with '/', and LMN with its length 3.
// B7 ends in a digit and takes no end mark. An empty name, from an empty list or a doubled blank,
// is a lone 0x01.
TEST(AudioPrepTest, CompressedPartLists) {
  EXPECT_EQ(compress_audio_parts("A B7 XY Q LMN"), std::string("A\x01" "B7XY/Q\x01LMN\x03"));
  EXPECT_EQ(compress_audio_parts("AB"), "AB/");
  EXPECT_EQ(compress_audio_parts(""), "\x01");
  EXPECT_EQ(compress_audio_parts("AB  CD"), std::string("AB/\x01" "CD/"));
  EXPECT_EQ(expand_audio_parts(compress_audio_parts("A B7 XY Q LMN C")),
            (std::vector<std::string>{"A", "B7", "XY", "Q", "LMN", "C"}));

  // A value that starts with '/' refers to the given list, and the next byte is the count plus
  // one: 0x03 takes the first two parts. Packed parts after a blank are appended. Without the
  // leading '/' the value is a packed list of its own and the given list plays no part.
  const std::vector<std::string> abc = {"A", "B", "C"};
  EXPECT_EQ(decode_ao82_value("/\x03", abc), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(decode_ao82_value("/\x03 D\x01", abc), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(decode_ao82_value("/\x01", abc), abc);  // count 0: the whole list
  EXPECT_EQ(decode_ao82_value("/\x05", abc), abc);  // count 4 >= 3
  EXPECT_EQ(decode_ao82_value("XY/", abc), (std::vector<std::string>{"XY"}));
}

// Lengths are in bytes but grow by whole two-byte samples, so an equal first byte followed by a
// different second one counts as 0. The PREV forms take pointers just past the end and walk back,
// never further than the given length: six bytes match, but a limit of 4 gives 4.
TEST(AudioPrepTest, SampleRuns) {
  const unsigned char a[] = {1, 2, 3, 4, 0, 0, 0, 0};
  const unsigned char b[] = {1, 9, 3, 4, 0, 0, 0, 0};
  EXPECT_EQ(len_same_samples(a, b, a + 8, b + 8), 0u);  // the second byte differs
  EXPECT_EQ(len_same_samples(a + 2, b + 2, a + 8, b + 8), 6u);
  EXPECT_EQ(len_same_samples_PREV(a + 8, b + 8, 8), 6u);
  EXPECT_EQ(len_same_samples_PREV(a + 8, b + 8, 4), 4u);
  EXPECT_EQ(len_zero_samples(a + 4, 4), 4u);
  EXPECT_EQ(len_zero_samples_PREV(a + 8, 8), 4u);

  // The data size lies at bytes 42 to 45, lowest byte first. The RIFF size at byte 4 is the data
  // size plus 38, that is the 46 bytes up to the end of the data size field less the 8 that RIFF
  // does not count.
  unsigned char header[kWavHeaderBytes] = {};
  fix_wav_header_in_memory(0x01020304, header);
  EXPECT_EQ(header[42], 0x04);
  EXPECT_EQ(header[45], 0x01);
  EXPECT_EQ(header[4], 0x04 + 38);
}

class AudioFilesTest : public ::testing::Test {
 protected:
  // Only the RIFF mark is filled in and both size fields stay 0, so any size found in an output
  // was put there by the tool.
  static std::string wav(const std::string& samples) {
    std::string h(kWavHeaderBytes, '\0');
    h.replace(0, 4, "RIFF");
    return h + samples;
  }
  testkit::TempDir dir_;
};

TEST_F(AudioFilesTest, TrimmingSilence) {
  // Two samples, 01 00 and 00 02, between silence. Their zero bytes must survive, since only
  // samples that are zero as a whole are cut: 4 bytes remain and the RIFF size becomes 4 + 38 =
  // 42.
  const std::string samples = std::string(4, '\0') + std::string("\x01\x00\x00\x02", 4) + std::string(6, '\0');
  fs::path f = dir_.write("in/a.wav", wav(samples));
  audio_trim_zeros(f, dir_.path() / "out", nullptr);
  std::string got = read(dir_.path() / "out/a.wav");
  ASSERT_EQ(got.size(), kWavHeaderBytes + 4);
  EXPECT_EQ(got.substr(kWavHeaderBytes), std::string("\x01\x00\x00\x02", 4));
  EXPECT_EQ(uint8_t(got[42]), 4);
  EXPECT_EQ(uint8_t(got[4]), 42);

  // With a list: the CRC line of the trimmed image, no file.
  std::FILE* list = std::tmpfile();
  audio_trim_zeros(f, dir_.path() / "list_out", list);
  std::string line(64, '\0');
  std::rewind(list);
  line.resize(std::fread(line.data(), 1, line.size(), list));
  std::fclose(list);
  char crc[16];
  // The sum is taken over the file written above, header included, so the list mode has to build
  // the same image with the same corrected sizes.
  std::snprintf(crc, sizeof crc, "%.8X", unsigned(crc32c(got.data(), got.size())));
  EXPECT_EQ(line, std::string("a.wav ") + crc + "\r\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "list_out/a.wav"));
}

// A file of silence keeps its header with a data size of 0, while a file with no samples behind
// the header gives no output from either tool.
TEST_F(AudioFilesTest, AllSilentAndShortFiles) {
  fs::path silent = dir_.write("in/s.wav", wav(std::string(10, '\0')));
  audio_trim_zeros(silent, dir_.path() / "out", nullptr);
  std::string got = read(dir_.path() / "out/s.wav");
  ASSERT_EQ(got.size(), kWavHeaderBytes);
  EXPECT_EQ(uint8_t(got[42]), 0);
  EXPECT_EQ(uint8_t(got[4]), 38);

  fs::path tiny = dir_.write("in/t.wav", std::string(kWavHeaderBytes, 'h'));
  audio_trim_zeros(tiny, dir_.path() / "out", nullptr);
  audio_remove_headers(tiny, dir_.path() / "out");
  EXPECT_FALSE(fs::exists(dir_.path() / "out/t.wav"));

  // Larger than the old fixed buffer: handled the same way.
  fs::path big = dir_.write("in/b.wav", wav(std::string(200'000, '\0') + "\x05\x06" + std::string(4, '\0')));
  audio_trim_zeros(big, dir_.path() / "out", nullptr);
  EXPECT_EQ(read(dir_.path() / "out/b.wav").substr(kWavHeaderBytes), "\x05\x06");

  // The message box host is shared by the whole process, so earlier calls are cleared before the
  // count is checked.
  platform::default_message_box_host().clear();
  audio_trim_zeros(dir_.path() / "none.wav", dir_.path() / "out", nullptr);
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(platform::default_message_box_host().calls[0].text, u"file is missing!");
}

// Only the header goes; the leading zero sample stays, unlike in trimming.
TEST_F(AudioFilesTest, RemovingHeaders) {
  fs::path f = dir_.write("in/a.wav", wav(std::string("\x00\x00\x01\x02", 4)));
  audio_remove_headers(f, dir_.path() / "raw");
  EXPECT_EQ(read(dir_.path() / "raw/a.wav"), std::string("\x00\x00\x01\x02", 4));
}

}  // namespace
}  // namespace wb
