// The clause window the joining rules look at (internal to the exporter).
//
// For break n of a sentence: clause A runs up to the break B0, clause B
// from B0 to the next break, clause C (when B is not the last clause) from
// there to the break after it. Window words are copies without stress
// marks and apostrophes; the tokens keep their words as written, and
// pattern tests run on the tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "devtools/export/clause_joining.h"
#include "foundation/token_bounds.h"

namespace wb::joining {

struct Window {
  int pass = 1;
  int n = 0, g = 0;
  const TextToken *A0, *A1, *A2, *Alast, *B0, *B1, *B2, *C0;
  long nA = 0, nB = 0, nC = 0, nAB = 0;
  int sA = 0, sB = 0, sC = 0, sAB = 0;
  std::string a0w, a1w, b0w, b1w, b2w, c0w, alast, apre, blast;
  bool has_c = false, last = false, first = false, two = false, k = false;
  bool short1 = false, short2 = false, x = false;
  uint8_t* j1 = nullptr;  // the mark of B0
  uint8_t* j2 = nullptr;  // the mark of the next break (null when it ends the sentence)
  const JoinLogs* logs = nullptr;

  bool joined() const { return *j1 == 2; }
  void join() { *j1 = 2; }
  void join_both() {
    *j1 = 2;
    if (j2 != nullptr) *j2 = 2;
  }
};

// The token that stands for a missing one: no pattern matches it.
extern const TextToken kEmptyToken;

// Helpers of the rules.
bool eq(std::string_view word, std::string_view literal);  // without regard to case
bool m(const TextToken* t, std::string_view pattern);       // iz2
bool is_koito(std::string_view word);
bool in_comma1(std::string_view word);
std::string window_word(const TextToken* t);  // the copy without ` and '

// The rules; each does nothing once the break is joined.
void rule_L1(Window& w);
void rule_L2(Window& w);
void rule_L3(Window& w);
void rule_L4(Window& w);
void rule_G1(Window& w);
void rule_G2(Window& w);
void rule_G3(Window& w);
void rule_G4(Window& w);
void rule_G5_G6(Window& w);
void rule_G7(Window& w);
void rule_G8(Window& w);
void rule_G9(Window& w);
void rule_G10(Window& w);

}  // namespace wb::joining
