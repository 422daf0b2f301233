// The verdict's entry: list branches, the all-Bulgarian case with its
// comparative prefixes, and the final suggestions.
#include "spelling/bg_verdict.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "foundation/text_utils.h"
#include "morphology/queries_compare.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_verb.h"
#include "stress/stressed_queries.h"
#include "morphology/word_forms.h"
#include "base/live_settings.h"
#include "base/window_switches.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict_internal.h"
#include "spelling/suggestion_results.h"

namespace wb {

char glSug[kGlSugSize];
bool verdicts_to_first_word = false;

FirstWordVerdicts::FirstWordVerdicts() : saved_(verdicts_to_first_word) { verdicts_to_first_word = true; }
FirstWordVerdicts::~FirstWordVerdicts() { verdicts_to_first_word = saved_; }
uint8_t gl_found_dialect = 0;
uint8_t gl_found_risk = 0;
uint8_t gl_found_synonym = 0;

namespace verdict_detail {

// ------------------------------------------------------------------ output

void Out::put(std::string_view s) {
  touched_ = true;
  if (cap_ == 0) return;
  size_t room = cap_ - 1 - len_;
  if (s.size() > room) {
    cut_ = true;
    s = s.substr(0, room);
  }
  std::memcpy(buf_ + len_, s.data(), s.size());
  len_ += s.size();
}

void Out::putf(const char* fmt, ...) {
  char piece[kPieceSize];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(piece, sizeof piece, fmt, ap);
  va_end(ap);
  if (n < 0) n = 0;
  if (size_t(n) >= sizeof piece) {
    cut_ = true;
    n = int(sizeof piece - 1);
  }
  put(std::string_view(piece, size_t(n)));
}

void Out::put_piece(std::string_view head, std::string_view body) {
  if (head.size() + body.size() >= kPieceSize) {
    cut_ = true;
    body = body.substr(0, kPieceSize - 1 - std::min(head.size(), kPieceSize - 1));
  }
  put(head);
  put(body);
}

size_t Out::list_room() const {
  constexpr size_t kHead = 4, kTail = std::max<size_t>(3, kNoteSize);  // " -> ", the note or " | "
  const size_t in_piece = kPieceSize - 1 - kHead - kTail;
  const size_t in_text = cap_ > len_ + kHead + kTail + 1 ? cap_ - 1 - len_ - kHead - kTail : 0;
  return std::min(in_piece, in_text);
}

int Out::finish() {
  if (cap_ == 0) return 0;
  if (cut_) {
    // Drop the item the cut went through: the list ends at a whole item.
    for (size_t i = len_; i >= 3 + 4; --i)
      if (std::memcmp(buf_ + i - 3, " | ", 3) == 0) {
        len_ = i - 3;
        break;
      }
  }
  buf_[len_] = '\0';
  return int(len_);
}

// -------------------------------------------------------------- look-ups

const WordPair* find_b(int b_row, const char* key) { return find_in_b(b_row, key); }

namespace {

// Whether a reading of `form` that no list holds is a word. A lemma the
// main list lacks was given by hand, and so are its forms. A lemma the list
// holds may have been taken from it with a guessed class: then the tables'
// own rules must vouch for the form: the form is the lemma itself; the type is a fixed table (the
// closed classes, invariable words, съм and бъда, whose lemmas are given);
// or the form is the article on another form of the same lemma that the
// main list holds or that is the lemma: "-та", "-то", "-те" on any
// nominal form, "-ът" or "-ят" on a noun. A verb's present, say, is not
// vouched for: its endings rest on the class the lemma was given.
bool vouched(const char* form, const Analysis& a) {
  const size_t n = std::strlen(form);
  if (a.lemma.size() == n && cp1251::icmp_n(form, a.lemma.data(), n) == 0) return true;
  const std::string lemma(a.lemma);
  if (!find_b(row::b_bulgarian, lemma.c_str())) return true;
  if ((!ascii_noun[a.type] && !ascii_adj[a.type] && !ascii_verb[a.type]) || a.code == "142" ||
      a.code == "143")
    return true;
  // Only a noun or an adjective takes an article: знате is no article on
  // зна, a verb's form.
  if (n < 3 || (!ascii_noun[a.type] && !ascii_adj[a.type])) return false;
  const std::string_view tail(form + n - 2, 2);
  bool article = false;
  for (std::string_view t : {"та"_cp, "то"_cp, "те"_cp}) article = article || cp1251::icmp(tail, t) == 0;
  if (ascii_noun[a.type])
    for (std::string_view t : {"ът"_cp, "ят"_cp}) article = article || cp1251::icmp(tail, t) == 0;
  if (!article) return false;
  const std::string base(form, n - 2);
  if (cp1251::icmp(base, lemma) == 0) return true;
  if (!find_b(row::b_bulgarian, base.c_str())) return false;
  for (int k = 0; k < fixed_suff_ct(a.type); ++k) {
    std::string built;
    if (k != a.suf && !ending_is_none(a.type, k) && build_form(lemma, a.type, k, built) &&
        cp1251::icmp(built, base) == 0)
      return true;
  }
  return false;
}

}  // namespace

bool in_forms(const char* key) {
  if (bgmul_ct == b_glob[row::b_bulgarian].count) return false;
  bool known = false;
  walk_analyses(key, [&](const Analysis& a) { return known = vouched(key, a); });
  return known;
}

const WordPair* find_misspelling(const char* key) {
  const WordPair* p = find_b(row::b_bulgarian_misspelling, key);
  return p ? p : find_b(row::b_bulgarian_miss_fast, key);
}

void copy_word(const char* text, char* out) {
  size_t n = std::strlen(text);
  copy_prefix(text, n, out);
}

void copy_prefix(const char* text, size_t n, char* out) {
  if (n > kCopySize - 1) n = kCopySize - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

bool ask_suggestions(const char* text, uint8_t mode, size_t shown_room) {
  char copy[kCopySize];
  copy_word(text, copy);
  if (shown_room > 0 && verdicts_to_first_word) spellcheck_bg_to_first_word(row::b_bulgarian, copy, shown_room);
  else spellcheck_bg(row::b_bulgarian, copy, mode);
  return gl_suggest_ct > 0 && !(gl_suggest_ct == 1 && false_positive);
}

namespace {

// A list value in the capitalisation of the word.
void show_value(const char* word, const char* value, char* out /* kCapitalizeMax + 1 */) {
  if (is_all_upper(word)) capitalize_all(value, out);
  else if (ascii_upper[uint8_t(word[0])]) capitalize_all_first(value, out);
  else copy_prefix(value, std::min(std::strlen(value), kCapitalizeMax), out);
}

// Rows 2 to 5 of the list branches: a value list or "no suggestions".
struct ValueRow {
  int b_row;
  COLORREF colour;
  uint8_t* found_flag;  // null for none
  const char* note;     // after the value
};

void write_value_row(Call& c, const ValueRow& r, const WordPair* hit) {
  const char* note = r.note ? r.note : "";
  if (r.b_row == row::b_bulgarian_dialect)
    note = in_b(row::b_bulgarian, c.word) ? " (dialect, bg)" : " (dialect)";
  if (hit->value) {
    char shown[kCapitalizeMax + 1];
    show_value(c.word, hit->value, shown);
    c.out.putf(" -> %s%s", shown, note);
  } else {
    c.out.putf(" -> no suggestions%s", note);
  }
  c.colour = r.colour;
  if (r.found_flag) *r.found_flag = 1;
}

// ------------------------------------------------------ final suggestions

// A word misspelt by its hyphens: the spelling its parts make comes first,
// then the other suggestions but that one.
void hyphen_suggestions(Call& c, const std::string& first) {
  c.colour = verdict_colour::kRepair;
  c.out.put(" -> ");
  c.out.put(first);
  if (!ask_suggestions(c.word, c.mode)) return;
  // Items end at " |"; a note after an item begins with " (".
  for (const char* p = spelling_sh; *p;) {
    const char* bar = std::strstr(p, " |");
    const size_t item_len = bar ? size_t(bar - p) : std::strlen(p);
    const std::string_view item(p, item_len);
    const std::string_view text = item.substr(0, std::min(item.size(), item.find(" (")));
    if (cp1251::icmp(text, first) != 0) {
      c.out.put(" | ");
      c.out.put(item);
    }
    if (!bar) break;
    p = bar + 2;
    while (*p == ' ') ++p;
  }
}

// The suggestions for the word after its prefix of n bytes.
void final_suggestions(Call& c, size_t n, bool wrong_kind) {
  const char* stem = c.word + n;
  if (n == 0) {
    const HyphenReading h = read_hyphens(c.word);
    if (h.kind == HyphenReading::joined || h.kind == HyphenReading::apart) return hyphen_suggestions(c, h.first);
  }
  if (!ask_suggestions(stem, c.mode, n == 0 ? c.out.list_room() : 0)) {
    c.out.put(" -> no suggestions");
    c.colour = gl_col_nosug;
    return;
  }
  if (n == 0) {
    c.out.put_piece(" -> ", spelling_sh);
    c.colour = verdict_colour::kRepair;
    return;
  }
  // A new list: the prefix kept with every candidate that takes it.
  char list[kCopySize];
  Out l(list, sizeof list);
  const int bare = int(n - 1);  // the prefix without its final hyphen
  if (wrong_kind) {
    char joined[kJoinedSize];
    std::snprintf(joined, sizeof joined, "%.*s%s", bare, c.word, stem);
    if (in_b(row::b_bulgarian, joined) || in_forms(joined))
      l.putf("%s | %.*s %s | ", joined, bare, c.word, stem);
    else
      l.putf("%.*s %s | ", bare, c.word, stem);
  }
  // Items end at " |"; each is tested by its text up to its first blank.
  for (const char* p = spelling_sh; *p;) {
    const char* bar = std::strstr(p, " |");
    size_t item_len = bar ? size_t(bar - p) : std::strlen(p);
    char item[kCopySize];
    copy_prefix(p, item_len, item);
    char head[kCopySize];
    copy_prefix(item, std::strcspn(item, " "), head);
    if (proper_comparative_rest(head) && !in_b(row::b_bulgarian_po_nai, head))
      l.putf("%.*s%s | ", int(n), c.word, item);
    if (!bar) break;
    p = bar + 2;
    while (*p == ' ') ++p;
  }
  int len = l.finish();
  if (len == 0) {
    c.out.put(" -> no suggestions");
    c.colour = gl_col_nosug;
    return;
  }
  // The final " | " goes; a list cut short ends at a whole item already.
  if (len >= 3 && std::memcmp(list + len - 3, " | ", 3) == 0) list[len - 3] = '\0';
  c.out.putf(" -> %s", list);
  c.colour = verdict_colour::kRepair;
}

// "S value analyses", "S analyses" or "S" for a proper comparative stem.
void write_stem(Call& c, const char* stem, const WordPair* entry) {
  char analyses[kCopySize];
  GetBgType_WithStress(stem, analyses, sizeof analyses);
  if (!analyses[0]) c.out.putf(" -> %s", stem);
  else if (entry && entry->value.get()) c.out.putf(" -> %s %s %s", stem, entry->value.get(), analyses);
  else c.out.putf(" -> %s %s", stem, analyses);
}

// An adverb with no degrees that makes one word with "по" (вече: повече,
// някога: понякога): "по-вече" is that word misspelt, not a comparative.
// The stem has no adjective, participle or noun-like reading that "по-"
// could grade. Returns the joined word in the case written, or empty.
std::string po_joined(const Call& c, const char* stem) {
  const bool graded = TypeHasAscii(stem, ascii_adj) != -1 || TypeVerbANAT(stem) || TypeHas(stem, 207);
  std::string joined = std::string(c.word, 2) + (c.word + 3);
  if (graded || !(in_b(row::b_bulgarian, joined.c_str()) || in_forms(joined.c_str()))) return {};
  return joined;
}

// Case A, items 3 and 4: a "най-" or "по-" prefix of n bytes before stem S.
void prefixed(Call& c, const char* lower, size_t n, bool po, const char** rank_text) {
  const char* s = lower + n;
  if (po)
    if (const std::string joined = po_joined(c, s); !joined.empty()) return hyphen_suggestions(c, joined);
  bool proper = proper_comparative_rest(s);
  if (po) proper = proper && !in_b(row::b_bulgarian_po_nai, s);
  if (const WordPair* e = find_b(row::b_bulgarian, s)) {
    if (!proper) return final_suggestions(c, n, true);
    c.known = 1;
    *rank_text = e->value ? e->value : "";
    return write_stem(c, s, e);
  }
  if (in_forms(s)) {
    if (!proper) return final_suggestions(c, n, true);
    c.known = 1;
    return write_stem(c, s, nullptr);
  }
  final_suggestions(c, n, false);
}

// Case A: a word of Bulgarian letters, hyphens, apostrophes and marks.
void all_bulgarian(Call& c, uint8_t& uppercase, const char** rank_text) {
  const Tally& t = c.tally;
  const char* w = c.word;
  if (!gl_SPELL_UPPERCASE) {
    bool first_cap = ascii_cyrillic_upper[uint8_t(w[0])];
    bool one = t.cyr_upper == 1 && first_cap;
    bool two = t.cyr_upper == 2 && first_cap && ascii_apos[uint8_t(w[1])] &&
               ascii_cyrillic_upper[uint8_t(w[2])];
    if (one || two) {
      c.out.put(" (uppercase, no spell checking)");
      uppercase = 1;
      return;
    }
  }
  if (t.total <= 4) return final_suggestions(c, 0, false);
  char lower[kCopySize];
  copy_word(w, lower);
  cp1251::lower_in_place(lower);
  if (int n = nai_ct(lower); n > 0) return prefixed(c, lower, size_t(n), false, rank_text);
  if (std::strncmp(lower, "по-"_cp.data(), 3) == 0) return prefixed(c, lower, 3, true, rank_text);
  final_suggestions(c, 0, false);
}

// The lists, first hit wins; true when one decided. The text is
// terminated (o.finished) unless a known word in the spelling mode leaves
// the buffer alone; o.len is the verdict's result, o.rank the main list's
// value when it holds the word.
bool list_step(Call& c, uint8_t& user, ListOutcome& o) {
  const char* word = c.word;
  const auto finish = [&] {
    o.len = c.out.finish();
    o.finished = true;
    return true;
  };
  if (gl_TREAT_AS_UNKNOWN) {
    c.out.put(" -> ");
    c.colour = verdict_colour::kUnknownMode;
    return finish();
  }
  if (const WordPair* e = find_misspelling(word)) {
    write_value_row(c, {row::b_bulgarian_misspelling, verdict_colour::kMisspelling, nullptr, nullptr}, e);
    return finish();
  }
  static const ValueRow kRows[] = {
      {row::b_bulgarian_dialect, verdict_colour::kDialect, &gl_found_dialect, nullptr},
      {row::b_bulgarian_synonym, verdict_colour::kSynonym, &gl_found_synonym, " (better)"},
      {row::b_bulgarian_risk, verdict_colour::kRisk, &gl_found_risk, " (risk)"},
  };
  for (const ValueRow& r : kRows) {
    if (r.b_row == row::b_bulgarian_risk && gl_DO_NOT_SHOW_RISKY_BG_WORDS) continue;
    if (const WordPair* e = find_b(r.b_row, word)) {
      write_value_row(c, r, e);
      return finish();
    }
  }
  for (auto [r, note] : {std::pair{row::b_bulgarian_custom, " (custom)"},
                         std::pair{row::b_bulgarian_new, " (new)"}})
    if (in_b(r, word)) {
      c.known = user = 1;
      c.out.put(note);
      return finish();
    }
  if (gl_ALLWAYS_SUGGEST) return false;
  const WordPair* main = find_b(row::b_bulgarian, word);
  if (main || in_forms(word)) {
    c.known = 1;
    if (main) {
      o.rank = main->value ? main->value : "";
      o.ranked = true;
    }
    if (gl_SPELLING_MODE) return true;
    char analyses[kCopySize];
    GetBgType_WithStress(word, analyses, sizeof analyses);
    if (analyses[0]) {
      if (main && main->value.get()) c.out.putf(" %s %s", main->value.get(), analyses);
      else c.out.putf(" %s", analyses);
    } else {
      c.out.put("");
    }
    return finish();
  }
  // Words joined by hyphens, which no list holds whole.
  if (read_hyphens(word).kind == HyphenReading::compound) {
    c.known = 1;
    if (gl_SPELLING_MODE) return true;
    c.out.put("");
    return finish();
  }
  return false;
}

}  // namespace
}  // namespace verdict_detail

namespace {
bool flagged_by_rows(const char* word) {
  using namespace verdict_detail;
  return find_misspelling(word) || in_b(row::b_bulgarian_dialect, word) || in_b(row::b_bulgarian_synonym, word) ||
         (!gl_DO_NOT_SHOW_RISKY_BG_WORDS && in_b(row::b_bulgarian_risk, word));
}
}  // namespace

bool bg_word_known_wrong(const char* word) {
  using namespace verdict_detail;
  if (flagged_by_rows(word)) return true;
  return find_word_form(word) && !in_b(row::b_bulgarian, word) && !in_forms(word) &&
         !in_b(row::b_bulgarian_custom, word) && !in_b(row::b_bulgarian_new, word);
}

bool bg_word_accepted(const char* word, bool listed) {
  using namespace verdict_detail;
  if (flagged_by_rows(word)) return false;
  if (listed || in_b(row::b_bulgarian_custom, word) || in_b(row::b_bulgarian_new, word) || in_b(row::b_bulgarian, word) ||
      in_forms(word))
    return true;
  return read_hyphens(word).kind == HyphenReading::compound;
}

int get_lensug(const char* word, char* text, uint8_t mode, COLORREF* colour, uint8_t* has_latin,
               uint8_t* known, const char** rank_text, uint8_t* uppercase, uint8_t* user_listed,
               size_t cap) {
  using namespace verdict_detail;
  COLORREF colour_local;
  uint8_t latin_local, known_local, upper_local, user_local;
  const char* rank_local = nullptr;
  COLORREF& col = colour ? *colour : colour_local;
  uint8_t& lat = has_latin ? *has_latin : latin_local;
  uint8_t& kn = known ? *known : known_local;
  uint8_t& up = uppercase ? *uppercase : upper_local;
  uint8_t& user = user_listed ? *user_listed : user_local;
  const char** rank = rank_text ? rank_text : &rank_local;

  col = gl_col_nosug;
  lat = kn = up = user = 0;
  gl_found_risk = gl_found_synonym = gl_found_dialect = 0;
  if (!word) word = "";
  if (!text) cap = 0;

  // The lists, first hit wins; a word's outcome is kept.
  ListOutcome o;
  const char* kept_text = nullptr;
  const KeptList kept = kept_list_outcome(word, cap, o, &kept_text);
  if (kept == KeptList::outcome) {
    if (o.finished && cap > 0) {
      std::memcpy(text, kept_text, size_t(o.len));
      text[o.len] = '\0';
    }
    col = o.colour;
    kn = o.known;
    user = o.user_listed;
    if (o.ranked) *rank = o.rank;
    gl_found_dialect = o.found_dialect;
    gl_found_risk = o.found_risk;
    gl_found_synonym = o.found_synonym;
    return o.len;
  }
  Call c{word, mode, Out(text, cap), col, kn, {}};
  if (kept != KeptList::miss && list_step(c, user, o)) {
    if (o.ranked) *rank = o.rank;
    o.colour = col;
    o.known = kn;
    o.user_listed = user;
    o.found_dialect = gl_found_dialect;
    o.found_risk = gl_found_risk;
    o.found_synonym = gl_found_synonym;
    keep_list_outcome(word, cap, o, o.finished && cap > 0 ? std::string_view(text, size_t(o.len)) : "");
    return o.len;
  }
  if (kept == KeptList::none) keep_list_miss(word);

  // The character tally.
  run_tally(word, c.tally, lat);

  // Words run together across a mark or a comma.
  if (punctuation_repairs(c)) return c.out.finish();

  // The analysis by script.
  const Tally& t = c.tally;
  const int cyr = t.cyrillic();
  if (t.total == cyr + t.hyphens + t.apos + t.marks() + t.unicode)
    all_bulgarian(c, up, rank);
  else if (t.total == cyr + t.latin() + t.hyphens + t.unicode)
    latin_lookalikes(c);
  else if (t.total == cyr + t.digits + t.hyphens + t.dots + t.digit_commas + t.unicode)
    digits_case(c);
  else
    mixed_case(c);
  return c.out.finish();
}

}  // namespace wb
