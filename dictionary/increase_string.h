// How often a Bulgarian word occurs, with every form of its lemma, in the
// text of the Bulgarian text window (counting set 1 of the numbered family,
// sorted without regard to case, over the window's token table), as one
// summary line with the frequency class and its increase factor.
#pragma once

#include <cstddef>

namespace wb {

inline constexpr size_t kIncreaseStringSize = 1024;  // bytes of out, terminator included

// One row of the frequency classes: a share greater than `above` (checked
// from the top) gives the class ratio and the factor for a total count of
// 1, of 2 or 3, and of 4 or more.
struct FrequencyClass {
  double above;
  int ratio;
  double factor[3];
};
// The class of a share S = n / T, and its factor for the count n.
const FrequencyClass& frequency_class(double share);
double increase_factor(const FrequencyClass& c, long n);

// Writes the summary of the word into out (kIncreaseStringSize bytes; it is
// emptied first): "(empty array)" without a table, "(string, no count in
// array)" for a word neither the morphology nor the text knows, a note that
// no form occurs, or "forms:F ct:N inc:X ratio:R real_ratio:T/N bg:T  form
// count ...". Every form found counts, however long the line: a form list
// that does not fit ends in " ..." instead. Returns the length written, 0
// for an empty word.
int get_increase_string(const char* word, char* out);

}  // namespace wb
