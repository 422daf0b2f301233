// The keys of pack 8 that the readers of a reading run and the token reader
// ask for by name, beside the words of the text itself: the half-stressed
// and unstressed function words and clitics ("д'а", "н'е", "1се"), the
// comparative prefixes "1по" and "1най", letter names and the letter keys
// of initials and abbreviations, the words of numbers, and the words and
// word groups that abbreviations, notes and marks are read as. A pack that
// holds them all reads by syllables only words of the text that it lacks.
#pragma once

#include <string>
#include <vector>

namespace wb {

// Windows-1251, without repeats, in a fixed order.
std::vector<std::string> named_reading_keys();

}  // namespace wb
