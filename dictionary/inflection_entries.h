// Dictionary entries for inflected English word forms: a word of the
// maintainer's work list (dogs, walked, running, kindness, gently) is cut
// back to its base word, which the English word list must hold, and gets
// an entry that points to it ("dogs pl. of dog [BULK]"), a "see" line for
// -ness and -ly words, a rejection, or a note for the maintainer to settle
// by hand. This file decides for one word; the dictionary window's five
// buttons (shell/windows/curation/inflection_commands.h) walk the list and write
// the files.
//
// Lists read: b_en_bg (base words and their transcriptions),
// b_ospd_defs_fixed_stems (a fixed base word for an irregular form),
// wl_english (which base words count) and wl_english2 (the part of speech
// of an -s word's base). Texts are Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wb::inflection {

// The five buttons: "auto", "one", "s pl.", "s 3rd", "sboth".
enum class Button { automatic, one, s_plural, s_third, s_both };

// The review files, created empty at every press.
enum class OutFile {
  ly,
  ness,
  output,
  manual,
  s_found_plus_missing,
  s_root_missing,
  s_root_missing_clean,
  s_root_found,
  no_def,
  no_v_n,
  not_found,
};
inline constexpr size_t kOutFileCount = 11;
extern const std::array<std::string_view, kOutFileCount> kOutFileNames;
inline std::string_view file_name(OutFile f) { return kOutFileNames[size_t(f)]; }

// The longest word the buttons take; a longer first word is refused.
inline constexpr size_t kWordMax = 1023;

enum class Outcome {
  entry,          // `entry` goes to the ADD file
  see_line,       // `line` goes to `line_file` (-ness, -ly)
  stem_missing,   // -ness or -ly without a base word: noted, the word dropped
  manual_fix,     // `message` for the maintainer; review lines written
  rejected,       // `message`: no inflection the rules know
  not_inflection, // `message`: no ending of an inflection (shown and written as is)
};

struct Write {
  OutFile file;
  std::string text;
};

struct Result {
  Outcome outcome = Outcome::rejected;
  std::string stem;              // the last base word tried
  std::string entry;             // Outcome::entry
  std::string line;              // Outcome::see_line
  OutFile line_file = OutFile::ness;
  std::string message;           // rejected, manual_fix, not_inflection
  std::vector<std::string> log;  // notes for the log pane, in order
  std::vector<Write> writes;     // review-file lines, in order
  bool dispatch = false;         // pending window messages are let through once
};

// The first word of the work list's text (CR LF line ends, blanks
// squeezed): up to the first blank when it comes before the first CR, else
// up to the first CR.
std::u16string first_word(std::u16string_view list);

// Decides for one word.
Result inflect(std::string_view word, Button button);

// The usable transcription of a b_en_bg value: from its first "[" to just
// before the first "]" after it, when the character after "[" is not "B",
// nor an "A" without a "D" behind it. Empty when there is none.
std::string usable_transcription(std::string_view value);
// The derived transcriptions of -ness, -ly and the plural ("[]" for an
// empty T in the first two; the plural needs a T).
std::string ness_transcription(std::string_view t);
std::string ly_transcription(std::string_view t);
std::string plural_transcription(std::string_view t);

}  // namespace wb::inflection
