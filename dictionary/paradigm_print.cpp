/*
 * Builds the inflected forms of Bulgarian lemmas from the ending tables in bgtype_ar and writes
 * them to panes, a buffer or the clipboard. PrintTypeFormsToRe prints the coloured table with
 * stress, ranks and notes; PrintBgTypeAuto finds the types of a form and calls it for them. The
 * plain lists share form_list, PrintBgType2 pairs the forms of two lemmas slot by slot, and
 * PrintWordParts looks for known words at both ends of a word. valid_type must run before
 * bgtype_ar is indexed, since it loads the table and checks the row. The form list commands
 * overwrite global panes they also read, so input is fetched first.
 */
#include "dictionary/paradigm_print.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/print_stress_setname.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "stress/stressed_queries.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict.h"
#include "spelling/suggestion_helpers.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"

namespace wb {

namespace {

namespace col = paradigm_colour;
namespace p = platform;

// Lists of the store the printers read.
namespace row {
constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int b_bulgarian_corpus = list_tables::b_list_row("b_bulgarian_corpus");
constexpr int b_bulgarian_risk = list_tables::b_list_row("b_bulgarian_risk");
constexpr int b_stress_file3 = list_tables::b_list_row("b_stress_file3");
constexpr int b_stress_file32 = list_tables::b_list_row("b_stress_file32");
constexpr int b_bulgarian_n = list_tables::b_list_row("b_bulgarian_n");
constexpr int b_bulgarian_nolam = list_tables::b_list_row("b_bulgarian_nolam");
constexpr int b_bulgarian_english = list_tables::b_list_row("b_bulgarian_english");
// These two are plain row numbers, so they must follow any change in the order of m_glob.
constexpr int wl_english = 0;   // m_glob
constexpr int wl_english2 = 2;  // m_glob
}  // namespace row

// Both bits are in the mask, so a piece put without bold also clears any bold it would take over
// from the text before it.
constexpr std::uint32_t kMask = p::CFM_COLOR | p::CFM_BOLD;
constexpr size_t kLemmaMax = 127;  // bytes of a lemma used for list keys
constexpr size_t kTypeCodeMax = 63;

bool has_entries(int b) { return b_glob[size_t(b)].count > 0; }
// A list without entries is not searched and counts as having no match.
const WordPair* in_b(int b, const std::string& key) {
  return has_entries(b) ? find_in_b(b, key.c_str()) : nullptr;
}

std::u16string w16(std::string_view a) { return cp1251::to_utf16(a); }

// ------------------------------------------------------------ pane writing

// Appends text at the end of a pane and colours it.
class PaneWriter {
 public:
  explicit PaneWriter(Pane pane) : pane_(pane) {}

  // Coloured piece; returns where it starts.
  long put(std::u16string_view text, COLORREF colour, bool bold = false) {
    // plain() returns the end offset from before the text was added, which is where the colour
    // range starts. The range length is counted in UTF-16 units.
    long start = plain(text);
    if (!text.empty())
      ColorRangeOn(pane_, start, start + long(text.size()), kMask, colour,
                   bold ? std::uint32_t(p::CFE_BOLD) : 0u);
    return start;
  }
  long put(std::string_view text, COLORREF colour, bool bold = false) {
    return put(w16(text), colour, bold);
  }
  // A piece without a colour of its own.
  long plain(std::u16string_view text) {
    long start = GetReEndOffset(pane_);
    if (!text.empty()) {
      // The view need not end in a zero, so it is copied to a string that does.
      std::u16string t(text);
      WordbenchShowMessageW(pane_, t.c_str(), 0);
    }
    return start;
  }
  long plain(std::string_view text) { return plain(w16(text)); }
  void breaks(std::uint8_t n) { WordbenchShowMessageW(pane_, u"", n); }

 private:
  Pane pane_;
};

// ------------------------------------------------------------ type data

bool valid_type(int type_id) {
  // Loads the table on demand, so after a true result the caller may index bgtype_ar directly. A
  // row without endings is refused too.
  ensure_bgtype_ar();
  return type_id >= 0 && type_id < kTypeCount && bgtype_ar[size_t(type_id)].endings;
}

// The stem of a lemma and the letter that fills an ending's '?'.
struct Stem {
  std::string stem;
  // -1 means no letter; the '?' of an ending then stays as it is.
  int alt_letter = -1;
};

Stem make_stem(std::string_view lemma, const InflectionType& t) {
  Stem s;
  size_t len = lemma.size();
  // alt counts from the end of the lemma: with 5 letters and alt 2 it picks lemma[3]. The cast to
  // uint8_t matters, because "я" is 0xFF in Windows-1251 and as a signed char would equal -1, the
  // value for no letter.
  if (t.alt > 0 && len >= size_t(t.alt)) s.alt_letter = uint8_t(lemma[len - size_t(t.alt)]);
  // cut is the number of letters taken off the end: 5 letters with cut 2 keep 3. A cut as long as
  // the lemma or longer leaves an empty stem, and the ending then makes up the whole form.
  size_t keep = t.cut > 0 ? (len > size_t(t.cut) ? len - size_t(t.cut) : 0) : len;
  s.stem = std::string(lemma.substr(0, keep));
  return s;
}

// The slot's ending (1251) with its first '?' filled.
std::string ending_of(const InflectionType& t, int i, int alt_letter) {
  // A null ending counts as empty, so the form is the bare stem; a slot without a form is marked
  // by "-" instead, see is_none.
  std::string e = t.endings[i].ending_a ? t.endings[i].ending_a : "";
  if (t.alt != 0 && alt_letter >= 0) {
    size_t q = e.find('?');
    if (q != std::string::npos) e[q] = char(alt_letter);
  }
  return e;
}

bool is_none(const InflectionType& t, int i) {
  return t.endings[i].ending_a && std::strcmp(t.endings[i].ending_a, "-") == 0;
}

// The slot label by part of speech; "  - ??" past the end of a table.
template <size_t N>
std::u16string label_from(const std::array<const char16_t*, N>& table, int i) {
  if (i < 0 || size_t(i) >= N || !table[size_t(i)]) return u"  - ??";
  return std::u16string(u"  - ") + table[size_t(i)];
}

// The part of speech is compared as UTF-16 because the pos_ constants are wide. One that matches
// none of them gets a bare dash.
std::u16string slot_label(std::string_view pos, int i) {
  const std::u16string p = w16(pos);
  if (p == pos_nmW) return label_from(formlabel_nm, i);
  if (p == pos_nfW) return label_from(formlabel_nf, i);
  if (p == pos_nnW) return label_from(formlabel_nn, i);
  if (p == pos_vW) return label_from(formlabel_v, i);
  if (p == pos_adjW || p == pos_toponymW || p == pos_toponymW2) return label_from(formlabel_adj, i);
  return u"  - ";
}

// Gives the index of the heading whose group starts at slot i, or -1 when no group starts there.
int verb_heading(int i) {
  for (size_t j = 0; j < vremeW_first_slot.size(); ++j)
    if (vremeW_first_slot[j] == i) return int(j);
  return -1;
}

// The rank text of a form: its b_bulgarian value; for a form b_bulgarian
// lacks, 5000 minus its corpus count ("4999" without a count).
std::string rank_text(const std::string& form) {
  // An entry without a value gives an empty text, which the paradigm table prints in the same way
  // as a form found in neither list.
  if (const WordPair* b = find_in_b(row::b_bulgarian, form.c_str()))
    return b->value.get() ? b->value.get() : "";
  // A corpus count of 120 gives 4880, so a more frequent form gets a smaller rank number.
  if (const WordPair* c = in_b(row::b_bulgarian_corpus, form))
    return c->value ? std::to_string(5000L - std::atol(c->value)) : "4999";
  return "";
}

// Drops n characters from the end (all when there are fewer).
std::string drop_last(const std::string& s, size_t n) {
  return s.substr(0, s.size() > n ? s.size() - n : 0);
}

// The printed pieces of one form with its stress.
struct PrintedForm {
  std::string stem, ending;
  std::string kept;  // stressed form for the spoken-spelling note
};

// Stress of the citation slot from the lemma-stress lists.
PrintedForm citation_form(const std::string& lemma, const std::string& key, const Stem& st,
                          int stem_vowels, const InflectionType& t, std::string ending) {
  // The starting value is the unstressed split with the lemma as kept; it is returned unchanged
  // when neither list has a value for the key.
  PrintedForm f{st.stem, ending, lemma};
  const WordPair* e = find_in_b(row::b_stress_file3, key.c_str());
  // b_stress_file32 is asked only when b_stress_file3 lacks the key, so the first list wins.
  if (!e) e = in_b(row::b_stress_file32, key);
  if (!e || !e->value) return f;
  std::string S = e->value.get();
  // The stress is counted in vowels from the start of the word, so taking off the stem's vowels
  // gives its place within the ending. Stress on vowel 3 after a stem of 2 vowels gives 1, the
  // first vowel of the ending; 0 or less means the stem is stressed.
  int s = get_last_stress(S.c_str()) - stem_vowels;
  if (s > 0) {
    // The mark takes a byte of its own and here lies in the part cut off, hence one byte more than
    // cut. In the other branch it lies in the stem and must stay there.
    f.stem = drop_last(S, size_t(t.cut) + 1);
    // The ending is replaced only when add_stress reports 1; otherwise it is printed unmarked.
    if (add_stress(ending, s) == 1) f.ending = ending;
  } else {
    f.stem = drop_last(S, size_t(t.cut));
  }
  f.kept = S;
  return f;
}

// Stress of any other slot from the stress service.
PrintedForm slot_form(const std::u16string& citation16, const Stem& st, int type_id, int i,
                      std::string ending) {
  PrintedForm f{st.stem, ending, ""};
  char M[kStressWordSize];
  // A negative result leaves the form unstressed and kept empty, so no reduction note is asked
  // for.
  if (get_stress_from_lemma_type_and_suff(citation16.c_str(), M, type_id, i) < 0) return f;
  std::string m = M;
  // The inner difference is the number of vowels before the ending. With 4 vowels in the word, 1
  // in the ending and stress on the fourth, s is 4 - (4 - 1) = 1, so the ending carries the
  // stress.
  int s = get_last_stress(M) - (get_ct_stress(M) - get_ct_stress(ending.c_str()));
  if (s > 0) {
    // As in citation_form, the extra byte is the stress mark inside the dropped ending.
    f.stem = drop_last(m, ending.size() + 1);
    if (add_stress(ending, s) == 1) f.ending = ending;
  } else {
    f.stem = drop_last(m, ending.size());
  }
  f.kept = m;
  return f;
}

COLORREF translation_colour(const char* tr) {
  // A translation with a space in it is a phrase and turns green without a list look-up; a single
  // word is green or grey by the first list that has it.
  if (std::strchr(tr, ' ') || find_in_m(row::wl_english, tr)) return col::kGreen;
  if (find_in_m(row::wl_english2, tr)) return col::kGrey;
  return col::kSilver;
}

// ------------------------------------------------------------ verdicts

// The suggestion list of an unknown form (the verdict after " -> "), empty
// for a known form or a verdict without suggestions.
std::u16string suggestions_of(const std::string& form, uint8_t mode) {
  COLORREF colour = 0;
  uint8_t known = 0;
  get_lensug(form.c_str(), glSug, mode, &colour, nullptr, &known, nullptr, nullptr, nullptr);
  if (known || colour == gl_col_nosug) return {};
  // glSug is a shared buffer that the next verdict overwrites, so the wanted part is copied into a
  // string of its own before returning.
  std::string_view v(glSug);
  constexpr std::string_view kArrow = " -> ";
  if (!v.starts_with(kArrow)) return {};
  return w16(v.substr(kArrow.size()));
}

std::u16string without_splits(std::u16string list) {
  // The helper edits the characters in place and does not change the string's size. Building the
  // result from c_str() stops at the first zero and so gives the right length again; without_word
  // works the same way.
  list.push_back(0);
  remove_split_from_suggestionW(list.data());
  return std::u16string(list.c_str());
}

std::u16string without_word(std::u16string list, const std::u16string& word) {
  list.push_back(0);
  remove_word_from_suggestionW(list.data(), word.c_str());
  return std::u16string(list.c_str());
}

void drop_final_crlf(std::u16string& text) {
  if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
}

// PrintBgType's form list: every generated form of the lemma, one per line.
std::u16string form_list(const std::u16string& lemma16, uint8_t with_verdicts,
                         uint8_t keep_splits, int type_id, uint8_t verdict_mode) {
  std::u16string text;
  if (!valid_type(type_id)) return text;
  const InflectionType& t = bgtype_ar[size_t(type_id)];
  std::string lemma = cp1251::from_utf16(lemma16).substr(0, kLemmaMax);
  std::u16string code16 = w16(t.code ? t.code : "");
  bool first = true;
  for (int i = 0; i < t.suff_ct; ++i) {
    int flag = ending_flag(type_id, i);
    // Slots without a form and those flagged 1 or 2 are left out completely, unlike in the
    // paradigm table, which keeps a numbered line for every slot.
    if (is_none(t, i) || flag == 1 || flag == 2) continue;
    std::string form;
    if (!build_form(lemma, type_id, i, form)) continue;
    text += w16(form);
    if (with_verdicts) {
      std::u16string list = suggestions_of(form, verdict_mode);
      if (!keep_splits) list = without_splits(list);
      if (!list.empty()) text += u" " + list;
    } else if (first) {
      // The type code follows the first form actually written, not slot 0: if slot 0 is skipped,
      // the code stands after the form of the next usable slot.
      text += u" " + code16;
    }
    first = false;
    text += u"\r\n";
  }
  // Each form brought its own line end, so the last one is surplus.
  drop_final_crlf(text);
  return text;
}


// ------------------------------------------------------------ word parts

// Tails never listed as parts of a compound.
constexpr std::string_view kSkippedTails[] = {
    "аз"_cp,   "ли"_cp,   "на"_cp,  "не"_cp,   "се"_cp,   "си"_cp,     "ще"_cp,
    "наша"_cp, "нея"_cp,  "ням"_cp, "това"_cp, "тук"_cp,  "вица"_cp,   "сак"_cp,
    "сака"_cp, "дек"_cp,  "дано"_cp, "идат"_cp, "сова"_cp, "совата"_cp, "совите"_cp,
};

// The type put beside a tail's own type in the word-entry window.
struct RelatedType {
  // Codes are compared exactly, case included, and a code without a row is its own related type.
  std::string_view code, related;
};
constexpr RelatedType kRelatedTypes[] = {
    {"78t", "78"}, {"78n", "78"}, {"1a", "1f"},   {"7a", "7d"},  {"7b", "7d"},
    {"8a", "8e"},  {"14a", "14c"}, {"41a", "41"}, {"41b", "41"},
};

std::string related_type(const std::string& code) {
  for (const RelatedType& r : kRelatedTypes)
    if (code == r.code) return std::string(r.related);
  return code;
}

bool skipped_tail(std::string_view tail) {
  // The listed tails are matched without regard to case; a tail not among them is still skipped
  // when in_fixed_splitting knows it.
  for (std::string_view s : kSkippedTails)
    if (cp1251::icmp(tail, s) == 0) return true;
  return in_fixed_splitting(std::string(tail).c_str()) != 0;
}

std::string type_code_of(const std::string& word) {
  // The buffer starts empty, so an empty result tells the caller that no type was found.
  // PrintWordParts uses this as its test for a known word.
  char code[128] = "";
  GetFirstTypeSlab(word.c_str(), code);
  return code;
}

// The word-information line: violet up to its first "(", grey after.
void print_info_line(Pane pane, const std::string& word) {
  char line[kWordInfoLineSize] = "";
  word_PLUS_rank_PLUS_type_string(word.c_str(), line);
  // The end offset must be read before the line is added, or the colours would fall after it.
  long start = GetReEndOffset(pane);
  WordbenchShowMessage(pane, line, 1);
  long n = long(std::strlen(line));
  const char* paren = std::strchr(line, '(');
  // The position in the 1251 line serves as an offset in the pane, as one byte is one character
  // there. Without a "(" the whole line is violet and the grey range is left out.
  long split = paren ? long(paren - line) : n;
  ColorRangeOn(pane, start, start + split, kMask, col::kInfoViolet, 0);
  if (split < n) ColorRangeOn(pane, start + split, start + n, kMask, col::kGrey, 0);
}

}  // namespace

// ------------------------------------------------------------ paradigm table

void PrintTypeFormsToRe(const char16_t* lemma16, int type_id, const char* code, Pane pane) {
  if (!lemma16 || !valid_type(type_id)) return;
  const InflectionType& t = bgtype_ar[size_t(type_id)];
  const std::string code_a = code ? code : "";
  const std::u16string code16 = w16(code_a);
  const std::string lemma = cp1251::from_utf16(lemma16).substr(0, kLemmaMax);
  const Stem st = make_stem(lemma, t);
  const int stem_vowels = get_ct_stress(st.stem.c_str());
  const int k = get_first_valid_idsuff(uint16_t(type_id));
  // The citation form is the first valid slot's form; when no slot is valid, k is not below
  // suff_ct and the lemma stands in. The stress service is asked with this form, while the stress
  // lists are asked with key, the lemma and type code joined by "_".
  const std::string citation = k < t.suff_ct ? st.stem + ending_of(t, k, st.alt_letter) : lemma;
  const std::u16string citation16 = w16(citation);
  const std::string key = lemma + "_" + code_a;
  const std::string_view pos = t.pos ? t.pos : "";
  const bool verb = w16(pos) == pos_vW;
  // Without b_stress_file3 no slot is stressed, not even from the stress service.
  const bool stress = has_entries(row::b_stress_file3);
  const bool machine = gl_MACHINE_TRANSLATION == 1 && has_entries(row::b_bulgarian_english);
  const bool maintainer = is_maintainer_mode();

  PaneWriter out(pane);
  for (int i = 0; i < t.suff_ct; ++i) {
    // The heading goes on a line of its own before the first slot of its group, even if that slot
    // has no form.
    if (int h = verb ? verb_heading(i) : -1; h >= 0) {
      out.put(std::u16string_view(vremeW[size_t(h)]), col::kNearBlack, true);
      out.breaks(1);
    }
    // The number is the slot index from 0, so it stays the same when earlier slots have no form. A
    // type with a single slot gets no number.
    if (t.suff_ct > 1) out.put(std::to_string(i) + ". ", col::kNearBlack);

    const bool none = is_none(t, i);
    const int flag = ending_flag(type_id, i);
    std::string form;  // unmarked, for the list look-ups
    PrintedForm pf;
    // Reset for each slot, so a translation cannot carry over to the next line.
    const char* translation = nullptr;
    if (none) {
      out.put(std::string_view("---"), col::kNearBlack);
    } else {
      std::string ending = ending_of(t, i, st.alt_letter);
      form = st.stem + ending;
      if (!stress)
        pf = {st.stem, ending, ""};
      else if (i == k)
        pf = citation_form(lemma, key, st, stem_vowels, t, ending);
      else
        pf = slot_form(citation16, st, type_id, i, ending);
      // Flag 2 does not hide the form here: stem and ending are printed in grey, and the ending
      // loses its bold.
      const bool never = flag == 2;
      out.put(pf.stem, never ? col::kGrey : col::kNearBlack);
      out.put(pf.ending, never ? col::kGrey : col::kViolet, !never);
      if (machine)
        if (const WordPair* e = find_in_b(row::b_bulgarian_english, form.c_str()))
          translation = e->value;
    }

    out.put(slot_label(pos, i), col::kBlue);
    // The type and part of speech appear once, on the line of slot 0, even when that slot is
    // "---".
    if (i == 0) {
      std::string head(" тип "_cp);
      head.append(code_a).append(", ").append(pos);
      out.put(head, col::kViolet, true);
    }

    // A slot without a form has an empty form string, so all look-ups by form are skipped for it.
    if (!none) {
      std::string rank = rank_text(form);
      // rank_text gives an empty text for a form it cannot rank, and the form is then called rare.
      if (!rank.empty())
        out.put(std::string(", ранг "_cp) + rank, col::kDarkRed);
      else
        out.put(std::string(", рядка"_cp), col::kRed);
      if (find_in_b(row::b_bulgarian_risk, form.c_str())) out.plain(", риск"_cp);
      if (const WordPair* e = in_b(row::b_bulgarian_n, form)) {
        if (e->value)
          out.plain(" " + std::string(e->value));
        else
          out.put(std::string(", Х"_cp), col::kGrey);
      }
      if (maintainer) {
        // The buffer starts as an empty string, so nothing is printed when kept is empty and no
        // information is asked for.
        char info[kReductionInfoSize] = "";
        if (!pf.kept.empty()) GetReductionInfo(pf.kept.c_str(), info);
        if (*info) out.put(" " + std::string(info), col::kGrey);
      }
      if (const WordPair* e = in_b(row::b_bulgarian_nolam, form)) {
        if (e->value)
          out.plain(std::string(",  НОЛ "_cp) + form + " " + e->value.get());
        else
          out.put(std::string(",  НОЛ"_cp), col::kGrey);
      }
    }
    // This list is keyed by lemma and type, not by form, so its note about unverified stress goes
    // with the citation slot alone.
    if (i == k && in_b(row::b_stress_file32, key))
      out.put(std::string(" (непроверено ударение)"_cp), col::kGrey);
    if (translation) {
      out.plain(std::string_view(" "));
      out.put(std::string_view(translation), translation_colour(translation), true);
    }
    out.breaks(1);
  }
  // The table was appended at the end of the pane, so the caret is brought back for reading from
  // the top.
  move_carret_to_the_start(pane);
}

void PrintBgTypeAuto(Pane pane, const char* form) {
  if (!form) return;
  const WordForm* rec = find_word_form(form);
  if (!rec) return;
  // Redrawing stays off until the end of the function. The early returns stand before this line;
  // one added after it would have to switch redrawing on again.
  p::set_redraw(pane, false);
  // Without an analyses text the record's own lemma and type give the single table.
  if (!rec->analyses()) {
    std::u16string lemma = w16(rec->lemma() ? rec->lemma() : "");
    const char* code = valid_type(rec->type()) ? bgtype_ar[rec->type()].code : "";
    PrintTypeFormsToRe(lemma.c_str(), rec->type(), code, pane);
  } else {
    const int n = PrintBgTypeAuto_CtOnly(form);
    AnalysisWalk walk(rec);
    Analysis a, prev;
    int tables = 0;
    PaneWriter out(pane);
    while (walk.next(a)) {
      // An analysis gets a table only when its type or lemma differs from the one just before it.
      // The order A, A, B gives two tables, but A, B, A gives three, since older ones are not
      // remembered.
      bool print = tables == 0 || a.type != prev.type || cp1251::icmp(a.lemma, prev.lemma) != 0;
      if (print) {
        std::u16string lemma = w16(a.lemma);
        std::string code(a.code);
        if (tables == 0) {
          // The count serves only this sentence, shown before the first table when the form
          // belongs to more than one type.
          if (n > 1) {
            out.plain(u"\"" + w16(form) + u"\" се среща в " + w16(std::to_string(n)) + u" типа");
            out.breaks(2);
          }
        } else {
          out.breaks(1);
        }
        PrintTypeFormsToRe(lemma.c_str(), a.type, code.c_str(), pane);
        ++tables;
        // The second and third tables are also copied to panes of their own; later ones go to the
        // main pane only.
        if (tables == 2) PrintTypeFormsToRe(lemma.c_str(), a.type, code.c_str(), hAddReLong);
        if (tables == 3) PrintTypeFormsToRe(lemma.c_str(), a.type, code.c_str(), hAddReHyphen);
      }
      prev = a;
    }
  }
  p::set_redraw(pane, true);
  p::invalidate(pane);
}

// ------------------------------------------------------------ form lists

void PrintBgType(uint8_t with_verdicts, uint8_t keep_splits, int type_id) {
  if (!valid_type(type_id)) return;
  const char* code = bgtype_ar[size_t(type_id)].code;
  // The lemma comes from the word-entry window while it is open, otherwise from the short pane. It
  // has to be read before the list is written, because the list replaces the text of that pane.
  std::u16string lemma = GetREFirstToken(hInput ? hInputRe1 : hAddReShort);
  // Both type fields are set before the lemma is checked, so they change even when no lemma was
  // typed.
  if (hInput) hInputEdit1 = hInputEdit2 = code ? code : "";
  if (lemma.empty()) return;
  std::u16string text = form_list(lemma, with_verdicts, keep_splits, type_id, 0);
  WideToREdef(hAddReShort, text);
  if (!hInput) return;
  // A list with verdicts leaves the entry pane alone and goes to the lower pane and the clipboard;
  // a plain list replaces the entry pane.
  if (with_verdicts) {
    WideToREdef(hInputReDown, text);
    CopyToClipboard(text.c_str());
  } else {
    WideToREdef(hInputRe1, text);
  }
}

char16_t* PrintBgTypeToBuffer(const char16_t* lemma, uint8_t with_verdicts, uint8_t keep_splits,
                              int type_id, char16_t* out, size_t cap) {
  if (!out || cap == 0) return out;
  std::u16string text =
      lemma ? form_list(lemma, with_verdicts, keep_splits, type_id, 1) : std::u16string();
  // One unit is kept for the closing zero, so a list longer than cap - 1 is cut, possibly inside a
  // form. A null lemma gives an empty text.
  size_t n = std::min(text.size(), cap - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
  // Points at the closing zero, so a caller can go on writing from there.
  return out + n;
}

void PrintBgType2(int mode) {
  std::u16string lemma1 = GetREFirstToken(hInputRe1);
  std::u16string lemma2 = GetREFirstToken(hInputRe2);
  // The stress must be read before the next line removes the mark; the forms are built from the
  // unmarked lemma and marked again later.
  const int stressed_vowel = get_last_stressW(lemma2.c_str());
  if (size_t g = lemma2.rfind(u'`'); g != std::u16string::npos) lemma2.erase(g, 1);
  const std::string code1 = hInputEdit1.substr(0, kTypeCodeMax);
  const std::string code2 = hInputEdit2.substr(0, kTypeCodeMax);
  if (code1.empty() || code2.empty()) return;

  const int t1 = type_id_of_code(code1), t2 = type_id_of_code(code2);
  // Both codes are checked before leaving, so two wrong codes are both reported.
  if (t1 < 0) platform::oops_box(0, "Wrong type 1");
  if (t2 < 0) platform::oops_box(0, "Wrong type 2");
  if (t1 < 0 || t2 < 0 || !valid_type(t1) || !valid_type(t2)) return;

  const InflectionType& a = bgtype_ar[size_t(t1)];
  const InflectionType& b = bgtype_ar[size_t(t2)];
  if (a.suff_ct != b.suff_ct) {
    platform::oops_box_w(0, w16("Different suffix count: " + std::to_string(a.suff_ct) + " " +
               std::to_string(b.suff_ct) + ". Will be truncated"));
  }
  if (lemma1.empty()) return;
  const std::string l1 = cp1251::from_utf16(lemma1).substr(0, kLemmaMax);
  const std::string l2 = cp1251::from_utf16(lemma2).substr(0, kLemmaMax);
  // Slots are paired by index, so types with 10 and 7 endings give the first 7 pairs.
  const int count = std::min(a.suff_ct, b.suff_ct);

  std::u16string text;
  bool last_marked = false;
  for (int i = 0; i < count; ++i) {
    int f1 = ending_flag(t1, i);
    // The first lemma decides which slots get a line; a gap in the second one is shown as "?"
    // below.
    if (is_none(a, i) || f1 == 1 || f1 == 2) continue;
    std::string form1;
    if (!build_form(l1, t1, i, form1)) continue;
    text += w16(form1) + u" ";
    std::string form2;
    // Only flag 2 rules out the second form; with flag 1 it is still printed beside the first.
    if (is_none(b, i) || ending_flag(t2, i) == 2 || !build_form(l2, t2, i, form2)) {
      platform::oops_box_w(0, u"First wordform present, second missing (usually da-da_ or az-az_ pairs). "
             u"Printing \"?\" instead of wordform");
      text += u"?\r\n";
      last_marked = false;
      continue;
    }
    std::string marked = form2;
    // The same vowel number is marked in every form of the second lemma. A number of 0 or less
    // means that the lemma had no stress, and the forms stay unmarked.
    if (stressed_vowel > 0) add_stress(marked, stressed_vowel);
    // Overwritten on each line, so after the loop it tells about the last line only, and that
    // decides which pane gets the list. A last line with "?" counts as unmarked.
    last_marked = marked.find(kGrave) != std::string::npos;
    text += w16(marked);
    if (mode == 1 || mode == 3) {
      std::u16string list = suggestions_of(form1, 0);
      // The second form already stands on the line, so it is taken out of the suggestions for the
      // first. Mode 1 keeps suggested splits, mode 3 drops them, and other modes print no
      // suggestions.
      list = without_word(list, w16(form2));
      if (mode == 3) list = without_splits(list);
      if (!list.empty()) text += u" | " + list;
    }
    text += u"\r\n";
  }
  drop_final_crlf(text);
  WideToREdef(hAddReShort, text);
  if (!hInput) return;
  if (last_marked) {
    WideToREdef(hInputRe1, text);
    // A stressed list goes to the clipboard only when it contains no "_"; an unstressed one is
    // copied in either case.
    if (text.find(u'_') == std::u16string::npos) CopyToClipboard(text.c_str());
  } else {
    WideToREdef(hInputReDown, text);
    CopyToClipboard(text.c_str());
  }
}

// ------------------------------------------------------------ word parts

int PrintWordParts(Pane pane, const char* word) {
  if (!word) return 0;
  const std::string w = word;
  const size_t n = w.size();
  // A word under 4 letters has no tail of two letters after a start of two, and hyphenated words
  // are left out.
  if (n < 4 || w.find('-') != std::string::npos) return 0;
  int result = 0;
  PaneWriter out(pane);

  // Tails run from the longest to the shortest: for 6 letters the starts 2, 3 and 4 give tails of
  // 4, 3 and 2 letters.
  for (size_t start = 2; start + 2 <= n; ++start) {
    std::string tail = w.substr(start);
    std::string code = type_code_of(tail);
    if (code.empty() || skipped_tail(tail)) continue;
    // Runs for the first accepted tail only, which is the longest one, so the type fields describe
    // that tail. They are filled only when the output goes to the lower pane of the word-entry
    // window.
    if (result == 0) {
      result = 1;
      if (pane && pane == hInputReDown) {
        hInputEdit2 = code;
        hInputEdit1 = related_type(code);
      }
      out.breaks(1);
    }
    print_info_line(pane, tail);
  }
  out.breaks(1);

  // Heads lose one more letter each time and stop at 3 letters: a word of 6 letters gives heads of
  // 5, 4 and 3.
  for (size_t i = 1; i + 3 <= n; ++i) {
    std::string head = w.substr(0, n - i);
    if (!type_code_of(head).empty()) {
      // A known head that is just the word without its last letter is passed over silently.
      if (i != 1) print_info_line(pane, head);
      continue;
    }
    // A head without a type is tried here first; a result of 1 settles it, and the corpus is asked
    // only otherwise.
    if (print_stress_setname(pane, head.c_str()) == 1) continue;
    char line[kWordRankTextSize] = "";
    if (word_plus_rank_from_corpus(head.c_str(), line) == 1) {
      out.put(std::string_view(line), col::kNearBlack);
      out.breaks(1);
    }
  }
  // Reports on tails only: heads may have been printed while the result is still 0.
  return result;
}

}  // namespace wb
