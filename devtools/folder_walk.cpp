#include "devtools/folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/file_bytes.h"
#include "devtools/fitted_names.h"
#include "devtools/folder_walk_detail.h"
#include "devtools/ordered_jobs.h"
#include "devtools/result_names.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_kind.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/string_map.h"
#include "platform/file_identity.h"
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
thread_local walk_detail::Effects* t_effects = nullptr;

std::function<void(const std::string&)>& walk_log() {
  static std::function<void(const std::string&)> log = [](const std::string& s) { std::cerr << cp1251::to_utf8(s); };
  return log;
}
}  // namespace

namespace walk_detail {

void keep_effects(Effects* effects) { t_effects = effects; }

void later_or_now(std::function<void()> f) {
  if (t_effects != nullptr)
    t_effects->push_back(std::move(f));
  else
    f();
}

void report(std::FILE* f, std::string line) {
  if (f == nullptr) return;
  if (t_effects != nullptr)
    t_effects->push_back([f, line = std::move(line)] { std::fwrite(line.data(), 1, line.size(), f); });
  else
    std::fwrite(line.data(), 1, line.size(), f);
}

void log_line(std::string line) {
  later_or_now([line = std::move(line)] { walk_log()(line); });
}

void oops(std::string utf8) {
  later_or_now([utf8 = std::move(utf8)] {
    p::message_box(hMain, cp1251::utf8_to_utf16(utf8), u"Oops!", p::MB_OK | p::MB_ICONERROR);
  });
}

std::string name_1251(const fs::path& p) { return cp1251::from_utf16(cp1251::utf8_to_utf16(p.string())); }

std::string folder_text(const fs::path& folder) {
  std::string s = name_1251(folder);
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace walk_detail

namespace {

using walk_detail::CurrentFile;
using walk_detail::folder_text;
using walk_detail::later_or_now;
using walk_detail::log_line;
using walk_detail::name_1251;
using walk_detail::oops;
using walk_detail::report;

constexpr int kSlotFileWords = 10;

// Workers of the statistics walk; 0: one for each processor.
unsigned g_walk_workers = 0;

// A file of the results folder for the current input; a name made longer
// than the file system allows is shortened, one another input took first
// gets a number.
void save(const CurrentFile& cur, const std::string& utf8_name, std::string_view bytes) {
  const fs::path file = gl_dir_res / result_name_for(cur.path, utf8_name);
  std::string why;
  int err = 0;
  if (!p::save_file_replacing(file, bytes, &why, &err)) {
    note_result_not_saved();
    oops(strf("Cannot write %s, reason: %s, (errno = %d)", file.c_str(), why.c_str(), err));
  }
}

// A mode-0 file counted on a worker: its text (which the counts view) and
// its counts, kept until its turn.
struct CountedFile {
  std::string text;
  FileCounts counts;
  bool counted = false;
};

// How often a byte occurs (a search per occurrence: fast for a rare one).
size_t occurrences(std::string_view s, char c) {
  size_t n = 0;
  for (size_t at = s.find(c); at != std::string_view::npos; at = s.find(c, at + 1)) ++n;
  return n;
}

// The 1251 form of UTF-8 text that holds only characters 1251 has and no
// 0x7F byte, converted without its UTF-16 copy: nothing in it is marked and
// the counting mode needs no copy to mark it (an empty one serves). False
// for any other text.
bool plain_1251(std::string_view utf8, std::string& text) {
  text = cp1251::from_utf8(utf8);
  // What 1251 lacks (and a bad sequence) comes out as one more '?'.
  return occurrences(text, cp1251::kUnmappable) == occurrences(utf8, cp1251::kUnmappable) &&
         text.find(kTokenReplacement) == std::string::npos;
}

// The tokeniser's asks and the tally of this thread while a statistics walk
// counts on workers, and the filter of slot 10 (made on the walk's thread).
thread_local TokeniserAsks* t_asks = nullptr;
thread_local TextTally* t_tally = nullptr;
thread_local unsigned t_worker = 0;
const CountedPuts* g_slot_filter = nullptr;

using WordsRange = std::pair<const TokenCounter*, const TokenCounter*>;

// Mode 0's counting of a file's text: with a job, kept with it for its
// turn; without, into the sets at once (translate4, with the token stream
// when there is one). The file's words as slot 10 holds them finished.
WordsRange count_words(std::string& text, const std::u16string* wide, std::FILE* stream, CountedFile* job,
                       BulkRunCounts& run) {
  if (job == nullptr) {
    translate4(text, wide, 0, stream, nullptr, {}, &run);
    return {g_floor4[kSlotFileWords], g_nd4[kSlotFileWords]};
  }
  job->text = std::move(text);
  if (wide != nullptr)
    later_or_now([marks = mark_outside_1251(job->text, *wide)] { show_outside_marks(marks); });
  count_text(job->text, wide, *t_tally, t_asks);
  job->counts.build(*t_tally, *g_slot_filter);
  job->counted = true;
  // The run's counts are sums: added here, on the worker, in any order;
  // the sets that keep an order get theirs at the file's turn.
  run.words.add_file(job->counts.merged, job->counts.taken, run.store(t_worker));
  later_or_now([job] { put_file_sets(job->counts); });
  const std::vector<TokenCounter>& e = job->counts.entries;
  return {e.data(), e.data() + e.size()};
}

void statistics(std::string& text, const std::u16string& wide, const CurrentFile& cur, const std::string& numbered,
                CountedFile* job, BulkRunCounts& run) {
  std::FILE* stream = nullptr;
  if (gl_BigActive) {
    save(cur, numbered, text);
    const fs::path stream_file = gl_dir_res / fitted_name("_" + numbered);
    stream = p::open_save_stream(stream_file);
    if (stream == nullptr) {
      note_result_not_saved();
      oops(strf("Can't open %s!", stream_file.c_str()));
    }
  }
  const WordsRange words = count_words(text, &wide, stream, job, run);
  if (stream != nullptr && std::fclose(stream) != 0) {
    note_result_not_saved();
    oops(strf("Can't close _%s!", numbered.c_str()));
  }
  walk_detail::statistics_lines(words.first, words.second, cur);
}

void utf8_file(const std::string& bytes, const FileKind& kind, int mode, const CurrentFile& cur, WalkTotals& totals,
               BulkRunCounts& run, CountedFile* job) {
  const std::string_view body = std::string_view(bytes).substr(kind.bom ? 3 : 0);
  std::u16string wide;
  bool lacking = false;
  std::string text;
  if (mode != 0 || !plain_1251(body, text)) {
    wide = cp1251::utf8_to_utf16(body);
    text = utf16_to_1251_marked(wide, &lacking);
  }
  const std::string own_name = cp1251::utf16_to_utf8(cur.wide_name);
  // The running number of a file read as UTF-8 (it names only what --big
  // and the conversion check keep, which walk one file at a time).
  const std::string numbered = job == nullptr ? strf("%06u_", gl_file_index) + own_name : std::string();
  switch (mode) {
    case 10:
      save(cur, own_name, text);
      break;
    case 0:
      statistics(text, wide, cur, numbered, job, run);
      break;
    case 5:
      if (lacking) {
        ++totals.lacking_1251;
        save(cur, "(ANSI)" + numbered, text);
        bool changed = false;
        std::string nearest = cp1251::from_utf8_nearest(body, &changed);
        // Complete when the nearest letters left no more '?' than the text had.
        if (std::count(nearest.begin(), nearest.end(), '?') == std::count(body.begin(), body.end(), '?'))
          save(cur, "(ANSI2)" + numbered, nearest);
        save(cur, numbered, bytes);
      } else if (cp1251::to_utf8(text) == body) {
        ++totals.round_trip_ok;
      } else {
        ++totals.round_trip_failed;
        report(gl_fl_stat, strf("ROUND TRIP FAILED: %s\r\n", cur.name.c_str()));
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
      if (!name.empty()) save(cur, cp1251::utf16_to_utf8(name), bytes);
      break;
    }
    default:
      translate4(text, &wide, mode, nullptr, nullptr, gl_dir_res);
      break;
  }
  later_or_now([] { ++gl_file_index; });
}

// The whole file, or its "Cannot process" line in the report and the log.
bool read_for_walk(const fs::path& file, std::string& bytes, WalkTotals& totals) {
  if (read_whole_file(file, bytes)) return true;
  const int err = errno;
  ++totals.unreadable;
  later_or_now([name = name_1251(file), err] {
    std::string line =
        strf("\r\nCannot process %s, reason: %s, (errno = %d)\r\n", name.c_str(), std::strerror(err), err);
    report(gl_fl_stat, line);
    log_line(std::move(line));
  });
  return false;
}

// A line for what the walk did not read whole, in the report and the log.
void left_out(WalkTotals& totals, const std::string& line_1251) {
  ++totals.left_out;
  report(gl_fl_stat, line_1251);
  log_line(line_1251);
}

// The name of the file under way, with its folder, for the report lines.
std::string shown_file(const CurrentFile& cur) { return folder_text(cur.folder) + cur.name; }

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The file's text as the modes take it: UTF-16 and (unless the pane reads
// it itself) RTF as UTF-8 with the mark; binary files skipped; NUL bytes
// of a text as blanks where the mode reads words. False when it is left
// out.
bool read_walk_text(const CurrentFile& cur, bool rtf_as_text, bool keep_nul, std::string& bytes,
                    WalkTotals& totals) {
  if (!read_for_walk(cur.path, bytes, totals)) return false;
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
    if (!r.complete)
      left_out(totals, strf("Damaged RTF, read in part: %s (%s)\r\n", shown_file(cur).c_str(), r.error.c_str()));
  }
  if (looks_binary(bytes)) {
    ++totals.binary_skipped;
    left_out(totals, strf("Binary file skipped: %s\r\n", shown_file(cur).c_str()));
    return false;
  }
  if (const size_t nuls = occurrences(bytes, '\0'); nuls != 0 && !keep_nul) {
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    report(gl_fl_stat, strf("NUL bytes read as blanks (%zu): %s\r\n", nuls, shown_file(cur).c_str()));
  }
  return true;
}

// One file by the mode. `job`: a mode-0 file counted on a worker (its
// effects kept, see walk_detail::later_or_now); null: done at once. False
// when the file was left out unread.
bool handle_file(const CurrentFile& cur, int mode, WalkTotals& totals, BulkRunCounts& run, CountedFile* job) {
  std::string bytes;
  if (!read_walk_text(cur, true, mode == 5 || mode == 9, bytes, totals)) return false;
  const FileKind kind = detect_file_kind(bytes);
  const std::string shown = cp1251::utf16_to_utf8(cur.wide_name);
  if (mode == 9) {
    if (kind.ansi && !kind.bom) {
      save(cur, shown, std::string(kUtf8Mark) + cp1251::to_utf8(bytes));
    } else {
      oops("NOT ANSI file: " + shown);
      report(gl_fl_stat, strf("NOT ANSI file, not converted: %s\r\n", shown_file(cur).c_str()));
    }
    return true;
  }
  if (kind.utf8()) {
    utf8_file(bytes, kind, mode, cur, totals, run, job);
    return true;
  }
  if (mode != 7 && mode != 11) oops("ANSI file, make sure it's UTF8: " + shown);
  if (mode == 5) {
    // The check covers these files too: 1251 to UTF-8 and back, byte for byte.
    if (cp1251::from_utf8(cp1251::to_utf8(bytes)) == bytes) {
      ++totals.round_trip_ok;
    } else {
      ++totals.round_trip_failed;
      report(gl_fl_stat, strf("ROUND TRIP FAILED: %s\r\n", cur.name.c_str()));
    }
    return true;
  }
  if (mode == 0) {
    count_words(bytes, nullptr, nullptr, job, run);
    return true;
  }
  // Whatever the mode writes goes to the results folder, never beside the input.
  translate4(bytes, nullptr, mode, nullptr, nullptr, gl_dir_res, &run);
  return true;
}

// The lists the tokenisers of a statistics walk ask, one at a time: their
// look-up aids are made and noted at their first use. Each worker keeps
// the answers it had.
std::mutex g_lists_mutex;

class LockedAsks : public TokeniserAsks {
 public:
  bool english_key(const char* key) override { return ask(english_, key, tokeniser_english_key); }
  bool bulgarian_key(const char* key) override { return ask(bulgarian_, key, tokeniser_bulgarian_key); }
  bool fixed_drop_stress(const char* word) override { return ask(drop_stress_, word, tokeniser_fixed_drop_stress); }
  // At the file's turn, on the walk's thread.
  void soft_hyphen_box() override { later_or_now(tokeniser_soft_hyphen_box); }

 private:
  using Answers = StringMap<bool>;  // asked with a view of the key
  static bool ask(Answers& answers, const char* key, bool (*list)(const char*)) {
    if (const auto it = answers.find(std::string_view(key)); it != answers.end()) return it->second;
    bool yes = false;
    {
      std::lock_guard<std::mutex> lock(g_lists_mutex);
      yes = list(key);
    }
    answers.emplace(key, yes);
    return yes;
  }
  Answers english_, bulgarian_, drop_stress_;
};

// A file of the statistics walk: what it gives, kept until its turn.
struct FileJob {
  CurrentFile cur;
  walk_detail::Effects before;   // the walk's own lines before the file
  walk_detail::Effects effects;  // the file's
  WalkTotals totals;             // the file's counts (added at its turn)
  CountedFile counted;
};

// Mode 0 over many files at once: each file read, converted, counted and
// given its statistics lines on a worker; its lines, boxes and counts go
// out at its turn, in the order of the walk, so that the outputs are those
// of a walk one file at a time. The token classes of a tokenising run
// (QuoteClass) hold for the whole walk.
class StatisticsRun {
 public:
  StatisticsRun(unsigned workers, WalkTotals& totals, BulkRunCounts& run)
      : jobs_(workers, 2 * size_t(workers) + 2), asks_(jobs_.workers()), tallies_(jobs_.workers()),
        totals_(totals), run_(run),
        slot_filter_(CountedPuts::set4(kSlotFileWords)) {
    run_.make_stores(jobs_.workers());
    g_slot_filter = &slot_filter_;
    saved_effects_ = t_effects;
    t_effects = &pending_;
  }
  ~StatisticsRun() {
    t_effects = saved_effects_;
    g_slot_filter = nullptr;
  }

  void add(const CurrentFile& cur) {
    std::shared_ptr<FileJob> job = spare();
    job->cur = cur;
    job->before.swap(pending_);
    jobs_.add(
        [this, job](unsigned worker) {
          walk_detail::Effects* outer = t_effects;
          t_effects = &job->effects;
          t_asks = &asks_[worker];
          t_tally = &tallies_[worker];
          t_worker = worker;
          handle_file(job->cur, 0, job->totals, run_, &job->counted);
          t_tally = nullptr;
          t_asks = nullptr;
          t_effects = outer;
        },
        [this, job] { end(job); });
  }

  // Every file's turn, then the walk's lines after the last; slot 10 left
  // with the last counted file's words.
  void finish() {
    jobs_.finish();
    t_effects = nullptr;
    for (auto& f : pending_) f();
    pending_.clear();
    t_effects = &pending_;
    if (last_) put_file_words(last_->counted.counts);
  }

 private:
  void end(const std::shared_ptr<FileJob>& job) {
    walk_detail::Effects* outer = t_effects;
    t_effects = nullptr;
    for (auto& f : job->before) f();
    for (auto& f : job->effects) f();
    t_effects = outer;
    if (job->counted.counted) last_ = job;
    const WalkTotals& t = job->totals;
    totals_.unreadable += t.unreadable;
    totals_.round_trip_ok += t.round_trip_ok;
    totals_.round_trip_failed += t.round_trip_failed;
    totals_.lacking_1251 += t.lacking_1251;
    totals_.binary_skipped += t.binary_skipped;
    totals_.left_out += t.left_out;
  }
  // A job to fill: one whose turn is over (its room kept), or a new one.
  std::shared_ptr<FileJob> spare() {
    for (auto& j : done_)
      if (j.use_count() == 1 && j != last_) {
        j->before.clear();
        j->effects.clear();
        j->totals = {};
        j->counted.counted = false;
        return j;
      }
    done_.push_back(std::make_shared<FileJob>());
    return done_.back();
  }

  QuoteClass quotes_;
  OrderedJobs jobs_;
  std::vector<LockedAsks> asks_;
  std::vector<TextTally> tallies_;  // each worker's, its room kept from file to file
  WalkTotals& totals_;
  BulkRunCounts& run_;
  const CountedPuts slot_filter_;
  walk_detail::Effects pending_;
  walk_detail::Effects* saved_effects_ = nullptr;
  std::vector<std::shared_ptr<FileJob>> done_;  // every job made, for reuse
  std::shared_ptr<FileJob> last_;
};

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
void load_into_pane(const CurrentFile& cur, WalkTotals& totals) {
  std::string bytes;
  if (!read_walk_text(cur, false, false, bytes, totals)) return;
  const FileKind kind = detect_file_kind(bytes);
  set_text_flags(bytes, kind);
  if (hBigReRight == nullptr) return;
  if (kind.rtf) {
    const p::rtf::ReadResult r = p::rtf::stream_in(*hBigReRight, bytes);
    if (!r.complete)
      left_out(totals, strf("Damaged RTF, loaded in part: %s (%s)\r\n", shown_file(cur).c_str(), r.error.c_str()));
  } else {
    // The pane's run lasts as long as the pane's change: the pane takes
    // the text in its own size, and neither the bytes read nor the room
    // the conversion reserved go with it.
    std::u16string wide = kind.utf8() ? cp1251::utf8_to_utf16(std::string_view(bytes).substr(kind.bom ? 3 : 0))
                                      : cp1251::to_utf16(bytes);
    std::string().swap(bytes);
    wide.shrink_to_fit();
    p::take_text_ex(hBigReRight, std::move(wide), p::ST_DEFAULT);
  }
  // The pane's run has filled the main table: the text went on past it.
  if (main_token_table.exists() && main_token_table.count() >= main_token_table.max_real)
    left_out(totals, strf("Cut short by MAX_WORDS_IN_FILE (%ld words): %s\r\n", words_in_file_capacity(),
                          shown_file(cur).c_str()));
}

// The main window's title shows the file under way; pending messages (an
// Esc among them) go through.
void show_file(bool pane, const CurrentFile& cur) {
  if (hBig == 0) return;
  const std::string title = pane ? strf("%" PRIu64 " %s%s  %u", sz_global, folder_text(cur.folder).c_str(),
                                        cur.name.c_str(), unsigned(cur.size))
                                 : strf(" %s%s  %u", folder_text(cur.folder).c_str(), cur.name.c_str(),
                                        unsigned(cur.size));
  later_or_now([title, pane] {
    p::set_status_text_a(hBig, p::kWindowTitle, title);
    if (pane) unfreeze3(p::Msg{});
  });
}

// The walk never reads what it writes.
bool is_results_folder(const fs::path& folder) {
  return !gl_dir_res.empty() && platform::same_file(folder, gl_dir_res);
}

// Both walkers: listing, files in name order, then subfolders. `mode` < 0
// loads each file into the text pane.
constexpr int kPaneWalk = -1;

// False, with a line in the report and the log, for a folder or file that
// this run has walked already (reached again through a link); true, and
// noted, for one it has not.
bool walk_once(const fs::path& path, WalkTotals& totals) {
  const std::optional<platform::FileId> id = platform::file_id(path);
  if (!id || totals.walked.insert(*id).second) return true;
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  const std::string line = strf("Walked already, not again: %s (%s)\r\n", name_1251(path).c_str(),
                                name_1251(real).c_str());
  report(gl_fl_stat, line);
  log_line(line);
  return false;
}

// The folder's files and subfolders (links followed), by name; false, with
// a line in the report and the log, when it cannot be read.
bool list_walked_folder(const fs::path& folder, WalkTotals& totals, std::vector<Entry>& entries) {
  std::error_code ec;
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
    log_line(line);
    return false;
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
      log_line(line);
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
  return true;
}

// One file of the walk, by its mode; its size when it counts (0 when it
// was left out, empty or unreadable).
uint64_t walk_file(const Entry& e, const fs::path& folder, int mode, WalkTotals& totals, BulkRunCounts& run,
                   StatisticsRun* stats) {
  const bool pane = mode == kPaneWalk;
  std::error_code sec;
  const uint64_t size = fs::file_size(e.path, sec);
  if (sec) {
    ++totals.unreadable;
    const std::string line = strf("\r\nCannot process %s, reason: %s, (errno = %d)\r\n",
                                  name_1251(e.path).c_str(), sec.message().c_str(), sec.value());
    report(gl_fl_stat, line);
    log_line(line);
    return 0;
  }
  if (pane && gl_low_limit_100000_bulk && size != 0 && size < 100000) return 0;
  if (!walk_once(e.path, totals)) return 0;
  ++fl_ct_global;
  if (size == 0) {
    ++fl_ct_global_zero;
    return 0;
  }
  sz_global += size;
  ++fl_ct_global_nonzero;
  ++totals.files;
  totals.bytes += size;
  CurrentFile cur;
  cur.path = e.path;
  cur.folder = folder;
  cur.size = size;
  cur.wide_name = cp1251::utf8_to_utf16(e.path.filename().string());
  cur.name = cp1251::from_utf16(cur.wide_name);
  gl_fn_bulk3_W = cur.wide_name;
  gl_fn_bulk3 = cur.name;
  gl_fl_bulk3_path = e.path;
  gl_flsz_bulk3 = size;
  report(gl_fl_stat, strf("%s   %s   %u\r\n", folder_text(folder).c_str(), cur.name.c_str(), unsigned(size)));
  show_file(pane, cur);
  if (stats != nullptr) {
    stats->add(cur);  // a statistics file counts no tokens into the main table: never cut short
    return size;
  }
  const uint32_t full_before = gl_bulk_tables_full;
  bool read = true;
  if (pane)
    load_into_pane(cur, totals);
  else
    read = handle_file(cur, mode, totals, run, nullptr);
  if (gl_bulk_tables_full != full_before)
    left_out(totals, strf("Cut short by MAX_WORDS_IN_FILE (%ld words): %s\r\n", words_in_file_capacity(),
                          shown_file(cur).c_str()));
  // A file left out unread has no tokens of its own in the table.
  if (read && file_hook()) file_hook()();
  return size;
}

// `run`: where the counting mode gathers the counts of the whole walk;
// `stats`: the files of a statistics walk go there.
uint64_t walk(const fs::path& folder, int mode, WalkTotals& totals, BulkRunCounts& run, StatisticsRun* stats) {
  // Noted (the top folder for the first time), so a link back is not walked.
  if (const std::optional<platform::FileId> id = platform::file_id(folder)) totals.walked.insert(*id);
  std::vector<Entry> entries;
  if (!list_walked_folder(folder, totals, entries)) return 0;
  uint64_t total = 0;
  uint32_t files = 0;
  for (const Entry& e : entries) {
    if (!e.regular) continue;
    if (gl_cancel) return total;
    const uint64_t size = walk_file(e, folder, mode, totals, run, stats);
    total += size;
    files += size != 0;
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
    walk(e.path, mode, totals, run, stats);
  }
  return total;
}

}  // namespace

void set_walk_workers(unsigned workers) { g_walk_workers = workers; }

unsigned walk_workers() { return g_walk_workers != 0 ? g_walk_workers : available_processors(); }

uint64_t dir_to_list_bulk_context234(const fs::path& folder, int mode, WalkTotals* totals_in) {
  WalkTotals local;
  WalkTotals& totals = totals_in != nullptr ? *totals_in : local;
  BulkRunCounts run;
  if (mode < 0) mode = 0;
  uint64_t bytes = 0;
  // The statistics on workers, unless the file hook reads each file's
  // tokens or --big keeps each file's token stream (one file at a time).
  if (mode == 0 && !gl_BigActive && !file_hook()) {
    StatisticsRun stats(walk_workers(), totals, run);
    bytes = walk(folder, mode, totals, run, &stats);
    stats.finish();
  } else {
    bytes = walk(folder, mode, totals, run, nullptr);
  }
  run.flush();
  return bytes;
}

uint64_t dir_to_list_bulk3(const fs::path& folder, WalkTotals* totals_in) {
  WalkTotals local;
  BulkRunCounts none;
  return walk(folder, kPaneWalk, totals_in != nullptr ? *totals_in : local, none, nullptr);
}

}  // namespace wb
