// The RTF reader and writer. Any input reads without a crash into runs that
// cover the text in order, complete exactly when there is no error; and what
// the writer makes of a document reads back to the same text and formats,
// both for the document just read and for one built from the raw bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/rich_pane.h"
#include "platform/rtf.h"

using namespace wb;
using namespace wb::platform;

namespace {

// What the writer keeps of a format: the effects it writes, the colour
// unless automatic, a positive height and the offset.
PaneCharFmt kept(const CharFormat& f) {
  PaneCharFmt p;
  p.effects = f.effects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED | CFE_AUTOCOLOR);
  p.color = (f.effects & CFE_AUTOCOLOR) ? 0 : (f.color & 0xFFFFFF);
  p.height = f.height > 0 ? f.height : 0;
  p.offset = f.offset;
  return p;
}

void check_cover(const rtf::Document& d, std::string_view in) {
  long at = 0;
  for (const FormatRun& r : d.runs) {
    fuzz::check(r.start == at, "runs follow each other", in);
    fuzz::check(r.length > 0, "no empty run", in);
    at += r.length;
  }
  fuzz::check(at == long(d.text.size()), "runs cover the text", in);
}

// The format of every position.
std::vector<PaneCharFmt> formats(const rtf::Document& d) {
  std::vector<PaneCharFmt> out;
  for (const FormatRun& r : d.runs)
    for (long i = 0; i < r.length; ++i) out.push_back(kept(r.format));
  return out;
}

void check_round_trip(const rtf::Document& d, std::string_view in) {
  const std::string out = rtf::write(d);
  fuzz::check(rtf::looks_like_rtf(out), "the writer writes RTF", in);
  const rtf::ReadResult back = rtf::read(out);
  fuzz::check(back.complete && back.error.empty(), "written RTF reads completely", out);
  std::u16string text = d.text;  // a NUL is written, and read, as a blank
  std::replace(text.begin(), text.end(), char16_t(0), u' ');
  fuzz::check(back.doc.text == text, "written text reads back", out);
  check_cover(back.doc, out);
  fuzz::check(formats(back.doc) == formats(d), "written formats read back", out);
}

// A document from raw bytes: units from byte pairs (breaks as one '\r'),
// formats from the following bytes.
rtf::Document built(std::string_view in) {
  rtf::Document d;
  size_t i = 0;
  auto byte = [&]() -> unsigned { return i < in.size() ? static_cast<unsigned char>(in[i++]) : 0u; };
  const size_t units = byte() % 64;
  for (size_t k = 0; k < units && i < in.size(); ++k) {
    char16_t u = char16_t(byte() | byte() << 8);
    if (u == u'\n') u = u'\r';
    d.text.push_back(u);
  }
  long at = 0;
  while (at < long(d.text.size())) {
    long len = 1 + long(byte() % 8);
    if (at + len > long(d.text.size())) len = long(d.text.size()) - at;
    CharFormat f;
    f.mask = kAllCharFormatMask;
    f.effects = byte() & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED);
    if (byte() & 1) f.effects |= CFE_AUTOCOLOR;
    f.color = COLORREF(byte() | byte() << 8 | byte() << 16);
    f.height = long(byte() % 4) * 20 * 10;  // 0, 20, 40 or 60 points
    f.offset = (long(byte() % 5) - 2) * 30;
    d.runs.push_back({at, len, f});
    at += len;
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const rtf::ReadResult r = rtf::read(in);
  fuzz::check(r.complete == r.error.empty(), "complete exactly when there is no error", in);
  check_cover(r.doc, in);
  check_round_trip(r.doc, in);
  check_round_trip(built(in), in);
  return 0;
}
