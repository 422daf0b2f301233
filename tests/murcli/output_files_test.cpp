// The output files of a run (WAV, LRC, SRT, viseme file) through the whole
// program: what stays of them when a run fails, is stopped or killed, what
// happens to links, devices and pipes, long silences, and the conversion
// into an output format the engine does not speak itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "murcli/copies.h"
#include "murcli/main_flow.h"
#include "murcli/voice_choice.h"
#include "platform/file_replace.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/fake_engine.h"
#include "tests/murcli/program_run.h"

namespace wb::murcli {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
using testing::FakeEngine;
using testing::token;

uint32_t u32(const std::string& b, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}
uint16_t u16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A device that takes everything and remembers the format it was opened in.
class RecordingDevice : public SoundDevice {
 public:
  bool Open(const WaveFormat& format, std::string&) override {
    opened = format;
    return true;
  }
  bool Play(std::span<const uint8_t> bytes, std::string&) override {
    played.insert(played.end(), bytes.begin(), bytes.end());
    return true;
  }
  void Drain() override {}
  void Flush() override {}
  static inline WaveFormat opened;
  static inline std::vector<uint8_t> played;
};

// murcli with one fake voice "Anna" (one 16-bit sample of value 1 per
// character spoken, at 22,050 Hz mono).
struct Program {
  testkit::TempDir dir;
  FakeEngine* engine = nullptr;
  std::unique_ptr<EngineSet> set;
  std::ostringstream out;

  Program() { reset(); }
  void reset() {
    engine = new FakeEngine(EngineFamily::voices, Markup::ssml, {token(u"Anna")});
    set = std::make_unique<EngineSet>(std::unique_ptr<VoiceEngine>(engine), nullptr, nullptr);
    set->make_device = [](const std::string&) { return std::make_unique<RecordingDevice>(); };
    out.str("");
  }
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), {"-n", "anna"});
    RunContext c;
    c.args = std::move(args);
    c.program_path = (dir.path() / "murcli").string();
    c.out = &out;
    c.engines = set.get();
    return Main(c);
  }
  // Renders the lines straight into a file of the folder with the run's
  // flags (which the tray sets); sentence_pause > 0 makes each sentence a
  // chunk.
  bool render_file(const std::string& name, std::vector<std::u16string> lines, RunFlags& flags,
                   int32_t sentence_pause = 0) {
    Options o;
    if (!set->SelectVoice(u"anna", 0, false) || !set->InitVoice(o)) return false;
    o.OutputFileName = (dir.path() / name).u16string();
    o.SentencePause = sentence_pause;
    return set->Render(testing::render_request(OutputRoad::file, lines, o, flags, out));
  }
  fs::path operator/(const std::string& name) const { return dir.path() / name; }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
};

// A complete WAV file: sizes that match its length.
void expect_complete_wav(const std::string& wav) {
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(wav, 4), wav.size() - 8);
  EXPECT_EQ(u32(wav, 40), wav.size() - 44);
}

TEST(OutputFiles, AFailedRunLeavesTheOldFilesWholeAndNothingElse) {
  Program p;
  ASSERT_EQ(p.run({"-w", p.path("out.wav"), "-lrc", "-srt", "-t", "One. Two."}), 0) << p.out.str();
  const std::string wav = file_bytes(p / "out.wav"), lrc = file_bytes(p / "out.lrc"), srt = file_bytes(p / "out.srt");
  expect_complete_wav(wav);
  const auto before = names_in(p.dir.path());

  struct Case {
    const char* name;
    std::function<void(Program&)> arrange;
    const char* message;
  } cases[] = {
      {"engine error", [](Program& q) { q.engine->fail_speaking = true; }, "\nError: file saving error (engine failure)\n"},
      {"disk full while writing",
       [](Program&) {
         platform::SaveFault full;
         full.after_bytes = 44 + 10;
         platform::set_save_fault(full);
       },
       "\nError: file saving error (No space left on device)\n"},
      {"a file the user may not write",
       [](Program&) {
         platform::SaveFault denied;
         denied.step = platform::SaveStep::access;
         denied.error = EACCES;
         platform::set_save_fault(denied);
       },
       "\nError: wave file stream opening error (Permission denied)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.reset();
    c.arrange(p);
    EXPECT_EQ(p.run({"-w", p.path("out.wav"), "-lrc", "-srt", "-t", "Three. Four. Five."}), 1);
    EXPECT_EQ(p.out.str(), c.message);
    EXPECT_EQ(file_bytes(p / "out.wav"), wav);
    EXPECT_EQ(file_bytes(p / "out.lrc"), lrc);
    EXPECT_EQ(file_bytes(p / "out.srt"), srt);
    EXPECT_EQ(names_in(p.dir.path()), before);
  }
}

TEST(OutputFiles, AKilledRunLeavesTheOldFileAndTheNextRunClearsItsTemporary) {
  Program p;
  ASSERT_EQ(p.run({"-w", p.path("out.wav"), "-t", "One."}), 0);
  const std::string wav = file_bytes(p / "out.wav");
  for (platform::SaveStep step : {platform::SaveStep::write, platform::SaveStep::rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    platform::SaveFault kill;
    kill.step = step;
    kill.after_bytes = 50;
    kill.kill = true;
    platform::set_save_fault(kill);
    p.reset();
    p.run({"-w", p.path("out.wav"), "-t", "Two and three."});
    EXPECT_EQ(file_bytes(p / "out.wav"), wav);
    ASSERT_EQ(names_in(p.dir.path()).size(), 2u) << "the dead run's temporary";
    // The next run writing into the folder clears it.
    p.reset();
    ASSERT_EQ(p.run({"-w", p.path("other.wav"), "-t", "Four."}), 0);
    EXPECT_EQ(names_in(p.dir.path()), (std::vector<std::string>{"other.wav", "out.wav"}));
    fs::remove(p / "other.wav");
  }
}

// A subtitle file that cannot be saved keeps its old file; the other and
// the WAV file are saved, and the failure is said: the run fails.
TEST(OutputFiles, ASavingErrorOfTheLrcFileKeepsItsOldFileAndIsSaid) {
  Program p;
  ASSERT_EQ(p.run({"-w", p.path("out.wav"), "-lrc", "-srt", "-t", "One."}), 0);
  const std::string lrc = file_bytes(p / "out.lrc");
  platform::SaveFault full;
  full.skip_saves = 1;  // the WAV file is saved first
  platform::set_save_fault(full);
  p.reset();
  EXPECT_EQ(p.run({"-w", p.path("out.wav"), "-lrc", "-srt", "-t", "Two."}), 1);
  EXPECT_EQ(p.out.str(), "\nError: LRC file saving error (out.lrc: No space left on device)\n");
  EXPECT_EQ(file_bytes(p / "out.lrc"), lrc);
  EXPECT_NE(file_bytes(p / "out.srt").find("Two."), std::string::npos);
  EXPECT_EQ(u32(file_bytes(p / "out.wav"), 40), 8u) << "Two.: four samples";
}

TEST(OutputFiles, ALinkIsFollowedAndStays) {
  Program p;
  fs::create_directory(p / "real");
  std::ofstream(p / "real" / "speech.wav") << "old";
  fs::create_symlink("real/speech.wav", p / "link.wav");
  p.engine->fail_speaking = true;
  EXPECT_EQ(p.run({"-w", p.path("link.wav"), "-t", "One."}), 1);
  EXPECT_TRUE(fs::is_symlink(p / "link.wav"));
  EXPECT_EQ(file_bytes(p / "real" / "speech.wav"), "old");
  p.reset();
  ASSERT_EQ(p.run({"-w", p.path("link.wav"), "-t", "One."}), 0) << p.out.str();
  EXPECT_TRUE(fs::is_symlink(p / "link.wav"));
  const std::string wav = file_bytes(p / "real" / "speech.wav");
  expect_complete_wav(wav);
  EXPECT_EQ(wav.size(), 44u + 8);
}

TEST(OutputFiles, DevicesAndPipesAreWrittenWhereTheyAreAndNeverRemoved) {
  Program p;
  EXPECT_EQ(p.run({"-w", "/dev/full", "-t", "One."}), 1);
  EXPECT_EQ(p.out.str(), "\nError: wave file stream opening error (No space left on device)\n");
  struct stat st{};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  p.reset();
  EXPECT_EQ(p.run({"-w", "/dev/null", "-t", "One."}), 0) << p.out.str();
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // A pipe gets the header of a file whose length is not known, then the
  // samples as they are made.
  const fs::path fifo = p / "pipe.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = file_bytes(fifo); });
  p.reset();
  EXPECT_EQ(p.run({"-w", fifo.string(), "-vs", p.path("pipe.vis"), "-t", "One. Two."}), 0) << p.out.str();
  reader.join();
  ASSERT_EQ(got.size(), 44u + 18);
  EXPECT_EQ(u32(got, 4), 36u);
  EXPECT_EQ(u32(got, 40), 0u);
  // The pipe is not read back for the viseme file's format.
  EXPECT_NE(file_bytes(p / "pipe.vis").find("## One. Two."), std::string::npos);
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // A reader that goes away makes the run fail; the pipe stays.
  auto old = std::signal(SIGPIPE, SIG_IGN);
  std::thread leaver([&] { ::close(::open(fifo.c_str(), O_RDONLY)); });
  p.reset();
  EXPECT_EQ(p.run({"-w", fifo.string(), "-t", std::string(100000, 'a') + "."}), 1);
  leaver.join();
  std::signal(SIGPIPE, old);
  EXPECT_NE(p.out.str().find("(Broken pipe)"), std::string::npos) << p.out.str();
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(OutputFiles, AStoppedRunKeepsWhatWasWrittenInACompleteFile) {
  Program p;
  RunFlags flags;
  // The stop comes from the tray while the first chunk is spoken.
  p.engine->on_speak = [&] { flags.StopRequested = true; };
  ASSERT_TRUE(p.render_file("out.wav", {u"One. Two. Three."}, flags, 100)) << p.out.str();
  const std::string wav = file_bytes(p / "out.wav");
  expect_complete_wav(wav);
  ASSERT_EQ(p.engine->chunks.size(), 1u);
  EXPECT_EQ(wav.size(), 44u + 2 * p.engine->chunks[0].size());

  // Stopped before any audio: the old file stays as it was.
  p.reset();
  EXPECT_TRUE(p.render_file("out.wav", {u"New."}, flags)) << p.out.str();
  EXPECT_EQ(file_bytes(p / "out.wav"), wav);
  EXPECT_EQ(names_in(p.dir.path()), (std::vector<std::string>{"out.wav"}));
}

// A sound device that cannot be opened, as without a sound server.
class NoServerDevice : public SoundDevice {
 public:
  bool Open(const WaveFormat&, std::string& error) override {
    error = "Connection refused";
    return false;
  }
  bool Play(std::span<const uint8_t>, std::string&) override { return false; }
  void Drain() override {}
  void Flush() override {}
};

TEST(OutputFiles, InputFilesAreDeletedOnlyWhenTheOutputWasWrittenWhole) {
  Program p;
  struct Case {
    const char* name;
    std::function<void(Program&)> arrange;
    std::vector<std::string> args;  // besides -f <input> -df
    int exit_code;
  } cases[] = {
      {"full disk", [](Program&) { platform::set_save_fault(platform::SaveFault{}); }, {"-w", "out.wav"}, 1},
      {"full device", [](Program&) {}, {"-w", "/dev/full"}, 1},
      {"audio too long", [](Program&) {}, {"-w", "out.wav", "-se", "2000000000"}, 1},
      {"no sound server",
       [](Program& q) { q.set->make_device = [](const std::string&) { return std::make_unique<NoServerDevice>(); }; },
       {},
       1},
      {"engine error", [](Program& q) { q.engine->fail_speaking = true; }, {"-w", "out.wav"}, 1},
      {"subtitle file of a full disk",
       [](Program&) { platform::set_save_fault(platform::SaveFault{}); },
       {"-w", "out.wav", "-sub"},
       1},
      {"LRC file not saved",
       [](Program&) {
         platform::SaveFault lrc;
         lrc.skip_saves = 1;  // the WAV file is saved first
         platform::set_save_fault(lrc);
       },
       {"-w", "out.wav", "-lrc"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.reset();
    const fs::path input = p / "keepme.txt";
    std::ofstream(input) << "1\n00:00:00,000 --> 00:00:01,000\nOne.\n";
    c.arrange(p);
    std::vector<std::string> args{"-f", input.string(), "-df"};
    for (const std::string& a : c.args) args.push_back(a == "out.wav" ? p.path(a) : a);
    EXPECT_EQ(p.run(args), c.exit_code) << p.out.str();
    EXPECT_TRUE(fs::exists(input));
    platform::set_save_fault(std::nullopt);
  }
  // Written whole: the input goes.
  p.reset();
  const fs::path input = p / "done.txt";
  std::ofstream(input) << "One.";
  ASSERT_EQ(p.run({"-f", input.string(), "-df", "-w", p.path("done.wav"), "-lrc"}), 0) << p.out.str();
  EXPECT_FALSE(fs::exists(input));
  expect_complete_wav(file_bytes(p / "done.wav"));
}

TEST(OutputFiles, AStopSignalEndsTheFileWholeUnderItsName) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    Program p;
    ASSERT_EQ(p.run({"-w", p.path("out.wav"), "-t", "Old."}), 0);
    const fs::path input = p / "keepme.txt";
    std::ofstream(input) << "One. Two. Three.";
    CatchStopSignals();
    p.reset();
    // The signal comes while the second chunk is spoken.
    p.engine->on_speak = [&] {
      if (p.engine->chunks.size() == 2) ::raise(sig);
    };
    EXPECT_EQ(p.run({"-e", "100", "-f", input.string(), "-df", "-w", p.path("out.wav")}), 0) << p.out.str();
    EXPECT_EQ(StopSignal(), sig);
    ResetStopSignals();
    const std::string wav = file_bytes(p / "out.wav");
    expect_complete_wav(wav);
    ASSERT_EQ(p.engine->chunks.size(), 2u);
    // Both chunks and the pause between them.
    EXPECT_EQ(wav.size(), 44u + 2 * (p.engine->chunks[0].size() + p.engine->chunks[1].size()) +
                              SilenceByteCount(p.engine->format, 100));
    EXPECT_TRUE(fs::exists(input)) << "a stopped run keeps its input";
    EXPECT_EQ(names_in(p.dir.path()), (std::vector<std::string>{"keepme.txt", "out.wav"}));
  }
}

// The program itself, ended while it writes by the signal -k sends or by
// Ctrl+C.
TEST(OutputFiles, TheProgramStoppedBySignalLeavesAWholeFileAndNoTemporary) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    testkit::TempDir dir;
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "This is sentence number " + std::to_string(i) + ". ";
    const fs::path input = dir.write("long.txt", text), wav = dir.path() / "out.wav";
    const pid_t pid = testing::start_murcli(testing::ProgramRun({"-f", input.string(), "-df", "-w", wav.string()}));
    ASSERT_GT(pid, 0);
    // Until the temporary holds a few seconds of speech.
    bool writing = false;
    for (int i = 0; i < 6000 && !writing; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const auto& e : fs::directory_iterator(dir.path())) {
        std::error_code ec;
        if (platform::is_save_temporary_name(e.path().filename().string()) && fs::file_size(e.path(), ec) > 200000)
          writing = true;
      }
    }
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(writing) << "murcli never wrote its output";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"long.txt", "out.wav"}));
    const std::string written = file_bytes(wav);
    expect_complete_wav(written);
    EXPECT_GT(written.size(), 200000u);
  }
}

// The program started with standard output (or input) closed: the files it
// opens must not take the stream's number, or its messages would be
// written into the WAV file, and -o's audio into its own spool file while
// the run ends as if it had been written.
TEST(OutputFiles, AClosedStandardStreamIsNoOutputFile) {
  testkit::TempDir dir;
  const fs::path wav = dir.path() / "out.wav";
  auto run = [&](int closed, std::vector<std::string> args) {
    testing::ProgramRun run(std::move(args));
    run.closed = closed;
    return testing::run_murcli(std::move(run));
  };
  // A clip left out is reported on standard output while the file is open.
  EXPECT_EQ(run(1, {"-t", "One {{audio=missing.wav}} two.", "-w", wav.string()}), 1);
  const std::string written = file_bytes(wav);
  expect_complete_wav(written);
  EXPECT_EQ(written.find("[Error]"), std::string::npos) << "a message went into the WAV file";
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.wav"});
  // The audio cannot reach a closed standard output.
  EXPECT_EQ(run(1, {"-t", "One.", "-o"}), 1);
  EXPECT_EQ(run(0, {"-i", "-w", wav.string()}), 1);  // nothing to read
}

TEST(OutputFiles, SilenceAWavFileCannotHoldEndsTheRunAtOnce) {
  Program p;
  std::ofstream(p / "a.srt") << "1\n00:00:00,000 --> 00:00:01,000\nOne.\n\n"
                                "2\n999999:00:00,000 --> 999999:00:01,000\nTwo.\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"pause tag", {"-t", "One.{{pause=2000000000}}Two."}},
      {"silence at the start", {"-sb", "2000000000", "-t", "One."}},
      {"silence at the end", {"-se", "2000000000", "-t", "One."}},
      {"pause after sentences", {"-e", "2000000000", "-t", "One. Two."}},
      {"pause after paragraphs", {"-a", "2000000000", "-t", "One.\r\n\r\nTwo."}},
      {"subtitle far in time", {"-f", p.path("a.srt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.reset();
    std::vector<std::string> args{"-w", p.path("out.wav")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(p.run(args), 1);
    EXPECT_EQ(p.out.str(), "\nError: file saving error (audio too long for a WAV file)\n");
    EXPECT_EQ(names_in(p.dir.path()), std::vector<std::string>{"a.srt"});
  }
  // Standard output as one WAV image cannot hold it either; as bare
  // samples it could, and is not tried here.
  p.reset();
  EXPECT_EQ(p.run({"-o", "-t", "One.{{pause=2000000000}}Two."}), 1);
  EXPECT_EQ(p.out.str(), "");
}

// -fr, -bt and -ch each alone change the output format of an engine that
// speaks one format only; its audio is converted on every road.
TEST(OutputFormat, EachOfRateSampleSizeAndChannelsAloneIsConverted) {
  struct Case {
    const char* option;
    const char* value;
    uint32_t rate;
    uint16_t bits, channels;
  } cases[] = {
      {"-fr", "11", 11025, 16, 1},
      {"-bt", "8", 22050, 8, 1},
      {"-ch", "2", 22050, 16, 2},
  };
  const std::string text = "Hello there, this is one sentence of speech.";
  const size_t frames = text.size();  // one sample per character at 22,050 Hz
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const size_t frame = c.bits / 8u * c.channels;
    // Samples of the speech in the output format (the rate halves them).
    const double speech = static_cast<double>(frames) * c.rate / 22050 * frame;
    auto expect_format = [&](const std::string& header, size_t format_at) {
      EXPECT_EQ(u16(header, format_at + 2), c.channels);
      EXPECT_EQ(u32(header, format_at + 4), c.rate);
      EXPECT_EQ(u32(header, format_at + 8), c.rate * frame);
      EXPECT_EQ(u16(header, format_at + 12), frame);
      EXPECT_EQ(u16(header, format_at + 14), c.bits);
    };
    Program p;
    p.engine->one_format = true;
    {
      SCOPED_TRACE("file");
      ASSERT_EQ(p.run({c.option, c.value, "-w", p.path("out.wav"), "-t", text}), 0) << p.out.str();
      EXPECT_EQ(p.engine->format.BitsPerSample, 16) << "the engine was not told otherwise";
      const std::string wav = file_bytes(p / "out.wav");
      expect_complete_wav(wav);
      expect_format(wav, 20);
      EXPECT_NEAR(static_cast<double>(wav.size() - 44), speech, 4.0 * frame);
      EXPECT_EQ((wav.size() - 44) % frame, 0u);
      if (c.bits == 8) {
        EXPECT_EQ(static_cast<uint8_t>(wav[50]), 0x81) << "16-bit 0x0101 as an unsigned 8-bit sample";
      }
    }
    {
      SCOPED_TRACE("standard output");
      p.reset();
      p.engine->one_format = true;
      ASSERT_EQ(p.run({c.option, c.value, "-o", "-t", text}), 0);
      const std::string image = p.out.str();
      ASSERT_GE(image.size(), 46u);
      expect_format(image, 20);
      EXPECT_EQ(u32(image, 42), image.size() - 46);
      EXPECT_NEAR(static_cast<double>(image.size() - 46), speech, 4.0 * frame);
    }
    {
      SCOPED_TRACE("subtitles");
      p.reset();
      p.engine->one_format = true;
      std::ofstream(p / "a.srt") << "1\n00:00:00,000 --> 00:00:05,000\n" << text << "\n";
      ASSERT_EQ(p.run({c.option, c.value, "-w", p.path("sub.wav"), "-f", p.path("a.srt")}), 0) << p.out.str();
      const std::string wav = file_bytes(p / "sub.wav");
      expect_complete_wav(wav);
      expect_format(wav, 20);
      // The speech and one second of silence after the last entry.
      EXPECT_NEAR(static_cast<double>(wav.size() - 44), speech + c.rate * frame, 4.0 * frame);
    }
    {
      SCOPED_TRACE("device");
      p.reset();
      p.engine->one_format = true;
      RecordingDevice::played.clear();
      ASSERT_EQ(p.run({c.option, c.value, "-t", text}), 0) << p.out.str();
      EXPECT_EQ(RecordingDevice::opened.SamplesPerSec, c.rate);
      EXPECT_EQ(RecordingDevice::opened.BitsPerSample, c.bits);
      EXPECT_EQ(RecordingDevice::opened.Channels, c.channels);
      EXPECT_NEAR(static_cast<double>(RecordingDevice::played.size()), speech, 4.0 * frame);
    }
  }
}

}  // namespace
}  // namespace wb::murcli
