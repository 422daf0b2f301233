/*
 * Carries a maintainer's edit of a word list from the selected text to the list's file and then to
 * the records in memory. Pane and clipboard text is checked against Windows-1251 and the length
 * limits, brought into key or value form, and refused with a box when a list line could not hold
 * it. CurationWriter::run fixes the order of the steps, and the pair helpers build the edited list
 * as a copy, write it out, and only then copy it over the live slice. Texts of committed records
 * live in one shared store that the slices point into, so that store must outlast them.
 */
#include "dictionary/dictionary_editing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <system_error>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/sentence_key.h"
#include "foundation/char_classes.h"
#include "foundation/comparators.h"
#include "foundation/file_replace.h"
#include "foundation/list_comments.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "foundation/packed.h"
#include "foundation/text_utils.h"
#include "platform/box_title.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "platform/regular_file.h"
#include "text/cp1251.h"

namespace wb {

int gl_ct_added_to_last_set = 0;

namespace editing {

namespace p = platform;

namespace {

// The C helpers work on a terminated copy; the string follows its length.
template <class Fn>
void in_place(std::string& text, Fn&& fn) {
  // The terminator is made part of the string so that the helper may move it. Afterwards the text
  // ends at the first NUL, so anything behind an embedded NUL is lost.
  text.push_back('\0');
  fn(text.data());
  text.resize(std::strlen(text.c_str()));
}

void join_lines(std::string& text) {
  in_place(text, [](char* t) { replace_EOLs_with_spaces(t); });
}

// The two-tabs test: the message once until the next text run.
bool two_tabs(const std::string& text) {
  if (text.find("\t\t") == std::string::npos) return false;
  // The flag silences only the box; the text is refused each time.
  if (!gl_fg_Poveche_ot_edna_tabulacia) oops(gl_Poveche_ot_edna_tabulacia);
  gl_fg_Poveche_ot_edna_tabulacia = 1;
  return true;
}

void tabs_to_blanks(std::string& text) {
  for (char& c : text)
    if (c == '\t') c = ' ';
}

// Texts of the records the editors stored; the lists point into them.
std::deque<std::string>& stored_texts() {
  // A deque leaves its elements where they are when it grows at the end, so pointers from c_str()
  // stay valid. A vector would move its strings and break the short ones, whose bytes lie inside
  // the string object.
  static std::deque<std::string> texts;
  return texts;
}
const char* keep(std::string_view text) { return stored_texts().emplace_back(text).c_str(); }

}  // namespace

// Each key and value that commit_pairs put into a slice dangles after this, so those slices must
// not be read again until they are refilled.
void reset_dictionary_editing() { stored_texts().clear(); }

void squeeze(std::string& text) {
  in_place(text, [](char* t) { remove_extra_spaces(t); });
}

void oops(std::u16string_view text) { p::message_box(0, text, p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR); }

// Any answer but Yes counts as No, a failed box included.
bool ask(std::u16string_view text) {
  return p::message_box(0, text, u"", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES;
}

bool may_start(bool sets) {
  if (sets && gl_fg_c_folder_missing) {
    oops(kFolderMissing);
    return false;
  }
  // A running search blocks the edit whatever `sets` says; the folder matters only to the set
  // editors.
  if (fg_BG_in_c_running || fg_rtf_running) {
    oops(kSearchRunning);
    return false;
  }
  return true;
}

Selection selection_of(Pane pane) {
  Selection s;
  if (!pane) return s;
  const p::CHARRANGE r = p::ex_get_sel(pane);
  s.min = r.cpMin;
  s.max = r.cpMax;
  if (s.max > s.min) s.text = p::get_sel_text_a(pane);
  return s;
}

std::optional<Selection> first_text(Pane pane) {
  Selection s = selection_of(pane);
  if (s.length() <= 0) {
    oops(kNoText);
    return std::nullopt;
  }
  // The length is that of the selected range: 1023 characters pass, 1024 are refused.
  if (s.length() >= kFirstTextLimit) {
    oops(kTooLong);
    return std::nullopt;
  }
  return s;
}

void single_cr_breaks(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The CR of a pair is skipped and its LF becomes the CR, so "a\r\nb\nc" gives "a\rb\rc". A
    // lone CR is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i] == '\n' ? '\r' : text[i]);
  }
  text = std::move(out);
}

// The order matters: tabs are counted before they turn into blanks, blanks are squeezed before
// they become "_", and the first letter is tested once leading blanks are gone. "don\x92t\tstop "
// becomes "don't_stop". An empty text passes, and key_in_form refuses it afterwards.
bool key_form(std::string& text) {
  join_lines(text);
  if (two_tabs(text)) return false;
  for (char& c : text) {
    if (c == '\t') c = ' ';
    if (c == '\x92') c = '\'';
  }
  squeeze(text);
  if (!text.empty() && ascii_cyrillic_rus.has(text[0])) {
    oops(kCyrillicStart);
    return false;
  }
  for (char& c : text)
    if (c == ' ') c = '_';
  return true;
}

void trim_second_text(std::string& text) {
  // The CR goes first, so a blank in front of it becomes the trailing blank that squeeze drops.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  squeeze(text);
}

bool join_second_text(std::string& text) {
  join_lines(text);
  if (two_tabs(text)) return false;
  tabs_to_blanks(text);
  squeeze(text);
  return true;
}

bool key_fits_file(std::string_view key) {
  // The blank itself (0x20) is refused too, because in the file it separates key from value; form
  // feed is the one control byte let through. Without the cast, Cyrillic bytes would be negative
  // where char is signed and would fail the test.
  bool fits = !key.empty() && key[0] != '/';
  for (char c : key) fits = fits && (uint8_t(c) >= 0x21 || c == '\x0C');
  if (!fits) oops(kBadKey);
  return fits;
}

namespace {
bool text_in_1251(std::u16string_view text) {
  // The round trip finds the loss: a character the code page lacks comes back as a different one,
  // so the two texts differ.
  if (cp1251::to_utf16(cp1251::from_utf16(text)) == text) return true;
  oops(kNot1251);
  return false;
}
}  // namespace

bool selection_in_1251(Pane pane) { return !pane || text_in_1251(p::get_sel_text(pane)); }

// True also when the clipboard cannot be opened or holds no Unicode text, so it does not promise
// that there is a text to use.
bool clipboard_in_1251() {
  p::Clipboard& clipboard = p::clipboard();
  if (!clipboard.open(0)) return true;
  const std::optional<std::string> block = clipboard.get_data(p::CF_UNICODETEXT);
  clipboard.close();
  return !block || text_in_1251(p::block_text_w(*block));
}

bool value_fits_file(std::string_view text) {
  // Blanks are allowed here, unlike in a key: a key holds none, so the first blank of a line is
  // the one that ends it.
  const bool fits = std::none_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x20; });
  if (!fits) oops(kBadText);
  return fits;
}

SourcePick pick_source(std::initializer_list<Pane> sources) {
  SourcePick pick;
  // The loop goes on after a source is picked, since a later one above the limit still refuses the
  // whole edit. 512 characters pass, 513 do not, and a selection of a single character is passed
  // over.
  for (Pane pane : sources) {
    if (!pane) continue;
    const p::CHARRANGE r = p::ex_get_sel(pane);
    const long n = r.cpMax - r.cpMin;
    if (n > kSecondTextLimit) {
      oops(kTooLong);
      return SourcePick{true, nullptr, {}};
    }
    if (n > 1 && !pick.pane) {
      pick.pane = pane;
      pick.sel = selection_of(pane);
    }
  }
  return pick;
}

void show_result(std::string_view text_1251) {
  if (gl_SHOW_MESSAGES) {
    p::message_box_a(0, text_1251, "Done!", p::MB_OK | p::MB_ICONINFORMATION);
    return;
  }
  std::string line(text_1251);
  std::replace(line.begin(), line.end(), '\r', '_');
  p::set_status_text_a(hBigLabel, 0, line);
}

// Works on a copy, so the slice is untouched if the file cannot be written. `found` must point
// into the slice, because its distance from `first` is the index of the record to change.
std::vector<WordPair> edited_pairs(const WordPair* first, long count, const WordPair* found, PairEdit what,
                                   WordPair record) {
  std::vector<WordPair> records(first, first + count);
  // Without a found record an update becomes an addition, and a removal changes nothing but the
  // order.
  if (what == PairEdit::add || !found) {
    if (what != PairEdit::remove) records.push_back(record);
  } else if (what == PairEdit::update) {
    records[size_t(found - first)] = record;
  } else {
    records.erase(records.begin() + (found - first));
  }
  // Stable, so records that compare equal keep their order and an added one lands behind them.
  std::stable_sort(records.begin(), records.end(), LessAlpha2{});
  return records;
}

std::string pairs_file_text(const std::vector<WordPair>& records) {
  std::string file;
  // Each record needs a key; only the value may be null, which leaves the key alone on its line.
  for (const WordPair& r : records) {
    file += r.key;
    if (r.value) {
      file += ' ';
      file += r.value;
    }
    file += "\r\n";
  }
  return file;
}

void commit_pairs(WordPair* first, long& count, long room, std::vector<WordPair> records, const WordPair& record) {
  if (long(records.size()) > room) return;  // the callers test the room first
  // The caller's texts may be short-lived, so the slice gets copies. The sort has moved the
  // record, hence the search for it among all records below.
  const char* key = record.key.get() ? keep(record.key.get()) : nullptr;
  const char* value = record.value.get() ? keep(record.value.get()) : nullptr;
  for (WordPair& r : records) {
    if (record.key && r.key == record.key) r.key = key;
    if (record.value && r.value == record.value) r.value = value;
  }
  std::copy(records.begin(), records.end(), first);
  // Slots left behind by a deletion are empty again.
  for (long i = long(records.size()); i < count; ++i) first[i] = WordPair{};
  // Set last, because the loop above needs the old count: going from 10 records to 9 clears slot
  // 9.
  count = long(records.size());
}

// Deletion is offered only after a No to the update, and a second No stops the edit. The text is
// put together in 1251, like key and value, and converted once as a whole.
ExistingKey ask_existing(std::string_view key, std::string_view present) {
  auto question = [&](std::string_view what) {
    std::string text = "\"" + std::string(key) + "\" " + std::string(what) + " " + std::string(present);
    return ask(cp1251::to_utf16(text));
  };
  if (question("вече съществува в списъка. Искате ли да я актуализирате?\r\n\r\n"_cp))
    return ExistingKey::update;
  if (question("вече съществува в списъка. Искате ли да я изтриете?\r\n\r\n"_cp)) return ExistingKey::remove;
  return ExistingKey::stop;
}

bool room_for_edit(long count, long room, bool last_set) {
  if (!last_set) {
    // With 100 slots, 97 records pass and 98 are refused, even if the edit would only update or
    // remove.
    if (count + 2 < room) return true;
    oops(kSetFull);
    return false;
  }
  // Counted before the test, so a refused attempt uses up the allowance as well. With a limit of
  // 10, attempts 1 to 8 pass and the ninth is refused.
  ++gl_ct_added_to_last_set;
  if (gl_ct_added_to_last_set < gl_ct_max_added_to_c - 1) return true;
  oops(kLastSetFull);
  return false;
}

void colour_selection(Pane pane, long min, long max, bool edited, bool hide) {
  // Both attributes are in the mask, so effects of 0 take bold away rather than leave it as it
  // was.
  const std::uint32_t mask = p::CFM_COLOR | p::CFM_BOLD;
  const COLORREF colour = edited ? kEditedColour : 0x000000;
  const std::uint32_t effects = edited ? std::uint32_t(p::CFE_BOLD) : 0u;
  if (hide)
    ColorRangeOn(pane, min, max, mask, colour, effects);
  else
    ColorRangeOnNoHide(pane, min, max, mask, colour, effects);
}

namespace {

// The bytes of the file the edit replaces (empty when there is none);
// false after a box when it exists and cannot be read: its copy would be
// empty.
bool read_old_file(const std::filesystem::path& file, std::string& old) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  old.clear();
  // Opened through the checked open: a FIFO or a device in its place is
  // never waited on, and is said as a file that cannot be read.
  platform::RegularFile in;
  const platform::FileOpen found = in.open(file);
  // Only a file that does not exist counts as an empty old one, as on a list's first save; any
  // other failure stops the edit before something is overwritten.
  if (found == platform::FileOpen::failed && in.error() == ENOENT) return true;
  const bool read = found == platform::FileOpen::regular && in.read_all(old, INT64_MAX) == platform::ReadEnd::whole;
  // Picks an error code for cases that set none, so the box can name a reason.
  const int err = found == platform::FileOpen::folder        ? EISDIR
                  : found == platform::FileOpen::not_regular ? EINVAL
                  : in.error()                               ? in.error()
                                                             : EIO;
  if (!read)
    platform::message_box(0,
                          u"Cannot read " + cp1251::utf8_to_utf16(file.string()) + u", reason: " +
                              cp1251::utf8_to_utf16(std::strerror(err)) + u". The old file is kept.",
                          platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
  return read;
}

// The text of a packed list file; empty when it does not unpack.
std::string unpacked_text(std::string_view packed) {
  // The packed bytes are followed by a blank and the plain length in decimal. The search runs from
  // the end because the packed bytes may contain blanks, while the digits cannot.
  const size_t blank = packed.rfind(' ');
  if (blank == std::string_view::npos) return {};
  uint64_t length = 0;
  for (char c : packed.substr(blank + 1)) {
    // The bound is tested before multiplying, so the length stays near ten times 2^40 at most and
    // cannot overflow 64 bits.
    if (c < '0' || c > '9' || length > (uint64_t(1) << 40)) return {};
    length = length * 10 + uint64_t(c - '0');
  }
  std::string text(size_t(length), '\0');
  text.resize(size_t(malloc_de2(packed.data(), uint32_t(blank), uint32_t(uint64_t(blank) >> 32), text.data(),
                                text.size())));
  return text;
}

}  // namespace

// The file after its backup copy "_old" of what it held; a failure keeps
// the backup of the edit before. The file's comment lines stay.
bool rewrite_list_file(const std::filesystem::path& folder, std::string_view name_1251,
                       std::string_view bytes) {
  const std::string name = cp1251::to_utf8(name_1251);
  const std::filesystem::path file = folder / (name + ".txt");
  std::string old;
  // The old bytes serve twice: as the backup and as the source of the comment lines to keep.
  if (!read_old_file(file, old)) return false;
  return save_with_backup_or_say(file, keep_comment_lines(old, bytes), folder / (name + "_old.txt"), old);
}

bool rewrite_packed_list_file(const std::filesystem::path& folder, std::string_view name_1251,
                              std::string_view bytes) {
  const std::string name = cp1251::to_utf8(name_1251);
  const std::filesystem::path file = folder / packed_list_name(name + ".txt");
  std::string old;
  if (!read_old_file(file, old)) return false;
  // Comment lines lie inside the packed text, so the old file is unpacked, merged with the new
  // text and packed again; the backup gets the old packed bytes unchanged.
  const std::string text = keep_comment_lines(unpacked_text(old), bytes);
  std::string packed(packed_capacity(text.size()), '\0');
  packed.resize(size_t(malloc_co2(text.data(), uint32_t(text.size()), uint32_t(uint64_t(text.size()) >> 32),
                                  packed.data(), packed.size())));
  // Writes the length that unpacked_text reads back: a text of 1500 bytes ends in " 1500".
  packed += ' ';
  packed += std::to_string(text.size());
  return save_with_backup_or_say(file, packed, folder / packed_list_name(name + "_old.txt"), old);
}

// Follows the same flag as save_list, so that folder and file format agree.
std::filesystem::path set_folder() { return dir_alt / (gl_store_packed ? "__c" : "c"); }

bool save_list(const std::filesystem::path& folder, std::string_view name_1251, std::string_view bytes) {
  return gl_store_packed ? rewrite_packed_list_file(folder, name_1251, bytes)
                         : rewrite_list_file(folder, name_1251, bytes);
}

EditOutcome CurationWriter::run() {
  // The first step to return false skips the rest. The room step comes after the questions because
  // their answers decide whether the edit is an addition.
  if (!start() || !key() || !questions() || !room() || !rewrite()) return EditOutcome::none;
  return report();
}

bool ask_pair_edit(std::string_view key, const WordPair& found, PairEdit& what) {
  // A null value is shown as an empty text, since a string_view cannot be made from a null
  // pointer. On stop, `what` keeps its former value.
  switch (ask_existing(key, found.value.get() ? found.value.get() : "")) {
    case ExistingKey::update: what = PairEdit::update; break;
    case ExistingKey::remove: what = PairEdit::remove; break;
    case ExistingKey::stop: return false;
  }
  return true;
}

bool key_in_form(std::string& key) {
  if (!key_form(key)) return false;
  // Tested ahead of key_fits_file, which would also refuse an empty key but with the box about bad
  // characters; back() below needs a key that is not empty as well.
  if (key.empty()) {
    oops(kNoText);
    return false;
  }
  if (!key_fits_file(key)) return false;
  return !ascii_punct.has(key.back()) || ask(std::u16string(kSentenceMark) + cp1251::to_utf16(key));
}

bool free_slot(bool adding, long count, long room, std::u16string_view full) {
  // Updates and removals take no new slot and pass even when the slice is full.
  if (!adding || count < room) return true;
  oops(full);
  return false;
}

bool rewrite_pairs(const std::filesystem::path& folder, std::string_view name_1251, WordPair* first,
                   long& count, long room, const WordPair* found, PairEdit what, const WordPair& record) {
  // `found` points into the live slice, so the edited copy must be made before commit_pairs
  // overwrites it.
  std::vector<WordPair> records = edited_pairs(first, count, found, what, record);
  if (!save_list(folder, name_1251, pairs_file_text(records))) return false;
  commit_pairs(first, count, room, std::move(records), record);
  return true;
}

}  // namespace editing

}  // namespace wb
