// Stress of words written with hyphens: compounds and words with a tail
// (червено-бял, човек-то), words spelled out with hyphens, stuttered words
// (з-з-защо) and numerals written with digits (5-и, 21-ви, 5-годишен).
//
// Results 1 (done) and 0 / -1 (not such a word or not stressable) are the
// only signals; nothing is shown. After 0 out may hold a partial result.
#pragma once

#include <cstddef>
#include <string>

namespace wb {

inline constexpr size_t kHyphenPartMax = 127;     // bytes of one part
inline constexpr size_t kHyphenOutMax = 512;      // output before its last part is added

// 1 with out = the parts stressed and joined by "-" (a note of the last
// part after it when annotate is 1); spoken 1 writes each stressed part in
// its spoken spelling; keep_tail 1 accepts an unstressable listed tail as
// written. 0 without hyphen, for a part that cannot be stressed or when a
// limit is passed.
int hyphenated_parts_with_stress(const char* word, std::string& out, int spoken, int annotate,
                                 int keep_tail);

// 1 with *out (may be null; at most 127 bytes) = the spoken spelling of a
// word spelled out with two or more hyphens, read without them; 0
// otherwise.
int get_multihyphens_stress(const char* word, std::string* out);

// 1 with *out (may be null) = the stuttered opening and the stressed
// spoken word (з-з-защо); 0 when the word is no stutter of this form; -1
// when it has no hyphen or ends in one.
int get_stutter_stress(const char* word, std::string* out);

// 1 when the text (with its leading hyphen) is an ordinal ending: -и, -ви,
// -ти, -ри, -ми, -ни and their forms, -н, -ен ...
int is_chislo_redno_suffix(const char* ending);
// -1 when the word does not begin with a digit; 0 without hyphen; 1 for an
// ordinal written with digits (21-ви) or a listed number; else 0.
int is_chislo_redno(const char* word);
// -1 when the word does not begin with a digit; 0 without hyphen; 1 for
// digits joined to a stressable second part (5-годишен); else 0.
int is_chislo_secondpart(const char* word);

}  // namespace wb
