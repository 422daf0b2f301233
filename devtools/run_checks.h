// Checks a developer tool's command makes before any work: option values,
// the start folder and the results folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// A whole-number option value: decimal digits only (no sign, blank or
// trailing text) from min to max. false with the message, which names the
// option: --mode needs a whole number from 0 to 2147483647, not "abc".
bool parse_option_number(std::string_view option, std::string_view text, uint64_t min, uint64_t max,
                         uint64_t& out, std::string& why);

// The results folder of a run over input folders, made ready before the
// walk: created when missing and proved writable (a file made and removed
// in it). Refused, with the reason: a folder that cannot be created or
// written, and one that is an input folder or holds one (the run would
// write over its own inputs). One inside an input folder is allowed: the
// walk leaves it out. Messages are UTF-8.
bool prepare_results_folder(const std::filesystem::path& results, const std::vector<std::filesystem::path>& inputs,
                            std::string& why);

// A start folder given with --start: a folder holding its settings file
// "settings.txt". A missing one is refused, with the reason, rather than
// run on the settings' defaults with no lists. Messages are UTF-8.
bool check_start_folder(const std::filesystem::path& start, std::string& why);

// The same for a run without input folders.
inline bool prepare_results_folder(const std::filesystem::path& results, std::string& why) {
  return prepare_results_folder(results, {}, why);
}

}  // namespace wb
