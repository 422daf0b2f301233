// Pane output, clipboard, message pumps and dialog controls.
//
// Output appends at the end of a pane and leaves it scrolled to its bottom;
// callers then colour what they appended range by range (ColorRangeOn), and a
// report section puts its heading in once, in magenta, before its first line.
// A null pane makes every pane operation do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/event_pump.h"
#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::CHARRANGE;
using platform::COLORREF;

// ------------------------------------------------------------ pane output
// Each appends the text at the end (not undoable), then `count` line breaks,
// then scrolls to the bottom. Null texts append nothing but the breaks.

void WordbenchShowMessage(Pane pane, const char* text, std::uint8_t count);        // 1251
void WordbenchShowMessageW(Pane pane, const char16_t* text, std::uint8_t count);   // UTF-16
void WordbenchShowMessageUTF8(Pane pane, const char* text, std::uint8_t count);    // UTF-8

// ------------------------------------------------------------ selections

void MoveCarret(Pane pane, long delta);  // both ends of the selection move by delta
// Caret to the end; out receives the selection (both ends at the end).
void SelectReEnd(Pane pane, CHARRANGE* out);
// Caret to the start; out receives the selection; returns its end (0).
long SelectReStart(Pane pane, CHARRANGE* out);
long GetReEndOffset(Pane pane);  // text length in positions

// ------------------------------------------------------------ report sections

inline constexpr COLORREF kHeadingMagenta = 0xFF00FF;

// Appends text with `breaks` line breaks and colours the text (not the
// breaks); returns the position where it starts.
long append_coloured(Pane pane, std::string_view text, std::uint8_t breaks, COLORREF colour,
                     bool bold);
long append_coloured_w(Pane pane, std::u16string_view text, std::uint8_t breaks, COLORREF colour,
                       bool bold);

// A report section: its heading goes in once, magenta, right before the
// first thing the section writes; a section that writes nothing shows nothing.
class PaneSection {
 public:
  PaneSection(Pane pane, std::u16string heading, bool bold = true, std::uint8_t heading_breaks = 1);
  // Makes sure the heading is there; true when this call wrote it.
  bool begin();
  // Appends one line (1251) after the heading; returns where the text starts.
  long line(std::string_view text, COLORREF colour, bool bold, std::uint8_t breaks = 1);
  bool started() const { return started_; }

 private:
  Pane pane_;
  std::u16string heading_;
  bool bold_;
  std::uint8_t breaks_;
  bool started_ = false;
};

// ------------------------------------------------------------ dialogs

// The control's handle; a missing control shows "Creating handle of %s
// failed, error code: %d" ("Oops!", error icon) and gives 0.
platform::Window WB_GetDlgItem(platform::Window dialog, int control_id, const char* name);
// The same for a control that is a pane; null (after the same box) when missing.
Pane WB_GetDlgPane(platform::Window dialog, int control_id, const char* name);

// The user picks a folder: its path replaces the pane's whole text and the
// result is 1; cancel (or a pick without a file-system path) gives 0.
int BrowseForFolderWToRE(platform::Window owner, Pane pane);

// ------------------------------------------------------------ clipboard

inline constexpr std::size_t kClipboardBlockW = 4096;  // bytes of a CopyToClipboard block
inline constexpr std::size_t kClipboardBlockA = 2048;  // bytes of a CopyToClipboardA block
inline constexpr std::size_t kClipboardMaxW = 2046;    // units CopyToClipboard takes
inline constexpr std::size_t kClipboardMaxA = 1023;    // bytes CopyToClipboardA takes
inline constexpr std::size_t kClipboardRead = 1024;    // GetClipboardA's out buffer

void CopyToClipboard(const char16_t* text);
void CopyToClipboardA(const char* text);
// out holds `capacity` bytes (1,024 as a rule); the clipboard's text is taken
// only when shorter than both 1,024 bytes and the capacity.
void GetClipboardA(char* out, std::size_t capacity = kClipboardRead);
void GetClipboardAAndEmpty(char* out, std::size_t capacity = kClipboardRead);
int IsDataInClipboard(platform::Window window);

// ------------------------------------------------------------ message pumps
// Each takes a copy of the main loop's record as scratch space.

inline constexpr std::uint64_t kUnfreezeBudgetUs = 10'000;
inline constexpr std::uint64_t kUnfreeze2BudgetUs = 20'000;
inline constexpr unsigned kUnfreezeIdleSleepMs = 50;

void unfreeze(platform::Msg msg = {});   // 10 ms; sleeps 50 ms when idle
void unfreeze2(platform::Msg msg = {});  // 20 ms or until the queue is empty
void unfreeze3(platform::Msg msg = {});  // until the queue is empty

}  // namespace wb
