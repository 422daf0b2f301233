/*
 * Looks a word up in several lists, shows the findings as one line in a pane, and repeats this for
 * spellings derived from the word. PrintH handles a single spelling; PrintH_Triple calls it up to
 * three times, while get_hyphen_info returns a derived spelling without showing anything. Both
 * derive it alike: a word with a hyphen is joined at the first one, any other goes to find_split,
 * which looks for two headwords. PrintH_Triple alone has the split write to the shared
 * gl_transcription.
 */
#include "dictionary/summary_line.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "dictionary/dictionary_state.h"
#include "dictionary/text/entry_text.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "spelling/english_sets.h"

namespace wb {

namespace {

// Rows 2 and 10 index b_glob, row 0 indexes m_glob.
constexpr int kBEnBg = 2;
constexpr int kEnglishDeleted = 10;
constexpr int kWlEnglish = 0;
constexpr size_t kHeadMax = 50;
constexpr size_t kTailMax = 49;

// "hip" backs up "ship": once "friend" + "ship" is refused, the scan goes on to "friends" + "hip".
constexpr std::string_view kExcludedTails[] = {"less", "ness", "ship", "able", "hip", "an", "er"};

const WordPair* in_b(int row, const std::string& key) {
  return b_glob[size_t(row)].count > 0 ? find_in_b(row, key.c_str()) : nullptr;
}

bool excluded_tail(const std::string& tail) {
  for (std::string_view t : kExcludedTails)
    if (cp1251::icmp(tail, t) == 0) return true;
  return false;
}

// The text inside the first bracket of a split part's entry by the narrow
// test ('B' and 'A' not followed by 'D' are no transcription); "?" when
// there is none.
std::string part_transcription(const char* value) {
  std::string_view v(value);
  size_t open = v.find('[');
  if (open != std::string_view::npos) {
    size_t close = v.find(']', open + 1);
    char after = open + 1 < v.size() ? v[open + 1] : '\0';
    char next = open + 2 < v.size() ? v[open + 2] : '\0';
    // "[ABB" is refused here although is_label_bracket takes it for a transcription; "[]" gives an
    // empty string, not "?".
    if (close != std::string_view::npos && after != 'B' && !(after == 'A' && next != 'D'))
      return std::string(v.substr(open + 1, close - open - 1));
  }
  return "?";
}

void add_transcription(const char* value) {
  if (value == nullptr) return;
  std::string t = part_transcription(value) + " ";
  // The inner min keeps the unsigned subtraction from wrapping when the string is already over the
  // limit.
  size_t room = kGlTranscriptionMax - std::min(gl_transcription.size(), kGlTranscriptionMax);
  gl_transcription += t.substr(0, room);
}

struct Split {
  std::string head, tail;
};

// The other spelling's parts of a hyphenated word.
Split hyphen_parts(const std::string& w) {
  // Only the first hyphen divides: "mother-in-law" gives "mother" and "in-law". Callers check that
  // there is one.
  size_t dash = w.find('-');
  return {w.substr(0, std::min(dash, kHeadMax)), w.substr(dash + 1, kTailMax)};
}

std::string head_dash_tail(const Split& s) {
  // The hyphen counts towards the 49 bytes, which leaves 48 for the tail.
  std::string tail = ("-" + s.tail).substr(0, kTailMax);
  return s.head.substr(0, kHeadMax) + tail;
}

// The first split into two headwords whose tail is not excluded; with
// `pane`, the transcriptions go into gl_transcription on the way.
std::optional<Split> find_split(const std::string& w, bool collect) {
  // Both parts keep at least two bytes, so a four-byte word has just one split.
  for (size_t k = 2; k + 2 <= w.size(); ++k) {
    Split s{w.substr(0, k), w.substr(k)};
    const WordPair* head = in_b(kBEnBg, s.head);
    if (head == nullptr) continue;
    if (collect) add_transcription(head->value);
    const WordPair* tail = in_b(kBEnBg, s.tail);
    if (tail == nullptr || excluded_tail(s.tail)) {
      // The head's transcription went in before the tail was known, so a refused split has to take
      // it out again.
      if (collect) gl_transcription.clear();
      continue;
    }
    if (collect) add_transcription(tail->value);
    return s;
  }
  return std::nullopt;
}

}  // namespace

void PrintH(Pane pane, const char* word) {
  if (word == nullptr) return;
  WordbenchShowMessage(pane, word, 0);
  std::string w(word);
  std::u16string line;
  const WordPair* entry = in_b(kBEnBg, w);
  if (!gl_ENGLISH_VERSION) line += entry ? u" +b" : u" -b";
  const WordPair* ranked =
      m_glob[kWlEnglish].count > 0 ? find_in_m(kWlEnglish, word) : nullptr;
  if (ranked == nullptr) {
    line += u" -en";
  } else if (ranked->value == nullptr) {
    line += u" (rare, no rank)";
  } else {
    line += u" " + cp1251::to_utf16(std::string_view(ranked->value, strnlen(ranked->value, 255)));
  }
  char labels[kEnglishLabelSize];
  isinset(word, labels);
  if (labels[0] != '\0') line += u" " + cp1251::to_utf16(labels);
  if (is_in_hard(word)) line += u" +h";
  if (is_in_hard3(word)) line += u" +h3";
  if (in_b(kEnglishDeleted, w)) line += u" +del";
  if (entry && entry->value) {
    // The cut comes before the numbering, so the shown head can exceed 49 characters: "# " grows
    // to "1. ".
    std::string_view head(entry->value, strnlen(entry->value, kSummaryHeadBytes));
    std::string numbered = number_signs_to_numbers(head);
    std::u16string shown =
        remove_bulk_labelW(cp1251::to_utf16(numbered.empty() ? std::string(head) : numbered));
    ReplaceAChars(shown);
    line += u"  " + shown;
  }
  if (line.size() > kSummaryLineMax) line.resize(kSummaryLineMax);
  WordbenchShowMessageW(pane, line.c_str(), 1);
}

void PrintH_Triple(Pane pane, const char* word) {
  if (word == nullptr) return;
  PrintH(pane, word);
  gl_transcription.clear();
  std::string w(word);
  if (w.size() < 4) return;
  if (w.find('-') != std::string::npos) {
    Split s = hyphen_parts(w);
    PrintH(pane, (s.head + s.tail).c_str());
    std::string phrase = w;
    // Made from the whole word, so the part limits do not shorten the phrase.
    phrase[phrase.find('-')] = '_';
    PrintH(pane, phrase.c_str());
    return;
  }
  if (std::optional<Split> s = find_split(w, true)) {
    std::string joined = head_dash_tail(*s);
    PrintH(pane, joined.c_str());
    // The word has no hyphen of its own here, so the first one found is the one just inserted.
    joined[joined.find('-')] = '_';
    PrintH(pane, joined.c_str());
  }
  if (!gl_transcription.empty() && gl_transcription.back() == ' ') gl_transcription.pop_back();
}

std::string get_hyphen_info(const char* word) {
  if (word == nullptr) return {};
  std::string w(word);
  if (w.size() < 4) return {};
  if (w.find('-') != std::string::npos) {
    Split s = hyphen_parts(w);
    return s.head + s.tail;
  }
  if (std::optional<Split> s = find_split(w, false)) return head_dash_tail(*s);
  return {};
}

void get_hyphen_info(char* out, size_t out_size, const char* word) {
  if (out == nullptr || out_size == 0) return;
  std::string s = get_hyphen_info(word);
  size_t n = std::min(s.size(), out_size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

}  // namespace wb
