// Texts the benchmarks share: the fortunes-bg prose and word edits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "text/cp1251.h"

namespace wb::bench {

inline constexpr const char* kFortuneDir = "/usr/share/games/fortunes/bg";

// The fortunes as 1251 text, files in name order, each line ended by
// `eol`; the "%" lines between sayings kept or not. Empty when fortunes-bg
// is not installed.
inline std::string fortunes_1251(const char* eol = "\r\n", bool keep_separators = false) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(kFortuneDir, ec))
    if (!e.path().has_extension() && e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
      if (keep_separators || line != "%") all += cp1251::from_utf8(line) + eol;
  }
  return all;
}

// One edit of a word: delete, insert, change or swap, in turn.
inline std::string one_edit(std::string w, int kind, std::mt19937& rng) {
  const size_t p = rng() % w.size();
  const char letter = char(0xE0 + rng() % 32);
  switch (kind % 4) {
    case 0: w.erase(p, 1); break;
    case 1: w.insert(p, 1, letter); break;
    case 2: w[p] = w[p] == letter ? char(0xE0 + (uint8_t(letter) - 0xE0 + 1) % 32) : letter; break;
    default:
      if (p + 1 < w.size()) std::swap(w[p], w[p + 1]);
      else w.erase(p, 1);
  }
  return w;
}

}  // namespace wb::bench
