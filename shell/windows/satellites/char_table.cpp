/*
 * Shows a character table dialog: a list of the 256 single-byte codes, a pane that gathers the
 * chosen codes as decimal numbers, and a pane listing the two-byte UTF-8 characters.
 * open_char_table creates the dialog once and afterwards shows the same one again. WM_INITDIALOG
 * fills the shared handles and both tables, and WM_DESTROY clears the handles. The list depends on
 * one rule: a row's index is its character code.
 */
#include "shell/windows/satellites/char_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "foundation/pane_output.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

Window hAscii = 0;
Window hAsciiList = 0;
Pane hAsciiEdit = nullptr, hAsciiReUtf8 = nullptr;

namespace {

p::WindowHost& host() { return p::window_host(); }

// Indexed directly by code 0 to 31, so the order must not change; code 127 is named in ascii_item.
constexpr const char* kControlNames[32] = {
    "Null character",      "Start of Header",       "Start of Text",       "End of Text",
    "End of Transmission", "Enquiry",               "Acknowledgment",      "Bell (\\a)",
    "Backspace (\\b)",     "Horizontal Tab (\\t)",  "Line feed (\\n)",     "Vertical Tab (\\v)",
    "Form feed (\\f)",     "Carriage return (\\r)", "Shift Out",           "Shift In",
    "Data Link Escape",    "Device Control 1",      "Device Control 2",    "Device Control 3",
    "Device Control 4",    "Negative Acknowledgement", "Synchronous Idle", "End of Trans. Block",
    "Cancel",              "End of Medium",         "Substitute",          "Escape (\\e)",
    "File Separator",      "Group Separator",       "Record Separator",    "Unit Separator"};

// Code 65 adds "65 "; the trailing space keeps it apart from the next number.
void append_code(int code) {
  if (!hAsciiEdit) return;
  hAsciiEdit->set_selection({-1, -1});
  hAsciiEdit->replace_selection(cp1251::to_utf16(std::to_string(code) + " "), true);
}

void add_selected() {
  for (int code : host().list_selection(hAscii, kAsciiList)) {
    // Only the zero is dropped; the other selected codes are still added.
    if (code == 0) {
      p::message_box(hMain, u"Zero is not allowed!", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
      continue;
    }
    // This is a warning, not a refusal: the space is added after the box closes.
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
  // Set here because create_dialog has not yet returned its handle to open_char_table while this
  // message is handled.
  hAscii = w;
  host().set_item_text(w, p::kWindowTitle, u"ASCII table");
  hAsciiEdit = WB_GetDlgItem(w, kAsciiEdit, "IDC_ASCII_EDIT") ? host().item_pane(w, kAsciiEdit) : nullptr;
  hAsciiList = WB_GetDlgItem(w, kAsciiList, "IDC_ASCII_LIST");
  hAsciiReUtf8 = WB_GetDlgItem(w, kAsciiUtf8, "IDC_ASCII_RE_UTF8") ? host().item_pane(w, kAsciiUtf8) : nullptr;
  // Rows go in from 0 to 255 without gaps. add_selected and the double-click branch use the row
  // index as the code, so sorting or skipping rows would add wrong numbers.
  if (hAsciiList)
    for (int code = 0; code < 256; ++code) host().list_add(w, kAsciiList, cp1251::to_utf16(ascii_item(code)));
  if (hAsciiReUtf8) {
    p::set_event_mask(hAsciiReUtf8, p::ENM_PROTECTED);
    hAsciiReUtf8->set_text(utf8_table());
    hAsciiReUtf8->v_scroll(p::SB_TOP);
  }
  // 30 lead bytes times 64 tail bytes in utf8_table make 1920; the text is fixed and must follow
  // those bounds.
  host().set_item_text(w, kAsciiCount, u"count: 1920");
}

void close_window(Window w) {
  host().destroy_window(w);
  hAscii = 0;
}

std::intptr_t ascii_proc(Window w, unsigned msg, std::uintptr_t wp, std::intptr_t) {
  switch (msg) {
    case p::WM_INITDIALOG: init_dialog(w); return 0;
    case p::WM_COMMAND:
      if (int(wp & 0xFFFF) == kAsciiList && unsigned(wp >> 16) == p::LBN_DBLCLK) {
        // A negative caret row means there is nothing to add.
        if (const int code = host().list_caret(w, kAsciiList); code >= 0) append_code(code);
        return 0;
      }
      // Must stand after the double-click test, whose notice code is not 0; of the rest, only
      // plain clicks go on.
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
      hAsciiList = 0;
      hAsciiEdit = hAsciiReUtf8 = nullptr;
      // Compared first, so that the end of an old window cannot clear the handle of a newer one.
      if (hAscii == w) hAscii = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

// Code 65 gives "(41)  65  A " and code 9 gives "(9)  9  " with the tab's name. From 128 up the
// byte is a 1251 character, which init_dialog converts to UTF-16.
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
  // Leads C0 and C1 are left out because they could only encode ASCII in overlong form, which
  // UTF-8 forbids.
  for (int lead = 0xC2; lead <= 0xDF; ++lead)
    for (int tail = 0x80; tail <= 0xBF; ++tail) {
      std::snprintf(hex, sizeof hex, "%02X %02X  ", unsigned(lead), unsigned(tail));
      out += cp1251::to_utf16(hex);
      out += u' ';
      // The lead gives five bits and the tail six: D0 96 becomes 0x10 << 6 | 0x16 = U+0416. The
      // largest, DF BF, is U+07FF, so one UTF-16 unit is enough.
      out += char16_t(((lead & 0x1F) << 6) | (tail & 0x3F));
      out += u"\r\n";
    }
  return out;
}

// The labels numbered -1 and -2 are never addressed; the caption "Static" is replaced by the count
// in init_dialog.
p::DialogTemplate char_table_template() {
  using K = p::ItemKind;
  p::DialogTemplate t;
  t.id = kAsciiDialog;
  t.cx = 469;
  t.cy = 322;
  t.style = p::kDialogCaption;
  // The list is wide enough for its longest name, "Negative Acknowledgement",
  // in the panes' face; the rest stands right of it.
  t.items = {
      {kAsciiList, K::list, u"", 7, 7, 143, 307},
      {-1, K::label, u"Select one or more characters from the list and click Add.\r\nClick OK when done.", 157, 8,
       201, 23},
      {kAsciiAdd, K::button, u"Add ->", 157, 47, 40, 14},
      {kAsciiClear, K::button, u"Clear", 157, 65, 40, 14},
      {kAsciiEdit, K::pane, u"", 202, 47, 174, 32, false, {}, true},
      {kAsciiOk, K::default_button, u"OK", 236, 83, 40, 14},
      {kAsciiCancel, K::button, u"Cancel", 285, 83, 40, 14},
      {-2, K::label, u"UTF-8 character table", 381, 8, 71, 8},
      {kAsciiUtf8, K::pane, u"", 380, 20, 82, 282, false, {}, true},
      {kAsciiCount, K::label, u"Static", 382, 307, 80, 8},
  };
  return t;
}

Window open_char_table() {
  // The second test catches a handle whose window no longer exists. An open window is reused, with
  // the codes gathered so far.
  if (hAscii == 0 || !host().is_window(hAscii)) {
    hAscii = host().create_dialog(char_table_template(), ascii_proc);
    if (hAscii == 0) return 0;
  }
  host().show_window(hAscii, p::SW_SHOW);
  return hAscii;
}

// Only forgets the handles; it does not destroy a window that is still open.
void reset_char_table_state() {
  hAscii = hAsciiList = 0;
  hAsciiEdit = hAsciiReUtf8 = nullptr;
}

}  // namespace wb
