#include "devtools/export/export_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "pipeline/tokens/tokeniser.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// A slice that runs this many chunks without a blank is cut anyway.
constexpr size_t kChunksWithoutBlank = 4;

bool blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool continuation(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

std::string as_1251(std::string_view bytes, bool utf8) {
  return utf8 ? cp1251::from_utf8_nearest(bytes) : std::string(bytes);
}

// The words of a 1251 text as the exporter's fast run cuts them; nothing is
// stored and no box is shown.
long words_in(std::string text) {
  TokeniserOptions options;
  options.stress_context = true;
  TokeniserStates states;
  states.soft_hyphen_warned = 1;
  Tokeniser tokeniser(text, options, states);
  TokenStep step;
  long words = 0;
  while (tokeniser.next(step) == TokenResult::token) words += step.word.empty() ? 0 : 1;
  return words;
}

// Where the words of raw[counted, ...) can be counted up to: after its last
// blank; with none in a long stretch, before its last character (a word
// cut there counts twice: `forced` says how often that happened).
size_t countable_end(const std::string& raw, size_t counted, size_t chunk, long& forced) {
  size_t end = raw.size();
  while (end > counted && !blank(raw[end - 1])) --end;
  if (end > counted || raw.size() - counted < kChunksWithoutBlank * chunk) return end;
  end = raw.size();
  while (end > counted && continuation(raw[end - 1])) --end;
  if (end > counted) --end;
  ++forced;
  return end;
}

}  // namespace

bool read_export_input(const fs::path& file, long max_words, ExportInput& out, std::string& why, size_t chunk) {
  out = ExportInput{};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::error_code ec;
  const uint64_t size = fs::file_size(file, ec);
  std::string raw;
  std::vector<char> buffer(std::max<size_t>(chunk, 1));
  size_t counted = 0;  // bytes of raw whose words are counted
  long words = 0, forced = 0;
  bool utf8 = true;    // every slice so far was UTF-8
  bool nul = false;  // a NUL byte read: no text goes on past it
  while (words <= max_words + forced && !nul) {
    in.read(buffer.data(), std::streamsize(buffer.size()));
    const size_t got = size_t(in.gcount());
    if (got == 0) break;
    nul = std::memchr(buffer.data(), 0, got) != nullptr;
    raw.append(buffer.data(), got);
    const size_t end = countable_end(raw, counted, buffer.size(), forced);
    const std::string_view slice(raw.data() + counted, end - counted);
    if (utf8 && !cp1251::valid_utf8(slice)) {
      utf8 = false;  // 1251 after all: the words so far again, as 1251
      words = words_in(raw.substr(0, counted));
    }
    words += words_in(as_1251(slice, utf8));
    counted = end;
  }
  if (in.bad()) {
    why = std::strerror(errno);
    return false;
  }
  if (words > max_words + forced) raw.resize(counted);
  if (const size_t at = raw.find('\0'); at != std::string::npos) {
    why = "a NUL byte at byte " + std::to_string(at) + ": not a text";
    return false;
  }
  out.read = raw.size();
  out.size = ec ? out.read : std::max<uint64_t>(size, out.read);
  if (!out.cut()) out.size = out.read;  // read to its end, whatever the size said
  out.text = as_1251(raw, cp1251::valid_utf8(raw));
  return true;
}

}  // namespace wb
