// Maintainer tools over whole folder trees of the data collections. Each
// walks a tree the same way: in every folder, its regular files in name
// order (byte order), then its subfolders in name order; the process's
// current folder is never changed. A folder of the tree that cannot be
// entered is reported (box "Oops!") and skipped; a top folder that cannot
// be entered makes the tool return -1 at once with nothing written.
//
// Names are as the file system gives them (UTF-8); the lists `a` and `b`
// (maintainer word lists, m_glob rows 25 and 27) are searched without
// regard to case with the 1251 form of a name. Probe text: "оук_<base
// name>_оук." (base name: the name cut at its last '.').
//
// A relative target folder is taken relative to the walked folder, as the
// tools always did; a target inside the walked tree is not walked into.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace wb {

using FolderPath = std::filesystem::path;

inline constexpr uint64_t kCopyBySizeMax = 499'998;
extern uint64_t gl_folder_lower_limit;  // folder_files_copy_by_size: sizes above it

// File count and the bytes the full names need ("<folder>/<name>" + 1 each).
int folder_size_of_names(const FolderPath& folder, long& total, long& count);
// The full names, files before subfolders.
int folder_make_array(const FolderPath& folder, std::vector<std::string>& names);
int folder_audio_trim_zeros(const FolderPath& folder, const FolderPath& target, std::FILE* list);
int folder_audio8_first_pass(const FolderPath& folder);
int folder_files_missing_in_a_txt(const FolderPath& folder, const FolderPath& target);
int folder_files_in_a_txt(const FolderPath& folder, const FolderPath& target);
int folder_delete_files_missing_in_a_txt(const FolderPath& folder);
int folder_delete_files_in_a_txt(const FolderPath& folder, bool delete_all, unsigned& deleted);
int rename_files_folder05(const FolderPath& folder);
int rename_files_folder05clean(const FolderPath& folder);
// Gaps in a numbered collection ("00001-..."); `address` is the download
// address of a book with "%d" for its number.
int missing_files_folder05(const FolderPath& folder, std::FILE* numbers, std::FILE* links,
                           const std::string& address = "https://books.invalid/book/%d.sfb");
int folder_file_list(const FolderPath& folder, std::FILE* names, std::FILE* sizes, long& count);
int folder_files_copy_by_size(const FolderPath& folder, const FolderPath& target);

// The words of a list file's values into G4 slot 94 (each line's first word
// skipped).
void audio8_first_pass(std::FILE* in);

// The new name by the padding rules; empty when the name stays; "DDD" when
// it breaks them (the tools show that box).
std::string padded_name05(const std::string& name);
std::string padded_name05clean(const std::string& name);

}  // namespace wb
