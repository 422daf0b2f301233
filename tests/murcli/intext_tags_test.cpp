/*
 * Checks the two steps of handling tags written inside text: the Find scanners look ahead for the
 * nearest voice, pause or audio tag, and the Parse functions read the tag that starts at a given
 * position. Positions count from 1 throughout. Finding is looser than parsing: a scanner can
 * report a pause tag that ParsePauseTag then refuses for lack of closing braces.
 */
#include "murcli/intext_tags.h"

#include <gtest/gtest.h>

namespace wb::murcli {
namespace {

TEST(TagScanners, EarliestTagIsClaimedByItsOwnScanner) {
  struct Case {
    const char* name;
    std::u16string text;
    long position;
    bool voice, pause, audio;
    // The last position before the tag, counted from the start of the text and not from the search
    // position: 6 for "Hello {{", 0 when the tag opens the text.
    long tag_end;  // of the scanner that finds it
    bool text_before;
  };
  const Case cases[] = {
      {"pause after a word", u"Hello {{pause=300}} world", 1, false, true, false, 6, true},
      {"pause after blanks and lines", u" \r\n\t{{Pause=300}}x", 1, false, true, false, 4, false},
      {"voice before pause", u"a {{voice=x}} b {{pause=5}}", 1, true, false, false, 2, true},
      {"audio first", u"{{AUDIO=a.wav}} {{voice=}}", 1, false, false, true, 0, false},
      {"from a later position", u"abc {{pause=1}}", 3, false, true, false, 4, true},
      {"no closing braces anywhere", u"a {{pause=300 b", 1, false, false, false, 0, false},
      {"closing braces only before the head", u"}} a {{pause=300", 1, false, true, false, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = FindVoiceTag(c.text, c.position);
    const auto p = FindPauseTag(c.text, c.position);
    const auto a = FindAudioTag(c.text, c.position);
    EXPECT_EQ(v.has_value(), c.voice);
    EXPECT_EQ(p.has_value(), c.pause);
    EXPECT_EQ(a.has_value(), c.audio);
    // No row expects more than one scanner to succeed, so the order of this choice does not
    // matter.
    const auto& hit = v ? v : p ? p : a;
    if (hit) {
      EXPECT_EQ(hit->tag_end, c.tag_end);
      EXPECT_EQ(hit->text_before, c.text_before);
    }
  }
}

TEST(TagScanners, LookOnly1024CharactersAhead) {
  // The tag takes 11 characters, so after 1013 letters it ends exactly at 1024. In the second text
  // its head starts at 1025, out of reach from position 1 but within reach from 1000.
  const std::u16string near = std::u16string(1013, u'a') + u"{{pause=1}}";
  EXPECT_TRUE(FindPauseTag(near, 1).has_value());
  const std::u16string far = std::u16string(1024, u'a') + u"{{pause=1}}";
  EXPECT_FALSE(FindPauseTag(far, 1).has_value());
  EXPECT_TRUE(FindPauseTag(far, 1000).has_value());
}

TEST(TagStartsAt, NeedsAHeadAndTextAfterIt) {
  const std::u16string text = u"x{{Voice=a}}";
  EXPECT_TRUE(TagStartsAt(text, 2));
  EXPECT_FALSE(TagStartsAt(text, 1));
  EXPECT_FALSE(TagStartsAt(u"{{pause=", 1)) << "nothing after the head";
  EXPECT_FALSE(TagStartsAt(u"{{other=1}}", 1));
}

TEST(ParsePauseTag, MarkupKeepsTheNumberDurationIsAtLeast20) {
  struct Case {
    std::u16string text;
    Markup markup;
    int32_t ms;
    std::u16string engine_text;
    long end;
  };
  // Only the milliseconds are raised to 20; the engine text keeps the written value, so 5 gives 20
  // and msec="5". A $ marks a hexadecimal number ($10 is 16), and SSML turns a negative time into
  // 0ms. The end is the position of the last closing brace.
  const Case cases[] = {
      {u"{{Pause=300}}", Markup::sapi_xml, 300, u"<silence msec=\"300\"/>", 13},
      {u"{{pause=5}}x", Markup::sapi_xml, 20, u"<silence msec=\"5\"/>", 11},
      {u"{{pause=-100}}", Markup::sapi_xml, 20, u"<silence msec=\"-100\"/>", 14},
      {u"{{pause=+0250}}", Markup::sapi4, 250, u"\\Pau=250\\", 15},
      {u"{{pause=$10}}", Markup::ssml, 20, u"<break time=\"16ms\"/>", 13},
      {u"{{pause=-100}}", Markup::ssml, 20, u"<break time=\"0ms\"/>", 14},
  };
  for (const auto& c : cases) {
    // Narrowing each character is enough here, as the table's texts are ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const auto tag = ParsePauseTag(c.text, 1, c.markup);
    ASSERT_TRUE(tag.has_value());
    EXPECT_EQ(tag->milliseconds, c.ms);
    EXPECT_EQ(tag->engine_text, c.engine_text);
    EXPECT_EQ(tag->end, c.end);
  }
  for (std::u16string bad : {u"{{pause=12a}}", u"{{pause=}}", u"{{pause=300", u"{{audio=300}}", u"{{pau"})
    EXPECT_FALSE(ParsePauseTag(bad, 1, Markup::sapi_xml).has_value());
  EXPECT_TRUE(ParsePauseTag(u"ab{{pause=7}}", 3, Markup::sapi_xml).has_value());
}

TEST(ParseAudioTag, FileNameAsWritten) {
  const auto tag = ParseAudioTag(u"{{Audio= My Clip.MP3 }}rest", 1);
  ASSERT_TRUE(tag.has_value());
  EXPECT_EQ(tag->file_name, u" My Clip.MP3 ");
  EXPECT_EQ(tag->end, 23);
  EXPECT_FALSE(ParseAudioTag(u"{{audio=a.wav", 1).has_value());
  EXPECT_FALSE(ParseAudioTag(u"{{pause=1}}", 1).has_value());
}

}  // namespace
}  // namespace wb::murcli
