// The files of the stress-mode run in cancel mode, named after the loaded
// text and written beside it: the text without its e-book markup
// ("_БЕЗ_SFB"), the stressed text after the first and second pass
// ("_УДАРЕНИЯ1", "_УДАРЕНИЯ2"), and the four concordance logs of the first
// pass in the folder's "tts" subfolder. Every file is written whole
// through a temporary file and a rename: a failed write keeps the old file
// and says so in a box.
//
// The maintainer's prepared reading text ("NEW") comes from the speech
// module's writer (new_text); tests may put another in its place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/result_files.h"

namespace wb {

// "<prefix>_<file name>" (1251, cut to max_name bytes), then ".<extension>"
// unless the extension is empty, in the loaded file's folder (below it in
// `subfolder` when one is given). Empty while no file is loaded. The name
// is always one component: it cannot leave the folder.
std::filesystem::path loaded_result_path(std::string_view prefix, std::string_view extension,
                                         std::string_view subfolder = {}, size_t max_name = kResultNameMax);
// The same beside `file` (UTF-16 path) instead of the loaded file; empty
// when `file` names none.
std::filesystem::path result_path_beside(std::u16string_view file, std::string_view prefix,
                                         std::string_view extension);

// Writes bytes to the loaded file's result file "<prefix>_<name>.txt".
// False when no file is loaded or the write failed (the box said so).
bool write_loaded_result(std::string_view prefix, std::string_view bytes);

// The four concordance logs of the first stress pass, gathered in memory
// while the pass runs and written to the "tts" folder when it ends.
class PassOneLogs {
 public:
  PassOneLogs() = default;
  PassOneLogs(const PassOneLogs&) = delete;
  PassOneLogs& operator=(const PassOneLogs&) = delete;
  ~PassOneLogs() { close(); }
  // Opens them (the stress library's gl_conc_logs) when a file is loaded.
  void open();
  // Writes the logs that are open and nulls them.
  void close();

 private:
  struct Log {
    FILE* stream = nullptr;
    char* bytes = nullptr;
    size_t size = 0;
    std::filesystem::path path;
  };
  Log logs_[4];
};

// The prepared reading text: writes the "NEW" result file for the text of
// the last run (mode 2, the unchanged-copy flag); new_text unless replaced.
using PreparedTextWriter = std::function<void(int mode, int unchanged_copy)>;
void set_prepared_text_writer(PreparedTextWriter writer);
const PreparedTextWriter& prepared_text_writer();

// Where the prepared reading text goes: "NEW_<file name>" beside the loaded
// file, or "NEW.txt" in the start folder.
std::filesystem::path prepared_text_path();

void reset_stress_cancel_state();

}  // namespace wb
