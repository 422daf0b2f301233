// Turning input into text lines: files (with encoding detection) and
// standard input. Detection order for a file: a forced encoding (-enc), a byte-order mark, then the charset detector
// (uchardet, plus our own test for UTF-16 without a mark) with a strict
// UTF-8 test for what it cannot tell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/file_reading.h"

namespace wb::murcli {

enum class Encoding { ansi, utf8, utf16le, utf16be };

// The byte-order mark's encoding; ANSI without one.
Encoding GetStreamEncoding(std::string_view bytes);

struct Detection {
  Encoding by_mark = Encoding::ansi;    // from the byte-order mark
  Encoding detected = Encoding::ansi;   // chosen by detection
  int code_page = 0;                    // detector's Windows code page; -1 not recognised or too short to tell, 0 not run
};
Detection DetectEncoding(std::string_view bytes, bool use_detector);

// The detector alone: a Windows code page number, or -1 when it cannot
// tell. 1200 and 1201 are UTF-16 without a mark (little, big endian).
int detect_code_page(std::string_view bytes);

// At least one byte of 0x80 or more, and every sequence well-formed to the
// very end.
bool IsValidUtf8(std::string_view bytes);

// Bytes in an encoding; a byte-order mark of that encoding is skipped.
std::u16string decode_bytes(std::string_view bytes, Encoding e);
// Bytes without a mark in the ANSI code page (the locale's). Where that is
// UTF-8, bytes that are no UTF-8 are read in the code page the detector
// found (detected_code_page; 0 runs the detector on more than a few words)
// or else Windows-1251; when the detector finds UTF-8, as UTF-8 (the stray
// bytes lost).
std::u16string decode_ansi(std::string_view bytes, int detected_code_page);

// What the reader is told by the options.
struct InputEncoding {
  bool given = false;        // -enc
  Encoding forced = Encoding::ansi;
  bool webvtt = false;       // subtitle mode with WebVTT: UTF-8
};

enum class ReadStatus { ok, unreadable, not_text };

// One file's text, decoded. The file is read through the checked read of
// file_reading.h (a regular file of at most kTextFileLimit bytes); any
// problem there is unreadable, and problem tells which.
ReadStatus ReadInputFile(const std::string& path, const InputEncoding& enc, std::u16string& text,
                         FileProblem* problem = nullptr);
// All of standard input's bytes, decoded (no detector: mark or ANSI).
ReadStatus decode_stdin_bytes(std::string_view bytes, const InputEncoding& enc, std::u16string& text);

// Text with NUL characters or many control characters is binary data.
bool looks_binary(std::u16string_view text);

}  // namespace wb::murcli
