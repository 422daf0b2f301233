/*
 * Merges the two text lists named in b2 into one sorted file where the later input overrides the
 * earlier. export_add_dictionary drives the steps: allocate_arl_plus sizes the array,
 * fl_to_list_plus fills it file by file, a_plus_b_replace sorts it and writes one line per key,
 * and free_arl_plus drops everything. The pairs hold only pointers into the texts owned by
 * g_texts, so those texts must live as long as the pairs are used. arl2_nd marks where the next
 * file's pairs begin.
 */
#include "foundation/add_dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/common.h"
#include "foundation/comparators.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/regular_file.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"

namespace wb {

namespace {

constexpr std::string_view kAddKey = "MAX_TOKENS_IN_ADD_DICTIONARIES";
// The file numbers decide which entry wins: 6 sorts behind 5, and the last pair of a run of equal
// keys is the one written.
constexpr std::array<AddFileInfo, 2> kB2Rows{{
    {"b_en_bg", 0, "", 5, 0, nullptr},
    {"file1", 0, "", 6, 0, nullptr},
}};

std::unique_ptr<PlusPair[]> g_pairs;
std::vector<std::unique_ptr<char[]>> g_texts;  // the file texts the pairs point into

std::filesystem::path path_of(const std::filesystem::path& folder, std::string_view name_1251) {
  std::filesystem::path name(cp1251::to_utf8(name_1251));
  return folder.empty() ? name : folder / name;
}

// Reads a regular file whole; false when it cannot be opened.
bool read_file(const std::filesystem::path& path, const char*, std::string& bytes) {
  // Through the checked open of the program's own files: a FIFO or a
  // device in its place is named and never waited on.
  platform::RegularFile f;
  // A read that ends early also gives false, so a partly read file is never merged.
  return platform::open_own_file(path, f) == platform::OwnFile::regular &&
         f.read_all(bytes, INT64_MAX) == platform::ReadEnd::whole;
}

[[noreturn]] void add_store_full() {
  capacity_exit(kAddKey, long(option_int(opt_row::MAX_TOKENS_IN_ADD_DICTIONARIES)));
}

// The progress number at the end of the long pane.
class Progress {
 public:
  explicit Progress(Pane pane) : pane_(pane) {}
  void start(const std::string& line) {
    WordbenchShowMessage(pane_, line.c_str(), 0);
    shown_ = 1;  // the "0" the line ends with
  }
  void show(const char* text) {
    const long end = platform::get_text_length(pane_);
    // Selects exactly the characters of the previous number: with "10000" shown in a pane of 80
    // characters, 75 to 80 are replaced. This needs the number to be the last thing in the pane.
    platform::ex_set_sel(pane_, std::max(end - shown_, 0L), end);
    platform::replace_sel_a(pane_, text, false);
    shown_ = long(std::strlen(text));
  }

 private:
  Pane pane_;
  long shown_ = 0;
};

}  // namespace

std::array<AddFileInfo, 2> b2 = kB2Rows;
PlusPair* arl_plus = nullptr;
long arl_plus_room = 0;
long arl2_nd = 0;

void allocate_arl_plus(long room) {
  // An earlier array goes together with its texts before the new one is made, so no pair outlives
  // the text it points into.
  free_arl_plus();
  const size_t n = size_t(std::max(room, 0L));
  try {
    // The pairs are left unset; only those below arl2_nd, or already filled by the current read,
    // hold values.
    g_pairs = std::make_unique_for_overwrite<PlusPair[]>(n);
  } catch (const std::bad_alloc&) {
    mallocexit();
  }
  arl_plus = g_pairs.get();
  arl_plus_room = long(n);
  arl2_nd = 0;
}

void free_arl_plus() {
  g_pairs.reset();
  g_texts.clear();
  arl_plus = nullptr;
  arl_plus_room = 0;
  arl2_nd = 0;
  b2 = kB2Rows;
}

int cmp_alpha_plus(const PlusPair& a, const PlusPair& b) {
  int c = cmp_key(a.key, b.key);
  if (c != 0) return c;
  // Compared rather than subtracted, so that far-apart file numbers cannot overflow.
  return a.file_number < b.file_number ? -1 : a.file_number > b.file_number ? 1 : 0;
}

long fl_to_list_plus(std::span<PlusPair> room, const std::filesystem::path& folder,
                     const char* file_name, uint8_t /*sort_check*/, uint8_t digits_in_key,
                     int32_t file_number) {
  if (!file_name) return 0;
  const std::filesystem::path path = path_of(folder, file_name);
  std::string bytes;
  if (!read_file(path, file_name, bytes)) {
    std::fprintf(stderr, "\nCannot open %s\n", file_name);
    // Only a missing file is created empty: one that is there but cannot be
    // read (or is no regular file) is left as it is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes the open fail when something already stands at the path, and then there is no
    // descriptor to close. Either way this input counts as having no pairs.
    if (fd >= 0) ::close(fd);
    return 0;
  }

  // The text with CR, LF and NUL behind it; it stays while the pairs live.
  const size_t len = bytes.size();
  std::unique_ptr<char[]> owned;
  try {
    owned = std::make_unique_for_overwrite<char[]>(len + 3);
  } catch (const std::bad_alloc&) {
    mallocexit();
  }
  char* text = owned.get();
  std::memcpy(text, bytes.data(), len);
  // Three bytes, because the literal's own NUL is copied along; together with the text they fill
  // the len + 3 bytes exactly.
  std::memcpy(text + len, "\r\n", 3);
  bytes = {};
  // Moving the owner does not move the buffer, so `text` stays valid for the pairs made below.
  // free_arl_plus releases it.
  g_texts.push_back(std::move(owned));

  const long limit = option_int(opt_row::MAX_TOKENS_IN_ADD_DICTIONARIES);
  const bool digits = digits_in_key != 0;
  long count = 0;
  for_each_list_line(ListText{text, len}, [&](char* begin, char* end) {
    WordPair pair = split_list_line(begin, end, digits);
    // Tested before the write, so a pair is never stored past the end of the room.
    if (size_t(count) >= room.size()) add_store_full();
    room[size_t(count)] = PlusPair{pair.key, pair.value, file_number};
    ++count;
    // Earlier files count too, and reaching the limit is enough: with a limit of 1000 and 990
    // pairs already read, the tenth pair of this file ends the program.
    if (limit != 0 && count + arl2_nd >= limit) add_store_full();
    return true;
  });
  return count;
}

long a_plus_b_replace(PlusPair* first, PlusPair* end, const char* out_name, uint8_t /*flag*/,
                      const std::filesystem::path& folder) {
  if (!first || !end || end <= first || !out_name) return 0;
  const long n = long(end - first);
  // Only the keys are checked. Pairs already in key order keep the order they were read in, which
  // for the export puts file 5 before file 6 within a run.
  for (long i = 0; i + 1 < n; ++i)
    if (cmp_key(first[i].key, first[i + 1].key) > 0) {
      // Stable: of equal key and file number the last in file order wins.
      std::stable_sort(first, end, [](const PlusPair& a, const PlusPair& b) {
        return cmp_alpha_plus(a, b) < 0;
      });
      break;
    }

  const std::string file_name = std::string(out_name) + ".txt";
  // Saved whole at the close: a failed write keeps an older file.
  FILE* f = platform::open_save_stream(path_of(folder, file_name));
  open_check(f, file_name.c_str());  // ends the program when it cannot be created

  Progress progress(hAddReLong);
  progress.start("Creating the new file " + file_name + "...0");
  char number[32];
  int lines = 0;
  for (long i = 0; i < n;) {
    if (lines % 10000 == 0) {
      std::snprintf(number, sizeof number, "%i", lines);
      progress.show(number);
      unfreeze2();
    }
    // Moves j to the last pair of the run. With Cat (5), cat (6) and dog (5), i = 0 gives j = 1,
    // the pair of file 6 is written, and i goes on at 2.
    long j = i;
    while (j + 1 < n && cmp_key(first[j].key, first[j + 1].key) == 0) ++j;
    const PlusPair& last = first[j];
    // Tested on j rather than i, since the last run may hold several pairs.
    const bool final_line = j + 1 == n;
    const char* line_end = final_line ? "" : "\r\n";
    if (last.value) std::fprintf(f, "%s %s%s", last.key, last.value, line_end);
    else std::fprintf(f, "%s%s", last.key, line_end);
    ++lines;
    i = j + 1;
  }

  // Must be read before closefile, because the stream is gone afterwards. Both results count, as
  // buffered text may fail only at the close.
  const bool write_failed = std::ferror(f) != 0;
  const bool close_failed = closefile(f, file_name.c_str()) != 0;
  std::snprintf(number, sizeof number, "%u\r\n", unsigned(lines));
  progress.show(number);
  if (write_failed || close_failed) {
    format_glMsg("ERROR: Can't write the %s file", file_name.c_str());
    platform::message_box_a(hMain, glMsg, platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
    return -1;
  }
  format_glMsg("Total words in the new file: %i\r\n\r\n", lines);
  WordbenchShowMessage(hAddReLong, glMsg, 0);
  return n;
}

long export_add_dictionary(const std::filesystem::path& folder) {
  allocate_arl_plus(option_int(opt_row::MAX_TOKENS_IN_ADD_DICTIONARIES));
  arl2_nd = 0;
  for (AddFileInfo& row : b2) {
    const std::string name = std::string(row.name) + ".txt";
    // The second file's pairs go directly behind the first's, so the merge sees one unbroken
    // slice.
    std::span<PlusPair> room(arl_plus + arl2_nd, size_t(arl_plus_room - arl2_nd));
    row.first = room.data();
    row.count = fl_to_list_plus(room, folder, name.c_str(), row.sort_check, 1, row.file_number);
    // Added only after the call, since fl_to_list_plus itself sums arl2_nd and its own count for
    // the limit.
    arl2_nd += row.count;
  }
  // Gives "b_en_bg0", so the input file is not overwritten by the merge.
  const std::string out_name = std::string(b2[0].name) + "0";
  const long result = a_plus_b_replace(arl_plus, arl_plus + arl2_nd, out_name.c_str(), 1, folder);
  // A result of -1 shows no box here, because a_plus_b_replace has already shown one.
  if (result > 0) {
    platform::message_box_a(hMain,
                            "Done!\r\n\r\nTo complete the process you should:\r\n1. Manually rename "
                            "the new b_en_bg0.txt to b_en_bg.txt overwriting the old b_en_bg.txt\r\n2. "
                            "Restart the program",
                            "Done!", platform::MB_OK | platform::MB_ICONINFORMATION);
  } else if (result == 0) {
    platform::message_box_a(hMain, "Nothing to merge: b_en_bg.txt and file1.txt hold no entries.",
                            platform::kOopsTitle, platform::MB_OK | platform::MB_ICONWARNING);
  }
  free_arl_plus();
  return result;
}

}  // namespace wb
