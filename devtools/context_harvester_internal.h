// The per-target record of the context harvester and its steps, for the
// harvester's own files and its tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/token_bounds.h"
#include "foundation/word_pair.h"
#include "morphology/queries_agreement.h"

namespace wb::harvest {

inline constexpr int kBefore = 11;    // tokens looked at before the target
inline constexpr int kVerbReach = 8;  // distances of the preceding-verb test

struct HarvestContext {
  const TextToken* target = nullptr;
  const TextToken* first = nullptr;  // the table's first token and end
  const TextToken* end = nullptr;
  bool bulk = false;
  std::string target_word;
  // [k] is tk (k = 1..4); [0] unused.
  const char* prev_word[5] = {};
  const char* sep_prev[5] = {};
  const char* next_word[3] = {};  // [1] u1, [2] u2
  const char* sep_next[3] = {};
  const char* sep_target = "";
  std::string sep_code_target, sep_code_prev1, sep_code_next1, sep_code_next2;
  bool has_prev1 = false, has_prev2 = false, has_next1 = false, has_next2 = false;
  bool simple_sep_target = false, simple_sep_prev1 = false, simple_sep_next1 = false, simple_sep_next2 = false;
  int left_join = 0, right_join = 0;
  int comma_mark = 0;
  std::string prev_plain[5];  // [1..4]
  std::string next_plain;

  // Word-class labels of t1 and t2.
  std::string prev_class[3];
  std::string prev_types;
  AgreementInfo prev_agreement[3];
  bool prev1_plural_like = false, prev1_adj_78 = false, prev1_adj_f = false, prev1_adj_n = false,
       prev1_adj_m = false, prev1_adj_m_def = false, prev1_adj_pl_indef_plain = false;
  bool prev2_adj_pl_def = false, prev2_adj_pl_indef = false, prev2_adj_f_def = false, prev2_adj_f_indef = false,
       prev2_adj_n_def = false, prev2_adj_n_indef = false, prev2_adj_m_def = false, prev2_adj_m_indef = false;
  std::string risk_tag;

  // Notes and tags.
  std::string note, name_prefix;
  bool has_prefix = false, forbidden_hit = false, da_hit = false;
  std::string scratch_lemma;  // the lemma of tk (k = 2..4) during the verb test

  // The preceding-verb test, [k] for k = 1..8.
  std::string prev_lemma;
  bool target_open = false;
  const WordPair* forbidden_entry = nullptr;
  bool verb_at[kVerbReach + 1] = {}, clear_path[kVerbReach + 1] = {}, no_participle_conflict[kVerbReach + 1] = {},
       finite_at[kVerbReach + 1] = {}, verb_found[kVerbReach + 1] = {};
  bool verb_found_any = false;

  std::string next_class;
  std::string context;  // the context line

  // tk (k >= 1; may lie before the table) and uk (k = 1, 2).
  const TextToken* t(int k) const { return target - k; }
  const TextToken* u(int k) const { return target + k; }
};

// The target of a bulk run from the name of the file being handled:
// "ръка12.txt" and "ръка.две.txt" give ръка.
std::string bulk_word_of(std::string file_name);
// The file-name form of a separator: its first 15 bytes, blanks "_", tab
// 0x9B, line breaks 0xB6, form feed 0xB7, then made file-name safe.
std::string separator_code(const char* separator);
// A blank-only separator: blanks and CRs only (empty too).
bool blank_only(const char* separator);

// Fills the record for the target (neighbours, separators, joins, plain
// words, context line).
void set_up(HarvestContext& c, const TextToken* target, const TextToken* first, const TextToken* end, bool bulk);
// Word-class labels of t1 and t2 (clears them first).
void word_class_labels(HarvestContext& c);
// The label of one word as t1 (which = 1) or t2 (which = 2).
std::string class_label(HarvestContext& c, const char* word, int which);
// Forbidden-verb and да notes; true when the preceding-verb test is to run.
bool verb_notes(HarvestContext& c);
// The preceding-verb test.
void preceding_verb_test(HarvestContext& c);
// Participle-candidate, phrase-verb and adjective-noun tags.
void name_tags(HarvestContext& c);
// The class label of u1 into next_class (and its signature into prev_types).
void next_word_label(HarvestContext& c);

// The five windows.
enum class Window { before1, centre, before2, after1, after2 };

struct WindowOutcome {
  int mark = 0;
  bool decided = false;
  const WordPair* found_entry = nullptr;
  std::string risk_tag;
  std::string key;   // the full key
  std::string name;  // the key file name
};

// The key step of one window.
WindowOutcome key_step(HarvestContext& c, Window w, const std::filesystem::path& folder);
// Appends the context line and a blank line to the file (1251 name).
void append_context(const std::filesystem::path& folder, const std::string& name, const std::string& context);
// The file step of a bulk target: the windows, their files, the summaries.
void file_step(HarvestContext& c, const std::filesystem::path& word_folder);

}  // namespace wb::harvest
