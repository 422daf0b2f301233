// Dialog controls, the folder browser, the clipboard and the message pumps.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/common.h"
#include "foundation/pane_output.h"
#include "platform/box_title.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialog_items.h"
#include "platform/folder_chooser.h"
#include "base/pane_helpers.h"

namespace wb {
namespace p = platform;

// ------------------------------------------------------------ dialogs

p::Window WB_GetDlgItem(p::Window dialog, int control_id, const char* name) {
  p::DialogItems& items = p::dialog_items();
  p::Window h = items.get_dlg_item(dialog, control_id);
  if (h == 0) {
    // The error code is read before the message box opens, as the box's own calls could replace
    // it.
    format_into(bF256, sizeof bF256, "Creating handle of %s failed, error code: %d", name ? name : "",
                items.last_error());
    p::message_box_a(0, bF256, platform::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
  }
  return h;
}

Pane WB_GetDlgPane(p::Window dialog, int control_id, const char* name) {
  p::Window h = WB_GetDlgItem(dialog, control_id, name);
  // A missing control has already been reported by WB_GetDlgItem, so null needs no second message.
  return h ? p::dialog_items().pane_of(h) : nullptr;
}

int BrowseForFolderWToRE(p::Window owner, Pane pane) {
  std::optional<std::u16string> folder = p::folder_chooser().choose_folder(owner);
  // A pick without a file-system path (a virtual folder) is no folder.
  if (!folder || folder->empty()) return 0;
  WideToREdef(pane, *folder);
  return 1;
}

// ------------------------------------------------------------ clipboard

void CopyToClipboard(const char16_t* text) {
  if (!text || !*text) return;
  std::u16string_view t(text);
  // A text over the limit is dropped whole, not cut, and the clipboard keeps what it had. 2046
  // units and a terminator take 4094 of the block's 4096 bytes.
  if (t.size() > kClipboardMaxW) return;
  p::Clipboard& c = p::clipboard();
  if (!c.open(0)) return;
  c.empty();
  c.set_data(p::CF_UNICODETEXT, p::make_block_w(t, kClipboardBlockW));
  c.close();
}

void CopyToClipboardA(const char* text) {
  // Unlike in the wide version, an empty string passes and replaces the clipboard's contents with
  // an empty text.
  if (!text) return;
  std::string_view t(text);
  if (t.size() > kClipboardMaxA) return;
  p::Clipboard& c = p::clipboard();
  if (!c.open(0)) return;
  c.empty();
  c.set_data(p::CF_TEXT, p::make_block_a(t, kClipboardBlockA));
  c.close();
}

namespace {
// out stays untouched when the clipboard cannot be opened or gives no text, so a caller that needs
// a defined result fills it beforehand. A text that is too long makes it an empty string instead.
void read_clipboard(char* out, std::size_t capacity, bool and_empty) {
  p::Clipboard& c = p::clipboard();
  if (!c.open(0)) return;
  // Any of the three formats will do, though only CF_TEXT is fetched: Windows converts between the
  // text formats on request.
  if (c.is_format_available(p::CF_TEXT) || c.is_format_available(p::CF_OEMTEXT) ||
      c.is_format_available(p::CF_UNICODETEXT)) {
    if (auto block = c.get_data(p::CF_TEXT); block && out && capacity > 0) {
      std::string t = p::block_text_a(*block);  // never reads past the block
      // Strictly smaller, to leave room for the terminator copied along: with a capacity of 1024,
      // 1023 bytes fit and 1024 do not.
      if (t.size() < std::min(kClipboardRead, capacity))
        std::memcpy(out, t.c_str(), t.size() + 1);
      else
        out[0] = 0;
    }
  }
  // Emptying does not depend on the read: contents that are not text, or are too long for out, go
  // as well.
  if (and_empty) c.empty();
  c.close();
}
}  // namespace

void GetClipboardA(char* out, std::size_t capacity) { read_clipboard(out, capacity, false); }
void GetClipboardAAndEmpty(char* out, std::size_t capacity) { read_clipboard(out, capacity, true); }

int IsDataInClipboard(p::Window window) {
  p::Clipboard& c = p::clipboard();
  if (!c.open(window)) return 0;
  // Window 0 gives 0 even after a successful open.
  int r = window != 0 && c.is_format_available(p::CF_TEXT) ? 1 : 0;
  c.close();
  return r;
}

// ------------------------------------------------------------ message pumps

namespace {
void pump_one(p::EventPump& pump, p::Msg& msg) {
  pump.translate(msg);
  pump.dispatch(msg);
}
}  // namespace

void unfreeze(p::Msg msg) {
  p::Clock& clock = p::active_clock();
  p::EventPump& pump = p::event_pump();
  const std::uint64_t start = clock.now_us();
  // Time is checked between messages only, so a slow handler can overrun the 10 ms. An empty queue
  // costs one 50 ms sleep, which uses up the budget and ends the loop.
  while (clock.now_us() - start < kUnfreezeBudgetUs) {
    if (pump.peek(msg, true))
      pump_one(pump, msg);
    else
      clock.sleep_ms(kUnfreezeIdleSleepMs);
  }
}

void unfreeze2(p::Msg msg) {
  p::Clock& clock = p::active_clock();
  p::EventPump& pump = p::event_pump();
  // The loop tests the time before it peeks, as peek takes the message off the queue: the other
  // order could drop one undispatched when the time runs out.
  const std::uint64_t start = clock.now_us();
  while (clock.now_us() - start < kUnfreeze2BudgetUs && pump.peek(msg, true)) pump_one(pump, msg);
}

// There is no time limit, so handlers that keep posting messages keep this running.
void unfreeze3(p::Msg msg) {
  p::EventPump& pump = p::event_pump();
  while (pump.peek(msg, true)) pump_one(pump, msg);
}

}  // namespace wb
