// The compressed part lists of b_english_ao82 and the alias number systems:
// any value decodes without reading past it; part names of 1 to 3 bytes
// come back from their compressed form; alias252 numbers read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/audio_prep.h"
#include "fuzz/fuzz_support.h"

using namespace wb;

namespace {

bool name_byte(char c) { return c != ' ' && c != 0 && c != '/' && c != '\x01' && c != '\x03'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // Any value: decoding is bounded by the previous list and the value.
  const std::vector<std::string> previous = {"A", "BC", "DEF"};
  const std::vector<std::string> decoded = decode_ao82_value(in, previous);
  fuzz::check(decoded.size() <= previous.size() + in.size(), "decoded list bounded", in);

  // Names cut from the input (1-3 bytes of allowed bytes) survive compression.
  std::vector<std::string> names;
  std::string joined;
  size_t i = 0;
  while (i < in.size()) {
    const size_t len = 1 + size_t(uint8_t(in[i])) % 3;
    ++i;
    std::string name;
    for (size_t k = 0; k < len && i < in.size(); ++k, ++i)
      if (name_byte(in[i])) name += in[i];
    if (name.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += name;
    names.push_back(name);
  }
  if (!names.empty()) {
    const std::string packed = compress_audio_parts(joined);
    fuzz::check(expand_audio_parts(packed) == names, "part names round trip", joined);
    fuzz::check(packed.find(' ') == std::string::npos, "no blank in a compressed list", joined);
  }

  // alias252 of the first four bytes as a number below 252^4.
  if (size >= 4) {
    uint32_t n = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    n %= 252u * 252u * 252u * 252u;
    std::string a;
    const int len = make_alias252(n, a);
    fuzz::check(len >= 1 && len <= 4 && size_t(len) == a.size(), "alias252 length", in);
    fuzz::check(read_alias252(a) == n, "alias252 round trip", in);
    for (char c : a) fuzz::check(c != 0 && c != '\n' && c != '\r' && c != ' ', "alias252 digit bytes", in);
  }
  return 0;
}
