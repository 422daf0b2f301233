#include "foundation/string_format.h"

#include <gtest/gtest.h>

#include <string>

namespace wb {
namespace {

TEST(StringFormat, TextsOfAnyLengthComeOutWhole) {
  EXPECT_EQ(strf("%s=%d", "a", 7), "a=7");
  EXPECT_EQ(strf("%s", ""), "");
  EXPECT_EQ(format_w(u"%s %hs %d", u"дума", "x", -3), u"дума x -3");

  // Longer than the first buffer of each: grown, never cut.
  const std::string long_narrow(5000, 'n');
  EXPECT_EQ(strf("<%s>", long_narrow.c_str()), "<" + long_narrow + ">");
  const std::u16string long_wide(20000, u'ш');
  const std::u16string out = format_w(u"[%s]%d", long_wide.c_str(), 42);
  ASSERT_EQ(out.size(), long_wide.size() + 4);
  EXPECT_EQ(out, u"[" + long_wide + u"]42");
}

}  // namespace
}  // namespace wb
