// Numbers written in digits as Bulgarian words: cardinals in the counting
// forms, ordinals in ten forms by gender, number and definiteness, with "и"
// where Bulgarian puts it. The words are the keys of recorded parts; the
// speaking form (read_number, speech_reader.h) and the text form here use
// one wording.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb {

// The form chosen by an ending such as "-ви" or "-та" (0 cardinal, 1 to 9
// the ordinal forms). `number` receives the text before the first hyphen.
int number_form(std::string_view text, std::string_view* number);

// The words of a number part (decimal digits, at most 18) in the form, in
// speaking order. More than 18 digits, or anything but digits: empty.
std::vector<std::string_view> number_part_words(std::string_view digits, int form);

// The words that read_number speaks for the text, in order ("нула" per zero
// of a zero number, digit by digit past 18 digits, else the wording).
std::vector<std::string_view> spoken_number_words(std::string_view text);

// The text form: the words separated by single blanks, none at either end
// (leading zeros and more than 18 digits are written digit by digit).
void make_number_string(std::string_view text, std::string& out);

// The cardinal word of one digit ("нула" for 0).
std::string_view digit_word(char digit);

}  // namespace wb
