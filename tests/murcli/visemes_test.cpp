// The viseme file: mouth shapes of phonemes, the lines and the file itself.
#include "murcli/visemes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "murcli/wav_output.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

// Silence is a shape of its own, 0, while -1 marks marks such as "(en)" and "_|" that have no
// shape. The last case carries a leading stress sign, which must not change the result: "'a" gives
// 1 just as "a" does.
TEST(Visemes, PhonemesGiveTheirMouthShapes) {
  const struct {
    const char* phoneme;
    int32_t viseme;
  } cases[] = {
      {"_:", 0}, {"_", 0},   {"(en)", -1}, {"_|", -1}, {"a", 1},   {"@", 1},   {"A:", 2},  {"0", 3},   {"O:", 3},
      {"e", 4},  {"E2", 4},  {"3:", 5},    {"i:", 6},  {"I", 6},   {"j", 6},   {"u:", 7},  {"w", 7},   {"oU", 8},
      {"aU", 9}, {"OI", 10}, {"aI", 11},   {"h", 12},  {"x", 12},  {"r", 13},  {"r-", 13}, {"l", 14},  {"s", 15},
      {"z", 15}, {"ts", 15}, {"S", 16},    {"tS", 16}, {"dZ", 16}, {"T", 17},  {"D", 17},  {"f", 18},  {"v", 18},
      {"t;", 19}, {"d", 19}, {"n^", 19},   {"k", 20},  {"g", 20},  {"N", 20},  {"p", 21},  {"b", 21},  {"m", 21},
      {"'a", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(VisemeOfPhoneme(c.phoneme), c.viseme) << c.phoneme;
}

TEST(Visemes, LinesFollowTheEventsAndSkipRepeatedShapes) {
  // 22050 samples of 2 bytes make 44100 bytes a second, so the byte offsets below turn into times
  // by that rate: 110250 / 44100 = 2.5 s.
  const WaveFormat f = PcmFormat(22050, 16, 1);
  VisemeLog log;
  log.Viseme(0, 0);
  log.Viseme(4410, 0);
  log.Word(4410, u" \tone\r\ntwo\r\n");
  log.Viseme(55125 * 2, 19);  // 2.5 s
  log.Word(55125 * 2, u"");
  log.Viseme(3600 * 44100ull + 1, 21);  // past an hour, beyond 32 bits
  const auto lines = VisemeLines(log, f);
  // Of the four viseme events the second repeats shape 0 and gives no line. The 23 heading lines
  // are followed by three shapes and two words, in the order they were logged.
  ASSERT_EQ(lines.size(), 23u + 5);
  EXPECT_EQ(lines[0], u"# SP_VISEME_0 // The viseme representing silence.");
  EXPECT_EQ(lines[22], u"#");
  EXPECT_EQ(lines[23], u"[00:00:00,000] 0");
  EXPECT_EQ(lines[24], u"## one two");
  EXPECT_EQ(lines[25], u"[00:00:02,500] 19");
  EXPECT_EQ(lines[26], u"## ");
  EXPECT_EQ(lines[27], u"[01:00:00,000] 21");
  // 44098 of 44100 bytes is 999.95 ms, which must not round up to a full second.
  EXPECT_EQ(VisemeTimeStamp(2 * 22049, f), u"[00:00:00,999]") << "truncated, nothing taken off";
  // A CR LF pair inside the text becomes one space, a lone CR stays, and blanks and line ends at
  // both edges go.
  EXPECT_EQ(CleanWordText(u"\r\n a\r\nb\rc \t"), u"a b\rc");
}

TEST(Visemes, FileNeedsAReadableWave) {
  testkit::TempDir dir;
  VisemeLog log;
  log.Viseme(0, 21);
  // The stream is a temporary, closed at the end of its statement, so the bytes are on disk before
  // the path is handed on.
  const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (dir.path() / name).string();
  };
  const std::string vis = (dir.path() / "out.vis").string();
  std::string error;

  ASSERT_TRUE(WriteVisemeFile(write("ok.wav", WavHeader(PcmFormat(8000, 8, 2), 0)), vis, log, error)) << error;
  std::ifstream in(vis, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("#\r\n[00:00:00,000] 21\r\n"), std::string::npos);

  // Removed so that the check after the next call can tell whether that call made a file.
  std::filesystem::remove(vis);
  // A zero sample rate still counts as success, unlike the unreadable inputs below, which return
  // false.
  EXPECT_TRUE(WriteVisemeFile(write("zero.wav", WavHeader(PcmFormat(0, 16, 1), 0)), vis, log, error));
  EXPECT_FALSE(std::filesystem::exists(vis)) << "a format with a zero field gives no file";

  EXPECT_FALSE(WriteVisemeFile(write("text.wav", {'h', 'e', 'l', 'l', 'o'}), vis, log, error));
  EXPECT_FALSE(WriteVisemeFile((dir.path() / "missing.wav").string(), vis, log, error));
  EXPECT_FALSE(std::filesystem::exists(vis));
  // The wave is good here; the call fails because the target folder does not exist.
  EXPECT_FALSE(WriteVisemeFile(write("ok2.wav", WavHeader(PcmFormat(8000, 16, 1), 0)),
                               (dir.path() / "no" / "out.vis").string(), log, error));
}

}  // namespace
}  // namespace wb::murcli
