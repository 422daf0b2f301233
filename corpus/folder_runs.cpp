/*
 * Walks corpus folders and hands their English and Bulgarian texts to the caller's hooks. Each run
 * first takes a sorted snapshot of a folder, then reads the chosen files one by one and passes on
 * their content and detected kind. One run aligns a complete pair and descends into subfolders,
 * the other stays in a single folder and records the last text taken in globals. A file that
 * cannot be read is named in the report and the run goes on with the next.
 */
#include "corpus/folder_runs.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include "base/last_file.h"
#include "base/run_state.h"
#include "corpus/aligner.h"
#include "foundation/file_kind.h"
#include "pipeline/run/report_list.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

void report(const std::string& line) {
  if (!gl_fl_stat) return;
  std::fwrite(line.data(), 1, line.size(), gl_fl_stat);
  // Flushed after each line so that the report keeps up with the run even if it ends abruptly.
  std::fflush(gl_fl_stat);
}

std::string path_1251(const fs::path& p) { return cp1251::from_utf8(p.string()); }

// The folder with its closing separator, as the report shows it.
std::string folder_text(const fs::path& folder) {
  std::string s = path_1251(folder);
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

struct Entry {
  fs::path path;
  std::string name;  // 1251
  bool regular = false, folder = false;
  uint64_t size = 0;
};

// The folder's entries in name order; false when it cannot be listed.
bool list_folder(const fs::path& folder, std::vector<Entry>& out) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    report(strf("\r\nCannot change to folder %s, reason: %s, (errno = %d)\r\n", path_1251(folder).c_str(),
                ec.message().c_str(), ec.value()));
    return false;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    Entry e;
    e.path = it->path();
    e.name = cp1251::from_utf8(e.path.filename().string());
    std::error_code se;
    // Follows symbolic links, so a link counts as the file or folder it leads to.
    const fs::file_status st = fs::status(e.path, se);
    if (se) {
      report(strf("\r\nCannot process %s, reason: %s, (errno = %d)\r\n", e.name.c_str(), se.message().c_str(),
                  se.value()));
      continue;
    }
    e.regular = fs::is_regular_file(st);
    e.folder = fs::is_directory(st);
    if (e.regular) e.size = uint64_t(fs::file_size(e.path, se));
    // On failure file_size returns the largest possible number, so the entry is dropped before
    // that could reach a size sum.
    if (se) continue;
    out.push_back(std::move(e));
  }
  // Directory order is unspecified, and the first-taken rule needs a fixed one. Names compare by
  // bytes: "EN_10.txt" comes before "EN_2.txt", and BG_ names come before EN_ names, so the hooks
  // get the Bulgarian text first.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return true;
}

// The listing saw a regular file; the open checks again what it opens, so
// a FIFO put in its place is never waited on.
bool read_whole(const fs::path& file, std::string& out) {
  platform::RegularFile f;
  return f.open(file) == platform::FileOpen::regular &&
         f.read_all(out, std::numeric_limits<std::int64_t>::max()) == platform::ReadEnd::whole;
}

// The pair the folder offers: EN_ then BG_ by the first-taken rule.
struct Pair {
  int english = 0, bulgarian = 0;  // texts taken
};

// Takes a text; false when it could not be read (named in the report).
bool take(const Entry& e, bool english, const FolderRunHooks& hooks) {
  // Local to this call, so a hook that needs the text later must keep its own copy.
  std::string content;
  if (!read_whole(e.path, content)) {
    report(strf("\r\nCannot read %s\r\n", e.name.c_str()));
    return false;
  }
  if (hooks.take_text) hooks.take_text(english, e.path, content, pair_text_kind(content));
  return true;
}

}  // namespace

PairTextKind pair_text_kind(std::string_view c) {
  // The order of the tests decides: a text with a byte order mark is utf8_bom whatever else was
  // detected.
  const FileKind k = detect_file_kind(c);
  if (k.bom) return PairTextKind::utf8_bom;
  if (k.cyrillic) return PairTextKind::utf8;
  if (k.rtf) return PairTextKind::rtf;
  return PairTextKind::plain;
}

uint64_t dir_to_list_bulk(const fs::path& folder, uint8_t test_only, const FolderRunHooks& hooks) {
  std::vector<Entry> entries;
  if (!list_folder(folder, entries)) return 0;
  const std::string where = folder_text(folder);
  uint64_t sum = 0;
  unsigned count = 0;
  bool en = false, bg = false;
  for (const Entry& e : entries) {
    if (gl_cancel == 1) return sum;
    if (!e.regular || e.size == 0) continue;
    bool english;
    if (!en && e.name.starts_with("EN_")) english = true;
    else if (!bg && e.name.starts_with("BG_")) english = false;
    else continue;
    // Counted before reading, so a failed file is included. With BG_a (100 bytes, unreadable),
    // BG_b (200) and EN_a (300), BG_b pairs with EN_a, the sum is 600 and the count 3.
    sum += e.size;
    ++count;
    report(strf("%s   %s   %" PRIu64 "\r\n", where.c_str(), e.name.c_str(), e.size));
    if (!take(e, english, hooks)) continue;
    (english ? en : bg) = true;
    if (en && bg) {
      if (hooks.align) hooks.align(test_only);
      // Raised after the align hook, which therefore still sees the old index.
      ++gl_CORPUS_FILE_INDEX;
      break;
    }
  }
  report(strf("\r\nFolder Size %" PRIu64 "  File count: %u  %s\r\n\r\n", sum, count, where.c_str()));
  for (const Entry& e : entries) {
    if (gl_cancel == 1) return sum;
    if (!e.folder) continue;
    report(strf("(%d) Entering dir: %s\r\n", int(gl_CORPUS_FILE_INDEX), path_1251(e.path).c_str()));
    // The subfolder's sum is not added, so the result covers this folder's own files.
    dir_to_list_bulk(e.path, test_only, hooks);
  }
  return sum;
}

uint64_t dir_to_list_bulk2(const fs::path& folder, const FolderRunHooks& hooks) {
  std::vector<Entry> entries;
  if (!list_folder(folder, entries)) return 0;
  uint64_t sum = 0;
  bool en = false, bg = false;
  for (const Entry& e : entries) {
    if (!e.regular || e.size == 0) continue;
    // Counted before the name test, so other files add to the sum too, but only those sorted
    // before the text that completes the pair.
    sum += e.size;
    bool english;
    if (!en && e.name.starts_with("EN_")) english = true;
    else if (!bg && e.name.starts_with("BG_")) english = false;
    else continue;
    if (!take(e, english, hooks)) continue;
    (english ? en : bg) = true;
    // Overwritten by each text taken; after a full pair it names the English one.
    gl_dropped = path_1251(e.path);
    gl_droppedW = cp1251::utf8_to_utf16(e.path.string());
    if (en && bg) break;
  }
  return sum;
}

}  // namespace wb
