// The concatenation keys of the five word windows around a harvested
// target, and the review files its context line goes to.
#include <string>
#include <string_view>

#include "devtools/context_harvester_internal.h"
#include "devtools/context_unfixed.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "platform/message_box.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb::harvest {

namespace fs = std::filesystem;

namespace {

// The order is the search order: an entry in an earlier list hides one with the same key in a
// later list.
constexpr int kHardLists[] = {list_tables::b_list_row("b_str_concat"), list_tables::b_list_row("b_str_concat_ERR"),
                              list_tables::b_list_row("b_S_log_conc")};
constexpr int kNo = list_tables::b_list_row("b_str_concat_NO");
constexpr int kRisk = list_tables::b_list_row("b_bulgarian_risk");
constexpr int kSMisspelling = list_tables::b_list_row("b_S_misspelling");
constexpr size_t kKeyNameMax = 255, kSummaryNameMax = 199;

// Lets a missing word or value take part in a name as empty text.
std::string s(const char* p) { return p != nullptr ? std::string(p) : std::string(); }

// A name cut to `max` bytes that keeps its ".txt" when it had one.
std::string cut_name(std::string name, size_t max) {
  if (name.size() <= max) return name;
  // The extension is recognised in lower case only. With a limit of 255, a 300-byte name keeps 251
  // bytes and ".txt".
  const bool txt = name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
  if (!txt) return name.substr(0, max);
  return name.substr(0, max - 4) + ".txt";
}

// Which words of a three-word window a key covers, counted in text order: w12 the first and
// second, w23 the second and third. The names of partial results carry the same numbers.
enum class Part { full, w12, w23 };

// What an exception entry says about a window. mark selects the summary file, decided sends the
// context to the known summaries, boxed means that an error box was shown and there is no head,
// and head opens the file name.
struct Outcome {
  int mark = 0;
  bool decided = false;
  bool boxed = false;
  const WordPair* entry = nullptr;
  std::string head;
};

// The first hard entry of the key; with `value_rule` an entry counts only
// with a value that does not begin with a digit, and the first entry found
// decides either way.
const WordPair* hard(const std::string& key, bool value_rule) {
  for (int row : kHardLists)
    if (const WordPair* e = find_in_b(row, key.c_str())) {
      if (!value_rule) return e;
      // An empty value counts, since its first byte is not a digit; a null one does not. When the
      // rule rejects an entry the caller goes on to the exception list with the same key.
      const bool counts = e->value != nullptr && !(e->value[0] >= '0' && e->value[0] <= '9');
      return counts ? e : nullptr;
    }
  return nullptr;
}

// Anything but w12 gives the text for words 2 and 3, so callers ask only for partial keys.
std::string words_part(Part p) { return p == Part::w12 ? "1 и 2"_cp.data() : "2 и 3"_cp.data(); }

// The mark and head of a b_str_concat_NO value.
Outcome exception(const WordPair* e, Part p, Window w) {
  Outcome o;
  o.entry = e;
  const std::string v = s(e->value);
  const bool full = p == Part::full;
  const std::string part = full ? "" : " ЧАСТИЧНО "_cp.data() + words_part(p);
  // Picks one of three marks: full key, words 1 and 2, words 2 and 3.
  auto pick = [&](int f, int p12, int p23) { return full ? f : p == Part::w12 ? p12 : p23; };
  // The partial marks of the decided outcomes: 1-2 of any window and 2-3
  // of win_before2 share one, 2-3 of win_centre has its own.
  auto decided_mark = [&](int f, int p12, int centre23) {
    return full ? f : (p == Part::w23 && w == Window::centre) ? centre23 : p12;
  };
  // Doubled signs are tested before single ones, as "##" also starts with "#" and "@@" with "@".
  if (v.starts_with("##")) {
    if (v.size() > 2) {
      // The value "##ръка" gives mark 2 and "##(ръка)" for a full key, and mark 212 and
      // "##(ЧАСТИЧНО 1 и 2 ръка)" for words 1 and 2.
      o.mark = pick(2, 212, 222);
      o.head = "##(" + (full ? "" : "ЧАСТИЧНО "_cp.data() + words_part(p) + " ") + v.substr(2) + ")";
    } else {
      o.mark = pick(3, 213, 223);
      o.head = full ? "##" : "##(ЧАСТИЧНО "_cp.data() + words_part(p) + ")";
    }
  } else if (v.starts_with("#")) {
    // Text after a single "#" does not reach the head. A match on words 2 and 3 gets 144 in the
    // centre window and 44 in before2.
    o.mark = decided_mark(4, 44, 144);
    o.decided = true;
    o.head = "#(В КОДА"_cp.data() + part + ")";
  } else if (v.starts_with("@@")) {
    if (v.size() > 2) {
      o.mark = pick(52, 152, 252);
      o.head = "@@(" + (full ? "" : "ЧАСТИЧНО "_cp.data() + words_part(p) + " ") + v.substr(2) + ")";
    } else {
      // With no word after the sign, mark stays 0 and head stays empty, so key_step names the file
      // by the bare key.
      o.boxed = true;
      platform::message_box_a(0, "(2) Missing word after @", "Oops!", platform::MB_OK | platform::MB_ICONERROR);
    }
  } else if (v.starts_with("@")) {
    if (v.size() > 1) {
      o.mark = pick(51, 151, 251);
      o.head = "@(" + (full ? "" : "ЧАСТИЧНО "_cp.data() + words_part(p) + " ") + v.substr(1) + ")";
    } else {
      o.boxed = true;
      platform::message_box_a(0, "(1) Missing word after @", "Oops!", platform::MB_OK | platform::MB_ICONERROR);
    }
  } else {
    // A value without a sign is taken as the stressed form itself; a null one arrives here as
    // empty text. The preferred stress gives BLUE and mark 6, another one GREEN and mark 7, with
    // "+" opening the head of a full match and "=" that of a partial one.
    o.decided = true;
    const bool preferred = is_preferred_stress(v.c_str()) != 0;
    o.mark = preferred ? decided_mark(6, 66, 166) : decided_mark(7, 77, 177);
    o.head = std::string(full ? "+" : "=") + (preferred ? "(BLUE" : "(GREEN") +
             (full ? " " : " ЧАСТИЧНО "_cp.data() + words_part(p) + " ") + v + ")";
  }
  return o;
}

// The second half of a file name when the key was found in a list. The words are joined by plain
// underscores whatever the separators were, and the leading digit is the target's place in the
// window: 1 first, 2 second, 3 third. For before2, the full match lists the target first and then
// goes back through the text.
std::string tail(const HarvestContext& c, Window w, Part p) {
  const std::string W = c.target_word, T1 = s(c.prev_word[1]), T2 = s(c.prev_word[2]), U1 = s(c.next_word[1]),
                    U2 = s(c.next_word[2]);
  const std::string& C1 = c.prev_class[1];
  const std::string& C2 = c.prev_class[2];
  switch (w) {
    case Window::before1: return "2" + T1 + "_" + W + C1 + c.note + ".txt";
    case Window::centre: return "2" + T1 + "_" + W + "_" + U1 + C1 + c.note + ".txt";
    case Window::before2:
      return p == Part::full ? "3" + W + "_" + T1 + "_" + T2 + C2 + C1 + c.note + ".txt"
                             : "3" + T1 + "_" + T2 + "_" + W + C2 + C1 + c.note + ".txt";
    case Window::after1: return "1" + W + "_" + U1 + c.next_class + c.note + ".txt";
    case Window::after2: return "1" + W + "_" + U1 + "_" + U2 + c.next_class + c.note + ".txt";
  }
  return {};
}

// The name for a window that no list knows. It uses the separator codes, so the same words with a
// space and with a comma go to different files.
std::string unknown_name(const HarvestContext& c, Window w, const std::string& rt) {
  const std::string W = c.target_word, T1 = s(c.prev_word[1]), T2 = s(c.prev_word[2]), U1 = s(c.next_word[1]),
                    U2 = s(c.next_word[2]);
  const std::string& C1 = c.prev_class[1];
  const std::string& C2 = c.prev_class[2];
  const std::string& CN = c.next_class;
  const std::string& TY = c.prev_types;
  const std::string head = rt + c.name_prefix;
  switch (w) {
    case Window::before1:
      // The types stand in brackets when there is no class label and follow the label directly
      // when there is one. Words a and b with one space and no label give "2a_b(types).txt" after
      // the head.
      return head + "2" + T1 + c.sep_code_target + W + C1 + (C1.empty() ? "(" + TY + ")" : TY) + c.note + ".txt";
    case Window::centre:
      return head + "2" + T1 + c.sep_code_target + W + c.sep_code_next1 + U1 + C1 + c.note + ".txt";
    case Window::before2:
      return head + "3" + T1 + c.sep_code_target + T2 + c.sep_code_prev1 + W + C2 + C1 +
             (C1.empty() && C2.empty() ? "(" + TY + ")" : TY) + c.note + ".txt";
    case Window::after1:
      return head + "1" + W + c.sep_code_next1 + U1 + CN + (CN.empty() ? "(" + TY + ")" : TY) + c.note + ".txt";
    case Window::after2:
      return head + "1" + W + c.sep_code_next1 + U1 + c.sep_code_next2 + U2 + CN +
             (CN.empty() ? "(" + TY + ")" : TY) + c.note + ".txt";
  }
  return {};
}

// One lookup to try. joining points at the separator text held by the context and is null for full
// keys, which have no word left over.
struct Key {
  Part part;
  std::string text;
  const char* joining;  // the separator to the window's third word (partials)
};

// Lists a window's keys in the order they are tried. The full key must come first, because
// key_step takes the front one as the window's key. Each partial key contains the target, so
// before2 has no key for its first two words and after2 none for its last two.
std::vector<Key> keys_of(const HarvestContext& c, Window w) {
  const std::string W = c.target_word, T1 = s(c.prev_word[1]), T2 = s(c.prev_word[2]), U1 = s(c.next_word[1]),
                    U2 = s(c.next_word[2]);
  const std::string before1 = "2" + T1 + c.sep_code_target + W;
  const std::string after1 = "1" + W + c.sep_code_next1 + U1;
  switch (w) {
    case Window::before1: return {{Part::full, before1, nullptr}};
    case Window::centre:
      // For words a, b, c with b the target and single spaces between them, the keys are "2a_b_c",
      // "2a_b" and "1b_c".
      return {{Part::full, before1 + c.sep_code_next1 + U1, nullptr},
              {Part::w12, before1, c.sep_next[1]},
              {Part::w23, after1, c.sep_target}};
    case Window::before2:
      // The key runs in text order, farthest word first.
      return {{Part::full, "3" + T2 + c.sep_code_prev1 + T1 + c.sep_code_target + W, nullptr},
              {Part::w23, before1, c.sep_prev[1]}};
    case Window::after1: return {{Part::full, after1, nullptr}};
    case Window::after2:
      return {{Part::full, after1 + c.sep_code_next2 + U2, nullptr}, {Part::w12, after1, c.sep_next[2]}};
  }
  return {};
}

// "те бяха" and a third word: the name tells what the third word is.
std::string renamed_after_te_byaha(const HarvestContext& c, std::string name) {
  const char* u2 = c.next_word[2];
  // For any other pair of words the name comes back unchanged.
  if (u2 == nullptr || cp1251::icmp(c.target_word.c_str(), "те"_cp.data()) != 0 ||
      cp1251::icmp(s(c.next_word[1]).c_str(), "бяха"_cp.data()) != 0)
    return name;
  const char* f = po_nai(u2);
  // A prefix keeps at most 59 bytes of the old name, its ".txt" kept.
  auto prefixed = [&](const char* p) { return p + cut_name(name, 59); };
  LemmaSlot pairs[6];
  // The first test that holds decides, so a form that fits several classes takes the earliest one.
  // "bad" is left for a form that fits none.
  if (TypeVerbSUF_ID(u2, 27)) return prefixed("27_");
  if (TypeVerbSUF_ID(u2, 36)) return prefixed("36_");
  if (IsOnlyAsciiType(f, ascii_adj)) return name + "2adj";
  if (IsOnlyAsciiType(f, ascii_188)) return name + "2adv";
  if (IsOnlyAsciiType(u2, ascii_numeral)) return name + "2num";
  // The pairs themselves are not used, only whether there are any.
  if (GetLemmasAdjAdvPairs(f, pairs, 6)) return name + "2aa";
  if (IsOnlyAsciiType(u2, ascii_noun)) return name + "2noun";
  if (TypeVerb38_55(f)) return name + "2_36-55";
  return prefixed("bad");
}

}  // namespace

// Finds what the stress lists say about one window and the file name that follows from it. The
// words of the window must exist, which file_step checks beforehand. Apart from one extra record
// for a missing adjective form, writing is left to the caller.
WindowOutcome key_step(HarvestContext& c, Window w, const fs::path& folder) {
  WindowOutcome out;
  const std::vector<Key> keys = keys_of(c, w);
  out.key = keys.front().text;
  // The risk and misspelling lists are searched without the leading digit: "2a_b" is looked up as
  // "a_b". A key in both lists gets the risk tag, which appears only in names of unknown windows.
  const std::string bare = out.key.substr(1);
  if (find_in_b(kRisk, bare.c_str()) != nullptr)
    out.risk_tag = "_RISK_";
  else if (find_in_b(kSMisspelling, bare.c_str()) != nullptr)
    out.risk_tag = "_MISS_";

  bool found = false;
  // Each key is tried in the hard lists and then in the exception list before the next key, so an
  // exception for the full key beats a hard entry for a part of it. The first hit ends the search.
  for (const Key& k : keys) {
    const bool full = k.part == Part::full;
    // Full keys of before1 and centre accept a hard entry whatever its value. For the others, an
    // entry without a value or with one starting with a digit is passed over.
    const bool any_entry = full && (w == Window::before1 || w == Window::centre);
    if (const WordPair* e = hard(k.text, !any_entry)) {
      const std::string v = s(e->value);
      out.mark = full ? 1 : k.part == Part::w12 ? 112 : 123;
      out.found_entry = e;
      out.name = (full ? "!(ТВЪРДО "_cp.data() : "!(ТВЪРДО ЧАСТИЧНО "_cp.data() + words_part(k.part) + " ") + v + ")" +
                 tail(c, w, k.part);
      found = true;
      break;
    }
    if (const WordPair* e = find_in_b(kNo, k.text.c_str())) {
      found = true;
      // A partial exception holds only when a single space separates the third word. With ", " the
      // window is still simple, so its context ends up in the FAILED file. Hard entries are not
      // put to this test.
      if (!full && std::string_view(k.joining != nullptr ? k.joining : "") != " ") {
        out.name = "FAILED(ЧАСТИЧНО "_cp.data() + words_part(k.part) + ").txt";
        break;
      }
      const Outcome o = exception(e, k.part, w);
      out.found_entry = e;
      out.mark = o.mark;
      out.decided = o.decided;
      out.name = o.boxed ? k.text : o.head + tail(c, w, k.part);
      break;
    }
  }
  if (!found) {
    // This record is written at once, before the caller looks at foreign words or punctuation, so
    // the same context can also go to another file.
    if (w == Window::before1 && c.name_prefix.empty() && c.prev1_adj_pl_indef_plain)
      append_context(folder, "_ПРИЛ-МН_НЕЧЛ_ЛИПСВАЩИ_В_concat_NO("_cp.data() + c.target_word + ").txt", c.context);
    out.name = unknown_name(c, w, out.risk_tag);
  }
  // The renaming comes before the length limit, so the added text is covered by the limit too.
  if (w == Window::after2) out.name = renamed_after_te_byaha(c, out.name);
  out.name = cut_name(out.name, kKeyNameMax);
  return out;
}

namespace {

// The opening of the summary name for a decided window; the caller adds the target and closes the
// bracket. The default is reached by a context that has a prefix but no decided mark.
std::string known_summary(int mark, Window w) {
  const bool centre = w == Window::centre;
  switch (mark) {
    case 6: return "_ИЗВЕСТНИ(BLUE)("_cp.data();
    case 7: return "_ИЗВЕСТНИ(GREEN)("_cp.data();
    case 4: return "_ИЗВЕСТНИ(КОД)_("_cp.data();
    // Marks 66, 77 and 44 are shared by several windows. Only centre has two different partial
    // keys, so only there does the name say which words matched.
    case 66: return centre ? "_ИЗВЕСТНИ(BLUE-ЧАСТИЧНО 1 и 2)("_cp.data() : "_ИЗВЕСТНИ(BLUE-ЧАСТИЧНО)("_cp.data();
    case 77: return centre ? "_ИЗВЕСТНИ(GREEN-ЧАСТИЧНО 1 и 2)("_cp.data() : "_ИЗВЕСТНИ(GREEN-ЧАСТИЧНО)("_cp.data();
    case 44: return centre ? "_ИЗВЕСТНИ(КОД-ЧАСТИЧНО 1 и 2)_("_cp.data() : "_ИЗВЕСТНИ(КОД-ЧАСТИЧНО)_("_cp.data();
    case 166: return "_ИЗВЕСТНИ(BLUE-ЧАСТИЧНО 2 и 3)("_cp.data();
    case 177: return "_ИЗВЕСТНИ(GREEN-ЧАСТИЧНО 2 и 3)("_cp.data();
    case 144: return "_ИЗВЕСТНИ(КОД-ЧАСТИЧНО 2 и 3)_("_cp.data();
    default: return "_ИЗВЕСТНИ_("_cp.data();
  }
}

// The head of the grouped summary of a mark ("" for mark 0); `v2` is the
// found value after its first two characters.
std::string grouped_summary(int mark, const std::string& v2) {
  // Decided marks give no head either, so they have no grouped summary. For mark 2, v2 makes a
  // summary of its own for each value: "##ръка" opens with "_##(ръка)".
  switch (mark) {
    case 1: return "_==ОБОБЩЕНИ_("_cp.data();
    case 112: return "_==ОБОБЩЕНИ(ЧАСТИЧНО 1 и 2)("_cp.data();
    case 123: return "_==ОБОБЩЕНИ(ЧАСТИЧНО 2 и 3)("_cp.data();
    case 2: return "_##(" + v2 + ")ОБОБЩЕНИ_("_cp.data();
    case 212: return "_##(" + v2 + ")ОБОБЩЕНИ(ЧАСТИЧНО 1 и 2)("_cp.data();
    case 222: return "_##(" + v2 + ")ОБОБЩЕНИ(ЧАСТИЧНО 2 и 3)("_cp.data();
    case 3: return "_##ОБОБЩЕНИ_("_cp.data();
    case 213: return "_##ОБОБЩЕНИ(ЧАСТИЧНО 1 и 2)("_cp.data();
    case 223: return "_##ОБОБЩЕНИ(ЧАСТИЧНО 2 и 3)("_cp.data();
    case 51: return "_@ОБОБЩЕНИ_("_cp.data();
    case 151: return "_@ОБОБЩЕНИ(ЧАСТИЧНО 1 и 2)("_cp.data();
    case 251: return "_@ОБОБЩЕНИ(ЧАСТИЧНО 2 и 3)("_cp.data();
    case 52: return "_@@ОБОБЩЕНИ_("_cp.data();
    case 152: return "_@@ОБОБЩЕНИ(ЧАСТИЧНО 1 и 2)_("_cp.data();
    case 252: return "_@@ОБОБЩЕНИ(ЧАСТИЧНО 2 и 3)_("_cp.data();
    default: return {};
  }
}

// A word is foreign when it holds the byte 0x7F, a Latin letter or a digit. A null word is not.
bool foreign(const char* w) {
  return w != nullptr && (std::string_view(w).find('\x7F') != std::string_view::npos || HasLatin(w) || HasDigit(w));
}

// Names the file for a window whose separators are not all simple, by the kind of break in it.
// Tests run from the most specific to the least: a separator that is both a question and a
// sentence end goes to the question file.
std::string black_file(const HarvestContext& c, Window w) {
  const char* st = c.sep_target;
  const char* n1 = c.sep_next[1];
  const char* n2 = c.sep_next[2];
  const char* p1 = c.sep_prev[1];
  // These wrappers make a null separator fail each test instead of being passed on.
  auto ms = [](const char* x) { return x != nullptr && has_m_space_space(x); };
  auto q = [](const char* x) { return x != nullptr && has_sent_end_quest(x); };
  auto e = [](const char* x) { return x != nullptr && has_sent_end(x); };
  switch (w) {
    case Window::before1:
      if (ms(st)) return "ЧЕРНИ_ПРЯКА_РЕЧ.txt"_cp.data();
      if (q(st)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ.txt"_cp.data();
      if (e(st)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_НЕВЪПРОСИТЕЛНИ.txt"_cp.data();
      break;
    case Window::centre:
      // In centre, direct speech on either side comes before any sentence end, and a sentence end
      // after the target comes before one in front of it.
      if (ms(st)) return "ЧЕРНИ_ПРЯКА_РЕЧ_ПРЕД.txt"_cp.data();
      if (ms(n1)) return "ЧЕРНИ_ПРЯКА_РЕЧ_СЛЕД.txt"_cp.data();
      if (q(n1)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ_СЛЕД.txt"_cp.data();
      if (e(n1)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_НЕВЪПРОСИТЕЛНИ_СЛЕД.txt"_cp.data();
      if (q(st)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ_ПРЕД.txt"_cp.data();
      if (e(st)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_НЕВЪПРОСИТЕЛНИ_ПРЕД.txt"_cp.data();
      break;
    case Window::before2:
      if (ms(st)) return "ЧЕРНИ_ПРЯКА_РЕЧ_ПРЕД.txt"_cp.data();
      // The farther separator matters only when the nearer one is simple. A sentence end there has
      // no file of its own in this window and goes to the general one at the end.
      if (c.simple_sep_target && ms(p1)) return "ЧЕРНИ_ПРЯКА_РЕЧ_ПРЕД2.txt"_cp.data();
      if (q(st)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ.txt"_cp.data();
      if (e(st)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_НЕВЪПРОСИТЕЛНИ.txt"_cp.data();
      break;
    case Window::after1:
      if (ms(n1)) return "ЧЕРНИ_ПРЯКА_РЕЧ_СЛЕД.txt"_cp.data();
      if (q(n1)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ.txt"_cp.data();
      if (e(n1)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_НЕВЪПРОСИТЕЛНИ.txt"_cp.data();
      break;
    case Window::after2:
      if (ms(n1)) return "ЧЕРНИ_ПРЯКА_РЕЧ_СЛЕД.txt"_cp.data();
      if (c.simple_sep_next1 && ms(n2)) return "ЧЕРНИ_ПРЯКА_РЕЧ_СЛЕД2.txt"_cp.data();
      if (q(n1)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ_СЛЕД.txt"_cp.data();
      if (e(n1)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_НЕВЪПРОСИТЕЛНИ_СЛЕД.txt"_cp.data();
      if (c.simple_sep_next1 && q(n2)) return "ЧЕРНИ_ИЗРЕЧЕНИЯ_ВЪПРОСИТЕЛНИ_СЛЕД2.txt"_cp.data();
      if (c.simple_sep_next1 && e(n2)) return "ЧЕРНИ_НЕВЪПРОСИТЕЛНИ_ИЗРЕЧЕНИЯ_СЛЕД2.txt"_cp.data();
      break;
  }
  // What remains is punctuation between words, such as a dash or brackets, when no test above
  // accepts it.
  return "ЧЕРНИ_МЕЖДУДУМИЯ.txt"_cp.data();
}

}  // namespace

// Takes the five windows one by one and writes the context to at least one file for each that
// exists, then adds the target-wide files when no window settled it. A context therefore usually
// lands in several folders.
void file_step(HarvestContext& c, const fs::path& word_folder) {
  struct Run {
    Window w;
    const char* folder;
    bool exists;
  };
  // Both arrays are indexed by the numeric value of Window, which must stay within 0 to 4.
  bool unknown[5] = {};
  bool present[5] = {};
  const Run runs[] = {
      {Window::before1, "_1", c.has_prev1},
      {Window::centre, "3", c.has_prev1 && c.has_next1},
      {Window::before2, "_2", c.has_prev2},
      {Window::after1, "1", c.has_next1},
      {Window::after2, "2", c.has_next2},
  };
  // Closes the bracket that each summary head leaves open, as in head + "ръка" + ")".
  const std::string summary_tail = c.target_word + ")" + c.name_prefix + c.note + ".txt";
  for (const Run& r : runs) {
    // The label is needed by both windows after the target, so after1 must stay ahead of after2 in
    // runs. The call comes before the existence test and is made even with no following word.
    if (r.w == Window::after1) next_word_label(c);
    if (!r.exists) continue;
    const int i = int(r.w);
    present[i] = true;
    const fs::path folder = word_folder / r.folder;
    // Runs before the foreign and punctuation tests, so its extra record and its error boxes do
    // not depend on them.
    const WindowOutcome o = key_step(c, r.w, folder);
    bool has_foreign = false, simple = false;
    switch (r.w) {
      case Window::before1:
        has_foreign = foreign(c.prev_word[1]);
        simple = c.simple_sep_target;
        break;
      case Window::centre:
        has_foreign = foreign(c.prev_word[1]) || foreign(c.next_word[1]);
        simple = c.simple_sep_target && c.simple_sep_next1;
        break;
      case Window::before2:
        has_foreign = foreign(c.prev_word[1]) || foreign(c.prev_word[2]);
        simple = c.simple_sep_target && c.simple_sep_prev1;
        break;
      case Window::after1:
        has_foreign = foreign(c.next_word[1]);
        simple = c.simple_sep_next1;
        break;
      case Window::after2:
        has_foreign = foreign(c.next_word[1]) || foreign(c.next_word[2]);
        simple = c.simple_sep_next1 && c.simple_sep_next2;
        break;
    }
    // Foreign words outrank everything else; the name from key_step is then not used.
    if (has_foreign) {
      append_context(folder, "DIGIT_LATIN_UNICODE.txt", c.context);
    } else if (simple && (c.has_prefix || o.decided)) {
      const std::string head = known_summary(o.mark, r.w);
      append_context(folder, cut_name(head + summary_tail, kSummaryNameMax), c.context);
      // The default head means that only the prefix brought the context here; it then gets the
      // summary but no file for its key.
      if (head != "_ИЗВЕСТНИ_("_cp.data()) append_context(folder, o.name, c.context);
    } else if (simple) {
      if (o.mark != 0) {
        // Grouped names need the value without its two leading signs; one of two bytes or fewer
        // gives an empty text.
        const std::string v = o.found_entry != nullptr && o.found_entry->value.get() != nullptr ? o.found_entry->value.get() : "";
        const std::string head = grouped_summary(o.mark, v.size() > 2 ? v.substr(2) : "");
        if (!head.empty()) append_context(folder, cut_name(head + summary_tail, kSummaryNameMax), c.context);
      } else {
        // An unknown window still gets its own file below; the flag only lets the target-wide
        // summary count it as unresolved.
        unknown[i] = true;
      }
      append_context(folder, o.name, c.context);
    } else {
      append_context(folder, black_file(c, r.w), c.context);
    }
  }
  // Nothing resolved the context: the target-wide summaries.
  auto unresolved = [&](Window w, bool simple) { return !present[int(w)] || unknown[int(w)] || !simple; };
  if (unresolved(Window::after2, c.simple_sep_next1 && c.simple_sep_next2) &&
      unresolved(Window::after1, c.simple_sep_next1) &&
      unresolved(Window::before2, c.simple_sep_target && c.simple_sep_prev1) &&
      unresolved(Window::centre, c.simple_sep_target && c.simple_sep_next1) &&
      unresolved(Window::before1, c.simple_sep_target)) {
    std::string form;
    char risk = 0;
    // The last resort is the full context decision, called with 0 where the logging walk passes 1.
    // If it yields a form, that form takes the target's place in the file name. The risk value is
    // not used.
    get_stress_from_conc(c.target, form, &risk, 0);
    const std::string name = form.empty() ? "_НЕИЗВЕСТНИ_("_cp.data() + summary_tail
                                          : "_conc_НЕИЗВЕСТНИ_("_cp.data() + form + ")" + c.name_prefix + c.note + ".txt";
    append_context(word_folder, cut_name(name, kSummaryNameMax), c.context);
  }
  // A target with no neighbours has no windows at all, so it is written both to the summary above
  // and here.
  if (!c.has_prev1 && !c.has_next1) append_context(word_folder / "0", c.target_word + ".txt", c.context);
}

}  // namespace wb::harvest
