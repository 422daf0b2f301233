#include "text/compact_utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wb::cp1251 {
namespace {

// Every text comes back unit for unit, whatever 1251 lacks (its place
// holds the same byte as a real '?'), and is told apart from a text that
// differs in one such unit.
TEST(CompactUtf16, TextsComeBackWholeAndAreToldApart) {
  const std::vector<std::u16string> texts = {
      u"",
      u"Добър ден, свят!\r",
      u"а ѝ е ѐ Ѝ",                        // letters 1251 lacks
      u"?\u4E2D?\U0001F600?",              // '?' beside units that would read as it
      u"\u0098\u00A0\u2116\u20AC\u0452",   // the odd ones of the upper half
      std::u16string(1, u'\0') + u"x",     // a NUL inside
  };
  for (const std::u16string& t : texts) {
    SCOPED_TRACE(testing::PrintToString(t));
    const CompactUtf16 c(t);
    EXPECT_EQ(c.text(), t);
    EXPECT_EQ(c.size(), t.size());
    EXPECT_TRUE(c.holds(t));
    EXPECT_EQ(c.empty(), t.empty());
    EXPECT_FALSE(c.holds(t + u"а"));
    for (size_t i = 0; i < t.size(); ++i) {
      std::u16string other = t;
      other[i] = other[i] == u'?' ? u'\u4E2E' : u'?';
      EXPECT_FALSE(c.holds(other)) << "changed at " << i;
      EXPECT_FALSE(c == CompactUtf16(other)) << "changed at " << i;
    }
  }
  // Mostly Cyrillic text: about a byte a unit.
  const std::u16string long_text(100000, u'ж');
  EXPECT_LT(CompactUtf16(long_text).bytes(), long_text.size() * 5 / 4);
}

}  // namespace
}  // namespace wb::cp1251
