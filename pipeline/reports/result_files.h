// The result files a report run over the main text writes next to the
// loaded file: the one-shot copies COPY and COPY2 (maintainer mode), the
// corrected text AUTO with its log AUTO_LOG (AUTO_SPELL), and the text with
// Latin look-alike letters made Cyrillic, OCR (AUTO_OCR).
//
// Each file is built in memory and saved whole through a temporary file
// and a rename (foundation/file_replace.h): a failed save leaves the old
// file as it was and says so in a box. The name is "<prefix>_<file name>"
// in the loaded file's folder, or "<prefix>.txt" in the start folder when
// nothing is loaded; only the last part of the loaded path is used, so a
// result never lands outside that folder.
//
// The files cover the run's tokens and the text after the last word.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/result_files.h"
#include "pipeline/run/text_run.h"

namespace wb {


// A separator as the loaded file had its line ends: each CR becomes CR LF
// (gl_0D0A) or LF (gl_0A), else stays CR.
std::string restore_line_ends(std::string_view separator);

// The word with its Latin look-alike letters made Cyrillic; unchanged when
// it holds another Latin letter or is a key of b_ocrskip.
std::string ocr_word(std::string_view word);

// The context of a corrected word for AUTO_LOG: the words from 5 tokens
// before to 5 after (within [first, end)), each after its separator except
// the first, the word itself as "|word|"; line breaks become one 0xB6.
std::string auto_log_context(const TextToken* first, const TextToken* end, const TextToken* at);

// The phase: writes the files that are asked for.
void result_files(TextRun& run);

}  // namespace wb
