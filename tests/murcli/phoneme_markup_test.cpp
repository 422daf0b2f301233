#include "murcli/phoneme_markup.h"

#include <gtest/gtest.h>

#include "murcli/subtitle_render.h"
#include "murcli/unicode_text.h"
#include "murcli/voice_tags.h"

namespace wb::murcli {
namespace {

TEST(PhonemeMarkup, IpaToMnemonics) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"təˈmɑːtəʊ", u"t@'mA:toU"},        // British
      {u"təˈmeɪtoʊ", u"t@'meItoU"},        // American
      {u"ˈfɑðɚ", u"'fA:D3"},               // ɑ with or without its length: one length
      {u"ˈdobər ˈden", u"'dob@r 'den"},    // Bulgarian, two words
      {u"ʃˈapkɐ", u"S'apka#"},
      {u"t͡ʃaʃa", u"tSaSa"},                // tie bar
      {u"ˌʌnˈðɪŋkəbl̩", u",Vn'DINk@bl"},    // syllabic mark left out
      {u"pʰɪn", u"pIn"},                   // aspiration left out
      {u"ɡʲol", u"g;ol"},                  // palatalised
      {u"ˈbʌtəɹ", u"'bVt@r"},
      {u"a☺b", u"ab"},                     // no phoneme: left out
      {u"", u""},
  };
  for (const auto& [ipa, espeak] : cases) {
    SCOPED_TRACE(utf16_to_utf8(ipa));
    EXPECT_EQ(IpaToEspeakPhonemes(ipa), espeak);
  }
}

TEST(PhonemeMarkup, SapiPhonesOrTheEnginesOwn) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"t ax m ey 1 t ow", u"t@m'eItoU"},  // the stress mark moves before its vowel
      {u"h eh 2 l ow 1", u"h,El'oU"},
      {u"dh ax & k ae 1 t", u"D@ k'at"},
      {u"t@'meitou", u"t@'meitou"},          // not the phone set: the engine's own mnemonics
      {u"a]]b<c\"d", u"abcd"},               // nothing that ends the phoneme input or opens markup
  };
  for (const auto& [sym, espeak] : cases) {
    SCOPED_TRACE(utf16_to_utf8(sym));
    EXPECT_EQ(SapiPronToEspeakPhonemes(sym), espeak);
  }
}

TEST(PhonemeMarkup, SsmlTextForEspeak) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"say <phoneme alphabet=\"ipa\" ph=\"təˈmɑːtəʊ\"/> now", u"say [[t@'mA:toU]] now"},
      {u"say <pron sym=\"t ax m ey 1 t ow\"/>.", u"say [[t@m'eItoU]]."},
      {u"A <b> & \"q\"", u"A &lt;b&gt; &amp; &quot;q&quot;"},
      {u"wiki [[link]] and [[[x", u"wiki [ [link]] and [ [ [x"},  // the text's own brackets stay text
      {u"x[<pron sym=\"h eh 1 l ow\"/>", u"x[ [[h'EloU]]"},
      {u"<phoneme alphabet=\"ipa\" ph=\"tə", u"&lt;phoneme alphabet=&quot;ipa&quot; ph=&quot;tə"},  // unclosed
      {u"<phoneme alphabet=\"ipa\" ph=\"a]]<b\"/>", u"[[ab]]"},
      {u"<phoneme alphabet=\"ipa\" ph=\"☺\"/>!", u"!"},  // nothing to say
      {u"<PHONEME alphabet=\"ipa\" ph=\"a\"/>", u"&lt;PHONEME alphabet=&quot;ipa&quot; ph=&quot;a&quot;/&gt;"},
  };
  for (const auto& [text, ssml] : cases) {
    SCOPED_TRACE(utf16_to_utf8(text));
    EXPECT_EQ(EspeakSsmlText(text), ssml);
    EXPECT_EQ(EscapeMarkupText(text), ssml);
  }
  EXPECT_EQ(EscapeAttribute(u"[[a]] <b>"), u"[[a]] &lt;b&gt;");
}

TEST(PhonemeMarkup, SubtitleEntriesToo) {
  // A subtitle entry's markup is read element by element.
  EXPECT_EQ(EntryMarkup(u"say <phoneme alphabet=\"ipa\" ph=\"təˈmɑːtəʊ\"/> and [<pron sym=\"m eh 1 l ax n\"/>",
                        Markup::ssml),
            u"say [[t@'mA:toU]] and [ [[m'El@n]]");
  EXPECT_EQ(EntryMarkup(u"a [[b]]", Markup::ssml), u"a [ [b]]");
}

}  // namespace
}  // namespace wb::murcli
