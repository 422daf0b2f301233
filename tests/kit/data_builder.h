// Test data: a temporary start folder with the two settings files and an
// "alt" data folder of word-list files, plain or packed.
//
// Tables are written in UTF-8 in the tests and stored as Windows-1251.
//
//   DataBuilder d;
//   d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "1000");
//   d.list("b_capit", {{"Абв", "где"}, {"ж", std::nullopt}});          // alt/b_capit.txt
//   d.list("c_c11", rows, {.packed = true, .folder = "__c"});          // alt/__c/_c_c11.d
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/kit/temp_dir.h"

namespace wb::testkit {

// One line of a list: key and optional value (UTF-8).
using ListRow = std::pair<std::string, std::optional<std::string>>;
using ListRows = std::vector<ListRow>;

struct ListFileOptions {
  bool packed = false;           // "_<name>.d" (packed text, blank, length) instead of "<name>.txt"
  bool lf_only = false;          // "\n" line ends instead of "\r\n"
  bool final_line_end = true;    // false: the last line has no line end
  std::string folder{};          // subfolder of alt ("c", "__c", "bgtypes2", ...); empty: alt itself
};

class DataBuilder {
 public:
  DataBuilder() = default;

  const std::filesystem::path& start_dir() const { return dir_.path(); }
  std::filesystem::path alt_dir() const { return dir_.path() / "alt"; }

  // A key of settings.txt / settings_common.txt (UTF-8); both files are
  // rewritten at once, in the order the keys were first given. A key given
  // again replaces its value; std::nullopt writes the key alone.
  DataBuilder& setting(std::string_view key, std::optional<std::string_view> value);
  DataBuilder& common_setting(std::string_view key, std::optional<std::string_view> value);
  // Writes both settings files now, even when they have no key.
  DataBuilder& write_settings();

  // Writes a list file below alt (name without ".txt"); returns its path.
  std::filesystem::path list(std::string_view name, const ListRows& rows,
                             const ListFileOptions& options = {});
  // The same from a whole file text in UTF-8 (comments, blank lines, odd
  // line ends are written as given).
  std::filesystem::path list_text(std::string_view name, std::string_view utf8_text,
                                  const ListFileOptions& options = {});
  // Raw bytes at a path relative to the start folder.
  std::filesystem::path raw(const std::filesystem::path& rel, std::string_view bytes) const {
    return dir_.write(rel, bytes);
  }

  // The 1251 text of the rows with the options' line ends.
  static std::string list_bytes(const ListRows& rows, const ListFileOptions& options = {});
  // A packed file: the packed 1251 text, a blank, its length in decimal.
  static std::string packed_file(std::string_view text_1251);

 private:
  using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;
  static void put(Pairs& pairs, std::string_view key, std::optional<std::string_view> value);
  std::filesystem::path write_list(std::string_view name, std::string bytes_1251,
                                   const ListFileOptions& options);

  TempDir dir_;
  Pairs settings_, common_settings_;
};

// A large Bulgarian word list as 1251 text, one word per line (LF): the
// system's /usr/share/dict/bulgarian when installed (converted from UTF-8),
// else a synthetic list of `synthetic_lines` words in byte order. `source`
// receives which of the two it is.
std::string bulgarian_word_list_1251(std::string* source = nullptr,
                                     size_t synthetic_lines = 867000);

}  // namespace wb::testkit
