// File open and close with error boxes, stream size and copy, path check.
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/types.h>

#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "base/window_handles.h"

namespace wb {

// Opens, closes, measures and copies C streams, turning failures into message boxes. Names are
// converted to UTF-8 just before the file system sees them. A failed open for saving goes through
// open_check or open_checkw, which raise the fatal error, while a failed close shows a box and
// lets the program go on. The texts are built in the shared glMsg, glMsgW and bF1024 buffers and
// shown at once. gl_ct_open_files rises in make_fl and falls in closefile_NULL, so a stream from
// make_fl must be closed by that route for the count to balance.
int32_t gl_ct_open_files = 0;

namespace {

constexpr unsigned kErrorBox = platform::MB_OK | platform::MB_ICONERROR;

// The C library's error text (UTF-8 on this system) as 1251 and UTF-16.
std::string error_text_a(int err) { return cp1251::from_utf8(std::strerror(err)); }
// The reason is cut at 260 UTF-16 units, so it takes up only a bounded part of the message.
std::u16string error_text_w(int err) {
  std::u16string s = cp1251::utf8_to_utf16(std::strerror(err));
  if (s.size() > 260) s.resize(260);
  return s;
}

// Null becomes an empty string, which lets make_flw join a missing name or suffix without a test
// of its own.
std::u16string u16(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

long g_save_failures = 0;

}  // namespace

long save_failures_said() { return g_save_failures; }

// Takes the error number as an argument because converting and formatting the text may change
// errno. The failure is counted before the box appears, and a null name prints as empty.
void save_failure_box(const char* name, int err) {
  ++g_save_failures;
  format_into(bF1024, sizeof bF1024, "ERROR: Can't close the %s file, reason: %s, (errno = %d)\r\n",
              name ? name : "", error_text_a(err).c_str(), err);
  platform::message_box_a(0, bF1024, platform::kOopsTitle, kErrorBox);
}

FILE* fopen_a(const char* name, const char* mode) {
  if (!name || !mode) {
    // Setting errno here gives a caller that reports the failure a proper reason, not a stale one
    // from an earlier call.
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(cp1251::to_utf8(name).c_str(), mode);
}

FILE* fopen_w(const char16_t* name, const char* mode) {
  if (!name || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(cp1251::utf16_to_utf8(name).c_str(), mode);
}

FILE* make_fl(const char* name, const char* suffix) {
  // The whole name is kept: cutting it would create a different file.
  std::string full = std::string(name ? name : "") + (suffix ? suffix : "");
  FILE* f = open_save_stream_a(full.c_str());
  open_check(f, full.c_str());
  // open_check does not come back for a null stream, so only streams that really opened are
  // counted.
  ++gl_ct_open_files;
  return f;
}

FILE* make_flw(const char16_t* name, const char16_t* suffix) {
  std::u16string full = u16(name) + u16(suffix);
  FILE* f = open_save_stream_w(full.c_str());
  open_checkw(f, full.c_str());
  return f;
}

void open_check(FILE* f, const char* name) {
  if (f) return;
  // errno is saved first, since the formatting and conversion calls below may overwrite it.
  int err = errno;
  format_glMsg("\r\nCannot open %s, reason: %s, (errno = %d). Exiting..\r\n", name ? name : "",
               error_text_a(err).c_str(), err);
  platform::raise_fatal_a(0, glMsg, platform::kOopsTitle, -1);
}

void open_checkw(FILE* f, const char16_t* name) {
  if (f) return;
  int err = errno;
  std::u16string reason = error_text_w(err);
  format_glMsgW(u"\r\nCannot open %s, reason: %s, (errno = %d). Exiting..\r\n", name ? name : u"",
                reason.c_str(), err);
  platform::raise_fatal(0, glMsgW, platform::kOopsTitleW, -1);
}

int closefile(FILE* f, const char* name) {
  if (!f) {
    format_glMsg("fclose NULL pointer: %s", name ? name : "");
    platform::message_box_a(0, glMsg, platform::kOopsTitle, kErrorBox);
    return -1;
  }
  if (std::fclose(f) != 0) {
    save_failure_box(name, errno);
    return -1;
  }
  return 0;
}

void closefilew(FILE* f, const char16_t* name) {
  if (!f) {
    format_glMsgW(u"fclose NULL pointer: %s\r\n", name ? name : u"");
    platform::message_box(hMain, glMsgW, platform::kOopsTitleW, kErrorBox);
    return;
  }
  if (std::fclose(f) != 0) {
    int err = errno;
    std::u16string reason = error_text_w(err);
    format_glMsgW(u"ERROR: Can't close the %ls file, reason: %s, (errno = %d)\r\n", name ? name : u"",
                  reason.c_str(), err);
    platform::message_box(hMain, glMsgW, platform::kOopsTitleW, kErrorBox);
  }
}

int closefile_NULL(FILE* f, const char* name) {
  if (!f) return 0;
  // fclose releases the stream even when it fails, so the file is no longer
  // open either way and the counter follows.
  int rc = std::fclose(f);
  // Read right after fclose, before another library call can replace the reason.
  int err = errno;
  --gl_ct_open_files;
  if (rc != 0) {
    save_failure_box(name, err);
    return -1;
  }
  return gl_ct_open_files;
}

void closefile2_NULL(FILE** f, const char* name) {
  if (!f) return;
  closefile_NULL(*f, name);
  *f = nullptr;  // never leave a released stream behind
}

int64_t flsz(FILE* f) {
  if (!f) return -1;
  // The position doubles as the seek test: a pipe fails here and gives -1 before anything is
  // moved.
  off_t pos = ftello(f);
  if (pos < 0) return -1;
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  off_t size = ftello(f);
  fseeko(f, pos, SEEK_SET);
  return size;
}

int copyfile(FILE* src, FILE* dst) {
  if (!src || !dst) return -1;
  off_t pos = ftello(src);
  if (pos < 0) return -1;
  std::rewind(src);
  int rc = 0;
  char buf[1 << 16];
  // A short read means end of file or an error, and ferror tells them apart. A source of exactly
  // 65536 bytes takes a second read that returns 0, which writes nothing and ends the loop.
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, src);
    if (n > 0 && std::fwrite(buf, 1, n, dst) != n) {
      rc = -1;
      break;
    }
    if (n < sizeof buf) {
      if (std::ferror(src)) rc = -1;
      break;
    }
  }
  // Clears the end-of-file and error marks the loop left on the source; a failure is reported
  // through rc alone.
  std::clearerr(src);
  fseeko(src, pos, SEEK_SET);
  return rc;
}

int IsValidPathW(const char16_t* path, const char16_t* kind) {
  constexpr size_t kMaxCopy = 779;
  std::u16string copy;
  if (path)
    for (size_t i = 0; path[i] && i < kMaxCopy; ++i) copy.push_back(path[i]);
  // Only one trailing separator is dropped: "C:\" becomes "C:" and is refused, while "C:\dir\"
  // becomes "C:\dir" and passes. A null or empty path is refused too.
  if (!copy.empty() && is_separator(copy.back())) copy.pop_back();
  for (char16_t c : copy)
    if (is_separator(c)) return 1;
  format_glMsgW(u"\r\n%s is not a valid %s. Specify a full path and try again.\r\n", copy.c_str(),
                kind ? kind : u"");
  platform::message_box(0, glMsgW, platform::kOopsTitleW, kErrorBox);
  return 0;
}

}  // namespace wb
