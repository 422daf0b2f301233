// The stress-concatenation context harvester: every occurrence of a target
// word in an analysed text, with its context line, into review files.
//
// List mode (mode 0) appends each context of a target to "<word>.txt" in
// the results folder; the targets are `word`, or else the words of English
// list "a". Bulk mode (any other mode) takes the target from the name of the
// file being handled (gl_fn_bulk3: "ръка12.txt" gives ръка) and files each
// context under a folder named after the word's type signature and
// preferred stress: for each of five word windows around the target the
// concatenation key is looked up in the stress lists, and the context goes
// to the window's key file, to a summary of its outcome, or to a file of
// contexts with punctuation or foreign words; contexts nothing resolves go
// to the target-wide summaries. File names carry the class labels of the
// words around the target and tags for participle candidates, set phrases
// and adjective-noun pairs.
//
// The token table is the dictionary window's when the source pane is its
// entry field, else the main text's. Every 10,000 tokens the progress goes
// to the main window's status line and pending messages run; an Esc
// (gl_cancel) stops the walk. Nothing happens without the Bulgarian word
// forms. Files are appended record by record; the process's current folder
// is not changed.
#pragma once

#include "base/handle_types.h"

namespace wb {

int PUNC_phrase_from_a(Pane source, Pane unused, const char* word, char mode);

}  // namespace wb
