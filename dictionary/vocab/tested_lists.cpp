/*
 * Counts the words judged in the vocabulary test and keeps each list both in the b_glob store and
 * in a text file under dir_alt. add_to_tested raises a count or inserts a word, then rewrites that
 * list's whole file; erase_english_tested empties both. The store holds bare pointers, so the
 * texts added here live in g_texts and must outlast the pairs that use them. The label and line
 * functions only read the store. The test's rank range is also formatted and read back here.
 */
#include "dictionary/vocab/tested_lists.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "base/folders.h"
#include "foundation/file_replace.h"
#include "foundation/list_store.h"
#include "platform/fatal_error.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

// Texts of the words and counts this run added; the store's pairs point
// into them for the rest of the process.
std::deque<std::string> g_texts;

// A deque does not move its elements when it grows at the end, so the returned pointer stays
// valid; a vector could move short strings and leave the pairs dangling. Texts replaced by a newer
// count are not freed.
const char* keep(std::string s) { return g_texts.emplace_back(std::move(s)).c_str(); }

ListInfo& list(int row) { return b_glob[size_t(row)]; }

std::filesystem::path list_file(int row) { return dir_alt / (std::string(list(row).name) + ".txt"); }

// The digits at the start of a count; a count without digits reads as 0.
long count_of(const char* value) {
  long n = 0;
  // from_chars leaves n untouched when it finds no number or one too large for long, so both read
  // as 0.
  if (value) std::from_chars(value, value + std::strlen(value), n);
  return n;
}

// The first word of a text: blanks and tabs skipped, up to a blank, CR,
// LF or the end.
std::string_view first_word(const char* text) {
  std::string_view s(text);
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  s.remove_prefix(start);
  // "  cat dog" gives "cat". A text that begins with CR or LF gives an empty word, which
  // add_to_tested refuses.
  return s.substr(0, s.find_first_of(" \r\n"));
}

bool write_list_file(int row) { return save_file_or_say(list_file(row), tested_list_text(row)); }

void entry_lines(int row, bool with_counts, std::vector<std::string>& out) {
  const ListInfo& l = list(row);
  for (long i = 0; i < l.count; ++i) {
    const WordPair& e = l.first[i];
    std::string line = std::to_string(i + 1) + ". " + e.key.get();
    if (with_counts && e.value.get()) line += std::string(" ") + e.value.get();
    out.push_back(std::move(line));
  }
}

// The digits of a field as the range file takes them; none for a field
// that holds no number.
std::optional<std::string> range_number(std::u16string_view field) {
  std::string s = cp1251::utf16_to_utf8(field);
  // At most nine digits fit a 32-bit long, and with the digit check below stol cannot throw. The
  // round trip through a number drops leading zeros: "007" becomes "7".
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return std::to_string(std::stol(s));
}

}  // namespace

// False means that there was no word, that the list is full or that the file could not be written.
// In the last case the new count still stands in memory.
bool add_to_tested(const char* text, int row) {
  if (!text || !*text) return false;
  const std::string word(first_word(text));
  if (word.empty()) return false;
  ListInfo& l = list(row);
  if (const WordPair* found = find_in_b(row, word.c_str())) {
    // A word listed without a count stays that way, and the file needs no rewriting.
    if (!found->value) return true;
    const long n = count_of(found->value) + 1;
    if (n > kTestedCountLimit)
      p::raise_fatal_a(0, "Token count in set_id is too big, now exiting", p::kOopsTitle, -1);
    // Only the value is replaced; the key, and so the entry's place in the list, stays as it was.
    const_cast<WordPair*>(found)->value = keep(std::to_string(n));
  } else {
    const char* key = keep(word);
    // A negative result means that nothing was inserted, so the user is told and the file is left
    // alone.
    if (arl_insert(l, WordPair{key, keep("1")}) < 0) {
      const std::string msg = "The list " + std::string(l.name) + " is full (" + std::to_string(l.count) +
                              " words): \"" + word + "\" is not counted.";
      p::message_box_a(0, msg, p::kOopsTitle, p::MB_OK | p::MB_ICONERROR);
      return false;
    }
  }
  return write_list_file(row);
}

void erase_english_tested(int row) {
  // The list is emptied in memory first and stays empty even when the file cannot be written; the
  // user then gets the reason.
  list(row).count = 0;
  const std::filesystem::path file = list_file(row);
  std::string why;
  int err = 0;
  if (!save_file_replacing(file, "", &why, &err)) {
    std::string msg = "Cannot write to " + cp1251::utf16_to_utf8(file.u16string()) + ", reason: " + why +
                      ", (errno = " + std::to_string(err) + ")\n";
    p::message_box(0, cp1251::utf8_to_utf16(msg), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
  }
}

// One "word count" line per entry, in list order, or the word alone when it has no count.
std::string tested_list_text(int row) {
  const ListInfo& l = list(row);
  std::string out;
  for (long i = 0; i < l.count; ++i) {
    out += l.first[i].key;
    if (l.first[i].value) {
      out += ' ';
      out += l.first[i].value;
    }
    out += "\r\n";
  }
  return out;
}

// 0 means that the word is not listed, -1 that it is listed without a count. The copy gives
// find_in_b the terminated string it needs, which a string_view does not promise.
long tested_count(int row, std::string_view word) {
  const std::string key(word);
  const WordPair* e = find_in_b(row, key.c_str());
  if (!e) return 0;
  return e->value ? count_of(e->value) : -1;
}

std::string session_count_label() {
  return std::to_string(list(tested::session).count) + " e:" + std::to_string(list(tested::session_easy).count) +
         " h:" + std::to_string(list(tested::session_hard).count);
}

std::string all_count_label() {
  return "all-e:" + std::to_string(list(tested::easy).count) + " all-h:" + std::to_string(list(tested::hard).count);
}

std::vector<std::string> session_lists_lines() {
  std::vector<std::string> out;
  // With all three lists empty the result has no lines at all; otherwise each heading appears,
  // even over a list with 0 words.
  if (list(tested::session_hard).count == 0 && list(tested::session_easy).count == 0 &&
      list(tested::session).count == 0)
    return out;
  out.push_back("H A R D: " + std::to_string(list(tested::session_hard).count));
  entry_lines(tested::session_hard, true, out);
  out.emplace_back();
  out.push_back("E A S Y: " + std::to_string(list(tested::session_easy).count));
  entry_lines(tested::session_easy, true, out);
  out.emplace_back();
  out.push_back("A L L: " + std::to_string(list(tested::session).count));
  entry_lines(tested::session, true, out);
  return out;
}

std::vector<std::string> all_lists_lines() {
  std::vector<std::string> out;
  if (list(tested::easy).count == 0 && list(tested::hard).count == 0) return out;
  out.push_back("H A R D: " + std::to_string(list(tested::hard).count));
  // Counts are left out here, so a line reads "1. cat" where the session lists would show "1. cat
  // 3".
  entry_lines(tested::hard, false, out);
  out.emplace_back();
  out.push_back("E A S Y: " + std::to_string(list(tested::easy).count));
  entry_lines(tested::easy, false, out);
  return out;
}

std::string test_range_text(std::u16string_view from, std::u16string_view to) {
  const auto a = range_number(from), b = range_number(to);
  // The fields stand or fall together: "5" with "x" gives the default pair, not 5 with a default
  // end.
  if (a && b) return *a + "\n" + *b;
  return "1\n62000";
}

std::optional<TestRangeFields> read_test_range(const std::filesystem::path& data_folder) {
  // Two short lines: a larger file is named and not read.
  const std::optional<std::string> bytes =
      platform::read_growing_file(data_folder / "test_range.txt", platform::Overgrown::refuse, kTestRangeFileLimit);
  if (!bytes) return std::nullopt;
  std::istringstream in(*bytes);
  TestRangeFields f;
  std::string line;
  if (std::getline(in, line)) {
    // getline removes only the LF, so the CR of a CRLF file has to be cut here. A missing line
    // leaves its field as constructed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    f.from = cp1251::to_utf16(line);
  }
  if (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    f.to = cp1251::to_utf16(line);
  }
  return f;
}

// Pairs that add_to_tested changed or inserted dangle after this, so the lists must be emptied or
// reloaded before they are read again.
void reset_tested_lists_state() { g_texts.clear(); }

}  // namespace wb
