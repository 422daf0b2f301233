// The stress of a word form where no verb may stand (after a preposition):
// many forms are both a verb form and a noun or adjective form stressed
// otherwise.
#pragma once

namespace wb {

// out (at least 128 bytes, emptied first) = the stressed form of the
// word's noun or adjective reading, generated when that is the word's one
// noun (or adjective) reading and every other reading is a verb (four
// readings at most), else taken from a small table of fixed forms. Lists
// of exceptions keep the generated answer from forms whose stress the
// rules get wrong. 1 when out holds a form, else 0.
int verb_forbidden(const char* word, char* out);

}  // namespace wb
