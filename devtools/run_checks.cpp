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

bool prepare_results_folder(const fs::path& results, const std::vector<fs::path>& inputs, std::string& why) {
  const fs::path res = resolved(results);
  for (const fs::path& input : inputs) {
    const fs::path in = resolved(input);
    if (in == res) {
      why = "the results folder " + quoted(results) + " is the input folder " + quoted(input) +
            ": its files would be written over; give a results folder outside it";
      return false;
    }
    if (within(in, res)) {
      why = "the results folder " + quoted(results) + " holds the input folder " + quoted(input) +
            ": its files would be written over; give a results folder outside it";
      return false;
    }
  }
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
