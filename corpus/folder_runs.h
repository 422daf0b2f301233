// Folder runs of the aligner: pairs of texts, an English one ("EN_...") and
// its Bulgarian translation ("BG_..."), fed into the two panes.
//
// dir_to_list_bulk walks a folder tree depth first: in each folder the
// first non-empty regular file whose name begins with "EN_" and the first
// that begins with "BG_" (upper case) are taken, and when both are there
// the aligner's folder test pass runs on them; then the subfolders follow.
// Entries are taken in name order, so a run is the same on every file
// system. Stop (gl_cancel) ends the walk at the next entry of whatever
// folder it is in. Paths have no length limit; the process's current
// folder is never changed. A folder or entry that cannot be read is named
// in the folder report and skipped.
//
// dir_to_list_bulk2 loads the pair of one folder, for work by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace wb {

// How a text's bytes are loaded into its pane.
enum class PairTextKind : uint8_t {
  utf8_bom,  // starts with EF BB BF
  utf8,      // UTF-8 Cyrillic without a mark (foundation/file_kind.h: а е о и,
             // or a short valid UTF-8 text with Cyrillic letters)
  rtf,       // "{\rtf" or "{rtf"
  plain,     // the system code page (1251)
};
PairTextKind pair_text_kind(std::string_view content);

struct FolderRunHooks {
  // Loads a text into its pane (english: the main window's text pane,
  // else the Bulgarian text window's), which rebuilds that pane's table.
  std::function<void(bool english, const std::filesystem::path& file, const std::string& content,
                     PairTextKind kind)>
      take_text;
  // Aligns the pair now in the panes (the folder run's test pass).
  std::function<void(uint8_t test_only)> align;
};

// Returns the sum of the sizes of the texts taken in the folder itself.
uint64_t dir_to_list_bulk(const std::filesystem::path& folder, uint8_t test_only, const FolderRunHooks& hooks);
// Returns the sum of the sizes of the non-empty regular files examined.
// Sets gl_dropped to each text it loads.
uint64_t dir_to_list_bulk2(const std::filesystem::path& folder, const FolderRunHooks& hooks);

}  // namespace wb
