/*
 * Gathers the example files that fit one word of a phrase and shows the resulting folder.
 * concat_folder_search builds a folder name from the word's signatures and preferred stress,
 * refuses it if it could leave its base folder, and asks example_keys for the subfolder and the
 * file-name keys. The folder is listed in full first, then matching files are copied, and the
 * search folder is opened if anything was copied, else the word's own folder. It starts by
 * clearing the cancel flag that led to the search.
 */
#include "shell/windows/curation/concat_folders.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "base/folders.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/settings.h"
#include "platform/folder_opener.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"
#include "stress/type_signature.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

namespace {

void oops(const std::string& text) { p::message_box_a(0, text, "Oops!", p::MB_OK | p::MB_ICONERROR); }

// A settings.txt value (1251), or null.
const char* setting_value(const char* key) {
  // Null means that the settings are not loaded or the key is missing. The text belongs to the
  // settings list, so the caller must not free it.
  const SettingsFileInfo& file = settings_files[1];
  if (!file.first || file.count <= 0) return nullptr;
  const std::span<const WordPair> pairs(file.first, size_t(file.count));
  const long at = settings_inlist(pairs, key);
  return at >= 0 ? pairs[size_t(at)].value : nullptr;
}

// Paths are UTF-8 inside and 1251 in the settings, words and messages; path_of and text_of are the
// two crossings.
fs::path path_of(std::string_view cp1251_text) { return fs::path(cp1251::to_utf8(cp1251_text)); }

// 1251 text of a path, for messages and matching.
std::string text_of(const fs::path& path) { return cp1251::from_utf8(path.string()); }

fs::path folder_setting(const char* key, const char* fallback) {
  const char* value = setting_value(key);
  // An empty value counts as a missing one. The fallback is relative too, so "examples/8" ends up
  // under dir_alt.
  const fs::path path = value && *value ? path_of(value) : fs::path(fallback);
  return path.is_absolute() ? path : dir_alt / path;
}

std::string system_reason(const char* what, const fs::path& folder, const std::error_code& ec) {
  return std::string(what) + " " + text_of(folder) + ", reason: " + ec.message() + ", (errno = " +
         std::to_string(ec.value()) + ")";
}

std::string without_marks(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '`' || c == '\''; }), s.end());
  return s;
}

// A name that may stand as one folder of a path.
bool safe_component(std::string_view name) {
  // The explicit length 3 keeps the zero byte in the set of refused characters; as a plain C
  // string the set would end before it. Two dots are refused anywhere in the name, not just as a
  // whole component.
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// Compared byte for byte, so a capitalised word is not recognised; it is tried in the main folder
// first and reaches the short-word folder by the second try.
bool short_word(std::string_view x) {
  for (std::string_view w : {"а"_cp, "бе"_cp, "или"_cp, "ми"_cp, "не"_cp, "ни"_cp, "само"_cp, "те"_cp, "ти"_cp, "ще"_cp,
                             "я"_cp})
    if (x == w) return true;
  return false;
}

// The entries of a folder, in name order; false with a box when it cannot
// be read to its end.
bool list_folder(const fs::path& folder, fs::directory_iterator it, std::vector<fs::path>& out) {
  std::error_code ec;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    out.push_back(it->path());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops just as at the
  // real end; the error code tells the two apart.
  if (ec) {
    oops("\n" + system_reason("Cannot read folder", folder, ec) + "\n");
    return false;
  }
  // A directory iterator promises no order, so the names are sorted to make the copying order
  // repeatable.
  std::sort(out.begin(), out.end());
  return true;
}

// Copies the entries matching the keys into `into`; the number copied.
int copy_matching(const std::vector<fs::path>& entries, const std::vector<std::string>& keys, const fs::path& into) {
  int copied = 0;
  bool made = false;
  // A file that matches two keys is copied and counted twice, the second copy over the first; the
  // caller only asks whether the number is above zero.
  for (const std::string& key : keys) {
    for (const fs::path& entry : entries) {
      if (!example_name_matches(text_of(entry.filename()), key)) continue;
      std::error_code ec;
      if (!fs::is_regular_file(entry, ec)) continue;
      // The search folder is made at the first match, so a search without matches leaves no empty
      // folder behind. If it cannot be made, no copy could succeed and the work stops; a single
      // failed copy is reported and passed over.
      if (!made) {
        fs::create_directories(into, ec);
        if (ec) {
          oops(system_reason("Cannot create folder", into, ec));
          return copied;
        }
        made = true;
      }
      fs::copy_file(entry, into / entry.filename(), fs::copy_options::overwrite_existing, ec);
      if (ec) {
        oops(system_reason(("Cannot copy " + text_of(entry) + " to").c_str(), into, ec));
        continue;
      }
      ++copied;
    }
  }
  return copied;
}

std::u16string folder_text(const fs::path& folder) { return cp1251::utf8_to_utf16(folder.string()); }

}  // namespace

ExampleFolders example_folders() {
  return {folder_setting("EXAMPLES_FOLDER_8", "examples/8"), folder_setting("EXAMPLES_FOLDER_9", "examples/9"),
          folder_setting("EXAMPLES_SEARCH_FOLDER", "examples/8_search")};
}

ExampleKeys example_keys(int position, const std::vector<std::string>& words) {
  const size_t count = words.size();
  // Without keys nothing is matched and the caller just opens the folder "_2". The test also
  // guards the indexing below: past it, position is 1 to 3 and within the words.
  if (position >= 4 || position < 1 || count < 2 || size_t(position) > count) return {"_2", {}};
  const std::string digit = std::to_string(position);
  if (count == 2) {
    const std::string &w1 = words[0], &w2 = words[1];
    return {position == 1 ? "1" : "_1", {digit + w1 + "_" + w2, digit + w1 + ",_" + w2}};
  }
  // The example files of the third word are named with the first two words
  // swapped.
  const bool swapped = position == 3;
  // For the words a, b, c at position 3 the keys are "3b_a_c", "3b,_a_c" and "3b_a,_c"; at
  // position 1 they are "1a_b_c", "1a,_b_c" and "1a_b,_c". A comma is tried after the first or the
  // second word, not after both.
  const std::string& w1 = words[swapped ? 1 : 0];
  const std::string& w2 = words[swapped ? 0 : 1];
  const std::string& w3 = words[2];
  const char* code = position == 1 ? "2" : position == 2 ? "3" : "_2";
  return {code, {digit + w1 + "_" + w2 + "_" + w3, digit + w1 + ",_" + w2 + "_" + w3, digit + w1 + "_" + w2 + ",_" + w3}};
}

bool example_name_matches(std::string_view name, std::string_view key) {
  if (key.empty()) return false;
  const size_t at = cp1251::ifind(name, key);
  if (at == std::string_view::npos) return false;
  // Keeps a key from matching inside a longer number or word: "1а_б" fits "(x)1а_б.mp3", but not
  // "11а_б.mp3", where a digit stands before it, nor "1а_бв.mp3", where a letter follows.
  if (at > 0 && name[at - 1] != ')' && name[at - 1] != '_') return false;
  const size_t after = at + key.size();
  return after == name.size() || (!ascii_cyrillic.has(name[after]) && name[after] != '-');
}

void concat_folder_search(const std::vector<std::string>& words, int position) {
  gl_cancel = 0;
  if (hBig != 0) p::status_labels().set_text(hBig, kBigLabelUp, u"");
  if (position < 1 || size_t(position) > words.size()) return;
  const std::string& x = words[size_t(position) - 1];
  if (x.empty() || !ascii_cyrillic.has(x[0])) return oops("No cyrillic |" + x + "|\r\n");

  if (hBig != 0) create_info_window(hBig);
  print_stress_concat_stat(x.c_str(), 1, nullptr);

  std::string types, extra;
  get_types_string(x.c_str(), types);
  get_types_string_EXTRA(x.c_str(), &extra);
  char preferred[kPreferredStressSize] = {};
  get_preferred_stress(x.c_str(), preferred);
  // With types "T", preferred "я`м", word "ям" and extra "E", M is "я`м_ямE" and N is "T_я`м_ямE".
  const std::string search_name = std::string(preferred) + "_" + x + extra;  // M
  const std::string folder_name = types + "_" + search_name;                 // N
  // M is the tail of N and holds at least "_", so this one test covers both names. It must come
  // before any path is built from them.
  if (!safe_component(folder_name))
    return oops("The folder name |" + folder_name + "| holds a path separator or \"..\": no folder is searched.");

  const ExampleFolders bases = example_folders();
  const ExampleKeys found = example_keys(position, words);
  const fs::path in_folder = path_of(folder_name) / found.code;
  fs::path folder = (short_word(x) ? bases.short_words : bases.main) / in_folder;

  int copied = 0;
  const fs::path search_folder = bases.search / path_of(search_name);
  if (!found.keys.empty()) {
    std::vector<std::string> keys;
    // The words may carry stress marks from the selected text; the keys are matched without them,
    // while the folder names keep those of the preferred spelling.
    for (const std::string& k : found.keys) keys.push_back(without_marks(k));
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
      // `folder` is changed along with the second try, so the error box and the final opening name
      // the folder tried last. For a short word this is the same folder again.
      folder = bases.short_words / in_folder;
      ec.clear();
      it = fs::directory_iterator(folder, ec);
    }
    std::vector<fs::path> entries;
    if (ec)
      oops("\n" + system_reason("Cannot open folder", folder, ec) + "\n");
    else if (list_folder(folder, std::move(it), entries))
      copied = copy_matching(entries, keys, search_folder);
  }
  // Nothing is deleted from the search folder, so it also shows files gathered for this spelling
  // by earlier searches.
  if (copied > 0) {
    if (!p::folder_opener().open_folder(hBig, folder_text(search_folder))) oops("Failed to open X:\\8\\XXX");
    return;
  }
  if (!p::folder_opener().open_folder(hBig, folder_text(folder))) oops("Failed to open " + text_of(folder));
}

}  // namespace wb
