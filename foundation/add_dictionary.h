// The add-dictionary merge: the English-Bulgarian dictionary list and the
// file of entries the user added are read into one array of pairs tagged
// with their file number, sorted by key and file number, and written as a
// new dictionary file in which the added entry replaces the dictionary
// entry of the same key (keys compared without regard to case).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

namespace wb {

// A pair of the merge array. Trivial, so a large array costs nothing until
// it is used.
struct PlusPair {
  const char* key;
  const char* value;  // null: no value
  int32_t file_number;
};

// One input file of the merge.
struct AddFileInfo {
  const char* name;  // base name, read as name + ".txt"
  uint8_t sort_check;
  const char* label;
  int32_t file_number;
  long count;         // pairs read
  PlusPair* first;    // first pair of its slice in arl_plus
};

// The two inputs in reading order: "b_en_bg" (5), then "file1" (6).
extern std::array<AddFileInfo, 2> b2;

// The merge array, its room in pairs, and the pairs read into it so far.
extern PlusPair* arl_plus;
extern long arl_plus_room;
extern long arl2_nd;

// Sizes the merge array (its pairs unset); exhausted memory ends the program.
void allocate_arl_plus(long room);
// Frees the merge array and the file texts its pairs point into; puts the
// rows of b2 back to their counts of 0.
void free_arl_plus();

// By key without regard to case, then by file number, smaller first.
int cmp_alpha_plus(const PlusPair& a, const PlusPair& b);

// Reads folder / file_name (1251 name) into `room` (the first free pairs of
// arl_plus), one pair per line as the list reader cuts lines, each tagged
// with file_number; returns the number of pairs read. A missing file is
// reported on standard error ("\nCannot open %s\n") and created empty. When
// MAX_TOKENS_IN_ADD_DICTIONARIES is not 0 and the pairs of this call plus
// arl2_nd reach it, or the room is full, the program ends (exit code -1)
// after its "Oops!" box. sort_check is accepted and not read (the merge
// sorts). The caller adds the result to arl2_nd.
long fl_to_list_plus(std::span<PlusPair> room, const std::filesystem::path& folder,
                     const char* file_name, uint8_t sort_check, uint8_t digits_in_key,
                     int32_t file_number);

// Writes folder / (out_name + ".txt"): the pairs [first, end) sorted with
// cmp_alpha_plus when out of order, one line per run of equal keys taken
// from its last pair ("%s %s" or the key alone), lines ended by CR LF except
// the last. Progress goes into the dictionary window's long pane
// (hAddReLong). Returns the number of pairs given; 0 without pairs (no file
// is written); -1 when the file could not be written completely (after an
// "Oops!" box). A file that cannot be created ends the program. `flag` is
// not read.
long a_plus_b_replace(PlusPair* first, PlusPair* end, const char* out_name, uint8_t flag,
                      const std::filesystem::path& folder = {});

// The dictionary window's export command: both rows of b2 from `folder`
// (empty: the current folder) merged into "b_en_bg0.txt" there, then the
// "Done!" box with the renaming steps. Returns a_plus_b_replace's result.
long export_add_dictionary(const std::filesystem::path& folder = {});

}  // namespace wb
