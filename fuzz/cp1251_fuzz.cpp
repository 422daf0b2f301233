// The 1251 conversions: every byte survives both round trips, one position
// per unit, case folding is consistent with the case-blind order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp1251.h"
#include "fuzz/fuzz_support.h"

using namespace wb;

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// The string may hold any byte values, NUL included, since every conversion here takes a view with
// its length and not a C string.
void check_bytes(std::string_view s) {
  const std::u16string u16 = cp1251::to_utf16(s);
  fuzz::check(u16.size() == s.size(), "one UTF-16 unit per byte", s);
  fuzz::check(cp1251::from_utf16(u16) == s, "UTF-16 round trip", s);
  const std::string u8 = cp1251::to_utf8(s);
  fuzz::check(cp1251::from_utf8(u8) == s, "UTF-8 round trip", s);
  fuzz::check(cp1251::utf8_to_utf16(u8) == u16, "UTF-8 and UTF-16 agree", s);
  fuzz::check(cp1251::utf16_to_utf8(u16) == u8, "UTF-16 to UTF-8 agrees", s);

  const std::string lo = cp1251::to_lower(s), up = cp1251::to_upper(s);
  fuzz::check(lo.size() == s.size() && up.size() == s.size(), "case keeps the length", s);
  // Folding up and then down has to land where folding down alone does, so an upper-case mapping
  // may not lead to a letter with a different lower form.
  fuzz::check(cp1251::to_lower(up) == lo, "lower of upper is lower", s);
  fuzz::check(cp1251::icmp(s, lo) == 0 && cp1251::icmp(s, up) == 0, "case-blind equality", s);
  // The expected side folds the UTF-16 form unit by unit, which holds the char16_t overload of
  // to_lower against the byte one.
  fuzz::check(cp1251::to_utf16(lo) == [&] {
    std::u16string t = u16;
    for (char16_t& c : t) c = cp1251::to_lower(c);
    return t;
  }(), "8-bit and UTF-16 folding agree", s);
}

void check_pair(std::string_view a, std::string_view b) {
  const int ab = cp1251::icmp(a, b), ba = cp1251::icmp(b, a);
  // Only the signs are compared, because a comparison may return any magnitude: 5 one way and -1
  // the other still agree.
  fuzz::check(sign(ab) == -sign(ba), "icmp is antisymmetric", std::string(a) + "|" + std::string(b));
  // std::string compares its chars as unsigned, so bytes from 0x80 up must sort after ASCII in
  // icmp too.
  fuzz::check(sign(ab) == sign(cp1251::to_lower(a).compare(cp1251::to_lower(b))),
              "icmp is the order of the folded bytes", std::string(a) + "|" + std::string(b));
  // The second string serves as the needle; an absent one must give npos, an empty one position 0.
  const size_t at = cp1251::ifind(a, b);
  const size_t plain = cp1251::to_lower(a).find(cp1251::to_lower(b));
  fuzz::check(at == plain, "ifind finds the folded text", std::string(a) + "|" + std::string(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  check_bytes(in);
  // An odd size leaves the extra byte to the second half: 5 bytes split into 2 and 3.
  const size_t half = size / 2;
  check_pair(in.substr(0, half), in.substr(half));

  // Arbitrary bytes read as UTF-8: never more bytes out than units in, and
  // the result converts back to the same UTF-16 as a direct reading.
  const std::string from8 = cp1251::from_utf8(in);
  // The input need not be valid UTF-8, so the two readings are compared with each other and not
  // with the input.
  const std::u16string u16 = cp1251::utf8_to_utf16(in);
  fuzz::check(from8.size() == u16.size(), "one byte per UTF-16 unit from UTF-8", in);
  fuzz::check(cp1251::from_utf16(u16) == from8, "UTF-8 readings agree", in);
  return 0;
}
