// Result files next to the loaded file, safe file names from words, and
// removal of a folder tree.
//
// A file is loaded while gl_droppedW is not empty; gl_dropped then holds its
// Windows-1251 path. Both '\' and '/' separate folders in gl_dropped: the
// file name is the text after the last separator, the folder the text
// before it (a drive root "C:\" and the root "/" keep their separator). A
// trailing separator is dropped from gl_dropped in place. A path without any
// separator names a file in the current folder.
//
// Names are Windows-1251 and at most kResultNameMax bytes (longer ones are
// cut); the file system sees them as UTF-8.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace wb {

inline constexpr size_t kResultNameMax = 259;

// Creates (for writing and reading back, as "wb+") "<prefix>_<file name>"
// in the loaded file's folder, or "<prefix>.txt" in start_dir when nothing
// is loaded. The file is saved whole when the stream is closed: an old file
// of that name is replaced then, and stays as it was when a write or the
// close fails. The current folder is left as it was. Null when the file
// cannot be created (no box; errno says why). out (may be null) receives
// the name without folder, cut to out_size - 1 bytes; a char array passes
// its own size.
FILE* generate_file_from_dropped_or_predifined(const char* prefix, char* out, size_t out_size);
// The same with "<prefix>_<file name>.<extension>" (nothing loaded:
// "<prefix>.txt"; the extension is not used).
FILE* generate_file_from_dropped_or_predifined_extension(const char* prefix, const char* extension,
                                                         char* out, size_t out_size);
// Numbered results: R_a.txt gives R2_a.txt, R2_a.txt gives R3_a.txt (the
// prefix compared without regard to case), any other name "<prefix>_<name>".
// Nothing loaded: as generate_file_from_dropped_or_predifined.
FILE* generate_file_from_dropped_or_predifined2(const char* prefix, char* out, size_t out_size);

// The same without out.
inline FILE* generate_file_from_dropped_or_predifined(const char* prefix) {
  return generate_file_from_dropped_or_predifined(prefix, nullptr, 0);
}
inline FILE* generate_file_from_dropped_or_predifined_extension(const char* prefix, const char* extension) {
  return generate_file_from_dropped_or_predifined_extension(prefix, extension, nullptr, 0);
}
inline FILE* generate_file_from_dropped_or_predifined2(const char* prefix) {
  return generate_file_from_dropped_or_predifined2(prefix, nullptr, 0);
}

// Full result path "<folder with separator><prefix>_<file name>"; nothing
// loaded: start_dir is made current and stays current, out = "<prefix>.txt".
void get_file_name_from_dropped_or_predifined(const char* prefix, char* out, size_t out_size);
// "<prefix>_<file name>", or the file name alone for a null or empty prefix;
// nothing loaded: "_FILE.txt". The current folder is not touched.
void file_name_without_folder_from_gl_dropped(char* out, size_t out_size, const char* prefix = nullptr);

// The path of "<prefix>_<loaded file name>" in the loaded file's folder
// ("<prefix>.txt" in start_dir when nothing is loaded), for whole-file
// saves. Only the loaded path's last part names the file, so the result
// never lands outside that folder; empty when the loaded path names no file.
std::filesystem::path result_file_path(std::string_view prefix);

// The path of a result file named name_1251 in folder (below it in
// subfolder, 1251, when one is given): the name cut to max_name bytes, then
// ".<extension>" unless the extension is empty. The name is one component,
// so the path never leaves the folder.
std::filesystem::path result_path_in(const std::filesystem::path& folder, std::string name_1251,
                                     std::string_view extension = {}, std::string_view subfolder = {},
                                     size_t max_name = kResultNameMax);

template <size_t N>
FILE* generate_file_from_dropped_or_predifined(const char* prefix, char (&out)[N]) {
  return generate_file_from_dropped_or_predifined(prefix, out, N);
}
template <size_t N>
FILE* generate_file_from_dropped_or_predifined_extension(const char* prefix, const char* extension,
                                                         char (&out)[N]) {
  return generate_file_from_dropped_or_predifined_extension(prefix, extension, out, N);
}
template <size_t N>
FILE* generate_file_from_dropped_or_predifined2(const char* prefix, char (&out)[N]) {
  return generate_file_from_dropped_or_predifined2(prefix, out, N);
}
template <size_t N>
void get_file_name_from_dropped_or_predifined(const char* prefix, char (&out)[N]) {
  get_file_name_from_dropped_or_predifined(prefix, out, N);
}
template <size_t N>
void file_name_without_folder_from_gl_dropped(char (&out)[N], const char* prefix = nullptr) {
  file_name_without_folder_from_gl_dropped(out, N, prefix);
}

// A word made a usable file name, in place: the device names con, prn, aux
// and nul get "_" appended, a leading "con." becomes "con_", and every byte
// outside ascii_filename becomes "_". fix_file_name2 / fix_file_name3 use
// "^" and replace the forbidden bytes by look-alike 1251 letters so that
// different ones stay apart. size is the buffer size: when it has no room
// for the appended mark, the last byte of the name becomes the mark.
void fix_file_name(char* name, size_t size);
void fix_file_name2(char* name, size_t size);
void fix_file_name3(char* name, size_t size);
void fix_file_name(std::string& name);
void fix_file_name2(std::string& name);
void fix_file_name3(std::string& name);
// A folder name made from words of a text or a list: kept as it is unless
// it would leave its folder (empty, ".", "..", a '/'), then fix_file_name3.
std::string folder_name_from_words(std::string name);
template <size_t N>
void fix_file_name(char (&name)[N]) {
  fix_file_name(name, N);
}
template <size_t N>
void fix_file_name2(char (&name)[N]) {
  fix_file_name2(name, N);
}
template <size_t N>
void fix_file_name3(char (&name)[N]) {
  fix_file_name3(name, N);
}

// Removes the folder with everything below it, when one of the audio index
// lists b_english_ao0/1/2/4/5/8 holds entries. Symbolic links are removed
// as links, never followed; a link given as the folder is removed itself.
// Refuses (box, nothing removed) an empty path or a root. A folder below it
// that cannot be listed ends the program (box owned by hMain, exit code -1).
// The current folder is not changed.
void delete_folder(const std::filesystem::path& folder);
// True for the paths delete_folder refuses: empty, or a root once made
// absolute and normal.
bool delete_folder_refuses(const std::filesystem::path& folder);
void delete_folder(const char* folder_1251);

}  // namespace wb
