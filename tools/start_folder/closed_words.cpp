/*
 * Turns a UTF-8 word list into lemma records line by line: a line loses its CR, is skipped if
 * blank or a comment, and is otherwise split, checked and converted to Windows-1251 and a type id.
 * The file reader loads the bytes and passes the path on as the name in error messages. The first
 * bad line throws, so a caller gets the whole list or nothing.
 */
#include "tools/start_folder/closed_words.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

// The bound keeps out ASCII letters and lower-case ones such as ё (0xB8); а to я lie at 0xE0 to
// 0xFF.
bool lemma_letter(char c) { return c == '-' || (cp1251::is_lower(c) && uint8_t(c) >= 0xC0); }

}  // namespace

std::vector<InducedLemma> parse_closed_words(std::string_view utf8, const std::string& name) {
  if (slab_id_bot.empty()) init_inflection_types();
  std::vector<InducedLemma> out;
  size_t pos = 0;
  for (int line_no = 1; pos < utf8.size(); ++line_no) {
    size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(pos, end - pos);
    // Moved on before the skips below, so a continue cannot meet the same line again.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(name + ":" + std::to_string(line_no) + ": " + what);
    };
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::istringstream fields{std::string(line)};
    std::string lemma, code, extra;
    fields >> lemma >> code;
    if (code.empty()) fail("expected \"<lemma> <type code>\"");
    if (fields >> extra) fail("unexpected \"" + extra + "\" after the type code");
    const std::string lemma_1251 = cp1251::from_utf8(lemma);
    // The empty test comes first: front and back need a character, and all_of accepts an empty
    // word.
    if (lemma_1251.empty() || lemma_1251.front() == '-' || lemma_1251.back() == '-' ||
        !std::all_of(lemma_1251.begin(), lemma_1251.end(), lemma_letter))
      fail("\"" + lemma + "\" is not a Cyrillic word in lower case");
    const int type = type_id_of_code(code);
    if (type < 0) fail("unknown type code \"" + code + "\"");
    out.push_back({lemma_1251, type, 0, 0});
  }
  return out;
}

std::vector<InducedLemma> read_closed_words(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_closed_words(text, file.string());
}

}  // namespace wb::start_folder
