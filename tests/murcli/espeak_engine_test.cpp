// The real engine: espeak-ng with its data, as scripts/test installs them.
#include "murcli/espeak_engine.h"

#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "murcli/render_routines.h"
#include "murcli/timed_text.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_tags.h"
#include "murcli/voice_choice.h"
#include "murcli/write_loop.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/program_run.h"
#include "tests/murcli/scoped_env.h"

namespace wb::murcli {
namespace {

// What one rendering gave: the raw audio, the chunks sent to the engine, the length and the
// loudest sample.
struct Rendered {
  std::vector<uint8_t> bytes;
  std::vector<std::u16string> chunks;
  double seconds = 0;
  int peak = 0;
};

// Speaks one text with the real engine through the write loop into memory. An unknown voice or a
// failed start of the voice returns an empty result without a test failure of its own, so callers
// notice it by a length or peak of 0.
Rendered render(const std::u16string& voice, const std::u16string& text) {
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  Rendered r;
  if (!engines.SelectVoice(voice, 0, false)) return r;
  Options o;
  if (!engines.InitVoice(o)) return r;
  std::vector<std::u16string> lines{text};
  RunFlags flags;
  WriteLoopSetup s;
  s.engine = engines.engine();
  s.voice_infos = &engines.voice_infos();
  s.format = engines.EngineFormat;
  s.lines = &lines;
  s.options = &o;
  s.flags = &flags;
  // Takes each chunk in the form handed to the engine, after tags are split off and markup
  // characters are escaped.
  s.spoken = &r.chunks;
  MemoryTarget target;
  std::string error;
  EXPECT_TRUE(RunWriteLoop(s, target, error)) << error;
  r.bytes = target.data;
  r.seconds = static_cast<double>(r.bytes.size()) / engines.EngineFormat.AvgBytesPerSec;
  // Two bytes make a sample, low byte first. Testing i + 1 keeps the loop from reading past an odd
  // last byte and from running on empty audio. The sample is held as an int, so the absolute value
  // of -32768 does not overflow.
  for (size_t i = 0; i + 1 < r.bytes.size(); i += 2) {
    const int sample = static_cast<int16_t>(r.bytes[i] | r.bytes[i + 1] << 8);
    r.peak = std::max(r.peak, std::abs(sample));
  }
  return r;
}

TEST(Espeak, ListsBulgarianAndEnglishVoices) {
  EspeakEngine engine;
  ASSERT_TRUE(engine.Start());
  const auto voices = engine.Voices();
  auto has = [&](std::u16string name, std::u16string language) {
    return std::any_of(voices.begin(), voices.end(),
                       [&](const VoiceToken& t) { return t.Name == name && t.Language == language; });
  };
  // The language is a Windows language id in hexadecimal digits without leading zeros.
  EXPECT_TRUE(has(u"Bulgarian", u"402"));
  EXPECT_TRUE(has(u"English (America)", u"409"));
  EXPECT_EQ(engine.Format().SamplesPerSec, 22050u);
}

std::vector<std::u16string> names(const std::vector<VoiceToken>& tokens) {
  std::vector<std::u16string> out;
  for (const auto& t : tokens) out.push_back(t.Name);
  return out;
}

// Follows the voice cache through three runs: written by the first, trusted by the second because
// its key is current, and replaced by the third because it cannot be parsed.
TEST(Espeak, VoiceListComesFromACurrentCacheOnly) {
  testkit::TempDir cache;
  // Sends the cache into the test's own folder, so the user's cache is neither read nor changed.
  testing::ScopedEnv env("XDG_CACHE_HOME", cache.path().string());
  EspeakEngine listed;
  ASSERT_TRUE(listed.Start());
  const auto real = names(listed.Voices());
  const char* data = nullptr;
  const std::string version = espeak_Info(&data);
  // The key ties the list to the version and data folder of espeak-ng; it can be made here because
  // the engine has been started.
  const VoiceCacheKey key = CurrentVoiceCacheKey(version, data);
  const std::filesystem::path file = cache.path() / "murcli" / "espeak-voices";
  auto cached = ParseVoiceCache(testkit::file_bytes(file), key);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), real.size());

  // A current cache is what the next run lists.
  (*cached)[0].name = "Doctored";
  cache.write("murcli/espeak-voices", FormatVoiceCache(key, *cached));
  EspeakEngine from_cache;
  ASSERT_TRUE(from_cache.Start());
  // No voice has this name, so finding it proves that the list came from the file.
  EXPECT_EQ(from_cache.Voices().at(0).Name, u"Doctored");

  // A broken one is listed anew from espeak-ng and written again.
  cache.write("murcli/espeak-voices", "murcli espeak voices 1\nversion\t");
  EspeakEngine relisted;
  ASSERT_TRUE(relisted.Start());
  EXPECT_EQ(names(relisted.Voices()), real);
  EXPECT_TRUE(ParseVoiceCache(testkit::file_bytes(file), key));
}

// The cached voices, or an empty list if the file does not parse under the current key. Like
// write_list, it needs espeak-ng to have been started, or the data folder in the key is not known.
std::vector<EspeakVoice> cached_list(const std::filesystem::path& file) {
  const char* data = nullptr;
  const std::string version = espeak_Info(&data);
  return ParseVoiceCache(testkit::file_bytes(file), CurrentVoiceCacheKey(version, data))
      .value_or(std::vector<EspeakVoice>{});
}

// Writes the list under the current key, so that only its entries, not its age, can give it away.
void write_list(const testkit::TempDir& cache, const std::vector<EspeakVoice>& voices) {
  const char* data = nullptr;
  const std::string version = espeak_Info(&data);
  cache.write("murcli/espeak-voices", FormatVoiceCache(CurrentVoiceCacheKey(version, data), voices));
}

// A cached list is only a short cut: an entry that its voice file does not
// bear out, or a list without the asked voice, is listed anew, and the run
// speaks as it would without a cache.
TEST(Espeak, EditedCacheIsListedAnew) {
  testkit::TempDir cache;
  testing::ScopedEnv env("XDG_CACHE_HOME", cache.path().string());
  const std::filesystem::path file = cache.path() / "murcli" / "espeak-voices";
  EspeakEngine started;  // espeak-ng tells its data folder once started
  ASSERT_TRUE(started.Start());
  auto say = [&](const char* voice) {
    const std::filesystem::path wav = cache.path() / "out.wav";
    // The earlier output goes first, so a run that writes nothing cannot pass with old sound.
    std::filesystem::remove(wav);
    EXPECT_EQ(testing::run_murcli(testing::ProgramRun({"-n", voice, "-t", "Тест.", "-w", wav.string()})), 0) << voice;
    return testkit::file_bytes(wav);
  };
  const std::string english = say("english");
  // Without a cache this run must list the voices itself; its sound and the list it writes are
  // what the cases below are measured against.
  std::filesystem::remove(file);
  const std::string bulgarian = say("bulgarian");
  ASSERT_GT(bulgarian.size(), 1000u);
  // If both voices sounded the same, a mix-up between them could not be seen below.
  ASSERT_NE(bulgarian, english);
  const std::vector<EspeakVoice> real = cached_list(file);
  ASSERT_FALSE(real.empty());
  using List = std::vector<EspeakVoice>;
  // Gives the end of the list when no voice has the name, which each case rules out before it
  // edits.
  auto named = [](List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const EspeakVoice& v) { return v.name == name; });
  };
  struct Case {
    const char* what;
    const char* voice;
    // Refers to one of the two recordings above, which outlive the table.
    const std::string& said;
    // A plain function pointer, so the edits must be lambdas without captures.
    void (*edit)(List& list, List::iterator bg, List::iterator gb);
  };
  const Case cases[] = {
      // (A file whose name has capitals espeak-ng loads by the voice's name
      // instead, so the British voice's file shows the fault.)
      {"the Bulgarian entry names the English voice file", "bulgarian", bulgarian,
       [](List&, List::iterator bg, List::iterator gb) { bg->identifier = gb->identifier; }},
      {"the Bulgarian entry is gone", "bulgarian", bulgarian,
       [](List& list, List::iterator bg, List::iterator) { list.erase(bg); }},
      {"the Bulgarian entry says another language", "bulgarian", bulgarian,
       [](List&, List::iterator bg, List::iterator) { bg->languages = {{5, "mk"}}; }},
      {"the Bulgarian entry takes the English language id", "english", english,
       [](List&, List::iterator bg, List::iterator gb) { bg->language_id = gb->language_id; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that edits do not add up. The iterators point into this copy
    // and are not used again after the edit, which may erase an entry.
    List edited = real;
    auto bg = named(edited, "Bulgarian"), gb = named(edited, "English (Great Britain)");
    ASSERT_TRUE(bg != edited.end() && gb != edited.end());
    // The first case depends on this file name, for the reason given in the table.
    ASSERT_EQ(gb->identifier, "gmw/en");
    c.edit(edited, bg, gb);
    write_list(cache, edited);
    // The right sound shows that the false entry was not used; the comparison after it shows that
    // the file was put right as well.
    EXPECT_EQ(say(c.voice), c.said);
    EXPECT_EQ(cached_list(file), real) << "the list was made anew";
  }
}

// Each voice espeak-ng lists is borne out by its own file, so that a
// current cache is never listed anew.
TEST(Espeak, EveryVoiceFileDeclaresItsListedVoice) {
  testkit::TempDir cache;
  testing::ScopedEnv env("XDG_CACHE_HOME", cache.path().string());
  EspeakEngine engine;
  ASSERT_TRUE(engine.Start());
  const std::vector<EspeakVoice> voices = cached_list(cache.path() / "murcli" / "espeak-voices");
  // Guards the loop below, which would pass on an empty list without checking anything.
  ASSERT_GT(voices.size(), 50u);
  const char* data = nullptr;
  espeak_Info(&data);
  for (const EspeakVoice& v : voices) {
    SCOPED_TRACE(v.identifier);
    std::filesystem::path path = std::filesystem::path(data) / "voices" / v.identifier;
    // A voice's identifier is a path under either the voices or the lang folder of the data, so
    // the second is tried when the first has no such file.
    if (!std::filesystem::is_regular_file(path)) path = std::filesystem::path(data) / "lang" / v.identifier;
    EXPECT_TRUE(VoiceFileDeclares(testkit::file_bytes(path), v));
    // The id comes from the voice's first language tag, or from an empty tag when it has none.
    EXPECT_EQ(v.language_id, LanguageIdOfTag(v.languages.empty() ? "" : v.languages.front().second));
  }
}

TEST(Espeak, VoiceChosenByLanguageWord) {
  // Among espeak-ng's voices, "english" also occurs in "Chinese (Mandarin,
  // latin as English)", which sorts first.
  const std::pair<std::u16string, std::vector<std::u16string>> cases[] = {
      {u"bulgarian", {u"Bulgarian"}},
      {u"english", {u"English (America)", u"English (Great Britain)"}},
      {u"English", {u"English (America)", u"English (Great Britain)"}},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(utf16_to_utf8(name));
    EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
    ASSERT_TRUE(engines.SelectVoice(name, 0, false));
    // Either English voice will do; the test only rules out a voice that merely mentions the word.
    EXPECT_NE(std::find(expected.begin(), expected.end(), engines.ChosenName), expected.end()) << utf16_to_utf8(engines.ChosenName);
  }
}

TEST(Espeak, SpeaksBulgarianAndEnglishToMemory) {
  const Rendered bg = render(u"bulgarian", u"Добър ден, това е кратко изречение на български език.");
  // The limits are wide: they catch speech that is cut short or far too slow, while the peak
  // catches silence of the right length.
  EXPECT_GT(bg.seconds, 2.0);
  EXPECT_LT(bg.seconds, 8.0);
  EXPECT_GT(bg.peak, 3000) << "not silence";
  const Rendered en = render(u"english (america)", u"Good morning, this is a short English sentence.");
  EXPECT_GT(en.seconds, 1.5);
  EXPECT_LT(en.seconds, 7.0);
  EXPECT_GT(en.peak, 3000);
}

TEST(Espeak, TagsReachTheEngineAsSsml) {
  const Rendered plain = render(u"english (america)", u"One two three four five six.");
  const Rendered fast = render(u"english (america)", u"{{voice=;10}}One two three four five six.");
  const Rendered paused = render(u"english (america)", u"One two three.{{pause=1000}}Four five six.");
  const Rendered short_pause = render(u"english (america)", u"One two three.{{pause=20}}Four five six.");
  // The tag names no voice, so the current one stays and only the rate of 10 takes effect.
  EXPECT_LT(fast.seconds, plain.seconds * 0.6);
  // Both texts are split at the same place, so what the split itself adds cancels out and the
  // difference is 1000 - 20 = 980 ms.
  EXPECT_NEAR(paused.seconds - short_pause.seconds, 0.98, 0.05);
  const Rendered markup = render(u"english (america)", u"A <b> & </c> C.");
  ASSERT_EQ(markup.chunks.size(), 1u);
  // The characters are escaped, so they reach the engine as text to be read and not as tags.
  EXPECT_EQ(markup.chunks[0], u"A &lt;b&gt; &amp; &lt;/c&gt; C.");
  EXPECT_GT(markup.peak, 3000);
}

// Collects what the engine says.
struct Collected : SpeechOutput {
  // Joins the audio blocks in the order in which they arrive.
  std::vector<uint8_t> bytes;
  std::vector<int32_t> visemes;  // the mouth shapes, in order
  bool Audio(std::span<const uint8_t> b) override {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return true;
  }
  void Viseme(uint64_t, int32_t v) override {
    // Repeats in a row are kept once, so that sequences can be compared by shape alone: 3, 3, 7, 3
    // is kept as 3, 7, 3.
    if (visemes.empty() || visemes.back() != v) visemes.push_back(v);
  }
};

TEST(Espeak, PronunciationRulesAreSpokenAsPhonemes) {
  testkit::TempDir dir;
  set_ansi_code_page("UTF-8");  // the rule file has no byte-order mark
  // An IPA rule and a SAPI one: "tomato" said as "potato", "lemon" as "melon".
  const std::string rules = dir.write("say.qvd", "Rules\nDelimiter=;\nid;n;on;case;kind;bounds;out;find;replace\n"
                                                 "a;1;1;0;0;0;2;tomato;pəˈteɪtəʊ\n"
                                                 "b;2;1;0;0;0;1;lemon;m eh 1 l ax n\n")
                                .string();
  // Runs the whole program with the British voice and the given arguments and returns what it
  // wrote to its output: raw samples without a header, so that the size gives the duration.
  auto raw = [&](std::vector<std::string> args) {
    EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
    std::ostringstream o;
    RunContext c;
    c.args = {"-n", "english (great britain)", "-o", "--raw"};
    c.args.insert(c.args.end(), args.begin(), args.end());
    c.program_path = (dir.path() / "murcli").string();
    c.out = &o;
    c.engines = &engines;
    EXPECT_EQ(Main(c), 0);
    return o.str();
  };
  auto seconds = [](const std::string& audio) { return audio.size() / 44100.0; };  // 22,050 Hz 16-bit mono
  const std::string ruled = raw({"-d", rules, "-t", "Tomato and lemon."});
  const std::string meant = raw({"-t", "Potato and melon."});
  EXPECT_GT(seconds(meant), 0.8);
  // Said as transcribed, the first text should last as long as the second, within 30 ms. Similar
  // lengths alone say little about the words, so the mouth shapes are compared below.
  EXPECT_NEAR(seconds(ruled), seconds(meant), 0.03);

  // The mouth shapes follow the phonemes: those of the words transcribed,
  // not those of the words replaced.
  EspeakEngine engine;
  ASSERT_TRUE(engine.Start());
  std::vector<VoiceToken> voices = engine.Voices();
  const auto british = std::find_if(voices.begin(), voices.end(), [](const VoiceToken& t) {
    return t.Name == u"English (Great Britain)";
  });
  ASSERT_NE(british, voices.end());
  // A voice is chosen by its position in the list that Voices returned, hence the distance from
  // the beginning.
  ASSERT_TRUE(engine.UseVoice(static_cast<size_t>(british - voices.begin())));
  // Speak takes markup, so callers must escape their text first.
  auto say = [&](const std::u16string& ssml) {
    Collected c;
    std::string error;
    EXPECT_TRUE(engine.Speak(ssml, c, error)) << error;
    return c;
  };
  // EscapeMarkupText lets the phoneme and pron elements through as markup; EscapeAttribute, used
  // further down, turns the angle brackets into text.
  const Collected phonemes = say(EscapeMarkupText(u"<phoneme alphabet=\"ipa\" ph=\"pəˈteɪtəʊ\"/> and <pron sym=\"m eh 1 l ax n\"/>."));
  const Collected words = say(u"potato and melon.");
  const Collected replaced = say(u"tomato and lemon.");
  EXPECT_EQ(phonemes.visemes, words.visemes);
  // Shows that the comparison can fail: the words replaced do give other mouth shapes.
  EXPECT_NE(phonemes.visemes, replaced.visemes);
  // What the engine made of the markup before: the element read aloud.
  const Collected as_text = say(EscapeAttribute(u"<phoneme alphabet=\"ipa\" ph=\"pəˈteɪtəʊ\"/> and melon."));
  // The factor is one and a half, in whole numbers.
  EXPECT_GT(as_text.bytes.size(), phonemes.bytes.size() * 3 / 2) << "markup read as text is much longer";
}

// Renders three lines with a pause between sentences and an explicit one, then checks that each
// subtitle starts within 20 ms of the word it shows.
TEST(Espeak, SubtitleTimesMeetTheWordsTheyShow) {
  EngineSet engines(std::make_unique<EspeakEngine>(), nullptr, nullptr);
  ASSERT_TRUE(engines.SelectVoice(u"bulgarian", 0, false));
  Options o;
  ASSERT_TRUE(engines.InitVoice(o));
  o.SrtWanted = o.LrcWanted = true;
  o.SentencePause = 200;
  std::vector<std::u16string> lines{u"Първо изречение е тук.", u"Второто идва след него.",
                                    u"{{pause=400}}Трето, след пауза."};
  RunFlags flags;
  TimedText timed(o);
  std::vector<uint64_t> words;
  WriteLoopSetup s;
  s.engine = engines.engine();
  s.voice_infos = &engines.voice_infos();
  s.format = engines.EngineFormat;
  s.lines = &lines;
  s.options = &o;
  s.flags = &flags;
  s.timed = &timed;
  // Collects where in the audio each word begins, as a count of bytes.
  s.word_bytes = &words;
  MemoryTarget target;
  std::string error;
  ASSERT_TRUE(RunWriteLoop(s, target, error)) << error;
  // Each subtitle takes four lines: number, times, text and a blank one. Three subtitles make 12,
  // and the times of entry n are at n * 4 + 1.
  ASSERT_EQ(timed.srt().size(), 12u);
  // 44.1 at 22,050 Hz in 16-bit mono; it turns byte positions into milliseconds.
  const double bytes_per_ms = engines.EngineFormat.AvgBytesPerSec / 1000.0;
  for (size_t entry = 0; entry < 3; ++entry) {
    // The first twelve characters are the start time, as in 00:00:02,345.
    const std::string stamp(timed.srt()[entry * 4 + 1].begin(), timed.srt()[entry * 4 + 1].begin() + 12);
    // Seconds, milliseconds and minutes are cut out by position: the example gives 2000 + 345 + 0
    // = 2345. Hours are not read, which suits a text of a few seconds.
    const int64_t start = std::stoll(stamp.substr(6, 2)) * 1000 + std::stoll(stamp.substr(9, 3)) +
                          std::stoll(stamp.substr(3, 2)) * 60000;
    // The first word at or after the entry's start.
    double first = 1e12;
    // The 1 ms allows for a start time rounded to whole milliseconds. If no word follows the
    // start, the huge first value stays and the check below fails.
    for (uint64_t b : words)
      if (b / bytes_per_ms + 1 >= static_cast<double>(start)) first = std::min(first, b / bytes_per_ms);
    SCOPED_TRACE(stamp);
    EXPECT_LT(std::abs(first - static_cast<double>(start)), 20.0);
  }
}

TEST(Espeak, ProgramListsVoicesAndWritesWav) {
  testkit::TempDir dir;
  // Runs the program once with its own set of engines, so no chosen voice carries over to the next
  // run; returns the exit code and puts the printed text into out.
  auto run = [&](std::vector<std::string> args, std::string& out) {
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
  };
  std::string out;
  EXPECT_EQ(run({"-l"}, out), 0);
  // A search backwards from position 0 can match only at the start, so this tests how the output
  // begins.
  EXPECT_EQ(out.rfind("\nSAPI 5:\n", 0), 0u);
  EXPECT_NE(out.find("\n  Bulgarian\n"), std::string::npos);

  EXPECT_EQ(run({"-m", "-n", "bulgarian"}, out), 0);
  EXPECT_EQ(out.rfind("\nName: Bulgarian\nDescription: Bulgarian\nVendor: eSpeak NG\n", 0), 0u) << out;
  EXPECT_NE(out.find("\nLanguage: Bulgarian\nNumber of channels: 1\nSamples per second: 22050\n"), std::string::npos);

  EXPECT_EQ(run({"-n", "No Such Voice", "-t", "text"}, out), 1);
  EXPECT_EQ(out, "\n[Error] Voice not selected\n");

  const std::string wav = (dir.path() / "out.wav").string();
  EXPECT_EQ(run({"-n", "bulgarian", "-w", wav, "-t", "Здравей, свят."}, out), 0);
  EXPECT_EQ(out, "");
  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // More than the 44-byte header and half a second of sound, which is 22,050 bytes at 44,100 a
  // second.
  ASSERT_GT(b.size(), 44u + 22050u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The size of the data chunk, low byte first. The top byte is made unsigned before the shift, as
  // a value of 128 or more would not fit a signed int.
  const uint32_t data = b[40] | b[41] << 8 | b[42] << 16 | static_cast<uint32_t>(b[43]) << 24;
  EXPECT_EQ(data, b.size() - 44);

  // An output format the engine does not speak is converted.
  const std::string low = (dir.path() / "low.wav").string();
  EXPECT_EQ(run({"-n", "bulgarian", "-w", low, "-fr", "8", "-bt", "8", "-ch", "2", "-t", "Здравей, свят."}, out), 0);
  std::ifstream low_in(low, std::ios::binary);
  const std::vector<uint8_t> l{std::istreambuf_iterator<char>(low_in), std::istreambuf_iterator<char>()};
  ASSERT_GT(l.size(), 44u);
  EXPECT_EQ(l[22], 2);                    // channels
  EXPECT_EQ(l[24] | l[25] << 8, 8000);    // samples per second
  EXPECT_EQ(l[34], 8);                    // bits
  // Bytes per second differ: 22,050 samples of 2 bytes are 44,100, and 8000 frames of two one-byte
  // channels are 16,000. Both files hold the same sentence, so the lengths in seconds must agree.
  const double seconds_22k = (b.size() - 44) / 44100.0, seconds_8k = (l.size() - 44) / 16000.0;
  EXPECT_NEAR(seconds_8k, seconds_22k, 0.05);

  // No sound server: the device road fails at once with the server's message.
  testing::ScopedEnv no_server("PULSE_SERVER", (dir.path() / "no-server").string());
  // Without -w the speech goes to the sound device, which needs the server that is not there.
  EXPECT_EQ(run({"-n", "bulgarian", "-t", "Здравей."}, out), 1);
  EXPECT_EQ(out, "\nError: Connection refused\n");
  // Listing the outputs, unlike speaking, still ends with 0 when no server answers.
  EXPECT_EQ(run({"-g"}, out), 0);
  EXPECT_EQ(out, "\n") << "no outputs without a server";
}

}  // namespace
}  // namespace wb::murcli
