// The reviewed table of lemma stresses (tools/lists/reviewed_stress.txt):
// the lemmas whose stress in the stress lists a second source disputes
// (espeak-ng's stress of the lemma, the other lemmas of its type, its
// printed forms) or a reader found wrong, each settled with its evidence.
//
// A line (UTF-8): "<lemma> <part> <stress> <verdict> [by=<sources>]:
// <evidence>", where part is noun, verb, adjective or other (the readings
// of the lemma of that part of speech; other: every reading that is none of
// the three), or form (one word form, whatever its readings); stress the
// lemma (or form) with one grave mark before its stressed vowel; verdict
// kept (the lists' stress holds) or corrected (the stress written here
// replaces it). A correction names the second sources that agree with it,
// joined by ",": espeak-list (espeak-ng's own word list holds the word so),
// espeak (espeak-ng says the word alone so), forms (the lemma's other
// forms: its printed forms, or the verb or noun it is made from), type (the
// lemmas of its type sharing its ending), printed (the dictionary prints it
// so for another reading) or rule (a rule of the language's norm, stated in
// the evidence); a correction without them is not applied. Empty lines and
// lines starting with "#" are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb::start_folder {

struct ReviewedStress {
  std::string word;      // 1251, as written (a lemma, or a form)
  std::string part;      // noun, verb, adjective, other, form
  std::string stressed;  // 1251, one grave mark
  bool corrected = false;
  std::vector<std::string> sources;  // the second sources a correction names
  std::string evidence;  // UTF-8
  int line = 0;
};

// The entries of a table's text; throws std::runtime_error naming the file
// and the line of one it cannot read (a part or verdict it does not know,
// a stress on no vowel or on another word, no evidence).
std::vector<ReviewedStress> read_reviewed_stress(std::string_view utf8, const std::string& file);

// Whether an entry's stress replaces the lists': a correction that names
// its second sources.
inline bool applied(const ReviewedStress& r) { return r.corrected && !r.sources.empty(); }

// The second sources a correction may name.
bool known_source(std::string_view source);

// The corrections that name no second source, turned into kept lines (so
// that no list follows them); returns a warning for each, naming its file
// and line.
std::vector<std::string> drop_unsupported_corrections(std::vector<ReviewedStress>& table, const std::string& file);

// The part of speech of an inflection type as the table names it.
std::string_view reviewed_part(int type_id);

// Whether an entry settles the lemma's reading of that type (its lemma,
// without regard to case, and its part of speech).
bool reviewed_reading(const ReviewedStress& r, std::string_view lemma, int type_id);

}  // namespace wb::start_folder
