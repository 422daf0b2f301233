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

// What a command reads, which no folder it writes into may replace.
struct RunReads {
  // The start folder (--start): an output folder that is it or lies inside
  // it would write over its settings, lists and data folder.
  std::filesystem::path start = {};
  // The input folders a walk reads: an output folder that is one or holds
  // one would write over them (one inside an input folder is left out of
  // the walk).
  std::vector<std::filesystem::path> walked = {};
  // Folders read whole, with what they are ("clip folder", "pack
  // folder"): an output folder that is one would replace the files it
  // reads.
  struct Source {
    std::filesystem::path folder;
    std::string kind;
  };
  std::vector<Source> sources = {};
  // Files read (the texts of an export): no output may be one of them.
  std::vector<std::filesystem::path> files = {};
};

// Why the output folder `out` (`what` names it: "results folder", "out
// folder") would write over what the run reads; empty when it would not.
// Folders are compared by identity (platform/file_identity.h), so links,
// dots and a second mount are seen. A file the folder already holds is
// written in place: one that is (by a symbolic or hard link) a file the
// run reads, or lies in the start or an input folder, is refused, and so
// is one with several names (hard links) whose others are not found
// there, which writing would change under each. UTF-8.
std::string output_over_reads(const std::filesystem::path& out, std::string_view what, const RunReads& reads);

// The results folder of a run, made ready before any work: created when
// missing and proved writable (a file made and removed in it). Refused,
// with the reason: a folder that would write over what the run reads
// (output_over_reads) and one that cannot be created or written. Messages
// are UTF-8.
bool prepare_results_folder(const std::filesystem::path& results, const RunReads& reads, std::string& why);

// A start folder given with --start: a folder holding its settings file
// "settings.txt". A missing one is refused, with the reason, rather than
// run on the settings' defaults with no lists. Messages are UTF-8.
bool check_start_folder(const std::filesystem::path& start, std::string& why);

}  // namespace wb
