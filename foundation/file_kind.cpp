#include "foundation/file_kind.h"

#include "platform/rtf.h"
#include "text/cp1251.h"

namespace wb {

namespace {

bool holds_all(std::string_view b, const char* const letters[4]) {
  for (int k = 0; k < 4; ++k)
    if (b.find(letters[k]) == std::string_view::npos) return false;
  return true;
}

}  // namespace

bool utf8_cyrillic(std::string_view b) {
  static const char* const small[4] = {"\xD0\xB0", "\xD0\xB5", "\xD0\xBE", "\xD0\xB8"};  // а е о и
  static const char* const capital[4] = {"\xD0\x90", "\xD0\x95", "\xD0\x9E", "\xD0\x98"};  // А Е О И
  return holds_all(b, small) || holds_all(b, capital);
}

// Also Cyrillic UTF-8: valid UTF-8 that holds a Cyrillic two-byte sequence
// (a lead byte D0 to D3), such as a short text lacking one of the four
// letters. 1251 text almost never forms valid UTF-8: each of its letters
// C0 to FF would need continuation bytes behind it.
bool utf8_cyrillic_pairs(std::string_view b) {
  return b.find_first_of("\xD0\xD1\xD2\xD3") != std::string_view::npos && cp1251::valid_utf8(b);
}

FileKind detect_file_kind(std::string_view bytes) {
  FileKind k;
  k.bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  k.cyrillic = utf8_cyrillic(bytes);
  k.rtf = !k.bom && !k.cyrillic && platform::rtf::looks_like_rtf(bytes);
  if (!k.bom && !k.cyrillic && !k.rtf) k.cyrillic = utf8_cyrillic_pairs(bytes);
  k.ansi = !k.cyrillic && !k.rtf;
  return k;
}

}  // namespace wb
