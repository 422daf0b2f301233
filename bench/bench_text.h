// Texts the benchmarks share: the fortunes-bg prose, varied real Bulgarian
// text from several Debian sources, and word edits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "dictionary/text/entry_text.h"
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

namespace detail {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    if (to > from) out.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

inline bool has_cyrillic(const std::string& s_1251) {
  return std::any_of(s_1251.begin(), s_1251.end(), [](char c) { return uint8_t(c) >= 0xC0; });
}

// The translations of one .mo catalogue (UTF-8), each plural form on its
// own; the header entry left out. Empty when the file is no catalogue.
inline std::vector<std::string> catalogue_translations(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string mo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) -> uint32_t {
    uint32_t v = 0;
    if (at + 4 <= mo.size()) std::memcpy(&v, mo.data() + at, 4);
    return v;
  };
  std::vector<std::string> out;
  if (u32(0) != 0x950412deu) return out;
  const uint32_t n = u32(8), originals = u32(12), translations = u32(16);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t key_length = u32(originals + 8 * size_t(i));
    const uint32_t length = u32(translations + 8 * size_t(i)), at = u32(translations + 8 * size_t(i) + 4);
    if (key_length == 0 || size_t(at) + length > mo.size()) continue;
    const std::string text = mo.substr(at, length);
    for (size_t from = 0; from <= text.size();) {
      size_t to = text.find('\0', from);
      if (to == std::string::npos) to = text.size();
      if (to > from) out.push_back(text.substr(from, to - from));
      from = to + 1;
    }
  }
  return out;
}

}  // namespace detail

inline constexpr const char* kCatalogueDir = "/usr/share/locale/bg/LC_MESSAGES";

#ifndef WB_BENCH_CATALOGUES
#define WB_BENCH_CATALOGUES ""
#endif

// The .mo files under dir (and its folders), in path order.
inline std::vector<std::filesystem::path> catalogue_files(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != decltype(it)(); it.increment(ec))
    if (it->path().extension() == ".mo" && it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// The Bulgarian translations of message catalogues, 1251, one line each (a
// translation's own line breaks kept as lines), those without a Cyrillic
// letter left out: first the catalogues of a fixed package list that
// scripts/bench downloads into the build (WB_BENCH_CATALOGUES; the same
// text on every machine), then the installed ones (what this machine has);
// each set in path order.
inline std::vector<std::string> catalogue_lines_1251() {
  std::vector<std::filesystem::path> files = catalogue_files(WB_BENCH_CATALOGUES);
  for (auto& f : catalogue_files(kCatalogueDir)) files.push_back(std::move(f));
  std::vector<std::string> out;
  for (const auto& f : files)
    for (const std::string& t : detail::catalogue_translations(f))
      for (std::string& line : detail::lines_of(cp1251::from_utf8(t)))
        if (detail::has_cyrillic(line)) out.push_back(std::move(line));
  return out;
}

namespace detail {

inline std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of each text of `files` that is UTF-8 and no text seen before
// (in `seen`), in the files' order.
inline std::vector<std::string> distinct_text_lines(const std::vector<std::filesystem::path>& files,
                                                    std::vector<std::string>& seen) {
  std::vector<std::string> lines;
  for (const auto& f : files) {
    std::string text = file_bytes(f);
    if (text.empty() || text.find('\0') != std::string::npos || !cp1251::valid_utf8(text) ||
        std::find(seen.begin(), seen.end(), text) != seen.end())
      continue;
    for (std::string& line : lines_of(text)) lines.push_back(std::move(line));
    seen.push_back(std::move(text));
  }
  return lines;
}

}  // namespace detail

inline constexpr const char* kDocDir = "/usr/share/doc";

// The copyright texts of the installed packages, one copy of each distinct
// text, in package order, as lines (UTF-8).
inline std::vector<std::string> copyright_lines() {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(kDocDir, ec)) files.push_back(e.path() / "copyright");
  std::sort(files.begin(), files.end());
  std::vector<std::string> seen;
  return detail::distinct_text_lines(files, seen);
}

// The other documents of the installed packages that are plain text (UTF-8,
// no NUL byte, not compressed; read-me files, change logs, HTML pages,
// examples), each distinct text once, in path order, as lines (UTF-8); at
// most `max_bytes` of them.
inline std::vector<std::string> doc_lines(size_t max_bytes) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(kDocDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto& p = it->path();
    if (it->is_symlink() || !it->is_regular_file() || p.filename() == "copyright" || p.extension() == ".gz" ||
        it->file_size() > (8u << 20))
      continue;
    files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> seen, lines;
  size_t bytes = 0;
  for (const auto& f : files) {
    for (std::string& line : detail::distinct_text_lines({f}, seen)) {
      bytes += line.size() + 1;
      lines.push_back(std::move(line));
    }
    if (bytes >= max_bytes) break;
  }
  return lines;
}

// The translations of the installed message catalogues of the languages
// other than Bulgarian (UTF-8, one line each, a translation's own line
// breaks kept as lines), languages and catalogues in name order, each
// distinct line once; at most `max_bytes` of them.
inline std::vector<std::string> other_catalogue_lines(size_t max_bytes) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& lang : std::filesystem::directory_iterator("/usr/share/locale", ec)) {
    if (lang.path().filename() == "bg") continue;
    std::error_code lec;
    for (const auto& e : std::filesystem::directory_iterator(lang.path() / "LC_MESSAGES", lec))
      if (e.path().extension() == ".mo" && e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  std::vector<std::string> sorted_seen;  // kept sorted, for the search
  size_t bytes = 0;
  for (const auto& f : files) {
    for (const std::string& t : detail::catalogue_translations(f)) {
      if (!cp1251::valid_utf8(t)) continue;
      for (std::string& line : detail::lines_of(t)) {
        const auto at = std::lower_bound(sorted_seen.begin(), sorted_seen.end(), line);
        if (at != sorted_seen.end() && *at == line) continue;
        sorted_seen.insert(at, line);
        bytes += line.size() + 1;
        out.push_back(std::move(line));
      }
    }
    if (bytes >= max_bytes) break;
  }
  return out;
}

#ifndef WB_EN_BG_LIST
#define WB_EN_BG_LIST ""
#endif

// The Bulgarian translations of the converted English-Bulgarian dictionary
// (b_en_bg lines "key [transcription] part-of-speech translation (English
// gloss)" in 1251; WB_EN_BG_LIST in the environment names another copy),
// one line per entry: the translation alone, its stored stressed vowels
// shown plain. Empty when the dictionary was not converted.
inline std::vector<std::string> dictionary_lines_1251() {
  const char* env = std::getenv("WB_EN_BG_LIST");
  std::ifstream in(env && *env ? env : WB_EN_BG_LIST, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t from = line.find("] ");
    from = from == std::string::npos ? std::string::npos : line.find(' ', from + 2);
    if (from == std::string::npos) continue;
    std::string value;
    int depth = 0;
    for (size_t i = from + 1; i < line.size(); ++i) {
      depth += line[i] == '(' ? 1 : line[i] == ')' ? -1 : 0;
      if (depth == 0 && line[i] != ')') value += plain_stressed_vowel(line[i]);
    }
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (detail::has_cyrillic(value)) out.push_back(std::move(value));
  }
  return out;
}

// The words of a text, as `wc -w` counts them: runs of anything but
// blanks and line ends.
inline long words_in(std::string_view text) {
  long words = 0;
  bool in_word = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
    words += !blank && !in_word;
    in_word = !blank;
  }
  return words;
}

// Varied real Bulgarian text in 1251, nothing repeated: the fortunes-bg
// sayings, the translations of the installed message catalogues and the
// Bulgarian sides of the converted dictionary, 40 lines of each source in
// turn (prose, software messages, definitions), each line ended by `eol`,
// up to `max_words` words (`words_in`) or the end of the sources.
// A benchmark that needs more than the sources hold gets less, and says
// how much it got; it never repeats them.
inline std::string varied_bulgarian_1251(long max_words = 2'000'000, const char* eol = "\r\n") {
  static const std::vector<std::vector<std::string>> sources = {
      detail::lines_of(fortunes_1251("\n")), catalogue_lines_1251(), dictionary_lines_1251()};
  constexpr size_t kBlock = 40;
  std::string text;
  long words = 0;
  for (size_t from = 0; words < max_words; from += kBlock) {
    bool any = false;
    for (const auto& lines : sources)
      for (size_t i = from; i < from + kBlock && i < lines.size() && words < max_words; ++i) {
        any = true;
        text += lines[i];
        text += eol;
        words += words_in(lines[i]);
      }
    if (!any) break;
  }
  return text;
}

// Varied real prose to type into, each source taken once (no copies of
// one text): the fortunes-bg sayings, the held-out prose (`held_out`,
// UTF-8, which scripts/bench fetches; left out when missing) and the
// Bulgarian translations of the message catalogues
// (catalogue_lines_1251), 40 lines of each source in
// turn. The text is its first `words` words (`words_in`, whole lines, each
// ended by `eol`); the keys are the Cyrillic words after them, letter by
// letter with a space after each, `key_count` keys (1251 letters, ' ' for a
// space). Fewer words or keys where the sources end.
struct TypingText {
  std::string text;
  long words = 0;
  std::string keys;
};
inline TypingText typing_text_1251(long words, size_t key_count, const std::filesystem::path& held_out,
                                   const char* eol = "\r\n") {
  std::vector<std::string> prose;
  if (!held_out.empty())
    for (const std::string& line : detail::lines_of(detail::file_bytes(held_out)))
      if (cp1251::valid_utf8(line)) prose.push_back(cp1251::from_utf8(line));
  const std::vector<std::vector<std::string>> sources = {detail::lines_of(fortunes_1251("\n")), std::move(prose),
                                                         catalogue_lines_1251()};
  constexpr size_t kBlock = 40;
  TypingText out;
  bool in_word = false;
  for (size_t from = 0; out.keys.size() < key_count; from += kBlock) {
    bool any = false;
    for (const auto& lines : sources)
      for (size_t i = from; i < from + kBlock && i < lines.size() && out.keys.size() < key_count; ++i) {
        any = true;
        const std::string& line = lines[i];
        if (out.words < words) {
          out.text += line;
          out.text += eol;
          out.words += words_in(line);
          continue;
        }
        for (char c : line + "\n") {
          if (out.keys.size() >= key_count) break;
          const bool letter = uint8_t(c) >= 0xC0;
          if (letter) out.keys += c;
          else if (in_word) out.keys += ' ';
          in_word = letter;
        }
      }
    if (!any) break;
  }
  return out;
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
