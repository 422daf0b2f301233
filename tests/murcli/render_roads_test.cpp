// The three output roads of a run with the chosen voice: the sound device,
// a WAV file and standard output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "murcli/subtitle_input.h"
#include "murcli/voice_choice.h"
#include "murcli/wav_output.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/fake_engine.h"
#include "tests/murcli/scoped_env.h"

namespace wb::murcli {
namespace {

using testing::FakeEngine;
using testing::token;

// Counts bytes instead of playing them. Each device is handed over as a unique_ptr and the tests
// keep no handle on it, so the results live in static members that outlast the object.
class FakeDevice : public SoundDevice {
 public:
  explicit FakeDevice(std::string open_error, std::function<void()> on_play = {})
      : open_error_(std::move(open_error)), on_play_(std::move(on_play)) {}
  // An empty open_error_ means success; other text is both the failure and the message that the
  // run has to print.
  bool Open(const WaveFormat&, std::string& error) override {
    error = open_error_;
    return open_error_.empty();
  }
  bool Play(std::span<const uint8_t> bytes, std::string&) override {
    played += bytes.size();
    if (on_play_) on_play_();
    return true;
  }
  void Drain() override { drained = true; }
  void Flush() override {}
  // Shared by all devices and carried from one test to the next. Road's constructor sets them
  // back, so a test that reads them has to build a Road first.
  static inline size_t played = 0;
  static inline bool drained = false;

 private:
  std::string open_error_;
  // Runs inside Play, which lets a test look at the tray while speech is still being sent.
  std::function<void()> on_play_;
};

// One run ready to render: a fake engine with the single voice Anna, already selected, plus the
// options, flags and output stream the request points to. The default text has 9 characters, and
// the fake engine gives one 16-bit sample for each, so it makes 18 bytes of audio.
struct Road {
  std::unique_ptr<EngineSet> set;
  Options o;
  RunFlags flags;
  std::vector<std::u16string> lines{u"One. Two."};
  std::ostringstream out;

  // Fatal assertions cannot be used in a constructor, so a failed selection is recorded and the
  // test goes on. The voice has to be selected before InitVoice. "anna" finds "Anna", as names are
  // matched without regard to case.
  Road() {
    set = std::make_unique<EngineSet>(
        std::make_unique<FakeEngine>(EngineFamily::voices, Markup::ssml, std::vector<VoiceToken>{token(u"Anna")}),
        nullptr, nullptr);
    EXPECT_TRUE(set->SelectVoice(u"anna", 0, false));
    EXPECT_TRUE(set->InitVoice(o));
    FakeDevice::played = 0;
    FakeDevice::drained = false;
  }
  // The request holds addresses of Road's own members, so a test may change options or lines up to
  // this call and the change takes effect.
  bool render(OutputRoad road) {
    RenderRequest r;
    r.road = road;
    r.lines = &lines;
    r.options = &o;
    r.flags = &flags;
    r.out = &out;
    return set->Render(r);
  }
};

TEST(RenderRoads, DeviceWithoutServerReportsItsMessage) {
  Road run;
  // The open error is the whole reason for the failure here: Render returns false, prints the text
  // after "Error: " and sends no bytes to Play.
  run.set->make_device = [](const std::string&) { return std::make_unique<FakeDevice>("Connection refused"); };
  EXPECT_FALSE(run.render(OutputRoad::device));
  EXPECT_EQ(run.out.str(), "\nError: Connection refused\n");
  EXPECT_EQ(FakeDevice::played, 0u);
}

TEST(RenderRoads, DeviceShowsPauseAndNextWhileSpeaking) {
  Road run;
  bool items_seen = false;
  EngineSet* set = run.set.get();
  std::string chosen = "none";
  run.set->list_outputs = [] { return std::vector<AudioOutput>{{"sink.a", u"Speakers"}, {"sink.b", u"Headphones"}}; };
  run.o.DeviceIndex = 2;
  run.set->make_device = [&](const std::string& output) {
    chosen = output;
    // The two menu items are sampled during playback because Render hides them again before it
    // returns, as the checks below show.
    return std::make_unique<FakeDevice>("", [&] { items_seen = set->tray->PauseItemVisible && set->tray->NextItemVisible; });
  };
  run.o.ShowTray = true;
  {
    // The captions are chosen from the locale while Render runs, so the variable has to be in
    // place around this call; Bulgarian gives the Stop caption "Спри" checked below.
    testing::ScopedEnv locale("LC_ALL", "bg_BG.UTF-8");
    EXPECT_TRUE(run.render(OutputRoad::device));
  }
  EXPECT_EQ(run.out.str(), "");
  EXPECT_EQ(FakeDevice::played, 9u * 2);
  EXPECT_TRUE(FakeDevice::drained);
  EXPECT_TRUE(items_seen);
  EXPECT_EQ(chosen, "sink.b") << "-b 2: the second output";
  EXPECT_EQ(set->ListAudioOutputs(), (std::vector<std::u16string>{u"Speakers", u"Headphones"}));
  EXPECT_FALSE(set->tray->PauseItemVisible);
  EXPECT_FALSE(set->tray->Active) << "hidden at the end";
  EXPECT_EQ(set->tray->StopCaption, u"Спри");
  EXPECT_EQ(set->tray->Hint, u"Murmex [100%]");
}

TEST(RenderRoads, OutputChosenByNameFromTheProgram) {
  struct Case {
    const char* name;
    std::string output;
  };
  // "HEADPHONES" equals the name of sink.c once case is ignored. "phones" equals no name, so the
  // first one that contains it, sink.b, is taken. "nothing" matches none and leaves the output
  // empty, which still ends with exit code 0.
  for (const Case& c : {Case{"HEADPHONES", "sink.c"}, Case{"phones", "sink.b"}, Case{"nothing", ""}}) {
    SCOPED_TRACE(c.name);
    EngineSet set(
        std::make_unique<FakeEngine>(EngineFamily::voices, Markup::ssml, std::vector<VoiceToken>{token(u"Anna")}),
        nullptr, nullptr);
    // An equal name wins over an earlier one that only holds it.
    set.list_outputs = [] {
      return std::vector<AudioOutput>{{"sink.a", u"Speakers"}, {"sink.b", u"Big headphones"}, {"sink.c", u"Headphones"}};
    };
    std::string chosen = "none";
    set.make_device = [&](const std::string& output) {
      chosen = output;
      return std::make_unique<FakeDevice>("");
    };
    std::ostringstream out;
    RunContext context;
    // These cases go through Main rather than Render, so that the name given with -r is parsed and
    // looked up as in a real run.
    context.args = {"-n", "anna", "-r", c.name, "-t", "Hello."};
    context.program_path = "/nonexistent/murcli";
    context.out = &out;
    context.engines = &set;
    EXPECT_EQ(Main(context), 0) << out.str();
    EXPECT_EQ(chosen, c.output);
  }
}

TEST(RenderRoads, DevicePlaysAWaveClipWhateverItsName) {
  testkit::TempDir dir;
  // 800 samples at 8 kHz: 2,205 at the device's 22,050 Hz.
  const auto write_wav = [&](const char* name) {
    // 1600 is the data size in bytes, 800 samples of 2 bytes, and has to agree with the loop
    // below. On the device they become 2,205 samples, or 4,410 bytes.
    std::vector<uint8_t> bytes = WavHeader(PcmFormat(8000, 16, 1), 1600);
    for (int i = 0; i < 800; ++i) bytes.insert(bytes.end(), {static_cast<uint8_t>(i), 0x10});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a render opens it.
    std::ofstream(dir.path() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    return (dir.path() / name).u16string();
  };
  const std::u16string snd = write_wav("beep.snd"), ogg = write_wav("beep.ogg");
  std::ofstream(dir.path() / "notes.txt") << "not a sound";
  const std::u16string txt = (dir.path() / "notes.txt").u16string();
  struct Case {
    OutputRoad road;
    std::u16string clip;
    size_t clip_bytes;
  } cases[] = {
      {OutputRoad::device, snd, 4410},  // any name is read as a WAV file
      {OutputRoad::device, ogg, 4410},
      {OutputRoad::device, txt, 0},     // no WAV file inside: skipped
      {OutputRoad::file, snd, 0},       // a file takes only WAV and MP3 names
      {OutputRoad::file, ogg, 0},
  };
  for (const Case& c : cases) {
    // A new Road for each case sets the byte counter back to 0; otherwise the bytes of earlier
    // cases would add up.
    Road run;
    run.lines = {u"One.", u"{{audio=" + c.clip + u"}}", u"Two."};
    run.set->make_device = [](const std::string&) { return std::make_unique<FakeDevice>(""); };
    run.o.OutputFileName = (dir.path() / "out.wav").u16string();
    // A clip that cannot be used is passed over and the speech around it goes on, so the render
    // succeeds in all five cases.
    ASSERT_TRUE(run.render(c.road)) << run.out.str();
    const size_t speech = 2 * (6 + 6);  // "One.\r\n", "\r\nTwo."
    // The device gets bare samples, while the file also has a 44-byte WAV header in front of them.
    if (c.road == OutputRoad::device)
      EXPECT_EQ(FakeDevice::played, speech + c.clip_bytes);
    else
      EXPECT_EQ(std::filesystem::file_size(dir.path() / "out.wav"), 44 + speech + c.clip_bytes);
  }
}

// The voice modes family writes files only: no voice markup, no timed text,
// no mouth shapes.
TEST(RenderRoads, VoiceModesWriteTheFileWithTheirOwnTags) {
  testkit::TempDir dir;
  // The set takes ownership of the engine. The raw pointer is kept to read the chunks and stays
  // valid as long as the set lives.
  auto* modes = new FakeEngine(EngineFamily::modes, Markup::sapi4, {testing::mode(u"Anna", u"Anna 22kHz", 1026)});
  EngineSet set(nullptr, nullptr, std::unique_ptr<VoiceEngine>(modes));
  ASSERT_TRUE(set.SelectVoice(u"anna", 0, false));
  Options o;
  ASSERT_TRUE(set.InitVoice(o));
  o.OutputFileName = (dir.path() / "out.wav").u16string();
  // Timed text and mouth shapes are asked for on purpose: the render must succeed and still leave
  // both files unwritten.
  o.LrcWanted = true;
  o.LrcSettings.FileName = (dir.path() / "out.lrc").u16string();
  o.VisemesWanted = true;
  o.VisemeFileName = (dir.path() / "out.vis").u16string();
  o.Voice.PitchGiven = true;
  o.SentencePause = 250;
  // The voice tag is dropped from the text, and the pause of 250 is written as a tag after the
  // first sentence but not after the last.
  std::vector<std::u16string> lines{u"{{voice=Anna;5}}One. Two."};
  RunFlags flags;
  std::ostringstream out;
  // The request refers to lines and o rather than to copies, so the changes made to both further
  // down reach the later renders through the same r.
  const RenderRequest r = testing::render_request(OutputRoad::file, lines, o, flags, out);
  ASSERT_TRUE(set.Render(r)) << out.str();
  EXPECT_EQ(modes->chunks, (std::vector<std::u16string>{u"One.\\Pau=250\\", u" Two."}));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.lrc"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.vis"));

  // A clip, also as the first thing of the text, goes into the one file in
  // the output's format: 800 samples at 8 kHz are 2,205 at 22,050 Hz.
  std::vector<uint8_t> clip = WavHeader(PcmFormat(8000, 16, 1), 1600);
  for (int i = 0; i < 800; ++i) clip.insert(clip.end(), {0x00, 0x20});
  std::ofstream(dir.path() / "clip.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
  // With a sentence pause set, the pause tags would be counted as spoken characters and the size
  // sum below would no longer hold.
  o.SentencePause = 0;
  const std::u16string tag = u"{{audio=" + (dir.path() / "clip.wav").u16string() + u"}}";
  for (const auto& text : {std::vector<std::u16string>{u"One.", tag, u"Two."}, std::vector<std::u16string>{tag, u"Two."}}) {
    lines = text;
    // The fake engine adds to its chunk list on each run, so the list is emptied before a run
    // whose characters are counted.
    modes->chunks.clear();
    ASSERT_TRUE(set.Render(r)) << out.str();
    size_t spoken = 0;
    for (const auto& c : modes->chunks) spoken += c.size();
    // The size is the 44-byte header, 2 bytes for each spoken character and 4,410 bytes for the
    // converted clip, wherever the clip stands.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "out.wav"), 44 + 2 * spoken + 4410);
  }
  // Counting the folder shows that joining speech and clip leaves no work file beside the output.
  size_t files = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u) << "the clip and the output, nothing left behind";

  // Subtitles: the readers' pause elements become the modes' pause tags.
  modes->chunks.clear();
  o.SubtitleMode = true;
  o.SubtitleFitMode = 1;
  SubtitleList() = {{0, 500, u"<voice required=\"Name=Anna\">a<silence msec=\"300\"/>b</voice>"}};
  ASSERT_TRUE(set.Render(r)) << out.str();
  EXPECT_EQ(modes->chunks, (std::vector<std::u16string>{u"a\\Pau=300\\b"})) << "spoken once, no rate trials";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.vis"));
}

TEST(RenderRoads, SubtitleTagsReachTheEngineInItsMarkup) {
  testkit::TempDir dir;
  // The same entry in both markups: the tag's "boris" becomes the voice's own spelling "Boris",
  // the pause takes each markup's element, and the italic tags are removed. The ampersand is
  // escaped for SSML but stays as it is in the other form.
  const struct {
    Markup markup;
    const char16_t* expected;
  } cases[] = {
      {Markup::ssml, u"<voice name=\"Boris\">Tom &amp; <break time=\"300ms\"/>Jerry now</voice>"},
      {Markup::sapi_xml, u"<voice required=\"Name=Boris\">Tom & <silence msec=\"300\"/>Jerry now</voice>"},
  };
  std::ofstream(dir.path() / "a.srt", std::ios::binary)
      << "1\n00:00:01,000 --> 00:00:02,000\n{{voice=boris}}Tom & {{pause=300}}Jerry <i>now</i>\n";
  for (const auto& c : cases) {
    auto* engine = new FakeEngine(EngineFamily::voices, c.markup, {token(u"Anna"), token(u"Boris")});
    EngineSet set(std::unique_ptr<VoiceEngine>(engine), nullptr, nullptr);
    std::ostringstream out;
    RunContext context;
    context.args = {"-n", "anna", "-w", (dir.path() / "out.wav").string(), "-f", (dir.path() / "a.srt").string()};
    context.program_path = "/nonexistent/murcli";
    context.out = &out;
    context.engines = &set;
    EXPECT_EQ(Main(context), 0) << out.str();
    EXPECT_EQ(engine->chunks, (std::vector<std::u16string>{c.expected}));
  }
}

TEST(RenderRoads, FileThatCannotBeCreated) {
  testkit::TempDir dir;
  Road run;
  // The folder "no" does not exist, so the output cannot be opened and the system's reason appears
  // in brackets.
  run.o.OutputFileName = (dir.path() / "no" / "out.wav").u16string();
  EXPECT_FALSE(run.render(OutputRoad::file));
  EXPECT_EQ(run.out.str(), "\nError: wave file stream opening error (No such file or directory)\n");
}

TEST(RenderRoads, EngineErrorWhileWritingRemovesTheFile) {
  testkit::TempDir dir;
  Road run;
  // The cast holds because Road puts a FakeEngine in the set. The file is opened before the engine
  // fails, so a broken output has to be deleted again.
  static_cast<FakeEngine*>(run.set->engine())->fail_speaking = true;
  run.o.OutputFileName = (dir.path() / "out.wav").u16string();
  EXPECT_FALSE(run.render(OutputRoad::file));
  EXPECT_EQ(run.out.str(), "\nError: file saving error (engine failure)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.wav"));
}

TEST(RenderRoads, SubtitleEntriesGoToTheFileAtTheirTimes) {
  testkit::TempDir dir;
  Road run;
  run.o.SubtitleMode = true;
  run.o.OutputFileName = (dir.path() / "out.wav").u16string();
  SubtitleList() = {{0, 500, u"abc"}, {1000, 1500, u"de"}};
  EXPECT_TRUE(run.render(OutputRoad::file)) << run.out.str();
  EXPECT_EQ(run.out.str(), "");
  // 3 samples, 999 ms of silence (the first entry lasts under 1 ms), 2
  // samples, one second of silence; 16-bit at 22,050 Hz.
  const uint64_t data = 6 + 44056 + 4 + 44100;
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "out.wav"), 44 + data);
  EXPECT_EQ(static_cast<FakeEngine*>(run.set->engine())->chunks, (std::vector<std::u16string>{u"abc", u"de"}))
      << "the entries are spoken, not the text lines";

  // The two entries above are still in the shared list. This run writes to the same name, and its
  // failure must not cost the user the finished file.
  Road failing;
  static_cast<FakeEngine*>(failing.set->engine())->fail_speaking = true;
  failing.o.SubtitleMode = true;
  failing.o.OutputFileName = run.o.OutputFileName;
  EXPECT_FALSE(failing.render(OutputRoad::file));
  EXPECT_EQ(failing.out.str(), "\nError: file saving error (engine failure)\n");
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "out.wav"), 44 + data) << "the old file stays whole";
}

TEST(RenderRoads, StandardOutputCarriesOnlyTheAudio) {
  Road run;
  run.o.ToStdout = true;
  EXPECT_TRUE(run.render(OutputRoad::standard_output));
  // The header on this road takes 46 bytes, two more than in a WAV file, followed by 2 bytes for
  // each of the 9 characters.
  EXPECT_EQ(run.out.str().size(), 46u + 9 * 2);
  EXPECT_EQ(run.out.str().substr(0, 4), "RIFF");
  Road failing;
  static_cast<FakeEngine*>(failing.set->engine())->fail_speaking = true;
  // The return value alone tells the caller of the failure, since text in this stream would be
  // heard as sound.
  EXPECT_FALSE(failing.render(OutputRoad::standard_output));
  EXPECT_EQ(failing.out.str(), "") << "no message where the audio goes";
}

}  // namespace
}  // namespace wb::murcli
