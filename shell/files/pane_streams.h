// Whole contents between panes, files and memory, and the output lines of
// the batch run's result files.
//
// Streams move a pane's whole content: plain 8-bit text in, RTF in and out
// (platform/rtf.h). A stream-in raises the pane's change notification when
// its event mask asks; none of them touches the mask or the focus. While
// gl_stream_bottom and gl_stream_RE are both set, a string stream shows its
// progress in chunks of kStreamChunk bytes as the title of the dialog that
// holds the pane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

inline constexpr std::size_t kStreamChunk = 4096;

extern Pane gl_stream_RE;                // the pane of the string stream under way
extern const char* gl_stream_bottom;     // start of the memory text of that stream
extern char bF128[128];                  // the progress number

// The batch run's result files, opened by the dictionary window.
extern std::FILE* fl_output;
extern std::FILE* fl_output_bg;

// A NUL read from a file becomes a blank: the pane's 8-bit copy, which the
// text run reads up to its first NUL, would no longer match its UTF-16
// copy. Every loader below does this.
void nul_as_blank(std::string& bytes);
void nul_as_blank(std::u16string& text);

// The file from its position to its end as 1251 text replaces the pane's
// content. A read error shows "EditStreamCallbackIn fread failed" and keeps
// what was read.
void StreamFileIntoRichEdit(std::FILE* f, Pane pane);
// 1251 text already read from a file replaces the pane's content, as
// StreamFileIntoRichEdit does.
void StreamBytesIntoRichEdit(std::string bytes, Pane pane);
// RTF up to its terminator replaces the pane's content; sets gl_stream_RE.
// A damaged RTF loads what could be read and says so in a box
// (say_rtf_damaged).
void StreamRtfStringIntoRichEdit(const char* rtf, Pane pane);
void StreamRtfStringIntoRichEdit(std::string_view rtf, Pane pane);
// The box of a damaged RTF text: what could be read is shown.
void say_rtf_damaged(std::string_view error);
// The pane's RTF written at the file's position; a write error shows
// "EditStreamCallbackSaveRtf fwrite failed" (owner hMain) and stops.
void StreamSaveRtf(std::FILE* f, Pane pane);
// Adds the byte count of the pane's RTF to *counter.
void StreamCheckSize(int* counter, Pane pane);
// The pane's RTF into out, NUL-terminated, cut to capacity - 1 bytes;
// sets gl_stream_RE. Returns the bytes stored.
std::size_t StreamRichEditInfoString(char* out, std::size_t capacity, Pane pane);

// The whole 8-bit file at the UTF-16 path, with the dictionary's substitute
// letters shown as their display characters, replaces the pane's text
// (undo dropped). A missing file is created empty (the user entry file
// lives on from here). 1 when loaded; 0 after the box "Cannot open %ls,
// reason: %s, (errno = %d)." when it cannot be opened.
int LoadFileToRe(const char16_t* path, Pane pane);
// The rest of an open file as 1251 text (no display letters); the file
// stays open. Always 1.
int LoadOpenedFileToRe(std::FILE* f, Pane pane);
// A block of NUL-separated lines ending in two NULs (or at the block's end)
// into hAddReDictionary, unless length_pane already holds as many
// characters as the block. A NUL before a LF becomes CR, any other a blank.
void FileInMemoryToRichEdit(std::string_view block, Pane length_pane);

// Output lines: the text (null: none), then `count` CR LF pairs (the count
// is taken as a byte, 0-255), flushing after each line break. A null file
// writes nothing.
void OutputTxt(const char* text, int count);           // fl_output, 1251, flushed after the text
void OutputTxtW(const char16_t* text, int count);      // fl_output, UTF-16, not flushed after the text
void OutputTxtBg(const char* text, int count);         // fl_output_bg, 1251
void OutputTxtBgW(const char16_t* text, int count);    // fl_output_bg, UTF-16
void OutputCyr(const char* text, int count, std::FILE* f);  // any file, 1251

}  // namespace wb
