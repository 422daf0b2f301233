/*
 * Looks up a batch of words, taken from the entry box or from a file, and writes two reports, one
 * for the dictionary and one for English. The command gathers the text, marks itself as running,
 * lends its cancel flag to the event pump and calls run_batch_lookup, whose tick shows progress
 * and serves window messages. Because commands can arrive in the middle of a run, the running flag
 * blocks a second start, and the window state is checked again before the reports are saved.
 */
#include "shell/windows/curation/batch_run_command.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "dictionary/batch_lookup.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/event_pump.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

// The address of gl_cancel_batch is held by both the event pump and the request during a run, so
// it has to be a variable that outlives them.
uint8_t fg_batch_running = 0, gl_cancel_batch = 0;

namespace {

p::WindowHost& host() { return p::window_host(); }

std::string errno_text(int e) { return std::strerror(e); }

// A window of 0 is skipped, which lets the tick pass 0 once the main window has gone.
void status(Window w, const std::string& text) {
  if (w != 0) host().set_item_text(w, kAddLabel, cp1251::to_utf16(text));
}

// The input file named in field 1109; empty after a refusal (shown).
struct InputFile {
  fs::path path;
  std::string text;
  bool ok = false;
};

// Each refusal shows its box and returns with ok still false, so the caller has nothing to undo.
InputFile read_input_file() {
  InputFile in;
  std::u16string name = p::get_text_length(hAddReInputFile) > 0 ? hAddReInputFile->get_text() : u"";
  while (!name.empty() && (name.back() == u'\r' || name.back() == u'\n')) name.pop_back();
  if (name.empty()) {
    p::oops_box(0, "The input file can't be empty, try again");
    // The default name is put into the field but not used at once; the user sees it and starts the
    // command again.
    p::set_text_ex(hAddReInputFile, default_input_file(), p::ST_DEFAULT);
    return in;
  }
  // One trailing slash is dropped and the rest taken as the file: /a/b/ becomes /a/b. A lone "/"
  // becomes empty and is refused by the next test.
  if (name.back() == u'/') {
    name.pop_back();
    const std::string shown = cp1251::utf16_to_utf8(name);
    p::oops_box_w(0, cp1251::utf8_to_utf16("The search box is empty. Using " + shown + "\r\n"));
  }
  if (name.find(u'/') == std::u16string::npos) {
    p::oops_box_w(0, name + u" is not a valid file name. Specify a full path to the file.\r\n");
    return in;
  }
  in.path = fs::path(cp1251::utf16_to_utf8(name));
  const fs::path folder = in.path.parent_path().empty() ? fs::path("/") : in.path.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    // A path that exists but is no folder need not set ec, so ENOTDIR stands in to give the box a
    // reason.
    const int e = ec ? ec.value() : ENOTDIR;
    p::oops_box_w(0, cp1251::utf8_to_utf16("Cannot change to folder " + folder.string() + ", reason: " +
                                           errno_text(e) + ", (errno = " + std::to_string(e) + ")\n"));
    return in;
  }
  // Only a regular file: a FIFO or a device never holds the window up.
  p::RegularFile f;
  const p::FileOpen opened = f.open(in.path);
  if (opened == p::FileOpen::not_regular) {
    p::oops_box_w(0, name + u" is not a text file; name a text file.");
    return in;
  }
  if (opened != p::FileOpen::regular) {
    const int e = opened == p::FileOpen::folder ? EISDIR : f.error();
    p::oops_box_w(0, cp1251::utf8_to_utf16("Cannot open " + in.path.string() + ", reason: " + errno_text(e) +
                                           ", (errno = " + std::to_string(e) + ")."));
    return in;
  }
  // The limit is the largest 64-bit value, so the size of the file is not restricted here.
  if (f.read_all(in.text, std::numeric_limits<std::int64_t>::max()) != p::ReadEnd::whole) {
    const int e = f.error();
    p::oops_box_w(0, cp1251::utf8_to_utf16("Cannot read " + in.path.string() + ", reason: " + errno_text(e) +
                                           ", (errno = " + std::to_string(e) + ")."));
    return in;
  }
  // Ends the last line even if the file did not. An empty file therefore arrives as just "\r\n",
  // which the caller tests for.
  in.text += "\r\n";
  in.ok = true;
  return in;
}

// Saves one report whole; a failure says so and leaves the old file.
bool save_report(const fs::path& file, const std::string& text) {
  std::string why;
  if (p::save_file_replacing(file, text, &why)) return true;
  p::oops_box_w(0, cp1251::utf8_to_utf16("Cannot write " + file.string() + ": " + why));
  return false;
}

// The counting pass has no total yet, so it shows just the words done; later passes read like "Go:
// dictionary 120 of 900 words (Esc to cancel)".
std::string progress_text(const BatchProgress& pr) {
  char line[160];
  if (pr.pass == 0)
    std::snprintf(line, sizeof line, "Go: counting, %" PRIu64 " words (Esc to cancel)", pr.done);
  else
    std::snprintf(line, sizeof line, "Go: %s %" PRIu64 " of %" PRIu64 " words (Esc to cancel)",
                  pr.pass == 1 ? "dictionary" : "english", pr.done, pr.total);
  return line;
}

}  // namespace

// An empty entry box switches to file mode, after a question. Up to the point where the running
// flag is set, a return leaves no state behind; after it, the flag and the pump must be reset
// first.
void batch_lookup_command(Window w) {
  if (fg_batch_running) return;
  std::string text = batch_text_from_entry(p::get_text_a(hAddReShort));
  const bool file_mode = text.empty();
  fs::path dictionary_file = dir_alt / "output_bg.txt", english_file = dir_alt / "output.txt";
  if (file_mode) {
    if (p::message_box_a(w, "The translate box is empty. Do you want to translate the input file instead?",
                         "Yes/No", p::MB_YESNO) != p::IDYES) {
      SetFocusWB(hAddReShort);
      return;
    }
    InputFile in = read_input_file();
    if (!in.ok) return;
    // The data folder's reports are emptied at every run.
    save_report(english_file, "");
    save_report(dictionary_file, "");
    // The reports go beside the input with its full name kept: /a/list.txt gives
    // /a/list.txt.result_bg.txt and /a/list.txt.result.txt.
    dictionary_file = fs::path(in.path.string() + ".result_bg.txt");
    english_file = fs::path(in.path.string() + ".result.txt");
    text = std::move(in.text);
    if (text == "\r\n") p::oops_box(0, "The Add box is empty, nothing to define.");
  }

  fg_batch_running = 1;
  gl_cancel_batch = 0;
  host().enable_item(w, kAddDefine, false);
  p::EventPump& pump = p::event_pump();
  // The pump's earlier flag is remembered and put back after the run, so a cancel flag set by
  // other code keeps working.
  std::uint8_t* previous_cancel = pump.cancel_flag();
  pump.set_cancel_flag(&gl_cancel_batch);

  BatchRequest r;
  r.text = std::move(text);
  r.file_mode = file_mode;
  // Addresses of the pane handles are passed, so a handle that changes while the tick serves
  // messages can be seen by the run.
  r.panes = {&hAddReLong, &hAddReBg, &hAddReShort, &hAddReHyphen};
  r.cancel = &gl_cancel_batch;
  r.tick = [w](const BatchProgress& pr) {
    status(hMain != 0 ? w : 0, progress_text(pr));
    unfreeze2();
  };
  // In entry mode the boxes are cleared before the look-up. The words are already copied into the
  // request, so clearing loses none of them.
  if (!file_mode)
    r.before_lookup = [w] {
      if (hMain != 0) host().send(w, p::WM_COMMAND, kAddClear, 0);
    };
  const BatchReport report = run_batch_lookup(std::move(r));

  pump.set_cancel_flag(previous_cancel);
  fg_batch_running = 0;
  gl_cancel_batch = 0;
  // If the main window closed during the run, the controls are left alone and no report is saved.
  if (hMain == 0) return;
  host().enable_item(w, kAddDefine, true);
  char line[200];
  // Discarded words are not counted: 900 in all with 40 discarded is shown as 860.
  const uint64_t words = report.total - report.discarded;
  if (report.cancelled) {
    std::snprintf(line, sizeof line, "Go: cancelled; %" PRIu64 " words, no report file written", words);
    WordbenchShowMessage(hAddReLong, (std::string("\r\n") + line + "\r\n").c_str(), 0);
    status(w, line);
    return;
  }
  // Both saves are made before the results are combined, so a failure of the first does not skip
  // the second.
  const bool dictionary_saved = save_report(dictionary_file, report.dictionary);
  const bool english_saved = save_report(english_file, report.english);
  const bool saved = dictionary_saved && english_saved;
  std::snprintf(line, sizeof line, "Go: %" PRIu64 " words looked up%s", words, saved ? "" : " (a report failed)");
  status(w, line);
}

}  // namespace wb
