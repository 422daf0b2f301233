// The File menu of the main window: open a file into the text pane, save
// the text pane in 1251, UTF-8 or UTF-16, with the correction log beside
// it when the user keeps one. Saves go through the one save path (a
// temporary file and a rename), so a failed save keeps the old file and
// says so; the process's current folder is never changed.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "platform/box_title.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/files/file_refusals.h"
#include "shell/files/opened_files.h"
#include "shell/files/text_pane_file.h"
#include "shell/files/user_saves.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "text/cp1251.h"
#include "text/utf16_bytes.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

constexpr int kSavedFileSlot = 140;  // "Файлът е записан под името"

std::vector<p::FileFilter> filters() {
  return {{u"All Files (*.*)", u"*.*"}, {u"Subtitles (*.srt, *.sub)", u"*.srt;*.sub"}, {u"Text Files (*.txt)", u"*.txt"}};
}

fs::path to_path(std::u16string_view s) { return fs::path(cp1251::utf16_to_utf8(s)); }
std::u16string from_path(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }

// Real time and the clipboard capture stop; "On" is ticked (the box only).
void before_load(Window w) {
  p::WindowHost& host = p::window_host();
  host.set_item_checked(w, kBigActive, true);
  host.set_item_checked(w, kBigRealTime, false);
  gl_REAL_TIME = 0;
  host.set_item_checked(w, kBigSpellClip, false);
  gl_TRANSLATE_CLIPBOARD = 0;
}

void open_file(Window w) {
  p::FileDialogRequest r;
  r.filters = filters();
  r.default_extension = u"txt";
  if (gl_droppedW.empty()) r.folder = from_path(start_dir);
  std::optional<std::u16string> chosen = p::file_chooser().choose_file(w, r);
  if (!chosen || chosen->empty()) return;
  open_into_text_pane(w, *chosen);
}

// The saved text's bytes; the line ends follow the loaded file (CR LF, CR,
// else LF), UTF-16 (little-endian, with its byte-order mark) always has
// CR LF.
std::string encoded_text(int id) {
  const bool utf16 = id == kItemSaveUtf16;
  std::u16string text = p::get_text(hBigReRight, gl_0D0A || utf16 ? p::GT_USECRLF : p::GT_DEFAULT);
  if (utf16) return "\xFF\xFE" + cp1251::utf16le_bytes(text);  // the mark lets it be opened again
  if (text.find(u"\r\n") == std::u16string::npos && !gl_0D)
    for (char16_t& c : text)
      if (c == u'\r') c = u'\n';
  if (id == kItemSave) return cp1251::from_utf16(text);
  std::string bytes = gl_fg_utf8header || gl_fg_ansi ? "\xEF\xBB\xBF" : "";
  return bytes + cp1251::utf16_to_utf8(text);
}

std::string log_text() {
  std::string log;
  if (!gl_text_fileW.empty()) log += cp1251::from_utf16(to_path(gl_text_fileW).filename().u16string()) + "\r\n\r\n";
  log += gl_log + "\r\n";
  format_glMsg(gl_log_ct2 == gl_log_ct ? "--------\r\n%i коригирани грешки\r\n"_cp.data()
                                       : "--------\r\n%i коригирани грешки в %i различни думи\r\n"_cp.data(),
               gl_log_ct2, gl_log_ct);
  return log + glMsg;
}

// True once the text is in the file; a save that saves nothing (no name
// chosen, an empty pane, a failed write) is false. It offers the file the
// text was loaded from, never one another pane took.
bool save_file(Window w, int id) {
  if (hBigReRight) hReFocus = hBigReRight;
  p::FileDialogRequest r;
  r.save = true;
  r.filters = filters();
  r.default_extension = u"txt";
  if (!gl_text_fileW.empty()) {
    std::u16string loaded = gl_text_fileW;
    if (loaded.size() > 1 && loaded.back() == u'/') loaded.pop_back();
    const size_t slash = loaded.rfind(u'/');
    if (slash == std::u16string::npos) {
      r.folder = loaded;
    } else {
      r.name = loaded.substr(slash + 1);
      r.folder = slash == 0 ? u"/" : loaded.substr(0, slash);
      std::error_code ec;
      if (!fs::is_directory(to_path(r.folder), ec)) {
        p::oops_box_w(0, missing_folder_text(r.folder, ec ? ec.value() : ENOENT));
        return false;
      }
    }
  } else {
    r.folder = from_path(start_dir);
    r.name = u"FILE.txt";
  }
  std::optional<std::u16string> chosen = p::file_chooser().choose_file(w, r);
  if (!chosen || chosen->empty()) return false;
  if (p::get_text_length(hBigReRight) == 0) return false;  // nothing to save: nothing made
  const fs::path file = to_path(*chosen);
  const std::string bytes = encoded_text(id);
  if (id == kItemSaveUtf16) {
    format_glMsg("|%d %d|", int(bytes.size()), int(bytes.size() / 2));
    p::message_box_a(0, glMsg, "Oops!", p::MB_OK | p::MB_ICONERROR);
  }
  if (!save_user_text_or_say(file, bytes)) return false;
  const std::u16string text = p::get_text(hBigReRight);
  // The text counts as saved when the file holds every character of it.
  if (id != kItemSave || held_whole_in_1251(text)) text_held_by_file(hBigReRight);
  if (id == kItemSave) tell_of_characters_1251_lacks(text);
  if (gl_SPELL_CHECKER_LOG && !gl_log.empty())
    save_user_text_or_say(file.parent_path() / to_path(correction_log_name(from_path(file.filename()))), log_text());
  p::message_box(w, gl_lang[kSavedFileSlot] + u" " + *chosen, u"Done!", p::MB_OK | p::MB_ICONINFORMATION);
  return true;
}

}  // namespace

void open_recent_into_text_pane(Window w) {
  const std::u16string recent = read_recent_file();
  if (recent.empty() || !hBigReRight) return;
  std::error_code ec;
  if (!fs::exists(to_path(recent), ec)) {
    const int e = ec ? ec.value() : ENOENT;
    format_glMsgW(u"%s (%s, (errno = %d))", u"Файлът не може да се отвори!",
                  cp1251::utf8_to_utf16(std::strerror(e)).c_str(), e);
    p::oops_box_w(0, glMsgW);
    return;
  }
  open_into_text_pane(w, recent);
}

void open_into_text_pane(Window w, const std::u16string& file) { file_into_text_pane(w, nullptr, file.c_str()); }

void file_into_text_pane(Window w, const std::vector<std::u16string>* drop, const char16_t* path) {
  std::optional<UserFileText> read = file_for_text_pane(w, drop, path);
  if (!read) return;
  before_load(w);
  load_dropped_file(std::move(*read), hBigReRight);
}

std::optional<UserFileText> file_for_text_pane(Window w, const std::vector<std::u16string>* drop,
                                               const char16_t* path) {
  std::optional<UserFileText> read = read_dropped_file(drop, path);
  if (!read || !hBigReRight) return std::nullopt;
  switch (ask_before_replacing(w)) {
    case Replacing::keep: return std::nullopt;
    case Replacing::nothing_lost: return read;
    case Replacing::asked: break;
  }
  // The answer may have saved the text into this very file (and the box
  // waited on the user): the file as it is now.
  return read_dropped_file_again(*read);
}

bool may_replace_text_pane(Window w) { return ask_before_replacing(w) != Replacing::keep; }

Replacing ask_before_replacing(Window w) {
  if (!text_pane_unsaved()) return Replacing::nothing_lost;
  const bool english = gl_ENGLISH_VERSION != 0;
  const std::u16string question =
      english ? u"The text in the right pane has not been saved.\r\nSave it before it is replaced?"
              : u"Текстът в десния панел не е записан.\r\nДа бъде ли записан, преди да бъде заменен?";
  std::vector<std::u16string> buttons = english ? std::vector<std::u16string>{u"Save", u"Don't Save", u"Cancel"}
                                                : std::vector<std::u16string>{u"Запиши", u"Не записвай", u"Отказ"};
  const std::u16string caption = WBtitleCurrentBig.empty() ? u"Wordbench" : WBtitleCurrentBig;
  switch (p::message_box(w, question, caption, p::MB_YESNOCANCEL | p::MB_ICONQUESTION, std::move(buttons))) {
    case p::IDYES:  // UTF-8 keeps every character
      return save_file(w, kItemSaveUtf8) ? Replacing::asked : Replacing::keep;
    case p::IDNO: return Replacing::asked;
    default: return Replacing::keep;
  }
}

void tell_of_characters_1251_lacks(std::u16string_view text) {
  const std::string ansi = cp1251::from_utf16(text);
  const char16_t kept = cp1251::to_utf16(std::string(1, cp1251::kUnmappable))[0];
  long lost = 0;
  for (size_t i = 0; i < ansi.size() && i < text.size(); ++i)
    if (ansi[i] == cp1251::kUnmappable && text[i] != kept) ++lost;
  if (lost > 0) p::oops_box_w(0, characters_1251_lacks_text(lost));
}

bool held_whole_in_1251(std::u16string_view text) { return cp1251::to_utf16(cp1251::from_utf16(text)) == text; }

std::u16string correction_log_name(std::u16string_view name) {
  const bool txt = name.size() > 4 && cp1251::icmp(name.substr(name.size() - 4), u".txt") == 0;
  return u"LOG_" + std::u16string(name) + (txt ? u"" : u".txt");
}

bool main_file_command(Window w, int id) {
  switch (id) {
    case kItemOpen: open_file(w); return true;
    case kItemSave:
    case kItemSaveUtf8:
    case kItemSaveUtf16: (void)save_file(w, id); return true;
    default: return false;
  }
}

}  // namespace wb
