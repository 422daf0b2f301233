// Names of the files a run saves into its results folder under an input's
// own name (the walker's copies and conversions, the class-name copies):
// two inputs of one name in different folders must not write over each
// other's result. An input gets the name it asks for, fitted to the file
// system; when another input of the run took that name, "_2", "_3"... go
// before its extension, and the folder-run report (gl_fl_stat) says so.
// The same input asking for the same name again gets the same answer.
// reset_devtools_state() starts a new run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

// utf8_name: the name asked for; input: the input file it is saved for.
std::string result_name_for(const std::filesystem::path& input, std::string_view utf8_name);

// A name the run saves a file of its own under (a report): no input's
// result takes it.
void reserve_result_name(std::string_view utf8_name);

// A result the run could not save (a box names it): counted, so that the
// run ends as one whose save failed. Safe on any thread.
void note_result_not_saved();
size_t results_not_saved();

// Results saved under another name than they asked for, in this run.
size_t results_renamed();

void clear_result_names();

}  // namespace wb
