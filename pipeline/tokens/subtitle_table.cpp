/*
 * Picks the spoken lines out of a subtitle text and copies their tokens into the subtitle table.
 * One pass finds the line tokens and works out their separators; the filler then empties the
 * table, appends them and writes the guards. Words and unchanged separators still point into the
 * source range, so that range must stay alive while the table is used.
 */
#include "pipeline/tokens/subtitle_table.h"

#include <cstring>
#include <deque>

#include "foundation/text_sentence.h"
#include "pipeline/tokens/token_tables.h"

namespace wb {

namespace {

bool blank_line(const char* separator) {
  LineBreakInfo info;
  GetEmptyInfo(&info, separator);
  return info.cr_count >= 2;
}

// Separators made for the table (the others point into the main table).
std::deque<std::string>& joined_separators() {
  // A deque does not move its elements when it grows at the end, so the c_str() pointers held by
  // the table stay valid until the next fill clears it.
  static std::deque<std::string> texts;
  return texts;
}

}  // namespace

std::vector<SubtitleLineToken> subtitle_line_tokens(const TextToken* first, const TextToken* end) {
  std::vector<SubtitleLineToken> out;
  if (!first || end <= first) return out;
  const TextToken* t = first;
  const char* blank = nullptr;  // the blank line that ended the previous subtitle
  while (t < end) {
    // t starts a subtitle: find its end time.
    const TextToken* s = t;
    while (s < end && std::strcmp(s->separator, " --> ") != 0) ++s;
    // Without a further end time there are no more lines. The search also runs past a subtitle
    // that lacks one, which is how such a subtitle is skipped.
    if (s == end) break;
    const TextToken* k = s + 1;
    bool first_line = true;
    for (; k < end && !blank_line(k->separator); ++k) {
      std::string sep = k->separator;
      // With number, start time and end time at indexes 0 to 2, the first line token is at index
      // 3. Its separator "\r- " becomes "- "; in a later subtitle the saved blank line is put
      // before that.
      if (first_line && ((out.empty() && k - first == 3) || blank)) {
        const size_t cr = sep.find_last_of('\r');
        std::string line_start = cr == std::string::npos ? sep : sep.substr(cr + 1);
        sep = out.empty() && k - first == 3 ? line_start : std::string(blank) + line_start;
      }
      out.push_back({k, std::move(sep)});
      first_line = false;
    }
    if (k >= end) break;
    // A closing token without a word is kept here when its separator holds a blank line; with
    // fewer than two CR the loop above has already added it.
    if (k + 1 == end && !k->word[0]) {
      out.push_back({k, k->separator});  // the text's last marks and line breaks
      break;
    }
    blank = k->separator;
    // k is beyond the end time and so beyond t, which makes each round advance.
    t = k;
  }
  return out;
}

void fill_subtitle_table(const TextToken* first, const TextToken* end) {
  smakeS();
  // smakeS leaves an existing table as it is, so it is emptied here, and before the joined
  // separators its tokens point to are destroyed.
  empty_subtitle_table();
  joined_separators().clear();
  for (const SubtitleLineToken& l : subtitle_line_tokens(first, end)) {
    TextToken copy = *l.token;
    if (l.separator != copy.separator) copy.separator = joined_separators().emplace_back(l.separator).c_str();
    subtitle_append(copy, true);
  }
  subtitle_finish();
}

std::vector<const char*> subtitle_separators(const TextToken* first, const TextToken* end) {
  std::vector<const char*> out(first && end > first ? size_t(end - first) : 0, nullptr);
  const TextToken* s = sen_floorS;
  const TextToken* s_end = sen_ndS;
  // Both sequences are in text order, so one pass is enough; s moves on only at a match. Words are
  // compared by address, which works because the table took over the pointers of the range.
  for (size_t i = 0; i < out.size() && s && s < s_end; ++i) {
    const TextToken& k = first[i];
    if (s->word == k.word && s->offset == k.offset) {
      out[i] = s->separator;
      ++s;
    }
  }
  return out;
}

std::string subtitle_table_text() {
  std::string out;
  for (const TextToken* t = sen_floorS; t && t < sen_ndS; ++t) out.append(t->separator).append(t->word);
  return out;
}

}  // namespace wb
