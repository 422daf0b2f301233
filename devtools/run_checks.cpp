#include "devtools/run_checks.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/file_replace.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// The path with links and dots resolved as far as it exists.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p).lexically_normal() : r;
}

// True when inner is outer or lies below it.
bool within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin(), o = outer.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty last part of a path ending in '/'
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// True when both paths name one folder (by a link, dots, or a second mount).
bool same_folder(const fs::path& a_resolved, const fs::path& b) {
  std::error_code ec;
  return resolved(b) == a_resolved || fs::equivalent(a_resolved, b, ec);
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

bool parse_option_number(std::string_view option, std::string_view text, uint64_t min, uint64_t max,
                         uint64_t& out, std::string& why) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (!digits || ec != std::errc() || stop != end || value < min || value > max) {
    why = std::string(option) + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
          ", not \"" + std::string(text) + "\"";
    return false;
  }
  out = value;
  return true;
}

bool check_start_folder(const fs::path& start, std::string& why) {
  std::error_code ec;
  if (!fs::is_directory(start, ec)) {
    why = "the start folder " + quoted(start) + " " +
          (fs::exists(start, ec) ? "is not a folder" : "does not exist") + ": give a start folder such as build/data_real";
    return false;
  }
  if (!fs::is_regular_file(start / "settings.txt", ec)) {
    why = "the start folder " + quoted(start) + " has no settings.txt: give a start folder such as build/data_real";
    return false;
  }
  return true;
}

std::string output_over_reads(const fs::path& out, std::string_view what, const RunReads& reads) {
  const fs::path res = resolved(out);
  const std::string named = "the " + std::string(what) + " " + quoted(out);
  const std::string article = !what.empty() && std::string_view("aeiou").find(what[0]) != std::string_view::npos ? "an " : "a ";
  const std::string tail = ": its files would be written over; give " + article + std::string(what) + " outside it";
  if (!reads.start.empty()) {
    const fs::path start = resolved(reads.start);
    if (same_folder(res, reads.start)) return named + " is the start folder " + quoted(reads.start) + tail;
    if (within(res, start)) return named + " lies inside the start folder " + quoted(reads.start) + tail;
  }
  for (const fs::path& input : reads.walked) {
    const fs::path in = resolved(input);
    if (same_folder(res, input)) return named + " is the input folder " + quoted(input) + tail;
    if (within(in, res)) return named + " holds the input folder " + quoted(input) + tail;
  }
  for (const RunReads::Source& source : reads.sources)
    if (same_folder(res, source.folder)) return named + " is the " + source.kind + " " + quoted(source.folder) + tail;
  return {};
}

bool prepare_results_folder(const fs::path& results, const RunReads& reads, std::string& why) {
  why = output_over_reads(results, "results folder", reads);
  if (!why.empty()) return false;
  std::error_code ec;
  fs::create_directories(results, ec);
  if (!fs::is_directory(results)) {
    why = "cannot create the results folder " + quoted(results) + ": " +
          (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
  }
  // The one save path makes a temporary beside the file: the same test
  // every result file passes.
  platform::FileSave probe;
  std::string error;
  if (!probe.open(results / ".wbdev_write_check", error)) {
    why = "cannot write in the results folder " + quoted(results) + ": " + error;
    return false;
  }
  probe.abandon();
  return true;
}

}  // namespace wb
