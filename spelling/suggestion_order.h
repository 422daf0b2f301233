// The order of a word's suggestions beyond their scores.
//
// Splits. A split into two words is scored by its rarer part, so with real
// frequency ranks a split of two common words outscores the one word the
// writer meant ("school techer" before "schoolteacher", "във ден" before
// "въведен"). A split therefore goes after every single-word suggestion
// that is no more edits away from the checked word than the split is and
// whose rank is known; where the single word has no rank, the score order
// stands. Both checkers apply this after their own order.
//
// Typing slips. A frequency rank alone puts "hard" before "heard" for
// "haerd", though a swap of two neighbours is a far likelier slip than an
// e typed into "hard". A slip's weight says how likely that one slip is at
// its place, from the shares of typing slips (letters left out most often,
// then letters struck on a neighbouring key, neighbours swapped, letters
// struck twice or with a neighbouring key) spread over the places and
// letters each kind can take; keys are neighbours on the Latin layout only
// (the Cyrillic layouts differ), so a Bulgarian slip weighs as left out,
// swapped, struck twice or other. The English checker orders its
// candidates by their edits from the checked word, then by the score
// divided by the weight; the Bulgarian one weighs the candidates scored by
// their rank the same way (a count multiplied) and keeps forced scores as
// they are. The scores shown stay as the checkers give them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace wb {

// Edits between two texts, case ignored (Windows-1251): insertions,
// deletions, changes and swaps of two neighbours, a blank counting as a
// letter ("inthe" is one edit from "in the").
int edit_distance(std::string_view a, std::string_view b);

// The weights of one slip, typed for intended (one edit apart, case
// ignored); any other pair weighs kOtherSlip.
inline constexpr double kLeftOut = 150;        // "hous" for "house"
inline constexpr double kSwapped = 40;         // "hosue"
inline constexpr double kNeighbourKey = 30;    // "hoise": o and i are neighbours
inline constexpr double kStruckTwice = 15;     // "houuse", "hoiuse"
inline constexpr double kOtherSlip = 1;        // "hokse", "hovuse"
double slip_weight(std::string_view typed, std::string_view intended);

// Two Latin letters are neighbours on the usual (QWERTY) keyboard.
bool neighbour_keys(char a, char b);

struct SplitOrderItem {
  bool split = false;   // two or more words
  bool ranked = false;  // (single words) its rank is known
  int edits = 0;        // from the checked word
};

// The order of items that stand in score order, with each split moved
// after the last single word behind it that is ranked and no more edits
// away than the split; splits keep their order among themselves where the
// rule allows. Indexes into `items`.
std::vector<size_t> splits_after_ranked_words(std::span<const SplitOrderItem> items);

// The suggested word(s) of a candidate text: the text before the blank
// that opens its annotation ("in the (split, 5 & 7)" gives "in the").
std::string_view candidate_words(std::string_view text);

}  // namespace wb
