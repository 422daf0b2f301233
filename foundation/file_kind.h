// What a text file's bytes are, as the file loaders and the folder tools
// decide it, in this order:
//   bom           the first three bytes are EF BB BF (UTF-8 byte-order mark);
//   cyrillic      the text holds the UTF-8 forms of all four of а е о и, or of
//                 all four of А Е О И (UTF-8 without a mark);
//   rtf           otherwise, "{\rtf" or "{rtf" at the start;
//   cyrillic      otherwise also when the whole text is valid UTF-8 holding
//                 a Cyrillic two-byte sequence (a short text lacking one of
//                 the four letters);
//   ansi          otherwise: Windows-1251 (also a UTF-8 text without
//                 Cyrillic, such as English).
// A file with a mark may hold the Cyrillic letters too: both flags are set.
#pragma once

#include <string_view>

namespace wb {

struct FileKind {
  bool bom = false;
  bool cyrillic = false;  // UTF-8 Cyrillic found (with or without the mark)
  bool rtf = false;
  bool ansi = false;      // neither UTF-8 Cyrillic nor RTF
  bool utf8() const { return bom || cyrillic; }
  bool operator==(const FileKind&) const = default;
};

bool utf8_cyrillic(std::string_view bytes);
FileKind detect_file_kind(std::string_view bytes);

}  // namespace wb
