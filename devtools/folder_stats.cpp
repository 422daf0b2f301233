// The walker's per-file statistics lines (mode 0).
#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/folder_walk_detail.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb::walk_detail {

namespace {

constexpr int kSlotFileNames = 12;
constexpr int kListA = 25;  // m_glob row of the maintainer list a
constexpr int kTopWords = 22, kTopWords5 = 25;
constexpr size_t kTopWordCut = 32;

// The words of list a that the file lacks.
void missing_words(const TokenCounter* floor, const TokenCounter* nd, const CurrentFile& file) {
  if (gl_fl_stat2 == nullptr) return;
  const WordPair* a = m_glob[kListA].first;
  const long count = a != nullptr ? m_glob[kListA].count : 0;
  const char* name = file.name.c_str();
  const uint64_t size = file.size;
  auto* words = const_cast<TokenCounter*>(floor);
  auto* words_end = const_cast<TokenCounter*>(nd);
  int r = 0;
  std::string out;
  for (long i = 0; i < count; ++i) {
    const WordPair& w = a[i];
    if (find_case_in_g(words, words_end, w.key) != nullptr) continue;
    // The size and file name go on the first absent word alone, so the list does not repeat them
    // on every line.
    const bool first = r == 0;
    ++r;
    if (w.value != nullptr) {
      // The smaller the value, the longer the run of dashes: 10,000 gives 647 / 100 = 6, and from
      // 10,548 up there are none.
      long dashes = (10647 - std::atol(w.value)) / 100;
      if (dashes > 0) out.append(size_t(dashes), '-');
      out += first ? strf("%s %s   %" PRIu64 " %s\r\n", w.key.get(), w.value.get(), size, name)
                   : strf("%s %s\r\n", w.key.get(), w.value.get());
    } else {
      out += first ? strf("%s   %" PRIu64 " %s\r\n", w.key.get(), size, name) : strf("%s\r\n", w.key.get());
    }
  }
  // The closing line shows the number of absent words by size class, with *** when the file has
  // them all. It comes after the list because r is known only then.
  if (r == 0)
    out += strf("*** %" PRIu64 " %s\r\n", size, name);
  else if (r <= 4)
    out += strf("(<5) %d %" PRIu64 " %s\r\n", r, size, name);
  else if (r <= 9)
    out += strf("(<10) %d %" PRIu64 " %s\r\n", r, size, name);
  else if (r <= 300)
    out += strf("= %d %" PRIu64 " %s\r\n", r, size, name);
  else if (r <= 1000)
    out += strf(">%d %" PRIu64 " %s\r\n", r, size, name);
  else
    out += strf(">>%d %" PRIu64 " %s\r\n", r, size, name);
  out += "\r\n";
  report(gl_fl_stat2, std::move(out));
}

// The top-word lines.
void top_words(const TokenCounter* floor, const TokenCounter* nd, const CurrentFile& file) {
  // Only the lines' words are put in order: the most frequent, and room
  // for empty texts, which the fifth line passes over.
  std::vector<TokenCounter> words(floor, nd);
  // With 3 empty texts, 25 + 3 = 28 entries are ranked, so 25 others are at hand even if all 3
  // come first.
  const auto empty = std::count_if(words.begin(), words.end(), [](const TokenCounter& w) { return *w.text == 0; });
  const size_t ranked = std::min(words.size(), size_t(std::max(kTopWords, kTopWords5)) + size_t(empty));
  // The sort works on a copy, so the caller's table keeps its order.
  std::partial_sort(words.begin(), words.begin() + long(ranked), words.end(),
                    [](const TokenCounter& a, const TokenCounter& b) { return cmp_g_strcasecmp_ct_nm(&a, &b) < 0; });
  words.resize(ranked);
  const char* name = file.name.c_str();
  const int size = int(file.size);
  // spaced is the word, counted from 1, that is followed by a space instead of an underscore: with
  // 2, the words a, b, c give "a_b c". Empty texts keep their place here.
  auto top_line = [&](std::FILE* f, int spaced) {
    if (f == nullptr) return;
    std::string line;
    for (int i = 0; i < kTopWords && size_t(i) < words.size(); ++i) {
      line.append(std::string_view(words[size_t(i)].text).substr(0, kTopWordCut));
      line += i + 1 == spaced ? ' ' : '_';
    }
    if (!line.empty()) line.pop_back();
    report(f, strf("%s %s %d\r\n", line.c_str(), name, size));
  };
  top_line(gl_fl_stat3, 13);
  top_line(gl_fl_stat4, 15);
  if (gl_fl_stat5 == nullptr || gl_fl_stat51 == nullptr) return;
  std::string line, counts;
  int taken = 0;
  for (const TokenCounter& w : words) {
    if (taken == kTopWords5) break;
    std::string_view t(w.text);
    if (t.empty()) continue;
    ++taken;
    std::string cut(t.substr(0, kTopWordCut));
    // A final dot after a Latin letter goes from the line, so "etc." becomes "etc", but the counts
    // keep the text with its dot. A lone dot stays.
    if (cut.size() > 1 && cut.back() == '.' && ascii_latin.has(cut[cut.size() - 2])) cut.pop_back();
    line += cut + '_';
    counts += strf("%.32s_%d_", w.text, int(w.count));
  }
  if (!line.empty()) line.pop_back();
  report(gl_fl_stat5, strf("%s %s %d\r\n", line.c_str(), name, size));
  report(gl_fl_stat51, std::move(counts));
  // The sum is over the lower-cased line, so lines that differ only in case get the same one. Both
  // strings are captured by value, as the call may run after this function has ended.
  if (gl_fl_stat55 != nullptr)
    // On the walk's thread: the sum's table is made at its first use.
    later_or_now([lower = cp1251::to_lower(line), name = file.name] {
      report(gl_fl_stat55, strf("%.8X %s\r\n", unsigned(crc32c(lower.data(), lower.size())), name.c_str()));
    });
}

std::string underscored(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

}  // namespace

// floor to nd is a half-open range with one entry per distinct word, so its length is the distinct
// count.
void statistics_lines(const TokenCounter* floor, const TokenCounter* nd, const CurrentFile& file) {
  const long distinct = long(nd - floor);
  report(gl_fl_stat_unique, strf("%ld  %s   %s   %" PRIu64 "\r\n", distinct, folder_text(file.folder).c_str(),
                                 file.name.c_str(), file.size));
  // The key and the count are copied into the closure because file may be gone when it runs.
  later_or_now([name = underscored(file.name), distinct] {
    PutInG4_ct(kSlotFileNames, name.c_str(), uint32_t(distinct));
  });
  missing_words(floor, nd, file);
  top_words(floor, nd, file);
}

}  // namespace wb::walk_detail
