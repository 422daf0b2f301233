/*
 * Checks the two concatenation lists for malformed entries and reports what it finds.
 * lint_concat_list only collects messages, so it can run on any array of pairs; check_concat_lists
 * feeds it both stored lists and shows each message in a box. One entry can give several messages.
 */
#include "devtools/export/concat_lint.h"

#include <cstring>
#include <string_view>

#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "platform/message_box.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace {

int words_in(const char* text) {
  int n = 0;
  bool in_word = false;
  for (const char* c = text; *c != 0; ++c) {
    const bool w = ascii_word.has(*c);
    if (w && !in_word) ++n;
    in_word = w;
  }
  return n;
}

// A single stress mark anywhere clears the comment. Without one, the exempt words, comments
// containing a blank and the drop-stress entries are let through, and the rest is reported only if
// is_stress_movable says so.
bool missing_stress(const char* comment) {
  if (std::strchr(comment, '`') != nullptr || std::strchr(comment, '\'') != nullptr) return false;
  // Skips one leading digit, so the lookups see the bare word.
  const char* w = ascii_digit.has(comment[0]) ? comment + 1 : comment;
  if (is_in_fixed_without_stress(w) == 1) return false;
  if (cp1251::icmp(w, "в"_cp.data()) == 0 || cp1251::icmp(w, "с"_cp.data()) == 0) return false;
  if (std::strchr(w, ' ') != nullptr) return false;
  if (gl_fixed_drop_stress.empty()) init_fixed_stress_tables();
  for (const char* entry : gl_fixed_drop_stress) {
    std::string plain;
    // The entries carry apostrophes but the comment has none at this point, so they are stripped
    // before comparing.
    for (const char* c = entry; *c != 0 && plain.size() < 63; ++c)
      if (*c != '\'') plain += *c;
    if (cp1251::icmp(plain.c_str(), w) == 0) return false;
  }
  return is_stress_movable(w) == 1;
}

bool garbage_at_end(const char* comment) {
  const size_t len = std::strlen(comment);
  if (len == 0) return false;
  const char last = comment[len - 1];
  if (ascii_latin_cyrillic_rus_digit.has(last) || ascii_cyrillic_slav.has(last)) return false;
  // This one comment is accepted whatever its last character.
  return cp1251::icmp(comment, "`АБ`Е."_cp.data()) != 0;
}

}  // namespace

std::vector<std::string> lint_concat_list(const WordPair* first, long count, ConcatList which) {
  const bool err = which == ConcatList::err;
  const std::string file = err ? "B_STR_CONCAT_ERR.TXT" : "B_STR_CONCAT.TXT";
  std::vector<std::string> out;
  for (long i = 0; i < count; ++i) {
    const char* key = first[i].key ? first[i].key : "";
    const char* comment = first[i].value;
    // Compares neighbours only, so equal keys are found only when they stand together; three in a
    // row give two messages.
    if (i > 0 && first[i - 1].key && cp1251::icmp(key, first[i - 1].key) == 0)
      out.push_back("DUPL in same file " + file + " " + key);
    if (comment == nullptr) {
      out.push_back("COMMENT MISSING in " + file + " " + key);
      // The tests below read the comment, so an entry without one is left here, after the
      // duplicate test.
      continue;
    }
    if (!ascii_digit.has(key[0])) out.push_back("TOKEN NOT STARTING WITH DIGIT in " + file + " " + key);
    if (is_stress_wrong(comment) == 1) out.push_back("wrong stress in " + file + " " + key + " " + comment);
    if (!err && missing_stress(comment)) out.push_back("MISSING stress in " + file + " " + key + " " + comment);
    // The first character is skipped as the leading digit; the guard keeps an empty key from being
    // read past its end.
    const int words = key[0] != 0 ? words_in(key + 1) : 0;
    if (words > 8)
      out.push_back("MORE THAN 8 WORDS (" + std::to_string(words) + ") IN CONCATENATION IN " + file + " " + key);
    if (err) {
      // Counts blanks rather than words: a second blank anywhere is enough, even directly after
      // the first.
      const char* blank = std::strchr(comment, ' ');
      if (blank != nullptr && std::strchr(blank + 1, ' ') != nullptr)
        out.push_back("MORE THAN 2 WORDS IN COMMENT IN " + file + " " + key + "  " + comment);
    }
    if (garbage_at_end(comment))
      out.push_back(" comment ENDING WITH GARBAGE IN " + file + " " + key + "  " + comment);
  }
  return out;
}

// Returns the number of messages shown, 0 when neither list gave one.
int check_concat_lists() {
  static constexpr int kMain = list_tables::b_list_row("b_str_concat");
  static constexpr int kErr = list_tables::b_list_row("b_str_concat_ERR");
  int found = 0;
  for (auto [row, which] : {std::pair{kMain, ConcatList::main}, std::pair{kErr, ConcatList::err}}) {
    const ListInfo& list = b_glob[size_t(row)];
    for (const std::string& message : lint_concat_list(list.first, list.count, which)) {
      platform::message_box_a(0, message, "Oops!", platform::MB_OK | platform::MB_ICONERROR);
      ++found;
    }
  }
  return found;
}

}  // namespace wb
