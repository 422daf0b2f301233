/*
 * Ends a run on a broken property and gives the targets a folder for files that are read by path.
 * The folder is made by the first call that needs it, since writing and emptying both reach it
 * through the same accessor. Failure details are escaped and shortened before they are printed.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace wb::fuzz {

void fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "property failed: %.*s\n", int(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, "  %s\n", shown(detail).c_str());
  // An abort runs no static destructors, so the scratch folder stays on disk after a failure.
  std::abort();
}

namespace {
struct Scratch {
  std::filesystem::path path;
  Scratch() {
    path = std::filesystem::temp_directory_path() / ("wb_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::filesystem::path& scratch() {
  static Scratch s;
  return s.path;
}

std::filesystem::path put(const std::filesystem::path& rel, std::string_view bytes) {
  std::filesystem::path p = scratch() / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  return p;
}

void clear_scratch() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(scratch(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> out;
  while (!bytes.empty()) {
    // Without a newline find gives npos, which min turns into the remaining length; "a\nb" gives
    // "a" and "b", "a\n" only "a". The views point into the caller's bytes.
    size_t end = std::min(bytes.find('\n'), bytes.size());
    out.push_back(bytes.substr(0, end));
    bytes.remove_prefix(std::min(bytes.size(), end + 1));
  }
  return out;
}

std::string shown(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes.substr(0, 200)) {
    // The backslash is escaped as well, as \x5C, so that it can't be mistaken for the start of an
    // escape.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  if (bytes.size() > 200) out += "...";
  return out;
}

}  // namespace wb::fuzz
