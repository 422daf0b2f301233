// wbdev: the developer's folder runs without windows.
//
//   wbdev [--start FOLDER] [--results DIR] [--mode N] [--big] [--jobs N] [--times] FOLDER...
//   wbdev --pane [--start FOLDER] [--results DIR] [--large-only] FOLDER...
//   wbdev --harvest KIND [--target WORD] --start FOLDER [--results DIR] FOLDER...
//   wbdev --words [--rank N] --start FOLDER WORD...
//   wbdev --pages | --rtf-cache | --audio-pack | --audio-unpack | --audio-unpack-start ...
//   wbdev --audio-join | --read KIND | --syllables | --stress-word | --part-folder ...
//   wbdev export ... FILE...    the phrase exporter (devtools/app/export_command.cpp)
//
// Walks each FOLDER with the bulk folder walker in mode N (0 statistics, the
// default; 5 conversion check; see devtools/folder_walk.h) and writes the
// results into DIR ("wbdev_results" by default): the folder-run report
// "folder_run.txt", the per-file statistics "unique.txt", "missing.txt",
// "top3.txt", "top4.txt", "top5.txt", "top51.txt", "top55.txt", and in mode
// 0 the words of all files with their counts ("words.txt") and in how many
// files each occurs ("word_files.txt"); in modes 1 to 3 the word groups
// with their counts ("word_groups.txt"). With --start the start folder's
// settings and word lists are loaded (the language classes and list a need
// them), and its word forms unless the run is mode 0's statistics, which
// never read them. --big keeps each converted text and its token stream in mode 0.
// Mode 0 reads and counts files on several threads (--jobs N of them; one
// per processor by default), its outputs the same byte for byte whatever
// the number; --big takes one file at a time. The word sets are written
// most frequent first. --times says on standard error how long the start
// (the start folder loaded), the walk and the writing took.
// --pane loads every file into the main text pane instead, as the pane
// walker does, and runs the usual analysis of that pane on each: the
// report of every file goes to "pane_reports.txt" (1251, a "=== name"
// line before each); --large-only takes files of 100,000 bytes or more.
// --harvest runs a phrase harvester over every file (KIND: phrase, chuvala
// or dali, which need --target, or cut, which takes the English list "a" of
// the start folder, or the --target word when that list is empty; the
// option may be given more than once) and writes the phrase logs
// "_SPELL_LOG_PHRASE*.txt" into the results folder. KIND context collects
// every context of the --target word (or of the words of list "a") into
// "<word>.txt"; context-bulk files the contexts of the word each file is
// named after ("ръка12.txt": ръка), or of --target, under a folder per word
// by their concatenation keys.
// --words prints for each WORD (UTF-8) a line: the word, the legend of the
// spelling and stress lists that hold it, its stress where no verb may
// stand ("-" when none) and, with --rank N, whether it is among the N most
// frequent words (1 or 0), separated by tabs.
// --pages runs the batch corpus example search over the WORDs (UTF-8) or the
// first --count (200) English words of the corpus: its logs go into DIR,
// the pages into the data folder's rtf, rtf_, rtf_! and rtf_BG_MISSING (or
// below --pages-root). --rtf-cache packs the pages of DIR/rtf into the
// example cache's big file and index. --audio-pack packs a folder of clips
// into a pack folder (audio, index.txt, sums.txt), --audio-unpack writes
// every clip of a pack folder (or, -start, of the start folder's pack N) as
// a file and names each damaged clip (exit code 1). --audio-join joins a
// part list over the start folder's pack 8, --read runs a reader variant
// over words (its clip list shown, its sound counted), --syllables shows
// the pieces an unknown word is read in, --stress-word the first stressed
// word of a text, --part-folder the size folder of a part.
// The results folder is checked before the walk: one that cannot be
// created or written, one that is an input folder or holds one, and one
// that is the start folder or lies inside it, is refused (exit code 1);
// one inside an input folder is left out of the walk. Converted files go
// to the results folder, never beside their input. The report files are
// saved whole or not at all; the temporaries a killed run left there go
// with the first save of the next run. A bad option
// value (--mode abc, a mode past 12, a number too big) and a --start
// folder without its settings.txt are refused before any work with exit
// code 2. --help prints every form of the command (devtools/app/usage.h);
// a wrong option prints the same usage on standard error (exit code 2).
// Boxes go to standard error. The exit code is 1 when a folder or
// file could not be read, a file did not convert back byte for byte or a
// result could not be saved; 2 when the walk left something out (named in
// "folder_run.txt" and on standard error, see devtools/folder_walk.h).
#include <malloc.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "devtools/app/pages_and_packs.h"
#include "devtools/app/plain_text_pane.h"
#include "devtools/app/export_command.h"
#include "devtools/app/option_number.h"
#include "devtools/app/usage.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/context_harvester.h"
#include "devtools/folder_walk.h"
#include "devtools/phrase_harvesters.h"
#include "devtools/phrase_logs.h"
#include "devtools/result_names.h"
#include "devtools/rank_filter.h"
#include "devtools/run_checks.h"
#include "devtools/stress_legend.h"
#include "devtools/verb_forbidden.h"
#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_image.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/form_generation.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/report_list.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/file_replace.h"
#include "platform/rich_pane.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace {

namespace fs = std::filesystem;
namespace p = wb::platform;

// Boxes on standard error; questions are answered No, so nothing is
// deleted without a person.
class ConsoleBoxes : public p::MessageBoxHost {
 public:
  int show(const p::MessageBoxCall& call) override {
    ++shown;
    std::cerr << wb::cp1251::utf16_to_utf8(call.caption) << ": " << wb::cp1251::utf16_to_utf8(call.text) << "\n";
    return (call.flags & 0xF) == p::MB_YESNO ? p::IDNO : p::IDOK;
  }
  long shown = 0;
};

// A walker mode that only stores each file's tokens in the main table.
constexpr int kTokensOnly = 4;
// The most workers --jobs may ask for.
constexpr unsigned kMostJobs = 1024;

// Seconds on a steady clock, for --times.
double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using wb::wbdev::usage_error;

// The walker's modes (devtools/folder_walk.h); 4 only tokenises.
constexpr int kLastWalkMode = 12;

// The main window's panes without a window: a change of the text pane runs
// the report over it, and the report of each file is appended to `out`.
// The analysis only writes formats, never reads them, and only texts are
// saved: the panes keep no formats (a format a position would cost twelve
// times the text).
class HeadlessPanes : public p::PaneListener {
 public:
  explicit HeadlessPanes(std::FILE* out) : out_(out) {
    for (wb::wbdev::PlainTextPane* pane : {&text_, &report_, &bottom_}) pane->set_text_limit(0x7FFFFFFF);
    text_.set_event_mask(p::ENM_CHANGE);
    text_.set_listener(this);
    wb::hBigReRight = &text_;
    wb::hBigReLeft = &report_;
    wb::hBigReBot = &bottom_;
    wb::register_report_phases();
  }
  ~HeadlessPanes() override {
    wb::hBigReRight = wb::hBigReLeft = wb::hBigReBot = nullptr;
    wb::clear_run_phases();
  }
  std::intptr_t on_pane_notify(p::RichPane& pane, const p::PaneNotification& n) override {
    if (n.code != p::EN_CHANGE) return 0;
    std::string text;
    // The pane's text in UTF-16 too, as the main window gives it: the words
    // with letters outside Windows-1251 are listed from it.
    std::u16string wide;
    wb::translate_text({.text = text,
                        .src = &pane,
                        .report = &report_,
                        .label = wb::hBigLabel,
                        .wtext = &wide,
                        .tag = wb::kTagMainReport});
    if (out_ != nullptr) {
      // A paragraph ends in CR in the pane, in CR LF in the file.
      std::string report;
      for (char ch : p::get_text_a(&report_)) {
        report += ch;
        if (ch == '\r') report += '\n';
      }
      std::fprintf(out_, "=== %s\r\n", wb::gl_fn_bulk3.c_str());
      std::fwrite(report.data(), 1, report.size(), out_);
      std::fputs("\r\n", out_);
    }
    ++runs;
    return 0;
  }
  long runs = 0;

 private:
  std::FILE* out_;
  wb::wbdev::PlainTextPane text_, report_, bottom_;
};

// A set finished most frequent first (FinishGmakeCase), written straight
// from its entries, "text count" a line, and saved whole or not at all;
// false, with the line that says so in `complaint`, when it cannot be saved.
bool write_set(const fs::path& file, const wb::TokenCounter* floor, const wb::TokenCounter* nd,
               std::string& complaint) {
  std::FILE* out = p::open_save_stream(file);
  int err = out == nullptr ? errno : 0;
  std::string chunk;
  constexpr size_t kChunk = 1 << 16;
  chunk.reserve(kChunk + 64);
  auto flush = [&] {
    if (err == 0 && !chunk.empty() && std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) err = errno;
    chunk.clear();
  };
  for (const wb::TokenCounter* e = floor; err == 0 && e != nullptr && e < nd; ++e) {
    chunk.append(e->text);
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, e->count).ptr;
    chunk.append(" ").append(digits, size_t(end - digits)).append("\r\n");
    if (chunk.size() >= kChunk) flush();
  }
  flush();
  if (out != nullptr && std::fclose(out) != 0 && err == 0) err = errno != 0 ? errno : EIO;
  if (err == 0) return true;
  complaint = "wbdev: cannot save " + file.string() + ": " + std::strerror(err) + "\n";
  return false;
}

// The run's report files, written as the run goes and put in place when it
// ends (platform/file_replace.h): a failed save keeps the earlier file.
class ReportFiles {
 public:
  explicit ReportFiles(fs::path folder) : folder_(std::move(folder)) {}
  std::FILE* open(const char* name) {
    wb::reserve_result_name(name);  // an input's result of that name goes elsewhere
    std::FILE* f = p::open_save_stream(folder_ / name);
    if (f == nullptr) {
      std::cerr << "wbdev: cannot save " << (folder_ / name).string() << ": " << std::strerror(errno) << "\n";
      ok_ = false;
    } else {
      open_.emplace_back(name, f);
    }
    return f;
  }
  // Closes (and so saves) them all; false when one could not be saved,
  // the lines that say so in `said`.
  bool close(std::string& said) {
    for (const auto& [name, f] : open_)
      if (std::fclose(f) != 0) {
        said += "wbdev: cannot save " + (folder_ / name).string() + ": " + std::strerror(errno) + "\n";
        ok_ = false;
      }
    open_.clear();
    return ok_;
  }

 private:
  fs::path folder_;
  std::vector<std::pair<std::string, std::FILE*>> open_;
  bool ok_ = true;
};

// What the folder commands were asked to do.
struct FolderRun {
  fs::path start, results = "wbdev_results";
  int mode = 0;
  bool pane = false, words = false, help = false, times = false;
  unsigned jobs = 0;  // statistics workers; 0: one per processor
  long rank = -1;
  std::vector<std::string> harvests;
  std::string target;
  std::vector<fs::path> folders;
};

bool is_harvest_kind(const std::string& v) {
  return v == "phrase" || v == "chuvala" || v == "dali" || v == "cut" || v == "context" || v == "context-bulk";
}

// Reads the options into `run`; false with the exit code in `code` when
// they are refused. A bad number is refused before any work, naming its
// option.
bool read_options(int argc, char** argv, FolderRun& run, int& code) {
  using wb::wbdev::option_number;
  code = 2;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--harvest" || a == "--target") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--target") run.target = wb::cp1251::from_utf8(v);
      if (a == "--harvest") {
        if (!is_harvest_kind(v)) {
          code = usage_error();
          return false;
        }
        run.harvests.push_back(v);
      }
    } else if ((a == "--start" || a == "--results" || a == "--mode") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a != "--mode" && !wb::wbdev::option_name_value(a, v)) return false;
      if (a == "--start") run.start = v;
      if (a == "--results") run.results = v;
      if (a == "--mode" && !option_number(a, v, kLastWalkMode, run.mode)) return false;
    } else if (a == "--help") {
      run.help = true;
    } else if (a == "--big") {
      wb::gl_BigActive = 1;
    } else if (a == "--pane") {
      run.pane = true;
    } else if (a == "--words") {
      run.words = true;
    } else if (a == "--rank" && i + 1 < argc) {
      if (!option_number(a, argv[++i], UINT32_MAX, run.rank)) return false;
    } else if (a == "--jobs" && i + 1 < argc) {
      if (!option_number(a, argv[++i], kMostJobs, run.jobs)) return false;
    } else if (a == "--times") {
      run.times = true;
    } else if (a == "--large-only") {
      wb::gl_low_limit_100000_bulk = 1;
    } else if (!a.empty() && a[0] == '-') {
      code = usage_error();
      return false;
    } else {
      run.folders.emplace_back(a);
    }
  }
  return true;
}

// The options that need others; 0 when they are all there, else the exit
// code.
int check_options(const FolderRun& run) {
  if (run.folders.empty()) return usage_error();
  for (const std::string& h : run.harvests)
    if ((h == "phrase" || h == "chuvala" || h == "dali") && run.target.empty()) {
      std::cerr << "wbdev: --harvest " << h << " needs --target WORD\n";
      return 2;
    }
  if (!run.harvests.empty() && run.start.empty()) {
    std::cerr << "wbdev: --harvest needs --start FOLDER (the Bulgarian word forms)\n";
    return 2;
  }
  return 0;
}

// --words: a line per word (the FOLDER arguments).
int run_words(const FolderRun& run) {
  for (const fs::path& f : run.folders) {
    const std::string w = wb::cp1251::from_utf8(f.string());
    std::string legend;
    wb::make_stress_legend(w.c_str(), legend);
    char stressed[128];
    const bool forbidden = wb::verb_forbidden(w.c_str(), stressed) != 0;
    std::printf("%s\t%s\t%s", f.c_str(), legend.c_str(), forbidden ? wb::cp1251::to_utf8(stressed).c_str() : "-");
    if (run.rank >= 0) std::printf("\t%d", wb::is_rank_below(w.c_str(), unsigned(run.rank)));
    std::printf("\n");
  }
  return 0;
}

// Points the walker's statistics files at the run's report files.
void open_statistics(ReportFiles& files) {
  wb::gl_fl_stat = files.open("folder_run.txt");
  wb::gl_fl_stat_unique = files.open("unique.txt");
  wb::gl_fl_stat2 = files.open("missing.txt");
  wb::gl_fl_stat3 = files.open("top3.txt");
  wb::gl_fl_stat4 = files.open("top4.txt");
  wb::gl_fl_stat5 = files.open("top5.txt");
  wb::gl_fl_stat51 = files.open("top51.txt");
  wb::gl_fl_stat55 = files.open("top55.txt");
}

void close_statistics() {
  wb::gl_fl_stat = wb::gl_fl_stat_unique = wb::gl_fl_stat2 = wb::gl_fl_stat3 = wb::gl_fl_stat4 = nullptr;
  wb::gl_fl_stat5 = wb::gl_fl_stat51 = wb::gl_fl_stat55 = nullptr;
}

// --pane: every file through the main text pane; the number of runs.
long walk_in_pane(const FolderRun& run, ReportFiles& files, wb::WalkTotals& totals) {
  std::FILE* reports = files.open("pane_reports.txt");
  HeadlessPanes panes(reports);
  for (const fs::path& f : run.folders) wb::dir_to_list_bulk3(f, &totals);
  return panes.runs;
}

// Runs each harvester of --harvest over one file.
void harvest_file(const FolderRun& run) {
  const std::string& target = run.target;
  for (const std::string& h : run.harvests) {
    if (h == "phrase") wb::PUNC_phrase(nullptr, nullptr, target.c_str());
    if (h == "chuvala") wb::PUNC_phrase_CHUVALA(nullptr, nullptr, target.c_str());
    if (h == "dali") wb::PUNC_phrase_DALI(nullptr, nullptr, target.c_str());
    if (h == "cut") wb::PUNC_phrase_from_a_CUT_CORPUS(nullptr);
    const char* word = target.empty() ? nullptr : target.c_str();
    if (h == "context") wb::PUNC_phrase_from_a(nullptr, nullptr, word, 0);
    if (h == "context-bulk") {
      // The target names the folder of its review files, as a file
      // named after it would.
      const std::string file = wb::gl_fn_bulk3;
      if (word != nullptr) wb::gl_fn_bulk3 = target;
      wb::PUNC_phrase_from_a(nullptr, nullptr, nullptr, 1);
      wb::gl_fn_bulk3 = file;
    }
  }
}

// --harvest: the harvesters over every file into the phrase logs; false
// (and said) when the logs cannot be created.
bool walk_harvesting(const FolderRun& run, wb::WalkTotals& totals) {
  std::string why;
  if (!wb::open_phrase_logs(run.results, &why)) {
    std::cerr << "wbdev: cannot create the phrase logs in " << run.results << ": " << why << "\n";
    wb::close_phrase_logs(nullptr);
    return false;
  }
  // A one-word list "a" for the cutter when the start folder has none.
  std::vector<wb::WordPair> list_a = {{run.target.c_str(), nullptr}};
  if (wb::m_glob[25].count == 0 && !run.target.empty()) {
    wb::m_glob[25].first = list_a.data();
    wb::m_glob[25].count = 1;
  }
  wb::set_walk_file_hook([&] { harvest_file(run); });
  for (const fs::path& f : run.folders) wb::dir_to_list_bulk_context234(f, kTokensOnly, &totals);
  wb::set_walk_file_hook(nullptr);
  if (wb::m_glob[25].first == list_a.data()) wb::m_glob[25] = {};
  why.clear();
  if (!wb::close_phrase_logs(&why)) std::cerr << "wbdev: could not save " << why << "\n";
  std::printf("files with the word %d, most occurrences in one file %d\n", wb::gl_PUNC_phrase_files_ct,
              wb::gl_PUNC_phrase_max);
  return true;
}

// The counted word sets of the mode; false when one could not be saved.
// Mode 0's two sets share nothing: each is finished and saved on a thread
// of its own.
bool save_word_sets(int mode, const fs::path& results) {
  bool saved = true;
  if (mode == 0) {
    bool files_saved = true;
    std::string words_said, files_said;
    std::thread files([&] {
      wb::FinishGmakeCase3(1);
      files_saved = write_set(results / "word_files.txt", wb::g_floor3[1], wb::g_nd3[1], files_said);
    });
    wb::FinishGmakeCase();
    saved &= write_set(results / "words.txt", wb::g_floor, wb::g_nd, words_said);
    files.join();
    saved &= files_saved;
    std::cerr << words_said << files_said;
  }
  if (mode >= 1 && mode <= 3) {
    std::string said;
    wb::FinishGmakeCase4(wb::kWordGroupsSlot);
    saved &= write_set(results / "word_groups.txt", wb::g_floor4[wb::kWordGroupsSlot],
                       wb::g_nd4[wb::kWordGroupsSlot], said);
    std::cerr << said;
  }
  return saved;
}

// The totals on standard output. `mode` is -1 after --pane or --harvest.
void print_totals(const wb::WalkTotals& totals, int mode, bool pane, long pane_runs, const std::string& left_out) {
  std::printf("files %" PRIu64 ", bytes %" PRIu64 ", empty %u, folders %u, skipped %u\n", totals.files, totals.bytes,
              wb::fl_ct_global_zero, wb::dir_ct_global, totals.unreadable);
  if (mode == 0) std::printf("distinct words %ld\n", long(wb::g_nd - wb::g_floor));
  if (pane) std::printf("analysed in the text pane %ld\n", pane_runs);
  if (mode == 5)
    std::printf("converted back byte for byte %u, failed %u, with characters 1251 lacks %u\n", totals.round_trip_ok,
                totals.round_trip_failed, totals.lacking_1251);
  if (totals.binary_skipped != 0)
    std::printf("binary files skipped %u (listed in folder_run.txt)\n", totals.binary_skipped);
  if (wb::gl_bulk_tables_full) std::printf("files cut short by MAX_WORDS_IN_FILE: %u\n", wb::gl_bulk_tables_full);
  if (!left_out.empty()) std::printf("%s\n", left_out.c_str());
  if (wb::results_not_saved() != 0)
    std::printf("results not saved %zu (each named on standard error)\n", wb::results_not_saved());
  if (wb::results_renamed() != 0)
    std::printf("results saved under a numbered name %zu (named in folder_run.txt)\n", wb::results_renamed());
}

// The statistics read files whole, often a megabyte or more, on several
// threads: the room of one file's text serves the next instead of being
// mapped and faulted in anew for each. Only this walk asks for it: a
// one-pass run (--pane) would keep at its peak what it has freed.
void keep_freed_room() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

// The folder walk in the chosen way, its results saved and its totals
// printed; the exit code.
int run_walk(const FolderRun& run, double started) {
  const double loaded = seconds_now();
  const long save_failures_before = wb::save_failures_said();
  wb::set_walk_workers(run.jobs);
  wb::gl_dir_res = run.results;
  ReportFiles files(run.results);
  open_statistics(files);

  wb::WalkTotals totals;
  long pane_runs = 0;
  int mode = run.mode;
  if (run.pane) {
    pane_runs = walk_in_pane(run, files, totals);
    mode = -1;
  } else if (!run.harvests.empty()) {
    if (!walk_harvesting(run, totals)) return 1;
    mode = -1;
  } else {
    keep_freed_room();
    for (const fs::path& f : run.folders) wb::dir_to_list_bulk_context234(f, mode, &totals);
  }

  const double walked = seconds_now();
  // The report files are complete: they are saved (each flushed to disk)
  // while the word sets are finished and saved; what failed is said after
  // the sets' lines, as one after the other would say it.
  bool closed = true;
  std::string close_said;
  std::thread closing([&] { closed = files.close(close_said); });
  bool saved = save_word_sets(mode, run.results);
  closing.join();
  std::cerr << close_said;
  saved &= closed;
  const std::string left_out = totals.left_out == 0 ? std::string()
                               : wb::strf("left out or read in part %u (named in folder_run.txt)", totals.left_out);
  close_statistics();
  if (run.times)
    std::fprintf(stderr, "wbdev: start %.3f s, walk %.3f s, write %.3f s (%u workers)\n", loaded - started,
                 walked - loaded, seconds_now() - walked, mode == 0 && !wb::gl_BigActive ? wb::walk_workers() : 1u);

  print_totals(totals, mode, run.pane, pane_runs, left_out);
  const bool failed = totals.unreadable != 0 || totals.round_trip_failed != 0 || !saved ||
                      wb::results_not_saved() != 0 || wb::save_failures_said() != save_failures_before;
  return failed ? 1 : totals.left_out != 0 ? 2 : 0;
}

// A command with its boxes on standard error; the devtools state is reset
// when it ends.
template <class Run>
int with_console_boxes(Run run) {
  ConsoleBoxes boxes;
  p::set_message_box_host(&boxes);
  const int status = run();
  wb::reset_devtools_state();
  p::set_message_box_host(nullptr);
  // A save still open now was never finished (an error stopped its
  // writer): it is given up, its temporary goes.
  p::abandon_open_save_streams();
  return status;
}

// The folder statistics (mode 0, without --pane or --harvest) read neither
// the word forms nor the main token table: their start loads neither.
wb::ToolWorldNeeds tool_needs(const FolderRun& run) {
  const bool statistics = !run.words && !run.pane && run.harvests.empty() && run.mode == 0;
  return {.word_forms = !statistics, .token_table = !statistics};
}

// The folder walks and --words: options checked, the results folder
// prepared, then the run with its boxes on standard error.
int run_folder_command(int argc, char** argv) {
  const double started = seconds_now();
  FolderRun run;
  int code = 0;
  if (!read_options(argc, argv, run, code)) return code;
  if (run.help) return wb::wbdev::usage_help();
  if (const int refused = check_options(run); refused != 0) return refused;
  std::string why;
  if (!run.start.empty() && !wb::check_start_folder(run.start, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 2;
  }
  if (!run.words) {
    if (!wb::prepare_results_folder(run.results, {.start = run.start, .walked = run.folders}, why)) {
      std::cerr << "wbdev: " << why << "\n";
      return 1;
    }
  }
  return with_console_boxes([&] {
    wb::load_tool_world(run.start, tool_needs(run));
    return run.words ? run_words(run) : run_walk(run, started);
  });
}

bool is_export(const char* arg) { return std::strcmp(arg, "export") == 0; }
int run_export(int argc, char** argv) { return run_export_command(argc - 1, argv + 1); }

// The commands named by the first argument; anything else is a folder walk.
struct Command {
  bool (*named)(const char* arg);
  int (*run)(int argc, char** argv);
};
constexpr Command kCommands[] = {
    {wb::wbdev::is_pages_or_packs_command, wb::wbdev::run_pages_or_packs},
    {is_export, run_export},
};

}  // namespace

int main(int argc, char** argv) {
  // The start folder's lists and word forms come from their images when
  // those are current, and are imaged after a load from the lists.
  wb::set_data_images(true);
  if (argc > 1)
    for (const Command& command : kCommands)
      if (command.named(argv[1])) return with_console_boxes([&] { return command.run(argc, argv); });
  return run_folder_command(argc, argv);
}
