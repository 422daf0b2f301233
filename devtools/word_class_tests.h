// Yes-or-no tests on neighbouring words of a stressed Bulgarian text (the
// phrase exporter's): interjections, and participles agreeing with a
// relative pronoun or a noun. Words are 1251 texts that may carry the
// stress mark (0x60 before the stressed vowel) and upper-case spoken
// endings; list comparisons ignore case, except the noun-list entries
// ангел and гида, which match only as written. The fixed lists live in
// devtools/data/agreement_lists.txt (compiled in).
//
// Participle class: TypeVerbANAT_NECHLENUVANO (1 masculine, 2 feminine,
// 3 neuter, 4 plural); the forms of the auxiliaries щял and бил never agree.
#pragma once

namespace wb {

inline constexpr int kInterjectionTypeId = 482;

// 1 for an interjection of the word forms or a stand-alone yes/no word.
int is_mezhdumetie(const char* word);
// 1 when the participle's class is the pronoun's (който, която, което, които ...).
int koito_ANAT_match(const char* participle, const char* pronoun);
// 1 when the participle agrees with the noun in gender and number. A word
// the dictionary holds with no noun reading (stressed forms among them)
// agrees only through the stressed-noun list of the participle's class; an
// ambiguous noun only when it is in the noun list or forms a known pair.
int noun_ANAT_match(const char* noun, const char* participle);

}  // namespace wb
