// Text files as the tools read them: whole files as bytes, and UTF-16
// text (known by its byte-order mark) turned into UTF-8 piece by piece.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

// The file's bytes; false (errno set) when it cannot be opened or read.
bool read_whole_file(const std::filesystem::path& file, std::string& out);

// The byte-order mark of UTF-16 at the start: FF FE (little-endian) or
// FE FF (big-endian); FF FE 00 00 is UTF-32, not UTF-16.
enum class Utf16Mark { none, little, big };
Utf16Mark utf16_mark(std::string_view bytes);
inline constexpr size_t kUtf16MarkBytes = 2;

// UTF-16 bytes (after the mark) to UTF-8, in pieces of any size: a unit or
// a surrogate pair cut between two pieces is kept for the next one. What
// cannot be decoded (a lone surrogate, an odd last byte) becomes U+FFFD.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool big_endian) : big_(big_endian) {}
  std::string decode(std::string_view bytes);
  std::string finish();  // what is still held at the end of the text

 private:
  bool big_;
  std::string held_;  // an odd byte, or a high surrogate's two bytes
};

// A whole UTF-16 text after its mark as UTF-8.
std::string utf16_bytes_to_utf8(std::string_view bytes, bool big_endian);

}  // namespace wb
