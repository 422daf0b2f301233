/*
 * Turns two hand-kept UTF-8 word lists into Windows-1251 data: a set of single lemmas, and lemma
 * and type pairs whose listed forms are checked against the inflection tables. The read functions
 * load a file and hand its text to the matching parse function, with the path as the name for
 * messages. Parsing stops at the first bad line with an exception, so a caller gets a complete
 * result or none. The forms that pass the check go to the caller's optional vector, which is
 * appended to and never cleared, so after an exception it may already hold some.
 */
#include "tools/start_folder/lemma_lists.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tools/start_folder/text_fields.h"

namespace wb::start_folder {

namespace {

// Callers pass the zero-based index plus one, so the third line of a list is reported as "name:3:
// what". As it never returns, the checks that call it need no else branch.
[[noreturn]] void fail(const std::string& name, size_t line_no, const std::string& what) {
  throw std::runtime_error(name + ":" + std::to_string(line_no) + ": " + what);
}

// The word in 1251 when it is Cyrillic letters in lower case (a hyphen
// inside), else empty.
std::string lemma_of(std::string_view utf8) {
  const std::string w = cp1251::from_utf8(utf8);
  // The 0xC0 bound drops ASCII letters, which is_lower alone could let through; in 1251 the basic
  // Cyrillic letters lie at 0xC0 to 0xFF.
  auto letter = [](char c) { return cp1251::is_lower(c) && uint8_t(c) >= 0xC0; };
  // The ends are tested apart from the middle because only there is a hyphen refused: "-то" gives
  // empty. The empty test must come first, as front() and back() need a character.
  if (w.empty() || !letter(w.front()) || !letter(w.back()) ||
      !std::all_of(w.begin(), w.end(), [&](char c) { return c == '-' || letter(c); }))
    return {};
  return w;
}

// A '#' starts a comment only as the first character after blanks. Behind a word it is one more
// field, which the parsers reject.
bool comment_or_blank(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

std::string read_text(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, with no newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::unordered_set<std::string> parse_lemma_set(std::string_view utf8, const std::string& name) {
  std::unordered_set<std::string> out;
  const std::vector<std::string_view> lines = line_views(utf8);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (comment_or_blank(lines[i])) continue;
    const std::vector<std::string_view> f = fields_of(lines[i]);
    const std::string lemma = f.size() == 1 ? lemma_of(f[0]) : std::string();
    if (lemma.empty()) fail(name, i + 1, "expected one Cyrillic word in lower case");
    // The set holds 1251 text, so the message quotes the original UTF-8 field instead.
    if (!out.insert(lemma).second) fail(name, i + 1, "\"" + std::string(f[0]) + "\" is listed twice");
  }
  return out;
}

std::vector<InducedLemma> parse_irregular_lemmas(std::string_view utf8, const std::string& name,
                                                 std::vector<std::string>* forms) {
  // The type code lookup and build_form below need the inflection types, so they are set up here
  // on first use.
  if (slab_id_bot.empty()) init_inflection_types();
  std::vector<InducedLemma> out;
  const std::vector<std::string_view> lines = line_views(utf8);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (comment_or_blank(lines[i])) continue;
    const size_t line_no = i + 1;
    const std::vector<std::string_view> f = fields_of(lines[i]);
    if (f.size() < 4 || f[2] != ":") fail(name, line_no, "expected \"<lemma> <type code> : <slot>=<form> ...\"");
    const std::string lemma = lemma_of(f[0]);
    if (lemma.empty()) fail(name, line_no, "\"" + std::string(f[0]) + "\" is not a Cyrillic word in lower case");
    const int type = type_id_of_code(std::string(f[1]));
    if (type < 0) fail(name, line_no, "unknown type code \"" + std::string(f[1]) + "\"");
    std::string form;
    // The lemma must come back unchanged from the type's first valid slot, which catches a wrong
    // type code before any slot is compared.
    const int citation = get_first_valid_idsuff(uint16_t(type));
    if (!build_form(lemma, type, citation, form) || form != lemma)
      fail(name, line_no, "\"" + std::string(f[0]) + "\" is not the citation form of type " + std::string(f[1]));
    for (size_t k = 3; k < f.size(); ++k) {
      const std::string_view item = f[k];
      int slot = -1;
      // For "3=form" the number stops at '=', leaving "=form" as the rest; "3!" leaves "!". A
      // missing or overflowing number sets ec, and "-1=form" parses but fails the sign test.
      const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), slot);
      const std::string_view rest = item.substr(size_t(end - item.data()));
      if (ec != std::errc() || slot < 0 || rest.empty() || (rest != "!" && rest[0] != '='))
        fail(name, line_no, "\"" + std::string(item) + "\" is no \"<slot>=<form>\" or \"<slot>!\"");
      // This bound must be checked before the slot is used to look up an ending.
      if (slot >= fixed_suff_ct(type))
        fail(name, line_no, "type " + std::string(f[1]) + " has no slot " + std::to_string(slot));
      // Short-circuiting means build_form may not run, and form then keeps text from an earlier
      // step; it is read only where made is true.
      const bool made = !ending_is_none(type, slot) && ending_flag(type, slot) != 2 &&
                        build_form(lemma, type, slot, form);
      // "<slot>!" claims that the slot makes no form, so a made form is the error here, and
      // nothing is added to forms.
      if (rest == "!") {
        if (made) fail(name, line_no, "slot " + std::to_string(slot) + " makes \"" + cp1251::to_utf8(form) + "\"");
        continue;
      }
      const std::string expected = cp1251::from_utf8(rest.substr(1));
      if (!made) fail(name, line_no, "slot " + std::to_string(slot) + " makes no form");
      if (form != expected)
        fail(name, line_no, "slot " + std::to_string(slot) + " makes \"" + cp1251::to_utf8(form) + "\", not \"" +
                                std::string(rest.substr(1)) + "\"");
      // The search also covers what the caller's vector held before, so a form is not added twice
      // and the order of first appearance stays. With a null forms the checks still run.
      if (forms && std::find(forms->begin(), forms->end(), form) == forms->end()) forms->push_back(form);
    }
    // The same lemma under a different type is allowed; only the pair must be unique.
    if (std::any_of(out.begin(), out.end(), [&](const InducedLemma& l) { return l.lemma == lemma && l.type == type; }))
      fail(name, line_no, "\"" + std::string(f[0]) + " " + std::string(f[1]) + "\" is listed twice");
    out.push_back({lemma, type, 0, 0});
  }
  // A verb given with one table has that table's every form: the file says
  // it is the verb's (знала, знали beside the written знал). A verb given
  // twice keeps the written forms only: each table makes forms the other
  // has right (бележеш).
  if (forms)
    for (const InducedLemma& l : out) {
      // The count includes the entry itself, so more than one means a second verb type for the
      // lemma. A noun entry of the same spelling does not count. This needs the whole list, hence
      // the separate pass after parsing.
      if (!is_verbal_type_id(l.type) ||
          std::count_if(out.begin(), out.end(), [&](const InducedLemma& o) {
            return o.lemma == l.lemma && is_verbal_type_id(o.type);
          }) > 1)
        continue;
      std::string form;
      // Slots are filtered by the same tests as the written ones above, and forms already
      // collected are skipped.
      for (int slot = 0; slot < fixed_suff_ct(l.type); ++slot)
        if (!ending_is_none(l.type, slot) && ending_flag(l.type, slot) != 2 && build_form(l.lemma, l.type, slot, form) &&
            !form.empty() && std::find(forms->begin(), forms->end(), form) == forms->end())
          forms->push_back(form);
    }
  return out;
}

std::unordered_set<std::string> read_lemma_set(const std::filesystem::path& file) {
  // The temporary text lives until the call ends, which is long enough for the views into it; the
  // returned set owns its strings.
  return parse_lemma_set(read_text(file), file.string());
}

std::vector<InducedLemma> read_irregular_lemmas(const std::filesystem::path& file, std::vector<std::string>* forms) {
  return parse_irregular_lemmas(read_text(file), file.string(), forms);
}

}  // namespace wb::start_folder
