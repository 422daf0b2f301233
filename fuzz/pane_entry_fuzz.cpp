// Text that comes into a pane from another program: through the clipboard
// (a copy read back as Ctrl+V, the capture and the "Paste" button read it)
// and as a drop. The input's bytes after the first are UTF-16 units, lone
// surrogates and NULs included; the first picks where the text goes (0xFF
// with U+FEFF first: the text grown past 160 KB, a few times a run).
// Whatever comes in:
// - the clipboard gives the whole text back, a NUL a blank, in both text
//   formats, one 1251 byte per unit;
// - the pane holds the text with its breaks made one and its NULs blanks,
//   its 8-bit copy (what the analysis reads) holds no NUL and one byte a
//   position;
// - one undo gives the text before, one redo the text after.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <optional>

#include "fuzz/fuzz_support.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"

using namespace wb;
using namespace wb::platform;

namespace {

// The size a grown text reaches, and how many grown texts a process runs:
// under the fuzzer's instrumentation every pass over a large text is slow
// (an 8 MB copy, which the pane tests paste, takes seconds), and inputs
// that grow would soon take most of the time.
constexpr size_t kLargeBytes = 160u << 10;
constexpr int kLargeRuns = 32;

std::string_view as_bytes(std::u16string_view t) {
  return {reinterpret_cast<const char*>(t.data()), t.size() * sizeof(char16_t)};
}

// What a pane keeps of incoming text: one break for CR LF, CR and LF, a
// blank for a NUL.
std::u16string kept(std::u16string_view in) {
  std::u16string out;
  for (size_t i = 0; i < in.size(); ++i) {
    char16_t c = in[i];
    if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') ++i;
    if (c == u'\n') c = u'\r';
    if (c == 0) c = u' ';
    out += c;
  }
  return out;
}

std::u16string without_nul(std::u16string t) {
  for (char16_t& c : t)
    if (c == 0) c = u' ';
  return t;
}

// The clipboard as another program fills it and the program reads it.
std::u16string through_clipboard(std::u16string_view text) {
  MemoryClipboard clip;
  clip.put_text_w(text);
  fuzz::check(clip.open(0), "the clipboard opens");
  const std::optional<std::string> wide = clip.get_data(CF_UNICODETEXT);
  const std::optional<std::string> narrow = clip.get_data(CF_TEXT);
  clip.close();
  fuzz::check(wide && narrow, "both text formats are offered");
  const std::u16string read = block_text_w(*wide);
  fuzz::check(read == without_nul(std::u16string(text)), "the whole text comes back, a NUL a blank", as_bytes(text));
  fuzz::check(block_text_a(*narrow).size() == text.size(), "the 1251 form has a byte a unit", as_bytes(text));
  return read;
}

// The text into a pane that holds `before`, over [from, to): pasted, or
// dropped (one group, as a drop is).
void into_pane(std::u16string_view before, std::u16string_view text, long from, long to, bool dropped) {
  MemoryRichPane pane;
  pane.set_text_limit(0);  // no limit: what the window sets
  pane.set_text(before);
  const std::u16string old = pane.get_text();
  from = std::min(from, long(old.size()));
  to = std::min(std::max(to, from), long(old.size()));
  pane.set_selection({from, to});
  if (dropped) pane.begin_undo_group();
  fuzz::check(pane.type_text(text, false), "the text goes in", as_bytes(text));
  if (dropped) pane.end_undo_group();
  const std::u16string after = old.substr(0, size_t(from)) + kept(text) + old.substr(size_t(to));
  fuzz::check(pane.get_text() == after, "the pane holds the text as it keeps it", as_bytes(text));
  const std::string ansi = get_text_a(&pane);
  fuzz::check(ansi.size() == size_t(pane.text_length()), "the 8-bit copy has a byte a position", as_bytes(text));
  fuzz::check(ansi.find('\0') == std::string::npos, "the 8-bit copy holds no NUL", as_bytes(text));
  if (after == old) return;
  fuzz::check(pane.undo(), "the paste can be undone", as_bytes(text));
  fuzz::check(pane.get_text() == old, "one undo gives the text before", as_bytes(text));
  fuzz::check(pane.redo() && pane.get_text() == after, "one redo gives it again", as_bytes(text));
}

// A large copy: the text (its first unit, U+FEFF, the mark that asks for
// it) repeated, through the clipboard's wide form into a pane, with the
// checks that pass over it once.
void large(std::u16string_view piece) {
  std::u16string text(piece);
  while (text.size() * sizeof(char16_t) < kLargeBytes) text += text;
  MemoryClipboard clip;
  clip.put_text_w(text);
  fuzz::check(clip.open(0), "the clipboard opens");
  const std::optional<std::string> wide = clip.get_data(CF_UNICODETEXT);
  clip.close();
  const std::u16string read = block_text_w(*wide);
  fuzz::check(read.size() == text.size(), "the whole large text comes back", as_bytes(piece));
  MemoryRichPane pane;
  pane.set_text_limit(0);
  fuzz::check(pane.type_text(read, false), "the large text goes in", as_bytes(piece));
  const std::string ansi = get_text_a(&pane);
  fuzz::check(ansi.size() == size_t(pane.text_length()) && ansi.size() > text.size() / 2,
              "the 8-bit copy of the large text has a byte a position", as_bytes(piece));
  fuzz::check(std::memchr(ansi.data(), 0, ansi.size()) == nullptr, "the 8-bit copy holds no NUL", as_bytes(piece));
  fuzz::check(pane.undo() && pane.text_length() == 0, "one undo takes the large text out", as_bytes(piece));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text += char16_t(data[i] | (data[i + 1] << 8));
  static int large_runs = 0;
  if (mode == 0xFF && text.size() > 1 && text[0] == 0xFEFF && large_runs < kLargeRuns) {
    ++large_runs;
    large(text);
    return 0;
  }
  const std::u16string read = through_clipboard(text);
  const std::u16string before(u"Преди\r\nтекст\0а\xD800", 15);
  const std::u16string cut = before.substr(0, size_t(mode & 0x7) * 3);
  into_pane(cut, read, long(mode >> 3 & 0x3), long(mode >> 5 & 0x7), mode & 1);
  into_pane(before, text, long(mode & 0x3), long(mode >> 2 & 0x3) + 2, (mode & 0x40) != 0);
  return 0;
}
