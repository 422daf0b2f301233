// Grammar checks of verb forms in the punctuation block: a form of съм
// before a noun and a verb, "са" and its kin before a verb form, a verb
// form before "са" and its kin, and risky past active participles in
// -лия. Each prints its own section into the report pane and marks
// nothing in the source pane; each returns at once without the Bulgarian
// word forms (LOAD_BG 0).
#pragma once

#include "pipeline/checks/punctuation_block.h"

namespace wb {

// "е"/"бил"/"ще" ... + noun + verb: "е" meant as "с", or a comma missing
// before a participle clause.
void PUNC_sum_plus_noun_verb(PunctuationPass& p);
// "са", "бяха" ... + a verb form that does not agree with it.
void PUNC_sa(PunctuationPass& p);
// A verb form + "са", "бяха" ...: a wrong "са" or a missing closing comma.
void PUNC_sa2(PunctuationPass& p);
// Past active participles in -лия that are often adjectives or nouns.
// Reads the spelling verdict with stress mode off and always-suggest on,
// and puts both settings back.
void PUNC_suffix21(PunctuationPass& p);

}  // namespace wb
