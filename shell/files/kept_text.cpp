/*
 * Turns the text pane's content into file bytes once, then offers them to one or two places in
 * order of preference until a save succeeds. The result carries the path written or, when no save
 * succeeds, the reason the first one failed. With no pane or no text it returns before any place
 * is tried.
 */
#include "shell/files/kept_text.h"

#include <system_error>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "platform/file_replace.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb {
namespace p = platform;
namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 100;

std::u16string u16(const fs::path& path) { return cp1251::utf8_to_utf16(path.string()); }

// Pane text as a file: mark, CR LF for each paragraph break.
std::string file_bytes(std::u16string_view text) {
  std::string out = "\xEF\xBB\xBF";
  // A run is converted whole, since a character outside the basic plane takes two UTF-16 units
  // that must be converted together.
  std::u16string run;
  for (char16_t c : text) {
    if (c == u'\r') {
      out += cp1251::utf16_to_utf8(run) + "\r\n";
      run.clear();
    } else {
      run += c;
    }
  }
  return out + cp1251::utf16_to_utf8(run);
}

}  // namespace

fs::path free_file_name(const fs::path& folder, const std::string& stem) {
  for (int i = 1; i <= kNameTries; ++i) {
    fs::path f = folder / (stem + (i == 1 ? "" : "_" + std::to_string(i)) + ".txt");
    std::error_code ec;
    // The link itself is looked at, so a dangling symbolic link also counts as taken.
    if (!fs::exists(fs::symlink_status(f, ec))) return f;
  }
  return {};
}

p::KeptText keep_user_text() {
  p::KeptText kept;
  if (hBigReRight == nullptr) return kept;
  const std::u16string text = p::get_text(hBigReRight);
  if (text.empty()) return kept;
  const std::string bytes = file_bytes(text);

  std::vector<fs::path> places;
  if (!gl_text_fileW.empty()) {
    const fs::path loaded(cp1251::utf16_to_utf8(gl_text_fileW));
    places.push_back(free_file_name(loaded.parent_path(), loaded.stem().string() + "_saved"));
  }
  places.push_back(free_file_name(start_dir, "wordbench_saved"));
  for (const fs::path& file : places) {
    if (file.empty()) continue;
    std::string why;
    if (p::save_file_replacing(file, bytes, &why)) {
      kept.file = u16(file);
      kept.failure.clear();
      return kept;
    }
    // Only the first reason is kept, the one for the preferred place.
    if (kept.failure.empty()) kept.failure = u16(file) + u": " + cp1251::utf8_to_utf16(why);
  }
  return kept;
}

}  // namespace wb
