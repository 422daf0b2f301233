// Text work of the dictionary window's small entry commands, on UTF-16
// text: the clean-up of a pasted dictionary entry ("fix"), the cut of the
// headword ("cut") and the case toggle of the first letter ("CAP").
#pragma once

#include <string>
#include <string_view>

namespace wb {

struct EntryCleanup {
  std::u16string text;  // the cleaned entry, marker included
  int matches = 0;      // patterns found; 0: the field is left as it was
};

// Cleans an entry (CR LF line ends): the bug-report boilerplate and the line
// breaks go, sense separators become blanks, typographic and lookalike
// characters become plain ones, brackets, parentheses, commas and markers
// get their blanks, common label abbreviations take the dictionary's form,
// "~" becomes the headword (`headword`, already in upper case, between
// blanks), and a final ",", "." or ";" is dropped. When the entry held no
// provenance marker and has a transcription, " (E)" (more than 60
// characters after the transcription) or " (M)" is added.
EntryCleanup clean_up_entry(std::u16string_view entry, std::u16string_view headword);

// The headword in upper case as the clean-up puts it in place of "~".
std::u16string cleanup_headword(std::u16string_view first_word);

// "cut": the first word cut at `caret` when the caret lies inside it (not at
// 0), else without its last character. `caret` becomes the new end in the
// second case.
std::u16string cut_headword(std::u16string_view first_word, long& caret);

// "CAP": a Cyrillic capital А-Я becomes small and a small а-я capital,
// other letters change their case.
char16_t toggle_case(char16_t c);

}  // namespace wb
