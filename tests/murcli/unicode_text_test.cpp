// Case mapping and decoding that skip ICU for the text a run usually
// meets must give what ICU gives.
#include "murcli/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "murcli/icu_library.h"

namespace wb::murcli {
namespace {

using SpanMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::u16string icu_root(SpanMapper map, const std::u16string& s) {
  // Case mapping can make text longer, as ß becomes SS, but one unit gives at most three. The
  // empty locale name passed below asks for ICU's root rules, so the machine's locale, with a
  // Turkish i for one, cannot change the result.
  std::u16string out(s.size() * 3 + 8, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = map(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), "", &err);
  EXPECT_TRUE(U_SUCCESS(err));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::u16string icu_decode(const char* converter, const std::string& bytes) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = icu().ucnv_open(converter, &err);
  // A byte gives at most one UTF-16 unit in the converters used here, so the size of the input is
  // enough; the result is then cut to the count ICU returns.
  std::u16string out(bytes.size() + 4, u'\0');
  const int32_t n = icu().ucnv_toUChars(cnv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                        bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  icu().ucnv_close(cnv);
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST(CaseSpans, AgreeWithIcuOnLatinAndBeyond) {
  std::vector<std::u16string> texts = {u"Norwegian Bokm\u00E5l", u"M\u0101ori", u"English (Great Britain)",
                                       u"\u03A3\u0391\u03A3 \u03C3", u"I\u0307i \u0130\u0131", u"stra\u00DFe \u00DF"};
  // Covers the codes up to U+024F, each alone and between other letters, since a mapping may
  // depend on its neighbours. The list above adds such a case, the Greek sigma at the end of a
  // word.
  for (char16_t c = 1; c < 0x250; ++c) {
    texts.push_back(std::u16string(1, c));
    texts.push_back(u"Ab" + std::u16string(1, c) + u"Iz");
  }
  for (const auto& t : texts) {
    EXPECT_EQ(lower_span(t), icu_root(icu().u_strToLower, t)) << utf16_to_utf8(t);
    EXPECT_EQ(upper_span(t), icu_root(icu().u_strToUpper, t)) << utf16_to_utf8(t);
  }
}

TEST(Decoding, AgreesWithIcuOnValidAndInvalidInput) {
  // Broken input must also agree in how many replacement marks it gives. The text with a zero
  // inside needs its length, or the string would end after three characters.
  const std::vector<std::string> utf8 = {
      "plain ASCII",
      "\xEF\xBB\xBF" "after a mark",
      std::string("nul\0inside", 10),
      "\xD0\x97\xD0\xB4\xD1\x80\xD0\xB0\xD0\xB2\xD0\xB5\xD0\xB9 \xF0\x9F\x98\x80",
      "overlong \xC0\xAF",
      "lone \x80 continuation",
      "cut \xE2\x82",
      "surrogate \xED\xA0\x80",
      "beyond \xF4\x90\x80\x80",
  };
  for (const auto& s : utf8) EXPECT_EQ(utf8_to_utf16(s), icu_decode("UTF-8", s)) << s;
  for (const std::string s : {"ASCII only", "\xC7\xE4\xF0\xE0\xE2\xE5\xE9", "mixed \xE0 byte"})
    EXPECT_EQ(decode_with("windows-1251", s), icu_decode("windows-1251", s)) << s;
}

}  // namespace
}  // namespace wb::murcli
