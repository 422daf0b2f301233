// The inflection types: 505 paradigms, each an ordered ending table, and
// the types added after them (ids 505 on: verbs whose forms no one of the
// 505 makes, such as държа's imperative дръж). A word form is named
// everywhere by (type id, form index): the row of bgtype_ar and the slot of
// its ending table.
//
// The ending tables, cuts and alternation positions are compiled in from
// morphology/data/types_*.txt (parsed once, on first use); the form counts
// and part-of-speech texts are filled by calculate_suff_ct and
// init_bgtype_pos, the code index slab_id_bot by build_slab_id_bot, the
// nine flag tables by init_ascii_POS_arrays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// The fixed types keep their ids 0-504; the added ones follow. Each added
// type names a fixed twin whose rules keyed by type (stress shifts, spoken
// spelling) it follows.
inline constexpr int kFixedTypeCount = 505;
inline constexpr int kAddedTypeCount = 6;
inline constexpr int kTypeCount = kFixedTypeCount + kAddedTypeCount;
inline constexpr int kTypeUnclassified = 503;  // a lemma with an unknown type code
inline constexpr int kTypeAdverb188 = 480;

// One slot of an ending table. `ending` is "-" alone for "no form in this
// slot"; the first '?' stands for the lemma's alternating letter. Only the
// low byte of `flag` counts: 1 repeats another slot, 2 is never generated.
struct InflectionEnding {
  const char16_t* ending = nullptr;
  int32_t flag = 0;
  const char* ending_a = nullptr;  // the same ending in Windows-1251
};

struct InflectionType {
  const char* code = nullptr;
  InflectionEnding* endings = nullptr;
  int16_t cut = 0;  // letters removed from the end of the lemma
  int16_t alt = 0;  // alternating letter at lemma length - alt; 0 for none
  int32_t suff_ct = 0;           // form count (calculate_suff_ct)
  const char* pos = nullptr;     // part-of-speech text, 1251 (init_bgtype_pos)
};

struct TypeIndexEntry {
  const char* code = nullptr;  // the row's own code text
  uint16_t id = 0;
};

// One byte per type id (ids past the last type always 0); 1 marks a member.
inline constexpr int kTypeFlagSpan = 512;
static_assert(kTypeCount <= kTypeFlagSpan, "more types than the flag tables hold: widen kTypeFlagSpan");
struct TypeFlagTable {
  uint8_t flags[kTypeFlagSpan]{};
  uint8_t operator[](int id) const { return id >= 0 && id < kTypeFlagSpan ? flags[id] : 0; }
  uint8_t& operator[](int id) { return flags[id]; }
  int count() const {
    int n = 0;
    for (uint8_t f : flags) n += f != 0;
    return n;
  }
};

extern std::array<InflectionType, kTypeCount> bgtype_ar;
extern int bgtypesct;  // kTypeCount, set at the start of start-up
extern std::vector<TypeIndexEntry> slab_id_bot;

extern TypeFlagTable ascii_noun, ascii_adj, ascii_numeral, ascii_verb, ascii_verb_az,
    ascii_verb_da, ascii_proper, ascii_name, ascii_188;

// The type codes by id, exactly as the data files must name them.
extern const std::array<const char*, kTypeCount> kTypeCodes;
// The form count of every type id.
int fixed_suff_ct(int type_id);

// Slot labels (UTF-16) of the paradigm table, and the verb group headings.
extern const std::array<const char16_t*, 8> formlabel_nm;
extern const std::array<const char16_t*, 5> formlabel_nf;
extern const std::array<const char16_t*, 4> formlabel_nn;
extern const std::array<const char16_t*, 9> formlabel_adj;
extern const std::array<const char16_t*, 69> formlabel_v;
extern const std::array<const char16_t*, 9> vremeW;
// First slot of each verb group of vremeW.
extern const std::array<int, 9> vremeW_first_slot;

// Part-of-speech captions (UTF-16) of the paradigm table's label columns.
inline constexpr std::u16string_view pos_nmW = u"същ. м.р.";
inline constexpr std::u16string_view pos_nfW = u"същ. ж.р.";
inline constexpr std::u16string_view pos_nnW = u"същ. ср.р.";
inline constexpr std::u16string_view pos_vW = u"глагол";
inline constexpr std::u16string_view pos_adjW = u"прил.";
inline constexpr std::u16string_view pos_toponymW = u"прил., топоним";
inline constexpr std::u16string_view pos_toponymW2 = u"прил., епоним";

// --------------------------------------------------------------- start-up

// Parses the compiled-in data into bgtype_ar once (codes, endings, cut,
// alternation). A data error is a programming error: it ends the process
// with "<file>:<line>: <message>". Every other function here calls it.
void ensure_bgtype_ar();
void calculate_suff_ct();
void init_bgtype_pos();
void init_ascii_POS_arrays();
// Fills slab_id_bot with {code of row i, i} for the bgtypesct rows and
// sorts it with cmp_alpha_tn.
void build_slab_id_bot();
// Everything above in start-up order (for tests and tools).
void init_inflection_types();

// ---------------------------------------------------------------- queries

// Type id of a code (case-insensitive binary search over slab_id_bot with
// cmp_nt); -1 when the index lacks it or is not built.
int type_id_of_code(const char* code);
int type_id_of_code(std::string_view code);

// The smallest form index whose ending is not "-" and whose flag is not 2;
// the form count when there is none.
int get_first_valid_idsuff(uint16_t type_id);

// The slot's flag byte as the tables use it (0, 1 or 2; other values 0).
int ending_flag(int type_id, int form_index);
// True when the slot has no form ("-").
bool ending_is_none(int type_id, int form_index);

// Builds the form of `lemma` (1251) for (type id, form index) into out
// (capacity `cap`, always terminated when cap > 0). Returns the length
// written, 0 for an empty form, -1 when the slot has no form ("-"), the
// type or index is out of range, or the form did not fit (out then holds
// the cut text).
int build_form(std::string_view lemma, int type_id, int form_index, char* out, size_t cap);
// The same into a string; false (and an empty string) when there is no form.
bool build_form(std::string_view lemma, int type_id, int form_index, std::string& out);

// ------------------------------------------------------- data-file parser

struct ParsedEnding {
  std::u16string ending;
  int flag = 0;
};
struct ParsedType {
  int id = -1;
  std::string code;
  int cut = 0;
  int alt = 0;
  std::vector<ParsedEnding> slots;
  int line = 0;
};
struct TypeDataParse {
  std::vector<ParsedType> types;   // in file order
  std::vector<std::string> errors;  // "<file>:<line>: <message>"
};
// Parses one data file. `allowed` tells which type ids may appear in it.
TypeDataParse parse_type_data(std::string_view utf8_text, const char* file_name,
                              bool (*allowed)(int type_id));
bool is_nominal_type_id(int type_id);
bool is_verbal_type_id(int type_id);
bool is_added_type_id(int type_id);
// The fixed type whose rules an added type follows; a fixed type's own id
// (and -1 for an id outside the table).
int twin_type_id(int type_id);

// What the compiled-in data gave: type ids without a row (placeholder rows
// with "-" slots stand in for them) and the parse errors.
struct TypeDataStatus {
  std::vector<int> missing;
  std::vector<std::string> errors;
  long slots = 0, flag0 = 0, flag1 = 0, flag2 = 0, none = 0;
};
const TypeDataStatus& type_data_status();

// Tests: rebuilds bgtype_ar from the given texts (or the compiled-in data);
// rows with errors become placeholders; the errors are in the result. The
// form counts are set, the part-of-speech texts cleared.
const TypeDataStatus& rebuild_bgtype_ar(std::string_view nominal_utf8,
                                        std::string_view verbal_utf8);
const TypeDataStatus& rebuild_bgtype_ar();

}  // namespace wb
