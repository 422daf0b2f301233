/*
 * Looks up each stress-movable word of the main token table in the negative concatenation list and
 * files the matching contexts by entry and by stressed form. The lookup only reads the table
 * between sen_floorR and sen_ndR; the walk calls it once per candidate and does the writing. The
 * context line travels through the global buffer gl_get_context_string, which must be filled
 * before a record is built from it.
 */
#include "devtools/concat_no_log.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "devtools/bulk_state.h"
#include "devtools/fitted_names.h"
#include "foundation/list_store_types.h"
#include "foundation/result_files.h"
#include "foundation/run_boxes.h"
#include "pipeline/tokens/context_lines.h"
#include "platform/file_replace.h"
#include "stress/context_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

// A neighbour is copied at up to 63 bytes and cut to 38 only once its grave accents are gone, so
// the accents do not use up the 38.
constexpr size_t kOwnWordCut = 22, kNeighbourCut = 38, kNeighbourCopy = 63, kPlainCut = 63;
constexpr size_t kFileNameMax = 199;

// A null separator is read as an empty one, and an empty one joins.
bool joins(const char* separator) {
  const std::string_view s = separator != nullptr ? separator : "";
  if (s.find(",- ") != std::string_view::npos || s.find(",/") != std::string_view::npos ||
      s.find(",+") != std::string_view::npos)
    return true;
  return s.find_first_not_of(" \r") == std::string_view::npos;
}

std::string cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

std::string neighbour(const TextToken* t) {
  std::string w = cut(t->word != nullptr ? t->word : "", kNeighbourCopy);
  std::erase(w, '`');
  return cut(w, kNeighbourCut);
}

void append(const fs::path& folder, const std::string& name, const std::string& record) {
  append_log_line(fitted_path(folder, name), record, "Decision log");
}

}  // namespace

const WordPair* is_tsen_in_concat_NO2(const TextToken* token) {
  if (token == nullptr || sen_floorR == nullptr || token < sen_floorR || token >= sen_ndR) return nullptr;
  // A token's separator stands before it: its own joins it to the left, the next token's joins
  // that one to it. Bounds are tested before any neighbour is read, and a second neighbour counts
  // only when the first is joined.
  const bool t1 = token > sen_floorR && joins(token->separator);
  const bool t2 = t1 && token - 1 > sen_floorR && joins(token[-1].separator);
  const bool a1 = token + 1 < sen_ndR && joins(token[1].separator);
  const bool a2 = a1 && token + 2 < sen_ndR && joins(token[2].separator);
  if (!t1 && !a1) return nullptr;
  const std::string w = cut(token->word != nullptr ? token->word : "", kOwnWordCut);
  const std::string b1 = t1 ? neighbour(token - 1) : "", b2 = t2 ? neighbour(token - 2) : "";
  const std::string f1 = a1 ? neighbour(token + 1) : "", f2 = a2 ? neighbour(token + 2) : "";
  std::string keys[5];
  int n = 0;
  // Three-word keys come first, so the longer match wins. The leading digit is the token's place
  // in the key. With one word joined on each side the tries are "2b1_w_f1", "2b1_w", "1w_f1".
  if (t2) keys[n++] = "3" + b2 + "_" + b1 + "_" + w;
  if (t1 && a1) keys[n++] = "2" + b1 + "_" + w + "_" + f1;
  if (a2) keys[n++] = "1" + w + "_" + f1 + "_" + f2;
  if (t1) keys[n++] = "2" + b1 + "_" + w;
  if (a1) keys[n++] = "1" + w + "_" + f1;
  for (int i = 0; i < n; ++i)
    if (const WordPair* e = find_in_b(conc_list::b_str_concat_NO, keys[i].c_str())) return e;
  return nullptr;
}

void get_stress_from_conc_LOG() {
  if (sen_floorR == nullptr) return;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) {
    if (t->word == nullptr || !is_stress_movable(t->word)) continue;
    std::string scratch;
    // The form put in scratch is not used; the call is made for its log.
    get_stress_from_conc(t, scratch, nullptr, 1);
    const WordPair* e = is_tsen_in_concat_NO2(t);
    if (e == nullptr || e->value == nullptr) continue;
    get_context_string(6, 4, t, 1, 1, gl_get_context_string);

    std::string_view v = e->value.get();
    // The doubled lead is tested first; otherwise "##" would lose one sign and leave "#" as the
    // form.
    if (v.size() >= 2 && v[0] == v[1] && (v[0] == '@' || v[0] == '#'))
      v.remove_prefix(2);
    else if (!v.empty() && (v[0] == '@' || v[0] == '#'))
      v.remove_prefix(1);
    std::string stressed(v);
    if (stressed.empty()) get_indexed_word(e->key, stressed);
    std::string plain = cut(stressed, kPlainCut);
    std::erase(plain, '`');
    std::erase(plain, '\'');
    if (is_for_unreduction(plain.c_str())) {
      std::string back = plain;
      back.push_back('\0');
      // The text is changed in place as a C string, and c_str() takes it back up to the first NUL,
      // so the pushed NUL never reaches a folder name.
      unreduction2(back.data());
      plain = back.c_str();
    }
    const std::string mark = is_preferred_stress(stressed.c_str()) ? "" : "+";

    // The key and the whole value name the file; a long name is cut before
    // its extension.
    std::string name = std::string(e->key.get()) + " " + e->value.get();
    // 195 bytes are kept, which ".txt" brings to 199.
    if (name.size() > kFileNameMax - 4) name.resize(kFileNameMax - 4);
    fix_file_name3(name);
    name += ".txt";
    const std::string record = std::string(gl_get_context_string) + "\r\n\r\n";
    const fs::path res = gl_dir_res;
    append(res / "N", name, record);
    append(fitted_path(res / "N2", folder_name_from_words(plain + "_" + stressed + mark)), name, record);
    append(fitted_path(fitted_path(res / "N3", folder_name_from_words(plain)), folder_name_from_words(stressed + mark)),
           name, record);
  }
}

}  // namespace wb
