#include "shell/files/opened_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/file_kind.h"
#include "foundation/common.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "text/utf16_bytes.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/rtf.h"
#include "platform/window_host.h"
#include "platform/status_label.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/web_pages.h"
#include "shell/files/file_refusals.h"
#include "shell/files/pane_streams.h"
#include "shell/files/text_pane_file.h"

namespace wb {
namespace p = platform;
namespace fs = std::filesystem;

namespace {

std::u16string reason_of(int err) { return cp1251::to_utf16(cp1251::from_utf8(std::strerror(err))); }

void error_box(Window owner, const std::u16string& text) {
  p::message_box(owner, text, u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

std::string utf16le_bytes(std::u16string_view t) { return cp1251::utf16le_bytes(t); }
std::u16string from_utf16le(std::string_view b) { return cp1251::utf16_from_bytes(b, false); }

// The text of a file that starts with a UTF-16 byte-order mark (FF FE
// little-endian, FE FF big-endian); nothing when there is none.
std::optional<std::u16string> utf16_text(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  const bool le = bytes.starts_with("\xFF\xFE"), be = bytes.starts_with("\xFE\xFF");
  if (!le && !be) return std::nullopt;
  return cp1251::utf16_from_bytes(bytes.substr(2), be);
}

// Writes the whole file through the one save path (a uniquely named
// temporary in the same folder, flushed, then renamed over the file). On
// failure the old file stays as it was and a box says what went wrong.
bool save_whole(const fs::path& file, std::string_view bytes) {
  // A FIFO or a device in the file's place is named, never written.
  if (p::own_file_in_the_way(file)) return false;
  std::string why;
  int err = 0;
  if (p::save_file_replacing(file, bytes, &why, &err)) return true;
  format_glMsgW(u"Cannot open %s, reason: %s, (errno = %d).", cp1251::utf8_to_utf16(file.string()).c_str(),
                cp1251::utf8_to_utf16(why).c_str(), err);
  error_box(0, glMsgW);
  return false;
}

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// "off-<number>" in the file name sets the aligner's range.
void aligner_range(Pane target) {
  if (!gl_corpus_search_on || target != hBigReRight) {
    gl_CORPUS_RANGE = option_int(opt_row::CORPUS_RANGE);
    return;
  }
  std::size_t at = gl_dropped.find("off-");
  if (at == std::string::npos) {
    gl_CORPUS_RANGE = option_int(opt_row::CORPUS_RANGE);
    return;
  }
  long n = 0;
  for (std::size_t i = at + 4; i < gl_dropped.size() && gl_dropped[i] >= '0' && gl_dropped[i] <= '9' && n < 100'000'000; ++i)
    n = n * 10 + (gl_dropped[i] - '0');
  if (n <= 0) return;
  gl_CORPUS_RANGE = int32_t(n);
  // The Bulgarian text window's range item shows the new value.
  if (hBgText != 0) {
    std::u16string label = u"Въведи обхват на търсене " + cp1251::utf8_to_utf16(std::to_string(n));
    if (label.size() > 127) label.resize(127);
    p::window_host().set_menu_item_text(hBgText, kItemCorpusRange, label);
  }
}

// The file's text with its formats (an RTF's), as the pane takes it.
p::rtf::Document file_document(const std::string& bytes, const std::optional<std::u16string>& wide,
                               const FileKind& kind) {
  p::rtf::Document doc;
  if (wide || kind.bom || kind.cyrillic) {
    doc.text = wide ? *wide : cp1251::utf8_to_utf16(std::string_view(bytes).substr(kind.bom ? 3 : 0));
  } else if (kind.rtf) {
    p::rtf::ReadResult r = p::rtf::read(bytes);
    if (!r.complete) say_rtf_damaged(r.error);
    doc = std::move(r.doc);
    for (p::FormatRun& run : doc.runs) run.format.mask = p::kAllCharFormatMask;  // as a stream-in gives them
  } else {
    doc.text = cp1251::to_utf16(bytes);
  }
  nul_as_blank(doc.text);
  return doc;
}

// The file's text replaces the pane's. The text pane's own text was asked
// about before; another pane's text that the user changed (typed there,
// or put there by a command) comes back with one undo.
void put_file_text(const std::string& bytes, const std::optional<std::u16string>& wide, const FileKind& kind,
                   Pane target) {
  if (!target) return;
  auto* core = dynamic_cast<p::PaneCore*>(target);
  if (core && target != hBigReRight && core->modified() && core->text_length() > 0) {
    const p::rtf::Document doc = file_document(bytes, wide, kind);
    core->replace_formatted(0, core->text_length(), doc.text, doc.runs, true);
    core->set_selection({0, 0});
    return;
  }
  if (wide || kind.bom || kind.cyrillic) {
    WideToREdef(target, file_document(bytes, wide, kind).text);
  } else if (kind.rtf) {
    StreamRtfStringIntoRichEdit(std::string_view(bytes), target);  // the RTF reader reads a NUL as a blank
  } else {
    StreamBytesIntoRichEdit(bytes, target);  // one break per CR LF, LF or CR
  }
}

}  // namespace

bool open_user_file(std::u16string_view name, p::RegularFile& file) {
  if (file.open(fs::path(cp1251::utf16_to_utf8(name))) == p::FileOpen::regular) return true;
  error_box(0, refused_file_text(name, file, open_or_drop_a_text_file()));
  return false;
}

bool read_user_file(p::RegularFile& file, std::u16string_view name, std::int64_t limit, std::string& bytes) {
  switch (file.read_all(bytes, limit)) {
    case p::ReadEnd::whole:
      return true;
    case p::ReadEnd::too_large:
      error_box(0, too_large_file_text(name, file.size(), limit));
      return false;
    case p::ReadEnd::failed:
      break;
  }
  error_box(0, unreadable_file_text(name, file.error()));
  return false;
}

std::optional<std::string> load_user_file(std::u16string_view name, std::int64_t limit) {
  p::RegularFile file;
  std::string bytes;
  if (!open_user_file(name, file) || !read_user_file(file, name, limit, bytes)) return std::nullopt;
  return bytes;
}

std::optional<UserFileText> read_dropped_file(const std::vector<std::u16string>* drop, const char16_t* path) {
  std::u16string name;
  if (path)
    name = path;
  else if (drop && !drop->empty())
    name = drop->front();
  if (name.empty()) return std::nullopt;

  // Only a regular file: a FIFO never holds the window up, and a path that
  // is not there is reported, never created.
  p::RegularFile file;
  if (!open_user_file(name, file)) return std::nullopt;
  std::int64_t limit = kDroppedFileLimit;
  if (file.size() > kDroppedFileLimit) {
    bool go_on = false;
    if (gl_SHOW_CONTROLS)
      go_on = p::message_box(0, very_large_file_question(name, file.size(), kDroppedFileLimit), u"Warning!",
                             p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES;
    else
      error_box(0, too_large_file_text(name, file.size(), kDroppedFileLimit));
    if (!go_on) return std::nullopt;
    limit = std::numeric_limits<std::int64_t>::max();
  }
  UserFileText read{std::move(name), {}, limit};
  if (!read_user_file(file, read.name, limit, read.bytes)) return std::nullopt;
  return read;
}

std::optional<UserFileText> read_dropped_file_again(const UserFileText& read) {
  p::RegularFile file;
  UserFileText again{read.name, {}, read.limit};
  if (!open_user_file(again.name, file) || !read_user_file(file, again.name, again.limit, again.bytes))
    return std::nullopt;
  return again;
}

void load_dropped_file(UserFileText read, Pane target) {
  fg_from_dropped = 1;
  bool main_target = target && (target == hBigReRight || target == hAddReShort);
  if (main_target) {
    gl_search_start = gl_word_start = 0;
    gl_log.clear();
    gl_log_ct = gl_log_ct2 = 0;
    gl_0D0A = gl_0A = gl_0D = 0;
    gl_fg_ansi = gl_fg_utf8header = 0;
    p::set_event_mask(hBigReRight, p::get_event_mask(hBigReRight) | p::ENM_CHANGE);
  }
  gl_droppedW = read.name;
  while (!gl_droppedW.empty() && is_separator(gl_droppedW.back())) gl_droppedW.pop_back();
  gl_dropped = cp1251::from_utf16(gl_droppedW);
  std::size_t sep = gl_droppedW.find_last_of(u"\\/");
  if (sep != std::u16string::npos) {
    gl_dropped_folderW = gl_droppedW.substr(0, sep + 1);
    gl_dropped_folder = cp1251::from_utf16(gl_dropped_folderW);
  }
  // Results are saved beside the loaded file: what a killed save of an
  // earlier run left there goes.
  p::clear_stale_temporaries(std::filesystem::path(cp1251::utf16_to_utf8(gl_droppedW)).parent_path());

  const std::string& bytes = read.bytes;
  std::u16string title = u" " + gl_droppedW;
  if (main_target)
    p::status_labels().set_text(hBig, p::kWindowTitle, title);
  else if (target && target == hBgTextRe)
    p::status_labels().set_text(hBgText, p::kWindowTitle, title);

  const std::optional<std::u16string> wide = utf16_text(bytes);
  const FileKind kind = wide ? FileKind{} : detect_file_kind(bytes);
  const bool bom = kind.bom, ansi = kind.ansi;

  if (target && target == hBigReLeft && !kind.rtf) {
    error_box(0, cp1251::to_utf16("В левия панел може да отваряте само RTF файлове!"_cp));
    return;
  }
  put_file_text(bytes, wide, kind, target);
  // The pane holds what the file holds; only the text pane's text makes
  // the file the one its saves offer.
  if (target && target == hBigReRight)
    text_pane_loaded_from(gl_droppedW);
  else
    p::set_modify(target, false);
  aligner_range(target);

  if (main_target) {
    gl_isFromFile = 1;
    const std::string ends = wide ? cp1251::from_utf16(*wide) : std::string();
    const std::string_view text = wide ? std::string_view(ends) : std::string_view(bytes);
    if (text.find("\r\n") != std::string::npos)
      gl_0D0A = 1;
    else if (text.find('\n') != std::string::npos)
      gl_0A = 1;
    else if (text.find('\r') != std::string::npos)
      gl_0D = 1;
    gl_fg_utf8header = bom ? 1 : 0;
    gl_fg_ansi = ansi ? 1 : 0;
  }
}

void load_file_bytes(const std::string& bytes, Pane target) {
  const std::optional<std::u16string> wide = utf16_text(bytes);
  put_file_text(bytes, wide, wide ? FileKind{} : detect_file_kind(bytes), target);
}

void dropped_file(const std::vector<std::u16string>* drop, Pane target, const char16_t* path) {
  if (std::optional<UserFileText> read = read_dropped_file(drop, path)) load_dropped_file(std::move(*read), target);
}

void save_recent_file() { save_whole(dir_alt / "recent_fileW.txt", utf16le_bytes(gl_droppedW)); }

std::u16string read_recent_file() {
  p::RegularFile file;
  std::string bytes;
  if (p::open_own_file(dir_alt / "recent_fileW.txt", file) != p::OwnFile::regular ||
      file.read_all(bytes, kDroppedFileLimit) != p::ReadEnd::whole)
    return {};
  return from_utf16le(bytes);
}

void open_help_page(const char* name) {
  const fs::path page = start_dir / name;
  std::error_code ec;
  if (!fs::is_regular_file(page, ec)) {
    format_glMsgW(u"Cannot open %ls, reason: %s, (errno = %d).", cp1251::utf8_to_utf16(page.string()).c_str(),
                  reason_of(ENOENT).c_str(), ENOENT);
    error_box(0, glMsgW);
    return;
  }
  open_web_page(hMain, cp1251::utf8_to_utf16("file://" + page.string()));
}

void save_bookmark() {
  Pane pane = hReFocus;
  p::CHARRANGE sel = p::ex_get_sel(pane);
  long len = sel.cpMax - sel.cpMin;
  if (len >= 256) {
    char16_t q[256];
    format_u16(q, 256, u"%s (%d), %s", cp1251::to_utf16("Текстът е твърде дълъг"_cp).c_str(), int(len),
               cp1251::to_utf16(", да го запиша ли?"_cp).c_str());
    if (p::message_box(0, q, u"?", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDNO) return;
  }
  if (len <= 1) {
    error_box(0, gl_lang[32]);
    return;
  }
  std::u16string wide = p::get_sel_text(pane);
  std::string ansi = p::get_sel_text_a(pane);
  save_whole(dir_alt / "bookmarkW.txt", utf16le_bytes(wide));
  if (gl_SHOW_CONTROLS) {
    if (gl_0A) {
      for (char16_t& c : wide)
        if (c == u'\r') c = u'\n';
      for (char& c : ansi)
        if (c == '\r') c = '\n';
    }
    save_whole(dir_alt / "bookmarkA.txt", ansi);
    save_whole(dir_alt / "bookmark8.txt", cp1251::utf16_to_utf8(wide));
  }
}

void load_bookmark() {
  p::set_window_text(hBigReBot, u"");
  std::string bytes;
  // A missing bookmark reads as empty and is not created; one that is no
  // regular file is named by the open.
  p::RegularFile file;
  const p::OwnFile opened = p::open_own_file(dir_alt / "bookmarkW.txt", file);
  if (opened == p::OwnFile::not_regular) return;
  if (opened == p::OwnFile::failed || (opened == p::OwnFile::regular &&
                                       file.read_all(bytes, kDroppedFileLimit) != p::ReadEnd::whole)) {
    const int err = file.error() ? file.error() : EFBIG;
    format_glMsgW(u"Cannot open %ls, reason: %s, (errno = %d).", u"bookmark.txt", reason_of(err).c_str(), err);
    error_box(0, glMsgW);
    return;
  }
  std::u16string mark = from_utf16le(bytes);
  WideToREdef(hBigReBot, mark);

  std::uint32_t mask = p::get_event_mask(hBigReRight);
  p::set_event_mask(hBigReRight, mask & ~std::uint32_t(p::ENM_SELCHANGE));
  p::CHARRANGE hit{};
  if (hBigReRight && p::find_text(hBigReRight, {0, -1}, mark, p::FR_DOWN, &hit) >= 0) {
    p::ex_set_sel(hBigReRight, hit);
    p::hide_selection(hBigReRight, false);
    p::v_scroll(hBigReRight, p::SB_TOP);
    long line = p::line_from_char(hBigReRight, hit.cpMin);
    if (line > 10) p::line_scroll(hBigReRight, line - 10);
  } else if (!fg_from_dropped) {
    error_box(0, cp1251::to_utf16(
                     "Маркерът не е открит в десния панел (вероятно е от друг текст или текстът е променен)!"_cp));
  }
  p::set_event_mask(hBigReRight, mask);
}

}  // namespace wb
