// "Oops!" boxes that data faults raise word by word (a missing comment, a
// value without a stress mark, a type code the tables do not know).
//
// Outside a text run every box is shown. A text run (an OopsBoxRun alive)
// asks for the same box for every word of a long text, so there each kind
// of box is shown once and the later ones are only logged: kept in
// oops_box_log() (at most kOopsBoxLogMax lines) and written to the log
// file when one is set.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

inline constexpr size_t kOopsBoxLogMax = 1000;

// Shows the 1251 text in an "Oops!" box with the error icon, or logs it
// when a box of the same kind was already shown during the current run.
// `kind` names the box (its format, without the word).
void oops_box_once_per_run(std::string_view kind, std::string_view text);

// Appends one record (ending in "\n") to a log file, its folder made when
// missing. A record that cannot be written is left out whole (the file keeps
// its earlier records) and said in a box of the kind "<what>: cannot write".
void append_log_line(const std::filesystem::path& file, std::string_view record, std::string_view what);

// Marks one text run: boxes of a kind are shown once while it lives.
class OopsBoxRun {
 public:
  OopsBoxRun();
  ~OopsBoxRun();
  OopsBoxRun(const OopsBoxRun&) = delete;
  OopsBoxRun& operator=(const OopsBoxRun&) = delete;
};

// The boxes logged instead of shown since the current (or last) run began,
// and their number (counted past the kept lines).
const std::vector<std::string>& oops_box_log();
long oops_box_suppressed();
// A file that receives every logged box as a line ("%s\n"); null for none.
void set_oops_box_log_file(std::FILE* file);

}  // namespace wb
