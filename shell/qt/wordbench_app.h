// The windowed wordbench: Qt forms of the platform services, the start-up
// with its windows, the instance socket in the event loop, the loop itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wb {

struct CommandLine {
  std::filesystem::path start_folder;  // a folder argument (else the current folder)
  std::u16string file;                 // a file argument: opened in the main window
  bool console = false;                // --console: start-up only, counts printed
  bool quit_after_start = false;       // --quit-after-start: step times printed, then exit
  bool boxes_to_stderr = false;        // --boxes-to-stderr: boxes printed, answered by default
  std::string error;                   // an argument that is no start folder or file to open
  enum class ErrorKind : std::uint8_t { none, second_folder, second_file, not_a_file } error_kind = ErrorKind::none;
  std::string folder_error;            // why the current folder cannot be the start folder
};

// Arguments: folders and files by what they are on disk, and the options.
CommandLine parse_command_line(const std::vector<std::string>& args);

int run_windowed(int argc, char** argv, const CommandLine& cl);

// An argument names no usable folder or file (error): says which and why,
// in the interface's language of the start folder's settings, on standard
// error and, where the windows can be shown, in a box; the exit code (2).
int refuse_argument(int argc, char** argv, const CommandLine& cl);
// Its text.
std::u16string argument_refusal(const CommandLine& cl);

// The start folder cannot be used (folder_error): says so on standard error
// and, where the windows can be shown, in a box; the exit code (1).
int refuse_start(int argc, char** argv, const CommandLine& cl);

// Every change of the system clipboard (another program's copy too) goes to
// the clipboard capture; the watch lasts while the application runs. Asked
// again, it stays one watch.
void watch_clipboard();

}  // namespace wb
