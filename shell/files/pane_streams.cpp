/*
 * Carries whole texts between stdio files, memory blocks and panes, and writes the batch run's
 * output lines. The plain-text loaders gather all bytes first, blank the NULs and then set the
 * pane in one call; the RTF savers build the pane's whole RTF before copying or writing it in
 * chunks. The string streams share gl_stream_RE and gl_stream_bottom, through which the progress
 * display finds its dialog and its starting point. The output functions differ only in file,
 * encoding and flushing, and share two helpers.
 */
#include "shell/files/pane_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/text/entry_text.h"
#include "foundation/common.h"
#include "text/cp1251.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/rtf.h"
#include "platform/status_label.h"
#include "base/pane_helpers.h"

namespace wb {
namespace p = platform;

Pane gl_stream_RE = nullptr;
// Positions are measured by subtracting this pointer, so while set it must point into the same
// buffer as the text being streamed.
const char* gl_stream_bottom = nullptr;
char bF128[128];
std::FILE* fl_output = nullptr;
std::FILE* fl_output_bg = nullptr;

namespace {

void show_progress(std::size_t count) {
  if (!gl_stream_bottom || !gl_stream_RE) return;
  format_into(bF128, sizeof bF128, "%zu", count);
  p::Window w = p::dialog_items().dialog_of(gl_stream_RE);
  p::status_labels().set_text(w, p::kWindowTitle, cp1251::to_utf16(bF128));
}

// Sets *failed on an error but never clears it, so the caller starts it at false. What was read
// before the error is still returned.
std::string read_rest(std::FILE* f, bool* failed) {
  std::string out;
  char buf[kStreamChunk];
  for (;;) {
    std::size_t n = std::fread(buf, 1, sizeof buf, f);
    out.append(buf, n);
    // Tested before the end check, because a failed read can also return 0 bytes and would pass
    // for the end of the file.
    if (std::ferror(f)) {
      *failed = true;
      // The error mark is sticky; clearing it lets the caller go on using the file.
      std::clearerr(f);
      break;
    }
    if (n == 0) break;
  }
  return out;
}

void put_breaks(std::FILE* f, int count, bool wide) {
  // The cast wraps the count: 256 writes no break and -1 writes 255.
  for (unsigned i = 0; i < unsigned(std::uint8_t(count)); ++i) {
    if (wide)
      std::fwrite(u"\r\n", 2, 2, f);
    else
      std::fwrite("\r\n", 1, 2, f);
    std::fflush(f);
  }
}

void output_a(std::FILE* f, const char* text, int count, bool flush_text) {
  if (!f) return;
  if (text) std::fwrite(text, 1, std::strlen(text), f);
  if (flush_text) std::fflush(f);
  put_breaks(f, count, false);
}

void output_w(std::FILE* f, const char16_t* text, int count, bool flush_text) {
  if (!f) return;
  if (text) {
    std::u16string_view t(text);
    std::string bytes;  // little-endian units, as the files hold them
    bytes.reserve(t.size() * 2);
    for (char16_t u : t) {
      // Low byte first whatever the machine's own order: U+0416 becomes 16 04.
      bytes += char(u & 0xFF);
      bytes += char(u >> 8);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
  }
  if (flush_text) std::fflush(f);
  put_breaks(f, count, true);
}

}  // namespace

void nul_as_blank(std::string& bytes) { std::replace(bytes.begin(), bytes.end(), '\0', ' '); }
void nul_as_blank(std::u16string& text) { std::replace(text.begin(), text.end(), u'\0', u' '); }

void StreamFileIntoRichEdit(std::FILE* f, Pane pane) {
  if (!f || !pane) return;
  bool failed = false;
  std::string text = read_rest(f, &failed);
  if (failed) p::message_box(0, u"EditStreamCallbackIn fread failed", u"Oops!", p::MB_OK | p::MB_ICONERROR);
  StreamBytesIntoRichEdit(std::move(text), pane);
}

// The text is taken by value, so blanking the NULs never touches the caller's bytes.
void StreamBytesIntoRichEdit(std::string bytes, Pane pane) {
  if (!pane) return;
  nul_as_blank(bytes);
  p::set_text_ex_a(pane, bytes, p::ST_DEFAULT, p::CP_ACP);
}

void StreamRtfStringIntoRichEdit(std::string_view rtf, Pane pane) {
  if (!pane) return;
  gl_stream_RE = pane;
  // This loop only reports progress; the text is parsed afterwards in one call. For 10000 bytes
  // the steps are 4096, 8192 and 10000.
  for (std::size_t done = 0; done < rtf.size();) {
    done += std::min(kStreamChunk, rtf.size() - done);
    // A text that starts 8192 bytes past gl_stream_bottom shows 12288 after its first full chunk.
    show_progress(gl_stream_bottom ? std::size_t(rtf.data() - gl_stream_bottom) + done : done);
  }
  p::rtf::ReadResult r = p::rtf::stream_in(*pane, rtf);
  if (!r.complete) say_rtf_damaged(r.error);
}

void say_rtf_damaged(std::string_view error) {
  std::u16string msg = u"The RTF text is damaged (" + cp1251::to_utf16(error) + u"); what could be read is shown.";
  p::message_box(0, msg, u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

void StreamRtfStringIntoRichEdit(const char* rtf, Pane pane) {
  // A null pointer becomes an empty text, which still goes through the stream-in.
  StreamRtfStringIntoRichEdit(rtf ? std::string_view(rtf) : std::string_view(), pane);
}

void StreamSaveRtf(std::FILE* f, Pane pane) {
  if (!f || !pane) return;
  std::string out = p::rtf::stream_out(*pane);
  for (std::size_t at = 0; at < out.size(); at += kStreamChunk) {
    std::size_t n = std::min(kStreamChunk, out.size() - at);
    std::fwrite(out.data() + at, 1, n, f);
    if (std::ferror(f)) {
      p::message_box(hMain, u"EditStreamCallbackSaveRtf fwrite failed", u"Oops!", p::MB_OK | p::MB_ICONERROR);
      return;
    }
    std::fflush(f);
  }
}

// Builds the full RTF just to measure it. The size is added, so the caller sets the counter
// beforehand and can sum several panes. It leaves out the closing NUL: StreamRichEditInfoString
// needs a capacity one larger to store everything.
void StreamCheckSize(int* counter, Pane pane) {
  if (!counter || !pane) return;
  *counter += int(p::rtf::stream_out(*pane).size());
}

std::size_t StreamRichEditInfoString(char* out, std::size_t capacity, Pane pane) {
  if (!out || capacity == 0) return 0;
  // Set before the pane is checked, so that a missing pane still leaves a terminated, empty
  // string.
  out[0] = 0;
  if (!pane) return 0;
  gl_stream_RE = pane;
  std::string rtf = p::rtf::stream_out(*pane);
  // One byte is held back for the NUL: 250 bytes of RTF with a capacity of 100 store 99, and
  // out[99] ends the string.
  std::size_t n = std::min(rtf.size(), capacity - 1);
  for (std::size_t at = 0; at < n; at += kStreamChunk) {
    show_progress(gl_stream_bottom ? std::size_t(out + at - gl_stream_bottom) : at);
    std::memcpy(out + at, rtf.data() + at, std::min(kStreamChunk, n - at));
  }
  out[n] = 0;
  return n;
}

int LoadFileToRe(const char16_t* path, Pane pane) {
  if (!path) return 0;
  // Made when missing, never waited on; one that is no regular file is
  // named by the open.
  std::FILE* f = p::open_own_file_made(cp1251::utf16_to_utf8(path));
  if (!f) {
    // Saved at once, as later calls may overwrite errno.
    int err = errno;
    // The open has already named a file of the wrong kind, so no second box follows.
    if (err == EINVAL) return 0;
    format_glMsgW(u"Cannot open %ls, reason: %s, (errno = %d).", path,
                  cp1251::to_utf16(cp1251::from_utf8(std::strerror(err))).c_str(), err);
    p::message_box(hMain, glMsgW, u"Oops!", p::MB_OK | p::MB_ICONERROR);
    return 0;
  }
  std::rewind(f);
  bool failed = false;
  std::string bytes = read_rest(f, &failed);
  nul_as_blank(bytes);
  std::u16string text = cp1251::to_utf16(bytes);
  ReplaceAChars(text);
  WideToREdef(pane, text);
  closefilew(f, path);
  return 1;
}

int LoadOpenedFileToRe(std::FILE* f, Pane pane) {
  if (!f) return 1;
  bool failed = false;
  std::string bytes = read_rest(f, &failed);
  nul_as_blank(bytes);
  ACPtoREdef(pane, bytes);
  return 1;
}

void FileInMemoryToRichEdit(std::string_view block, Pane length_pane) {
  // Stops at the first of two adjacent NULs. A single NUL at the very end of the block has no
  // partner and is counted as text.
  std::size_t len = 0;
  while (len < block.size() && !(block[len] == 0 && len + 1 < block.size() && block[len + 1] == 0)) ++len;
  // The pane's length is taken with each break as two characters, to compare with CR LF pairs in
  // the block.
  if (p::get_text_length_ex(length_pane, p::GTL_USECRLF, p::CP_ACP) >= long(len)) return;
  std::string copy(block.substr(0, len));
  // For example, "a", NUL, LF, "b" becomes "a", CR, LF, "b", which keeps the line break a plain
  // blank would spoil.
  for (std::size_t i = 0; i < copy.size(); ++i)
    if (copy[i] == 0) copy[i] = (i + 1 < copy.size() && copy[i + 1] == '\n') ? '\r' : ' ';
  std::u16string text = cp1251::to_utf16(copy);
  ReplaceAChars(text);
  WideToREdef(hAddReDictionary, text);
}

void OutputTxt(const char* text, int count) { output_a(fl_output, text, count, true); }
// With a count of 0 nothing is flushed, so the text may wait in the stdio buffer until a later
// flush or the close.
void OutputTxtW(const char16_t* text, int count) { output_w(fl_output, text, count, false); }
void OutputTxtBg(const char* text, int count) { output_a(fl_output_bg, text, count, true); }
void OutputTxtBgW(const char16_t* text, int count) { output_w(fl_output_bg, text, count, true); }
void OutputCyr(const char* text, int count, std::FILE* f) { output_a(f, text, count, true); }

}  // namespace wb
