/*
 * Builds a small excerpt of a sorted key and value list around a given word. mark_of picks the
 * entry to centre on, window_of turns it into an index range, and a LineMaker renders each entry,
 * line_en for plain values and line_bg for entries completed from the word-form table. chunk joins
 * the range into a string, while chunk_into must also fit a fixed buffer, so it drops or cuts
 * lines before joining. The public functions only choose the line maker. The list must be sorted
 * by cp1251::icmp, because the nearest place is found by binary search.
 */
#include "dictionary/neighbourhood.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "dictionary/text/entry_format.h"
#include "dictionary/text/entry_text.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"

namespace wb {

int start_overlap(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return 0;
  int n = 0;
  while (a[n] != '\0' && b[n] != '\0' && cp1251::to_lower(a[n]) == cp1251::to_lower(b[n])) ++n;
  return n;
}

namespace {

// The marked entry: the word's own, else the nearest by place with the
// longer common start.
ChunkMark mark_of(const char* word, const WordPair* list, long count) {
  // Callers ensure count > 0; with an empty list the clamp below would give index -1.
  ChunkMark m;
  if (const WordPair* hit = find_pair(list, count, word)) {
    m.found = 1;
    m.index = long(hit - list);
    return m;
  }
  const WordPair* end = list + count;
  const WordPair* at = std::partition_point(
      list, end, [&](const WordPair& p) { return cp1251::icmp(p.key, word) < 0; });
  // A word after the last key gives at == end, so the place is clamped to the last entry.
  long i = std::min(long(at - list), count - 1);
  // The entry before the place wins only with a strictly longer common start; on a tie the later
  // one stays. With "carbon" and "cat" around "care", the overlaps are 3 and 2, so "carbon" is
  // marked.
  if (i > 0 && start_overlap(list[i - 1].key, word) > start_overlap(list[i].key, word)) --i;
  m.index = i;
  return m;
}

std::string shown_value(const char* value) {
  // The limit applies to the stored bytes, before numbering changes the text.
  std::string_view v(value, strnlen(value, kShownValueMax));
  std::string numbered = number_signs_to_numbers(v);
  // An empty result from the numbering means the raw value is shown instead.
  std::string shown = numbered.empty() ? std::string(v) : std::move(numbered);
  if (option_int(opt_row::HIDE_MARKERS) != 0) shown = remove_bulk_labelA(shown);
  return shown;
}

std::string line_en(const WordPair& p) {
  std::string line = p.key.get();
  if (p.value != nullptr) {
    line += ' ';
    line += shown_value(p.value);
  }
  return line;
}

std::string line_bg(const WordPair& p) {
  std::string line = p.key.get();
  if (p.value != nullptr) {
    line += ' ';
    line += std::string_view(p.value, strnlen(p.value, kShownValueMax));
  }
  const WordForm* f = find_word_form(p.key);
  if (f == nullptr) return line;
  // A form with several analyses shows their joined text; the single lemma and type below serve
  // the other forms.
  if (f->analyses_ct > 1 && f->analyses() != nullptr) {
    line += ' ';
    line += f->analyses();
    return line;
  }
  // The table must be loaded before its size is tested, or a valid type could look out of range.
  ensure_bgtype_ar();
  const InflectionType* t = f->type() < bgtype_ar.size() ? &bgtype_ar[f->type()] : nullptr;
  line += " (";
  line += f->lemma() ? f->lemma() : "";
  line += ' ';
  line += t && t->code ? t->code : "";
  line += ' ';
  line += t && t->pos ? t->pos : "";
  line += " suf:" + std::to_string(f->suf()) + ")";
  return line;
}

using LineMaker = std::string (*)(const WordPair&);

// Both ends are inclusive, so the default 0 to -1 is an empty span.
struct Span {
  long first = 0, last = -1;
};

// The window is clipped at the ends of the list, not shifted: index 1 of 10 with half 3 gives 0 to
// 4. A negative half counts as 0, which leaves the marked entry alone.
Span window_of(long index, long count, long half) {
  half = std::max(half, 0L);
  return {std::max(0L, index - half), std::min(count - 1, index + half)};
}

std::string chunk(const char* word, const WordPair* list, long count, long half, ChunkMark* mark,
                  LineMaker make) {
  ChunkMark m;
  std::string text;
  if (word != nullptr && list != nullptr && count > 0) {
    m = mark_of(word, list, count);
    Span w = window_of(m.index, count, half);
    for (long i = w.first; i <= w.last; ++i) {
      // The offset is taken before the line is added, so it points at the line's first byte.
      if (i == m.index) m.offset = long(text.size());
      text += make(list[i]);
      if (i < w.last) text += '\n';
    }
  }
  if (mark) *mark = m;
  return text;
}

size_t chunk_into(const char* word, const WordPair* list, long count, char* out, size_t out_size,
                  long half, long* offset, long* index, int* found, LineMaker make) {
  ChunkMark m;
  std::string text;
  if (word != nullptr && list != nullptr && count > 0 && out_size > 0) {
    m = mark_of(word, list, count);
    Span w = window_of(m.index, count, half);
    std::vector<std::string> lines;
    size_t total = 0;
    for (long i = w.first; i <= w.last; ++i) {
      lines.push_back(make(list[i]));
      // Each line is counted with one line feed, so the joined text is total - 1 bytes long. Lines
      // of 10, 20 and 30 bytes give 63; with the middle one marked and room for 45, dropping the
      // last leaves 32, a text of 31 bytes.
      total += lines.back().size() + 1;
    }
    size_t room = out_size - 1;
    size_t marked = size_t(m.index - w.first);
    size_t lo = 0, hi = lines.size();  // lines kept: [lo, hi)
    // Far lines go first, the later side before the earlier one.
    while (total - 1 > room && hi - 1 > marked) total -= lines[--hi].size() + 1;
    while (total - 1 > room && lo < marked) total -= lines[lo++].size() + 1;
    // Still too long here means that only the marked line is left.
    if (total - 1 > room) lines[marked] = cut_at_sense(lines[marked], room);
    for (size_t i = lo; i < hi; ++i) {
      // Measured after the dropping, so the offset counts from the first line kept.
      if (i == marked) m.offset = long(text.size());
      text += lines[i];
      if (i + 1 < hi) text += '\n';
    }
  }
  size_t n = 0;
  // Without an out buffer nothing is copied and 0 is returned, but the mark is still reported
  // below.
  if (out != nullptr && out_size > 0) {
    n = std::min(text.size(), out_size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  if (offset) *offset = m.offset;
  if (index) *index = m.index;
  if (found) *found = m.found;
  return n;
}

}  // namespace

std::string GetRichChunk(const char* word, const WordPair* list, long count, long half,
                         ChunkMark* mark) {
  return chunk(word, list, count, half, mark, line_en);
}

std::string GetRichChunkBg(const char* word, const WordPair* list, long count, long half,
                           ChunkMark* mark) {
  return chunk(word, list, count, half, mark, line_bg);
}

size_t GetRichChunk(const char* word, const WordPair* list, long count, char* out,
                    size_t out_size, long half, long* offset, long* index, int* found) {
  return chunk_into(word, list, count, out, out_size, half, offset, index, found, line_en);
}

size_t GetRichChunkBg(const char* word, const WordPair* list, long count, char* out,
                      size_t out_size, long half, long* offset, long* index, int* found) {
  return chunk_into(word, list, count, out, out_size, half, offset, index, found, line_bg);
}

}  // namespace wb
