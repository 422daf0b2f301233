// The reviewed table of lemma stresses (tools/lists/reviewed_stress.txt):
// the lemmas whose stress in the stress lists a second source disputes
// (espeak-ng's stress of the lemma, the other lemmas of its type, its
// printed forms) or a reader found wrong, each settled with its evidence.
//
// A line (UTF-8): "<lemma> <part> <stress> <verdict>: <evidence>", where
// part is noun, verb, adjective or other (the readings of the lemma of
// that part of speech; other: every reading that is none of the three), or
// form (one word form, whatever its readings); stress the lemma (or form)
// with one grave mark before its stressed vowel; verdict kept (the lists'
// stress holds) or corrected (the stress written here replaces it). Empty
// lines and lines starting with "#" are left out.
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
  std::string evidence;  // UTF-8
  int line = 0;
};

// The entries of a table's text; throws std::runtime_error naming the file
// and the line of one it cannot read (a part or verdict it does not know,
// a stress on no vowel or on another word, no evidence).
std::vector<ReviewedStress> read_reviewed_stress(std::string_view utf8, const std::string& file);

// The part of speech of an inflection type as the table names it.
std::string_view reviewed_part(int type_id);

// Whether an entry settles the lemma's reading of that type (its lemma,
// without regard to case, and its part of speech).
bool reviewed_reading(const ReviewedStress& r, std::string_view lemma, int type_id);

}  // namespace wb::start_folder
