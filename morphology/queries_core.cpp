/*
 * Turns a dictionary record into a sequence of readings and answers the basic questions about a
 * form from it. A record holds either one reading in its own fields or a text of parenthesised
 * groups, and AnalysisWalk::next gives both the same shape. The queries look the form up, walk its
 * readings and often stop at the first that fits, so stored order decides which one wins. Views in
 * a reading point into the record; text for the caller is copied out, cut to the buffer.
 */
#include "morphology/queries_core.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/list_store.h"
#include "foundation/run_boxes.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr size_t kWorkSize = 128;  // lemma, code and form buffers

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool in_b(int row, const char* key) { return find_in_b(row, key) != nullptr; }

// Reads the decimal digits at p and moves p past them; a number too large
// for an int counts as absent (0).
int read_bounded(const char*& p) {
  // The limit is tested before multiplying, so v cannot overflow: at 214748364 a next digit 7
  // still fits, but 8 does not and the result is 0. The remaining digits are still consumed,
  // leaving p just after the number.
  int v = 0;
  bool fits = true;
  for (; is_digit(*p); ++p) {
    const int d = *p - '0';
    if (fits && v > (INT_MAX - d) / 10) fits = false;
    if (fits) v = v * 10 + d;
  }
  return fits ? v : 0;
}

const char* code_of(int type) { return type >= 0 && type < kTypeCount ? bgtype_ar[type].code : ""; }
const char* pos_of(int type) {
  const char* p = type >= 0 && type < kTypeCount ? bgtype_ar[type].pos : nullptr;
  return p ? p : "";
}

}  // namespace

void copy_cut(std::string_view text, char* out, size_t cap) {
  // Without this test cap - 1 would wrap round to a huge size.
  if (cap == 0) return;
  size_t n = std::min(text.size(), cap - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

bool AnalysisWalk::next(Analysis& a) {
  if (!rec_) return false;
  if (!rec_->analyses()) {
    // A record without an analyses text yields its one reading once; the flag ends the walk on the
    // second call.
    if (single_done_) return false;
    single_done_ = true;
    a.lemma = rec_->lemma() ? rec_->lemma() : "";
    a.type = rec_->type();
    a.code = code_of(a.type);
    a.suf = rec_->suf();
    return true;
  }
  // Between calls p_ rests on the "(" of the next group or on the terminator. From "(x y suf:7)"
  // come lemma "x", code "y" and form index 7, the first number after the code.
  if (!*p_) return false;
  const char* q = p_ + 1;  // after "("
  const char* l = q;
  while (*q && *q != ' ') ++q;
  a.lemma = std::string_view(l, size_t(q - l));
  while (*q == ' ') ++q;
  const char* c = q;
  while (*q && *q != ' ') ++q;
  a.code = std::string_view(c, size_t(q - c));
  int id = type_id_of_code(a.code);
  if (id < 0) {
    oops_box_once_per_run("Broken database", "Broken database");
    // Standing in with the previous id keeps a.type from being negative, which matters because
    // callers index flag tables with it.
    id = prev_type_;
  }
  a.type = prev_type_ = id;
  while (*q && !is_digit(*q)) ++q;
  a.suf = read_bounded(q);
  while (*q && *q != '(') ++q;
  p_ = q;
  return true;
}

int TypeHasAscii(const char* form, const TypeFlagTable& table) {
  int found = -1;
  walk_analyses(form, [&](const Analysis& a) {
    if (!table[a.type]) return false;
    found = a.type;
    return true;
  });
  return found;
}

int TypeDoesNotHaveAscii(const char* form, const TypeFlagTable& table) {
  // A form that is not found also gives 1, because TypeHasAscii returns -1 for it.
  return TypeHasAscii(form, table) == -1 ? 1 : 0;
}

int TypeHas(const char* form, int type_id) {
  int has = 0;
  walk_analyses(form, [&](const Analysis& a) { return (has = a.type == type_id) != 0; });
  return has;
}

int GetType(const char* form) {
  int type = -1;
  walk_analyses(form, [&](const Analysis& a) {
    type = a.type;
    return true;
  });
  return type;
}

int GetFirstTypeSlab(const char* form, char* out) {
  out[0] = 0;
  const WordForm* r = find_word_form(form);
  if (!r) return -1;
  AnalysisWalk w(r);
  Analysis a;
  if (!w.next(a)) return -1;
  copy_cut(a.code, out, kWorkSize);
  // The code is written for a single reading too, yet the result is then -1, so out tells more
  // than the return value.
  return w.several() ? 1 : -1;
}

int GetFirstTypeSuf(const char* form) {
  const WordForm* r = find_word_form(form);
  if (!r) return -1;
  if (!r->analyses()) return r->suf();
  // The index is read straight after the first colon; no colon, or no digit there, gives 0.
  const char* colon = std::strchr(r->analyses(), ':');
  if (!colon) return 0;
  const char* p = colon + 1;
  return read_bounded(p);
}

int GetBgLemma(const char* form, int type_id, char* out) {
  out[0] = 0;
  const WordForm* r = find_word_form(form);
  if (!r) return -1;
  AnalysisWalk w(r);
  Analysis a, first;
  bool have_first = false;
  while (w.next(a)) {
    // The first reading is the fallback when none has type_id. The returned type shows which case
    // occurred, since it then differs from the one asked for.
    if (!have_first) first = a, have_first = true;
    if (type_id == -1 || a.type == type_id || !w.several()) {
      copy_cut(a.lemma, out, kWorkSize);
      return a.type;
    }
  }
  if (!have_first) return -1;
  copy_cut(first.lemma, out, kWorkSize);
  return first.type;
}

void GetBgForm(const char* lemma, int type_id, int form_index, char* out) {
  std::string_view l = lemma ? lemma : "";
  if (ending_is_none(type_id, form_index)) {
    if (out != lemma) copy_cut(l, out, kWorkSize);
    return;
  }
  // Building in a local buffer lets out and lemma be the same memory.
  char built[kWorkSize];
  build_form(l, type_id, form_index, built, sizeof built);
  copy_cut(built, out, kWorkSize);
}

void shown_lemma(std::string_view lemma, std::string_view code, char* out, size_t cap) {
  // The plain lemma goes in first, so each later exit leaves a valid text. When b_stress_file3 is
  // empty, b_stress_file32 is not consulted either.
  copy_cut(lemma, out, cap);
  if (b_glob[morph_list::b_stress_file3].count <= 0) return;
  std::string key;
  key.reserve(lemma.size() + code.size() + 1);
  key.append(lemma).append("_").append(code);
  const WordPair* p = find_in_b(morph_list::b_stress_file3, key.c_str());
  if (!p) p = find_in_b(morph_list::b_stress_file32, key.c_str());
  if (p && p->value.get()) copy_cut(p->value.get(), out, cap);
}

const char* lemma_marker(std::string_view lemma) {
  // The view has no terminator, and the list look-up needs one.
  char key[kWorkSize];
  copy_cut(lemma, key, sizeof key);
  if (in_b(morph_list::b_bulgarian_nolam, key)) return kNolamMarker;
  if (in_b(morph_list::b_bulgarian_n, key)) return " X";
  return "";
}

int GetBgType(const char* form, char* out, size_t cap) {
  if (cap) out[0] = 0;
  const WordForm* r = find_word_form(form);
  if (!r || cap == 0) return 0;
  // A stored analyses text is copied as it is, without stressed lemmas; only a single reading is
  // put together here.
  if (r->analyses()) {
    copy_cut(r->analyses(), out, cap);
    return int(std::strlen(out));
  }
  char lemma[kWorkSize];
  shown_lemma(r->lemma(), code_of(r->type()), lemma, sizeof lemma);
  std::string text = "(";
  text.append(lemma).append(" ").append(code_of(r->type())).append(" ").append(pos_of(r->type()));
  text.append(" suf:").append(std::to_string(r->suf())).append(")");
  copy_cut(text, out, cap);
  return int(std::strlen(out));
}

void append_bg_reading(std::string& text, const Analysis& a, const char* stressed) {
  char lemma[kWorkSize];
  shown_lemma(a.lemma, a.code, lemma, sizeof lemma);
  text += '(';
  if (stressed) text.append(stressed).append(": ");
  text.append(lemma).append(" ").append(a.code).append(" ").append(pos_of(a.type));
  // The marker is looked up by the plain lemma, not by the stressed text shown.
  text.append(" suf:").append(std::to_string(a.suf)).append(lemma_marker(a.lemma)).append(")");
}

int PrintBgTypeAuto_CtOnly(const char* form) {
  int n = 0;
  Analysis prev;
  walk_analyses(form, [&](const Analysis& a) {
    // Only neighbours are compared, so readings A, A, B, A count as 3.
    if (n == 0 || a.type != prev.type || cp1251::icmp(a.lemma, prev.lemma) != 0) ++n;
    prev = a;
    return false;
  });
  return n;
}

}  // namespace wb
