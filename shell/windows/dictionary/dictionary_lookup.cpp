/*
 * Runs the analysis for a changed look-up field and keeps the user's place in it.
 * lookup_field_changed drives the rest: it may first copy the large field into the copy field and
 * rewrite the large field in place, then hands the changed pane to translate_text, which gets
 * hAddReDictionary as its report pane. Those two writes go through set_quietly, so they do not
 * come back as new changes. The two text tests touch no window.
 */
#include "shell/windows/dictionary/dictionary_lookup.h"

#include <cstdint>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/dictionary_state.h"
#include "foundation/char_classes.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

p::WindowHost& host() { return p::window_host(); }

// Sets the pane's whole text with its change notice held back, so that
// the change starts no run.
void set_quietly(Pane pane, std::u16string_view text, unsigned st_flags) {
  const std::uint32_t mask = pane->event_mask();
  pane->set_event_mask(mask & ~std::uint32_t(p::ENM_CHANGE));
  pane->set_text(text, st_flags);
  // The saved mask goes back whole, so a pane whose change notice was already off stays off.
  pane->set_event_mask(mask);
}

// The copy field shows the large field's text unless it holds a Latin word.
void mirror(long n) {
  if (!hAddReShort || !hAddReShortCopy || n > long(kMirrorMax)) return;
  const std::string text = p::get_text_a(hAddReShort, p::GT_DEFAULT, p::CP_ACP);
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  const std::string_view rest = std::string_view(text).substr(start);
  if (holds_latin_word(rest)) return;
  set_quietly(hAddReShortCopy, cp1251::to_utf16(rest).substr(0, 1024), p::ST_DEFAULT);
  // set_quietly only restores the mask it found, so the change bit is set here to make later
  // typing in the copy field start a run.
  hAddReShortCopy->set_event_mask(hAddReShortCopy->event_mask() | p::ENM_CHANGE);
}

// The large field set again into itself, selection and view kept.
void grave_fix(long n) {
  if (!hAddReShort) return;
  const std::u16string text = p::get_text(hAddReShort, p::GT_USECRLF);
  if (!grave_fix_needed(text, size_t(n))) return;
  const p::CHARRANGE sel = hAddReShort->get_selection();
  const long first = hAddReShort->first_visible_line();
  set_quietly(hAddReShort, text, p::ST_KEEPUNDO);
  hAddReShort->set_selection(sel);
  hAddReShort->line_scroll(first - hAddReShort->first_visible_line());
}

}  // namespace

bool holds_latin_word(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && ascii_latin.has(text[i])) return true;
  // Starting at i + 1 keeps text[k - 1] in range. A letter after any other character does not
  // count: "1a" gives false, "1 a" gives true.
  for (size_t k = i + 1; k < text.size(); ++k) {
    if (!ascii_latin.has(text[k])) continue;
    const char before = text[k - 1];
    if (before == ' ' || before == '"' || before == '\x93' || before == '\t' || before == '\n' || before == '\r')
      return true;
  }
  return false;
}

bool grave_fix_needed(std::u16string_view text, size_t n) {
  const size_t bytes = std::min(2 * n, 2 * text.size());
  auto byte = [&text](size_t b) -> std::uint8_t {
    const char16_t u = text[b / 2];
    return std::uint8_t(b % 2 == 0 ? (u & 0xFF) : (u >> 8));
  };
  for (size_t b = 0; b < bytes; ++b) {
    // The first 0x38 decides alone, as low or high byte. The digit 8 is 38 00, so "8" before the
    // accented letter gives false.
    if (byte(b) != 0x38) continue;
    if (b + 3 >= 2 * text.size()) return false;
    return byte(b + 1) == 0x04 && byte(b + 2) == 0x00 && byte(b + 3) == 0x03;
  }
  return false;
}

void lookup_field_changed(Window w, int field) {
  Pane pane = field == kAddReShort ? hAddReShort : hAddReShortCopy;
  if (!pane) return;
  const long n = p::get_window_text_length(pane);
  if (n == 0) {
    if (gl_icon_exists && gl_TRANSLATE_IN_TRAY_BALLOON) host().set_tray_balloon(hMain, kTrayIconId, u"");
    return;
  }
  host().enable_item(w, kAddBigTrans, false);
  if (option_int(opt_row::SPELL_CHECKER) == 0) {
    if (field == kAddReShort) mirror(n);
    grave_fix(n);
  }
  const p::CHARRANGE sel = pane->get_selection();
  const long first = pane->first_visible_line();
  std::string text;
  std::u16string wide;
  translate_text({.text = text,
                  .src = pane,
                  .report = hAddReDictionary,
                  .label = hAddLabel,
                  .wtext = &wide,
                  .tag = kTagDictionary});
  if (pane == hAddReShort || pane == hAddReShortCopy) {  // the window may have gone meanwhile
    pane->set_selection(sel);
    pane->line_scroll(first - pane->first_visible_line());
  }
  // The button, disabled before the run, comes back only if the window still exists and its
  // command is built.
  if (host().is_window(w) && dictionary_control_built(kAddBigTrans)) host().enable_item(w, kAddBigTrans, true);
}

}  // namespace wb
