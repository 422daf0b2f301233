/*
 * Walks a folder tree and applies one step to each regular file: measuring, listing, copying,
 * deleting, renaming or reading it for audio and word counts. Most of the folder functions hand a
 * lambda to walk, which lists and sorts a folder, handles its files, then goes into its
 * subfolders; the search for number gaps recurses by itself because it counts per folder. The
 * list-based functions look names up through find_in_m, so those lists have to be loaded
 * beforehand. A top folder that cannot be listed gives -1, while a failing subfolder is named in a
 * box and skipped.
 */
#include "devtools/folder_tools.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <functional>
#include <system_error>

#include "devtools/audio_prep.h"
#include "devtools/bulk_state.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "platform/file_identity.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;
namespace p = platform;

// Exclusive limit for folder_files_copy_by_size: a file of exactly this size is left out, so 0
// leaves out just the empty ones.
uint64_t gl_folder_lower_limit = 0;

namespace {

constexpr int kListA = 25;
constexpr int kListB = 27;
constexpr int kSlotParts = 94;

struct Listing {
  std::vector<fs::path> files, folders;
};

void oops(const std::string& utf8) {
  p::message_box(0, cp1251::utf8_to_utf16(utf8), u"Oops!", p::MB_OK | p::MB_ICONERROR);
}

// A folder's whole listing is taken before any step runs on its files, so renames, deletions and
// copies made by the steps cannot disturb it.
bool list_folder(const fs::path& folder, Listing& out) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code sec;
    // Links are not followed: a link is neither a regular file nor a folder here, so it is skipped
    // and cannot lead the walk round in a loop.
    fs::file_status st = it->symlink_status(sec);
    if (sec) continue;
    if (fs::is_regular_file(st))
      out.files.push_back(it->path());
    else if (fs::is_directory(st))
      out.folders.push_back(it->path());
  }
  std::sort(out.files.begin(), out.files.end());
  std::sort(out.folders.begin(), out.folders.end());
  return true;
}

std::string with_slash(const fs::path& folder) {
  std::string s = folder.string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// The common walk; `skip` names a folder not to walk into (a target).
int walk(const fs::path& folder, const std::function<void(const fs::path& folder, const fs::path& file)>& step,
         const fs::path& skip = {}, bool top = true) {
  Listing l;
  if (!list_folder(folder, l)) {
    if (top) return -1;
    oops("Cannot change to folder " + with_slash(folder) + ", reason: cannot be listed");
    return 0;
  }
  for (const fs::path& f : l.files) step(folder, f);
  for (const fs::path& d : l.folders) {
    // Compared by identity, not by spelling, so copies in an absolute target inside the tree are
    // not walked as input.
    if (!skip.empty() && platform::same_file(d, skip)) continue;
    walk(d, step, skip, false);
  }
  return 0;
}

std::string base_name(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool in_list(int row, const std::string& utf8) {
  const std::string key = cp1251::from_utf8(utf8);
  return find_in_m(row, key.c_str()) != nullptr;
}

std::string probe(const std::string& base) { return "оук_" + base + "_оук."; }

// A relative target lies inside each walked folder, an absolute one is shared by all of them.
fs::path resolve(const fs::path& target, const fs::path& folder) {
  return target.is_absolute() ? target : folder / target;
}

// An error from making the folder shows up as the failure of the copy. With a shared target, files
// of the same name replace each other and the last one walked stays.
void copy_into(const fs::path& file, const fs::path& into) {
  std::error_code ec;
  fs::create_directories(into, ec);
  if (!fs::copy_file(file, into / file.filename(), fs::copy_options::overwrite_existing, ec))
    oops("Can't copy " + file.string() + ": " + ec.message());
}

}  // namespace

// Adds to the caller's totals, which have to start at zero. Each file counts its path and one
// more: "/a/" and "b.txt" give 3 + 5 + 1 = 9.
int folder_size_of_names(const FolderPath& folder, long& total, long& count) {
  int r = walk(folder, [&](const fs::path& f, const fs::path& file) {
    ++count;
    total += long(with_slash(f).size() + file.filename().string().size() + 1);
  });
  if (r < 0) total = count = 0;
  return r;
}

int folder_make_array(const FolderPath& folder, std::vector<std::string>& names) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    names.push_back(with_slash(f) + file.filename().string());
  });
}

int folder_audio_trim_zeros(const FolderPath& folder, const FolderPath& target, std::FILE* list) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    audio_trim_zeros(file, resolve(target, f), list);
  }, target.is_absolute() ? target : fs::path());
}

int folder_audio8_first_pass(const FolderPath& folder) {
  return walk(folder, [&](const fs::path&, const fs::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
      oops("Can't open " + file.string() + "!");
      return;
    }
    audio8_first_pass(in);
    std::fclose(in);
  });
}

// Copies what list a lacks and also what list b holds, even if list a has it too.
int folder_files_missing_in_a_txt(const FolderPath& folder, const FolderPath& target) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    const std::string name = file.filename().string(), base = base_name(name);
    const bool in_a = in_list(kListA, probe(base)) || in_list(kListA, name) || in_list(kListA, base);
    const bool in_b = in_list(kListB, name) || in_list(kListB, base);
    if (!in_a || in_b) copy_into(file, resolve(target, f));
  }, target.is_absolute() ? target : fs::path());
}

int folder_files_in_a_txt(const FolderPath& folder, const FolderPath& target) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    const std::string name = file.filename().string(), base = base_name(name);
    if (in_list(kListA, probe(base)) || in_list(kListA, name) || in_list(kListA, base))
      copy_into(file, resolve(target, f));
  }, target.is_absolute() ? target : fs::path());
}

// Only the name without its extension is looked up, and each deletion is asked about;
// folder_delete_files_in_a_txt looks up the full name and asks nothing.
int folder_delete_files_missing_in_a_txt(const FolderPath& folder) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    if (in_list(kListA, base_name(file.filename().string()))) return;
    const std::u16string q = cp1251::utf8_to_utf16("Delete: " + with_slash(f) + file.filename().string());
    if (p::message_box(0, q, u"?", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES) {
      std::error_code ec;
      fs::remove(file, ec);
    }
  });
}

int folder_delete_files_in_a_txt(const FolderPath& folder, bool delete_all, unsigned& deleted) {
  return walk(folder, [&](const fs::path&, const fs::path& file) {
    if (!delete_all && !in_list(kListA, file.filename().string())) return;
    ++deleted;
    std::error_code ec;
    fs::remove(file, ec);
  });
}

// Pads the part before the hyphen to five characters: 12-a.txt becomes 00012-a.txt. An empty
// result means leave the name alone, and DDD means the name does not fit the scheme; rename_by
// relies on both.
std::string padded_name05(const std::string& name) {
  size_t k = name.find('-');
  if (k == std::string::npos) return {};
  if (k == 0 || k > 5) return "DDD";
  if (k == 5) return {};
  return std::string(5 - k, '0') + name;
}

// Goes by the value of the leading number, no hyphen needed: 42.txt becomes 00042.txt. A name
// without a leading number reads as 0 and is left alone.
std::string padded_name05clean(const std::string& name) {
  const long v = std::strtol(name.c_str(), nullptr, 10);
  if (v == 0) return {};
  if (v <= 9) return "0000" + name;  // "-3.txt" too
  if (v <= 99) return "000" + name;
  if (v <= 999) return "00" + name;
  if (v <= 9999) return "0" + name;
  if (v <= 99999) return {};
  return "DDD";
}

namespace {

int rename_by(const FolderPath& folder, std::string (*rule)(const std::string&)) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    const std::string to = rule(file.filename().string());
    if (to.empty()) return;
    if (to == "DDD") {
      oops("DDD");
      return;
    }
    std::error_code ec;
    fs::rename(file, f / to, ec);  // a failing rename is not reported, as ever
  });
}

}  // namespace

int rename_files_folder05(const FolderPath& folder) { return rename_by(folder, padded_name05); }
int rename_files_folder05clean(const FolderPath& folder) { return rename_by(folder, padded_name05clean); }

int missing_files_folder05(const FolderPath& folder, std::FILE* numbers, std::FILE* links, const std::string& address) {
  // Per folder: the gaps among its files' numbers.
  std::function<int(const fs::path&, bool)> one = [&](const fs::path& f, bool top) -> int {
    Listing l;
    if (!list_folder(f, l)) {
      if (top) return -1;
      oops("Cannot change to folder " + with_slash(f) + ", reason: cannot be listed");
      return 0;
    }
    // Numbering starts again at 1 in each folder and relies on the sorted listing.
    long last = 0, missing = 0;
    for (const fs::path& file : l.files) {
      const std::string name = file.filename().string();
      size_t mark = name.find('-');
      if (mark == std::string::npos) mark = name.find('.');
      if (mark == std::string::npos) {
        oops("DDD 2");
        continue;
      }
      if (mark != 5) {
        oops("DDD");
        continue;
      }
      const long n = std::strtol(name.c_str(), nullptr, 10);
      if (n == last + 1) {
        last = n;
        continue;
      }
      // After 00001 and then 00004, last is 1 and n is 4, so 2 and 3 are written. A repeated
      // number writes only the line break below.
      for (long m = last + 1; m < n; ++m) {
        ++missing;
        std::fprintf(numbers, "%ld ", m);
        std::fflush(numbers);
        // address is itself the format, so it must have one conversion, for an int.
        std::fprintf(links, address.c_str(), int(m));
        std::fputs("\r\n", links);
        std::fflush(links);
      }
      std::fputs("\r\n", numbers);
      last = n;
    }
    // A Latin O, then Cyrillic letters, as the total line always was.
    std::fprintf(numbers, "\r\nO%s %ld", "бщо"_cp.data(), missing);
    for (const fs::path& d : l.folders) one(d, false);
    return 0;
  };
  return one(folder, true);
}

int folder_file_list(const FolderPath& folder, std::FILE* names, std::FILE* sizes, long& count) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    if (size == 0) ++fl_ct_global_zero;
    sz_global += size;
    std::fprintf(names, "%s\r\n", file.filename().c_str());
    std::fprintf(sizes, "%s%s  %" PRIu64 "\r\n", with_slash(f).c_str(), file.filename().c_str(), size);
    ++count;
  });
}

int folder_files_copy_by_size(const FolderPath& folder, const FolderPath& target) {
  return walk(folder, [&](const fs::path& f, const fs::path& file) {
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    const std::string name = file.filename().string();
    // Takes sizes above the lower limit up to and including kCopyBySizeMax, and only names that
    // begin with a digit.
    if (ec || size <= gl_folder_lower_limit || size > kCopyBySizeMax || name.empty() || name[0] < '0' ||
        name[0] > '9')
      return;
    // The last two components of the walked folder (one when it has one).
    fs::path clean = f.lexically_normal();
    // A trailing slash leaves the last component empty; it is dropped so that /x/y/z/ gives y/z
    // below, as /x/y/z does.
    if (!clean.has_filename()) clean = clean.parent_path();
    fs::path last2 = clean.parent_path().filename() / clean.filename();
    copy_into(file, resolve(target, f) / last2);
  }, target.is_absolute() ? target : fs::path());
}

// The loop passes over the first word of a line: in the line "0012 345 67", only 345 and 67 go to
// PutInG4_digits. line_start stays true through leading blanks and is cleared when a word ends at
// anything but a line end.
void audio8_first_pass(std::FILE* in) {
  bool line_start = true;
  std::string word;
  bool in_word = false;
  for (int c; (c = std::fgetc(in)) != EOF;) {
    const char ch = char(c);
    if (in_word) {
      if (ascii_word.has(ch) || ch == '_') {
        word += ch;
        continue;
      }
      if (!line_start) PutInG4_digits(kSlotParts, word.c_str());
      in_word = false;
      line_start = ascii_nl.has(ch);
      continue;
    }
    if (ascii_word.has(ch)) {
      in_word = true;
      word.assign(1, ch);
    } else if (ascii_nl.has(ch)) {
      line_start = true;
    }
  }
  // No character follows a word at the end of the file, so the loop has not handled it yet.
  if (in_word) PutInG4_digits(kSlotParts, word.c_str());
}

}  // namespace wb
