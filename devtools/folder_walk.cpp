#include "devtools/folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/file_bytes.h"
#include "devtools/fitted_names.h"
#include "devtools/result_names.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_kind.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/rtf.h"
#include "platform/status_label.h"
#include "text/cp1251.h"
#include "pipeline/run/report_list.h"
#include "pipeline/tokens/token_quotes.h"
#include "pipeline/tokens/token_tables.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

constexpr int kSlotFileWords = 10;
constexpr int kSlotFileNames = 12;
constexpr int kListA = 25;  // m_glob row of the maintainer list a
constexpr int kTopWords = 22, kTopWords5 = 25;
constexpr size_t kTopWordCut = 32;

std::function<void(const std::string&)>& walk_log() {
  static std::function<void(const std::string&)> log = [](const std::string& s) { std::cerr << cp1251::to_utf8(s); };
  return log;
}


void report(std::FILE* f, const std::string& s) {
  if (f != nullptr) std::fwrite(s.data(), 1, s.size(), f);
}

void oops(const std::string& utf8) {
  p::message_box(hMain, cp1251::utf8_to_utf16(utf8), u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

// A file of the results folder for the current input; a name made longer
// than the file system allows is shortened, one another input took first
// gets a number.
void save(const std::string& utf8_name, std::string_view bytes) {
  const fs::path file = gl_dir_res / result_name_for(gl_fl_bulk3_path, utf8_name);
  std::string why;
  int err = 0;
  if (!p::save_file_replacing(file, bytes, &why, &err))
    oops(strf("Cannot write %s, reason: %s, (errno = %d)", file.c_str(), why.c_str(), err));
}

// Names in 1251 for the report lines (the system code page of the tools).
std::string name_1251(const fs::path& p) {
  return cp1251::from_utf16(cp1251::utf8_to_utf16(p.string()));
}

std::string folder_text(const fs::path& folder) {
  std::string s = name_1251(folder);
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// The words of list a that the file lacks (mode 0).
void missing_words(uint64_t size) {
  if (gl_fl_stat2 == nullptr) return;
  const WordPair* a = m_glob[kListA].first;
  const long count = a != nullptr ? m_glob[kListA].count : 0;
  const char* name = gl_fn_bulk3.c_str();
  int r = 0;
  std::string out;
  for (long i = 0; i < count; ++i) {
    const WordPair& w = a[i];
    if (find_case_in_g(g_floor4[kSlotFileWords], g_nd4[kSlotFileWords], w.key) != nullptr) continue;
    const bool first = r == 0;
    ++r;
    if (w.value != nullptr) {
      long dashes = (10647 - std::atol(w.value)) / 100;
      if (dashes > 0) out.append(size_t(dashes), '-');
      out += first ? strf("%s %s   %" PRIu64 " %s\r\n", w.key.get(), w.value.get(), size, name)
                   : strf("%s %s\r\n", w.key.get(), w.value.get());
    } else {
      out += first ? strf("%s   %" PRIu64 " %s\r\n", w.key.get(), size, name) : strf("%s\r\n", w.key.get());
    }
  }
  if (r == 0)
    out += strf("*** %" PRIu64 " %s\r\n", size, name);
  else if (r <= 4)
    out += strf("(<5) %d %" PRIu64 " %s\r\n", r, size, name);
  else if (r <= 9)
    out += strf("(<10) %d %" PRIu64 " %s\r\n", r, size, name);
  else if (r <= 300)
    out += strf("= %d %" PRIu64 " %s\r\n", r, size, name);
  else if (r <= 1000)
    out += strf(">%d %" PRIu64 " %s\r\n", r, size, name);
  else
    out += strf(">>%d %" PRIu64 " %s\r\n", r, size, name);
  out += "\r\n";
  report(gl_fl_stat2, out);
}

// The top-word lines (mode 0).
void top_words(uint64_t size) {
  // Only the lines' words are put in order: the most frequent, and room
  // for empty texts, which the fifth line passes over.
  std::vector<TokenCounter> words(g_floor4[kSlotFileWords], g_nd4[kSlotFileWords]);
  const auto empty = std::count_if(words.begin(), words.end(), [](const TokenCounter& w) { return *w.text == 0; });
  const size_t ranked = std::min(words.size(), size_t(std::max(kTopWords, kTopWords5)) + size_t(empty));
  std::partial_sort(words.begin(), words.begin() + long(ranked), words.end(),
                    [](const TokenCounter& a, const TokenCounter& b) { return cmp_g_strcasecmp_ct_nm(&a, &b) < 0; });
  words.resize(ranked);
  const char* name = gl_fn_bulk3.c_str();
  auto top_line = [&](std::FILE* f, int spaced) {
    if (f == nullptr) return;
    std::string line;
    for (int i = 0; i < kTopWords && size_t(i) < words.size(); ++i) {
      line.append(std::string_view(words[size_t(i)].text).substr(0, kTopWordCut));
      line += i + 1 == spaced ? ' ' : '_';
    }
    if (!line.empty()) line.pop_back();
    report(f, strf("%s %s %d\r\n", line.c_str(), name, int(size)));
  };
  top_line(gl_fl_stat3, 13);
  top_line(gl_fl_stat4, 15);
  if (gl_fl_stat5 == nullptr || gl_fl_stat51 == nullptr) return;
  std::string line, counts;
  int taken = 0;
  for (const TokenCounter& w : words) {
    if (taken == kTopWords5) break;
    std::string_view t(w.text);
    if (t.empty()) continue;
    ++taken;
    std::string cut(t.substr(0, kTopWordCut));
    if (cut.size() > 1 && cut.back() == '.' && ascii_latin.has(cut[cut.size() - 2])) cut.pop_back();
    line += cut + '_';
    counts += strf("%.32s_%d_", w.text, int(w.count));
  }
  if (!line.empty()) line.pop_back();
  report(gl_fl_stat5, strf("%s %s %d\r\n", line.c_str(), name, int(size)));
  report(gl_fl_stat51, counts);
  if (gl_fl_stat55 != nullptr) {
    std::string lower = cp1251::to_lower(line);
    report(gl_fl_stat55, strf("%.8X %s\r\n", unsigned(crc32c(lower.data(), lower.size())), name));
  }
}

std::string underscored(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

void statistics(std::string& text, const std::u16string& wide, const fs::path& folder, uint64_t size,
                const std::string& numbered, BulkRunCounts& run) {
  std::FILE* stream = nullptr;
  if (gl_BigActive) {
    save(numbered, text);
    const fs::path stream_file = gl_dir_res / fitted_name("_" + numbered);
    stream = p::open_save_stream(stream_file);
    if (stream == nullptr) oops(strf("Can't open %s!", stream_file.c_str()));
  }
  translate4(text, &wide, 0, stream, nullptr, {}, &run);
  if (stream != nullptr && std::fclose(stream) != 0) oops(strf("Can't close _%s!", numbered.c_str()));
  const long distinct = long(g_nd4[kSlotFileWords] - g_floor4[kSlotFileWords]);
  report(gl_fl_stat_unique,
         strf("%ld  %s   %s   %" PRIu64 "\r\n", distinct, folder_text(folder).c_str(), gl_fn_bulk3.c_str(), size));
  PutInG4_ct(kSlotFileNames, underscored(gl_fn_bulk3).c_str(), uint32_t(distinct));
  missing_words(size);
  top_words(size);
}

// The 1251 form of UTF-8 text that holds only characters 1251 has and no
// 0x7F byte, converted without its UTF-16 copy: nothing in it is marked and
// the counting mode needs no copy to mark it (an empty one serves). False
// for any other text.
// How often a byte occurs (a search per occurrence: fast for a rare one).
size_t occurrences(std::string_view s, char c) {
  size_t n = 0;
  for (size_t at = s.find(c); at != std::string_view::npos; at = s.find(c, at + 1)) ++n;
  return n;
}

bool plain_1251(std::string_view utf8, std::string& text) {
  text = cp1251::from_utf8(utf8);
  // What 1251 lacks (and a bad sequence) comes out as one more '?'.
  return occurrences(text, cp1251::kUnmappable) == occurrences(utf8, cp1251::kUnmappable) &&
         text.find(kTokenReplacement) == std::string::npos;
}

void utf8_file(const std::string& bytes, const FileKind& kind, int mode, const fs::path& folder, uint64_t size,
               WalkTotals& totals, BulkRunCounts& run) {
  const std::string_view body = std::string_view(bytes).substr(kind.bom ? 3 : 0);
  std::u16string wide;
  bool lacking = false;
  std::string text;
  if (mode != 0 || !plain_1251(body, text)) {
    wide = cp1251::utf8_to_utf16(body);
    text = utf16_to_1251_marked(wide, &lacking);
  }
  const std::string numbered = strf("%06u_", gl_file_index) + cp1251::utf16_to_utf8(gl_fn_bulk3_W);
  switch (mode) {
    case 10:
      save(cp1251::utf16_to_utf8(gl_fn_bulk3_W), text);
      break;
    case 0:
      statistics(text, wide, folder, size, numbered, run);
      break;
    case 5:
      if (lacking) {
        ++totals.lacking_1251;
        save("(ANSI)" + numbered, text);
        bool changed = false;
        std::string nearest = cp1251::from_utf8_nearest(body, &changed);
        // Complete when the nearest letters left no more '?' than the text had.
        if (std::count(nearest.begin(), nearest.end(), '?') == std::count(body.begin(), body.end(), '?'))
          save("(ANSI2)" + numbered, nearest);
        save(numbered, bytes);
      } else if (cp1251::to_utf8(text) == body) {
        ++totals.round_trip_ok;
      } else {
        ++totals.round_trip_failed;
        report(gl_fl_stat, strf("ROUND TRIP FAILED: %s\r\n", gl_fn_bulk3.c_str()));
      }
      break;
    case 6:
    case 8:
    case 11:
    case 12:
      translate4(text, &wide, mode, nullptr, nullptr, gl_dir_res);
      break;
    case 7: {
      std::u16string name;
      translate4(text, &wide, 7, nullptr, &name, gl_dir_res);
      if (!name.empty()) save(cp1251::utf16_to_utf8(name), bytes);
      break;
    }
    default:
      translate4(text, &wide, mode, nullptr, nullptr, gl_dir_res);
      break;
  }
  ++gl_file_index;
}

// The whole file, or its "Cannot process" line in the report and the log.
bool read_for_walk(const fs::path& file, std::string& bytes, WalkTotals& totals) {
  if (read_whole_file(file, bytes)) return true;
  ++totals.unreadable;
  std::string line = strf("\r\nCannot process %s, reason: %s, (errno = %d)\r\n", name_1251(file).c_str(),
                          std::strerror(errno), errno);
  report(gl_fl_stat, line);
  walk_log()(line);
  return false;
}

// A line for what the walk did not read whole, in the report and the log.
void left_out(WalkTotals& totals, const std::string& line_1251) {
  ++totals.left_out;
  report(gl_fl_stat, line_1251);
  walk_log()(line_1251);
}

// The name of the file under way, with its folder, for the report lines.
std::string shown_file(const fs::path& folder) { return folder_text(folder) + gl_fn_bulk3; }

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The file's text as the modes take it: UTF-16 and (unless the pane reads
// it itself) RTF as UTF-8 with the mark; binary files skipped; NUL bytes
// of a text as blanks where the mode reads words. False when it is left
// out.
bool read_walk_text(const fs::path& file, const fs::path& folder, bool rtf_as_text, bool keep_nul,
                    std::string& bytes, WalkTotals& totals) {
  if (!read_for_walk(file, bytes, totals)) return false;
  if (const Utf16Mark mark = utf16_mark(bytes); mark != Utf16Mark::none)
    bytes = std::string(kUtf8Mark) +
            utf16_bytes_to_utf8(std::string_view(bytes).substr(kUtf16MarkBytes), mark == Utf16Mark::big);
  if (rtf_as_text && p::rtf::looks_like_rtf(bytes)) {
    const p::rtf::ReadResult r = p::rtf::read(bytes);
    std::u16string text;
    for (char16_t c : r.doc.text) {
      if (c == u'\r') text += u'\r';
      text += c == u'\r' ? u'\n' : c;
    }
    bytes = std::string(kUtf8Mark) + cp1251::utf16_to_utf8(text);
    if (!r.complete) left_out(totals, strf("Damaged RTF, read in part: %s (%s)\r\n", shown_file(folder).c_str(),
                                           r.error.c_str()));
  }
  if (looks_binary(bytes)) {
    ++totals.binary_skipped;
    left_out(totals, strf("Binary file skipped: %s\r\n", shown_file(folder).c_str()));
    return false;
  }
  if (const size_t nuls = occurrences(bytes, '\0'); nuls != 0 && !keep_nul) {
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    report(gl_fl_stat, strf("NUL bytes read as blanks (%zu): %s\r\n", nuls, shown_file(folder).c_str()));
  }
  return true;
}

void handle_file(const fs::path& file, const fs::path& folder, uint64_t size, int mode, WalkTotals& totals,
                 BulkRunCounts& run) {
  std::string bytes;
  if (!read_walk_text(file, folder, true, mode == 5 || mode == 9, bytes, totals)) return;
  const FileKind kind = detect_file_kind(bytes);
  const std::string shown = cp1251::utf16_to_utf8(gl_fn_bulk3_W);
  if (mode == 9) {
    if (kind.ansi && !kind.bom) {
      save(shown, std::string(kUtf8Mark) + cp1251::to_utf8(bytes));
    } else {
      oops("NOT ANSI file: " + shown);
      report(gl_fl_stat, strf("NOT ANSI file, not converted: %s\r\n", shown_file(folder).c_str()));
    }
    return;
  }
  if (kind.utf8()) {
    utf8_file(bytes, kind, mode, folder, size, totals, run);
    return;
  }
  if (mode != 7 && mode != 11) oops("ANSI file, make sure it's UTF8: " + shown);
  if (mode == 5) {
    // The check covers these files too: 1251 to UTF-8 and back, byte for byte.
    if (cp1251::from_utf8(cp1251::to_utf8(bytes)) == bytes) {
      ++totals.round_trip_ok;
    } else {
      ++totals.round_trip_failed;
      report(gl_fl_stat, strf("ROUND TRIP FAILED: %s\r\n", gl_fn_bulk3.c_str()));
    }
    return;
  }
  // Whatever the mode writes goes to the results folder, never beside the input.
  translate4(bytes, nullptr, mode, nullptr, nullptr, gl_dir_res, &run);
}

struct Entry {
  fs::path path;
  bool regular;
};

}  // namespace

std::function<bool(const fs::path&)>& listing_fault() {
  static std::function<bool(const fs::path&)> refuse;
  return refuse;
}

void set_walk_listing_fault(std::function<bool(const fs::path&)> refuse) { listing_fault() = std::move(refuse); }

std::function<void()>& file_hook() {
  static std::function<void()> hook;
  return hook;
}

void set_walk_file_hook(std::function<void()> hook) { file_hook() = std::move(hook); }

void set_walk_log(std::function<void(const std::string&)> log) {
  walk_log() = log ? std::move(log) : [](const std::string& s) { std::cerr << cp1251::to_utf8(s); };
}

bool looks_binary(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kBinaryProbeBytes);
  if (head.find('\0') != std::string_view::npos) return true;
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return true;  // UTF-16 or UTF-32
  // Text has few control bytes besides its line ends, tabs and page breaks.
  size_t control = 0;
  for (char c : head)
    if ((uint8_t(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == '\x7F')
      ++control;
  return control * 8 > head.size();
}

std::string utf8_to_1251_marked(std::string_view utf8, bool* lacking) {
  return utf16_to_1251_marked(cp1251::utf8_to_utf16(utf8), lacking);
}

std::string utf16_to_1251_marked(std::u16string_view wide, bool* lacking) {
  std::string out = cp1251::from_utf16(wide);
  bool any = false;
  for (size_t i = 0; i < out.size() && i < wide.size(); ++i)
    if (cp1251::kToUnicode[uint8_t(out[i])] != wide[i]) {
      out[i] = '\x7F';
      any = true;
    }
  if (lacking != nullptr) *lacking = any;
  return out;
}

namespace {

// The text flags of the file just read: where it came from, its first kind
// of line end, its mark and whether it is plain ANSI.
void set_text_flags(std::string_view bytes, const FileKind& kind) {
  gl_isFromFile = 1;
  gl_0D0A = bytes.find("\r\n") != std::string_view::npos;
  gl_0A = !gl_0D0A && bytes.find('\n') != std::string_view::npos;
  gl_0D = !gl_0D0A && !gl_0A && bytes.find('\r') != std::string_view::npos;
  gl_fg_utf8header = kind.bom;
  gl_fg_ansi = kind.ansi && !kind.bom;
}

// The walker's file into the main window's text pane, whose change
// notification starts the usual analysis run.
void load_into_pane(const fs::path& file, const fs::path& folder, WalkTotals& totals) {
  std::string bytes;
  if (!read_walk_text(file, folder, false, false, bytes, totals)) return;
  const FileKind kind = detect_file_kind(bytes);
  set_text_flags(bytes, kind);
  if (hBigReRight == nullptr) return;
  if (kind.rtf) {
    const p::rtf::ReadResult r = p::rtf::stream_in(*hBigReRight, bytes);
    if (!r.complete) left_out(totals, strf("Damaged RTF, loaded in part: %s (%s)\r\n", shown_file(folder).c_str(),
                                           r.error.c_str()));
  } else if (kind.utf8()) {
    p::set_text_ex_a(hBigReRight, std::string_view(bytes).substr(kind.bom ? 3 : 0), p::ST_DEFAULT, p::CP_UTF8);
  } else {
    p::set_text_ex_a(hBigReRight, bytes, p::ST_DEFAULT, p::CP_ACP);
  }
  // The pane's run has filled the main table: the text went on past it.
  if (main_token_table.exists() && main_token_table.count() >= main_token_table.max_real)
    left_out(totals, strf("Cut short by MAX_WORDS_IN_FILE (%ld words): %s\r\n", words_in_file_capacity(),
                          shown_file(folder).c_str()));
}

// The main window's title shows the file under way; pending messages (an
// Esc among them) go through.
void show_file(bool pane, const fs::path& folder, uint64_t size) {
  if (hBig == 0) return;
  const std::string title =
      pane ? strf("%" PRIu64 " %s%s  %u", sz_global, folder_text(folder).c_str(), gl_fn_bulk3.c_str(), unsigned(size))
           : strf(" %s%s  %u", folder_text(folder).c_str(), gl_fn_bulk3.c_str(), unsigned(size));
  p::set_status_text_a(hBig, p::kWindowTitle, title);
  if (pane) unfreeze3(p::Msg{});
}

// The walk never reads what it writes.
bool is_results_folder(const fs::path& folder) {
  std::error_code ec;
  return !gl_dir_res.empty() && fs::equivalent(folder, gl_dir_res, ec);
}

// Both walkers: listing, files in name order, then subfolders. `mode` < 0
// loads each file into the text pane.
constexpr int kPaneWalk = -1;

// False, with a line in the report and the log, for a folder or file that
// this run has walked already (reached again through a link); true, and
// noted, for one it has not.
bool walk_once(const fs::path& path, WalkTotals& totals) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec || totals.walked.insert(real).second) return true;
  const std::string line = strf("Walked already, not again: %s (%s)\r\n", name_1251(path).c_str(),
                                name_1251(real).c_str());
  report(gl_fl_stat, line);
  walk_log()(line);
  return false;
}

// `run`: where the counting mode gathers the counts of the whole walk.
uint64_t walk(const fs::path& folder, int mode, WalkTotals& totals, BulkRunCounts& run) {
  const bool pane = mode == kPaneWalk;
  // Noted (the top folder for the first time), so a link back is not walked.
  if (std::error_code cec; true) {
    const fs::path real = fs::canonical(folder, cec);
    if (!cec) totals.walked.insert(real);
  }
  std::error_code ec;
  std::vector<Entry> entries;
  fs::directory_iterator it;
  if (listing_fault() && listing_fault()(folder))
    ec = std::make_error_code(std::errc::permission_denied);
  else
    it = fs::directory_iterator(folder, ec);
  if (ec) {
    ++totals.unreadable;
    std::string line = strf("\r\nCannot change to folder %s, reason: %s, (errno = %d)\r\n",
                              folder_text(folder).c_str(), ec.message().c_str(), ec.value());
    report(gl_fl_stat, line);
    walk_log()(line);
    return 0;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code sec;
    fs::file_status st = it->symlink_status(sec);
    if (sec) {
      ++totals.unreadable;
      std::string line = strf("\r\nCannot process %s, reason: %s, (errno = %d)\r\n",
                                name_1251(it->path().filename()).c_str(), sec.message().c_str(), sec.value());
      report(gl_fl_stat, line);
      walk_log()(line);
      oops(cp1251::to_utf8(line));
      continue;
    }
    if (fs::is_symlink(st)) {
      // Followed: what it leads to is walked (once, see walk_once).
      std::error_code lec;
      st = fs::status(it->path(), lec);
      if (lec || !fs::exists(st)) {
        left_out(totals, strf("Link to nothing, left out: %s%s (%s)\r\n", folder_text(folder).c_str(),
                              name_1251(it->path().filename()).c_str(),
                              lec ? lec.message().c_str() : "no such file"));
        continue;
      }
    }
    if (fs::is_regular_file(st))
      entries.push_back({it->path(), true});
    else if (fs::is_directory(st))
      entries.push_back({it->path(), false});
    else
      left_out(totals, strf("Neither file nor folder, left out: %s%s\r\n", folder_text(folder).c_str(),
                            name_1251(it->path().filename()).c_str()));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });

  uint64_t total = 0;
  uint32_t files = 0;
  for (const Entry& e : entries) {
    if (!e.regular) continue;
    if (gl_cancel) return total;
    std::error_code sec;
    const uint64_t size = fs::file_size(e.path, sec);
    if (sec) {
      ++totals.unreadable;
      const std::string line = strf("\r\nCannot process %s, reason: %s, (errno = %d)\r\n",
                                    name_1251(e.path).c_str(), sec.message().c_str(), sec.value());
      report(gl_fl_stat, line);
      walk_log()(line);
      continue;
    }
    if (pane && gl_low_limit_100000_bulk && size != 0 && size < 100000) continue;
    if (!walk_once(e.path, totals)) continue;
    ++fl_ct_global;
    if (size == 0) {
      ++fl_ct_global_zero;
      continue;
    }
    total += size;
    sz_global += size;
    ++files;
    ++fl_ct_global_nonzero;
    ++totals.files;
    totals.bytes += size;
    gl_fn_bulk3_W = cp1251::utf8_to_utf16(e.path.filename().string());
    gl_fn_bulk3 = cp1251::from_utf16(gl_fn_bulk3_W);
    gl_fl_bulk3_path = e.path;
    gl_flsz_bulk3 = size;
    report(gl_fl_stat, strf("%s   %s   %u\r\n", folder_text(folder).c_str(), gl_fn_bulk3.c_str(), unsigned(size)));
    show_file(pane, folder, size);
    const uint32_t full_before = gl_bulk_tables_full;
    if (pane)
      load_into_pane(e.path, folder, totals);
    else
      handle_file(e.path, folder, size, mode, totals, run);
    if (gl_bulk_tables_full != full_before)
      left_out(totals, strf("Cut short by MAX_WORDS_IN_FILE (%ld words): %s\r\n", words_in_file_capacity(),
                            shown_file(folder).c_str()));
    if (file_hook()) file_hook()();
  }
  report(gl_fl_stat, strf("\r\nFolder Size %" PRIu64 "  File count: %u  %s\r\n\r\n", total, files,
                            folder_text(folder).c_str()));
  for (const Entry& e : entries) {
    if (e.regular) continue;
    if (gl_cancel) return total;
    if (is_results_folder(e.path)) {
      report(gl_fl_stat, strf("Results folder left out: %s\r\n", folder_text(e.path).c_str()));
      continue;
    }
    if (!walk_once(e.path, totals)) continue;
    ++dir_ct_global;
    report(gl_fl_stat, strf("(%u) Entering dir: %s\r\n", dir_ct_global, folder_text(e.path).c_str()));
    walk(e.path, mode, totals, run);
  }
  return total;
}

}  // namespace

uint64_t dir_to_list_bulk_context234(const fs::path& folder, int mode, WalkTotals* totals_in) {
  WalkTotals local;
  BulkRunCounts run;
  const uint64_t bytes = walk(folder, mode < 0 ? 0 : mode, totals_in != nullptr ? *totals_in : local, run);
  run.flush();
  return bytes;
}

uint64_t dir_to_list_bulk3(const fs::path& folder, WalkTotals* totals_in) {
  WalkTotals local;
  BulkRunCounts none;
  return walk(folder, kPaneWalk, totals_in != nullptr ? *totals_in : local, none);
}

}  // namespace wb
