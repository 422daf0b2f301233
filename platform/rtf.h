// Rich Text Format: our own reader and writer for pane contents.
//
// The writer puts a pane's text with its colours, bold, italic, underline,
// strike-out, size and offset into RTF 1 with a Windows-1251 code page and
// one Cyrillic font; what 1251 lacks goes out as \uN with a '?' fallback.
//
// The reader takes the RTF that word processors write: font tables with
// charsets (each font's charset picks the code page of its \'xx escapes),
// colour tables, \ucN / \uN with fallbacks, \'xx escapes, \binN data and the
// destinations a text reader skips (pictures, style sheets, document info,
// field instructions, any {\* ...} group). Paragraph, line, section and page
// breaks and table rows become one paragraph break each; cells become tabs;
// a NUL (raw, \'00 or \u0) becomes a blank.
// Bad input never makes it read past the end: a truncated or malformed text
// gives what could be read, with complete = false and an error that says why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_pane.h"

namespace wb::platform::rtf {

struct Document {
  std::u16string text;          // one '\r' per paragraph break
  std::vector<FormatRun> runs;  // cover the text in order
};

struct ReadResult {
  Document doc;
  bool complete = true;
  std::string error;  // empty when complete
};

// "{\rtf" (or the "{rtf" that some writers produce) at the start.
bool looks_like_rtf(std::string_view bytes);

ReadResult read(std::string_view bytes);
std::string write(const Document& doc);
std::string write(const RichPane& pane);

// EM_STREAMIN with SF_RTF: replaces the pane's whole content (undo dropped),
// caret at the start; one EN_CHANGE afterwards when the event mask asks.
ReadResult stream_in(RichPane& pane, std::string_view bytes);
// EM_STREAMOUT with SF_RTF: the pane's whole content.
inline std::string stream_out(const RichPane& pane) { return write(pane); }

}  // namespace wb::platform::rtf
