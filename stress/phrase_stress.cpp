/*
 * Puts stress marks on a phrase of cp1251 text. put_stress_on_phrase splits a lowercased copy into
 * words, and Phrase walks them left to right through a chain of stages, where the first stage to
 * write a word ends its chain. Stages that look at neighbours come first, then tables, and last
 * guessing or spelling out. A key carries replaced spellings from stage to stage while the word
 * itself stays unchanged. Mode 1 runs the full chain, mode 0 a short one for text that is already
 * marked. The finished text is joined at word borders, bounded in length and, on request, written
 * to dictionary files.
 */
#include "stress/phrase_stress.h"

#include <algorithm>
#include <cstring>

#include "base/live_settings.h"
#include "dictionary/text/entry_format.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/run_boxes.h"
#include "foundation/text_utils.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_lemmas.h"
#include "stress/hyphenated_stress.h"
#include "stress/inflected_stress.h"
#include "stress/phrase_stress_internal.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/translit.h"
#include "stress/unknown_stress.h"
#include "text/cp1251.h"

namespace wb {

// Output files for write_dictionaries; a null handle switches that file off.
PhraseDictionaries gl_phrase_dictionaries;

void reset_phrase_stress_state() { gl_phrase_dictionaries = {}; }

namespace phrase {

// ------------------------------------------------------------ look-ups

const Word& Context::word(long i) const {
  static const Word kNone;
  // Neighbours outside the phrase read as an empty word, so rules can look back or ahead without
  // bounds checks. The sign is tested before the cast, which would turn -1 into a huge index.
  if (i < 0 || size_t(i) >= words->size()) return kNone;
  return (*words)[size_t(i)];
}

// Ignores case but not marks, so спомена and сп`омена differ. Code that must tell Мини from мини
// compares with == instead.
bool is(std::string_view a, std::string_view b) { return a.size() == b.size() && cp1251::icmp(a, b) == 0; }
bool in_b(int row, const std::string& word) { return !word.empty() && find_in_b(row, word.c_str()); }
// Folds an empty key, a missing entry and an empty value into null, so a caller needs a single
// test. The pointer refers to the table's own text.
const char* b_value(int row, const std::string& word) {
  if (word.empty()) return nullptr;
  const WordPair* e = find_in_b(row, word.c_str());
  return e && e->value && e->value[0] ? e->value : nullptr;
}
bool has_grave(std::string_view s) { return s.find('`') != std::string_view::npos; }
bool has_apostrophe(std::string_view s) { return s.find('\'') != std::string_view::npos; }
std::string unmarked(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '`' && c != '\'') out += c;
  return out;
}

// The type is used as an index without a range check, so it must be a valid type code, such as one
// from an Analysis. The same holds for the three functions below.
bool verb_type(int type) { return ascii_verb[type] != 0; }
bool noun_type(int type) { return ascii_noun[type] != 0; }
bool adj_type(int type) { return ascii_adj[type] != 0; }
bool numeral_type(int type) { return ascii_numeral[type] != 0; }
// The only_ functions ask that the readings all agree, the has_ functions that one of them fits. A
// homograph read as both noun and verb passes has_verb and fails only_verb.
bool only_verb(const std::string& w) {
  return every_analysis(w, [](const Analysis& a) { return verb_type(a.type); });
}
bool has_verb(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return verb_type(a.type); });
}
bool has_noun(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return noun_type(a.type); });
}
bool has_adj(const std::string& w) {
  return some_analysis(w, [](const Analysis& a) { return adj_type(a.type); });
}
bool has_type(const std::string& w, int type) {
  return some_analysis(w, [type](const Analysis& a) { return a.type == type; });
}
bool only_type(const std::string& w, int type) {
  return every_analysis(w, [type](const Analysis& a) { return a.type == type; });
}
bool is_participle_suf(int suf) { return suf >= 38 && suf <= 55; }
// The callback returns false so that the walk reaches the last reading. part then describes that
// reading, which is enough because n == 1 is required.
bool single_participle(const std::string& w) {
  int n = 0;
  bool part = false;
  walk_analyses(w.c_str(), [&](const Analysis& a) {
    ++n;
    part = verb_type(a.type) && is_participle_suf(a.suf);
    return false;
  });
  return n == 1 && part;
}
bool only_name(const std::string& w) {
  return every_analysis(w, [](const Analysis& a) { return ascii_name[a.type] != 0; });
}
bool only_definite_singular_noun(const std::string& w) {
  return every_analysis(w, [](const Analysis& a) { return noun_type(a.type); }) &&
         IsNounEdinChisloChlenuvano(w.c_str()) == 1;
}

}  // namespace phrase

namespace {

using namespace phrase;

constexpr size_t kWordMax = 127;  // longer words are said as written

void box(std::string_view kind, const std::string& text) {
  oops_box_once_per_run(kind, std::string_view(text).substr(0, 127));
}

// Translation-set rows of the name sets (the first set of each family).
consteval int c_family_row(std::string_view stem) {
  // Worked out at compile time, so the row numbers follow list_tables when its groups move; -1
  // stands for a stem that is not there.
  for (const auto& g : list_tables::kCGroups)
    if (std::string_view(g.stem) == stem) return g.first_row;
  return -1;
}
// Order is priority: latin() stops at the first set that has a translation.
constexpr int kNameSets[] = {c_family_row("z_name"),  c_family_row("z_male"), c_family_row("z_fem"),
                             c_family_row("z_place"), c_family_row("z_prop"), c_family_row("z_cult")};

// Drawn-out interjections kept as their stress set writes them.
bool interjection(const std::string& w) {
  // stress_set_stage and remaining() ask this to keep such words from being split at their hyphens
  // or reduced.
  return one_of(w, {"еха-ха"_cp, "йе-ха"_cp,    "о-па"_cp,       "оппа"_cp,    "опа-ла"_cp,  "о-ха"_cp,
                    "а-а"_cp,    "а-а-а"_cp,    "ааа"_cp,        "а-а-а-а"_cp, "ихаа"_cp,    "ихааа"_cp,
                    "иха-а"_cp,  "ихаааа"_cp,   "ехаа"_cp,       "ехааа"_cp,   "еха-а"_cp,   "ехаааа"_cp,
                    "хаа"_cp,    "хааа"_cp,     "хаааа"_cp,      "хааааа"_cp,  "яаа"_cp,     "да-а"_cp,
                    "да-а-а"_cp, "да-а-а-а"_cp, "да-а-а-а-а"_cp, "мдаа"_cp,    "м-да-а"_cp,  "м-да-а-а"_cp,
                    "м-да"_cp,   "ура-а-а"_cp,  "ура-а-а-а"_cp,  "ахаа"_cp,    "ахааа"_cp,   "аха-а"_cp,
                    "а-хаа"_cp,  "а-ха-а"_cp,   "а-ха-а-а"_cp,   "аха-а-а"_cp, "опа-лаа"_cp, "ола-лаа"_cp,
                    "ла-лаа"_cp, "вика-а"_cp,   "вика-а-а"_cp});
}

bool ends_with(const std::string& w, std::string_view e) {
  return w.size() >= e.size() && w.compare(w.size() - e.size(), e.size(), e) == 0;
}

struct Comparative {
  std::string_view rest, form;
};
// Consulted after the prefix is cut off, so по-яка is written as п`о- followed by the form for
// яка, while яка without a prefix does not reach this table.
constexpr Comparative kComparatives[] = {
    {"предпочитания"_cp, "предпоч`итания"_cp}, {"възвишения"_cp, "възв`ишения"_cp}, {"гонения"_cp, "г`онения"_cp},
    {"изпитания"_cp, "изп`итания"_cp}, {"наказания"_cp, "нак`азания"_cp}, {"настроения"_cp, "настр`оения"_cp},
    {"неразположения"_cp, "неразпол`ожения"_cp}, {"образования"_cp, "образ`ования"_cp},
    {"попълнения"_cp, "поп`ълнения"_cp}, {"почитания"_cp, "поч`итания"_cp}, {"предания"_cp, "пр`едания"_cp},
    {"приключения"_cp, "прикл`ючения"_cp}, {"развлечения"_cp, "развл`ечения"_cp},
    {"разочарования"_cp, "разочар`ования"_cp}, {"тълкувания"_cp, "тълк`увания"_cp},
    {"уверения"_cp, "ув`ерения"_cp}, {"увлечения"_cp, "увл`ечения"_cp}, {"ударения"_cp, "уд`арения"_cp},
    {"яка"_cp, "`яка"_cp}, {"яката"_cp, "`яката"_cp}, {"яки"_cp, "`яки"_cp}, {"яките"_cp, "`яките"_cp},
    {"твърди"_cp, "тв`ърди"_cp}, {"коса"_cp, "к`оса"_cp}, {"косата"_cp, "к`осата"_cp}, {"коси"_cp, "к`оси"_cp},
    {"косите"_cp, "к`осите"_cp}, {"ранен"_cp, "р`анен"_cp}, {"моравата"_cp, "м`оравата"_cp},
    {"оправен"_cp, "`оправен"_cp}, {"източен"_cp, "`източен"_cp}, {"кален"_cp, "кал`ен"_cp},
    {"заразен"_cp, "зар`азен"_cp}, {"устремен"_cp, "`устремен"_cp}, {"пернат"_cp, "п`ернат"_cp},
    {"пернатия"_cp, "п`ернатия"_cp}, {"пернатият"_cp, "п`ернатият"_cp}, {"перната"_cp, "п`ерната"_cp},
    {"пернатата"_cp, "п`ернатата"_cp}, {"пернато"_cp, "п`ернато"_cp}, {"пернатото"_cp, "п`ернатото"_cp},
    {"пернати"_cp, "п`ернати"_cp}, {"пернатите"_cp, "п`ернатите"_cp}};

// Keeps a reference to the caller's words, which must outlive it, and adds to out_ without
// clearing it, so one object serves a single run().
class Phrase {
 public:
  Phrase(std::vector<Word>& words, int mode, const char* word_after) : words_(words) {
    c_.words = &words_;
    c_.mode = mode;
    c_.word_after = word_after;
  }

  std::string run() {
    // The position lives in the shared context, so the stages see neighbours relative to the
    // current word. The separator is added here, even after a word that wrote nothing.
    for (c_.at = 0; c_.at < words_.size(); ++c_.at) {
      stress_word();
      out_ += words_[c_.at].sep;
    }
    return out_;
  }
  int flags() const { return c_.flags; }
  // Bytes of the output up to the end of the first word stressed by a
  // fall-back; npos when none was.
  size_t fallback_end() const { return fallback_end_; }

 private:
  void fallback() {
    // Called after the word is appended, so the size includes it; later calls leave the first
    // position in place.
    if (fallback_end_ == std::string::npos) fallback_end_ = out_.size();
  }
  // The spoken spelling of a form, by its neighbours.
  std::string reduced(std::string form, const std::string* next = nullptr) {
    // reduction rewrites form in place. An empty or overlong form comes back unchanged, and an
    // undecidable one is still returned, with a flag raised for the caller.
    if (form.empty() || form.size() > kSpokenWordMax) return form;
    const std::string& n = next ? *next : c_.N(1);
    if (reduction(c_.P(1).c_str(), n.c_str(), form) == kReductionUndecidable) c_.flags |= kPhraseReduction;
    return form;
  }
  void append(const std::string& s) { out_ += s; }
  void append_reduced(const std::string& s) { append(reduced(s)); }

  // A nested call: hyphens read as blanks, and back.
  std::string nested(const std::string& value, int mode, bool hyphens) {
    std::string v = value;
    if (hyphens) std::replace(v.begin(), v.end(), '-', ' ');
    std::string r;
    // Index -1 keeps the nested text out of the dictionary files. In mode 0 the word after the
    // current one is handed over, so that the end of the value is reduced against its true
    // neighbour.
    const int f = put_stress_on_phrase(v.c_str(), nullptr, r, -1, mode,
                                       mode == 0 ? c_.N(1).c_str() : nullptr);
    c_.flags |= f;
    return r;
  }

  void missing(const Word& w) {
    PutInG4(kPhraseSetMissing, w.o.c_str());
    fallback();
  }

  void stress_word() {
    const Word& word = words_[c_.at];
    const std::string& W = word.w;
    // A phrase that opens with a blank or a comma has an empty first word that just holds the
    // separator.
    if (W.empty()) return;
    if (W.size() > kWordMax) return append(word.o);
    const bool marked = has_grave(W) || has_apostrophe(W);
    if (c_.mode == 1 && !marked && stage_one()) return;
    // The two context stages and late_clitic_stage run in both modes. The first two say through
    // reduce whether their form is respelled; the form of late_clitic_stage is written as it is.
    if (Written r = clitic_stage(c_); r.done) return append(r.reduce ? reduced(r.form) : r.form);
    if (Written r = context_stage(c_); r.done) return append(r.reduce ? reduced(r.form) : r.form);
    if (Written r = late_clitic_stage(c_); r.done) return append(r.form);
    if (c_.mode == 1)
      if (Written r = class_stage(c_); r.done) return append(reduced(r.form));
    // From here on key may turn into another spelling while W keeps the word as given; later
    // checks use one or the other on purpose, so they are not interchangeable.
    std::string key = W;
    if (c_.mode == 1 && !ascii_latin.has(W[0]) && !has_grave(W)) {
      if (apostrophes(key)) return;
    }
    // Runs before the stress sets, so a replaced spelling is what gets looked up there.
    if (replacement(key)) return;
    if (c_.mode == 1 && stress_set_stage(key)) return;
    if (c_.mode == 1) {
      // po_nai returns a pointer past the prefix. For по-твърди, п`о- is written at once, key
      // becomes твърди and kComparatives gives тв`ърди; a rest that is not listed goes on to
      // remaining(). A prefixed word therefore skips listed_forms.
      const char* rest = po_nai(key.c_str());
      if (rest != key.c_str() && *rest) {
        append(std::strncmp(key.c_str(), "по-"_cp.data(), 3) == 0 ? "п`о-"_cp.data() : "н`ай-"_cp.data());
        key = rest;
        for (const Comparative& cmp : kComparatives)
          if (is(key, cmp.rest)) return append_reduced(std::string(cmp.form));
      } else if (listed_forms(key)) {
        return;
      }
    }
    // In mode 0 a Latin word falls to remaining() instead, which writes it without a search for
    // its stress.
    if (c_.mode == 1 && ascii_latin.has(W[0])) return latin();
    remaining(key);
  }

  // Stage 1: a one-word context entry.
  bool stage_one() {
    const std::string key = "1" + c_.U();
    const WordPair* e = nullptr;
    // The first row that has the key decides, even if its value turns out empty; the later rows
    // are not asked then.
    for (int row : {rows::b_str_concat, rows::b_str_concat_ERR, rows::b_S_log_conc})
      if ((e = find_in_b(row, key.c_str()))) break;
    if (!e || !e->value || !e->value[0]) return false;
    const std::string v = e->value.get();
    const char d = v[0];
    const size_t after = c_.following();
    const bool digit = d >= '0' && d <= '9';
    // A leading digit limits where the entry holds: 0 at the first word, 1 and 2 at the last, 3
    // with at most one word after, 4 with at most two. An entry with 3 and two words following is
    // refused, as are digits 5 to 9 everywhere. Without a digit there is no limit.
    const bool use = !digit || (c_.first() && d == '0') || (d == '2' && after == 0) || (d == '3' && after <= 1) ||
                     (d == '4' && after <= 2) || (d == '1' && after == 0);
    if (!use) return false;
    std::string f = digit ? v.substr(1) : v;
    if (!f.empty() && f[0] == '@') f.erase(0, 1);
    // Apostrophes stay only beside a grave; a form with apostrophes alone is written bare.
    if (!has_grave(f)) std::erase(f, '\'');
    append_reduced(f);
    return true;
  }

  // Stage 5: words written with an apostrophe. true when W was written.
  bool apostrophes(std::string& key) {
    const std::string& W = c_.W();
    if (W == "д'а"_cp) {
      append("д'Ъ"_cp.data());
      return true;
    }
    // A preferred form that is also in the drop-stress list becomes the key without its marks, and
    // the later stages go on with it.
    if (const char* v = b_value(rows::b_S3_prefer, W); v && is_in_fixed_drop_stress(v)) {
      key = unmarked(v);
      return false;
    }
    // The typographic apostrophe becomes a plain one in key alone; W keeps the old byte, so later
    // look-ups by W still see it.
    if (W.find(kApos92) != std::string::npos) {
      std::replace(key.begin(), key.end(), kApos92, '\'');
      return false;
    }
    if (!has_apostrophe(W)) return false;
    const std::string bare = unmarked(W);
    if (is_in_fixed_without_stress(bare.c_str()) || is_in_fixed_drop_stress(bare.c_str())) {
      append(bare);
      return true;
    }
    // One syllable needs no mark to place its stress, so the bare key goes on to the later stages.
    if (get_ct_stress(bare.c_str()) == 1) {
      key = bare;
      return false;
    }
    // In a word that neither table knows, the first apostrophe is taken as the main stress: г'ора
    // would become г`ора. A known word keeps its key for the look-ups that follow.
    if (!in_b(rows::b_bulgarian, W) && !is_in_stress_sets(W.c_str())) {
      std::string f = W;
      f[f.find('\'')] = '`';
      append(f);
      return true;
    }
    return false;
  }

  // Stage 6: the speech replacements.
  bool replacement(std::string& key) {
    const std::string& W = c_.W();
    const std::string& O = c_.O();
    // The comparison with O is exact, case and dot included, so Кап. is exempt here while кап. can
    // still be replaced.
    if (W == "й"_cp || O == "Хил."_cp || O == "Кап."_cp || O == "Кор."_cp) return false;
    const char* v = b_value(rows::b_audio_replace, W);
    if (!v) return false;
    const std::string value = v;
    // A marked value is final. For hyphenated words and those that contain горк it is also reduced
    // against the neighbours.
    if (has_grave(value)) {
      if (W.find('-') != std::string::npos || W.find("горк"_cp) != std::string::npos)
        append_reduced(value);
      else
        append(value);
      return true;
    }
    if (is_in_fixed_without_stress(W.c_str())) {
      append(value);
      return true;
    }
    // A value of several words is stressed as a phrase of its own in mode 1. A value that contains
    // its own key can lead back here, so the table has to avoid such entries.
    if (value.find(' ') != std::string::npos) {
      append(nested(value, 1, false));
      return true;
    }
    // An unmarked single word is not written yet; it becomes the key, and the next stages look for
    // its stress.
    key = value;
    return false;
  }

  // Stage 7: the stress sets.
  bool stress_set_stage(const std::string& key) {
    const std::string& W = c_.W();
    // Words with a preferred form are left to listed_forms, which puts that form in place and can
    // raise the flag for it.
    if (in_b(rows::b_S3_prefer, W)) return false;
    const WordPair* e = is_in_stress_sets(key.c_str());
    if (!e) return false;
    if (!e->value || !e->value[0]) {
      box("Missing comment! %s", "Missing comment! " + key);
      return false;
    }
    const std::string v = e->value.get();
    // Hyphenated values are stressed part by part: nested() turns the hyphens into blanks, mode 0
    // keeps the given marks, and the blanks are turned back afterwards. Drawn-out forms are
    // written whole, since splitting would treat their single vowels as words.
    if (has_grave(v) && W.find('-') != std::string::npos) {
      if (ends_with(v, "аа"_cp) || ends_with(v, "-а"_cp) || interjection(W)) {
        append(v);
      } else {
        std::string r = nested(v, 0, true);
        std::replace(r.begin(), r.end(), ' ', '-');
        append(r);
      }
      return true;
    }
    if (has_grave(v)) {
      append_reduced(v);
      return true;
    }
    // A value with no mark is reported unless the word is listed as unstressed, and it is written
    // either way.
    if (!has_apostrophe(v) && !is_in_fixed_without_stress(W.c_str()))
      box("Missing stress! If correct, add the word (not the comment) to gl_fixed_without_stress!\r\n\r\n%s %s",
          "Missing stress! If correct, add the word (not the comment) to gl_fixed_without_stress!\r\n\r\n" + W +
              " " + v);
    append(v);
    return true;
  }

  // Stage 8 without comparatives: older forms, preferred forms and the
  // listed spoken forms.
  bool listed_forms(std::string& key) {
    const std::string& W = c_.W();
    // The look-ups build on one another: a preferred form replaces an old form, and the reduction
    // table is then asked for the key that results.
    if (const char* v = b_value(rows::b_audio_replace_old_forms, W)) key = v;
    if (const char* v = b_value(rows::b_S3_prefer, W)) {
      key = v;
      if (!in_b(rows::b_S3_skip, W)) c_.flags |= kPhrasePrefer;
    }
    if (const char* v = b_value(rows::b_audio_reduction, key)) {
      append_reduced(v);
      return true;
    }
    return false;
  }

  // Stage 9: a word in Latin letters.
  void latin() {
    const Word& word = words_[c_.at];
    const std::string& W = word.w;
    // The whole word, possessive ending included, is looked up first. The first row with a value
    // settles it: a marked value is written, an unmarked one ends the loop and leaves the word to
    // the transcription.
    for (int row : {rows::b_audio_replace_eng, rows::b_audio_replace_latin, rows::b_S_log, rows::b_S_log2}) {
      const char* v = b_value(row, W);
      if (!v) continue;
      std::string s = v;
      if (!has_grave(s) && !has_apostrophe(s)) break;
      if (!has_grave(s)) std::erase(s, '\'');
      return append(s);
    }
    std::string t = W;
    bool possessive = false;
    // Both the plain apostrophe and the byte 0x92 count. The ending is cut for the look-ups and
    // comes back as с, so bob's is looked up as bob and с is added to what is found. A bare ending
    // is not cut.
    for (std::string_view e : {std::string_view("'s"), std::string_view("\x92s")})
      if (t.size() > e.size() && ends_with(t, e)) {
        t.resize(t.size() - e.size());
        possessive = true;
        break;
      }
    const std::string s_tail = possessive ? std::string("с"_cp) : std::string();
    char transcription[kTranscriptionSize] = {};
    // A transcription outranks the name sets. If its transliteration comes out empty, that is
    // reported and the name sets are tried.
    if (GetTranscriptionFirstOnly(t.c_str(), transcription) == 1) {
      std::string r;
      transcription_to_bg_translit(transcription, r);
      if (r.empty()) {
        box("Missing translit! %s", "Missing translit! " + t);
      } else {
        return append(r + s_tail);
      }
    }
    for (int row : kNameSets) {
      const WordPair* e = find_in_c(row, t.c_str());
      if (!e || !e->value || !e->value[0]) continue;
      std::string cyr = e->value.get();
      // The Cyrillic name can get its stress in three ways, in this order: a marked stress-set
      // value, the preferred stress if it has a proper-name reading, or its one syllable. If none
      // applies, the break below still ends the search through the name sets.
      const WordPair* set = is_in_stress_sets(cyr.c_str());
      if (set) {
        if (!set->value || !set->value[0]) {
          box("ZZ Missing comment! %s", "ZZ Missing comment! " + cyr);
        } else if (has_grave(set->value.get()) || has_apostrophe(set->value.get())) {
          return append(std::string(set->value.get()) + s_tail);
        }
      }
      if (some_analysis(cyr, [](const Analysis& a) { return ascii_proper[a.type] != 0; })) {
        char pref[kPreferredStressSize] = {};
        get_preferred_stress(cyr.c_str(), pref);
        if (has_grave(pref)) return append(pref + s_tail);
      }
      if (get_ct_stress(cyr.c_str()) == 1) {
        add_stress(cyr, 1);
        return append(reduced(cyr) + s_tail);
      }
      break;
    }
    // A second pass over the same rows, now with the possessive ending cut and with unmarked
    // values accepted.
    for (int row : {rows::b_audio_replace_eng, rows::b_audio_replace_latin, rows::b_S_log, rows::b_S_log2})
      if (const char* v = b_value(row, t)) return append(v + s_tail);
    std::string r;
    latin_to_bg_translit(t.c_str(), r);
    if (r.empty()) {
      append(word.o);
      return missing(word);
    }
    if (!has_grave(r)) {
      const int n = guess_stress_from_suggestion(r.c_str());
      // When no stress can be placed because the text has no vowel, a stressed ъ is added at the
      // end so that the word can be said.
      if (add_stress(r, n) != 1 && !HasCyrrilicVowel(r.c_str())) r += "`ъ"_cp;
    }
    append(r + s_tail);
    missing(word);
  }

  // The key as written in the phrase (case kept): its first occurrence in
  // the word without regard to case, so that the rest after "по-" is the
  // rest; the key itself when the word does not hold it (a replacement).
  std::string as_written(const std::string& key) {
    const std::string& o = words_[c_.at].o;
    const size_t at = cp1251::ifind(o, key);
    return at == std::string::npos ? key : o.substr(at, key.size());
  }

  // Stage 10: everything else.
  void remaining(std::string key) {
    const Word& word = words_[c_.at];
    char fixed[kStressWordSize] = {};
    fix_russian_charecters(key.c_str(), fixed);
    key = fixed;
    if (key.empty()) return;
    // A nested value ends where the outer phrase goes on, so its last word is reduced against
    // word_after.
    const bool last_mode0 = c_.mode == 0 && c_.last();
    const std::string next = last_mode0 && c_.word_after ? std::string(c_.word_after) : c_.N(1);
    // These need no search for a stress: marked keys, text in mode 0, the prepositions в and с,
    // and words listed as unstressed.
    if (has_grave(key) || c_.mode == 0 || key == "в"_cp || key == "с"_cp ||
        is_in_fixed_without_stress(key.c_str())) {
      // The phrase у дом`а is kept from reduction.
      if (is(c_.P(1), "у"_cp) && key == "дом`а"_cp) return append(key);
      return append(reduced(key, &next));
    }
    char form[kStressWordSize] = {};
    if (get_stress_from_nonlemma(key.c_str(), form) == 1) {
      if (has_grave(form)) {
        const std::string& W = c_.W();
        // Single letters and drawn-out words are written unreduced, unless one of their readings
        // has the type code 1e.
        const bool keep = W.size() == 1 || ends_with(W, "аа"_cp) || ends_with(W, "-а"_cp) || interjection(W);
        const bool type_1e = some_analysis(W, [](const Analysis& a) { return std::strcmp(kTypeCodes[size_t(a.type)], "1e") == 0; });
        if (keep && !type_1e) return append(form);
        return append(reduced(form));
      }
      // The word was recognised but its form came back without a grave, so a marked stress-set
      // value is tried before guessing.
      if (const WordPair* e = is_in_stress_sets(key.c_str())) {
        if (e->value.get() && (has_grave(e->value.get()) || has_apostrophe(e->value.get()))) return append(e->value.get());
        box("Missing stress! %s", std::string("Missing stress! ") + (e->value.get() ? e->value.get() : ""));
        return;
      }
      // The guess works on the spelling with its case. A guessed word and one that could not be
      // guessed go into separate sets, and both count as a fall-back.
      std::string w = as_written(key);
      if (std::string g; guess_stress_from_suggestion_outer(w.c_str(), g) == 1) {
        PutInG4(kPhraseSetGuessed, g.c_str());
        append(g);
        return fallback();
      }
      PutInG4(kPhraseSetNoGuess, w.c_str());
      append(w);
      return fallback();
    }
    // Asked again because key can differ from the one stress_set_stage saw: a prefix may have been
    // cut off or an older form replaced.
    if (const WordPair* e = is_in_stress_sets(key.c_str())) {
      if (!e->value || !e->value[0]) return box("Missing comment! %s", "Missing comment! " + key);
      if (has_grave(e->value.get())) {
        std::string v = e->value.get();
        return append(nested(v, 0, true));
      }
      if (has_apostrophe(e->value.get())) return append(e->value.get());
      return box("Missing stress! %s", std::string("Missing stress! ") + e->value.get());
    }
    if (key.find('-') != std::string::npos) {
      std::string f;
      // Tried in this order, stopping at the first that succeeds. If none does and the key has
      // dots, the parts are tried again without them, and a last failure puts the stress on the
      // first syllable. A key without dots is written unmarked. The word is reported on each of
      // these paths.
      if (get_multihyphens_stress(key.c_str(), &f) == 1 || get_stutter_stress(key.c_str(), &f) == 1 ||
          hyphenated_parts_with_stress(key.c_str(), f, 1, 0, 1) == 1) {
        append(reduced(f));
      } else if (key.find('.') != std::string::npos) {
        std::string k = key;
        std::erase(k, '.');
        if (hyphenated_parts_with_stress(k.c_str(), f, 1, 0, 1) != 1) {
          f = k;
          add_stress(f, 1);
        }
        append(reduced(f));
      } else {
        append(reduced(key));
      }
      return missing(word);
    }
    // A word of this row that got this far is written without a mark and reported, not guessed.
    if (in_b(rows::b_bulgarian, key)) {
      append(key);
      return missing(word);
    }
    const int syllables = get_ct_stress(key.c_str());
    std::string f;
    // With one syllable the place of the stress is certain, so nothing is reported or flagged.
    if (syllables == 1) {
      f = key;
      add_stress(f, 1);
      return append(reduced(f));
    }
    if (syllables >= 2) {
      std::string ending;
      // A foreign suffix gives the stress if it can; otherwise the syllable is guessed. For a word
      // that begins with дьо the guess is overruled by the last syllable: with three syllables n
      // becomes 3.
      if (has_foreign_suffix(key.c_str(), &ending) == 1)
        make_word_with_foreign_siffix_with_stress(key.c_str(), ending.c_str(), f);
      if (f.empty()) {
        f = key;
        int n = guess_stress_from_suggestion(key.c_str());
        if (key.rfind("дьо"_cp, 0) == 0) n = syllables;
        if (add_stress(f, n) != 1) box("DDD", "DDD");
      }
      f = reduced(f);
    } else {
      f = spelt_out(key);
      if (f.empty()) {
        append(key);
        return missing(word);
      }
    }
    std::string shown = f;
    // Edits the buffer of the copy in place to follow the case of the written word, so the text
    // must keep its length. The set entry below pairs the written word with this spoken form.
    capitalize_suggestion3(word.o.c_str(), shown.data());
    PutInG4(kPhraseSetSpelt, (word.o + "_" + shown).c_str());
    c_.flags |= kPhraseGuessed;
    append(shown);
    missing(word);
  }

  // A word without vowels said letter by letter.
  std::string spelt_out(const std::string& key) {
    // Before век or в these numerals are read as ordinals instead of letter by letter.
    if (one_of(c_.N(1), {"век"_cp, "в"_cp})) {
      if (key == "хх"_cp) return std::string("дв`айсти"_cp);
      if (key == "ххi"_cp || key == "ххі"_cp) return std::string("дв`айсетип`ърви"_cp);
    }
    // The first and the last consonant get a stressed ъ, those between them a plain one: бдс
    // becomes б`ъдъс`ъ. A lone consonant is both first and last and gets one mark.
    size_t first = std::string::npos, last = std::string::npos;
    for (size_t k = 0; k < key.size(); ++k)
      if (ascii_cyrillic_conson.has(key[k])) {
        if (first == std::string::npos) first = k;
        last = k;
      }
    std::string out;
    for (size_t k = 0; k < key.size(); ++k) {
      const char ch = key[k];
      if (ascii_cyrillic_conson.has(ch)) {
        out += ch;
        out += k == first || k == last ? "`ъ"_cp : "ъ"_cp;
      } else {
        out += bulgarian_digit_name(ch);
      }
    }
    return out;
  }

  std::vector<Word>& words_;
  Context c_;
  std::string out_;
  // Stays npos when no word needed a fall-back, and then no line goes to the missing-words file.
  size_t fallback_end_ = std::string::npos;
};

// Words: runs up to a blank, a comma or the end; the run of blanks and
// commas after a word is its separator.
std::vector<Word> split(const std::string& copy, const std::string& original) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < copy.size()) {
    size_t start = i;
    while (i < copy.size() && copy[i] != ' ' && copy[i] != ',') ++i;
    Word w;
    w.w = copy.substr(start, i - start);
    // Both strings are cut at the same offsets, so they must have equal length; lowering the case
    // and changing underscores replace one byte by one byte.
    w.o = original.substr(start, i - start);
    w.u = unmarked(w.w);
    size_t s = i;
    while (i < copy.size() && (copy[i] == ' ' || copy[i] == ',')) ++i;
    w.sep = copy.substr(s, i - s);
    if (w.w.empty() && !words.empty()) {
      words.back().sep += w.sep;
      continue;
    }
    words.push_back(std::move(w));
  }
  return words;
}

// Each occurrence of a pattern has its byte at `at` replaced by `by`,
// matched in a lower-cased copy.
void join_in_copy(std::string& out, std::initializer_list<std::string_view> patterns, char by) {
  std::string low = out;
  cp1251::lower_in_place(low);
  for (std::string_view p : patterns)
    for (size_t at = low.find(p); at != std::string::npos; at = low.find(p, at + 1)) {
      // The replaced byte is the second of the pattern, so л и becomes лли. The lowered copy is
      // kept in step, and later patterns see the change.
      out[at + 1] = by;
      low[at + 1] = cp1251::to_lower(by);
    }
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // Goes on after the inserted text, so a replacement that contains the pattern is not replaced
  // again. The pattern must not be empty.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

void old_voice(std::string& out, int mode) {
  join_in_copy(out, {"р р"_cp, "р-р"_cp}, "р"_cp[0]);
  // The longer phrase goes first; otherwise the rule for и `ас would turn it into и `яс съм. The
  // extra blank stands where the dropped letter was, and remove_extra_spaces runs later.
  replace_all(out, " и `ас съм"_cp, " и `я  съм"_cp);
  replace_all(out, " и `ас"_cp, " и `яс"_cp);
  replace_all(out, " и `аз"_cp, " и `яз"_cp);
  // At the start of the text there is no leading blank to match, so the same changes are made
  // there by prefix, again with the longer phrases first.
  for (auto [from, to] : {std::pair{"и `ас съм"_cp, "и `я  съм"_cp}, std::pair{"И `ас съм"_cp, "И `я  съм"_cp},
                          std::pair{"и `ас"_cp, "и `яс"_cp}, std::pair{"И `ас"_cp, "И `яс"_cp},
                          std::pair{"и `аз"_cp, "и `яз"_cp}, std::pair{"И `аз"_cp, "И `яз"_cp}})
    if (out.compare(0, from.size(), from) == 0) {
      out.replace(0, from.size(), to);
      break;
    }
  // Turns у before a stressed е into о, unless the у carries a mark of its own.
  for (auto [from, to] : {std::pair{"у`е"_cp, "о`е"_cp}, std::pair{"У`е"_cp, "О`е"_cp}, std::pair{"У`Е"_cp, "О`Е"_cp}})
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 1))
      if (at == 0 || (out[at - 1] != '`' && out[at - 1] != '\'')) out.replace(at, from.size(), to);
  std::string buf = out;
  // remove_extra_spaces edits a C string in place, so the buffer gets a terminator and the result
  // is read back up to the new end.
  buf.push_back('\0');
  remove_extra_spaces(buf.data());
  out = buf.c_str();
  if (mode == 1) {
    // Finds the last two vowels, and if both have a grave, weakens the last one to an apostrophe:
    // дом`а `е ends as дом`а 'е.
    long last = -1, before = -1;
    for (long k = long(out.size()) - 1; k >= 0; --k)
      if (ascii_cyrillic_vowel_stress.has(out[size_t(k)])) {
        if (last < 0) last = k;
        else {
          before = k;
          break;
        }
      }
    if (last > 0 && before > 0 && out[size_t(last - 1)] == '`' && out[size_t(before - 1)] == '`')
      out[size_t(last - 1)] = '\'';
  }
}

// The text bounded by the output limit: cut after its last whole word.
void bound(std::string& out) {
  if (out.size() <= kPhraseOutMax) return;
  // Room is kept for the mark, so the result stays within the limit. With a limit of 100 and a
  // mark of 3 bytes, the cut falls at the last blank at or before offset 97, or at 97 if there is
  // none.
  size_t keep = kPhraseOutMax - kPhraseCutMark.size();
  const size_t blank = out.rfind(' ', keep);
  if (blank != std::string::npos && blank > 0) keep = blank;
  out.resize(keep);
  out += kPhraseCutMark;
}

void write_wide(std::FILE* f, const std::string& text) {
  if (!f) return;
  const std::u16string w = cp1251::to_utf16(text);
  std::string bytes;
  for (char16_t u : w) {
    // High byte first, whatever the byte order of the machine: а, U+0430, is written as 04 30.
    bytes += char(u >> 8);
    bytes += char(u & 0xFF);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
}

void write_dictionaries(int index, const std::string& stressed, const std::string& final_form,
                        const std::string& missing) {
  PhraseDictionaries& d = gl_phrase_dictionaries;
  // The offset gives five digits for indexes 0 to 89999.
  const std::string number = std::to_string(index + 10000);
  write_wide(d.custom_new_wide, number + "\t" + stressed + "\r\n");
  if (d.dictionary_tsv) {
    // This file alone is UTF-8, has its blanks removed and is flushed after each line.
    std::string s = stressed;
    std::erase(s, ' ');
    const std::string line = number + "\t" + cp1251::to_utf8(s) + "\n";
    std::fwrite(line.data(), 1, line.size(), d.dictionary_tsv);
    std::fflush(d.dictionary_tsv);
  }
  auto ansi = [](std::FILE* f, const std::string& line) {
    if (f) std::fwrite(line.data(), 1, line.size(), f);
  };
  // The numbers start over after 20000 entries: index 19999 gives 29999 and index 20000 gives
  // 10000 again.
  ansi(d.custom_ansi_split, std::to_string(index % 20000 + 10000) + "\t" + final_form + "\r\n");
  ansi(d.custom_ansi, number + "\t" + final_form + "\r\n");
  write_wide(d.custom_wide, number + "\t" + final_form + "\r\n");
  write_wide(d.custom_clean_wide, final_form + "\r\n");
  if (!missing.empty()) ansi(d.custom_missing, number + "\t" + missing + "\r\n");
}

}  // namespace

// Writes the stressed phrase to out and returns the flags raised on the way, those of nested calls
// included. A ready text skips the word stages but still gets the joins and the bound. An index of
// -1 writes no dictionary lines and keeps the dots.
int put_stress_on_phrase(const char* phrase, const char* ready, std::string& out, int index, int mode,
                         const char* word_after) {
  out.clear();
  std::string source = phrase ? phrase : "";
  // The phrase is replaced as a whole just for a value with a blank in it; a one-word value is
  // left to the replacement stage, which has its own exceptions.
  if (const char* v = phrase::b_value(rows::b_audio_replace, source); v && std::strchr(v, ' ')) source = v;
  std::string copy = source;
  cp1251::lower_in_place(copy);
  std::replace(copy.begin(), copy.end(), '_', ' ');
  std::replace(source.begin(), source.end(), '_', ' ');
  const bool has_ready = ready && ready[0];
  const bool write_lines = index != -1 && !has_ready;
  // A lone е or и is stressed here and bypasses the stages; within a longer phrase both go through
  // them.
  if (copy == "е"_cp || copy == "и"_cp) {
    out = "`" + copy;
    if (write_lines) write_dictionaries(index, out, out, {});
    return 0;
  }
  int flags = 0;
  std::string missing;
  if (has_ready) {
    out = ready;
  } else {
    std::vector<Word> words = split(copy, source);
    Phrase p(words, mode, word_after);
    out = p.run();
    flags = p.flags();
    // Cut before dots are removed and letters joined, because fallback_end counts bytes of the raw
    // output.
    if (p.fallback_end() != std::string::npos) missing = out.substr(0, p.fallback_end());
  }
  if (index != -1) {
    // A phrase of dots alone would leave an empty text, so an underscore takes its place.
    std::erase(out, '.');
    if (out.empty()) out = "_";
  }
  // A л at the end of a word takes the place of the blank or hyphen when л, и, е, я or й follows,
  // so the two words run together.
  join_in_copy(out,
               {"л л"_cp, "л-л"_cp, "л и"_cp, "л `и"_cp, "л-`и"_cp, "л-и"_cp, "л е"_cp, "л `е"_cp, "л-е"_cp,
                "л-`е"_cp, "л я"_cp, "л `я"_cp, "л-я"_cp, "л-`я"_cp, "л й"_cp, "л-й"_cp},
               "л"_cp[0]);
  // Two versions are carried on: plain without the old_voice changes, out with them. The
  // dictionary lines get both, and gl_OLD_ILVR decides which one the caller receives.
  std::string plain = out;
  old_voice(out, mode);
  bound(plain);
  bound(out);
  bound(missing);
  if (write_lines) write_dictionaries(index, plain, out, missing);
  if (!gl_OLD_ILVR) out = plain;
  return flags;
}

}  // namespace wb
