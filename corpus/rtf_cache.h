// The RTF example cache: ready example pages, shown instead of running the
// corpus search. Per language: single pages in a "new" folder and one big
// file holding all pages back to back, cut with an index list (b_english_rtf,
// b_bulgarian_rtf) whose values give each page's offset and length,
// disguised with the sums of the key's bytes (rtf_index_value).
//
// Folders under the data folder dir_alt: audio_rtf_new, RTF_BIG ("rtf"),
// rtf_bg_new, RTF_BG_BIG ("rtf_bg"), audio_rtf (copies cut from the big
// files, the log "___date_rtf.txt", empty miss markers), rtf_txt.
//
// Every file name made from a word goes through cache_file_name: no path
// separator, no "..", no reserved device name; what it names always lies
// inside its folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/handle_types.h"

namespace wb {

// 1 when a page of the English word was shown in the pane, else 0. A logged
// miss replaces the characters of the word that file names cannot hold
// with blanks (in the caller's text).
int rtf_word(Pane pane, char* word);
// 1 when a page of the Bulgarian word was shown, else 0.
int rtf_bg_word(Pane pane, const char* word);

// Start-up: open the big files when their index lists are loaded.
void open_rtf();
void open_bg_rtf();
// Closes the big files (the vocabulary test window closes the English one).
void close_rtf();
void close_bg_rtf();
// Deletes the regular files of audio_rtf when an index list is loaded.
void empty_rtf_folder();

// Writes the pane as "<name>.rtf" into the current folder; nothing when it
// cannot be created.
void save_rtf(const char* name, Pane pane);
// Writes the text as "<name>.txt" into rtf_txt (created when missing);
// 0 on success, -1 when nothing could be written.
int save_txt(const char* name, const char* text);

// A file name for `name` + `extension` that stays in its folder: bytes file
// names cannot hold become `replacement`, a leading dot and every ".." are
// broken up, a reserved device name (con, prn, aux, nul, com1-9, lpt1-9,
// also before a dot) gets "_" appended. Empty for an empty name.
std::string cache_file_name(std::string_view name, std::string_view extension,
                            char replacement = '_');

// The index disguise: the stored value "offset length" of a page, and the
// real offset and length back from a stored value. None when the value is
// malformed, holds a number that does not fit 64 bits, or gives a negative
// offset or a length outside 1 to kRtfPageMax.
inline constexpr int32_t kRtfPageMax = 64 << 20;
std::string rtf_index_value(std::string_view key, int64_t offset, int32_t length);
struct PagePlace {
  int64_t offset = 0;
  int32_t length = 0;
};
std::optional<PagePlace> rtf_index_place(std::string_view key, const char* value);

}  // namespace wb
