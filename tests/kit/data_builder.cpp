/*
 * Turns UTF-8 test tables into Windows-1251 files under one temporary folder. Settings pairs stay
 * in memory, and each change rewrites both settings files whole, so the disk matches the pairs
 * after every call. Lists are not kept: their rows or text become 1251 bytes, are packed if asked,
 * and go straight to the folder. The word list at the end stands apart and only returns bytes.
 */
#include "tests/kit/data_builder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "foundation/packed.h"
#include "text/cp1251.h"

namespace wb::testkit {

namespace {

std::string settings_bytes(const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    out += cp1251::from_utf8(key);
    if (value) {
      out += ' ';
      out += cp1251::from_utf8(*value);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

// A linear search keeps keys unique and in first-given order. A repeated key changes in place, so
// giving it std::nullopt later removes its old value but not its line.
void DataBuilder::put(Pairs& pairs, std::string_view key, std::optional<std::string_view> value) {
  std::optional<std::string> v;
  if (value) v = std::string(*value);
  for (auto& p : pairs)
    if (p.first == key) {
      p.second = v;
      return;
    }
  pairs.emplace_back(std::string(key), v);
}

DataBuilder& DataBuilder::setting(std::string_view key, std::optional<std::string_view> value) {
  put(settings_, key, value);
  return write_settings();
}

DataBuilder& DataBuilder::common_setting(std::string_view key,
                                         std::optional<std::string_view> value) {
  put(common_settings_, key, value);
  return write_settings();
}

DataBuilder& DataBuilder::write_settings() {
  dir_.write("settings.txt", settings_bytes(settings_));
  dir_.write("settings_common.txt", settings_bytes(common_settings_));
  return *this;
}

std::string DataBuilder::list_bytes(const ListRows& rows, const ListFileOptions& options) {
  const char* eol = options.lf_only ? "\n" : "\r\n";
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    out += cp1251::from_utf8(rows[i].first);
    if (rows[i].second) {
      // The blank depends on the value being present, not on its length: an empty string still
      // leaves "key ", while std::nullopt leaves "key".
      out += ' ';
      out += cp1251::from_utf8(*rows[i].second);
    }
    // With two rows and final_line_end false, row 0 gets its line end (1 < 2) and row 1 does not.
    if (i + 1 < rows.size() || options.final_line_end) out += eol;
  }
  return out;
}

std::string DataBuilder::packed_file(std::string_view text_1251) {
  std::string out(packed_capacity(text_1251.size()), '\0');
  // The input length goes in as two 32-bit halves, low half first.
  uint64_t n = malloc_co2(text_1251.data(), uint32_t(text_1251.size()),
                          uint32_t(uint64_t(text_1251.size()) >> 32), out.data(), out.size());
  // The buffer was sized for the largest result, so it must be cut to the bytes used before the
  // trailer is added.
  out.resize(size_t(n));
  out += ' ';
  // This is the length before packing: 1234 bytes of text end in " 1234", however small they
  // packed.
  out += std::to_string(text_1251.size());
  return out;
}

// The bytes must already be Windows-1251, as nothing is converted here; both callers convert
// first.
std::filesystem::path DataBuilder::write_list(std::string_view name, std::string bytes_1251,
                                              const ListFileOptions& options) {
  std::filesystem::path rel = "alt";
  if (!options.folder.empty()) rel /= options.folder;
  std::string file;
  if (options.packed) file += '_';
  file += name;
  file += options.packed ? ".d" : ".txt";
  rel /= file;
  return dir_.write(rel, options.packed ? packed_file(bytes_1251) : bytes_1251);
}

std::filesystem::path DataBuilder::list(std::string_view name, const ListRows& rows,
                                        const ListFileOptions& options) {
  return write_list(name, list_bytes(rows, options), options);
}

std::filesystem::path DataBuilder::list_text(std::string_view name, std::string_view utf8_text,
                                             const ListFileOptions& options) {
  return write_list(name, cp1251::from_utf8(utf8_text), options);
}

std::string bulgarian_word_list_1251(std::string* source, size_t synthetic_lines) {
  const char* dict = "/usr/share/dict/bulgarian";
  std::ifstream in(dict, std::ios::binary);
  if (in) {
    std::ostringstream s;
    s << in.rdbuf();
    if (source) *source = dict;
    return cp1251::from_utf8(s.str());
  }
  // Synthetic: Cyrillic words of 2 to 17 letters, one in eight capitalised.
  std::mt19937 rng(1251);
  std::vector<std::string> words(synthetic_lines);
  for (std::string& w : words) {
    // The two draws give 0 to 7 and 0 to 8, hence 2 to 17 letters.
    size_t len = 2 + rng() % 8 + rng() % 9;
    // 0xE0 to 0xFF are the small letters а to я in Windows-1251; their capitals lie 0x20 lower, so
    // 0xE0 becomes 0xC0.
    for (size_t i = 0; i < len; ++i) w += char(0xE0 + rng() % 32);
    if (rng() % 8 == 0) w[0] = char(uint8_t(w[0]) - 0x20);
  }
  // std::string compares bytes as unsigned, so capitalised words come before all small ones.
  // Duplicates stay.
  std::sort(words.begin(), words.end());
  std::string out;
  for (const std::string& w : words) {
    out += w;
    out += '\n';
  }
  if (source) *source = "synthetic list of " + std::to_string(synthetic_lines) + " words";
  return out;
}

}  // namespace wb::testkit
