// The folder walker's parts shared by its files (folder_walk.cpp,
// folder_stats.cpp): the file under way, where a file's outputs go, the
// per-file statistics lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gmake.h"

namespace wb::walk_detail {

// The file under way, as handling it reads it (the walker's globals
// gl_fn_bulk3... are set from it on the walk's own thread).
struct CurrentFile {
  std::filesystem::path path, folder;
  uint64_t size = 0;
  std::string name;          // in 1251
  std::u16string wide_name;
};

// What handling a file does outside it (report and log lines, boxes,
// labels, the sets), in order. A file handled on a worker keeps them
// until its turn, so that they come out as a walk one file at a time
// gives them.
using Effects = std::vector<std::function<void()>>;
// The effects this thread keeps from now on; null: each runs at once.
void keep_effects(Effects* effects);
// Runs `f` now, or keeps it where this thread keeps its effects.
void later_or_now(std::function<void()> f);

// A line into a report file (written only when it is open).
void report(std::FILE* f, std::string line);
// A line into the walk's log.
void log_line(std::string line);
// A box captioned "Oops!".
void oops(std::string utf8);

// Names in 1251 for the report lines (the system code page of the tools).
std::string name_1251(const std::filesystem::path& p);
// The folder's name ending in "/".
std::string folder_text(const std::filesystem::path& folder);

// Mode 0's lines of a counted file read as UTF-8, from its words as slot
// 10 holds them finished (floor to nd): the distinct-word line
// (gl_fl_stat_unique), the name into G4 slot 12, the words of list `a` it
// lacks (gl_fl_stat2), the top-word lines (gl_fl_stat3, 4, 5, 51, 55).
// Reads list `a` and the words; writes through later_or_now.
void statistics_lines(const TokenCounter* floor, const TokenCounter* nd, const CurrentFile& file);

}  // namespace wb::walk_detail
