// Subtitles and mouth shapes with the real engine (espeak-ng), through the
// whole program: the audio is checked in the written WAV file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "murcli/espeak_engine.h"
#include "murcli/voice_choice.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

using testkit::file_bytes;

// Runs the whole program in this process with espeak-ng as its only engine. It returns the exit
// code and puts all that went to the output stream into out.
int run_program(const testkit::TempDir& dir, std::vector<std::string> args, std::string& out) {
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  std::ostringstream o;
  RunContext c;
  c.args = std::move(args);
  c.program_path = (dir.path() / "murcli").string();
  c.out = &o;
  c.engines = &engines;
  const int code = Main(c);
  out = o.str();
  return code;
}

// 16-bit mono samples of a 44-byte-header WAV file.
std::vector<int16_t> samples_of(const std::string& wav) {
  std::vector<int16_t> s;
  // Starts after the header and joins two bytes, low one first, into a signed sample. The test on
  // i + 1 leaves out a lone last byte.
  for (size_t i = 44; i + 1 < wav.size(); i += 2)
    s.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8));
  return s;
}

// Splits a time into the fields of an SRT stamp: 3725004 gives 01:02:05,004.
std::string srt_time(int64_t ms) {
  char b[32];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d,%03d", static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return b;
}

// Twenty sentences; the even entries have room, the odd ones are shown for
// 1.3 s with the next one 0.2 s later, shorter than their speech.
const char* const kSentences[] = {
    "Добро утро на всички.", "Днес ще говорим за реките на България.", "Дунав е най-дългата от тях.",
    "Искър минава през столицата.", "Марица тече на изток и после на юг.", "Водата е студена през пролетта.",
    "Рибарите стават рано.", "Лодките им са малки и леки.", "Край брега растат върби.",
    "Децата обичат да плуват през лятото.", "Мостовете свързват двата бряга.", "Някои от тях са много стари.",
    "Старият мост в Ловеч е покрит.", "Туристите го снимат често.", "Вечер реката става тиха.",
    "Светлините се отразяват във водата.", "Над нея летят птици.", "Есента идва със силен вятър.",
    "Листата падат във водата.", "Благодаря ви за вниманието.",
};

struct Entry {
  int64_t start, end;
};

TEST(SubtitleSpeech, EveryEntryStartsInItsSlotAndEndsBeforeTheNext) {
  testkit::TempDir dir;
  std::vector<Entry> entries;
  std::string srt;
  int64_t t = 1000;
  for (int i = 0; i < 20; ++i) {
    const bool tight = i % 2 == 1;
    const Entry e{t, t + (tight ? 1300 : 2600)};
    entries.push_back(e);
    srt += std::to_string(i + 1) + "\n" + srt_time(e.start) + " --> " + srt_time(e.end) + "\n" + kSentences[i] + "\n\n";
    // The first entry runs from 1000 to 3600, the second from 4000 to 5300, and the third starts
    // at 5500, so each pair takes 4500 ms.
    t = e.end + (tight ? 200 : 400);
  }
  const auto srt_path = dir.path() / "talk.srt";
  std::ofstream(srt_path, std::ios::binary) << srt;

  // Speech onset: the first sample above the noise floor from ms on.
  const auto onset_ms = [](const std::vector<int16_t>& s, int64_t ms) -> double {
    // Without any sound the result is a huge time, which fails the closeness check below instead
    // of looking like an early start.
    for (size_t i = static_cast<size_t>(ms * 22050 / 1000); i < s.size(); ++i)
      if (std::abs(s[i]) > 300) return static_cast<double>(i) * 1000.0 / 22050;
    return 1e12;
  };
  const auto loud_between = [](const std::vector<int16_t>& s, int64_t from_ms, int64_t to_ms) {
    for (size_t i = static_cast<size_t>(from_ms * 22050 / 1000); i < s.size() && i < static_cast<size_t>(to_ms * 22050 / 1000); ++i)
      if (std::abs(s[i]) > 300) return true;
    return false;
  };
  const auto render = [&](const std::string& fit, std::vector<int16_t>& s) {
    const std::string wav = (dir.path() / ("out" + fit + ".wav")).string();
    std::vector<std::string> args{"-n", "bulgarian", "-w", wav};
    // An empty fit leaves the option out, which gives the plain run for comparison; it also goes
    // into the file name, so the two runs do not share a WAV file.
    if (!fit.empty()) args.push_back(fit);
    args.insert(args.end(), {"-f", srt_path.string()});
    std::string out;
    EXPECT_EQ(run_program(dir, args, out), 0) << out;
    s = samples_of(file_bytes(wav));
  };

  std::vector<int16_t> s;
  render("-sfl", s);
  ASSERT_FALSE(s.empty());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    // The slot opens 50 ms before the shown time.
    const int64_t slot = entries[i].start - 50;
    // The quiet stretch before the slot also proves that the entry before it has ended. The onset
    // is then searched from 60 ms ahead and may be up to 20 ms off the slot.
    EXPECT_FALSE(loud_between(s, slot - 60, slot - 2)) << "speech before the slot";
    EXPECT_LT(std::abs(onset_ms(s, slot - 60) - static_cast<double>(slot)), 20.0);
  }
  // The last entry ends with its speech and one second of silence.
  EXPECT_FALSE(loud_between(s, static_cast<int64_t>(s.size() * 1000 / 22050) - 1000, 1 << 30));

  // Without fitting, the long entries push the later ones back.
  std::vector<int16_t> plain;
  // An entry counts as late when its sound begins over 20 ms after its slot opens. If an earlier
  // entry is still speaking at the point where the search starts, that sound is taken for the
  // onset and the entry is not counted, so the test asks for at least one late entry and no exact
  // number.
  render("", plain);
  int late = 0;
  for (const Entry& e : entries)
    if (onset_ms(plain, e.start - 110) > static_cast<double>(e.start - 50) + 20) ++late;
  EXPECT_GT(late, 0);
}

TEST(SubtitleSpeech, VisemeFileOfAWrittenText) {
  testkit::TempDir dir;
  const std::string wav = (dir.path() / "out.wav").string();
  const auto vs = dir.path() / "out.vis";
  std::string out;
  ASSERT_EQ(run_program(dir, {"-n", "english", "-w", wav, "-vs", vs.string(), "-t", "Big map.\r\nShe sees."}, out), 0)
      << out;
  const std::string text = file_bytes(vs);
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  std::istringstream in(text.substr(3));
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "CR LF line ends";
    lines.push_back(line.substr(0, line.size() - 1));
  }
  // The header takes 23 lines, one for each shape from 0 to 21 and a closing "#", so the spoken
  // part starts at index 23.
  ASSERT_GT(lines.size(), 23u);
  EXPECT_EQ(lines[0], "# SP_VISEME_0 // The viseme representing silence.");
  EXPECT_EQ(lines[21], "# SP_VISEME_21 // p b m");
  EXPECT_EQ(lines[22], "#");
  const std::regex viseme_line(R"(\[(\d\d):(\d\d):(\d\d),(\d\d\d)\] (\d+))");
  // 22050 samples of 2 bytes make 44100 bytes a second, after a header of 44 bytes.
  const double seconds = static_cast<double>(std::filesystem::file_size(wav) - 44) / 44100;
  std::vector<std::string> words;
  std::string shapes;
  int64_t last_ms = -1;
  std::string last_shape;
  for (size_t i = 23; i < lines.size(); ++i) {
    std::smatch m;
    // A word line leaves last_ms and last_shape alone, so time order and the ban on repeated
    // shapes also hold across words.
    if (lines[i].rfind("## ", 0) == 0) {
      words.push_back(lines[i].substr(3));
      continue;
    }
    ASSERT_TRUE(std::regex_match(lines[i], m, viseme_line)) << lines[i];
    const int64_t ms = std::stoll(m[1]) * 3600000 + std::stoll(m[2]) * 60000 + std::stoll(m[3]) * 1000 + std::stoll(m[4]);
    EXPECT_GE(ms, last_ms) << "in the order of the audio";
    EXPECT_LE(static_cast<double>(ms), seconds * 1000);
    EXPECT_NE(m[5].str(), last_shape) << "a repeated shape is written once";
    EXPECT_LE(std::stoi(m[5]), 21);
    last_ms = ms;
    last_shape = m[5];
    // The space before each number makes the searches below match from its first digit.
    shapes += " " + last_shape;
  }
  EXPECT_EQ(words, (std::vector<std::string>{"Big", "map", "She", "sees"}));
  // b and m close the lips, s and sh are their own shapes.
  EXPECT_NE(shapes.find(" 21"), std::string::npos) << shapes;
  EXPECT_NE(shapes.find(" 15"), std::string::npos) << shapes;
  EXPECT_NE(shapes.find(" 16"), std::string::npos) << shapes;

  // A viseme file that cannot be written is reported; the WAV file stays.
  const std::string missing = (dir.path() / "no" / "out.vis").string();
  // The folder "no" does not exist, so the file cannot be opened. The WAV file is already there
  // from the first run, so the last check shows that the failure does not delete it.
  EXPECT_EQ(run_program(dir, {"-n", "english", "-w", wav, "-vs", missing, "-t", "Big map."}, out), 1);
  EXPECT_EQ(out, "\nError: viseme file saving error (cannot write " + missing + ")\n");
  EXPECT_TRUE(std::filesystem::exists(wav));

  // Audio on standard output writes no viseme file.
  std::filesystem::remove(vs);
  std::vector<std::string> args{"-n", "english", "-o", "-vs", vs.string(), "-t", "Big map."};
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  std::ostringstream audio;
  RunContext c;
  c.args = args;
  c.program_path = (dir.path() / "murcli").string();
  c.out = &audio;
  c.engines = &engines;
  EXPECT_EQ(Main(c), 0);
  // More than the 46 bytes of a streamed header means that audio did reach the output.
  EXPECT_GT(audio.str().size(), 46u);
  // The file of the first run was removed before this one, so it could exist only if this run had
  // written it.
  EXPECT_FALSE(std::filesystem::exists(vs));
}

}  // namespace
}  // namespace wb::murcli
