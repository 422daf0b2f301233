/*
 * Checks how stretches of text in a slot's languages get voice tags around them inside lines of
 * another language. Most tests build a slot from language codes and send one line through wrap();
 * those about several lines or slots call WrapForeignRuns themselves, as it edits its list in
 * place. The last test covers the code lookups behind a slot.
 */
#include "murcli/foreign_text.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

TForeignWordsOptions slot(std::u16string_view codes, std::u16string name = u"narrator") {
  TForeignWordsOptions s;
  s.VoiceName = std::move(name);
  add_language_codes(s, codes);
  return s;
}

std::u16string wrap(const TForeignWordsOptions& s, std::u16string line) {
  std::vector<std::u16string> lines{std::move(line)};
  WrapForeignRuns(s, lines);
  return lines[0];
}

TEST(ForeignText, WrapTable) {
  auto plain = slot(u"en");
  auto digits = plain;
  digits.DigitsByDefaultVoice = true;
  auto roman = plain;
  roman.RomanByDefaultVoice = true;
  auto length = plain;
  length.LengthSet = true;
  length.MinLength = 3;
  auto rate_volume = plain;
  // Values stand in the tag as name, rate, pitch, volume. An unset pitch before a set volume
  // leaves its place empty (narrator;2;;80), while unset places at the end are dropped
  // (narrator;;-3).
  rate_volume.RateSet = rate_volume.VolumeSet = true;
  rate_volume.RateValue = 2;
  rate_volume.VolumeValue = 80;
  auto pitch = plain;
  pitch.PitchSet = true;
  pitch.PitchValue = -3;
  struct Case {
    const TForeignWordsOptions& s;
    std::u16string in, out;
  };
  // A number after a run joins it at the end of the line (Hello 42) but not before a native word
  // (123 мир). In a hyphenated word the run is taken only when it comes first: world-мир is split,
  // мир-world stays whole.
  const Case cases[] = {
      {plain, u"Hello мир", u"{{Voice=narrator}}Hello{{Voice=}} мир"},
      {plain, u"Светът е world-мир", u"Светът е {{Voice=narrator}}world{{Voice=}}-мир"},
      {plain, u"мир-world", u"мир-world"},
      {plain, u"«Hello» мир", u"{{Voice=narrator}}«Hello»{{Voice=}} мир"},
      {plain, u"Hello world. 123 мир", u"{{Voice=narrator}}Hello world.{{Voice=}} 123 мир"},
      {plain, u"Hello (123) мир", u"{{Voice=narrator}}Hello {{Voice=}}(123) мир"},
      {plain, u"Това е Hello 42", u"Това е {{Voice=narrator}}Hello 42{{Voice=}}"},
      {digits, u"Hello123 мир", u"{{Voice=narrator}}Hello{{Voice=}} 123 мир"},
      {digits, u"Това 5+ok е", u"Това 5+{{Voice=narrator}}ok{{Voice=}} е"},
      {roman, u"Глава XIV", u"Глава XIV"},
      {length, u"това е OK", u"това е OK"},
      {rate_volume, u"Hello", u"{{Voice=narrator;2;;80}}Hello{{Voice=}}"},
      {pitch, u"Hello", u"{{Voice=narrator;;-3}}Hello{{Voice=}}"},
      {plain, u"мир {{pause=5}} мир", u"мир {{pause=5}} мир"},
      {plain, u"мир <tag attr> мир", u"мир <tag attr> мир"},
      {plain, u"Two words мир", u"{{Voice=narrator}}Two words{{Voice=}} мир"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.in));
    EXPECT_EQ(wrap(c.s, c.in), c.out);
  }
}

// The unclosed < carries into the second line, so its Hello stays bare; after the empty line Hello
// is wrapped again. The lines must go in one call for this.
TEST(ForeignText, TagStateCarriesOverLines) {
  auto s = slot(u"en");
  std::vector<std::u16string> lines{u"мир < open", u"Hello мир", u"", u"Hello мир"};
  WrapForeignRuns(s, lines);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"мир < open", u"Hello мир", u"",
                                                u"{{Voice=narrator}}Hello{{Voice=}} мир"}));
}

TEST(ForeignText, ScriptSlots) {
  auto zh = slot(u"zh", u"li");
  EXPECT_EQ(wrap(zh, u"ab中cd"), u"ab{{Voice=li}}中{{Voice=}}cd");
  auto ja = slot(u"ja", u"yuki");
  EXPECT_TRUE(CharBelongsToSlot(0x3042, ja));
  EXPECT_TRUE(CharBelongsToSlot(0xFF01, ja));  // punctuation of the group's blocks joins
  auto el = slot(u"el", u"eleni");
  EXPECT_EQ(wrap(el, u"Това е λόγος тук"), u"Това е {{Voice=eleni}}λόγος{{Voice=}} тук");
  auto en = slot(u"en");
  // Digits and full stops do not belong to this slot by themselves, yet they can join a run next
  // to its letters, as 42 does in "Hello 42".
  EXPECT_FALSE(CharBelongsToSlot(u'5', en));
  EXPECT_FALSE(CharBelongsToSlot(u'.', en));
}

TEST(ForeignText, SecondSlotWrapsAgainInsideTheFirst) {
  auto first = slot(u"en", u"one");
  auto second = slot(u"de", u"two");
  std::vector<std::u16string> lines{u"Hallo мир"};
  WrapForeignRuns(first, lines);
  // The second pass reads the first one's output, so it must skip the Latin letters inside
  // {{Voice=one}} and wrap only Hallo.
  WrapForeignRuns(second, lines);
  EXPECT_EQ(lines[0], u"{{Voice=one}}{{Voice=two}}Hallo{{Voice=}}{{Voice=}} мир");
}

TEST(ForeignText, LanguageCodes) {
  EXPECT_EQ(GetLanguageAlphabet(u"EN").kind, ScriptKind::alphabet);
  EXPECT_EQ(GetLanguageAlphabet(u"sr-lat").letters, GetLanguageAlphabet(u"hr").letters);
  EXPECT_EQ(GetLanguageAlphabet(u"ko").kind, ScriptKind::ko);
  // Empty letters do not by themselves mean an unknown code: ko has none either and is told by its
  // kind.
  EXPECT_TRUE(GetLanguageAlphabet(u"ko").letters.empty());
  EXPECT_TRUE(GetLanguageAlphabet(u"xx").letters.empty());
  EXPECT_NE(GetLanguageAlphabet(u"es").letters.find(u'¿'), std::u16string_view::npos);
  EXPECT_TRUE(IsUnsupportedLangId(u"EN"));  // callers lower-case first
  EXPECT_FALSE(IsUnsupportedLangId(u"kk-lat"));

  EXPECT_EQ(FindUnsupportedLangId(slot(u"EN")), std::nullopt);
  EXPECT_EQ(FindUnsupportedLangId(slot(u"en, xx ,yy")), u"xx");
  EXPECT_EQ(FindUnsupportedLangId(slot(u"xx", u"")), std::nullopt);  // slots without a voice are not checked
  auto s = slot(u" en , de ");
  EXPECT_EQ(s.LangIds, u"en,de");
  EXPECT_TRUE(s.has(ScriptKind::alphabet));
}

}  // namespace
}  // namespace wb::murcli
