// The word-form dictionary: every Bulgarian word form the system knows,
// generated at start-up from the lemma list (lemma + type code) through the
// inflection types, sorted by form without regard to case, equal forms
// merged into one record whose analyses text lists every reading.
//
// Files (in the "bgtypes2" subfolder of the data folder):
//   _a3.d   lemma lines packed with the dictionary alphabet + trailer
//   _a2.txt lemma lines "<lemma> <type code>\n" + trailer " R P L A"
//   _D2_ungrouped_sorted.txt (maintainer mode) the expanded, sorted list
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "morphology/analyses_places.h"
#include "morphology/inflection_types.h"

namespace wb {

class KeyFilter;

// A form place with this bit is in the pools' shared texts, else in their
// form pool.
inline constexpr uint32_t kSharedForm = 0x80000000u;

// The texts the records' places are in: the lemma text, the forms and the
// analyses. Each pool ends in a zero byte, so that every place inside one
// reads a text that ends inside it.
struct WordFormPools {
  const char* lemmas = nullptr;
  size_t lemma_bytes = 0;
  const char* forms = nullptr;
  size_t form_bytes = 0;
  const char* analyses = nullptr;
  size_t analyses_bytes = 0;
  // The word lists' texts, where an image's forms that are keys of the
  // largest list are read (the lists' image holds them).
  const char* shared = nullptr;
  size_t shared_bytes = 0;
  // Where each homograph's analyses start in `analyses`, by record.
  AnalysesPlaces analyses_places;
};
// The pools of the table in force.
extern WordFormPools bgmul_pools;

struct WordForm;
// The analyses of a record of two readings or more: null when it has none,
// or is no record of the table in force.
const char* homograph_analyses(const WordForm& record);

// A record as the table and its image hold it: places in the pools, never
// pointers, so that an image's records are read where they lie. Places,
// type and form index may come from an image and are checked at each read.
// A homograph's analyses place is apart (WordFormPools::analyses_places),
// found by the record's number in the table in force.
struct WordForm {
  uint32_t form_at = kNoPlace;
  uint32_t lemma_at = kNoPlace;      // of the last reading for a homograph
  uint16_t type_suf = 0;             // type id << 7 | form index
  uint8_t analyses_ct = 1;           // readings (held at 255)
  uint8_t zero = 0;

  static constexpr uint16_t pack(int type, int suf) { return uint16_t(type << 7 | (suf & 0x7F)); }

  const char* form() const {
    if (form_at & kSharedForm) {
      const uint32_t at = form_at & ~kSharedForm;
      return at < bgmul_pools.shared_bytes ? bgmul_pools.shared + at : "";
    }
    return form_at < bgmul_pools.form_bytes ? bgmul_pools.forms + form_at : "";
  }
  const char* lemma() const {  // null when none
    return lemma_at < bgmul_pools.lemma_bytes ? bgmul_pools.lemmas + lemma_at : nullptr;
  }
  const char* analyses() const {  // null for one reading
    return analyses_ct < 2 ? nullptr : homograph_analyses(*this);
  }
  uint16_t type() const {
    const int t = type_suf >> 7;
    return uint16_t(t < kTypeCount ? t : kTypeUnclassified);
  }
  uint16_t suf() const {
    const int k = type_suf & 0x7F;
    return uint16_t(k < fixed_suff_ct(type_suf >> 7) ? k : 0);
  }
};
static_assert(sizeof(WordForm) == 12);
static_assert(kTypeCount <= 512, "nine bits of type id beside seven of form index: more types need a wider record and a new kFormsLayout");

extern const WordForm* bgmul_bottom;
extern long bgmul_ct;
extern long gl_a2_ct;  // lemmas read

// What the last load met (for the start-up report and tests).
struct WordFormLoadStats {
  std::string source;          // file read, empty when none
  long unknown_codes = 0;      // lemmas given type 503
  long damaged_lines = 0;      // lemma or record lines skipped
  long crlf_lines = 0;         // lemma lines that ended with CR LF
  bool trailer_differs = false;  // R, P or A not what the lines need
  long trailer_R = 0, trailer_P = 0, trailer_A = 0;
  long generated = 0;          // records before merging
  bool from_image = false;     // the table came from its image (forms.wbimage)
};
extern WordFormLoadStats gl_bgmul_stats;

// The four numbers at the end of a lemma list.
struct LemmaTrailer {
  uint64_t R = 0, P = 0, L = 0, A = 0;
  size_t text_end = 0;  // where the lemma data ends (the blank before R)
};
// Reads the trailer from the end of the file bytes; false when the file
// does not end in four blank-preceded decimal numbers.
bool read_lemma_trailer(std::string_view bytes, LemmaTrailer& out);

// Loads the dictionary from data_folder/bgtypes2 (nothing when the option
// LOAD_BG is 0, or when that folder does not exist). Outside maintainer
// mode, with data images on (foundation/list_store_image.h), the table,
// its index and filter come from "forms.wbimage" of the data folder while
// that image is current, and are imaged after a load from the lemma list
// that showed no box. Needs the inflection
// types, their texts and code index. Returns bgmul_ct.
// A missing folder turns morphology off with a line on standard error and,
// the first time in the process, a warning box (kNoWordFormsCaption; the
// text is kNoWordFormsText followed by the folder).
inline constexpr const char* kNoWordFormsCaption = "Bulgarian word forms";
inline constexpr const char* kNoWordFormsText =
    "The word-form dictionary is not installed, so Bulgarian spelling, stress and grammar "
    "results will be poorer. Missing folder: ";
// Lets the next missing folder show its box again (tests).
void reset_word_forms_notice();
long load_bgmul(const std::filesystem::path& data_folder);

// Sizing pass over lemma lines (1251 text, lines "lemma code\n"): returns
// the records the generation makes and stores the form-pool size in *P.
long make_bgmul_from_wordlist_FIRST_PASS(std::string_view lemma_text, long* P);
// Sizing of the analyses pool over sorted records [first, end).
long calculate_bgmul_malloc(const WordForm* first, const WordForm* end);

// The lemma text of "_a2.txt" and trailer numbers for a list of lines
// (what the data tools write): "<lines> R P L A".
std::string make_lemma_file_a2(std::string_view lemma_lines_1251);
// The same packed with the dictionary alphabet ("_a3.d").
std::string make_lemma_file_a3(std::string_view lemma_lines_1251);

// Order of the generated records: form without regard to case, type id,
// form index.
int cmp_alpha_bg(const WordForm& a, const WordForm& b);

// The record of a form (case-insensitive, as cmp_g_bg compares); null
// when absent or nothing is loaded.
const WordForm* find_word_form(const char* form);
// The same for a caller that has hash == KeyFilter::hash(form) at hand,
// and for one about to ask many: the index slot it reads first fetched
// ahead.
const WordForm* find_word_form(const char* form, uint64_t hash);
void prefetch_word_form(uint64_t hash);
// Then, a stage at a time: the record the home slot names (stage 0), its
// form's text (stage 1). Reads the slot, and at stage 1 the record.
void prefetch_word_form_record(uint64_t hash, int stage);
// The filter of the forms (made at the first call), for a caller about
// to ask many forms in a row; null while the forms have no index.
const KeyFilter* word_form_filter();
// 0 when that filter's holes (KeyFilter::may_hold_hole) are every form's;
// else they are only those of the forms that are no key of the largest
// general list (b_bulgarian) while its keys hash (list_keys_hash) is this:
// a caller that asks that list first may ask the holes only then. While
// an image's forms are found through that list (they share the lists'
// image's texts and the list is as that image filled it), the filter
// holds only those forms at all: every other form is equal (cmp_g) to a
// key of the list, which such a caller finds there first.
uint64_t word_form_holes_list_hash();

// Empties the dictionary (tests and reloads).
void reset_bgmul();

// The table in force, and one of the caller's own put in its place (tests):
// records sorted by form without regard to case, their places in `pools`.
// What was in force is back after a use of what word_form_table gave.
struct WordFormTable {
  const WordForm* records = nullptr;
  long count = 0;
  WordFormPools pools;
};
WordFormTable word_form_table();
void use_word_form_table(const WordFormTable& table);

// Turns the type codes of list 79 (b_english_types) into decimal type ids,
// in place; only when LOAD_BG is on. A broken value ends the program.
void fix_english_types();

}  // namespace wb
