// The life of the windowed program: the whole start-up in its fixed order
// (settings and tables, edition titles, the single-instance rule, the splash,
// the data, the windows, the tray icon), the message loop, and the shutdown
// with what it saves.
//
// Single instance: the first copy of a user listens on a socket in the
// user's private folder; a later start hands its file (or nothing) to it and
// ends. The running copy opens a handed file in the main window's text pane
// and brings its window forward.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/dictionary_state.h"
#include "foundation/file_replace.h"
#include "platform/single_instance.h"
#include "shell/startup/startup.h"

namespace wb {

struct LifecycleOptions {
  StartupOptions startup;
  std::u16string file;  // a file to open in the main window; empty for none
  // The instance socket; empty: "instance" in the private folder "wordbench".
  std::filesystem::path socket_path;
  bool single_instance = true;
  int show_command = 5;  // SW_SHOW
  // Take the clipboard's text as the watch of it starts (the windowed
  // program); never when a file is named.
  bool capture_clipboard = false;
  // What can follow the windows (the dictionary window when it starts
  // hidden behind the main window, the word forms, the main and Bulgarian
  // text tables, the first-run message, the start-up clipboard capture,
  // the named file) is
  // left to the message loop after the front window's first paint, and
  // done before any input of the user reaches a window. Otherwise it is
  // done before start_wordbench returns.
  bool finish_after_paint = false;
};

// How long each step took (microseconds), in order.
struct StepTime {
  const char* step;
  int64_t us;
};

struct LifecycleState {
  std::unique_ptr<platform::InstanceServer> server;  // while we are the running copy
  std::vector<StepTime> steps;
  int64_t first_window_us = 0;  // from entry to the first window shown (the splash)
  int64_t windows_us = 0;       // from entry to the edition's windows shown
  StartupReport report;
};

// Thrown by start_wordbench when the file went to the running copy: the
// program then ends with exit code 0.
struct InstanceHandedOver {};

// Runs the start-up up to the message loop: the windows, then the start-up
// capture of the clipboard, then the named file. The single-instance check comes
// before any window. When another copy runs: with a file, hands it over and
// throws InstanceHandedOver; without one (or when the copy does not answer)
// ends the process through the fatal path after "It's already running!"
// (exit code 1), sending the running copy nothing.
LifecycleState& start_wordbench(const LifecycleOptions& options);
LifecycleState& lifecycle_state();

// The start's remaining work (finish_after_paint) done now when it still
// waits, for what comes from outside the windows (a clipboard change, a
// request of another copy). True when that work took the clipboard: a
// change notice that came before it is then served already.
bool finish_start_now();

// A file named on the command line or handed over by a later start: into
// the main window's text pane as File > Open loads it ("On" ticked, real
// time and the clipboard capture stopped), which asks first when the pane
// holds text no file holds. Nothing without a text pane.
void open_named_file(const std::u16string& file);

// Serves the instance socket without waiting (the event loop calls it when
// the socket or a client is readable, and at the next client deadline):
// brings the program's window forward and opens each handed file in the
// main window.
void serve_instance_requests();

// The first-run message of the edition, shown once the windows are up.
void show_first_run_message();

// ------------------------------------------------------------ shutdown

// The dictionary window's close: removes the tray icon; hides the window
// when the main window is open outside maintainer mode, else closes the
// program. With no dictionary window the program closes.
void close_dictionary_window();
// The program's end: the search log line, the tray icon, the satellite
// windows (the test range saved first), the counting sets; then the loop
// ends with exit code 0.
void end_program();

// The last looked-up text (previous_exact) and the search log switch
// (nologfile_fg) live with the dictionary state; files are written through
// save_file_replacing (foundation/file_replace.h).
// Appends previous_exact (3 characters or more) as a line to the search log.
void append_search_log();
// The vocabulary test window's range as "%d\n%d" into test_range.txt; 1 and
// 62000 when a field is not a number.
void save_test_range_to_file();

void reset_lifecycle_state();

}  // namespace wb
