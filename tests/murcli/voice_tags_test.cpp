/*
 * Checks how a voice tag such as voice=vela;2;-3;80 becomes markup around spoken text, in SAPI XML
 * and in SSML. ParseTag reads a tag against a voice list, BuildTags turns the result into opening
 * and closing strings, and Wrap puts them round a text, so a new tag takes effect at the next
 * BuildTags. The later tests cover the voice lookup alone, then ConvertVoiceTags, which does the
 * whole job on a text with tags inside it.
 */
#include "murcli/voice_tags.h"

#include <gtest/gtest.h>

namespace wb::murcli {
namespace {

// The order matters: "vel" lies inside Novela, which comes first, but starts a word in Acapela
// Vela. The last entry has an empty second field, so finding it yields no name to write.
const TVoiceInfoList kVoices = {{u"Novela", u"NovelaName"}, {u"Acapela Vela", u"Vela"}, {u"Nameless", u""}};

struct Built {
  std::u16string open, close;
};

// Returns copies, so a test can parse and build again on the same object and still hold the
// earlier result.
Built built(TExtraSpeechTags& t) {
  t.BuildTags();
  EXPECT_EQ(t.OpenLength, static_cast<int32_t>(t.OpenTags.size()));
  return {t.OpenTags, t.CloseTags};
}

TEST(ExtraSpeechTags, SapiXmlElementsNestVoiceOutermost) {
  TExtraSpeechTags t;
  t.ParseTag(u"voice=vela; 2 ;-3; +080", kVoices);
  const Built b = built(t);
  EXPECT_EQ(b.open,
            u"<voice required=\"Name=Vela\"><rate absspeed=\"2\"><pitch absmiddle=\"-3\"><volume level=\"80\">");
  EXPECT_EQ(b.close, u"</volume></pitch></rate></voice>");
}

TEST(ExtraSpeechTags, TagReplacesDefaultPitchAndEmptyTagBringsItBack) {
  TExtraSpeechTags t;
  t.DefaultPitchGiven = true;
  t.DefaultPitch = 4;
  t.ParseTag(u"voice=;5", kVoices);
  Built b = built(t);
  EXPECT_EQ(b.open, u"<rate absspeed=\"5\">");
  EXPECT_EQ(b.close, u"</rate>");
  t.ParseTag(u"Voice=", kVoices);
  b = built(t);
  EXPECT_EQ(b.open, u"<pitch absmiddle=\"4\">");
  EXPECT_EQ(b.close, u"</pitch>");
  // No tag is parsed after this change, yet the pitch element goes away: BuildTags looks at the
  // default on each build.
  t.DefaultPitchGiven = false;
  b = built(t);
  EXPECT_EQ(b.open, u"");
  EXPECT_EQ(t.Wrap(u"a < b"), u"a < b");
}

TEST(ExtraSpeechTags, PartsThatCannotBeReadAreLeftOut) {
  struct Case {
    const char* name;
    std::u16string tag;
    std::u16string open;
  };
  const Case cases[] = {
      {"five numeric fields: no volume", u"voice=;1;2;3;4", u"<rate absspeed=\"1\"><pitch absmiddle=\"2\">"},
      {"unknown voice", u"voice=nobody;3", u"<rate absspeed=\"3\">"},
      {"bad rate", u"voice=vela;fast;1", u"<voice required=\"Name=Vela\"><pitch absmiddle=\"1\">"},
      {"voice without a Name", u"voice=nameless", u""},
      {"hex volume", u"voice=;;;$20", u"<volume level=\"32\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TExtraSpeechTags t;
    t.ParseTag(c.tag, kVoices);
    EXPECT_EQ(built(t).open, c.open);
  }
}

TEST(ExtraSpeechTags, SsmlElementsAndEscapedText) {
  TExtraSpeechTags t(Markup::ssml);
  // The expected percentages fit 3^(rate/10) for the rate, so 10 gives 300% and 0 gives 100%, and
  // 5% a step for the pitch, so -10 gives -50% and 3 gives +15%.
  t.ParseTag(u"voice=vela;10;-10;50", kVoices);
  t.BuildTags();
  EXPECT_EQ(t.Wrap(u"A & B < C > \"D\""),
            u"<voice name=\"Vela\"><prosody rate=\"300%\"><prosody pitch=\"-50%\"><prosody volume=\"50%\">"
            u"A &amp; B &lt; C &gt; &quot;D&quot;</prosody></prosody></prosody></voice>");
  t.ParseTag(u"voice=;0;3", kVoices);
  t.BuildTags();
  EXPECT_EQ(t.OpenTags, u"<prosody rate=\"100%\"><prosody pitch=\"+15%\">");
  // A voice name cannot close the attribute it stands in.
  TVoiceInfoList odd = {{u"Odd", u"a\"><b"}};
  t.ParseTag(u"voice=odd", odd);
  t.BuildTags();
  EXPECT_EQ(t.OpenTags, u"<voice name=\"a&quot;&gt;&lt;b\">");
}

TEST(FindVoiceName, AVoiceTheWordNamesComesFirst) {
  const TVoiceInfoList espeak = {{u"Chinese (Mandarin, latin as English)", u"Chinese (Mandarin, latin as English)"},
                                 {u"English (Great Britain)", u"English (Great Britain)"},
                                 {u"English (America)", u"English (America)"}};
  // The first entry contains English too, but as a later word; an entry that begins with the word
  // wins over it.
  EXPECT_EQ(FindVoiceName(espeak, u"English"), u"English (Great Britain)");
  EXPECT_EQ(FindVoiceName(espeak, u"latin"), u"Chinese (Mandarin, latin as English)");
}

TEST(FindVoiceName, WordStartBeatsEarlierContainment) {
  EXPECT_EQ(FindVoiceName(kVoices, u"VEL"), u"Vela");
  EXPECT_EQ(FindVoiceName(kVoices, u"ovel"), u"NovelaName");
  EXPECT_EQ(FindVoiceName(kVoices, u"novelaname"), u"NovelaName");
  EXPECT_EQ(FindVoiceName(kVoices, u"nameless"), u"");
  EXPECT_EQ(FindVoiceName(kVoices, u"zz"), u"");
  EXPECT_TRUE(MatchAtWordStart(u"vel", u"x-vela"));
  EXPECT_FALSE(MatchAtWordStart(u"vel", u"x2vela"));
  EXPECT_FALSE(MatchAtWordStart(u"", u"vela"));
}

TEST(ConvertVoiceTags, SegmentsGetTheirOwnElements) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string out;
  };
  // A tag with no text after it must not leave an empty element pair, and an unclosed head is
  // spoken inside whatever element is open.
  const Case cases[] = {
      {"no tag", u"plain text", u"plain text"},
      {"tag first", u"{{Voice=Vela}}hi", u"<voice required=\"Name=Vela\">hi</voice>"},
      {"text, tag, empty tag", u"a {{voice=;2}}b{{voice=}}c",
       u"a <rate absspeed=\"2\">b</rate>c"},
      {"tag with nothing after", u"a{{voice=vela}}", u"a"},
      {"head without braces stays", u"a {{voice=vela}}b {{voice=x", u"a <voice required=\"Name=Vela\">b {{voice=x</voice>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertVoiceTags(c.text, kVoices, Markup::sapi_xml), c.out);
  }
  EXPECT_EQ(ConvertVoiceTags(u"x<y{{voice=;1}}&", kVoices, Markup::ssml),
            u"x&lt;y<prosody rate=\"112%\">&amp;</prosody>");
}

}  // namespace
}  // namespace wb::murcli
