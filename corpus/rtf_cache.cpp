/*
 * Finds a stored RTF page for a word and streams it into a pane. Both lookups try a single page
 * file first, then cut the page out of a big file at the place its index entry gives, leaving a
 * copy in audio_rtf. The English lookup can also retry with a base form and logs hits and misses;
 * the Bulgarian one does neither. The big files stay open between lookups in two static handles,
 * each paired with an opened flag, and open_big reopens them on demand, so the start-up calls are
 * optional.
 */
#include "corpus/rtf_cache.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "corpus/corpus_state.h"
#include "dictionary/text/entry_format.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rtf.h"
#include "platform/window_host.h"
#include "platform/regular_file.h"
#include "speech/clip_names.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace fs = std::filesystem;

constexpr int kEnglishIndex = list_tables::b_list_row("b_english_rtf");
constexpr int kBulgarianIndex = list_tables::b_list_row("b_bulgarian_rtf");
constexpr size_t kNameMax = kClipNameMax;  // a page name: the word cut to this
constexpr size_t kMissMax = 191;   // a logged miss
// rtf_index_value and rtf_index_place must use the same constants; changing them makes the values
// of existing index lists point to wrong places.
constexpr int64_t kOffsetFactor = 3, kOffsetAddend = 17, kLengthAddend = 29;
constexpr int kShowNoActivate = 4;

std::FILE* gl_rtf_fl = nullptr;
std::FILE* gl_bg_rtf_fl = nullptr;

fs::path folder(const char* name) { return dir_alt / name; }
// The name is converted to UTF-8 only here, so cache_file_name still sees one byte per character.
fs::path in_folder(const fs::path& dir, const std::string& name_1251) {
  return dir / fs::path(cp1251::to_utf8(name_1251));
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}
bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

void folder_missing_box(const char* name) {
  const std::u16string text = u"Папката \"" + cp1251::utf8_to_utf16(name) + u"\" липсва!";
  platform::message_box(0, text, platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
}

// Only the part before the first dot counts, in either case: "CON.notes" and "com1" are reserved,
// "com0" and "com10" are not.
bool reserved_device(std::string_view stem) {
  std::string s = cp1251::to_lower(stem.substr(0, stem.find('.')));
  if (s == "con" || s == "prn" || s == "aux" || s == "nul") return true;
  return s.size() == 4 && (s.starts_with("com") || s.starts_with("lpt")) && s[3] >= '1' &&
         s[3] <= '9';
}

// Pages and big files through the checked open of the program's own files:
// a FIFO or a device of that name is named, never waited on.
std::optional<std::string> read_whole(const fs::path& p) { return platform::read_own_file(p); }

// The page into the pane as RTF (its whole content replaced).
void show_page(Pane pane, const std::string& rtf) {
  if (!pane) return;
  // The pane's event mask is cleared while the page streams in, so that loading does not raise the
  // pane's change notifications, and is put back afterwards.
  const uint32_t mask = platform::set_event_mask(pane, 0);
  platform::rtf::stream_in(*pane, rtf);
  platform::set_event_mask(pane, mask);
}

bool is_machine_pane(Pane pane) {
  return hMachine && pane && platform::dialog_items().dialog_of(pane) == hMachine;
}

// The Bulgarian pages go to the machine-translation window's pane when the
// pane passed belongs to that window, which is shown and raised first.
void show_bulgarian_page(Pane pane, const std::string& rtf) {
  if (is_machine_pane(pane)) {
    // The window is shown without taking the focus. The page then goes to hMachineRe, whichever
    // control of that window was passed in.
    platform::window_host().show_window(hMachine, kShowNoActivate);
    show_page(hMachineRe, rtf);
    move_carret_to_the_start(hMachineRe);
    return;
  }
  show_page(pane, rtf);
}

// Cuts the page of index entry `e` out of the big file into `copy`; the
// page's bytes, or none.
std::optional<std::string> cut_page(std::FILE* big, const WordPair& e, const fs::path& copy) {
  if (!big) return std::nullopt;
  const std::optional<PagePlace> place = rtf_index_place(e.key.get(), e.value.get());
  if (!place) return std::nullopt;
  if (std::fseek(big, long(place->offset), SEEK_SET) != 0) return std::nullopt;
  std::string page(size_t(place->length), '\0');
  // A short read shrinks the page to the bytes actually got.
  page.resize(std::fread(page.data(), 1, page.size(), big));
  std::FILE* out = platform::own_file_in_the_way(copy) ? nullptr : std::fopen(copy.c_str(), "wb");
  // The copy is a condition for showing the page: when it cannot be created, the bytes already
  // read are dropped and the caller reports no page.
  if (!out) return std::nullopt;
  std::fwrite(page.data(), 1, page.size(), out);
  std::fclose(out);
  return page;
}

std::FILE* open_big(const char* dir, const char* file, std::FILE*& handle, uint8_t& flag) {
  if (flag && handle) return handle;
  const fs::path d = folder(dir);
  if (!is_dir(d)) {
    folder_missing_box(dir);
    return nullptr;
  }
  platform::RegularFile big;
  // The stream passes to the static handle, which close_rtf or close_bg_rtf must close. A failed
  // open leaves the flag at 0, so the next lookup tries again.
  handle = platform::open_own_file(d / file, big) == platform::OwnFile::regular ? big.release_stream() : nullptr;
  flag = handle ? 1 : 0;
  return handle;
}

bool ensure_dir(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  // The folder's presence decides, not the result of the creation call, which also returns false
  // for a folder that already exists.
  return is_dir(p);
}

void log_line(const fs::path& dir, const std::string& line) {
  const fs::path file = dir / "___date_rtf.txt";
  // Binary append keeps earlier lines and writes the line ends exactly as given. A log that cannot
  // be opened does not stop the lookup.
  std::FILE* log = platform::own_file_in_the_way(file) ? nullptr : std::fopen(file.c_str(), "ab+");
  if (!log) return;
  std::fprintf(log, "%s\r\n", line.c_str());
  std::fclose(log);
}

std::string blanks_for_bad_bytes(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (!ascii_filename.has(c) || uint8_t(c) < 0x20) c = ' ';
  return out;
}

bool has_english_entry(const std::string& w) { return find_in_b(list_tables::b_row::b_en_bg, w.c_str()); }

// One base form of an English word: before a clitic, without -ly or -ness
// when the dictionary has the stem, else the headword its definition names.
std::string base_form(const char* word) {
  std::string w(word);
  // Byte 0x92 is the curly apostrophe of code page 1251. An apostrophe in first place is not cut
  // at, as that would leave an empty word.
  const size_t apos = w.find_last_of("'\x92");
  if (apos != std::string::npos && apos > 0) {
    const std::string tail = cp1251::to_lower(w.substr(apos + 1));
    if (tail == "s" || tail == "d" || tail == "ll" || tail == "ve" || tail == "re")
      return w.substr(0, apos);
  }
  for (std::string_view suffix : {std::string_view("ly"), std::string_view("ness")}) {
    // The stem must keep at least two letters, so "fly" is left alone. "happily" becomes "happi",
    // then "happy", and is returned only if the dictionary has it.
    if (w.size() > suffix.size() + 1 && cp1251::iends_with(w, suffix)) {
      std::string stem = w.substr(0, w.size() - suffix.size());
      if (stem.back() == 'i') stem.back() = 'y';
      if (has_english_entry(stem)) return stem;
    }
  }
  const WordPair* e = find_in_b(list_tables::b_row::b_en_bg, word);
  if (!e || !e->value) return {};
  char stem[kStemSize];
  if (GetStem(e->value, stem, sizeof stem) < 0) return {};
  return stem;
}

}  // namespace

// The steps build on each other: bad bytes and separators first, then dots, then device names, and
// the extension last. `replacement` must not be a dot, or the loop over ".." would never end.
// "a..b" becomes "a_.b", and "con.x" becomes "con_.x", because the underscore has to go before the
// first dot to change the device part.
std::string cache_file_name(std::string_view name, std::string_view extension, char replacement) {
  if (name.empty()) return {};
  std::string s(name);
  for (char& c : s)
    if (!ascii_filename.has(c) || uint8_t(c) < 0x20 || c == '/' || c == '\\') c = replacement;
  // No ".." anywhere and no leading dot: the name can never step out.
  for (size_t i = 0; (i = s.find("..", i)) != std::string::npos;) s[i] = replacement;
  if (s[0] == '.') s[0] = replacement;
  if (reserved_device(s)) {
    const size_t dot = s.find('.');
    s.insert(dot == std::string::npos ? s.size() : dot, "_");
  }
  return s + std::string(extension);
}

std::string rtf_index_value(std::string_view key, int64_t offset, int32_t length) {
  int64_t sum = 0;
  // The cast to unsigned matters: Cyrillic bytes lie above 127 and would count as negative where
  // char is signed.
  for (char c : key) sum += uint8_t(c);
  const int64_t last = key.empty() ? 0 : uint8_t(key.back());
  // For key "ab" the sum is 97 + 98 = 195 and the last byte 98. Offset 1000 is stored as 1000 +
  // 585 + 17 = 1602, and length 500 as 500 - 29 + 98 + 195 = 764, giving "1602 764".
  const int64_t stored_offset = offset + kOffsetFactor * sum + kOffsetAddend;
  const int64_t stored_length = int64_t(length) - kLengthAddend + last + sum;
  return std::to_string(stored_offset) + " " + std::to_string(stored_length);
}

namespace {

// A decimal number of the index (white space and a sign before it, as the
// C library reads numbers); false when there is none or it does not fit 64
// bits.
bool read_index_number(const char* p, int64_t& out) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  uint64_t magnitude = 0;
  const char* end = p + std::strlen(p);
  // Parsing stops at the first non-digit, so the offset ends at the blank. A second sign is
  // refused, because an unsigned number cannot start with one.
  const auto [stop, ec] = std::from_chars(p, end, magnitude);
  if (ec != std::errc() || stop == p) return false;
  const uint64_t limit = uint64_t(INT64_MAX) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  // Negating while still unsigned lets the lowest 64-bit value through without signed overflow.
  out = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
  return true;
}

}  // namespace

std::optional<PagePlace> rtf_index_place(std::string_view key, const char* value) {
  if (!value) return std::nullopt;
  const char* blank = std::strchr(value, ' ');
  if (!blank) return std::nullopt;
  int64_t stored_offset = 0, stored_length = 0;
  if (!read_index_number(value, stored_offset) || !read_index_number(blank + 1, stored_length))
    return std::nullopt;
  int64_t sum = 0;
  for (char c : key) sum += uint8_t(c);
  const int64_t last = key.empty() ? 0 : uint8_t(key.back());
  // Numbers at the ends of the range give no place, never a wrapped one.
  int64_t offset = 0, length = 0;
  if (__builtin_sub_overflow(stored_offset, kOffsetFactor * sum + kOffsetAddend, &offset) ||
      __builtin_add_overflow(stored_length, kLengthAddend - last - sum, &length))
    return std::nullopt;
  // The upper limit bounds the buffer cut_page allocates and makes the narrowing to 32 bits
  // lossless.
  if (offset < 0 || length < 1 || length > kRtfPageMax) return std::nullopt;
  return PagePlace{offset, int32_t(length)};
}

int rtf_word(Pane pane, char* word) {
  // The first byte divides the work: this function takes words that start with a Latin letter,
  // rtf_bg_word those that do not.
  if (!word || !*word || !option_int(opt_row::LOAD_ENGLISH_RTF) ||
      b_glob[kEnglishIndex].count <= 0 || !ascii_latin.has(word[0]))
    return 0;
  const fs::path fresh = folder("audio_rtf_new");
  // Without this folder the lookup ends here, even if the big file holds the word; rtf_bg_word
  // carries on in the same case.
  if (!is_dir(fresh)) {
    folder_missing_box("audio_rtf_new");
    return 0;
  }
  const std::string page_name =
      cache_file_name(std::string_view(word).substr(0, kNameMax), ".rtf");
  if (is_file(in_folder(fresh, page_name))) {
    // A page file that exists but cannot be read is passed over, and the index is tried instead.
    if (auto page = read_whole(in_folder(fresh, page_name))) {
      show_page(pane, *page);
      return 1;
    }
  }
  const WordPair* entry = find_in_b(kEnglishIndex, word);
  std::string base;
  if (!entry) {
    // The base form is tried only with this setting on. If "dog's" is found through "dog", the
    // title starts as "dog's (dog)", while the page comes from the entry for "dog".
    if (!gl_TEST_SEARCH_IN_BULK_LEMMA) return 0;
    base = base_form(word);
    if (!base.empty()) entry = find_in_b(kEnglishIndex, base.c_str());
  }
  std::string title = std::string(std::string_view(word).substr(0, kNameMax));
  if (entry && !base.empty()) title += " (" + base + ")";
  title = numbered_name(title.substr(0, kNameMax), word, gl_rtf_index);
  // The counter advances for misses too, so hits and misses share one numbering.
  ++gl_rtf_index;
  title = blanks_for_bad_bytes(title);
  const fs::path copies = folder("audio_rtf");
  if (!entry) {
    const size_t n = std::strlen(word);
    // This test comes before the blanking loop, so a word that is too long or reserved goes back
    // to the caller unchanged and unlogged.
    if (n > kMissMax || reserved_device(word)) return 0;
    for (char* p = word; *p; ++p)
      if (!ascii_filename.has(*p) || uint8_t(*p) < 0x20) *p = ' ';
    if (!ensure_dir(copies)) return 0;
    const std::string marker = "_ " + title.substr(0, kMissMax);
    log_line(copies, marker);
    const std::string marker_file = cache_file_name(marker, "");
    const fs::path marker_path = in_folder(copies, marker_file);
    // The file is opened only to exist; its name alone records the miss.
    if (std::FILE* f = platform::own_file_in_the_way(marker_path) ? nullptr : std::fopen(marker_path.c_str(), "wb"))
      std::fclose(f);
    return 0;
  }
  if (!ensure_dir(copies)) return 0;
  // Logged before the big file is opened, so a title in the log does not prove that a page was
  // shown.
  log_line(copies, title);
  std::FILE* big = open_big("RTF_BIG", "rtf", gl_rtf_fl, gl_rtf_opened);
  if (!big) return 0;
  auto page = cut_page(big, *entry, in_folder(copies, cache_file_name(title, ".rtf")));
  if (!page) return 0;
  show_page(pane, *page);
  return 1;
}

int rtf_bg_word(Pane pane, const char* word) {
  if (!word || !*word || !option_int(opt_row::LOAD_BULGARIAN_RTF) ||
      b_glob[kBulgarianIndex].count <= 0 || ascii_latin.has(word[0]))
    return 0;
  const std::string name = cache_file_name(std::string_view(word).substr(0, kNameMax), ".rtf");
  const fs::path fresh = folder("rtf_bg_new");
  if (!is_dir(fresh)) {
    if (is_maintainer_mode()) folder_missing_box("rtf_bg_new");
  } else if (is_file(in_folder(fresh, name))) {
    if (auto page = read_whole(in_folder(fresh, name))) {
      show_bulgarian_page(pane, *page);
      return 1;
    }
  }
  // The big file is opened before the index is searched, so a missing folder is reported even for
  // a word without an entry.
  std::FILE* big = open_big("RTF_BG_BIG", "rtf_bg", gl_bg_rtf_fl, gl_bg_rtf_opened);
  if (!big) return 0;
  const WordPair* entry = find_in_b(kBulgarianIndex, word);
  if (!entry || !entry->value) return 0;
  const fs::path copies = folder("audio_rtf");
  if (!ensure_dir(copies)) return 0;
  // The copy carries the plain word without a number, so looking the word up again writes over the
  // earlier copy.
  auto page = cut_page(big, *entry, in_folder(copies, name));
  if (!page) return 0;
  show_bulgarian_page(pane, *page);
  // An ordinary pane gets a closing line break and its caret moved to the start; for the
  // machine-translation window show_bulgarian_page has already moved the caret.
  if (!is_machine_pane(pane)) {
    WordbenchShowMessage(pane, "", 1);
    move_carret_to_the_start(pane);
  }
  return 1;
}

void open_rtf() {
  if (!option_int(opt_row::LOAD_ENGLISH_RTF) || b_glob[kEnglishIndex].count <= 0) return;
  open_big("RTF_BIG", "rtf", gl_rtf_fl, gl_rtf_opened);
}

void open_bg_rtf() {
  if (!option_int(opt_row::LOAD_BULGARIAN_RTF) || b_glob[kBulgarianIndex].count <= 0) return;
  open_big("RTF_BG_BIG", "rtf_bg", gl_bg_rtf_fl, gl_bg_rtf_opened);
}

// Clearing the handle and the flag together lets open_big open the file afresh later, and makes a
// second close do nothing.
void close_rtf() {
  if (gl_rtf_fl) std::fclose(gl_rtf_fl);
  gl_rtf_fl = nullptr;
  gl_rtf_opened = 0;
}

void close_bg_rtf() {
  if (gl_bg_rtf_fl) std::fclose(gl_bg_rtf_fl);
  gl_bg_rtf_fl = nullptr;
  gl_bg_rtf_opened = 0;
}

void empty_rtf_folder() {
  if (b_glob[kEnglishIndex].count <= 0 && b_glob[kBulgarianIndex].count <= 0) return;
  const fs::path copies = folder("audio_rtf");
  if (!is_dir(copies)) return;
  std::error_code ec;
  // If the folder cannot be listed, the iterator starts at its end and nothing is deleted.
  // Subfolders are left in place.
  for (const fs::directory_entry& e : fs::directory_iterator(copies, ec))
    if (e.is_regular_file(ec)) fs::remove(e.path(), ec);
}

void save_rtf(const char* name, Pane pane) {
  if (!name || !pane) return;
  std::error_code ec;
  const fs::path dir = fs::current_path(ec);
  const std::string file = cache_file_name(name, ".rtf");
  if (file.empty()) return;
  // Any file of that name is emptied here, before the pane's content is fetched.
  std::FILE* f = std::fopen(in_folder(dir, file).c_str(), "wb+");
  if (!f) return;
  const std::string rtf = platform::rtf::stream_out(*pane);
  std::fwrite(rtf.data(), 1, rtf.size(), f);
  std::fclose(f);
}

int save_txt(const char* name, const char* text) {
  if (!name || !text) return -1;
  const fs::path dir = folder("rtf_txt");
  if (!ensure_dir(dir)) return -1;
  const std::string file = cache_file_name(name, ".txt");
  if (file.empty()) return -1;
  std::FILE* f = std::fopen(in_folder(dir, file).c_str(), "wb+");
  if (!f) return -1;
  // Writes the bytes up to the terminating zero as they are, with no conversion of encoding or
  // line ends.
  std::fwrite(text, 1, std::strlen(text), f);
  std::fclose(f);
  return 0;
}

}  // namespace wb
