// Subtitle rendering: entries placed at their times, fitted into their
// slots by rate or tempo, in each engine family's markup.
#include "murcli/subtitle_render.h"

#include <gtest/gtest.h>

#include <sstream>

#include "murcli/wav_output.h"
#include "tests/murcli/fake_engine.h"

namespace wb::murcli {
namespace {

using testing::FakeEngine;
using testing::token;

// Speech of 20 ms per character outside markup, at 8 kHz 16-bit mono,
// faster by the engine's rate (platform family) or a prosody rate element.
class TimedEngine : public FakeEngine {
 public:
  // 8000 samples of 2 bytes a second make 16 bytes a millisecond, the value of kBytesPerMs.
  TimedEngine(EngineFamily family, Markup markup) : FakeEngine(family, markup, {token(u"Anna")}) {
    format = PcmFormat(8000, 16, 1);
  }
  // Notes the chunk, runs the hook, then turns the number of characters outside angle brackets
  // into a length of sound. The chunk is noted before a failure can end the call, and the hook
  // runs before any audio goes out, so a stop raised there meets an entry that is already being
  // spoken.
  bool Speak(std::u16string_view chunk, SpeechOutput& out, std::string& error) override {
    chunks.emplace_back(chunk);
    if (on_speak) on_speak();
    if (fail_speaking) {
      error = "engine failure";
      return false;
    }
    size_t letters = 0;
    bool inside = false;
    for (char16_t c : chunk) {
      if (c == u'<') inside = true;
      else if (c == u'>') inside = false;
      else if (!inside) ++letters;
    }
    double speed = 1.0;
    // Platform voices take their speed from the rate field: at 10 the speed is 2.0, and 60 letters
    // last 600 ms instead of 1200.
    if (family() == EngineFamily::platform && rate >= -10 && rate <= 10) speed = 1.0 + 0.1 * rate;
    // A rate inside the text replaces the speed set above. The offset 6 skips the attribute name,
    // the equals sign and the quote; "216%" gives 2.16, so 60 letters last about 555 ms.
    if (const size_t at = chunk.find(u"rate=\""); at != std::u16string_view::npos) {
      int percent = 0;
      for (size_t i = at + 6; i < chunk.size() && chunk[i] >= u'0' && chunk[i] <= u'9'; ++i)
        percent = percent * 10 + (chunk[i] - u'0');
      speed = percent / 100.0;
    }
    // 20 ms a letter at 8 samples a millisecond: 5 letters at speed 1 give 800 samples, or 100 ms.
    const auto samples = static_cast<size_t>(static_cast<double>(letters) * 20 * 8 / speed);
    std::vector<uint8_t> audio(samples * 2);
    // The high byte is never zero, which lets the helpers of Rendering tell speech from silence by
    // looking at the bytes.
    for (size_t i = 0; i < audio.size(); i += 2) audio[i + 1] = (i / 2) % 16 < 8 ? 0x10 : 0xF0;  // a square wave
    out.Viseme(0, 19);
    return out.Audio(audio);
  }
  std::function<void()> on_speak;
};

constexpr int64_t kBytesPerMs = 16;

// One run of the renderer with all it needs. A test sets the options and the list, calls render,
// then reads the spoken texts, the start of each entry in ms and the audio in target.
struct Rendering {
  TimedEngine engine;
  Options o;
  RunFlags flags;
  TSubtitleList list;
  std::vector<std::u16string> spoken;
  std::vector<int64_t> starts;
  MemoryTarget target;
  std::string error;

  Rendering(EngineFamily family = EngineFamily::voices, Markup markup = Markup::ssml) : engine(family, markup) {}
  bool render(int32_t saved_rate = 0) {
    SubtitleRenderSetup s;
    s.engine = &engine;
    s.format = engine.format;
    s.list = &list;
    s.options = &o;
    s.flags = &flags;
    s.saved_rate = saved_rate;
    s.spoken = &spoken;
    s.entry_starts = &starts;
    return RenderSubtitles(s, target, error);
  }
  int64_t length_ms() const { return static_cast<int64_t>(target.data.size()) / kBytesPerMs; }
  // Milliseconds of sound (not silence) from ms on.
  int64_t sound_from(int64_t ms) const {
    int64_t n = 0;
    // ms * 16 is even, so b stays on the first byte of a sample and b + 1 is its high byte. The
    // count ends at the first silent sample, and 8 samples make a millisecond.
    for (size_t b = static_cast<size_t>(ms * kBytesPerMs); b + 1 < target.data.size(); b += 2) {
      if (target.data[b + 1] == 0) break;
      ++n;
    }
    return n / 8;
  }
  // The end (ms) of the last sound before ms.
  int64_t sound_end_before(int64_t ms) const {
    // b is the end of the sample under test, not its start. The start is cut to the length of the
    // data, and the loop ends at b = 2 because an unsigned index must not pass below zero.
    for (auto b = static_cast<size_t>(std::min<int64_t>(ms * kBytesPerMs, static_cast<int64_t>(target.data.size())));
         b >= 2; b -= 2)
      if (target.data[b - 1] != 0 || target.data[b - 2] != 0) return static_cast<int64_t>(b) / kBytesPerMs;
    return 0;
  }
};

TEST(SubtitleRender, EntryTextsInEachMarkup) {
  // A speed of 5 becomes 3^(5/10) = 1.73, so 173 %, and each pitch step is worth 5 %. Closing the
  // pitch also closes the volume left open inside it, a closing tag without an opening one
  // vanishes, and a pause of 0 or without a number gives nothing.
  const struct {
    const char16_t* text;
    Markup markup;
    const char16_t* expected;
  } cases[] = {
      {u"a <silence msec=\"300\"/> b", Markup::ssml, u"a <break time=\"300ms\"/> b"},
      {u"<voice required=\"Name=Anna\">Tom & Jerry</voice> <b>", Markup::ssml,
       u"<voice name=\"Anna\">Tom &amp; Jerry</voice> "},
      {u"<rate absspeed=\"5\">fast", Markup::ssml, u"<prosody rate=\"173%\">fast</prosody>"},
      {u"<pitch absmiddle=\"2\"><volume level=\"50\">x</pitch> y", Markup::ssml,
       u"<prosody pitch=\"+10%\"><prosody volume=\"50%\">x</prosody></prosody> y"},
      {u"</rate><emph>word</emph> 1 < 2", Markup::ssml, u"word 1 &lt; 2"},
      {u"<silence msec=\"0\"/>x<silence msec=\"abc\"/>", Markup::ssml, u"x"},
      {u"<voice required=\"Name=Anna\">one</voice><silence msec=\"200\"/>two", Markup::sapi4,
       u"one\\Pau=200\\two"},
      {u"<voice required=\"Name=Anna\">one</voice>", Markup::sapi_xml,
       u"<voice required=\"Name=Anna\">one</voice>"},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryMarkup(c.text, c.markup), c.expected) << static_cast<int>(c.markup);
}

TEST(SubtitleRender, EntriesStartAtTheirTimesOrFollowALongOne) {
  Rendering run;
  run.list = {{0, 500, u"abcde"}, {50, 600, u"0123456789"}, {2000, 3000, u"xy"}};
  ASSERT_TRUE(run.render()) << run.error;
  // 100 ms of speech; the second entry's time has passed, so it follows at
  // once; the third gets 2000 - 300 - 1 ms of silence.
  EXPECT_EQ(run.starts, (std::vector<int64_t>{0, 100, 1999}));
  // Two letters of 20 ms. The entry starts at 1999 instead of 2000 because the silence before it
  // is cut by 1 ms.
  EXPECT_EQ(run.sound_from(1999), 40);
  EXPECT_EQ(run.length_ms(), 1999 + 40 + 1000) << "the last entry is followed by one second of silence";
  EXPECT_EQ(run.spoken, (std::vector<std::u16string>{u"abcde", u"0123456789", u"xy"}));
}

TEST(SubtitleRender, RateFitRaisesTheRateUntilTheEntryFits) {
  // Entry 0 has a bare slot of 600 ms (the next one starts 100 ms after
  // its end), 618 ms with the tolerance; its 60 letters last 1200 ms at
  // rate 0 and 1200 / (1 + r / 10) ms at rate r on the fake engine.
  const std::u16string long_text(60, u'a');
  struct Case {
    int32_t saved, max;
    size_t trials;
    int64_t second_start;
  } cases[] = {
      {0, 10, 11, 699},   // fits at 10: 600 ms, then 99 ms of silence
      {0, 5, 6, 800},     // still too long at the highest rate: overruns, the next follows
      {7, 5, 1, 705},     // saved rate above the limit: no trial, spoken at 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    Rendering run(EngineFamily::platform, Markup::sapi_xml);
    run.o.SubtitleFitMode = 1;
    run.o.SubtitleMaxRate = c.max;
    run.list = {{0, 600, long_text}, {700, 2000, u"z"}};
    ASSERT_TRUE(run.render(c.saved)) << run.error;
    // Each trial speaks the entry again, and the last text is z. With a limit of 10, rates 0 to 10
    // are tried: rate 9 still gives 631 ms, over the 618 allowed. With a limit of 5 the sixth
    // trial gives 1200 / 1.5 = 800 ms and is kept.
    EXPECT_EQ(run.spoken.size(), c.trials + 1);
    EXPECT_EQ(run.starts[1], c.second_start);
    EXPECT_EQ(run.engine.rate, c.saved) << "the voice's rate is restored";
  }
}

TEST(SubtitleRender, RateFitOfTheVoiceFamilyGoesInsideTheText) {
  Rendering run;
  run.o.SubtitleFitMode = 1;
  run.o.SubtitleMaxRate = 10;
  run.list = {{0, 600, std::u16string(60, u'a')}, {700, 2000, u"z"}};
  ASSERT_TRUE(run.render(0)) << run.error;
  // 1200 ms / 3^(r/10) fits 618 ms first at r = 7 (216 %).
  ASSERT_EQ(run.spoken.size(), 8u + 1);
  // The first trial at rate 0 has no rate element. Rate 6 gives 1200 / 1.93 = 621 ms, just over
  // 618, so rate 7 is the eighth and last trial.
  EXPECT_EQ(run.spoken[0], std::u16string(60, u'a'));
  EXPECT_EQ(run.spoken[7], u"<prosody rate=\"216%\">" + std::u16string(60, u'a') + u"</prosody>");
  EXPECT_EQ(run.starts[1], 699);
}

TEST(SubtitleRender, TempoFitShortensUpToItsLimit) {
  struct Case {
    int32_t max_percent;
    int64_t low, high;
  } cases[] = {
      {200, 600, 680},    // tempo 1.8 (wanted 1.96): about 667 ms
      {110, 1080, 1150},  // tempo 1.05: about 1143 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_percent);
    Rendering run;
    run.o.SubtitleFitMode = 2;
    run.o.SubtitleMaxRate = c.max_percent;
    run.list = {{0, 600, std::u16string(60, u'a')}, {700, 4000, u"z"}};
    ASSERT_TRUE(run.render()) << run.error;
    // The sound is measured up to the start of the second entry. A range is checked because
    // changing the tempo does not give an exact length.
    const int64_t first = run.sound_end_before(run.starts[1]);
    EXPECT_GE(first, c.low);
    EXPECT_LE(first, c.high);
  }
  // A slot of 200 ms or less is left as spoken.
  Rendering short_slot;
  short_slot.o.SubtitleFitMode = 2;
  short_slot.o.SubtitleMaxRate = 200;
  // The gap of 50 ms is too small to lend any time, so the slot is the 100 ms shown. The 15
  // letters keep their 300 ms, and z follows straight after them.
  short_slot.list = {{0, 100, std::u16string(15, u'a')}, {150, 400, u"z"}};
  ASSERT_TRUE(short_slot.render());
  EXPECT_EQ(short_slot.starts[1], 300);
}

TEST(SubtitleRender, VoiceModesAreNotFittedAndReadTheirOwnPauses) {
  Rendering run(EngineFamily::modes, Markup::sapi4);
  run.o.SubtitleFitMode = 2;
  run.o.SubtitleMaxRate = 200;
  run.o.Voice.PitchGiven = true;
  run.o.Voice.Pitch = 3;
  run.list = {{0, 600, u"<voice required=\"Name=Anna\">" + std::u16string(60, u'a') + u"</voice>"},
              {700, 2000, u"z<silence msec=\"250\"/>z"}};
  // Neither the fit mode nor the pitch changes the texts: the first entry keeps its 1200 ms and
  // pushes the second back from 700. The voice tags are dropped, and the pause becomes the
  // engine's own tag.
  ASSERT_TRUE(run.render());
  EXPECT_EQ(run.spoken,
            (std::vector<std::u16string>{std::u16string(60, u'a'), u"z\\Pau=250\\z"}));
  EXPECT_EQ(run.starts[1], 1200);
}

TEST(SubtitleRender, DefaultPitchWrapsEveryEntry) {
  Rendering run;
  run.o.Voice.PitchGiven = true;
  run.o.Voice.Pitch = -2;
  run.list = {{0, 600, u"one"}};
  // Rate 4 becomes 3^(4/10) = 1.55 and goes into the text, with the pitch of -2 steps inside it.
  ASSERT_TRUE(run.render(4));
  EXPECT_EQ(run.spoken,
            (std::vector<std::u16string>{u"<prosody rate=\"155%\"><prosody pitch=\"-10%\">one</prosody></prosody>"}));
  EXPECT_EQ(run.engine.rate, 4) << "the rate set aside for the run comes back";
}

TEST(SubtitleRender, StopKeepsWhatWasWrittenAndEngineErrorsEndIt) {
  Rendering stopped;
  // The stop comes while the first entry is being spoken. Its 3 letters, 60 ms, are still written,
  // the second entry is never spoken, and the run counts as a success.
  stopped.engine.on_speak = [&] { stopped.flags.StopRequested = true; };
  stopped.list = {{0, 600, u"abc"}, {700, 2000, u"def"}};
  EXPECT_TRUE(stopped.render());
  EXPECT_EQ(stopped.spoken.size(), 1u);
  EXPECT_EQ(stopped.length_ms(), 60) << "no closing silence after a stop";

  Rendering failing;
  failing.engine.fail_speaking = true;
  failing.list = {{0, 600, u"abc"}};
  EXPECT_FALSE(failing.render());
  EXPECT_EQ(failing.error, "engine failure");
}

TEST(SubtitleRender, StandardOutputForms) {
  // Leaves the spoken and entry_starts pointers of the setup unset, so this also checks that a run
  // works without them.
  const auto render = [](bool raw, bool ignore_length) {
    TimedEngine engine(EngineFamily::voices, Markup::ssml);
    Options o;
    RunFlags flags;
    TSubtitleList list{{0, 500, u"abc"}, {1000, 1500, u"de"}};
    SubtitleRenderSetup s;
    s.engine = &engine;
    s.format = engine.format;
    s.list = &list;
    s.options = &o;
    s.flags = &flags;
    std::ostringstream out;
    StdoutTarget target(out, engine.format, raw, ignore_length);
    std::string error;
    // The target is finished only after a successful run, and before the stream is read.
    EXPECT_TRUE(RenderSubtitles(s, target, error) && target.finish(error)) << error;
    return out.str();
  };
  // 60 ms, 939 ms of silence, 40 ms, 1000 ms of silence.
  const size_t data = (60 + 939 + 40 + 1000) * kBytesPerMs;
  const std::string raw = render(true, false), streamed = render(false, true), whole = render(false, false);
  EXPECT_EQ(raw.size(), data);
  ASSERT_EQ(streamed.size(), 46 + data);
  EXPECT_EQ(streamed.substr(42, 4), std::string(4, '\0')) << "data size 0 when the length is ignored";
  ASSERT_EQ(whole.size(), 46 + data);
  const auto* b = reinterpret_cast<const uint8_t*>(whole.data());
  // The size is stored low byte first. 2039 ms x 16 = 32624 bytes fits well within the three bytes
  // put together here.
  EXPECT_EQ(b[42] | b[43] << 8 | b[44] << 16, static_cast<int>(data));
}

}  // namespace
}  // namespace wb::murcli
