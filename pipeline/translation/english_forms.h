// What an English word's spelling says of its form: the past and past
// participle of a verb, the plural of a noun. The irregular forms are
// those the translation sets are filed under (tools/lists/
// english_irregular_verbs.txt and english_irregular_nouns.txt, compiled
// in); regular forms are told by their endings, checked by the caller
// against the keys of its sets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb {

namespace english_forms_data {
extern const std::string_view kIrregularVerbsText;
extern const std::string_view kIrregularNounsText;
}  // namespace english_forms_data

// Whether an irregular verb's past is spelt so and is no verb's base
// (saw, went, bought; not read, put), compared without regard to case.
bool irregular_past(std::string_view word);
// Whether an irregular verb's past participle is spelt so (seen, gone,
// bought, and read, put, come, which are bases too).
bool irregular_participle(std::string_view word);

// The bases a regular past or participle in -ed may come from, likeliest
// first (played: play; stopped: stop, stopp; studied: study; agreed:
// agree); empty for a word without the ending.
std::vector<std::string> regular_past_bases(std::string_view word);

// The bases an -ing form may come from, likeliest first (reading: read;
// making: make; running: run; lying: lie); empty for a word without the
// ending.
std::vector<std::string> ing_bases(std::string_view word);

// The simple past of a verb's base: the irregular one (go: went; the first
// of two spellings), else the base with -ed (play: played, like: liked,
// study: studied, stop: stopped), whose bases regular_past_bases gives
// back.
std::string simple_past(std::string_view base);

// The singular of an irregular plural (children: child), or empty.
std::string irregular_singular(std::string_view word);

}  // namespace wb
