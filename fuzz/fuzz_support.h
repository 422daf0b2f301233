// Shared by the fuzz targets: a failed property stops the run with a
// message (libFuzzer then saves the input), and a scratch folder for the
// readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wb::fuzz {

// Prints "property failed: <what>" with the input size and aborts.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});
inline void check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) fail(what, detail);
}

// A folder of this process under the temporary folder, created once and
// removed at exit.
const std::filesystem::path& scratch();
// Writes bytes to scratch()/rel (folders created) and returns the path.
std::filesystem::path put(const std::filesystem::path& rel, std::string_view bytes);
// Removes everything below scratch().
void clear_scratch();

// The lines of bytes split at '\n' (a last line without one counts).
std::vector<std::string_view> split_lines(std::string_view bytes);

// Printable form of bytes for messages.
std::string shown(std::string_view bytes);

}  // namespace wb::fuzz
