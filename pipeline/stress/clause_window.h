// The per-token window of the clause stress pass: the words, separators,
// bare copies and lemmas around the token being decided, the clause
// geometry and the flags computed before the rules run. Every rule reads
// this one record; it is built once per token that reaches the rules.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/token_bounds.h"

namespace wb {

inline constexpr int kWindowBefore = 15;  // T-15 .. T+4 are table positions
inline constexpr int kWindowAfter = 4;
inline constexpr int kWordsBefore = 12;   // w-1 .. w-12
inline constexpr int kBareBefore = 11;    // bare-1 .. bare-11
inline constexpr size_t kFormMax = 127;   // chosen, generated and second forms, lemmas
inline constexpr size_t kBareMax = 511;
inline constexpr size_t kSlotFormMax = 31;

// Adjective flags of w-k (k = 1..4) and the noun flags of bare+1.
struct AgreeFlags {
  bool any = false, ski = false, sg = false, pl = false, pl_def = false, pl_indef = false;
  bool m = false, m_def = false, f = false, f_def = false, n = false, n_def = false;
  bool get(std::string_view name) const;  // "pl", "m_def", ...; false for an unknown name
  static bool known(std::string_view name);
};

// A deferred choice: kind 0 = empty.
struct PhaseSlot {
  uint8_t kind = 0;
  std::string a, b;
};
struct SpeechSlot {
  uint8_t kind = 0;
  std::string c;
};

// Occurrences of the capitalised names that the rules treat as names
// (count(name) of the rules), counted once per run.
struct NameCounts {
  std::array<unsigned, 38> counts{};
};
// The 38 names (1251) in their fixed order.
std::span<const std::string_view> clause_names();
// The count of a name, 0 for a name not among the 38 or without counts.
int clause_name_count(const NameCounts* counts, std::string_view name);

struct ClauseWindow {
  // Token positions. `first`/`end` bound the table (end = its first guard);
  // positions before `first` read as empty tokens.
  const TextToken* first = nullptr;
  const TextToken* end = nullptr;
  const TextToken* t0 = nullptr;
  const TextToken* cstart = nullptr;
  const TextToken* sstart = nullptr;
  const TextToken* cend = nullptr;
  int before = 0, after = 0, clen = 0, cidx = 0, ccount = 0;
  bool last_in_clause = false, last_in_sentence = false;

  std::string W;
  std::string rest;  // W without a leading по-/най- (comparatives); else empty
  std::array<std::string, kWordsBefore + 1> wm;     // wm[k] = w-k
  std::array<std::string, kWindowAfter + 1> wp;     // wp[k] = w+k
  std::array<std::string, kWordsBefore + 1> sepm;   // sepm[0] = sep0, sepm[k] = sep-k
  std::array<std::string, kWindowAfter + 1> sepp;   // sepp[k] = sep+k
  std::array<std::string, kBareBefore + 1> barem;   // barem[k] = bare-k
  std::array<std::string, kWindowAfter + 1> barep;  // barep[k] = bare+k
  std::string lemW;
  std::array<std::string, 5> lemm;  // lem-1 .. lem-4
  std::array<std::string, 3> lemp;  // lem+1, lem+2

  std::string generated;  // W stressed and in spoken spelling; empty when unknown
  int reduction_kind = 0;
  bool conc_decided = false;

  bool midsentence = false, after_dash = false, dash1 = false, dash2 = false;
  std::array<AgreeFlags, 5> adj;  // adj[k] for w-k
  AgreeFlags noun1;
  bool def_trigger = false, count_trigger = false, count_trigger_num = false;

  const NameCounts* names = nullptr;
  bool aggressive = false;  // gl_AUTO_STRESS_AGGRESSIVE

  // The results.
  std::string chosen;
  std::string second;
  PhaseSlot phase;
  SpeechSlot speech;
  bool verbs_ended = false;  // the verb groups are over for this token

  // The "ни" state, kept across the tokens of a sentence (cleared when it
  // starts; the count moves to prevcount when a clause starts).
  struct NiState {
    bool later = false;
    int count = 0, prevcount = 0;
  } ni;

  // The token k places from T0, or null outside the table (before its
  // first token, or more than the guard after its end).
  const TextToken* at(int k) const;
  // The word of T+k/T-k read as the rules read w+k/w-k (blanked outside
  // the clause); k = 0 gives W.
  const std::string& word(int k) const;
};

// Removes every grave accent (apostrophes stay), cut to `max` bytes.
std::string bare_copy(std::string_view word, size_t max = kBareMax);

}  // namespace wb
