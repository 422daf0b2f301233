// The text of a file for the phrase exporter, read only as far as the main
// token table can take it. The exporter exports the first
// MAX_WORDS_IN_FILE tokens of a text; a bigger text is read in chunks, its
// words counted as they come, and the reading stops at a blank or line
// break once more words than that are in: the table then fills exactly as
// from the whole text, while only what is exported (and at most one chunk
// more) is held in memory.
//
// The file is read by its kind: UTF-16 by its byte-order mark (either byte
// order, decoded chunk by chunk), RTF through our reader (whole, then its
// text in chunks), otherwise UTF-8 when every byte of the file forms UTF-8
// (taken to the nearest 1251 spelling), else 1251 as it is: a text cut short
// is checked to its end, so that the same file gives the same text however
// far it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace wb {

struct ExportInput {
  std::string text;       // 1251
  uint64_t read = 0;      // bytes of the file read (all of an RTF file)
  uint64_t size = 0;      // bytes of the whole file
  bool cut_short = false;  // the text goes on past what was read
  std::string kind;       // "UTF-16", "RTF" or empty (UTF-8 or 1251)
  std::string damaged;    // an RTF file read in part: why
  bool cut() const { return cut_short; }
};

inline constexpr size_t kExportReadChunk = size_t(1) << 20;

// false with the reason when the file cannot be read, or when the part
// to export holds a NUL byte (a binary file: the text would end there).
// max_words: the words after which the reading may stop (the table's
// capacity).
bool read_export_input(const std::filesystem::path& file, long max_words, ExportInput& out, std::string& why,
                       size_t chunk = kExportReadChunk);

}  // namespace wb
