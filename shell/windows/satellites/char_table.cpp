#include "shell/windows/satellites/char_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/pane_helpers.h"
#include "foundation/pane_output.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

Window hAscii = 0;
Pane hAsciiList = nullptr, hAsciiEdit = nullptr, hAsciiReUtf8 = nullptr;

namespace {

p::WindowHost& host() { return p::window_host(); }

constexpr const char* kControlNames[32] = {
    "Null character",      "Start of Header",       "Start of Text",       "End of Text",
    "End of Transmission", "Enquiry",               "Acknowledgment",      "Bell (\\a)",
    "Backspace (\\b)",     "Horizontal Tab (\\t)",  "Line feed (\\n)",     "Vertical Tab (\\v)",
    "Form feed (\\f)",     "Carriage return (\\r)", "Shift Out",           "Shift In",
    "Data Link Escape",    "Device Control 1",      "Device Control 2",    "Device Control 3",
    "Device Control 4",    "Negative Acknowledgement", "Synchronous Idle", "End of Trans. Block",
    "Cancel",              "End of Medium",         "Substitute",          "Escape (\\e)",
    "File Separator",      "Group Separator",       "Record Separator",    "Unit Separator"};

void append_code(int code) {
  if (!hAsciiEdit) return;
  hAsciiEdit->set_selection({-1, -1});
  hAsciiEdit->replace_selection(cp1251::to_utf16(std::to_string(code) + " "), true);
}

// The list lines the selection touches, in order.
std::vector<int> selected_codes() {
  std::vector<int> codes;
  if (!hAsciiList) return codes;
  const p::CHARRANGE sel = hAsciiList->get_selection();
  const long first = hAsciiList->line_from_char(sel.cpMin);
  long last = hAsciiList->line_from_char(sel.cpMax);
  // A selection that ends at the start of a line does not take that line.
  if (last > first && hAsciiList->line_index(last) == sel.cpMax) --last;
  for (long l = std::max(0L, first); l <= std::min(last, 255L); ++l) codes.push_back(int(l));
  return codes;
}

void add_selected() {
  for (int code : selected_codes()) {
    if (code == 0) {
      p::message_box(hMain, u"Zero is not allowed!", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
      continue;
    }
    if (code == 32)
      p::message_box(hMain,
                     u"Parsing space (code 32) means \"sentence mode\" (consecutive words will be treated as one "
                     u"token).\r\nYou must AVER_LEN in settings.txt to 50 or more, otherwise the program will "
                     u"crash!\r\nAlso uncheck Noneng suggest and Spell check (very slow and useless for sentences).",
                     u"WARNING!", p::MB_OK);
    append_code(code);
  }
}

void init_dialog(Window w) {
  hAscii = w;
  host().set_item_text(w, p::kWindowTitle, u"ASCII table");
  hAsciiEdit = WB_GetDlgItem(w, kAsciiEdit, "IDC_ASCII_EDIT") ? host().item_pane(w, kAsciiEdit) : nullptr;
  hAsciiList = WB_GetDlgItem(w, kAsciiList, "IDC_ASCII_LIST") ? host().item_pane(w, kAsciiList) : nullptr;
  hAsciiReUtf8 = WB_GetDlgItem(w, kAsciiUtf8, "IDC_ASCII_RE_UTF8") ? host().item_pane(w, kAsciiUtf8) : nullptr;
  if (hAsciiList) {
    std::u16string list;
    for (int code = 0; code < 256; ++code) {
      list += cp1251::to_utf16(ascii_item(code));
      if (code < 255) list += u'\r';
    }
    p::set_event_mask(hAsciiList, p::ENM_MOUSEEVENTS);
    hAsciiList->set_text(list);
    hAsciiList->set_read_only(true);
  }
  if (hAsciiReUtf8) {
    p::set_event_mask(hAsciiReUtf8, p::ENM_PROTECTED);
    hAsciiReUtf8->set_text(utf8_table());
    hAsciiReUtf8->v_scroll(p::SB_TOP);
  }
  host().set_item_text(w, kAsciiCount, u"count: 1920");
}

void close_window(Window w) {
  host().destroy_window(w);
  hAscii = 0;
}

std::intptr_t ascii_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t lp) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_NOTIFY: {
      const auto* n = reinterpret_cast<const p::PaneNotice*>(lp);
      constexpr unsigned kDoubleClick = 0x0203;
      if (n && n->id == kAsciiList && n->notification && n->notification->code == p::EN_MSGFILTER &&
          n->notification->message == kDoubleClick && hAsciiList) {
        const long line = hAsciiList->line_from_char(hAsciiList->get_selection().cpMin);
        if (line >= 0 && line < 256) append_code(int(line));
      }
      return 0;
    }
    case p::WM_COMMAND:
      if (unsigned(wp >> 16) != 0) return 0;
      switch (int(wp & 0xFFFF)) {
        case kAsciiAdd: add_selected(); return 0;
        case kAsciiClear:
          if (hAsciiEdit) hAsciiEdit->set_text(u"");
          return 0;
        case kAsciiOk: close_window(w); return 0;
        case kAsciiCancel: close_window(w); return 1;
        default: return 0;
      }
    case p::WM_CLOSE: close_window(w); return 1;
    case p::WM_DESTROY:
      hAsciiList = hAsciiEdit = hAsciiReUtf8 = nullptr;
      if (hAscii == w) hAscii = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

std::string ascii_item(int code) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "(%X)  %i  ", unsigned(code), code);
  std::string item = prefix;
  if (code < 32) return item + kControlNames[code];
  if (code == 127) return item + "Delete";
  item += char(code);
  item += ' ';
  return item;
}

std::u16string utf8_table() {
  std::u16string out;
  char hex[16];
  for (int lead = 0xC2; lead <= 0xDF; ++lead)
    for (int tail = 0x80; tail <= 0xBF; ++tail) {
      std::snprintf(hex, sizeof hex, "%02X %02X  ", unsigned(lead), unsigned(tail));
      out += cp1251::to_utf16(hex);
      out += u' ';
      out += char16_t(((lead & 0x1F) << 6) | (tail & 0x3F));
      out += u"\r\n";
    }
  return out;
}

p::DialogTemplate char_table_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kAsciiDialog;
  t.cx = 453;
  t.cy = 322;
  t.style = p::kDialogCaption;
  t.items = {
      {kAsciiList, K::pane, u"", 7, 7, 127, 307},
      {-1, K::label, u"Select one or more characters from the list and click Add.\r\nClick OK when done.", 141, 8,
       201, 23},
      {kAsciiAdd, K::button, u"Add ->", 141, 47, 40, 14},
      {kAsciiClear, K::button, u"Clear", 141, 65, 40, 14},
      {kAsciiEdit, K::pane, u"", 186, 47, 174, 32},
      {kAsciiOk, K::default_button, u"OK", 220, 83, 40, 14},
      {kAsciiCancel, K::button, u"Cancel", 269, 83, 40, 14},
      {-2, K::label, u"UTF-8 character table", 365, 8, 71, 8},
      {kAsciiUtf8, K::pane, u"", 364, 20, 82, 282},
      {kAsciiCount, K::label, u"Static", 366, 307, 80, 8},
  };
  return t;
}

Window open_char_table() {
  if (hAscii == 0 || !host().is_window(hAscii)) {
    hAscii = host().create_dialog(char_table_template(), ascii_proc);
    if (hAscii == 0) return 0;
  }
  host().show_window(hAscii, p::SW_SHOW);
  return hAscii;
}

void reset_char_table_state() {
  hAscii = 0;
  hAsciiList = hAsciiEdit = hAsciiReUtf8 = nullptr;
}

}  // namespace wb
