/*
 * Collects into a G4 set the Bulgarian texts that can answer an English word, or that one given
 * translation yields. A word loses its possessive ending and is looked up row by row in c_glob;
 * each translation found goes through a forced lemma or the rule of its row's group. The rule adds
 * texts through Filler and returns an Outcome, which tells the caller whether to add the whole
 * text, split it into words or leave it. Callers that fill a set with append must reset it
 * themselves and call finish_translation_set after the last word.
 */
#include "corpus/translation_forms.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/fixed_words.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "base/live_settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kBBulgarianLemma = list_tables::b_list_row("b_bulgarian_lemma");
constexpr int kBEnglishTypes = list_tables::b_list_row("b_english_types");
constexpr int kWordBuf = 128;  // lemma and form buffers of the morphology
constexpr size_t kPossessiveMax = 125;

constexpr int kVerbSum = 250;   // the paradigm of "съм"
constexpr int kVerbBuda = 251;  // the paradigm of "бъда"

bool is_ascii_s(char c) { return c == 's' || c == 'S'; }

// The n-th blank-separated word of a translation (from 1), as a definition
// word is fetched: leading quotes skipped, ended by a blank, comma or quote
// (whole, however long). False when the text has fewer words.
bool nth_word(const char* text, int n, std::string& out) {
  // Every single blank separates, so two in a row enclose an empty word: in "a  b" word 2 is empty
  // and word 3 is "b", and both return true.
  const char* p = text;
  for (int blanks = 0; blanks < n - 1; ++blanks) {
    const char* q = std::strchr(p, ' ');
    if (!q) return false;
    p = q + 1;
  }
  while (*p == '"' || *p == '\x84') ++p;
  out.assign(p, std::strcspn(p, " ,\"\x93"));
  return true;
}

// One builder call: the set and what has been added for the current row.
struct Filler {
  int slot;
  uint8_t loose;
  // Counts calls, not stored texts: one that PutInG4 drops still counts, so the caller does not
  // add T in its place.
  int added = 0;
  std::FILE* log = nullptr;  // the aligner's translation log (null: none)

  void add(const char* text) {
    PutInG4(slot, text);
    ++added;
  }
  // Lemmas of a form within a table (at most three).
  void lemmas_same_pos(const char* form, const TypeFlagTable& table) {
    // The loop is bounded by the array as well as by n, so a returned count above 3 cannot read
    // past it.
    LemmaSlot lemmas[3];
    int n = GetLemmasSamePos(form, table, lemmas, 3);
    for (int i = 0; i < n && i < 3; ++i) add(lemmas[i]);
  }
  // The lemma of the first analysis, or the word itself when unknown.
  void lemma_or_word(const char* word) {
    char lemma[kWordBuf];
    if (GetBgLemma(word, -1, lemma) == -1) add(word);
    else add(lemma);
  }
  // Lemma-or-word of words `from` to the last.
  void rest_words(const char* t, int from, int count) {
    std::string w;
    for (int k = from; k <= count; ++k)
      if (nth_word(t, k, w)) lemma_or_word(w.c_str());
  }
  // T cut into words of letters and hyphens; each word as it stands (in
  // gl_fixed03), its forced text, or its lemmas that may count.
  void word_split(const char* t) {
    const char* p = t;
    while (*p) {
      if (!ascii_latin_cyrillic.has(*p)) {
        ++p;
        continue;
      }
      // A word starts at a letter but hyphens may continue it: "по-голям" stays one word, while a
      // leading hyphen is passed over.
      const char* b = p;
      while (*p && (ascii_latin_cyrillic.has(*p) || *p == '-')) ++p;
      std::string w(b, size_t(p - b));
      // The order decides: a word in kFixed03 is added unchanged even if it also has a forced
      // text, and a forced text keeps the dictionary out.
      if (in_fixed(FixedList::kFixed03, w.c_str())) {
        add(w.c_str());
      } else if (const FixedPair* f = find_fixed(FixedPairs::kForcedBg, w.c_str())) {
        add(std::string(f->value).c_str());
      } else {
        // When no lemma comes back the word adds nothing; unlike lemma_or_word, there is no fall
        // back to the word itself.
        LemmaSlot lemmas[6];
        int n = GetLemmasAll(w.c_str(), lemmas, 6);
        for (int i = 0; i < n && i < 6; ++i)
          if (!in_fixed(FixedList::kSumBudaFixed06, lemmas[i])) add(lemmas[i]);
      }
    }
  }
};

// What a group rule leaves to the caller.
enum class Outcome {
  kDone,   // T is contributed when the rule added nothing
  kSplit,  // the word-split rule; T never contributed
  kNone,   // the row adds nothing at all
};

bool has_adverb(const char* form) { return TypeHas(form, kTypeAdverb188) != 0; }
// Type 0 is a real match, so the result is compared with -1 and not tested for nonzero.
bool has_in(const char* form, const TypeFlagTable& t) { return TypeHasAscii(form, t) != -1; }

// Takes the first word as the head: it must be a noun and gives its noun lemmas, and the words
// after it give one text each. A single word, or a first word that is no noun, goes to the word
// split.
Outcome multi_word_noun(Filler& f, const char* t) {
  const int count = GetWordCountA(t);
  if (count <= 1) return Outcome::kSplit;
  std::string w1;
  if (!nth_word(t, 1, w1)) return Outcome::kDone;
  if (!has_in(w1.c_str(), ascii_noun)) return Outcome::kSplit;
  f.lemmas_same_pos(w1.c_str(), ascii_noun);
  f.rest_words(t, 2, count);
  return Outcome::kDone;
}

// One line of the translation log, flushed at once.
void log_line(std::FILE* log, const std::string& line) {
  if (!log) return;
  std::fwrite(line.data(), 1, line.size(), log);
  std::fflush(log);
}

// Finds the noun type first, from b_english_types by the English key, else from the form T itself.
// An English key that is listed with an empty or out-of-range value leaves type at -1; T is then
// not looked up in ascii_noun but handled as several words.
Outcome noun_rule(Filler& f, const char* english, const char* t) {
  int type = -1;
  if (const WordPair* e = find_in_b(kBEnglishTypes, english)) {
    if (e->value && *e->value) type = std::atoi(e->value);
    if (type < 0 || type >= bgtypesct) type = -1;
    if (type != -1)
      log_line(f.log, std::string("N1 SWITCH ") + english + "  " + t + " " + std::to_string(type) + "\r\n");
  } else {
    type = TypeHasAscii(t, ascii_noun);
  }
  if (type == -1) return multi_word_noun(f, t);
  // Here the type only proves that T is a noun; all its noun lemmas are taken, whichever type was
  // found.
  if (!gl_CORPUS_STRICT_NOUN) {
    LemmaSlot lemmas[3];
    int n = GetLemmasSamePos(t, ascii_noun, lemmas, 3);
    for (int i = 0; i < n && i < 3; ++i) f.add(lemmas[i]);
    // kNone and not kDone, so that the caller does not add T itself when no lemma was found.
    return n > 0 ? Outcome::kDone : Outcome::kNone;
  }
  AgreementInfo info;
  if (!GetNounInfo(&info, type, t)) return multi_word_noun(f, t);
  char lemma[kWordBuf], form[kWordBuf];
  GetBgLemma(t, type, lemma);
  const bool masc = info.gender == 0;
  const bool fem_neu = info.gender == 1 || info.gender == 2;
  // Picks the one form that matches T's suf. A masculine T with suf 1 or 2 gives the lemma and
  // with suf 4 gives form 3; with suf 3 no branch fits, nothing is added, and kDone makes the
  // caller add T as it stands.
  if ((masc && (info.suf == 1 || info.suf == 2)) || (fem_neu && info.suf == 1)) {
    f.add(lemma);
  } else if (masc && info.suf == 4) {
    GetBgForm(lemma, type, 3, form);
    f.add(form);
  } else if (fem_neu && info.suf == 3) {
    GetBgForm(lemma, type, 2, form);
    f.add(form);
  }
  return Outcome::kDone;
}

// Tests and adds the text without its comparative prefix, so "по-бързо" in group 11 adds "бързо".
// When neither test fits, the split gets the unstripped t.
Outcome adjective_rule(Filler& f, int group, const char* t) {
  const char* s = strip_comparative(t);
  const bool adj_group = group == 7 || group == 45 || group == 24 || group == 46;
  if (adj_group && has_in(s, ascii_adj)) {
    f.lemmas_same_pos(s, ascii_adj);
    return Outcome::kDone;
  }
  if ((group == 11 || group == 12) && has_adverb(s)) {
    f.add(s);
    return Outcome::kDone;
  }
  return Outcome::kSplit;
}

Outcome verb_rule(Filler& f, int group, const char* t) {
  const TypeFlagTable& table = group == 13 ? ascii_verb_az : group == 14 ? ascii_verb_da : ascii_verb;
  const int type = TypeHasAscii(t, table);
  if (type != -1) {
    const bool strict = !f.loose;
    // Groups 13 and 14 drop their auxiliary verb only when strict. Group 48 drops kVerbSum when
    // strict but kVerbBuda even when loose.
    if ((group == 13 && type == kVerbSum && strict) || (group == 14 && type == kVerbBuda && strict) ||
        (group == 48 && ((type == kVerbSum && strict) || type == kVerbBuda)))
      return Outcome::kNone;
    f.lemmas_same_pos(t, table);
    return Outcome::kDone;
  }
  const int count = GetWordCountA(t);
  if (count <= 1) return Outcome::kSplit;
  std::string w1;
  if (!nth_word(t, 1, w1)) return Outcome::kDone;
  if (!has_in(w1.c_str(), table)) return Outcome::kSplit;
  f.lemmas_same_pos(w1.c_str(), ascii_verb);
  f.rest_words(t, 2, count);
  return Outcome::kDone;
}

// The verb is expected as the second word. Once it is found, the first word is left out: of three
// words, word 2 gives its verb lemmas and word 3 its lemma or itself.
Outcome se_rule(Filler& f, const char* t) {
  const int count = GetWordCountA(t);
  if (count < 2) return Outcome::kSplit;
  std::string w2;
  if (!nth_word(t, 2, w2)) return Outcome::kDone;
  if (!has_in(w2.c_str(), ascii_verb)) return Outcome::kSplit;
  f.lemmas_same_pos(w2.c_str(), ascii_verb);
  f.rest_words(t, 3, count);
  return Outcome::kDone;
}

// The whole text is tried as an adverb before its first word, so a listed phrase is added whole
// and not taken apart.
Outcome adverb_rule(Filler& f, const char* t) {
  if (has_adverb(t)) {
    f.add(t);
    return Outcome::kDone;
  }
  const int count = GetWordCountA(t);
  if (count < 2) return Outcome::kSplit;
  std::string w1;
  if (!nth_word(t, 1, w1)) return Outcome::kDone;
  if (!has_adverb(w1.c_str())) return Outcome::kSplit;
  f.lemma_or_word(w1.c_str());
  f.rest_words(t, 2, count);
  return Outcome::kDone;
}

// Adds the words without lemmas. A single word adds nothing here, and kDone then makes the caller
// add the whole text.
Outcome name_rule(Filler& f, const char* t) {
  const int count = GetWordCountA(t);
  if (count < 2) return Outcome::kDone;
  std::string w;
  for (int k = 1; k <= count; ++k)
    if (nth_word(t, k, w)) f.add(w.c_str());
  return Outcome::kDone;
}

Outcome group_rule(Filler& f, int group, const char* english, const char* t) {
  switch (group) {
    case 0: case 1: case 2: case 3: case 4: case 43:
      return noun_rule(f, english, t);
    case 7: case 45: case 24: case 46: case 11: case 12:
      return adjective_rule(f, group, t);
    case 13: case 14: case 48:
      return verb_rule(f, group, t);
    case 15:
      return se_rule(f, t);
    case 10: case 47:
      return adverb_rule(f, t);
    default:
      // Groups outside these two ranges and the cases above, such as 5 or 60, go straight to the
      // word split.
      if ((group >= 30 && group <= 36) || (group >= 49 && group <= 56)) return name_rule(f, t);
      return Outcome::kSplit;
  }
}

// The single-list rows no builder reads (by their fixed names), marked once.
bool single_list_row(int row) {
  // Built from c_glob on the first call and kept, so the table must be loaded before then, and row
  // must lie within the size it had.
  static const std::vector<uint8_t> marks = [] {
    static constexpr std::string_view kRows[] = {"all_fem", "all_neu", "all_pl",
                                                 "hard",    "hard2",   "hard3"};
    std::vector<uint8_t> m(c_glob.size(), 0);
    for (size_t i = 0; i < c_glob.size(); ++i)
      for (std::string_view r : kRows)
        if (c_glob[i].name && r == c_glob[i].name) m[i] = 1;
    return m;
  }();
  return marks[size_t(row)] != 0;
}

// The translation of the word in row i, or null when the row has none.
const char* translation_in_row(int row, const char* word) {
  const WordPair* e = find_in_c(row, word);
  if (!e || !e->value || !*e->value) return nullptr;
  return e->value;
}

// The value of b_bulgarian_lemma for T, or null.
const char* forced_lemma(const char* t) {
  // An empty value still comes back non-null, unlike in translation_in_row, and so still bypasses
  // the group rule.
  const WordPair* e = find_in_b(kBBulgarianLemma, t);
  return e && e->value ? e->value : nullptr;
}

bool holds_anything(int slot) {
  if (!gl_fg_gmake4_created[slot]) return false;
  return g_nd4[slot] != g_floor4[slot] || tok_nd4[slot] != tok_floor4[slot];
}


// The translation log's mark for a row of this group that goes to the word
// split; null for the groups the log leaves out.
const char* split_log_mark(int group) {
  switch (group) {
    case 0: case 1: case 2: case 3: case 4: case 43:
      return "- N ";
    case 7: case 45: case 24: case 46: case 11: case 12: case 10: case 47:
      return "- AD ";
    case 13: case 14: case 48:
      return "- ";
    case 15:
      return "- SE ";
    default:
      return nullptr;
  }
}

bool skip_word_the(const char* w, bool loose) {
  if (cp1251::icmp(w, "the") == 0) return !loose;
  return cp1251::icmp(w, "a") == 0 || cp1251::icmp(w, "an") == 0 || cp1251::icmp(w, "of") == 0;
}

}  // namespace

void strip_possessive(const char* word, char* out) {
  std::string_view w = word ? word : "";
  const size_t n = w.size();
  size_t keep = n;
  // The lower bound also keeps w[n - 2] inside the word. "dog's" (n 5) keeps 3 characters, while
  // "it's" (n 4) is left whole.
  if (n > 4 && n <= kPossessiveMax) {
    if (is_ascii_s(w[n - 1]) && ascii_apos.has(w[n - 2]) && !in_fixed(FixedList::kFixed05, word))
      keep = n - 2;
    else if (ascii_apos.has(w[n - 1]) && is_ascii_s(w[n - 2]))
      keep = n - 1;
  }
  // Longer words are kept whole in the caller's buffer when they fit; a
  // word beyond the buffer can be no key of a list anyway.
  if (keep > size_t(kWordBuf - 1)) keep = kWordBuf - 1;
  std::memcpy(out, w.data(), keep);
  out[keep] = 0;
}

// Returns a pointer into w, valid only as long as w is. The length tests demand at least two
// characters after the prefix.
const char* strip_comparative(const char* w) {
  const size_t n = std::strlen(w);
  const auto b = [&](size_t i) { return uint8_t(w[i]); };
  if (n > 5 && (b(0) == 0xED || b(0) == 0xCD) && b(1) == 0xE0 && b(2) == 0xE9 && w[3] == '-')
    return w + 4;  // най-
  if (n > 4 && (b(0) == 0xEF || b(0) == 0xCF) && b(1) == 0xEE && w[2] == '-') return w + 3;  // по-
  return w;
}

namespace {

// The rows a word is looked up in: every non-empty translation set that
// its flags take, in table order.
std::vector<int> rows_to_read(uint8_t loose, uint8_t with_not) {
  // Group 60 needs with_not, group 62 needs loose, and groups 58, 59 and 61 are never read here.
  std::vector<int> rows;
  for (int row = 0; row < gl_cct && row < int(c_glob.size()); ++row) {
    const TranslationSetInfo& info = c_glob[size_t(row)];
    if (info.count <= 0) continue;
    const int g = info.group;
    if ((g == 60 && !with_not) || (g == 62 && !loose) || g == 58 || g == 59 || g == 61) continue;
    if (single_list_row(row)) continue;
    rows.push_back(row);
  }
  return rows;
}

void fill_forms(const char* word, int slot, uint8_t loose, const std::vector<int>& rows) {
  char w[kWordBuf];
  strip_possessive(word, w);
  Filler f{slot, loose};
  for (int row : rows) {
    const int g = c_glob[size_t(row)].group;
    const char* t = translation_in_row(row, w);
    if (!t) continue;
    if (!loose && ((g == 13 && in_fixed(FixedList::kFixedSum, t)) ||
                   (g == 14 && in_fixed(FixedList::kFixedBuda, t))))
      continue;
    if (const char* v = forced_lemma(t)) {
      f.add(v);
      continue;
    }
    // Reset for each row, as the kDone fall back asks whether this row added something, not an
    // earlier one.
    f.added = 0;
    switch (group_rule(f, g, w, t)) {
      case Outcome::kDone:
        if (f.added == 0) f.add(t);
        break;
      case Outcome::kSplit:
        f.word_split(t);
        break;
      case Outcome::kNone:
        break;
    }
  }
}

}  // namespace

// Takes the same rows as rows_to_read with loose 0 and with_not 1.
bool row_read_by_aligner(int row) {
  if (row < 0 || row >= gl_cct || row >= int(c_glob.size())) return false;
  const TranslationSetInfo& info = c_glob[size_t(row)];
  const int g = info.group;
  if (info.count <= 0 || g == 58 || g == 59 || g == 61 || g == 62) return false;
  return !single_list_row(row);
}

int contribute_translation(int slot, int group, const char* english, const char* t, bool single_word,
                           std::FILE* log) {
  if (!t || !*t) return 0;
  Filler f{slot, 0};
  f.log = log;
  // Only single words get these checks; a longer text goes to its group rule even if
  // b_bulgarian_lemma lists it.
  if (single_word) {
    if ((group == 13 && in_fixed(FixedList::kFixedSum, t)) || (group == 14 && in_fixed(FixedList::kFixedBuda, t)))
      return 0;
    if (const char* v = forced_lemma(t)) {
      f.add(v);
      return f.added;
    }
  }
  switch (group_rule(f, group, english, t)) {
    case Outcome::kDone:
      if (f.added == 0) f.add(t);
      break;
    case Outcome::kSplit:
      if (const char* mark = split_log_mark(group)) log_line(log, std::string(mark) + english + "  " + t + "\r\n");
      f.word_split(t);
      break;
    case Outcome::kNone:
      break;
  }
  return f.added;
}

namespace {

bool word_taken(const char* word, uint8_t loose) {
  return word && !skip_word_the(word, loose != 0) && std::strlen(word) < size_t(kWordBuf);
}

}  // namespace

void finish_translation_set(int slot) {
  if (holds_anything(slot)) FinishGmakeAlphaCase4(slot);
}

void make_G4_X(const char* word, int slot, uint8_t append, uint8_t loose, uint8_t with_not) {
  // Emptied before the word is checked, so a null or skipped word leaves an empty set and not the
  // previous word's forms.
  if (!append) ResetGmake4(slot);
  if (!word || skip_word_the(word, loose != 0)) return;
  if (word_taken(word, loose)) fill_forms(word, slot, loose, rows_to_read(loose, with_not));
  if (!append) finish_translation_set(slot);
}

void make_G4_X_Real_NotNot(const char* word, int slot, uint8_t append, uint8_t kind) {
  if (!append) ResetGmake4(slot);
  if (!word) return;
  // With loose true skip_word_the lets "the" through, hence the separate test; all four words are
  // skipped here.
  if (cp1251::icmp(word, "the") == 0 || skip_word_the(word, true)) return;
  if (std::strlen(word) >= size_t(kWordBuf)) {
    if (!append) finish_translation_set(slot);
    return;
  }
  char w[kWordBuf];
  strip_possessive(word, w);
  int group = -1;
  switch (kind) {
    case 0: group = 62; break;
    case 1: group = 61; break;
    case 2: group = 60; break;
    default:
      platform::message_box_a(platform::Window{}, "DDD", platform::kOopsTitle,
                              platform::MB_ICONERROR);
      break;
  }
  Filler f{slot, 1};
  // An unknown kind reads no row, but the set is still finished below unless append is set.
  if (group != -1) {
    for (int row = 0; row < gl_cct && row < int(c_glob.size()); ++row) {
      if (c_glob[size_t(row)].group != group || c_glob[size_t(row)].count <= 0) continue;
      const char* t = translation_in_row(row, w);
      if (!t) continue;
      // No group rule applies to these rows: a forced lemma or the word split is all they give.
      if (const char* v = forced_lemma(t)) f.add(v);
      else f.word_split(t);
    }
  }
  if (!append) finish_translation_set(slot);
}

void make_G4_X_from_array(const char* text, int slot, const char* excluded, uint8_t exclude) {
  ResetGmake4(slot);
  const char* p = text ? text : "";
  const std::vector<int> rows = rows_to_read(1, 1);  // one pass over the table per text
  std::string w;
  while (*p) {
    // A hyphen may start a word here, unlike in word_split, so "-well" is looked up with its
    // hyphen.
    if (!ascii_latin.has(*p) && *p != '-') {
      ++p;
      continue;
    }
    const char* b = p;
    while (*p && (ascii_latin.has(*p) || *p == '-')) ++p;
    w.assign(b, size_t(p - b));
    // Loose is 1 throughout, so "the" is looked up while "a", "an" and "of" are not.
    if ((!exclude || !excluded || cp1251::icmp(w.c_str(), excluded) != 0) && word_taken(w.c_str(), 1))
      fill_forms(w.c_str(), slot, 1, rows);
  }
  finish_translation_set(slot);
}

}  // namespace wb
