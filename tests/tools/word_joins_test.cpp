// Words the recorded pack says by joining two of its clips: the ways a
// word is planned from the stem of a form of its lemma and the ending of
// another clip, the places a clip may be cut at, and a pack written with a
// stand-in voice whose joined word gathers the two clips' bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "base/folders.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/wav_output.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"
#include "tools/speech_pack/word_joins.h"

namespace wb {
namespace {

using speech_pack::JoinChoice;
using speech_pack::JoinPlanner;
using speech_pack::JoinWord;
using speech_pack::Phonemes;

struct PlanCase {
  const char* what;
  JoinWord wanted;
  std::vector<JoinChoice> expected;  // the best ways, in order
};

// Sources: 0 котка [k 'o t k @] and 3 кота's own spelling, of lemma 1;
// 1 лапата [l a p 'a t @] and 2 шапка [S 'a p k @], of other lemmas.
std::vector<JoinWord> plan_sources() {
  return {{"котка", {"k", "'o", "t", "k", "@"}, {1}},
          {"лапата", {"l", "a", "p", "'a", "t", "@"}, {2}},
          {"шапка", {"S", "'a", "p", "k", "@"}, {3}},
          {"котата", {"k", "'o", "t", "a", "t", "@"}, {1}}};
}

TEST(WordJoins, AWordIsPlannedFromAFormOfItsLemmaAndAnEndingThatFollowsOn) {
  const std::vector<PlanCase> cases = {
      // The stem of котка to its t, лапата's ending from its last t.
      {"stem and ending", {"кота", {"k", "'o", "t", "@"}, {1}}, {{0, 2, 1, 4}, {3, 2, 1, 4}}},
      // A form said as котка: котка cannot lend both its stem and its
      // ending, so the stem is котата's and the ending котка's.
      {"stem and ending of two clips", {"котка2", {"k", "'o", "t", "k", "@"}, {1}}, {{3, 2, 0, 2}}},
      // The same letters stressed elsewhere share no stem.
      {"stress differs", {"кота3", {"k", "o", "t", "'@"}, {1}}, {}},
      // No form of its lemma is a source.
      {"another lemma", {"кота4", {"k", "'o", "t", "@"}, {9}}, {}},
      // Two phonemes at least before the cut: шапка's S 'a and лапата's
      // 't @ would make ша[S 'a t @] cut after one.
      {"too short a stem", {"ша", {"S", "'a", "t", "@"}, {3}}, {}},
      // A source of the word's own spelling is none of its parts.
      {"own spelling", {"котата", {"k", "'o", "t", "a", "t", "@"}, {1}}, {}},
  };
  const std::vector<JoinWord> sources = plan_sources();
  std::vector<JoinWord> wanted;
  for (const PlanCase& c : cases) wanted.push_back(c.wanted);
  const auto plans = speech_pack::plan_joins(sources, wanted, 2);
  ASSERT_EQ(plans.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_EQ(plans[i].size(), cases[i].expected.size());
    for (size_t k = 0; k < plans[i].size(); ++k) {
      const JoinChoice& got = plans[i][k];
      const JoinChoice& want = cases[i].expected[k];
      EXPECT_EQ(got, want) << got.a << " " << got.a_at << " " << got.b << " " << got.b_at;
    }
  }
}

// Sources added one at a time: a word is joined once both its stem and
// its ending are there, as the pack's choice of words asks after each.
TEST(WordJoins, APlannerJoinsAWordOnceItsStemAndEndingAreAdded) {
  JoinPlanner planner;
  const JoinWord wanted{"кота", {"k", "'o", "t", "@"}, {1}};
  EXPECT_TRUE(planner.choices(wanted).empty());
  planner.add({"котка", {"k", "'o", "t", "k", "@"}, {1}});
  EXPECT_TRUE(planner.choices(wanted).empty());  // no clip ends in t @
  planner.add({"лапата", {"l", "a", "p", "'a", "t", "@"}, {2}});
  ASSERT_EQ(planner.choices(wanted).size(), 1u);
  EXPECT_EQ(planner.choices(wanted)[0], (JoinChoice{0, 2, 1, 4}));
  EXPECT_EQ(planner.sources().size(), 2u);
}

void put(std::vector<uint8_t>& out, int16_t v) {
  out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
  out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
}

void tone(std::vector<uint8_t>& out, size_t samples) {
  for (size_t i = 0; i < samples; ++i) put(out, static_cast<int16_t>(9000 * std::sin(0.2 * double(i))));
}

int16_t sample(const std::vector<uint8_t>& b, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8));
}

// A vowel is cut at the start of one of its periods near its middle, a
// stop in its closure's silence; a sound too short to cut, or one the
// events place past the clip's end, is not cut.
TEST(WordJoins, ClipsAreCutInsideAPhonemeWhereItsSoundAllows) {
  std::vector<uint8_t> clip;
  tone(clip, 960);  // 'a, 20 ms
  for (int i = 0; i < 480; ++i) put(clip, 0);  // t: its closure
  tone(clip, 240);                              // and its burst
  tone(clip, 960);                              // a
  tone(clip, 240);                              // n, 5 ms
  const Phonemes phonemes{"'a", "t", "a", "n", "a"};
  const std::vector<size_t> starts{0, 960, 1680, 2640, 5000};
  const std::vector<int32_t> cuts = speech_pack::phoneme_cuts(clip, phonemes, starts, 2880, 48000);
  ASSERT_EQ(cuts.size(), phonemes.size());
  ASSERT_GT(cuts[0], 0);
  const size_t v = size_t(cuts[0]) / 2;
  EXPECT_GE(v, 480u - 240u);
  EXPECT_LE(v, 480u + 240u);
  EXPECT_LT(sample(clip, v - 1), 0);
  EXPECT_GE(sample(clip, v), 0);
  ASSERT_GT(cuts[1], 0);
  const size_t t = size_t(cuts[1]) / 2;
  EXPECT_GE(t, 960u);
  EXPECT_LT(t, 960u + 480u);
  EXPECT_EQ(sample(clip, t), 0);
  EXPECT_GT(cuts[2], 2 * 1680);
  EXPECT_LT(cuts[2], 2 * 2640);
  EXPECT_EQ(cuts[3], -1);
  EXPECT_EQ(cuts[4], -1);
}

// The stand-in voice: each phoneme of a word 50 ms of tone, a stop 25 ms
// of silence and 25 of tone, with the phoneme events of the real voice.
struct PhonemeVoice {
  std::map<std::string, Phonemes> words;  // spoken text (1251) -> phonemes
  std::shared_ptr<std::vector<speech_pack::PhonemeAt>> said = std::make_shared<std::vector<speech_pack::PhonemeAt>>();
  speech_pack::Voice voice() const {
    return [words = words, said = said](const std::string& text, std::vector<uint8_t>& samples, std::string&) {
      samples.clear();
      said->clear();
      for (int i = 0; i < 4800; ++i) put(samples, 0);
      const auto it = words.find(text);
      if (it == words.end()) return false;
      for (const std::string& p : it->second) {
        const std::string s = speech_pack::phoneme_sound(p);
        said->push_back({s, samples.size() / 2});
        if (s == "t" || s == "k" || s == "p") {
          for (int i = 0; i < 1200; ++i) put(samples, 0);
          tone(samples, 1200);
        } else {
          tone(samples, 2400);
        }
      }
      said->push_back({"_", samples.size() / 2});
      for (int i = 0; i < 4800; ++i) put(samples, 0);
      return true;
    };
  }
};

struct LoadedPack {
  std::vector<WordPair> index = std::vector<WordPair>(1000), lists = std::vector<WordPair>(1000);
  explicit LoadedPack(const std::filesystem::path& alt) {
    const long n8 = fl_to_list(index, alt, "b_english_ao8.txt", 1, 1, 1);
    const long n82 = fl_to_list(lists, alt, "b_english_ao82.txt", 1, 1, 1);
    b_glob[speech_row::b_english_ao8] = {"b_english_ao8", 1, n8, index.data(), n8};
    b_glob[speech_row::b_english_ao82] = {"b_english_ao82", 1, n82, lists.data(), n82};
    dir_alt = alt;
    gl_audio_fl[8].reset();  // read from this pack's file
  }
};

std::vector<uint8_t> gathered(const std::string& key) {
  std::vector<uint8_t> out;
  return fill_buffer8(key, out) > 0 ? out : std::vector<uint8_t>();
}

// A joined word is the start of its stem's clip and the end of its
// ending's, silence included, byte for byte, and adds no byte of sound; a
// word a key already says, or no way joins, is not joined.
TEST(WordJoins, AJoinedWordGathersTheBytesOfTheTwoClips) {
  const std::string kotka = cp1251::from_utf8("котка"), lapata = cp1251::from_utf8("лапата"),
                    kota = cp1251::from_utf8("кота"), lapa = cp1251::from_utf8("лапа");
  PhonemeVoice pv;
  pv.words = {{kotka, {"k", "'o", "t", "k", "@"}}, {lapata, {"l", "a", "p", "'a", "t", "@"}}};
  const std::vector<speech_pack::PackKey> keys{{kotka, kotka}, {lapata, lapata}};
  speech_pack::PackJoins joins;
  joins.sources = {{kotka, pv.words[kotka], {1}}, {lapata, pv.words[lapata], {2}}};
  joins.wanted = {{kota, {"k", "'o", "t", "@"}, {1}},
                  {lapa, {"l", "a", "p", "'a"}, {2}},
                  {kotka, {"k", "'o", "t", "k", "@"}, {1}}};
  joins.said = pv.said.get();
  testkit::TempDir plain_dir, dir;
  const auto plain = speech_pack::write_speech_pack(keys, pv.voice(), plain_dir.path() / "alt");
  const auto report = speech_pack::write_speech_pack(keys, pv.voice(), dir.path() / "alt", {.joins = &joins});
  EXPECT_EQ(report.joined, 1u);
  EXPECT_EQ(report.not_joined, 1u);  // лапа; котка is a key
  EXPECT_EQ(report.sound_bytes, plain.sound_bytes);
  EXPECT_EQ(testkit::file_bytes(dir.path() / "alt" / "audio8" / "audio"),
            testkit::file_bytes(plain_dir.path() / "alt" / "audio8" / "audio"));
  LoadedPack loaded(dir.path() / "alt");
  const std::vector<uint8_t> a = gathered(kotka), b = gathered(lapata), joined = gathered(kota);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  ASSERT_FALSE(joined.empty());
  EXPECT_TRUE(gathered(lapa).empty());
  size_t same = 0;
  while (same < joined.size() && same < a.size() && joined[same] == a[same]) ++same;
  ASSERT_LT(same, joined.size());
  const size_t rest = joined.size() - same;
  ASSERT_LE(rest, b.size());
  EXPECT_TRUE(std::equal(joined.begin() + std::ptrdiff_t(same), joined.end(), b.end() - std::ptrdiff_t(rest)));
  // Shorter than котка by about its k, the stem's t cut in its closure.
  EXPECT_LT(joined.size(), a.size());
  EXPECT_GT(joined.size() + 2 * 2400 * 2, a.size());
}

}  // namespace
}  // namespace wb
