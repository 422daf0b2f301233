// Every table a start-up load leaves, written out as text: the word-list
// store (rows with their slices' pairs, sentence pairs), the word forms (records,
// counts, load figures), and the filters and places the look-ups ask first.
// Two loads that must agree (from the lists, from their images) compare
// their dumps whole. A library of the test kit's own, as it reads the word
// forms (morphology/).
#pragma once

#include <string>

namespace wb::testkit {

// Whether the word rows' slices lie end to end over the store's first
// arl_nd slots, each slot in one slice, and the slots after them are empty.
bool word_slices_tile();

// The dump of every table the load left.
std::string loaded_tables();

// Where two dumps first differ, for a failure message.
std::string first_difference(const std::string& a, const std::string& b);

}  // namespace wb::testkit
