/*
 * Checks how one format directive is split into flags, width, precision and length, and where
 * reading stops. The helper passes a format and its variable arguments to read_directive, then
 * keeps the parsed parts together with the unread text, so a test can compare both.
 */
#include "foundation/detail/format_u16_directive.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace wb::format_detail {
namespace {

struct Read {
  Directive directive;
  std::u16string rest;  // from the conversion character on
};

// Reads the directive after the '%' of fmt; '*' values come from the
// arguments.
Read read(const char16_t* fmt, ...) {
  Args args;
  va_list ap;
  va_start(ap, fmt);
  // A va_list may be an array type, which can't be assigned, hence va_copy; each list needs its
  // own va_end.
  va_copy(args.ap, ap);
  const char16_t* p = fmt + 1;
  // Braces evaluate from left to right, so p has already moved to the conversion when rest is
  // built from it.
  Read r{read_directive(p, args), p};
  va_end(args.ap);
  va_end(ap);
  return r;
}

TEST(FormatU16Directive, ReadsEachPartAndStopsOnTheConversion) {
  struct Case {
    const char16_t* fmt;
    std::string flags;
    int width, precision;
    bool left;
    Len len;
    std::u16string rest;
  };
  // -1 means not given, unlike the 0 that a bare point gives as precision.
  const Case cases[] = {
      {u"%d", "", -1, -1, false, Len::none, u"d"},
      {u"%-08.3lfx", "-0", 8, 3, true, Len::l, u"fx"},
      {u"%+ #5hhd", "+ #", 5, -1, false, Len::hh, u"d"},
      {u"%.s", "", -1, 0, false, Len::none, u"s"},
      {u"%I64u", "", -1, -1, false, Len::ll, u"u"},
      {u"%I32u", "", -1, -1, false, Len::none, u"I32u"},  // not a length: left for the caller
      {u"%llx", "", -1, -1, false, Len::ll, u"x"},
      {u"%hs", "", -1, -1, false, Len::h, u"s"},
      {u"%zu %d", "", -1, -1, false, Len::z, u"u %d"},
      {u"%Lg", "", -1, -1, false, Len::L, u"g"},
      {u"%", "", -1, -1, false, Len::none, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fmt, c.fmt + std::char_traits<char16_t>::length(c.fmt)));
    const Read r = read(c.fmt);
    EXPECT_EQ(r.directive.flags, c.flags);
    EXPECT_EQ(r.directive.width, c.width);
    EXPECT_EQ(r.directive.precision, c.precision);
    EXPECT_EQ(r.directive.left, c.left);
    EXPECT_EQ(r.directive.len, c.len);
    EXPECT_EQ(r.rest, c.rest);
  }
}

TEST(FormatU16Directive, StarsTakeTheirValuesInOrderAndANegativeWidthLeftAligns) {
  // The 99 belongs to the conversion and stays unread.
  const Read r = read(u"%*.*d", -7, 2, 99);
  EXPECT_EQ(r.directive.width, 7);
  EXPECT_TRUE(r.directive.left);
  EXPECT_EQ(r.directive.flags, "-");
  EXPECT_EQ(r.directive.precision, 2);
  EXPECT_EQ(r.rest, u"d");
}

}  // namespace
}  // namespace wb::format_detail
