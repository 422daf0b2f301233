// The phrase harvesters: every occurrence of a target word in an analysed
// text, with its context line, into the review logs of phrase_logs.h,
// sorted by what stands before it. The token table is the dictionary
// window's when the source pane is its entry field (or its copy), else the
// main text's; with no Bulgarian word forms loaded they do nothing.
#pragma once

#include "base/handle_types.h"

namespace wb {

// By the separator before the target (a comma, a sentence end, other
// punctuation) or, when only blanks stand there, by the word before it:
// a clitic, a relative pronoun, a preposition-like word, a verb, се/си,
// той/тя, и, an unknown capitalised word, a name, an articled noun.
void PUNC_phrase(Pane source, const char* unused, const char* target);
// Every word of English list "a" in the text: its marked context line, and
// those whose stress the word before does not decide as unmarked lines
// into the corpus part log (a new part every 20,000 lines) and as a cut of
// the text into the results folder, named like the file being handled
// (numbered when an input of another folder took that name,
// devtools/result_names.h).
void PUNC_phrase_from_a_CUT_CORPUS(Pane source);
// The target after only blanks, by the word before it (се/си, a clitic,
// беше/бе/била/бях, и after one of them, съм, тя, кой/кои/който/които,
// не, е, a name, an articled noun, a word of b_bulgarian_192_verb).
void PUNC_phrase_CHUVALA(Pane source, const char* unused, const char* target);
// The target after "го", "я" or "ги" after another word, all joined by
// blanks, unless that word is an imperative or a verb of asking, checking
// or sensing (попитах го дали).
void PUNC_phrase_DALI(Pane source, const char* unused, const char* target);

}  // namespace wb
