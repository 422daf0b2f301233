#include "shell/windows/main/context_menu.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/web_pages.h"
#include "dictionary/popup_menus.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/settings.h"
#include "platform/clipboard.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/files/pane_streams.h"
#include "shell/files/text_pane_file.h"
#include "shell/files/user_saves.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/curation/concat_entry.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/main/main_buttons.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/stress_cancel.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

constexpr char16_t kCharacters[] = {
    u'\u2014', u'\u2013', u'\u201E', u'\u201C', u'\u201C', u'\u201D', u'\u2019', u'\u2018', u'\u2019',
    u'\u201A', u'\u00AB', u'\u00BB', u'\u2039', u'\u203A', u'\u0060', u'\u0027', u'\u005E', u'\u2026',
    u'\u00AD', u'\u00A0', u'\u00B0', u'\u2022', u'\u00B7', u'\u045D', u'\u2116', u'\u00A9', u'\u2122',
    u'\u20AC', u'\u042D', u'\u044D', u'\u042B', u'\u044B', u'\u0401', u'\u0451'};
static_assert(std::size(kCharacters) == 8138 - 8105 + 1);

constexpr int kSavedFileSlot = 140;  // "Файлът е записан под името"

// The selection on the clipboard as text; false when nothing is selected
// or the clipboard cannot be had.
bool copy_selection(Pane pane) {
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  if (sel.cpMax == sel.cpMin) return false;
  std::u16string text;
  for (char16_t c : p::get_sel_text(pane)) {
    if (c == u'\r') text += u"\r\n";
    else text += c;
  }
  p::Clipboard& clip = p::clipboard();
  if (!clip.open(0)) return false;
  clip.empty();
  clip.set_data(p::CF_UNICODETEXT, p::make_block_w(text));
  clip.close();
  return true;
}

void paste(Pane pane) {
  p::Clipboard& clip = p::clipboard();
  if (!clip.open(0)) return;
  std::u16string text;
  if (auto block = clip.get_data(p::CF_UNICODETEXT)) text = p::block_text_w(*block);
  clip.close();
  if (!text.empty()) pane->replace_selection(text, true);
}

// Web search of the selection through the clipboard (8088, 8090): an
// empty selection searches what the clipboard held.
void clipboard_search(Pane pane, bool bulgarian_pages) {
  copy_selection(pane);
  p::Clipboard& clip = p::clipboard();
  if (!clip.open(0)) return;
  std::optional<std::string> block =
      clip.is_format_available(p::CF_TEXT) ? clip.get_data(p::CF_TEXT) : std::nullopt;
  clip.close();
  if (!block) return;
  std::u16string text = cp1251::to_utf16(p::block_text_a(*block));
  if (text.size() > 1023) text.resize(1023);
  text = squeeze_blanks(text);
  if (text.empty()) return;
  std::u16string address(kWebSearch);
  const std::u16string t = url_encode(text);
  address += text.find(u' ') != std::u16string::npos ? u"%22" + t + u"%22" : t;
  if (bulgarian_pages) address += u"&lr=lang_bg";
  open_web_page(hMain, address);
}

void done_box(std::u16string_view where) {
  const std::u16string text = gl_lang[kSavedFileSlot] + u" " + std::u16string(where);
  p::message_box(0, text, u"Done!", p::MB_OK | p::MB_ICONINFORMATION);
}

// 8100: the pane as RTF in "FILE.rtf" of the start folder.
void save_rtf(Pane pane) {
  char* bytes = nullptr;
  size_t size = 0;
  std::FILE* mem = open_memstream(&bytes, &size);
  if (!mem) return;
  if (pane) StreamSaveRtf(mem, pane);
  std::fclose(mem);
  const fs::path path = start_dir / "FILE.rtf";
  const bool saved = save_user_text_or_say(path, std::string_view(bytes ? bytes : "", size));
  std::free(bytes);
  if (!saved) return;
  text_held_by_file(pane);  // the file holds the pane whole
  done_box(cp1251::utf8_to_utf16(path.string()));
}

// The pane's text with the loaded file's line ends: CR LF, CR, else LF.
std::u16string text_with_line_ends(Pane pane) {
  std::u16string text = p::get_text(pane, gl_0D0A ? p::GT_USECRLF : p::GT_DEFAULT);
  if (text.find(u"\r\n") == std::u16string::npos && !gl_0D)
    for (char16_t& c : text)
      if (c == u'\r') c = u'\n';
  return text;
}

// The log of the corrections made in the text pane, headed by the file its
// text came from.
std::string correction_log() {
  std::string log;
  if (!gl_text_fileW.empty()) log += cp1251::from_utf16(gl_text_fileW) + "\r\n\r\n";
  log += gl_log + "\r\n";
  format_glMsg(gl_log_ct2 == gl_log_ct ? "--------\r\n%i коригирани грешки\r\n"_cp.data()
                                       : "--------\r\n%i коригирани грешки в %i различни думи\r\n"_cp.data(),
               gl_log_ct2, gl_log_ct);
  return log + glMsg;
}

// Beside the file the pane's text came from: the text pane's own file
// (never one another pane took), else, for another pane, the loaded file;
// in the start folder when there is none.
fs::path fixed_path(std::string_view prefix, Pane pane) {
  fs::path p = pane && pane == hBigReRight ? result_path_beside(gl_text_fileW, prefix, "")
                                           : loaded_result_path(prefix, "");
  return p.empty() ? start_dir / (cp1251::to_utf8(prefix) + ".txt") : p;
}

// 8101 (UTF-8) and 8102 (ANSI): the pane's text in the "FIXED" file, and
// the correction log in the "LOG" file when it is kept.
void save_text(Pane pane, bool utf8) {
  std::string bytes;
  if (pane && p::get_text_length(pane) > 0) {
    const std::u16string text = text_with_line_ends(pane);
    if (utf8) {
      if (gl_fg_utf8header || gl_fg_ansi) bytes = "\xEF\xBB\xBF";
      bytes += cp1251::utf16_to_utf8(text);
    } else {
      bytes = cp1251::from_utf16(text);
    }
  }
  const fs::path path = fixed_path("FIXED", pane);
  if (!save_user_text_or_say(path, bytes)) return;
  const std::u16string text = p::get_text(pane);
  // The text counts as saved when the file holds every character of it.
  if (utf8 || held_whole_in_1251(text)) text_held_by_file(pane);
  if (!utf8 && pane) tell_of_characters_1251_lacks(text);
  if (gl_SPELL_CHECKER_LOG && !gl_log.empty()) save_user_text_or_say(fixed_path("LOG", pane), correction_log());
  // The whole path also beside a loaded file: the user must find the copy.
  done_box(cp1251::utf8_to_utf16(path.string()));
}

void without_notices(Pane pane, void (*action)(Pane)) {
  const std::uint32_t mask = pane->set_event_mask(0);
  action(pane);
  pane->set_event_mask(mask);
}

// 8098: the find window of the pane's window; for the panes of a window
// without a find command only in maintainer mode.
void find_replace_for(Pane pane) {
  const Window owner = pane ? p::dialog_items().dialog_of(pane) : 0;
  if (owner != 0 && owner == hTest) {
    p::window_host().send(hTest, p::WM_COMMAND, kTestFindReplace, 0);
  } else if (owner != 0 && owner == hBig) {
    p::window_host().send(hBig, p::WM_COMMAND, kBigFindReplace, 0);
  } else if (is_maintainer_mode()) {
    find_replace_unowned();
  }
}

}  // namespace

char16_t context_character(int id) {
  return id >= 8105 && id <= 8138 ? kCharacters[id - 8105] : char16_t(0);
}

void show_bg_text_empty() {
  if (hBgText == 0) return;
  p::window_host().set_item_text(hBgText, p::kWindowTitle, u"Български текст");
  p::window_host().set_item_text(hBgText, 1304, u"");
}

bool context_command_available(int) { return true; }

bool popup_command_available(int id) {
  if (id >= kFirstContextCommand && id <= kLastContextCommand) return context_command_available(id);
  if (id == kPopupAudio || id == kPopupAudio2) return true;
  return id == kPopupShowBig || id == kPopupOtherType || (id >= kPopupFirstType && id <= kPopupLastType);
}

void grey_waiting_popup_items() {
  struct Grey {
    static void in(std::vector<p::MenuItem>& menu) {
      for (p::MenuItem& m : menu) {
        if (m.id != 0 && !popup_command_available(m.id)) m.enabled = false;
        in(m.items);
      }
    }
  };
  for (PopupMenu* m : {&hMenuPopupEdit, &hMenuPopupAll, &hMenuPopupSpecialChars, &hMenuPopupRussianChars,
                       &hMenuPopupBgType, &hMenuPopupBgMale, &hMenuPopupBgFemale, &hMenuPopupBgNeutral,
                       &hMenuPopupBgVerb, &hMenuPopupBgAdj})
    Grey::in(*m);
}

void ContextMenu(std::uintptr_t wp) {
  const int id = int(wp & 0xFFFF);
  if (id < kFirstContextCommand || id > kLastContextCommand || !context_command_available(id)) return;
  if (id == kContextConcatKey) return concat_key_command();
  Pane pane = hReFocus;
  // The saves write their (empty) files even without a pane.
  if (id == 8100) return save_rtf(pane);
  if (id == 8101 || id == 8102) return save_text(pane, id == 8101);
  if (id == 8089 || id == 8091 || id == 8092 || id == 8093) {
    static constexpr int kButton[] = {1214, 0, 1215, 1219, 1287};
    web_lookup(hBig, kButton[id - 8089]);
    return;
  }
  if (id == kContextFindReplace) return find_replace_for(pane);
  if (!pane) return;
  if (char16_t c = context_character(id)) {
    WideToRE(pane, std::u16string(1, c));
    return;
  }
  switch (id) {
    case 8084:
      if (copy_selection(pane)) pane->replace_selection(u"", true);
      return;
    case 8085:
      copy_selection(pane);
      return;
    case 8086:
      copy_selection(pane);
      if (hAddReShort) {
        SetFocusWB(hAddReShort);
        p::ex_set_sel(hAddReShort, -1, -1);
      }
      return;
    case 8088: clipboard_search(pane, false); return;
    case 8090: clipboard_search(pane, true); return;
    case 8094: paste(pane); return;
    // Clear+Paste and Clear take the text out as an edit: Ctrl+Z brings
    // it back (Clear+Paste as one step, as the "Paste" button does).
    case 8095:
      pane->begin_undo_group();
      pane->set_text(u"", p::ST_KEEPUNDO);
      paste(pane);
      pane->end_undo_group();
      return;
    case 8096:
      without_notices(pane, [](Pane q) {
        q->set_text(u"", p::ST_KEEPUNDO);
        if (q == hBgTextRe) show_bg_text_empty();
      });
      return;
    case 8097:
      without_notices(pane, [](Pane q) {
        const p::CHARRANGE sel = p::ex_get_sel(q);
        if (sel.cpMax != sel.cpMin) ColorRangeOnNoHide(q, sel.cpMin, sel.cpMax, p::CFM_COLOR, 0x0000FF, 0);
      });
      return;
    case 8099: p::ex_set_sel(pane, 0, -1); return;
    case 8103:
    case 8104: {
      // In the main window's text pane an undo is an edit like any other:
      // the text is analysed again. Elsewhere it starts nothing.
      const bool analysed = pane == hBigReRight;
      const std::uint32_t mask = analysed ? pane->event_mask() : pane->set_event_mask(0);
      if (id == 8103) pane->undo();
      else pane->redo();
      if (!analysed) pane->set_event_mask(mask);
      pane->set_focus();
      return;
    }
    default: return;
  }
}

}  // namespace wb
