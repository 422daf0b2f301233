#include "devtools/file_bytes.h"

#include <algorithm>
#include <fstream>

#include "text/cp1251.h"

namespace wb {

bool read_whole_file(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::filebuf& buf = *in.rdbuf();
  out.clear();
  // Sized by the file where it can be: read into place at once, no copies
  // of a growing buffer.
  const std::streamoff size = buf.pubseekoff(0, std::ios::end, std::ios::in);
  if (size > 0 && buf.pubseekoff(0, std::ios::beg, std::ios::in) == 0) {
    out.resize(size_t(size));
    out.resize(size_t(std::max<std::streamsize>(buf.sgetn(out.data(), std::streamsize(size)), 0)));
  }
  // The rest: a file that grew meanwhile, or one that cannot be sized.
  char chunk[1 << 16];
  for (std::streamsize n; (n = buf.sgetn(chunk, sizeof chunk)) > 0;) out.append(chunk, size_t(n));
  return true;
}

Utf16Mark utf16_mark(std::string_view b) {
  if (b.starts_with("\xFE\xFF")) return Utf16Mark::big;
  if (b.starts_with("\xFF\xFE") && !b.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return Utf16Mark::little;
  return Utf16Mark::none;
}

std::string Utf16Decoder::decode(std::string_view bytes) {
  std::string in = held_;
  in.append(bytes);
  held_.clear();
  std::u16string units;
  units.reserve(in.size() / 2);
  size_t i = 0;
  for (; i + 1 < in.size(); i += 2) {
    const auto hi = uint8_t(in[big_ ? i : i + 1]), lo = uint8_t(in[big_ ? i + 1 : i]);
    units.push_back(char16_t(hi << 8 | lo));
  }
  held_ = in.substr(i);  // an odd byte
  // A high surrogate at the end waits for its pair.
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
    held_ = in.substr(i - 2);
    units.pop_back();
  }
  return cp1251::utf16_to_utf8(units);
}

std::string Utf16Decoder::finish() {
  // A high surrogate alone and an odd byte: U+FFFD each.
  const size_t lost = (held_.size() >= 2 ? 1 : 0) + held_.size() % 2;
  held_.clear();
  return cp1251::utf16_to_utf8(std::u16string(lost, char16_t(0xFFFD)));
}

std::string utf16_bytes_to_utf8(std::string_view bytes, bool big_endian) {
  Utf16Decoder d(big_endian);
  std::string out = d.decode(bytes);
  return out + d.finish();
}

}  // namespace wb
