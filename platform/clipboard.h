// The system clipboard, in the shape of the Win32 calls: open (fails while
// another program holds it), empty, offer data blocks by format, close.
// Text blocks are NUL-terminated: CF_TEXT in Windows-1251, CF_UNICODETEXT as
// little-endian UTF-16. Like the system, the clipboard converts between the
// text formats on request.
//
// What this program writes (empty, set_data) is its own copy until another
// program replaces it: holds_own_copy() tells the clipboard capture, on
// every change notice, whether the change is the user's copy from elsewhere.
// It depends on what the clipboard holds, not on counting notices (one copy
// may raise several: a clearing and a setting).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/message_box.h"

namespace wb::platform {

enum : unsigned { CF_TEXT = 1, CF_BITMAP = 2, CF_OEMTEXT = 7, CF_DIB = 8, CF_UNICODETEXT = 13 };

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool open(Window owner) = 0;  // OpenClipboard
  virtual void close() = 0;             // CloseClipboard
  virtual bool empty() = 0;             // EmptyClipboard (needs it open)
  virtual bool is_format_available(unsigned format) = 0;
  // SetClipboardData: the block's bytes (needs it open).
  virtual bool set_data(unsigned format, std::string block) = 0;
  // GetClipboardData (needs it open); nothing when the format is not offered.
  virtual std::optional<std::string> get_data(unsigned format) = 0;
  virtual Window open_owner() const = 0;  // the window it was opened for
  // True while the clipboard holds what this program itself put there.
  virtual bool holds_own_copy() const = 0;
};

// Text of a block: up to its first NUL (the whole block when it has none).
std::string block_text_a(std::string_view block);
std::u16string block_text_w(std::string_view block);
// A NUL-terminated block of at least min_bytes bytes holding the text. A
// NUL inside the text (another program's text may hold one) becomes a
// blank, so that the block's text is the whole text, not what comes
// before the NUL.
std::string make_block_a(std::string_view text, size_t min_bytes = 0);
std::string make_block_w(std::u16string_view text, size_t min_bytes = 0);

class MemoryClipboard : public Clipboard {
 public:
  bool open(Window owner) override;
  void close() override;
  bool empty() override;
  bool is_format_available(unsigned format) override;
  bool set_data(unsigned format, std::string block) override;
  std::optional<std::string> get_data(unsigned format) override;
  Window open_owner() const override { return owner_; }
  bool holds_own_copy() const override { return own_; }

  // Another program holds the clipboard: every open fails.
  void set_held_by_other(bool held) { held_ = held; }
  bool is_open() const { return open_; }
  int opens() const { return opens_; }  // successful opens so far
  std::uint32_t sequence() const { return sequence_; }
  // What another program put there (no open needed); no longer our own copy.
  void put(unsigned format, std::string block);
  void put_text_w(std::u16string_view text) { put(CF_UNICODETEXT, make_block_w(text)); }
  void put_text_a(std::string_view text) { put(CF_TEXT, make_block_a(text)); }
  // What is held, as stored (no conversion, no open needed).
  const std::map<unsigned, std::string>& stored() const { return data_; }
  void reset();

 private:
  std::optional<std::string> stored_or_converted(unsigned format) const;
  std::map<unsigned, std::string> data_;
  bool held_ = false, open_ = false, own_ = false;
  Window owner_ = 0;
  int opens_ = 0;
  std::uint32_t sequence_ = 0;
};

// The installed clipboard: a process-wide MemoryClipboard until replaced.
Clipboard& clipboard();
void set_clipboard(Clipboard* c);  // nullptr restores the default
MemoryClipboard& default_clipboard();

}  // namespace wb::platform
