/*
 * Turns two texts of inflection rows into the rows of bgtype_ar and builds word forms from them.
 * Data runs from parse_type_data through make_store, which pools the ending texts, to fill_table,
 * which points the shared rows into the current store. The fill happens on first use or ahead of
 * time through prepare_builtin_types, under one mutex, and refill swaps in another store. Code
 * lookup needs build_slab_id_bot to have run, and the part-of-speech texts need init_bgtype_pos
 * after each refill; init_inflection_types does both.
 */
#include "morphology/inflection_types.h"
#include "morphology/builtin_type_texts.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/list_compare.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "morphology/type_data.h"
#include "morphology/type_tables.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"

namespace wb {

std::array<InflectionType, kTypeCount> bgtype_ar{};
int bgtypesct = kTypeCount;
std::vector<TypeIndexEntry> slab_id_bot;

TypeFlagTable ascii_noun, ascii_adj, ascii_numeral, ascii_verb, ascii_verb_az, ascii_verb_da,
    ascii_proper, ascii_name, ascii_188;

namespace {

// ------------------------------------------------------------ the parser

// Joins text pieces (append only; operator+ chains trip a GCC warning).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// The carriage return counts as a blank, so lines ended by CR LF parse like those ended by LF
// alone.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The pieces are views into the line, so they live no longer than the text it came from. Runs of
// blanks give no empty pieces.
std::vector<std::string_view> split_blanks(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !is_blank(line[j])) ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Two digits at most keep the value within 0 to 99. A failure can leave v half read: "7x" returns
// false with 7 in v.
bool parse_small(std::string_view s, int& v) {
  if (s.empty() || s.size() > 2) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

// An exact, case-sensitive scan of kTypeCodes. Unlike type_id_of_code it needs no slab_id_bot, so
// the parser can use it before start-up has built the index.
int code_index(std::string_view code) {
  for (int i = 0; i < kTypeCount; ++i)
    if (code == kTypeCodes[i]) return i;
  return -1;
}

// An ending's characters: 1251 letters, '?' and '-'.
bool valid_ending_char(char16_t c) {
  if (c == u'?' || c == u'-') return true;
  int b = cp1251::byte_of(c);
  if (b < 0) return false;
  // In 1251 the letters А to я fill 0xC0 to 0xFF, while Ё and ё lie apart at 0xA8 and 0xB8.
  return (b >= 0xC0) || b == 0xA8 || b == 0xB8;
}

// One slot token; an empty result text means success.
std::string parse_slot(std::string_view tok, ParsedEnding& out) {
  out.flag = 0;
  std::string_view text = tok;
  // What follows the last slash is the flag: "а/2" gives the ending "а" with flag 2, and "_/1" an
  // empty ending with flag 1.
  size_t slash = tok.rfind('/');
  if (slash != std::string_view::npos) {
    std::string_view f = tok.substr(slash + 1);
    if (f != "1" && f != "2") return cat({"bad flag in slot \"", tok, "\""});
    out.flag = f[0] - '0';
    text = tok.substr(0, slash);
    if (text == "-") return cat({"\"-\" takes no flag: \"", tok, "\""});
  }
  if (text.empty()) return cat({"empty slot text in \"", tok, "\" (write _)"});
  // Slots are split at blanks, so an empty ending needs a visible mark of its own.
  if (text == "_") {
    out.ending.clear();
    return {};
  }
  if (text == "-") {
    out.ending = u"-";
    return {};
  }
  out.ending = cp1251::utf8_to_utf16(text);
  for (char16_t c : out.ending)
    if (!valid_ending_char(c)) return cat({"bad character in ending \"", tok, "\""});
  return {};
}

// ------------------------------------------------------ the parsed table

// The table's rows as filled from parsed texts: every ending's text in one
// pool (each ended by a zero) and in another in 1251, the endings of all
// types in turn.
struct TypeStore {
  std::u16string wide;
  std::string narrow;
  std::vector<InflectionEnding> endings;
  struct Row {
    uint32_t first = 0;  // in `endings`
    int32_t count = 0;
    int16_t cut = 0, alt = 0;
  };
  std::array<Row, kTypeCount> rows{};
  TypeDataStatus status;
};

// The store the table's rows point into.
std::shared_ptr<TypeStore>& current_store() {
  // Starts with an empty store, so store() has something to refer to before the first fill.
  static std::shared_ptr<TypeStore> s = std::make_shared<TypeStore>();
  return s;
}
TypeStore& store() { return *current_store(); }

[[noreturn]] void data_error(const std::string& what) {
  platform::raise_fatal_a(0, what, platform::kOopsTitle, -1);
}

struct ParsedTypeTexts {
  TypeDataParse nominal, verbal;
};

ParsedTypeTexts parse_type_texts(std::string_view nominal_text, std::string_view verbal_text) {
  return {parse_type_data(nominal_text, type_data::kNominalName, is_nominal_type_id),
          parse_type_data(verbal_text, type_data::kVerbalName, is_verbal_type_id)};
}

std::shared_ptr<TypeStore> make_store(const ParsedTypeTexts& parsed) {
  auto made = std::make_shared<TypeStore>();
  TypeStore& s = *made;
  // Points into `parsed`, which must outlive the loop below. The two id predicates do not overlap
  // and each text gives a type at most once, so no entry is overwritten.
  std::array<const ParsedType*, kTypeCount> by_id{};
  for (const TypeDataParse* p : {&parsed.nominal, &parsed.verbal}) {
    for (auto& e : p->errors) s.status.errors.push_back(e);
    for (const ParsedType& t : p->types) by_id[t.id] = &t;
  }
  // The texts' places first, the pointers once the pools are whole.
  std::vector<std::pair<size_t, size_t>> at;
  for (int id = 0; id < kTypeCount; ++id) {
    const ParsedType* t = by_id[id];
    if (!t) s.status.missing.push_back(id);
    // A type without a parsed row still gets its full number of slots, each "-" with cut 0. Every
    // valid form index therefore has an ending to read.
    const int n = fixed_suff_ct(id);
    s.rows[id] = {uint32_t(s.endings.size()), n, int16_t(t ? t->cut : 0), int16_t(t ? t->alt : 0)};
    for (int k = 0; k < n; ++k) {
      // The parser keeps a row only when it has exactly fixed_suff_ct slots, so k stays within
      // t->slots.
      const std::u16string_view w = t ? std::u16string_view(t->slots[k].ending) : u"-";
      at.emplace_back(s.wide.size(), s.narrow.size());
      s.wide.append(w).push_back(u'\0');
      s.narrow.append(cp1251::from_utf16(w)).push_back('\0');
      InflectionEnding& e = s.endings.emplace_back();
      e.flag = t ? t->slots[k].flag : 0;
      if (t) {
        // Placeholder slots stay out of these counts; they show up only through `missing`.
        ++s.status.slots;
        if (w == u"-") ++s.status.none;
        int f = e.flag & 0xFF;
        (f == 1 ? s.status.flag1 : f == 2 ? s.status.flag2 : s.status.flag0)++;
      }
    }
  }
  // Shrinking may move the buffers just as growth does, so it has to come before any pointer is
  // taken.
  s.wide.shrink_to_fit();
  s.narrow.shrink_to_fit();
  s.endings.shrink_to_fit();
  for (size_t i = 0; i < s.endings.size(); ++i) {
    // From here on the store must not be copied or moved, as its endings point into its own
    // strings. Passing the shared_ptr around leaves them in place.
    s.endings[i].ending = s.wide.c_str() + at[i].first;
    s.endings[i].ending_a = s.narrow.c_str() + at[i].second;
  }
  return made;
}

// The built-in texts never change: parsed and made into rows once, however
// often the table is filled again (each test's reset does); the parse is
// not kept.
const std::shared_ptr<TypeStore>& builtin_store() {
  static const std::shared_ptr<TypeStore> made =
      make_store(parse_type_texts(type_data::kNominalText, type_data::kVerbalText));
  return made;
}

// Callers hold g_table_fill. Replacing the current store can destroy the previous one, so every
// row is pointed at the new store in the same call; ending pointers kept from a replaced store may
// dangle. The pos texts are left alone.
void fill_table(std::shared_ptr<TypeStore> from) {
  current_store() = std::move(from);
  TypeStore& s = store();
  for (int id = 0; id < kTypeCount; ++id) {
    InflectionType& row = bgtype_ar[id];
    const TypeStore::Row& r = s.rows[id];
    row.code = kTypeCodes[id];
    row.endings = r.count > 0 ? s.endings.data() + r.first : nullptr;
    row.cut = r.cut;
    row.alt = r.alt;
    row.suff_ct = r.count;
  }
}

// The table holds the built-in types (or texts a rebuild gave) and they
// were checked. A start fills it beside its other work (prepared, checked
// on the first use); the lock keeps that fill apart from every other.
std::atomic<bool> g_table_filled{false};
// A plain bool is enough, as it is read and written only under g_table_fill.
bool g_table_prepared = false;
std::mutex g_table_fill;

const char* pos_text_of(int id) {
  static const std::array<std::string, kTypeCount> texts = [] {
    std::array<std::string, kTypeCount> t;
    for (auto& x : t) x = "??";
    for (size_t r = 0; r < kPosRowCount; ++r) {
      std::string a = cp1251::from_utf8(kPosRows[r].text_utf8);
      for_each_id(kPosRows[r].ids, [&](int id) { t[id] = a; });
    }
    return t;
  }();
  return texts[id].c_str();
}

bool valid_slot(int type_id, int form_index) {
  return type_id >= 0 && type_id < kTypeCount && form_index >= 0 &&
         form_index < fixed_suff_ct(type_id);
}

}  // namespace

bool is_nominal_type_id(int id) { return (id >= 0 && id < 250) || (id >= 480 && id < kFixedTypeCount); }
bool is_added_type_id(int id) { return id >= kFixedTypeCount && id < kTypeCount; }
// Every added type is a verb's.
bool is_verbal_type_id(int id) { return (id >= 250 && id < 480) || is_added_type_id(id); }

// The first call checks all added types, whatever id it was given: each twin must be a fixed type,
// and kAddedTypes must follow the order of kTypeCodes from 505 on. Then 505 gives the twin of
// entry 0, 504 gives itself and 511 gives -1.
int twin_type_id(int id) {
  static const std::array<int, kAddedTypeCount> twins = [] {
    std::array<int, kAddedTypeCount> t{};
    for (int i = 0; i < kAddedTypeCount; ++i) {
      t[size_t(i)] = code_index(kAddedTypes[i].twin);
      if (t[size_t(i)] < 0 || t[size_t(i)] >= kFixedTypeCount || code_index(kAddedTypes[i].code) != kFixedTypeCount + i)
        data_error(cat({"added type \"", kAddedTypes[i].code, "\": its code or twin \"", kAddedTypes[i].twin,
                        "\" is not in the table"}));
    }
    return t;
  }();
  if (id < 0 || id >= kTypeCount) return -1;
  return id < kFixedTypeCount ? id : twins[size_t(id - kFixedTypeCount)];
}

// A bad row is reported and dropped while parsing goes on, so one pass collects the errors of the
// whole text, one for each bad row.
TypeDataParse parse_type_data(std::string_view text, const char* file, bool (*allowed)(int)) {
  TypeDataParse out;
  int line_no = 0, last_id = -1;
  auto error = [&](const std::string& msg) {
    out.errors.push_back(cat({file, ":", std::to_string(line_no), ": ", msg}));
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++line_no;
    // A trailing comment needs a space before its hash sign; a hash inside a token stays part of
    // it. Whole-line comments are caught by the first token below.
    size_t hash = line.find(" #");
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> tok = split_blanks(line);
    if (tok.empty() || tok[0][0] == '#') continue;
    if (tok.size() < 4 || tok[3] != ":") {
      error("expected \"<code> <cut> <alt> : <slots>\"");
      continue;
    }
    ParsedType t;
    t.line = line_no;
    t.code = std::string(tok[0]);
    t.id = code_index(tok[0]);
    if (t.id < 0) {
      error(cat({"unknown type code \"", t.code, "\""}));
      continue;
    }
    if (!allowed(t.id)) {
      error(cat({"type \"", t.code, "\" does not belong in this file"}));
      continue;
    }
    if (t.id <= last_id) {
      error(cat({"type \"", t.code, "\" out of order or repeated"}));
      continue;
    }
    // Moves on even if the rest of the row fails, so a second row for the same type is still
    // reported as repeated.
    last_id = t.id;
    if (!parse_small(tok[1], t.cut) || t.cut > 9) {
      error(cat({"bad cut \"", tok[1], "\""}));
      continue;
    }
    // The alternating letter must lie in the part that is cut off, from where build_form puts it
    // back at the '?'. With cut 2, alt may be 0, 1 or 2.
    if (!parse_small(tok[2], t.alt) || t.alt > t.cut) {
      error(cat({"bad alternation position \"", tok[2], "\" (0 to the cut)"}));
      continue;
    }
    int want = fixed_suff_ct(t.id);
    if (int(tok.size()) - 4 != want) {
      error(cat({"type \"", t.code, "\" has ", std::to_string(tok.size() - 4), " slots, needs ",
                 std::to_string(want)}));
      continue;
    }
    bool ok = true;
    for (size_t k = 4; k < tok.size() && ok; ++k) {
      ParsedEnding e;
      std::string msg = parse_slot(tok[k], e);
      if (!msg.empty()) {
        error(cat({"type \"", t.code, "\" slot ", std::to_string(k - 4), ": ", msg}));
        ok = false;
      }
      t.slots.push_back(std::move(e));
    }
    if (ok) out.types.push_back(std::move(t));
  }
  return out;
}

// Leaves g_table_filled unset, so parse errors are not raised here but by the first
// ensure_bgtype_ar.
void prepare_builtin_types() {
  std::lock_guard lock(g_table_fill);
  if (g_table_filled.load(std::memory_order_relaxed) || g_table_prepared) return;
  fill_table(builtin_store());
  g_table_prepared = true;
}

void ensure_bgtype_ar() {
  // The acquire pairs with the release store made after a fill: a thread that sees true also sees
  // the finished rows, without taking the lock.
  if (g_table_filled.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(g_table_fill);
    if (g_table_filled.load(std::memory_order_relaxed)) return;
    // A prepared table is taken over as it is; otherwise it is filled now.
    if (!std::exchange(g_table_prepared, false)) fill_table(builtin_store());
    g_table_filled.store(true, std::memory_order_release);
  }
  // Reached only by the call that set the flag itself. refill sets the flag too, so errors in
  // texts given to a rebuild are returned in the status and do not end the process here.
  if (!store().status.errors.empty()) data_error(store().status.errors.front());
}

namespace {

const TypeDataStatus& refill(std::shared_ptr<TypeStore> made) {
  std::lock_guard lock(g_table_fill);
  fill_table(std::move(made));
  g_table_prepared = false;
  g_table_filled.store(true, std::memory_order_release);
  for (InflectionType& t : bgtype_ar) t.pos = nullptr;
  // The reference belongs to the current store and is good only until another refill replaces it.
  return store().status;
}

}  // namespace

const TypeDataStatus& rebuild_bgtype_ar(std::string_view nominal_text,
                                        std::string_view verbal_text) {
  return refill(make_store(parse_type_texts(nominal_text, verbal_text)));
}

const TypeDataStatus& rebuild_bgtype_ar() { return refill(builtin_store()); }

const TypeDataStatus& type_data_status() {
  ensure_bgtype_ar();
  return store().status;
}

void calculate_suff_ct() {
  ensure_bgtype_ar();
  for (int id = 0; id < kTypeCount; ++id) bgtype_ar[id].suff_ct = fixed_suff_ct(id);
}

void init_bgtype_pos() {
  ensure_bgtype_ar();
  for (int id = 0; id < bgtypesct && id < kTypeCount; ++id) bgtype_ar[id].pos = "??";
  for (int id = 0; id < kTypeCount; ++id) bgtype_ar[id].pos = pos_text_of(id);
}

void init_ascii_POS_arrays() {
  // All tables are cleared before any is marked; clearing inside the second loop would wipe
  // earlier marks wherever two rows share a table.
  for (size_t r = 0; r < kFlagRowCount; ++r) *kFlagRows[r].table = TypeFlagTable{};
  for (size_t r = 0; r < kFlagRowCount; ++r)
    for_each_id(kFlagRows[r].ids, [&](int id) { (*kFlagRows[r].table)[id] = 1; });
}

void build_slab_id_bot() {
  ensure_bgtype_ar();
  // bgtypesct is a writable global, so it is clamped before it sizes the index and bounds the
  // reads of bgtype_ar.
  int n = std::clamp(bgtypesct, 0, kTypeCount);
  slab_id_bot.assign(size_t(n), {});
  for (int i = 0; i < n; ++i) slab_id_bot[i] = {bgtype_ar[i].code, uint16_t(i)};
  // Stable, so codes that compare equal stay in id order.
  std::stable_sort(slab_id_bot.begin(), slab_id_bot.end(),
                   [](const TypeIndexEntry& a, const TypeIndexEntry& b) {
                     return cmp_alpha_tn(&a, &b) < 0;
                   });
}

void init_inflection_types() {
  bgtypesct = kTypeCount;
  init_ascii_POS_arrays();
  calculate_suff_ct();
  init_bgtype_pos();
  build_slab_id_bot();
}

// Searches the half-open range [lo, hi), which works only while cmp_nt orders codes as the
// cmp_alpha_tn sort did. Among codes that compare equal, the first one a midpoint hits is
// returned, not necessarily the lowest id.
int type_id_of_code(const char* code) {
  if (!code) return -1;
  size_t lo = 0, hi = slab_id_bot.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = cmp_nt(code, &slab_id_bot[mid]);
    if (c == 0) return slab_id_bot[mid].id;
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return -1;
}

// Copies the view to add the terminating zero the other overload needs. Codes of up to 127 bytes
// fit; longer ones give -1.
int type_id_of_code(std::string_view code) {
  char buf[128];
  if (code.size() >= sizeof buf) return -1;
  std::memcpy(buf, code.data(), code.size());
  buf[code.size()] = 0;
  return type_id_of_code(buf);
}

// Flag 1 still counts as valid: for the slots "-", "а/2", "а/1" the result is 2. An id outside the
// table gives 0, which is also a valid index.
int get_first_valid_idsuff(uint16_t type_id) {
  ensure_bgtype_ar();
  if (type_id >= kTypeCount) return 0;
  int n = fixed_suff_ct(type_id);
  const InflectionEnding* e = bgtype_ar[type_id].endings;
  for (int k = 0; k < n; ++k)
    if (std::strcmp(e[k].ending_a, "-") != 0 && (e[k].flag & 0xFF) != 2) return k;
  return n;
}

int ending_flag(int type_id, int form_index) {
  if (!valid_slot(type_id, form_index)) return 0;
  ensure_bgtype_ar();
  int f = bgtype_ar[type_id].endings[form_index].flag & 0xFF;
  return f == 1 || f == 2 ? f : 0;
}

// A bad type or index counts as having no form, which lets the string overload of build_form use
// this as its only check.
bool ending_is_none(int type_id, int form_index) {
  if (!valid_slot(type_id, form_index)) return true;
  ensure_bgtype_ar();
  return std::strcmp(bgtype_ar[type_id].endings[form_index].ending_a, "-") == 0;
}

// Keeps the lemma less its last `cut` letters, then adds the ending with the first '?' replaced.
// For the lemma "abcde" with cut 3, alt 2 and ending "x?y", the letter is 'd' and the stem "ab",
// so out gets "abxdy" and the result is 5.
int build_form(std::string_view lemma, int type_id, int form_index, char* out, size_t cap) {
  if (cap > 0) out[0] = 0;
  if (!valid_slot(type_id, form_index)) return -1;
  ensure_bgtype_ar();
  const InflectionType& t = bgtype_ar[type_id];
  const char* ending = t.endings[form_index].ending_a;
  if (std::strcmp(ending, "-") == 0) return -1;
  size_t len = lemma.size();
  int alt_letter = -1;
  // Read as unsigned, so 1251 letters above 0x7F cannot look like the -1 that means no letter. A
  // lemma shorter than alt keeps -1, and the '?' is then written as it stands.
  if (t.alt > 0 && len >= size_t(t.alt)) alt_letter = uint8_t(lemma[len - t.alt]);
  // A lemma no longer than the cut leaves an empty stem, and the form is the ending alone.
  size_t stem = len > size_t(t.cut) ? len - t.cut : 0;
  size_t o = 0;
  bool fits = true;
  auto put = [&](char c) {
    // One byte is held back for the terminating zero, so a form of 5 bytes needs a cap of 6.
    if (o + 1 < cap)
      out[o++] = c;
    else
      fits = false;
  };
  for (size_t i = 0; i < stem; ++i) put(lemma[i]);
  // With alt 0 there is no letter to put in, so each '?' is copied literally.
  bool replaced = t.alt == 0;
  for (const char* p = ending; *p; ++p) {
    if (*p == '?' && !replaced && alt_letter >= 0) {
      put(char(alt_letter));
      replaced = true;
    } else {
      put(*p);
    }
  }
  if (cap > 0) out[std::min(o, cap - 1)] = 0;
  return fits ? int(o) : -1;
}

bool build_form(std::string_view lemma, int type_id, int form_index, std::string& out) {
  out.clear();
  if (ending_is_none(type_id, form_index)) return false;
  // ending_is_none has already checked the indexes and filled the table.
  const InflectionType& t = bgtype_ar[type_id];
  // The stem is never longer than the lemma and a '?' is replaced one for one, so this always
  // holds the form and its zero.
  size_t cap = lemma.size() + std::strlen(t.endings[form_index].ending_a) + 2;
  out.resize(cap);
  int n = build_form(lemma, type_id, form_index, out.data(), cap);
  if (n < 0) {
    out.clear();
    return false;
  }
  out.resize(size_t(n));
  return true;
}

}  // namespace wb
