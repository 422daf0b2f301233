// The RTF cache index: any key and any stored value give a page place only
// when both numbers fit 64 bits and the place they give, worked out in
// 128-bit arithmetic from the disguise of the key, is a real one; a place
// given is stored and read back the same.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "corpus/rtf_cache.h"
#include "fuzz/fuzz_support.h"

using namespace wb;

namespace {

// The C library's reading of an index number: none when out of range.
bool c_number(const char* p, __int128& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  out = v;
  return true;
}

long long first_number(const std::string& value) { return std::strtoll(value.c_str(), nullptr, 10); }
long long second_number(const std::string& value) {
  return std::strtoll(value.c_str() + value.find(' ') + 1, nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  const size_t cut = in.find('\n');
  const std::string key = cut == std::string::npos ? std::string("a") : in.substr(0, std::min<size_t>(cut, 300));
  std::string value = cut == std::string::npos ? in : in.substr(cut + 1);
  value = value.substr(0, value.find('\0'));

  // The disguise of this key: the stored numbers of offset 0 and length 1.
  const std::string base = rtf_index_value(key, 0, 1);
  const __int128 offset0 = first_number(base), length1 = second_number(base);

  const auto place = rtf_index_place(key, value.c_str());
  const size_t blank = value.find(' ');
  __int128 stored_offset = 0, stored_length = 0;
  bool expected = blank != std::string::npos && c_number(value.c_str(), stored_offset) &&
                  c_number(value.c_str() + blank + 1, stored_length);
  const __int128 offset = stored_offset - offset0, length = stored_length - length1 + 1;
  expected = expected && offset >= 0 && length >= 1 && length <= kRtfPageMax;
  fuzz::check(place.has_value() == expected, "a place exactly for values that fit and give a real one", value);
  if (place) {
    fuzz::check(place->offset == offset && place->length == length, "the place the numbers give", value);
    const auto again = rtf_index_place(key, rtf_index_value(key, place->offset, place->length).c_str());
    fuzz::check(again && again->offset == place->offset && again->length == place->length, "stored and read back",
                value);
  }
  return 0;
}
