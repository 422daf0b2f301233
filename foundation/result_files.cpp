// Result-file names and creation, safe file names, folder-tree removal.
#include "foundation/result_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "base/window_handles.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kErrorBox = platform::MB_OK | platform::MB_ICONERROR;

bool is_separator(char c) { return c == '\\' || c == '/'; }
// The wide path decides whether a file is loaded, but the names are cut from gl_dropped, so the
// two have to be set together.
bool file_loaded() { return !gl_droppedW.empty(); }

std::string error_text(int err) { return cp1251::from_utf8(std::strerror(err)); }

// Cuts bytes from the end, so a name that is too long loses its extension before its prefix.
std::string cut(std::string s) {
  if (s.size() > kResultNameMax) s.resize(kResultNameMax);
  return s;
}

// Copies at most out_size - 1 bytes and then terminates. A null or zero-sized buffer is skipped,
// so a caller that wants only the file may pass none.
void copy_out(char* out, size_t out_size, const std::string& s) {
  if (!out || out_size == 0) return;
  size_t n = std::min(s.size(), out_size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = 0;
}

std::string text(const char* s) { return s ? s : ""; }

// The loaded path split at its last separator, after dropping a trailing
// separator from gl_dropped.
struct LoadedPath {
  // Tells a bare file name, which has no folder to enter, from a path with one.
  bool has_folder = false;
  std::string folder;       // without the separator, except for a root
  std::string folder_sep;   // with its separator
  std::string file;
};

// Changes the shared gl_dropped: a trailing separator is gone for later callers too.
// "C:\docs\a.txt" gives folder "C:\docs", folder_sep "C:\docs\" and file "a.txt".
LoadedPath split_dropped() {
  // The size test keeps a lone separator, which is a root and not a trailing mark.
  if (gl_dropped.size() > 1 && is_separator(gl_dropped.back())) gl_dropped.pop_back();
  LoadedPath p;
  size_t at = gl_dropped.find_last_of("\\/");
  if (at == std::string::npos) {
    p.file = gl_dropped;
    return p;
  }
  p.has_folder = true;
  p.file = gl_dropped.substr(at + 1);
  p.folder_sep = gl_dropped.substr(0, at + 1);
  // In "C:\a.txt" the separator follows a colon, so the folder keeps it: "C:" alone would mean the
  // current folder of that drive.
  bool root = at == 0 || gl_dropped[at - 1] == ':';
  p.folder = root ? p.folder_sep : gl_dropped.substr(0, at);
  return p;
}

fs::path to_fs(const std::string& path_1251) { return fs::path(cp1251::to_utf8(path_1251)); }

// Makes a folder current for the life of the object, then restores the
// folder that was current before.
class FolderScope {
 public:
  // If the current folder cannot be read, saved_ec_ stays set and the destructor restores nothing.
  FolderScope() { saved_ = fs::current_path(saved_ec_); }
  // errno stays as the file's open left it.
  ~FolderScope() {
    if (!saved_ec_ && restore_) {
      const int err = errno;
      std::error_code ec;
      fs::current_path(saved_, ec);
      errno = err;
    }
  }
  // A copy would change the current folder a second time when it is destroyed.
  FolderScope(const FolderScope&) = delete;
  FolderScope& operator=(const FolderScope&) = delete;
  // The errno of a failed change, 0 on success.
  int enter(const fs::path& folder) {
    std::error_code ec;
    fs::current_path(folder, ec);
    return ec ? (ec.value() ? ec.value() : ENOENT) : 0;
  }
  // For a caller that needs the entered folder to stay current after the object is gone.
  void keep_new_folder() { restore_ = false; }

 private:
  fs::path saved_;
  std::error_code saved_ec_;
  bool restore_ = true;
};

// Enters the loaded file's folder; on failure shows the box and stays.
void enter_loaded_folder(FolderScope& scope, const LoadedPath& p) {
  if (!p.has_folder) return;
  int err = scope.enter(to_fs(p.folder));
  // A failure does not stop the caller: after the box, the result is created in the folder that
  // was current before.
  if (err == 0) return;
  format_glMsg("Cannot change to folder %s, reason: %s, (errno = %d)\n", gl_dropped.c_str(), error_text(err).c_str(),
               err);
  platform::message_box_a(hMain, glMsg, platform::kOopsTitle, kErrorBox);
}

// A relative name lands in the current folder, so the caller's FolderScope has to be alive during
// the open. out gets the name whether or not the open succeeded.
FILE* create_here(const std::string& name, char* out, size_t out_size) {
  FILE* f = open_save_stream_a(name.c_str());
  copy_out(out, out_size, name);
  return f;
}

// Common frame of the creating operations: form a name (nothing loaded:
// "<prefix>.txt" in start_dir) and create it.
template <class NameOfLoaded>
FILE* create_result(const char* prefix, char* out, size_t out_size, NameOfLoaded name_of_loaded) {
  // Lives until the return value has been made, so the file is opened before the old folder comes
  // back.
  FolderScope scope;
  std::string name;
  if (file_loaded()) {
    LoadedPath p = split_dropped();
    enter_loaded_folder(scope, p);
    name = cut(name_of_loaded(p));
  } else {
    scope.enter(start_dir);
    name = cut(text(prefix) + ".txt");
  }
  return create_here(name, out, out_size);
}

// The number right after the prefix in a numbered name; 0 when there is
// none or it is out of range.
long numbered_suffix(std::string_view rest, size_t& digits) {
  digits = 0;
  long long n = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
    n = n * 10 + (rest[digits] - '0');
    // Stopping here keeps the sum from overflowing and leaves room for the caller's n + 1 in an
    // int.
    if (n >= INT_MAX) return 0;
    ++digits;
  }
  return long(n);
}

// With prefix "res", "a.txt" becomes "res_a.txt", then "res2_a.txt", then "res3_a.txt", so working
// on a result again counts up instead of piling up prefixes. The match ignores case, and the new
// name takes the spelling of prefix.
std::string numbered_name(const std::string& prefix, const std::string& file) {
  if (file.size() >= prefix.size() && cp1251::icmp_n(file.c_str(), prefix.c_str(), prefix.size()) == 0) {
    std::string_view rest = std::string_view(file).substr(prefix.size());
    if (!rest.empty() && rest[0] == '_') return prefix + "2" + std::string(rest);
    size_t digits = 0;
    long n = numbered_suffix(rest, digits);
    // Without a usable number the prefix is only a chance match: "result.txt" falls through and
    // becomes "res_result.txt".
    if (n != 0) return prefix + std::to_string(n + 1) + std::string(rest.substr(digits));
  }
  return prefix + "_" + file;
}

}  // namespace

fs::path result_path_in(const fs::path& folder, std::string name_1251, std::string_view extension,
                        std::string_view subfolder, size_t max_name) {
  // The limit is applied before the extension is added, so a cut name keeps its extension and may
  // exceed max_name by that much.
  if (name_1251.size() > max_name) name_1251.resize(max_name);
  if (!extension.empty()) name_1251 += "." + std::string(extension);
  fs::path in = folder;
  if (!subfolder.empty()) in /= to_fs(std::string(subfolder));
  return in / to_fs(name_1251);
}

// Leaves the current folder alone and creates nothing, but split_dropped may still shorten
// gl_dropped.
fs::path result_file_path(std::string_view prefix) {
  if (gl_droppedW.empty()) return result_path_in(start_dir, std::string(prefix) + ".txt");
  const LoadedPath p = split_dropped();
  // A lone separator as the loaded path has no file part, so callers have to expect an empty path.
  if (p.file.empty()) return {};
  return result_path_in(p.has_folder ? to_fs(p.folder) : fs::path(), std::string(prefix) + "_" + p.file);
}

FILE* generate_file_from_dropped_or_predifined(const char* prefix, char* out, size_t out_size) {
  return create_result(prefix, out, out_size, [&](const LoadedPath& p) { return text(prefix) + "_" + p.file; });
}

FILE* generate_file_from_dropped_or_predifined_extension(const char* prefix, const char* extension, char* out,
                                                         size_t out_size) {
  // The extension follows the loaded file's own: "a.txt" with prefix "res" and extension "csv"
  // gives "res_a.txt.csv".
  return create_result(prefix, out, out_size,
                       [&](const LoadedPath& p) { return text(prefix) + "_" + p.file + "." + text(extension); });
}

FILE* generate_file_from_dropped_or_predifined2(const char* prefix, char* out, size_t out_size) {
  return create_result(prefix, out, out_size, [&](const LoadedPath& p) { return numbered_name(text(prefix), p.file); });
}

void get_file_name_from_dropped_or_predifined(const char* prefix, char* out, size_t out_size) {
  if (file_loaded()) {
    LoadedPath p = split_dropped();
    // folder_sep is empty for a bare file name, so the result is then relative as well.
    copy_out(out, out_size, cut(p.folder_sep + text(prefix) + "_" + p.file));
    return;
  }
  FolderScope scope;
  scope.enter(start_dir);
  // Only a bare name goes out here, so start_dir has to stay current for that name to lead there.
  scope.keep_new_folder();
  copy_out(out, out_size, cut(text(prefix) + ".txt"));
}

void file_name_without_folder_from_gl_dropped(char* out, size_t out_size, const char* prefix) {
  if (!file_loaded()) {
    copy_out(out, out_size, "_FILE.txt");
    return;
  }
  LoadedPath p = split_dropped();
  copy_out(out, out_size, cut(prefix && *prefix ? text(prefix) + "_" + p.file : p.file));
}

// ------------------------------------------------------------ file names

namespace {

struct FixStyle {
  char mark;  // appended to a device name and written over "con."'s dot
  unsigned char question, colon, bar, star, quote, slash, other;
};
// All forbidden characters become the same mark here, so different names can end up equal. kFix3
// gives each listed character its own byte, while kFix2 shares 0x7F among the last four fields.
constexpr FixStyle kFix1{'_', '_', '_', '_', '_', '_', '_', '_'};
constexpr FixStyle kFix2{'^', 0x81, 0xA6, 0xAF, 0x7F, 0x7F, 0x7F, 0x7F};
constexpr FixStyle kFix3{'^', 0x81, 0x9D, 0xAF, 0x8F, 0xA1, 0xA5, 0x7F};

char replacement(const FixStyle& s, char c) {
  switch (c) {
    case '?': return char(s.question);
    case ':': return char(s.colon);
    case '|': return char(s.bar);
    case '*': return char(s.star);
    case '"': return char(s.quote);
    case '/': return char(s.slash);
    default: return char(s.other);
  }
}

// Windows reserves these names for devices. The whole name has to match, ignoring case: "con"
// counts, "console" does not.
bool is_device_name(std::string_view name) {
  for (const char* d : {"con", "prn", "aux", "nul"})
    if (cp1251::icmp(name, d) == 0) return true;
  return false;
}

// The fixes on the bytes: a "con." start marked, each byte a file name may
// not hold replaced; whether a mark must be appended is the caller's part,
// as only it knows the room.
void fix_bytes(char* name, size_t len, const FixStyle& s) {
  // Windows also takes "con.txt" for the device, so the dot goes: kFix1 makes it "con_txt".
  if (len >= 4 && cp1251::icmp_n(name, "con.", 4) == 0) name[3] = s.mark;
  for (size_t i = 0; i < len; ++i)
    if (!ascii_filename.has(name[i])) name[i] = replacement(s, name[i]);
}

void fix_in_buffer(char* name, size_t size, const FixStyle& s) {
  if (!name || size == 0) return;
  size_t len = strnlen(name, size);
  if (len == size) name[--len] = 0;  // unterminated: cut to the buffer
  if (is_device_name(std::string_view(name, len))) {
    // The mark needs one byte and the terminator another. "con" in 5 bytes becomes "con_"; in 4
    // bytes the mark overwrites the last letter, giving "co_".
    if (len + 2 <= size) {
      name[len++] = s.mark;
      name[len] = 0;
    } else {
      name[len - 1] = s.mark;
    }
  }
  fix_bytes(name, len, s);
}

void fix_string(std::string& name, const FixStyle& s) {
  // A string can grow, so the mark is appended without the buffer version's fallback.
  if (is_device_name(name)) name += s.mark;
  fix_bytes(name.data(), name.size(), s);
}

}  // namespace

void fix_file_name(char* name, size_t size) { fix_in_buffer(name, size, kFix1); }
void fix_file_name2(char* name, size_t size) { fix_in_buffer(name, size, kFix2); }
void fix_file_name3(char* name, size_t size) { fix_in_buffer(name, size, kFix3); }
void fix_file_name(std::string& name) { fix_string(name, kFix1); }
void fix_file_name2(std::string& name) { fix_string(name, kFix2); }
void fix_file_name3(std::string& name) { fix_string(name, kFix3); }

std::string folder_name_from_words(std::string name) {
  // A '/' would split the name into nested folders. Other names go back as they are, whatever
  // characters they hold, and an empty one is still empty after the fixing.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) fix_file_name3(name);
  return name;
}

// ------------------------------------------------------ folder removal

namespace {

// The condition for delete_folder to do anything: at least one of these lists has entries. A
// list's row in kBRows is also its index in b_glob.
bool audio_lists_loaded() {
  for (const char* name : {"b_english_ao0", "b_english_ao1", "b_english_ao2", "b_english_ao4", "b_english_ao5",
                           "b_english_ao8"})
    for (size_t i = 0; i < list_tables::kBRows.size(); ++i)
      if (std::strcmp(list_tables::kBRows[i].name, name) == 0 && b_glob[i].count > 0) return true;
  return false;
}

std::string shown(const fs::path& p) { return cp1251::from_utf8(p.string()); }

[[noreturn]] void cannot_enter(const fs::path& folder, const std::error_code& ec) {
  format_glMsg("Cannot change to folder %s, reason: %s, (errno = %d)\n", shown(folder).c_str(),
               error_text(ec.value()).c_str(), ec.value());
  platform::raise_fatal_a(hMain, glMsg, platform::kOopsTitle, -1);
}

// Removes what lies below a real folder (never a link), then the folder. A
// top folder that cannot be listed is left alone; one below it ends the
// program.
void remove_tree(const fs::path& folder, bool top) {
  std::error_code ec;
  std::vector<fs::path> subfolders;
  fs::directory_iterator it(folder, ec);
  if (ec && top) return;
  if (ec) cannot_enter(folder, ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // symlink_status does not follow links, so a link to a folder is removed as an entry and its
    // target is never walked.
    fs::file_status st = it->symlink_status(ec);
    // An entry whose status cannot be read stays, and removing its folder then fails because it is
    // not empty.
    if (ec) continue;
    if (st.type() == fs::file_type::directory) {
      // Only collected here: the recursion starts after the listing has finished, so no folder is
      // held open while its subfolders are removed.
      subfolders.push_back(it->path());
    } else {
      // A separate code, as a file that cannot be removed does not stop the walk.
      std::error_code rm;
      fs::remove(it->path(), rm);  // files and links alike; a link's target stays
    }
  }
  // A failed increment also turns the iterator into the end, so the loop looks complete and only
  // ec tells the difference. This ends the program for the top folder too.
  if (ec) cannot_enter(folder, ec);
  for (const fs::path& sub : subfolders) remove_tree(sub, false);
  // remove returns false without an error when the folder is already gone. Real failures are shown
  // in maintainer mode only, and the walk goes on either way.
  if (!fs::remove(folder, ec) && ec && is_maintainer_mode()) {
    format_glMsg("Cannot remove %s, reason: %s, (errno = %d)\r\n", shown(folder).c_str(),
                 error_text(ec.value()).c_str(), ec.value());
    platform::message_box_a(hMain, glMsg, platform::kOopsTitle, kErrorBox);
  }
}

}  // namespace

namespace {
// The folder as an absolute normal path without a trailing separator;
// empty when it has none.
fs::path full_folder(const fs::path& folder) {
  // An empty path must not be resolved against the current folder, which would then be the one to
  // delete.
  if (folder.empty()) return {};
  std::error_code ec;
  fs::path full = fs::absolute(folder, ec);
  if (ec) return {};
  // "/a/b/../c/" becomes "/a/c/" here, and the loop below strips the empty last part to "/a/c". It
  // stops at the root, which has no file name either.
  full = full.lexically_normal();
  while (!full.has_filename() && full != full.root_path()) full = full.parent_path();
  return full;
}
}  // namespace

bool delete_folder_refuses(const fs::path& folder) {
  fs::path full = full_folder(folder);
  // Judged on the resolved path, so a relative path that climbs up to the root is refused as well.
  return full.empty() || full == full.root_path() || !full.has_filename();
}

void delete_folder(const fs::path& folder) {
  // Without those lists the call does nothing and shows no message.
  if (!audio_lists_loaded()) return;
  if (delete_folder_refuses(folder)) {
    format_glMsg("Refusing to remove the folder \"%s\"\r\n", shown(folder).c_str());
    platform::message_box_a(hMain, glMsg, platform::kOopsTitle, kErrorBox);
    return;
  }
  const fs::path full = full_folder(folder);
  std::error_code ec;
  // A folder that does not exist ends here or at the directory test below, without a message.
  fs::file_status st = fs::symlink_status(full, ec);
  if (ec) return;
  // Tested before remove_tree, since listing a link would follow it and empty its target.
  if (st.type() == fs::file_type::symlink) {
    fs::remove(full, ec);  // the link only
    return;
  }
  if (st.type() != fs::file_type::directory) return;
  remove_tree(full, true);
}

// A null name becomes an empty path, which is refused like a root.
void delete_folder(const char* folder_1251) { delete_folder(to_fs(text(folder_1251))); }

}  // namespace wb
