/*
 * Looks an English word up in the word lists and appends what it finds to a pane. Colour is
 * applied after the append, by offsets taken from the end of the pane, so nothing else may write
 * to the pane in between. The three statistics printers share stats_value for the lookup and the
 * not-found line. The three form printers go through walk_forms, which gets the forms from
 * forms_of and prints them by print_form_line. Corpus, deleted and hard lines are also added to
 * collected strings when the pane is the hyphen panel.
 */
#include "dictionary/stats_printers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/pane_handles.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/summary_line.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "foundation/translation_lookup.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"

namespace wb {

namespace {

namespace p = platform;
namespace col = stats_colour;

constexpr size_t kLineMax = 1023;

namespace row {
constexpr int b_corpus = 3;
constexpr int b_statsbg = 4;
constexpr int b_statslr = 5;
constexpr int b_statsmiss = 6;
constexpr int b_english_deleted = 10;
constexpr int b_bulgarian_english_unsorted = 76;
constexpr int b_english_bulgarian = 78;
constexpr int b_english_ao0 = 80;
constexpr int b_english_grouped = 102;
}  // namespace row

bool loaded(int r) { return b_glob[size_t(r)].count > 0; }
// Null both for a list without entries and for a missing key; a caller that must tell them apart
// tests loaded itself, as stats_value does.
const WordPair* in_b(int r, const char* key) { return loaded(r) ? find_in_b(r, key) : nullptr; }

// Windows-1251 has one byte per character, so no character is split, though a word may be.
std::string cut(std::string s) {
  if (s.size() > kLineMax) s.resize(kLineMax);
  return s;
}

// Appends a line with its break; returns where it starts.
long put_line(Pane pane, const std::string& text) {
  CHARRANGE end;
  // Read before the append, so cpMin is the old end of the text and the start of the new line.
  // Callers add byte counts to it, which works because one byte is one character.
  SelectReEnd(pane, &end);
  WordbenchShowMessage(pane, text.c_str(), 1);
  return end.cpMin;
}

// Sets the weight too: with `bold` false the mask still names CFM_BOLD, so bold is taken away.
void colour(Pane pane, long from, long to, COLORREF c, bool bold = false) {
  if (to > from)
    ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, c, bold ? p::CFE_BOLD : 0u);
}
// Leaves bold out of the mask, so the headings keep the weight they were appended with.
void colour_keep_bold(Pane pane, long from, long to, COLORREF c) {
  if (to > from) ColorRangeOn(pane, from, to, p::CFM_COLOR, c, 0);
}

void empty_line(Pane pane) { WordbenchShowMessage(pane, "", 1); }

// The null test keeps a null pane from matching a panel handle that is itself null.
bool to_hyphen_panel(Pane pane) { return pane != nullptr && pane == hAddReHyphen; }

}  // namespace

void print_corpus_data(Pane pane, const char* word) {
  if (word == nullptr || option_int(opt_row::LOAD_B_CORPUS) == 0) return;
  const WordPair* e = in_b(row::b_corpus, word);
  std::string line;
  if (e == nullptr) {
    line = cut(std::string(word) + " (not in the corpus)");
  } else if (e->value != nullptr) {
    line = cut(std::string(word) + " " + e->value.get());
  } else {
    // An entry without a value prints nothing, while an absent word gets a line saying so.
    return;
  }
  long at = put_line(pane, line);
  colour(pane, at, at + long(line.size()), col::kCorpus);
  // put_line adds its break only in the pane, so the collected text needs its own.
  if (to_hyphen_panel(pane)) accrue(corpusaccrue, line + "\r\n");
}

void print_corpus_data_Double(Pane pane, const char* word) {
  if (word == nullptr || option_int(opt_row::LOAD_B_CORPUS) == 0) return;
  print_corpus_data(pane, word);
  std::string other = get_hyphen_info(word);
  // Without a second form the word's line stands alone, with no rule below it.
  if (other.empty()) return;
  print_corpus_data(pane, other.c_str());
  put_line(pane, std::string(kRuleDashes, '-'));
  if (to_hyphen_panel(pane)) accrue(corpusaccrue, "\r\n");
}

void print_DEL_HARD_data(Pane pane, const char* word) {
  if (word == nullptr || gl_ENGLISH_VERSION) return;
  // A word in both lists gives two lines, the deleted one first. An entry without a value keeps
  // its line, with a note in place of the definition.
  std::vector<std::string> lines;
  if (const WordPair* d = in_b(row::b_english_deleted, word))
    lines.push_back(std::string(word) + " +del" +
                    (d->value ? " " + std::string(d->value) : ", no del. definition"));
  if (const WordPair* h = is_in_hard(word))
    lines.push_back(std::string(word) + " +hard" +
                    (h->value ? " " + std::string(h->value) : ", no definition"));
  for (std::string& l : lines) {
    l = cut(l);
    put_line(pane, l);
    if (to_hyphen_panel(pane)) accrue(harddelaccrue, l + "\r\n");
  }
}

namespace {

// The common start of the three statistics printers: the not-in line, or
// the value (null when there is nothing to print).
const char* stats_value(Pane pane, int r, const char* word, const char* not_in, COLORREF c) {
  // Null has three causes: no list, an absent word (its line is printed here) or an entry without
  // a value; the callers stop on each. Otherwise the pointer leads to the list's own text, so
  // callers copy it before any change.
  if (word == nullptr || !loaded(r)) return nullptr;
  const WordPair* e = find_in_b(r, word);
  if (e == nullptr) {
    std::string line = cut(std::string(word) + not_in);
    long at = put_line(pane, line);
    colour(pane, at, at + long(line.size()), c);
    return nullptr;
  }
  return e->value;
}

}  // namespace

void print_statsmiss(Pane pane, const char* word) {
  const char* v = stats_value(pane, row::b_statsmiss, word, " (not in statsmiss)", col::kStats);
  if (v == nullptr) return;
  long at = put_line(pane, "missing:");
  colour_keep_bold(pane, at, at + 8, col::kGrey);
  std::string line = cut(v);
  at = put_line(pane, line);
  colour(pane, at, at + long(line.size()), col::kStats);
}

void print_statsbg(Pane pane, const char* word) {
  const char* v = stats_value(pane, row::b_statsbg, word, " (not in statsbg)", col::kStats);
  if (v == nullptr) return;
  std::string line = cut(v);
  long at = put_line(pane, line);
  colour(pane, at, at + long(line.size()), col::kStats);
}

void print_statslr(Pane pane, const char* word) {
  // One colour per field. Six entries go with the limit of five separators below; a higher limit
  // would need more colours.
  static constexpr COLORREF kFieldColours[] = {0xB34517, 0xFFAA00, 0x006800,
                                               0x00C000, 0xFF2A7F, 0xFF2AD4};
  static constexpr std::string_view kHeading =
      "Context words - one left/right, 2nd+3rd count left/right, two left/right:";
  const char* v = stats_value(pane, row::b_statslr, word, " (not in statslr)", col::kStatsLr);
  if (v == nullptr) return;
  long at = put_line(pane, std::string(kHeading));
  colour_keep_bold(pane, at, at + long(kHeading.size()), col::kGrey);
  // A copy with the first five separators as line breaks: the stored value
  // is never touched.
  std::string fields = cut(v);
  std::vector<size_t> seps;
  // Starts at 1, so a '|' in first place stays as text; those after the fifth separator stay in
  // the last field.
  for (size_t i = 1; i < fields.size() && seps.size() < 5; ++i)
    if (fields[i] == '|') {
      // One character replaces one, so offsets in `fields` still fit the pane.
      fields[i] = '\r';
      seps.push_back(i);
    }
  at = put_line(pane, fields);
  size_t from = 0;
  // Runs once more than there are separators, for the last field. "ab|cd|e" has separators at 2
  // and 5, giving the ranges 0-2, 3-5 and 6-7.
  for (size_t k = 0; k <= seps.size(); ++k) {
    size_t to = k < seps.size() ? seps[k] : fields.size();
    colour(pane, at + long(from), at + long(to), kFieldColours[k]);
    from = to + 1;
  }
}

namespace {

struct Form {
  std::string text;
  int number = 0;
  bool marked = false;
};

// The forms of the word's grouped list, numbered, '~' forms left out.
std::vector<Form> forms_of(const char* word) {
  // The word itself leads its grouped forms. "go" with "goes +went ~gone" gives go (1), goes (2)
  // and went (3, marked); gone takes no number.
  std::string list = word;
  if (const WordPair* g = in_b(row::b_english_grouped, word); g && g->value)
    list += " " + std::string(g->value);
  list = cut(list);
  std::vector<Form> forms;
  int number = 0;
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t blank = list.find(' ', pos);
    if (blank == std::string::npos) blank = list.size();
    std::string item = list.substr(pos, blank - pos);
    bool no_plus_from_here = list.find('+', pos) == std::string::npos;
    pos = blank + 1;
    if (!item.empty() && item[0] == '~') continue;
    Form f;
    f.number = ++number;
    if (!item.empty() && item[0] == '+') {
      f.marked = true;
      item.erase(0, 1);
    }
    // With no '+' in the rest of the list the first form counts as marked: "go goes" marks go, "go
    // +goes" marks only goes.
    if (f.number == 1 && no_plus_from_here) f.marked = true;
    f.text = item;
    forms.push_back(std::move(f));
  }
  return forms;
}

enum class FormKind { all, missing, statsbg };

void print_form_line(Pane pane, const Form& f, const std::string& line, FormKind kind) {
  // A rank above 499,999 overrides the other choices: the whole line is grey and the form is not
  // bold.
  bool rare = GetRankInt(f.text.c_str()) > 499999;
  COLORREF form_colour = kind == FormKind::missing
                             ? (f.marked ? col::kMissingMarked : col::kMissingOther)
                             : (f.marked ? col::kMarkedForm : col::kStats);
  if (rare) form_colour = col::kGrey;
  COLORREF rest = rare ? col::kGrey : col::kNearBlack;
  if (kind == FormKind::statsbg && !rare && f.number == 1) rest = col::kStats;
  long at = put_line(pane, line);
  // The line opens with a blank, so with `at` 100 a form of 4 letters covers 101-105. The minimum
  // keeps the range inside a line that was cut.
  long form_end = std::min(at + 1 + long(f.text.size()), at + long(line.size()));
  colour(pane, at + 1, form_end, form_colour, !rare);
  colour(pane, form_end, at + long(line.size()), rest);
}

// list_row is not read for FormKind::all. For the other kinds the callers have checked that the
// list is loaded.
void walk_forms(Pane pane, const char* word, FormKind kind, int list_row) {
  empty_line(pane);
  for (const Form& f : forms_of(word)) {
    const char* key = f.text.c_str();
    if (kind == FormKind::all) {
      std::string markers;
      if (in_b(row::b_english_ao0, key)) markers += 'Z';
      if (is_in_hard(key)) markers += 'H';
      if (is_in_hard3(key)) markers += 'h';
      std::string trans;
      concatenate_c_words(key, trans, gl_AUDIO_OGG_CLEAN, 1, 1);
      std::string line = " " + f.text + " ";
      std::string bulk;
      if (!trans.empty()) {
        line += " " + trans + " " + markers;
      } else {
        // Without a translation the rank stands in, followed by the b_english_bulgarian value if
        // there is one.
        char rank[kRankTextSize];
        GetRank(key, rank);
        if (const WordPair* b = in_b(row::b_english_bulgarian, key); b && b->value)
          bulk = std::string(b->value) + " " + markers;
        line += " " + std::string(rank) + " -- " + bulk;
      }
      line = cut(line);
      print_form_line(pane, f, line, kind);
      if (!bulk.empty() && bulk.size() <= line.size()) {
        // bulk closes the line, so it is found by counting back: with the pane ending at 500 and
        // 12 characters of bulk, 487-499 turns grey. Has to follow print_form_line, which colours
        // the same stretch.
        long end = GetReEndOffset(pane) - 1;  // before the line break
        colour(pane, end - long(bulk.size()), end, col::kGrey);
      }
      continue;
    }
    const WordPair* e = find_in_b(list_row, key);
    std::string line;
    if (e == nullptr)
      line = " " + f.text + " --";
    else if (e->value != nullptr)
      line = " " + f.text + " " + e->value.get();
    // Empty only when the entry exists without a value; the form then shows as a blank line.
    if (line.empty()) {
      empty_line(pane);
      continue;
    }
    print_form_line(pane, f, cut(line), kind);
  }
}

}  // namespace

void print_all_eng_forms(Pane pane, const char* word) {
  if (word == nullptr || !gl_PRINT_ALL_EN_FORMS) return;
  walk_forms(pane, word, FormKind::all, 0);
}

void print_all_eng_forms_missing(Pane pane, const char* word) {
  if (word == nullptr || !loaded(row::b_statsmiss)) return;
  walk_forms(pane, word, FormKind::missing, row::b_statsmiss);
}

void print_all_eng_forms_statsbg(Pane pane, const char* word) {
  if (word == nullptr || !loaded(row::b_statsbg)) return;
  walk_forms(pane, word, FormKind::statsbg, row::b_statsbg);
}

void print_all_eng_from_bulgarian_english_unsorted(Pane pane, const char* word) {
  // An empty word is refused, as it would equal each empty value in the list.
  if (word == nullptr || word[0] == '\0' || !gl_SEARCH_ENG_IN_UNSORTED ||
      !loaded(row::b_bulgarian_english_unsorted))
    return;
  const ListInfo& list = b_glob[row::b_bulgarian_english_unsorted];
  int hits = 0;
  // Walks the whole list, because the English word is the value here and not the key.
  for (long i = 0; i < list.count; ++i) {
    const WordPair& pr = list.first[i];
    if (pr.value == nullptr || cp1251::icmp(pr.value, word) != 0) continue;
    if (++hits == 1) empty_line(pane);
    // The entry's place in the list, from 0, not the count of hits.
    std::string prefix = std::to_string(i) + ". ";
    std::string key = std::string(pr.key) + " ";
    CHARRANGE end;
    SelectReEnd(pane, &end);
    long at = end.cpMin;
    if (hits <= 3) {
      std::string line = cut(prefix + key + pr.value.get());
      WordbenchShowMessage(pane, line.c_str(), 1);
      colour(pane, at, at + long(prefix.size()), col::kStats);
      colour(pane, at + long(prefix.size()), at + long(prefix.size() + key.size()), col::kNearBlack);
      colour(pane, at + long(prefix.size() + key.size()), at + long(line.size()), col::kGrey);
      continue;
    }
    // After three full lines, four keys share a line: hit 4 opens it with its number, hit 7 ends
    // it, hit 8 opens the next.
    bool opens = hits % 4 == 0;
    std::string piece = cut(opens ? prefix + key : key);
    WordbenchShowMessage(pane, piece.c_str(), hits % 4 == 3 ? 1 : 0);
    long key_at = at + (opens ? long(prefix.size()) : 0);
    if (opens) colour(pane, at, key_at, col::kStats);
    colour(pane, key_at, at + long(piece.size()), col::kNearBlack);
  }
  // Ends a line left open: 9 hits stop inside the line that hit 8 opened, while 7 hits have ended
  // theirs.
  if (hits > 3 && hits % 4 != 3) empty_line(pane);
}

}  // namespace wb
