/*
 * Keeps clipboard blocks in memory by format number and converts between text formats when one is
 * asked for that is not stored. Reading, emptying and setting need a successful open() first;
 * put() stands for another program and needs none. Each change raises the sequence number and
 * settles whether the content counts as our own.
 */
#include "platform/clipboard.h"

#include <algorithm>

#include "text/cp1251.h"

namespace wb::platform {
namespace {
Clipboard* g_clipboard = nullptr;
bool is_text_format(unsigned f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }
}  // namespace

std::string block_text_a(std::string_view block) {
  size_t nul = block.find('\0');
  return std::string(block.substr(0, nul));
}

std::u16string block_text_w(std::string_view block) {
  // An odd last byte is ignored, as it cannot form a UTF-16 unit.
  std::u16string out(block.size() / 2, u'\0');
  size_t n = 0;
  for (; n < out.size(); ++n) {
    // The casts to unsigned bytes prevent sign extension, which would spoil the high byte.
    const char16_t c = char16_t(std::uint8_t(block[2 * n]) | (std::uint8_t(block[2 * n + 1]) << 8));
    if (c == 0) break;
    out[n] = c;
  }
  out.resize(n);
  return out;
}

std::string make_block_a(std::string_view text, size_t min_bytes) {
  std::string b(text);
  std::replace(b.begin(), b.end(), '\0', ' ');
  // One byte beyond the text is kept for the NUL, even when min_bytes is smaller.
  b.resize(std::max(text.size() + 1, min_bytes), '\0');
  return b;
}

std::string make_block_w(std::u16string_view text, size_t min_bytes) {
  // Two bytes a unit and two for the NUL: "ab" takes 6 bytes.
  std::string b(std::max(text.size() * 2 + 2, min_bytes), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i] == 0 ? u' ' : text[i];
    b[2 * i] = char(c & 0xFF);
    b[2 * i + 1] = char(c >> 8);
  }
  return b;
}

bool MemoryClipboard::open(Window owner) {
  // A second open fails even for the same owner until close() is called.
  if (held_ || open_) return false;
  open_ = true;
  owner_ = owner;
  ++opens_;
  return true;
}

void MemoryClipboard::close() {
  open_ = false;
  owner_ = 0;
}

bool MemoryClipboard::empty() {
  if (!open_) return false;
  data_.clear();
  ++sequence_;
  own_ = true;
  return true;
}

bool MemoryClipboard::is_format_available(unsigned format) {
  if (data_.count(format)) return true;
  if (!is_text_format(format)) return false;
  // One stored text format is enough, since the others can be made from it.
  for (auto& [f, b] : data_)
    if (is_text_format(f)) return true;
  return false;
}

bool MemoryClipboard::set_data(unsigned format, std::string block) {
  if (!open_) return false;
  put(format, std::move(block));
  // Must follow put(), which marks the content as another program's.
  own_ = true;
  return true;
}

void MemoryClipboard::put(unsigned format, std::string block) {
  data_[format] = std::move(block);
  ++sequence_;
  own_ = false;
}

std::optional<std::string> MemoryClipboard::stored_or_converted(unsigned format) const {
  // A block stored in the wanted format is returned unchanged; conversion is only the fallback.
  if (auto it = data_.find(format); it != data_.end()) return it->second;
  if (!is_text_format(format)) return std::nullopt;
  auto w = data_.find(CF_UNICODETEXT);
  auto a = data_.find(CF_TEXT);
  if (a == data_.end()) a = data_.find(CF_OEMTEXT);  // no OEM code page is modelled
  if (format == CF_UNICODETEXT) {
    if (a == data_.end()) return std::nullopt;
    return make_block_w(cp1251::to_utf16(block_text_a(a->second)));
  }
  // CF_TEXT and CF_OEMTEXT stand in for each other byte for byte, and this is preferred to
  // converting from UTF-16, which can lose characters that 1251 lacks.
  if (a != data_.end()) return a->second;
  if (w == data_.end()) return std::nullopt;
  return make_block_a(cp1251::from_utf16(block_text_w(w->second)));
}

std::optional<std::string> MemoryClipboard::get_data(unsigned format) {
  if (!open_) return std::nullopt;
  return stored_or_converted(format);
}

void MemoryClipboard::reset() {
  data_.clear();
  held_ = open_ = own_ = false;
  owner_ = 0;
  opens_ = 0;
}

MemoryClipboard& default_clipboard() {
  static MemoryClipboard c;
  return c;
}

Clipboard& clipboard() { return g_clipboard ? *g_clipboard : default_clipboard(); }
void set_clipboard(Clipboard* c) { g_clipboard = c; }

}  // namespace wb::platform
