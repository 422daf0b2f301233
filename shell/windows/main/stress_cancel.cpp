/*
 * Names and writes the result files that go with the loaded text, and holds the replaceable
 * function that writes the prepared reading text. Paths are built from a prefix and the loaded
 * file's own name, and come back empty when no file is loaded, which callers test for. PassOneLogs
 * hands the stress library four memory streams through gl_conc_logs and turns them into files when
 * it is closed.
 */
#include "shell/windows/main/stress_cancel.h"

#include <array>
#include <cstdlib>

#include "base/folders.h"
#include "base/last_file.h"
#include "foundation/file_replace.h"
#include "foundation/result_files.h"
#include "speech/reading_text.h"
#include "stress/context_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// The speech module's writer of the prepared reading text.
void write_prepared_text(int mode, int unchanged_copy) { new_text(mode, nullptr, unchanged_copy); }

PreparedTextWriter g_writer = write_prepared_text;

// A file's folder and name; false when the path names no file.
bool file_parts(std::u16string_view path, fs::path& folder, std::string& name_1251) {
  // On false, folder and name_1251 are left as they were.
  if (path.empty()) return false;
  const fs::path file(cp1251::utf16_to_utf8(path));
  const std::string name = file.filename().string();
  if (name.empty() || name == "." || name == "..") return false;
  folder = file.parent_path();
  name_1251 = cp1251::from_utf8(name);
  return true;
}

// Where the stress library's first pass writes each log, in the order of
// the log names.
std::array<FILE**, 4> log_targets() {
  return {&gl_conc_logs.short_context, &gl_conc_logs.short_change, &gl_conc_logs.long_context,
          &gl_conc_logs.long_change};
}

}  // namespace

fs::path loaded_result_path(std::string_view prefix, std::string_view extension, std::string_view subfolder,
                            size_t max_name) {
  fs::path folder;
  std::string name;
  if (!file_parts(gl_droppedW, folder, name)) return {};
  // The name keeps its own extension here: prefix "NEW" and "a.txt" give "NEW_a.txt" to
  // result_path_in.
  return result_path_in(folder, std::string(prefix) + "_" + name, extension, subfolder, max_name);
}

fs::path result_path_beside(std::u16string_view file, std::string_view prefix, std::string_view extension) {
  fs::path folder;
  std::string name;
  if (!file_parts(file, folder, name)) return {};
  return result_path_in(folder, std::string(prefix) + "_" + name, extension);
}

bool write_loaded_result(std::string_view prefix, std::string_view bytes) {
  const fs::path path = loaded_result_path(prefix, "txt");
  if (path.empty()) return false;
  return save_file_or_say(path, bytes);
}

void PassOneLogs::open() {
  // Logs still open from an earlier run are saved and released first.
  close();
  // The order must match log_targets(), as both are read with the same index.
  static constexpr std::string_view kPrefixes[4] = {"_CONC_УДАРЕНИЯ"_cp, "_CONC_УДАРЕНИЯ_CHANGE"_cp,
                                                    "_CONC_УДАРЕНИЯ5"_cp, "_CONC_УДАРЕНИЯ5_CHANGE"_cp};
  const auto targets = log_targets();
  for (int i = 0; i < 4; ++i) {
    Log& log = logs_[i];
    log.path = loaded_result_path(kPrefixes[i], "", "tts", 160);
    if (log.path.empty()) return;
    // The stream keeps the addresses of bytes and size, so the Log must stay in place until it is
    // closed.
    log.stream = open_memstream(&log.bytes, &log.size);
    *targets[i] = log.stream;
  }
}

void PassOneLogs::close() {
  const auto targets = log_targets();
  for (int i = 0; i < 4; ++i) {
    Log& log = logs_[i];
    if (!log.stream) continue;
    // Cleared only if it still points at this stream; another one set meanwhile is kept.
    if (*targets[i] == log.stream) *targets[i] = nullptr;
    // Closing brings bytes and size up to date, so it must precede the save; the buffer then
    // belongs to this code and is freed after it.
    std::fclose(log.stream);
    log.stream = nullptr;
    std::error_code ec;
    // A failure here does not throw, and the save is still tried.
    fs::create_directories(log.path.parent_path(), ec);
    save_file_or_say(log.path, std::string_view(log.bytes ? log.bytes : "", log.size));
    std::free(log.bytes);
    log.bytes = nullptr;
    log.size = 0;
  }
}

void set_prepared_text_writer(PreparedTextWriter writer) { g_writer = std::move(writer); }
const PreparedTextWriter& prepared_text_writer() { return g_writer; }

fs::path prepared_text_path() {
  fs::path p = loaded_result_path("NEW", "");
  // With no file loaded the text goes to NEW.txt in start_dir.
  return p.empty() ? start_dir / "NEW.txt" : p;
}

void reset_stress_cancel_state() { g_writer = write_prepared_text; }

}  // namespace wb
