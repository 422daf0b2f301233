// Bounded formatting into caller buffers and the shared scratch buffers,
// including a UTF-16 printf.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/common.h"
#include "foundation/detail/format_u16_directive.h"
#include "foundation/string_format.h"
#include "text/cp1251.h"

namespace wb {

// Formats text into fixed buffers or growing strings, in narrow and UTF-16 form. The narrow side
// wraps vsnprintf and turns the length it needed into the length stored: ten characters into a
// buffer of 8 return 7. The UTF-16 side walks the format itself, reading each directive into
// flags, width, precision and length, then fetching the argument of matching type. Numbers go
// through the narrow snprintf and are widened; texts are padded here, and all output passes
// through a bounded sink. The string-returning functions format again with more room when the
// first buffer is too small.
int vformat_into(char* out, size_t cap, const char* fmt, va_list ap) {
  if (!out || cap == 0) return 0;
  int n = std::vsnprintf(out, cap, fmt, ap);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return size_t(n) < cap ? n : int(cap - 1);
}

int format_into(char* out, size_t cap, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vformat_into(out, cap, fmt, ap);
  va_end(ap);
  return n;
}

int format_glMsg(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vformat_into(glMsg, sizeof glMsg, fmt, ap);
  va_end(ap);
  return n;
}

namespace {

using format_detail::Args;
using format_detail::Len;
using format_detail::Directive;

// Appends to a bounded UTF-16 buffer, dropping what does not fit.
class U16Sink {
 public:
  U16Sink(char16_t* out, size_t cap) : out_(out), cap_(cap) {}
  void put(char16_t c) {
    // One unit stays reserved for the terminator, so a capacity of 4 stores 3 units. Writing len_
    // + 1 keeps the test valid for a capacity of 0.
    if (len_ + 1 < cap_) out_[len_++] = c;
  }
  void put(std::u16string_view s) {
    for (char16_t c : s) put(c);
  }
  void pad(int n, char16_t c = u' ') {
    for (int i = 0; i < n; ++i) put(c);
  }
  // Returns the units stored, not the units the whole text needed, so a cut text cannot be told
  // from one that fits exactly. format_w has to allow for that.
  int finish() {
    if (cap_ > 0) out_[len_] = u'\0';
    return int(len_);
  }

 private:
  char16_t* out_;
  size_t cap_;
  size_t len_ = 0;
};

// Formats one numeric conversion with the narrow printf and widens it.
template <typename T>
std::u16string narrow_number(const Directive& s, const char* len_text, char conv, T value) {
  // Rebuilds the directive as a narrow format: flag '-', width 6, precision 2 and 'f' give
  // "%-6.2f". snprintf therefore does the padding, and the result goes to the sink without
  // put_text.
  std::string f = "%";
  f += s.flags;
  // A negative width or precision means none was given; zero is a real value and must be passed
  // on.
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) {
    f += '.';
    f += std::to_string(s.precision);
  }
  f += len_text;
  f += conv;
  // The first call only measures. The second needs one more byte for the terminator, which the
  // resize then removes.
  int n = std::snprintf(nullptr, 0, f.c_str(), value);
  // Zero is a normal result as well as a failure: "%.0d" with the value 0 prints nothing.
  if (n <= 0) return {};
  std::string buf(size_t(n) + 1, '\0');
  std::snprintf(buf.data(), buf.size(), f.c_str(), value);
  buf.resize(size_t(n));
  return std::u16string(buf.begin(), buf.end());  // digits and signs are ASCII
}

void put_text(U16Sink& sink, const Directive& s, std::u16string_view text) {
  // The precision cuts before the width pads: width 5 and precision 2 turn "abcd" into three
  // spaces and "ab".
  if (s.precision >= 0 && size_t(s.precision) < text.size()) text = text.substr(0, size_t(s.precision));
  int padding = s.width > int(text.size()) ? s.width - int(text.size()) : 0;
  if (!s.left) sink.pad(padding);
  sink.put(text);
  if (s.left) sink.pad(padding);
}

const char* len_text(Len len) {
  switch (len) {
    case Len::hh: return "hh";
    case Len::h: return "h";
    case Len::l: return "l";
    case Len::ll: return "ll";
    case Len::j: return "j";
    case Len::z: return "z";
    case Len::t: return "t";
    case Len::L: return "L";
    case Len::none: break;
  }
  return "";
}

// %d %i: the argument's type follows the length (hh and h are passed as int).
std::u16string signed_number(const Directive& s, char c, Args& a) {
  const char* l = len_text(s.len);
  switch (s.len) {
    case Len::l: return narrow_number(s, l, c, va_arg(a.ap, long));
    case Len::ll: return narrow_number(s, l, c, va_arg(a.ap, long long));
    case Len::j: return narrow_number(s, l, c, va_arg(a.ap, intmax_t));
    case Len::z: return narrow_number(s, l, c, va_arg(a.ap, size_t));
    case Len::t: return narrow_number(s, l, c, va_arg(a.ap, ptrdiff_t));
    case Len::hh:
    // The length text stays in the format, so snprintf does the narrowing: 300 with %hhd prints
    // 44.
    case Len::h: return narrow_number(s, l, c, va_arg(a.ap, int));
    default: return narrow_number(s, "", c, va_arg(a.ap, int));
  }
}

// %u %x %X %o.
std::u16string unsigned_number(const Directive& s, char c, Args& a) {
  const char* l = len_text(s.len);
  switch (s.len) {
    case Len::l: return narrow_number(s, l, c, va_arg(a.ap, unsigned long));
    case Len::ll: return narrow_number(s, l, c, va_arg(a.ap, unsigned long long));
    case Len::j: return narrow_number(s, l, c, va_arg(a.ap, uintmax_t));
    case Len::z: return narrow_number(s, l, c, va_arg(a.ap, size_t));
    case Len::t: return narrow_number(s, l, c, va_arg(a.ap, ptrdiff_t));
    case Len::hh:
    case Len::h: return narrow_number(s, l, c, va_arg(a.ap, unsigned));
    default: return narrow_number(s, "", c, va_arg(a.ap, unsigned));
  }
}

// %c: a UTF-16 unit, or with h a 1251 byte.
void put_char(U16Sink& sink, const Directive& s, Args& a) {
  if (s.len == Len::h) {
    char b = char(va_arg(a.ap, int));
    put_text(sink, s, cp1251::to_utf16(std::string_view(&b, 1)));
  } else {
    char16_t u = char16_t(va_arg(a.ap, int));
    put_text(sink, s, std::u16string_view(&u, 1));
  }
}

// %s %ls: a UTF-16 text; %hs %S: a 1251 text. Only what the precision lets
// through is read.
void put_string(U16Sink& sink, const Directive& s, bool narrow, Args& a) {
  if (narrow) {
    const char* t = va_arg(a.ap, const char*);
    // The placeholder goes through put_text too, so width and precision apply to it as to any
    // other text.
    if (!t) return put_text(sink, s, u"(null)");
    // With a precision, strnlen stops at that many bytes, so the text need not be terminated
    // within them.
    size_t n = s.precision >= 0 ? strnlen(t, size_t(s.precision)) : std::strlen(t);
    return put_text(sink, s, cp1251::to_utf16(std::string_view(t, n)));
  }
  const char16_t* t = va_arg(a.ap, const char16_t*);
  if (!t) return put_text(sink, s, u"(null)");
  size_t n = 0;
  while (t[n] && (s.precision < 0 || n < size_t(s.precision))) ++n;
  put_text(sink, s, std::u16string_view(t, n));
}

// One conversion; false for a character that is none.
bool put_conversion(U16Sink& sink, const Directive& s, char16_t conv, Args& a) {
  const char c = char(conv);
  switch (conv) {
    case u'd':
    case u'i': sink.put(signed_number(s, c, a)); return true;
    case u'u':
    case u'x':
    case u'X':
    case u'o': sink.put(unsigned_number(s, c, a)); return true;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
      // Only L changes the type fetched; a float argument arrives as double through the variable
      // arguments.
      if (s.len == Len::L)
        sink.put(narrow_number(s, "L", c, va_arg(a.ap, long double)));
      else
        sink.put(narrow_number(s, "", c, va_arg(a.ap, double)));
      return true;
    case u'p': sink.put(narrow_number(s, "", 'p', va_arg(a.ap, void*))); return true;
    case u'c': put_char(sink, s, a); return true;
    case u'S': put_string(sink, s, true, a); return true;
    case u's': put_string(sink, s, s.len == Len::h, a); return true;
    default: return false;
  }
}

void read_flags(const char16_t*& p, Directive& s) {
  // '0' counts as a flag here, before the width is read, so "%05d" gives flag '0' and width 5.
  for (; *p && std::u16string_view(u"-+ #0").find(*p) != std::u16string_view::npos; ++p) {
    if (*p == u'-') s.left = true;
    s.flags += char(*p);
  }
}

void read_width(const char16_t*& p, Directive& s, Args& a) {
  if (*p != u'*') {
    // The width starts negative for "not given", so the first digit has to restart it from 0: "12"
    // gives 1, then 12.
    for (; *p >= u'0' && *p <= u'9'; ++p) s.width = (s.width < 0 ? 0 : s.width) * 10 + (*p - u'0');
    return;
  }
  s.width = va_arg(a.ap, int);
  // A negative width from an argument means left alignment: -8 becomes width 8. Both marks are
  // needed, since put_text looks at left and narrow_number at flags.
  if (s.width < 0) {
    s.left = true;
    s.flags += '-';
    s.width = -s.width;
  }
  ++p;
}

void read_precision(const char16_t*& p, Directive& s, Args& a) {
  if (*p != u'.') return;
  ++p;
  // A dot without digits means precision 0, not a missing one.
  s.precision = 0;
  if (*p == u'*') {
    // A negative value is kept as it is, and the later tests then treat it as no precision.
    s.precision = va_arg(a.ap, int);
    ++p;
    return;
  }
  for (; *p >= u'0' && *p <= u'9'; ++p) s.precision = s.precision * 10 + (*p - u'0');
}

// hh h l ll j z t L, and I64 as ll.
void read_length(const char16_t*& p, Directive& s) {
  auto one_or_two = [&](Len one, Len two) {
    // Steps past the first letter, then looks for the same letter again, so "l" and "ll" share one
    // path.
    const char16_t c = *p++;
    if (*p == c) {
      ++p;
      s.len = two;
    } else {
      s.len = one;
    }
  };
  switch (*p) {
    case u'h': one_or_two(Len::h, Len::hh); break;
    case u'l': one_or_two(Len::l, Len::ll); break;
    case u'I':
      // The tests stop at the first mismatch and so do not read beyond the terminator. Without
      // "64" the pointer stays on 'I', which put_conversion refuses, and the directive is printed
      // as written.
      if (p[1] == u'6' && p[2] == u'4') {
        s.len = Len::ll;
        p += 3;
      }
      break;
    case u'j':
      s.len = Len::j;
      ++p;
      break;
    case u'z':
      s.len = Len::z;
      ++p;
      break;
    case u't':
      s.len = Len::t;
      ++p;
      break;
    case u'L':
      s.len = Len::L;
      ++p;
      break;
    default: break;
  }
}

}  // namespace

namespace format_detail {

// The order follows printf syntax and also the argument order: a '*' width is fetched first, then
// a '*' precision, and the value last. On return p stands on the conversion character, or on the
// terminator when the format is cut short.
Directive read_directive(const char16_t*& p, Args& args) {
  Directive s;
  read_flags(p, s);
  read_width(p, s, args);
  read_precision(p, s, args);
  read_length(p, s);
  return s;
}

}  // namespace format_detail

int vformat_u16(char16_t* out, size_t cap, const char16_t* fmt, va_list ap) {
  if (!out || cap == 0) return 0;
  U16Sink sink(out, cap);
  if (!fmt) return sink.finish();
  Args args;
  // The copy sits in a struct so that the helpers, taking it by reference, advance one common
  // list. The caller's ap is left where it was.
  va_copy(args.ap, ap);
  for (const char16_t* p = fmt; *p; ++p) {
    if (*p != u'%') {
      sink.put(*p);
      continue;
    }
    const char16_t* start = p++;
    if (*p == u'%') {
      sink.put(u'%');
      continue;
    }
    const Directive s = format_detail::read_directive(p, args);
    if (put_conversion(sink, s, *p, args)) continue;
    // Unknown or cut conversion: copy it as it stands.
    for (const char16_t* q = start; q <= p && *q; ++q) sink.put(*q);
    // The loop's ++p would otherwise step over the terminator, as with a format ending in "%5".
    if (!*p) break;
  }
  va_end(args.ap);
  return sink.finish();
}

int format_u16(char16_t* out, size_t cap, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vformat_u16(out, cap, fmt, ap);
  va_end(ap);
  return n;
}

int format_glMsgW(const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The capacity is in UTF-16 units; sizeof would give bytes, twice the real room.
  int n = vformat_u16(glMsgW, kGlMsgWSize, fmt, ap);
  va_end(ap);
  return n;
}

std::string vstrf(const char* fmt, va_list ap) {
  char small[512];
  va_list again;
  // The first vsnprintf uses up ap, so the second pass needs its own copy, made beforehand.
  va_copy(again, ap);
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  std::string out;
  // Up to 511 characters fit beside the terminator; 512 or more take the second pass at the exact
  // size. A formatting error leaves the result empty.
  if (n >= 0 && size_t(n) < sizeof small) {
    out.assign(small, size_t(n));
  } else if (n > 0) {
    out.resize(size_t(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(size_t(n));
  }
  va_end(again);
  return out;
}

std::string strf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = vstrf(fmt, ap);
  va_end(ap);
  return out;
}

std::u16string format_w(const char16_t* fmt, ...) {
  // The UTF-16 printf does not say the length it needed: a text that fills
  // the buffer is formatted again into a larger one.
  std::u16string out(0x2000, u'\0');
  for (;;) {
    va_list ap;
    va_start(ap, fmt);
    const int n = vformat_u16(out.data(), out.size(), fmt, ap);
    va_end(ap);
    // A full buffer may hold a cut text or an exact fit, so both are retried: 8191 units in the
    // first buffer of 8192 lead to a second pass with 16384.
    if (size_t(n) + 1 < out.size()) {
      out.resize(size_t(n));
      return out;
    }
    out.assign(out.size() * 2, u'\0');
  }
}

}  // namespace wb
