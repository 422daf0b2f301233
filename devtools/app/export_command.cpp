// wbdev export [--start FOLDER] [--results DIR] [--auto-phrasing] [--parts]
//              [--render [--murcli PATH] [--voice NAME]] FILE...
//
// Exports each text file (UTF-8, Windows-1251, UTF-16 by its byte-order
// mark, or RTF) with the phrase exporter, as if it were opened from DIR:
// the text is tokenised, marked and, with --auto-phrasing, joined clause by
// clause; the export folder DIR/tts/<file name without extension> (with
// "_2", "_3"... when an earlier file of the run has that name, or when that
// folder, or the one of the same name in DIR/root, holds an input or the
// start folder) receives the speech texts, the review lists, the custom
// pronunciation dictionaries (with murcli's "custom_murcli.dic") and the
// batch files, and phrases.txt
// (UTF-8), one line per phrase: the phrase, a TAB and the phrase as the
// voice reads it. The start folder's settings hold as in the program:
// OLD_ILVR (on by default) makes no numbered parts and chunks of 20,000
// phrases; --parts cuts the speech text into numbered parts (OLD_ILVR off).
// --render hands every part (or the whole speech text) to murcli (the one
// built beside wbdev, or PATH) with the export's dictionary and writes a
// WAV file beside it. Batch files are written, never run. What the
// program copies to the drive root goes to DIR/root/<export folder's
// name>, one folder per file. Boxes go to standard error.
//
// Exit code: 1 when a file could not be read, exported or saved (the next
// file is exported all the same), a part could not be rendered, or the
// results folder cannot be created or written, or is the start folder or
// lies inside it (then before any work); else 2 when anything was left out,
// each named on standard error: a folder or an empty file given, a text
// cut at MAX_WORDS_IN_FILE, a damaged RTF file read in part, a file the
// exporter refused.
//
// A file bigger than the main token table is read only as far as the
// table's words go (MAX_WORDS_IN_FILE less its guards,
// devtools/export/export_input.h), and named as cut. The
// last line gives the peak memory of the exports, the memory held once the
// start folder was loaded, the bytes exported and the peak over the
// loaded world per exported byte.
#include "devtools/app/export_command.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "devtools/app/option_number.h"
#include "devtools/app/plain_text_pane.h"
#include "devtools/app/usage.h"
#include "devtools/bulk_state.h"
#include "devtools/export/concat_lint.h"
#include "devtools/export/export_input.h"
#include "devtools/export/export_phases.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/run_checks.h"
#include "devtools/tool_world.h"
#include "foundation/common.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/file_identity.h"
#include "platform/fatal_error.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace {

namespace fs = std::filesystem;

using wb::wbdev::usage_error;

// A memory figure of the process from /proc/self/status ("VmRSS" now,
// "VmHWM" its peak), in bytes; 0 when it cannot be read.
uint64_t memory_figure(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0 && line[std::strlen(field)] == ':')
      return std::strtoull(line.c_str() + std::strlen(field) + 1, nullptr, 10) * 1024;
  return 0;
}

// Starts the peak again from what is held now, so that the start folder's
// loading does not count in the export's figure.
void restart_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The phrase list: one line per phrase, the phrase and how the voice reads
// it. False (and said) when it could not be saved.
bool write_phrase_list(const wb::ExportRun& run) {
  std::FILE* f = wb::platform::open_save_stream("phrases.txt");
  if (f == nullptr) {
    std::cerr << "Cannot write " << (run.export_dir / "phrases.txt") << ": " << std::strerror(errno) << "\n";
    return false;
  }
  for (size_t i = 0; i < run.phrases.size(); ++i) {
    const char* after = i + 1 < run.phrases.size() ? run.phrases[i + 1].first->word : nullptr;
    const std::string line = run.phrases[i].text + "\t" + wb::stress_export_phrase(run.phrases[i], after) + "\n";
    const std::string utf8 = wb::cp1251::to_utf8(line);
    std::fwrite(utf8.data(), 1, utf8.size(), f);
  }
  if (std::fclose(f) == 0) return true;
  std::cerr << "Cannot write " << (run.export_dir / "phrases.txt") << ": " << std::strerror(errno) << "\n";
  return false;
}

// The names (1251) of the export folders, below the results' tts and
// root, that hold one of the inputs or the start folder: no file of the run
// may take one, or the export would write over what it reads.
// The folders are compared by identity: a link to the results or a second
// mount of them is seen.
std::set<std::string> export_folders_holding(const std::vector<fs::path>& files, const fs::path& results) {
  std::set<std::string> names;
  for (const char* kind : {"tts", "root"}) {
    const auto folder = wb::platform::file_id(results / kind);
    if (!folder) continue;
    for (const fs::path& file : files) {
      std::error_code ec;
      fs::path up = fs::canonical(file, ec).parent_path();
      if (ec) continue;
      // The folder just below tts or root on the way up from the file.
      for (; up.has_relative_path() && up.parent_path().has_relative_path(); up = up.parent_path())
        if (wb::platform::file_id(up.parent_path()) == folder) {
          names.insert(wb::cp1251::from_utf8_nearest(up.filename().string()));
          break;
        }
    }
  }
  return names;
}

// What `wbdev export` was given.
struct ExportArgs {
  fs::path start, results = "wbdev_results";
  bool auto_phrasing = false, parts = false, render = false;
  fs::path murcli;
  std::string voice = "bulgarian";
  std::vector<fs::path> files;
};

// Reads argv into `a`; the exit code when the arguments are refused or ask
// for the usage, else -1.
int parse_export_args(int argc, char** argv, ExportArgs& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string o = argv[i];
    if ((o == "--start" || o == "--results" || o == "--murcli") && i + 1 < argc) {
      if (!wb::wbdev::option_name_value(o, argv[i + 1])) return 2;
      (o == "--start" ? a.start : o == "--results" ? a.results : a.murcli) = argv[++i];
    } else if (o == "--voice" && i + 1 < argc) {
      a.voice = argv[++i];
    } else if (o == "--help") {
      return wb::wbdev::usage_help();
    } else if (o == "--auto-phrasing") {
      a.auto_phrasing = true;
    } else if (o == "--parts") {
      a.parts = true;
    } else if (o == "--render") {
      a.render = true;
    } else if (!o.empty() && o[0] == '-') {
      return usage_error();
    } else {
      a.files.emplace_back(o);
    }
  }
  return a.files.empty() ? usage_error() : -1;
}

// With --render: the murcli the parts go to (the one built beside wbdev
// when none is given). False (and said) when there is none.
bool set_up_render(ExportArgs& a) {
  std::error_code ec;
  if (a.murcli.empty()) {
    std::error_code e2;
    const fs::path self = fs::read_symlink("/proc/self/exe", e2);
    a.murcli = self.parent_path().parent_path() / "murcli" / "murcli";
  }
  if (!fs::is_regular_file(a.murcli, ec)) {
    std::cerr << "murcli not found at " << a.murcli << " (give --murcli PATH)\n";
    return false;
  }
  wb::gl_export_phase_options.murcli = fs::absolute(a.murcli, ec);
  wb::gl_export_phase_options.voice = a.voice;
  return true;
}

// What the run has done so far, for its last lines and its exit code.
struct ExportTally {
  long phrases = 0;
  uint64_t bytes = 0;  // of the inputs read
  bool failed = false, partial = false;
  bool exported = false;  // the current file reached the later phases
};

// The phases after the phrases are made, for each file: the phrase set, the
// speech texts, the dictionaries, the batch files, the rendered parts and
// the phrase list.
void set_later_phases(const fs::path& drive_roots, ExportTally& tally) {
  wb::set_export_later_phases([&drive_roots, &tally](wb::ExportRun& run) {
    wb::gl_export_phase_options.drive_root = drive_roots / run.export_dir.filename();
    wb::fill_export_folders();
    wb::PhaseContext c{run};
    c.source_stem = wb::source_stem_of(run);
    c.old_ilvr = wb::gl_OLD_ILVR != 0;
    c.chunk = c.old_ilvr ? 20'000 : 4'000;
    wb::write_phrase_set(c);
    wb::write_speech_texts(c);
    wb::write_custom_dictionaries(c);
    wb::write_batch_files(c);
    wb::render_parts(c);
    for (const fs::path& wav : c.rendered) std::cout << wav.string() << "\n";
    if (!c.render_errors.empty()) tally.failed = true;
    if (!write_phrase_list(run)) tally.failed = true;
    tally.phrases += long(run.phrases.size());
    tally.exported = true;
    std::cout << run.export_dir.string() << ": " << run.phrases.size() << " phrases\n";
  });
}

// One run's files, the export folders they may not take and those taken.
struct ExportFiles {
  std::set<std::string> holding;  // folders that hold an input or the start folder
  std::set<std::string> taken;    // those and the export folders of this run
};

// Exports one file into the pane's export, as if opened from the results
// folder; what it left out is said and tallied.
void export_file(const fs::path& file, ExportFiles& names, wb::wbdev::PlainTextPane& pane, ExportTally& tally) {
  auto left_out = [&](const std::string& why) {
    std::cerr << "wbdev: " << file.string() << ": " << why << "\n";
    tally.partial = true;
  };
  // Only a regular file is read: a FIFO is never waited on, a device never
  // read without end; each is named, as the folder walk names them.
  wb::platform::RegularFile probe;
  if (probe.open(file) == wb::platform::FileOpen::folder)
    return left_out("a folder, not a text file: not exported (give the files in it)");
  if (probe.state() == wb::platform::FileOpen::not_regular)
    return left_out(std::string(wb::platform::special_file_words(probe.special())) +
                    ", not a text file: not exported");
  probe.close();
  wb::ExportInput input;
  std::string why;
  if (!wb::read_export_input(file, wb::main_table_room(), input, why)) {
    std::cerr << "Cannot read " << file << ": " << why << "\n";
    tally.failed = true;
    return;
  }
  if (input.text.empty())
    return left_out(input.size == 0 ? "an empty file: nothing to export" : "no text in it: nothing to export");
  if (!input.damaged.empty())
    left_out("a damaged RTF file: only what could be read is exported (" + input.damaged + ")");
  auto cut_at_the_table = [&](const std::string& how_far) {
    left_out("exported only as far as MAX_WORDS_IN_FILE (" + std::to_string(wb::words_in_file_capacity()) +
             ", a text of " + std::to_string(wb::main_table_room()) + " words) goes: the rest is left out (" +
             how_far + ")");
  };
  const bool cut = input.cut();
  if (cut) cut_at_the_table(std::to_string(input.read) + " of " + std::to_string(input.size) + " bytes read");
  tally.bytes += input.read;
  // As if opened from the results folder: the export goes to its tts
  // folder, one of its own when an earlier file of the run took its name.
  const std::string own = wb::cp1251::from_utf8_nearest(file.filename().string());
  const std::string opened = wb::opened_name_for_export(own, names.taken);
  if (opened != own)
    std::cout << file.string() << ": exported as " << wb::cp1251::to_utf8(opened)
              << (names.holding.count(wb::export_folder_name(own)) != 0
                      ? " (its export folder's name is that of a folder that holds an input or the start folder)\n"
                      : " (an earlier file of this run has its export folder's name)\n");
  const fs::path as_opened = wb::gl_dir_res / wb::cp1251::to_utf8(opened);
  wb::gl_droppedW = wb::cp1251::utf8_to_utf16(as_opened.string());
  wb::gl_dropped = wb::cp1251::from_utf8_nearest(as_opened.string());
  wb::gl_dropped_folder = wb::cp1251::from_utf8_nearest(wb::gl_dir_res.string()) + "/";
  pane.set_text(wb::cp1251::to_utf16(input.text));
  input = {};
  // An error that would end the program ends this file's export only.
  tally.exported = false;
  try {
    wb::export_phrases(nullptr);
  } catch (const wb::platform::FatalError& e) {
    std::cerr << "wbdev: " << file.string() << " not exported: " << e.what() << "\n";
    tally.failed = true;
    return;
  }
  if (!tally.exported) left_out("not exported (the box above says why)");
  // The table stopped short of the text: its words outnumber its reading.
  else if (!cut && wb::main_token_table.count() >= wb::main_token_table.max_real)
    cut_at_the_table("the text's tokens filled the table");
}

}  // namespace

int run_export_command(int argc, char** argv) {
  ExportArgs a;
  if (const int refused = parse_export_args(argc, argv, a); refused >= 0) return refused;
  const fs::path& start = a.start;
  const fs::path& results = a.results;

  std::string why;
  if (!start.empty() && !wb::check_start_folder(start, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 2;
  }
  if (!wb::prepare_results_folder(results, {.start = start, .files = a.files}, why)) {
    std::cerr << "wbdev: " << why << "\n";
    return 1;
  }
  wb::load_tool_world(start);
  const uint64_t rss_loaded = memory_figure("VmRSS");
  restart_peak();
  if (!start.empty()) {
    std::error_code e0;
    wb::dir_alt = fs::absolute(start / "alt", e0);  // the tools named in the batch files, the pause folders
    wb::dir_altA = wb::cp1251::from_utf8(wb::dir_alt.string());
  }
  std::error_code ec;
  wb::gl_dir_res = fs::absolute(results, ec);
  if (a.parts) wb::gl_OLD_ILVR = 0;
  if (a.render && !set_up_render(a)) return 1;
  // Copies meant for the drive root stay with the results, in a folder of
  // each file's own (root/<export folder's name>): the number text copied
  // there has one name for every file, and a later file's would replace it.
  const fs::path drive_roots = fs::absolute(results, ec) / "root";
  wb::gl_STRESS_MODE = 1;
  wb::gl_STRESS_SILENT = 1;
  wb::gl_AUTO_PHRASING = a.auto_phrasing ? 1 : 0;
  wb::wbdev::PlainTextPane pane;  // a big text's formats would cost twelve times its text
  wb::hBigReRight = &pane;
  wb::prepare_phrase_stress_sets();
  wb::check_concat_lists();

  ExportTally tally;
  const long save_failures_before = wb::save_failures_said();
  set_later_phases(drive_roots, tally);
  std::vector<fs::path> read = a.files;
  if (!start.empty()) read.push_back(start / "settings.txt");
  ExportFiles names;
  names.holding = export_folders_holding(read, results);
  names.taken = names.holding;
  for (const fs::path& file : a.files) export_file(file, names, pane, tally);
  pane.set_text(u"");
  // A file of an export that could not be saved was said in its box.
  if (wb::save_failures_said() != save_failures_before) tally.failed = true;
  std::cout << "phrases " << tally.phrases << "\n";
  const uint64_t rss = memory_figure("VmHWM");
  std::printf("peak memory %.1f MB (%.1f MB once loaded), exported input %" PRIu64 " bytes: %.1f bytes per byte\n",
              double(rss) / 1e6, double(rss_loaded) / 1e6, tally.bytes,
              tally.bytes ? double(rss - std::min(rss, rss_loaded)) / double(tally.bytes) : 0.0);
  wb::set_export_later_phases(nullptr);
  wb::hBigReRight = nullptr;
  return tally.failed ? 1 : tally.partial ? 2 : 0;
}
