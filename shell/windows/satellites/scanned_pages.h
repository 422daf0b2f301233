// Pages of printed dictionaries from folders of scanned page images: eight
// folders DIC\1 ... DIC\4a under the data folder, each listed into a table
// of page file names ("NNNN word.ext": a page number of four characters, a
// blank, the first word of the page), sorted by name. A word opens the page
// whose first word is the last one not after it.
//
// The folders are listed once, at the first request (later requests use the
// same tables); a folder that cannot be listed leaves its table absent. The
// second places of the folders on the machine where the scans were made are
// not used.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>


namespace wb {

inline constexpr int kScannedDictionaries = 8;

struct ScannedPages {
  std::filesystem::path folder;                 // the folder tried (gl_ban_path)
  std::optional<std::vector<std::u16string>> names;  // none: the folder is missing
};

// Lists the eight folders of the data folder (load_rechnik_BAN_to_arrays).
void load_rechnik_BAN_to_arrays();
// The table of an index 0-7, listed first when needed.
const ScannedPages& scanned_pages(int index);

// The page file name for the word in sorted names (empty: none).
std::u16string scanned_page_for(std::u16string_view word, const std::vector<std::u16string>& names);

// Opens the page of the word from the table of the index; an empty word does
// nothing; a missing folder or an empty one is told in an "Oops!" box.
void show_nov(std::u16string_view word, int index);

// The selection of the current pane for a page look-up: at most 63
// characters, blanks squeezed, grave accents removed; none when the pane
// is missing or the selection too long (the maintainer hears of a missing
// pane).
std::optional<std::u16string> scanned_page_word();

void reset_scanned_pages();

}  // namespace wb
