/*
 * Tests how a voice is picked from three engine families and then started with the user's options.
 * SelectVoice fills the lists, searches by name, language or stored default and records the family
 * and display name; InitVoice then starts that voice and settles rate, pitch, volume and output
 * format, so it follows a successful selection. Fake engines stand in for the real ones and record
 * what they are told. SpeechEngine gives 1 for the first family, 2 for the platform and 0 for the
 * modes. Smaller tests cover the text helpers, and the last ones the printed voice details.
 */
#include "murcli/voice_choice.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/murcli/fake_engine.h"

namespace wb::murcli {
namespace {

using testing::FakeEngine;
using testing::mode;
using testing::token;

// The set owns the engines; the three plain pointers only look into it, so that tests can adjust
// and inspect the fakes. They are valid as long as the set lives, and moving the struct does not
// move the engines.
struct Engines {
  FakeEngine* voices = nullptr;
  FakeEngine* platform = nullptr;
  FakeEngine* modes = nullptr;
  std::unique_ptr<EngineSet> set;
};

Engines make(std::vector<VoiceToken> voices, std::vector<VoiceToken> platform = {},
             std::vector<VoiceToken> modes = {}) {
  Engines e;
  auto v = std::make_unique<FakeEngine>(EngineFamily::voices, Markup::ssml, std::move(voices));
  auto p = std::make_unique<FakeEngine>(EngineFamily::platform, Markup::sapi_xml, std::move(platform));
  auto m = std::make_unique<FakeEngine>(EngineFamily::modes, Markup::sapi4, std::move(modes));
  // The pointers have to be taken before the engines are moved into the set, which leaves v, p and
  // m null.
  e.voices = v.get();
  e.platform = p.get();
  e.modes = m.get();
  e.set = std::make_unique<EngineSet>(std::move(v), std::move(p), std::move(m));
  return e;
}

TEST(VoiceDisplayName, VendorWords) {
  struct Case {
    std::u16string vendor, name, display;
  };
  // A vendor word goes in front in one fixed spelling, whatever the case in the attribute. Where
  // it may stand differs: one vendor is recognised at the end of the text, another not. The
  // two-letter one counts only in capitals, and the word shown need not occur in the vendor text
  // at all.
  const Case cases[] = {
      {u"KREVO Ltd", u"Ilvera", u"Krevo Ilvera"},
      {u"made by krevo", u"Ilvera", u"Ilvera"},
      {u"tc", u"Anna", u"Anna"},
      {u"TC", u"Anna", u"TC Anna"},
      {u"Labs of At&t", u"Mike", u"ATT Mike"},
      {u"Acapela Group", u"Vela", u"Acapela Vela"},
      {u"LOQUENDO", u"Paola", u"Loquendo Paola"},
      {u"Zelomira", u"Elena", u"RHVoice Elena"},
      {u"", u"Solo", u"Solo"},
  };
  for (const auto& c : cases) EXPECT_EQ(VoiceDisplayName(token(c.name, c.vendor), true), c.display);
  EXPECT_EQ(VoiceDisplayName(token(u"Vela", u"Acapela"), false), u"Vela") << "no vendor words on the platform";
  // With no name the description is shown alone, without a vendor word even though the vendor is a
  // known one.
  VoiceToken nameless = token(u"", u"Acapela", u"", u"Described voice");
  EXPECT_EQ(VoiceDisplayName(nameless, true), u"Described voice");
}

TEST(VoiceLists, SortedDisplayNamesAndInfosInEnumerationOrder) {
  auto e = make({token(u"boris", u"Acapela"), token(u"Anna"), token(u"", u"", u"", u"Zed description")});
  // The selection fails, but the lists must be filled all the same, as a listing needs them.
  ASSERT_FALSE(e.set->SelectVoice(u"nobody", 0, true));
  EXPECT_EQ(e.set->voices().Sapi5Voices,
            (std::vector<std::u16string>{u"Acapela boris", u"Anna", u"Zed description"}));
  ASSERT_EQ(e.set->Sapi5VoiceInfos.size(), 3u);
  EXPECT_EQ(e.set->Sapi5VoiceInfos[0].DisplayName, u"Acapela boris");
  // The info keeps the raw, empty name; only the display name falls back on the description.
  EXPECT_EQ(e.set->Sapi5VoiceInfos[2].Name, u"");
}

TEST(VoiceLists, ModesLeaveOutEightKilohertzVoicesButCountThem) {
  auto e = make({}, {},
                {mode(u"Mary", u"Phone 8000 voice mode", 1033), mode(u"Mike", u"Normal", 1033, u"ACAPELA GROUP SA"),
                 mode(u"Adam", u"Normal", 1033)});
  ASSERT_TRUE(e.set->SelectVoice(u"mike", 0, false));
  EXPECT_EQ(e.set->SpeechEngine(), 0);
  // A mode is shown as speaker and mode name. The manufacturer adds no word in front here but puts
  // the mode in a list of its own.
  EXPECT_EQ(e.set->voices().Sapi4Voices, (std::vector<std::u16string>{u"Adam :: Normal", u"Mike :: Normal"}));
  EXPECT_EQ(e.set->AcapelaSapi4Voices, (std::vector<std::u16string>{u"Mike :: Normal"}));
  Options o;
  ASSERT_TRUE(e.set->InitVoice(o));
  // Enumeration gives Mary 0, Mike 1, Adam 2. If the hidden mode were not counted, Mike would be 0
  // and the wrong mode would start.
  EXPECT_EQ(e.modes->used, 1) << "the enumeration index counts the left-out mode";
  EXPECT_EQ(o.Voice.Name, u"Mike :: Normal");
}

TEST(SelectVoice, FamilyOrderAndKindsOfMatch) {
  struct Case {
    const char* name;
    std::vector<VoiceToken> voices, platform;
    std::vector<VoiceToken> modes;
    std::u16string wanted;
    int32_t language;
    int engine;  // -1: none found
    std::u16string chosen;
  };
  // The cases rank the kinds of match. A whole-word match in a later family beats mere containment
  // in an earlier one: Vela on the platform wins over Velamor. It also beats the language: "anna"
  // with 1026 gives Anna English, not Annabel Bulgarian. Among contained names the language
  // decides. A language name prefers voices named by it or speaking it over one that has the word
  // inside its name. Language attributes are hexadecimal, so 409 is 1033.
  const Case cases[] = {
      {"exact in both: the first family", {token(u"Vela")}, {token(u"Vela")}, {}, u"vela", 0, 1, u"Vela"},
      {"containment alone counts last", {token(u"Velamor")}, {token(u"Vela")}, {}, u"vela", 0, 2, u"Vela"},
      {"whole word across a hyphen", {token(u"Velamor"), token(u"Vela-Nord")}, {}, {}, u"vela", 0, 1, u"Vela-Nord"},
      {"a digit is no letter", {token(u"Velamor"), token(u"Vela2")}, {}, {}, u"vela", 0, 1, u"Vela2"},
      {"containment when nothing else names it", {token(u"Velamor")}, {}, {}, u"vela", 0, 1, u"Velamor"},
      {"containment across families", {}, {}, {mode(u"Velamor", u"M", 1026)}, u"vela", 0, 0, u"Velamor :: M"},
      {"language alone: first in sorted order",
       {token(u"Zoe", u"", u"409"), token(u"Adam", u"", u"409;9"), token(u"Boris", u"", u"402")}, {}, {}, u"", 1033, 1,
       u"Adam"},
      {"contained name with the language",
       {token(u"Anna English", u"", u"409"), token(u"Annabel Bulgarian", u"", u"402")}, {}, {}, u"anna", 1026, 1,
       u"Anna English"},
      {"contained name chooses by language",
       {token(u"Annabel English", u"", u"409"), token(u"Annabel Bulgarian", u"", u"402")}, {}, {}, u"annab", 1033, 1,
       u"Annabel English"},
      {"modes by language", {}, {}, {mode(u"Ivan", u"M", 1026), mode(u"Adam", u"M", 1033)}, u"", 1026, 0,
       u"Ivan :: M"},
      {"a voice named by the word before one that only mentions it",
       {token(u"Chinese (Mandarin, latin as English)", u"", u"804"), token(u"English (Great Britain)", u"", u"809"),
        token(u"English (America)", u"", u"409")},
       {}, {}, u"english", 0, 1, u"English (America)"},
      {"a voice of the language the word names",
       {token(u"Chinese (Mandarin, latin as English)", u"", u"804"), token(u"Zira", u"", u"409")}, {}, {}, u"english", 0,
       1, u"Zira"},
      {"the word only inside a name: whole-word match as before",
       {token(u"Chinese (Mandarin, latin as English)", u"", u"804"), token(u"Englishman")}, {}, {},
       u"english", 0, 1, u"Chinese (Mandarin, latin as English)"},
      {"nothing", {token(u"Anna")}, {}, {}, u"boris", 0, -1, u""},
      {"no name, no language, no default", {token(u"Anna")}, {}, {}, u"", 0, -1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = make(c.voices, c.platform, c.modes);
    const bool found = e.set->SelectVoice(c.wanted, c.language, false);
    EXPECT_EQ(found, c.engine >= 0);
    if (found) {
      EXPECT_EQ(e.set->SpeechEngine(), c.engine);
      EXPECT_EQ(e.set->ChosenName, c.chosen);
    }
  }
}

TEST(SelectVoice, OtherFamiliesListedOnlyForListings) {
  auto e = make({token(u"Anna")}, {token(u"Pia")}, {mode(u"Max", u"M", 1033)});
  ASSERT_TRUE(e.set->SelectVoice(u"anna", 0, false));
  // A match in the first family ends the search, so the other engines are not even started.
  EXPECT_EQ(e.platform->starts, 0);
  EXPECT_EQ(e.modes->starts, 0);
  EXPECT_TRUE(e.set->voices().PlatformVoices.empty());

  auto l = make({token(u"Anna")}, {token(u"Pia")}, {mode(u"Max", u"M", 1033)});
  ASSERT_TRUE(l.set->SelectVoice(u"anna", 0, true));
  // Filling the other lists must not change the choice, which stays with the first family.
  EXPECT_EQ(l.set->SpeechEngine(), 1);
  EXPECT_EQ(l.set->voices().PlatformVoices, (std::vector<std::u16string>{u"Pia"}));
  EXPECT_EQ(l.set->voices().Sapi4Voices, (std::vector<std::u16string>{u"Max :: M"}));
}

TEST(SelectVoice, DefaultVoiceByItsStoredDescription) {
  auto e = make({token(u"Vela", u"Acapela", u"", u"Vela desc"), token(u"Anna", u"", u"", u"Anna desc")});
  // The stored default is compared with the descriptions, not the names; what is recorded is still
  // the display name.
  e.voices->default_description = u"Vela desc";
  ASSERT_TRUE(e.set->SelectVoice(u"", 0, false));
  EXPECT_EQ(e.set->ChosenName, u"Acapela Vela");
  auto missing = make({token(u"Anna")}, {}, {});
  // A default that no listed voice carries selects nothing; there is no falling back to the first
  // voice.
  missing.voices->default_description = u"Someone else";
  EXPECT_FALSE(missing.set->SelectVoice(u"", 0, false));
  auto none = make({}, {token(u"Pia")}, {});
  none.voices->exists = false;
  EXPECT_FALSE(none.set->SelectVoice(u"", 0, false)) << "without the first family there is no default";
  EXPECT_TRUE(none.set->SelectVoice(u"pia", 0, false)) << "the other families still list";
}

// A voice engine whose list first comes from a kept list, which may be out
// of date: `kept` (each voice current or not) until Relist, then `fresh`.
class KeptListEngine : public FakeEngine {
 public:
  // The base is initialised before the members and takes a copy of fresh, so moving from it
  // afterwards for fresh_ is in order.
  KeptListEngine(std::vector<VoiceToken> kept, std::vector<bool> current, std::vector<VoiceToken> fresh)
      : FakeEngine(EngineFamily::voices, Markup::ssml, fresh), kept_(std::move(kept)), current_(std::move(current)),
        fresh_(std::move(fresh)) {}
  std::vector<VoiceToken> Voices() override { return relists ? fresh_ : kept_; }
  // Every check is recorded for the test to compare. After Relist any voice counts as current, as
  // the list is then new.
  bool VoiceCurrent(size_t index, bool by_language) override {
    checks.emplace_back(index, by_language);
    return relists > 0 || current_.at(index);
  }
  // Only the first call succeeds, so a caller that goes on until this returns false comes to an
  // end.
  bool Relist() override {
    if (relists) return false;
    ++relists;
    return true;
  }
  int relists = 0;
  std::vector<std::pair<size_t, bool>> checks;

 private:
  std::vector<VoiceToken> kept_;
  std::vector<bool> current_;
  std::vector<VoiceToken> fresh_;
};

TEST(SelectVoice, AKeptListThatFailsIsListedAnewOnce) {
  const std::vector<VoiceToken> fresh{token(u"Boris", u"", u"402"), token(u"Anna", u"", u"409")};
  struct Case {
    const char* what;
    std::vector<VoiceToken> kept;
    std::vector<bool> current;
    std::u16string name;
    int32_t language;
    bool chosen;
    int relists;
    std::vector<std::pair<size_t, bool>> checks;  // voice, by its language
  };
  // A relisting has two causes: the chosen voice fails its check, or the kept list gives no match.
  // In the second there is no voice to check, hence the empty list of checks. After a relisting
  // the choice is not checked again, and a name that is still not found fails for good.
  const Case cases[] = {
      {"a current voice", {token(u"Anna", u"", u"409")}, {true}, u"anna", 0, true, 0, {{0, false}}},
      {"a voice that its file does not bear out", {token(u"Anna", u"", u"409")}, {false}, u"anna", 0, true, 1,
       {{0, false}}},
      {"a voice the kept list lacks", {token(u"Boris", u"", u"402")}, {true}, u"anna", 0, true, 1, {}},
      {"a voice chosen by its language", {token(u"Anna", u"", u"409")}, {true}, u"", 0x409, true, 0, {{0, true}}},
      {"a voice that does not exist", {token(u"Anna", u"", u"409")}, {true}, u"nobody", 0, false, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = std::make_unique<KeptListEngine>(c.kept, c.current, fresh);
    KeptListEngine* e = engine.get();
    // The other two families may be null.
    EngineSet set(std::move(engine), nullptr, nullptr);
    EXPECT_EQ(set.SelectVoice(c.name, c.language, false), c.chosen);
    EXPECT_EQ(e->relists, c.relists);
    EXPECT_EQ(e->checks, c.checks);
    if (!c.chosen) continue;
    EXPECT_EQ(set.ChosenName, u"Anna");
    // The voice started is the one of the list in use.
    Options o;
    ASSERT_TRUE(set.InitVoice(o));
    // Anna is entry 0 in the kept lists but entry 1 in the fresh one, after Boris. An index
    // remembered from before the relisting would start the wrong voice.
    EXPECT_EQ(e->used, c.relists ? 1 : 0);
  }
}

TEST(InitVoice, UnusableRateAndPitchCountAsNotGiven) {
  struct Case {
    int32_t rate, pitch;
    bool rate_given, pitch_given;
    int32_t engine_rate;
  };
  // Usable values run from -10 to 10, both ends included. Zero changes nothing and counts as not
  // given, as does a value outside the range: 11 and -11 are dropped, not cut to 10 and -10. Rate
  // and pitch are judged separately, as the last case shows.
  const Case cases[] = {{0, 0, false, false, 0}, {11, -11, false, false, 0}, {-10, 10, true, true, -10}, {3, 0, true, false, 3}};
  for (const auto& c : cases) {
    auto e = make({token(u"Anna")});
    ASSERT_TRUE(e.set->SelectVoice(u"anna", 0, false));
    Options o;
    o.Voice.Rate = c.rate;
    o.Voice.RateGiven = true;
    o.Voice.Pitch = c.pitch;
    o.Voice.PitchGiven = true;
    o.Voice.Volume = 40;
    // The volume is marked as given only in the case with rate 3; the others have to reach the
    // engine as 100 although 40 is stored.
    o.Voice.VolumeGiven = c.rate == 3;
    ASSERT_TRUE(e.set->InitVoice(o));
    EXPECT_EQ(o.Voice.RateGiven, c.rate_given);
    EXPECT_EQ(o.Voice.PitchGiven, c.pitch_given);
    if (!c.rate_given) {
      EXPECT_EQ(o.Voice.Rate, 0);
    }
    EXPECT_EQ(e.voices->rate, c.engine_rate);
    EXPECT_EQ(e.voices->volume, c.rate == 3 ? 40 : 100);
    EXPECT_EQ(o.Voice.Name, u"Anna");
  }
}

TEST(InitVoice, OutputFormatFromTheOptions) {
  // These are SAPI 5 format types: four for each rate, from 8 kHz at 4, plus 2 for 16 bits and 1
  // for stereo. 12 kHz is the third rate, so 4 + 2 * 4 + 2 = 14; 48 kHz is the ninth, so 4 + 8 * 4
  // + 2 + 1 = 39. A rate without a type, such as 23, or a value of -1 gives the last argument
  // back.
  EXPECT_EQ(AudioFormatTypeOf(22, 16, 1, -1), 22);
  EXPECT_EQ(AudioFormatTypeOf(12, 16, 1, -1), 14);
  EXPECT_EQ(AudioFormatTypeOf(8, 8, 1, -1), 4);
  EXPECT_EQ(AudioFormatTypeOf(48, 16, 2, -1), 39);
  EXPECT_EQ(AudioFormatTypeOf(23, 16, 1, -1), -1);
  EXPECT_EQ(AudioFormatTypeOf(22, 16, -1, 7), 7);

  auto e = make({token(u"Anna")});
  ASSERT_TRUE(e.set->SelectVoice(u"anna", 0, false));
  Options o;
  // Only the rate is given; depth and channels come from the engine and are written back into the
  // options. 44100 samples of 2 bytes on one channel make 88200 bytes a second.
  o.SampleRateKHz = 44;
  ASSERT_TRUE(e.set->InitVoice(o));
  EXPECT_EQ(o.BitDepth, 16) << "filled from the engine";
  EXPECT_EQ(o.ChannelMode, 1);
  EXPECT_EQ(e.set->AudioFormatType, 34);
  EXPECT_EQ(e.set->EngineFormat.SamplesPerSec, 44100u);
  EXPECT_EQ(e.set->EngineFormat.AvgBytesPerSec, 88200u);

  auto fixed = make({token(u"Anna")});
  // When the engine cannot change its format, two formats are kept apart: SpokenFormat is what it
  // delivers, EngineFormat what the output gets.
  fixed.voices->formats_settable = false;
  ASSERT_TRUE(fixed.set->SelectVoice(u"anna", 0, false));
  Options o8;
  o8.SampleRateKHz = 8;
  o8.BitDepth = 8;
  ASSERT_TRUE(fixed.set->InitVoice(o8));
  EXPECT_EQ(fixed.set->EngineFormat.SamplesPerSec, 8000u) << "the output's format";
  EXPECT_EQ(fixed.set->EngineFormat.BitsPerSample, 8);
  EXPECT_EQ(fixed.set->SpokenFormat.SamplesPerSec, 22050u) << "converted from the engine's own";

  auto odd = make({token(u"Anna")});
  ASSERT_TRUE(odd.set->SelectVoice(u"anna", 0, false));
  // No format type exists for 23 kHz, so the request has no effect on the engine.
  Options o23;
  o23.SampleRateKHz = 23;
  ASSERT_TRUE(odd.set->InitVoice(o23));
  EXPECT_EQ(odd.set->AudioFormatType, -1);
  EXPECT_EQ(odd.set->EngineFormat.SamplesPerSec, 22050u) << "the voice's own format";
}

TEST(InitVoice, VoiceNameFlags) {
  // The second voice would raise the other flag, so this also shows that the flags follow the
  // chosen voice and not the list.
  auto e = make({token(u"VW Paul"), token(u"Alfanum Ana")});
  ASSERT_TRUE(e.set->SelectVoice(u"vw paul", 0, false));
  Options o;
  ASSERT_TRUE(e.set->InitVoice(o));
  EXPECT_TRUE(e.set->VoiceFlags.NeoSpeechVoice);
  EXPECT_FALSE(e.set->VoiceFlags.AlfanumVoice);
}

TEST(InitVoice, ModesScaleRateAndPitchOverTheEngineRange) {
  VoiceToken m = mode(u"Max", u"M", 1033);
  m.Features = kFeatureSpeed | kFeaturePitch;
  auto e = make({}, {}, {m});
  // The ranges are 200 and 50 wide, four to one, and for the same setting of 5 the unrounded
  // results stand in the same ratio: 10 and 2.5.
  e.modes->speed_range = VoiceEngine::Range{100, 300};
  e.modes->pitch_range = VoiceEngine::Range{0, 50};
  ASSERT_TRUE(e.set->SelectVoice(u"max", 0, false));
  Options o;
  o.Voice.Rate = 5;
  o.Voice.RateGiven = true;
  o.Voice.Pitch = 5;  // 2.5: halves go to the even neighbour
  o.Voice.PitchGiven = true;
  ASSERT_TRUE(e.set->InitVoice(o));
  EXPECT_EQ(e.modes->speed, 10u);
  EXPECT_EQ(e.modes->pitch, 2u);
}

TEST(LanguageFromAttribute, LeadingHexDigits) {
  // Reading stops at the first character that is no hex digit, so 409;9 gives 0x409 = 1033 and a
  // leading semicolon gives 0. Nine digits do not fit in 32 bits and give 0 too, not a cut-off
  // number.
  EXPECT_EQ(LanguageFromAttribute(u"409;9"), 1033);
  EXPECT_EQ(LanguageFromAttribute(u"402"), 1026);
  EXPECT_EQ(LanguageFromAttribute(u"c0a"), 3082);
  EXPECT_EQ(LanguageFromAttribute(u";409"), 0);
  EXPECT_EQ(LanguageFromAttribute(u""), 0);
  EXPECT_EQ(LanguageFromAttribute(u"123456789"), 0);
}

TEST(MatchWholeWord, LettersAroundTheMatchCount) {
  EXPECT_TRUE(MatchWholeWord(u"vela", u"acapela vela"));
  // The first hit lies inside velamor and is refused; the search has to go on to the second.
  EXPECT_TRUE(MatchWholeWord(u"vela", u"velamor vela"));
  EXPECT_FALSE(MatchWholeWord(u"vela", u"velamor"));
  EXPECT_FALSE(MatchWholeWord(u"vela", u"vel"));
  EXPECT_TRUE(MatchWholeWord(u"вела", u"вела-2"));
  // The letter after the match is Cyrillic, so a test for ASCII letters alone would wrongly accept
  // this.
  EXPECT_FALSE(MatchWholeWord(u"вела", u"веланд"));
}

}  // namespace
}  // namespace wb::murcli

namespace wb::murcli {
namespace {

// Selects and starts the voice before printing. EXPECT is used because the ASSERT macros return
// without a value and cannot stand in a function that returns a string.
std::string params(Engines& e, const std::u16string& name) {
  EXPECT_TRUE(e.set->SelectVoice(name, 0, false));
  Options o;
  EXPECT_TRUE(e.set->InitVoice(o));
  std::ostringstream out;
  e.set->PrintVoiceParams(out);
  return out.str();
}

TEST(PrintVoiceParams, EachFamilyItsOwnLines) {
  VoiceToken lumi = token(u"Lumirava", u"Vendor X", u"0", u"Lumirava voice");
  lumi.Gender = u"Female";
  // A language attribute of 0 is printed as Esperanto. Attributes without a value, such as the
  // age, keep their line with nothing after the colon.
  auto v = make({lumi});
  EXPECT_EQ(params(v, u"lumirava"),
            "\nName: Lumirava\nDescription: Lumirava voice\nVendor: Vendor X\nAge: \nGender: Female\n"
            "Language: Esperanto\nNumber of channels: 1\nSamples per second: 22050\nBits per sample: 16\n");

  auto p = make({}, {token(u"Pia", u"", u"402;9")});
  EXPECT_EQ(params(p, u"pia"),
            "\nName: Pia\nVendor: \nAge: \nGender: \nLanguage: Bulgarian\nNumber of channels: 1\n"
            "Samples per second: 22050\nBits per sample: 16\n")
      << "no Version line without the attribute";

  VoiceToken m = testing::mode(u"Ivan", u"Standard", 1026, u"Maker Ltd");
  // Modes carry numeric codes, printed as words: age 30 as Adult, gender 2 as Male. Their Name
  // line shows the mode name with the speaker on a line of its own, and the audio format lines of
  // the other two families are absent.
  m.AgeCode = 30;
  m.GenderCode = 2;
  m.Product = u"Talker";
  auto modes = make({}, {}, {m});
  EXPECT_EQ(params(modes, u"ivan"),
            "\nName: Standard\nManufacturer: Maker Ltd\nSpeaker: Ivan\nProduct: Talker\nAge: Adult\nGender: Male\n"
            "Language: Bulgarian\nStyle: \n");
}

}  // namespace
}  // namespace wb::murcli
