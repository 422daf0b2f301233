#include "spelling/user_lists.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/comparators.h"
#include "foundation/file_replace.h"
#include "foundation/list_comments.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "foundation/packed.h"
#include "text/cp1251.h"
#include "foundation/text_utils.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/regular_file.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/interface_texts.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"

namespace wb {

char gl_custom2[kCustom2PoolSize];
char* gl_custom2_off = gl_custom2;
uint8_t gl_first_log2 = 0;

namespace {

namespace fs = std::filesystem;
using namespace platform;
using list_tables::b_row::b_bulgarian;
using list_tables::b_row::b_bulgarian_custom;
using list_tables::b_row::b_bulgarian_custom2;
using list_tables::b_row::b_bulgarian_new;
using list_tables::b_row::b_S_log2;
using list_tables::b_row::b_S_log_conc;

constexpr int kWlEnglish = 0, kWlEnglish2 = 2;  // rows of m_glob

// Keys and values added at run time, owned for the life of the process.
std::deque<std::string> g_owned;
// The counter's list was found full once since the last erase.
bool g_custom2_full_told = false;

const char* own(std::string_view s) { return g_owned.emplace_back(s).c_str(); }

std::u16string w(std::string_view a) { return cp1251::to_utf16(a); }

// "\"word\" text": the form of every refusal about a word.
std::u16string quoted(std::string_view word, std::u16string_view text) {
  return u"\"" + w(word) + u"\" " + std::u16string(text);
}

std::u16string slot(int n) { return gl_lang[size_t(n)]; }

bool blank_byte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The word of a line: leading blanks and tabs skipped, up to the next
// blank, tab, CR, LF or the end.
std::string_view first_word(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  const char* e = p;
  while (*e && !blank_byte(*e)) ++e;
  return {p, size_t(e - p)};
}

void list_full_box(const ListInfo& list, std::string_view word) {
  char msg[512];
  format_into(msg, sizeof msg, "The list %s is full (%ld words); \"%.*s\" was not added.",
              list.name ? list.name : "", list.count, int(std::min<size_t>(word.size(), 200)),
              word.data());
  message_box_a(0, msg, platform::kOopsTitle, MB_OK | MB_ICONERROR);
}

// Inserts key (copied) with value (copied, null for none) at its sorted
// place; -1 with a box when the list has no spare slot left.
long insert_pair(int row, std::string_view key, const char* value) {
  ListInfo& list = b_glob[size_t(row)];
  WordPair pair{own(key), value && *value ? own(value) : nullptr};
  long at = arl_insert(list, pair);
  if (at < 0) {
    if (value && *value) g_owned.pop_back();
    g_owned.pop_back();
    list_full_box(list, key);
  }
  return at;
}

// ------------------------------------------------------------ list files

fs::path data_file(std::string_view name) { return dir_alt / fs::path(std::string(name)); }

std::string error_line(const char* what, std::string_view name, int err) {
  char msg[1024];
  format_into(msg, sizeof msg, "%s %.*s, reason: %s, (errno = %d)\n", what, int(name.size()),
              name.data(), std::strerror(err), err);
  return msg;
}

void write_failed_box(Window owner, std::string_view name, int err) {
  message_box_a(owner, error_line("Cannot write to", name, err), platform::kOopsTitle, MB_OK | MB_ICONERROR);
}

// Writes bytes into the data folder under `name` through the one save path
// (a unique temporary renamed over the file): a failed write keeps the
// previous file and says so.
bool write_data_file(std::string_view name, std::string_view bytes, Window owner = 0) {
  if (platform::own_file_in_the_way(data_file(name))) return false;  // a FIFO is never waited on
  int err = 0;
  if (save_file_replacing(data_file(name), bytes, nullptr, &err)) return true;
  write_failed_box(owner, name, err);
  return false;
}

// The whole of a data-folder file; nothing when it is missing, an error
// number when it cannot be read.
std::optional<std::string> read_data_file(std::string_view name, int& err) {
  err = 0;
  std::string bytes;
  // Through the checked open: a FIFO or a device in its place is never
  // waited on; it cannot be read (the callers say so).
  platform::RegularFile in;
  switch (in.open(data_file(name))) {
    case platform::FileOpen::failed:
      err = in.error();
      return std::nullopt;
    case platform::FileOpen::folder:
      err = EISDIR;
      return std::nullopt;
    case platform::FileOpen::not_regular:
      err = EINVAL;
      return std::nullopt;
    case platform::FileOpen::regular:
      break;
  }
  // The user's lists grow with use: one past the bound is not read whole
  // (EFBIG, which the callers name).
  switch (in.read_all(bytes, platform::kGrowingFileLimit)) {
    case platform::ReadEnd::whole: return bytes;
    case platform::ReadEnd::too_large: err = EFBIG; return std::nullopt;
    case platform::ReadEnd::failed: break;
  }
  err = in.error() ? in.error() : EIO;
  return std::nullopt;
}

// The list's file text with the comment lines its file holds, where they
// stood.
std::string file_text(const ListInfo& list, bool keys_only) {
  int err = 0;
  const std::optional<std::string> old = read_data_file(std::string(list.name) + ".txt", err);
  return keep_comment_lines(old ? *old : std::string(), list_file_text(list, keys_only));
}

bool write_list(const ListInfo& list, bool keys_only, Window owner = 0) {
  return write_data_file(std::string(list.name) + ".txt", file_text(list, keys_only), owner);
}

// The list's file after a copy of what it held under `backup`: a failure
// keeps the copy of the save before. A file that is not there yet has no
// copy; one that cannot be read says so and is written without one.
bool write_list_after_backup(const ListInfo& list, std::string_view backup) {
  const std::string name = std::string(list.name) + ".txt";
  int err = 0;
  const std::optional<std::string> old = read_data_file(name, err);
  if (!old) {
    if (err != ENOENT) message_box_a(0, error_line("Cannot read", name, err), platform::kOopsTitle, MB_OK | MB_ICONERROR);
    return write_list(list, false);
  }
  fs::path failed;
  if (save_file_with_backup(data_file(name), keep_comment_lines(*old, list_file_text(list, false)),
                            data_file(backup), *old, nullptr, &failed, &err))
    return true;
  write_failed_box(0, failed.filename().string(), err);
  return false;
}

// The new-word list also as its packed twin, which ordinary mode reads.
bool write_packed_twin(const ListInfo& list) {
  const std::string plain = std::string(list.name) + ".txt";
  const std::string text = file_text(list, false);
  std::string bytes(packed_capacity(text.size()), '\0');
  uint64_t n = malloc_co2(text.data(), uint32_t(text.size()), uint32_t(uint64_t(text.size()) >> 32),
                          bytes.data(), bytes.size());
  bytes.resize(size_t(n));
  bytes += ' ';
  bytes += std::to_string(text.size());
  return write_data_file(packed_list_name(plain), bytes);
}

void status(std::string_view text) { set_status_text_a(hBig, kBigStatusControl, text); }

void resort(ListInfo& list) {
  if (list.count > 1) std::stable_sort(list.first, list.first + list.count, LessAlpha2{});
}

WordPair* find_mutable(ListInfo& list, const char* key) {
  const WordPair* p = find_pair(list.first, list.count, key);
  return p ? list.first + (p - list.first) : nullptr;
}

bool same_value(const char* a, const char* b) {
  return cp1251::icmp(a ? a : "", b ? b : "") == 0;
}

}  // namespace

std::string list_file_text(const ListInfo& list, bool keys_only) {
  std::string text;
  for (long i = 0; i < list.count; ++i) {
    const WordPair& p = list.first[i];
    text += p.key ? p.key : "";
    if (!keys_only && p.value) text.append(" ").append(p.value);
    text += "\r\n";
  }
  return text;
}

void reset_user_lists() {
  gl_custom2_off = gl_custom2;
  gl_first_log2 = 0;
  g_custom2_full_told = false;
  g_owned.clear();
}

// ------------------------------------------------------- user dictionary

void add_custom_word(Window owner) {
  CHARRANGE sel = ex_get_sel(hReFocus);
  if (sel.cpMax < 0) sel.cpMax = get_text_length(hReFocus);
  const long chars = sel.cpMax - sel.cpMin;
  if (chars <= 1) {
    message_box(owner, slot(lang_slot::kSelectWordFirst), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
    return;
  }
  if (chars >= kCustomWordMaxChars) {
    message_box(owner, slot(lang_slot::kTextTooLong), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
    return;
  }
  char word[kCustomWordBytes];
  std::string selected = get_sel_text_a(hReFocus);
  format_into(word, sizeof word, "%s", selected.c_str());
  replace_EOLs_with_spaces(word);
  if (!word[0]) {  // nothing but line ends and blanks
    message_box(owner, slot(lang_slot::kSelectWordFirst), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
    return;
  }
  if (std::any_of(word, word + std::strlen(word), blank_byte)) {
    message_box(owner, slot(lang_slot::kTextHasBlanks), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
    return;
  }
  if (find_in_b(b_bulgarian_custom, word)) {
    message_box(owner, quoted(word, slot(lang_slot::kAlreadyInUserList)), platform::kOopsTitleW,
                MB_OK | MB_ICONERROR);
    return;
  }
  const bool known = gl_ENGLISH_VERSION
                         ? find_in_m(kWlEnglish, word) || find_in_m(kWlEnglish2, word)
                         : find_in_b(b_bulgarian, word) != nullptr;
  if (known) {
    message_box(owner, quoted(word, slot(lang_slot::kInMainList)), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
    return;
  }
  if (!gl_ENGLISH_VERSION) {
    bool foreign = false;
    for (const char* p = word; *p; ++p) foreign |= !ascii_cyrillic[uint8_t(*p)];
    if (foreign &&
        message_box(owner,
                    quoted(word, u"съдържа некирилски символи. Наистина ли искате да я добавите?"),
                    platform::kWarningTitleW, MB_YESNO | MB_ICONQUESTION) == IDNO)
      return;
  }
  if (insert_pair(b_bulgarian_custom, word, nullptr) < 0) return;
  // A file that cannot be written has said so; the word stays for this run.
  if (!write_list(b_glob[b_bulgarian_custom], true, owner)) return;
  message_box(owner, quoted(word, slot(lang_slot::kAddedToUserList)), u"Done!",
              MB_OK | MB_ICONINFORMATION);
}

void erase_custom_word(Window owner) {
  ListInfo& list = b_glob[b_bulgarian_custom];
  const std::string name = std::string(list.name) + ".txt";
  const fs::path file = data_file(name);
  FILE* f = platform::open_own_file_made(file);
  if (!f) {
    int err = errno;
    if (err == EINVAL) return;  // no regular file: named already
    message_box_a(owner, error_line("Cannot empty", name, err), platform::kOopsTitle, MB_OK | MB_ICONERROR);
    return;
  }
  int64_t size = flsz(f);
  std::fclose(f);
  if (size == 0) {
    list.count = 0;
    message_box(owner, slot(lang_slot::kDictionaryEmpty), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
    return;
  }
  // The next free number: a copy made earlier is never overwritten.
  char copy_name[512];
  std::error_code ec;
  for (unsigned n = 1;; ++n) {
    format_into(copy_name, sizeof copy_name, "%s_%06u.txt", list.name, n);
    if (!fs::exists(data_file(copy_name), ec)) break;
  }
  // The dictionary stays as it was while no whole copy exists.
  int err = 0;
  std::optional<std::string> bytes = read_data_file(name, err);
  if (!bytes) {
    message_box_a(owner, error_line("Cannot empty", name, err), platform::kOopsTitle, MB_OK | MB_ICONERROR);
    return;
  }
  if (!write_data_file(copy_name, *bytes, owner)) return;
  if (!write_data_file(name, "", owner)) return;
  list.count = 0;
  message_box(owner, slot(lang_slot::kDictionaryEmptied) + u" " + w(copy_name), u"Done!",
              MB_OK | MB_ICONINFORMATION);
}

// --------------------------------------------------------- new-word list

int add_multi_new(const char* text) {
  if (!text || !*text) return 0;
  const bool stressed = std::strchr(text, '`') != nullptr;
  int result = 1;
  bool added = false;
  for (const char* line = text; *line;) {
    std::string word(first_word(line));
    if (!word.empty()) {
      if (find_in_b(b_bulgarian_new, word.c_str())) {
        message_box(0, quoted(word, slot(lang_slot::kAlreadyInUserList)), platform::kOopsTitleW,
                    MB_OK | MB_ICONERROR);
        result = 0;
      } else if (!stressed && find_in_b(b_bulgarian, word.c_str())) {
        message_box(0, quoted(word, slot(lang_slot::kInMainList)), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
      } else if (insert_pair(b_bulgarian_new, word, nullptr) >= 0) {
        added = true;
      }
    }
    const char* lf = std::strchr(line, '\n');
    if (!lf) break;
    line = lf + 1;
  }
  if (added) {
    const ListInfo& list = b_glob[b_bulgarian_new];
    write_list_after_backup(list, "b_bulgarian_new_old.txt");
    write_packed_twin(list);
  }
  return result;
}

// ------------------------------------------------------------ stress logs

namespace {

struct LogKind {
  int row;
  const char* backup;  // the copy of the list's file before a change
  const char16_t* same_value;  // null: a repeated value is refused silently
  const char16_t* limit_warning;
};

constexpr LogKind kLog2{b_S_log2, "b_S_log2_old.txt", nullptr,
                        u"Вече 49900 думи с ударение! Увеличи твърдия лимит от 50000 думи на "
                        u"stress_log в кода!"};
constexpr LogKind kLogConc{b_S_log_conc, "b_S_log_conc_old.txt",
                           u"Вече съществува в S_log_conc!",
                           u"Вече 49900 конкатенации! Увеличи твърдия лимит от 50000 думи на "
                           u"stress_log_conc в кода!"};

// The question before a stress-log change; true for Yes.
bool ask_log2(std::string_view key, bool present, long count) {
  if (!present && gl_first_log2) return true;
  const char16_t* lead = present ? u"Искате ли да актуализирате"
                                 : u"(ИЗВЕЖДА СЕ САМО ВЕДНЪЖ НА СЕСИЯ) Искате ли да добавите";
  if (!present) gl_first_log2 = 1;
  std::u16string q = std::u16string(lead) + u" \"" + w(key) +
                     u"\" във файла с потребителски ударения?\r\n\r\nБрой думи във файла: " +
                     w(std::to_string(count));
  return message_box(0, q, platform::kWarningTitleW, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Steps shared by both logs once the key is known and accepted.
int store_log(const LogKind& kind, std::string_view key, const char* stressed, int backup) {
  ListInfo& list = b_glob[size_t(kind.row)];
  const std::string k(key);
  if (WordPair* p = find_mutable(list, k.c_str())) {
    if (same_value(p->value, stressed)) {
      if (kind.same_value)
        message_box(0, quoted(key, kind.same_value), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
      return 0;
    }
    p->value = stressed && *stressed ? own(stressed) : nullptr;
    resort(list);
  } else {
    if (insert_pair(kind.row, key, stressed) < 0) return 0;
    if (list.count > kStressLogWarnCount)
      message_box(0, quoted(key, kind.limit_warning), platform::kOopsTitleW, MB_OK | MB_ICONERROR);
  }
  char line[1024];
  format_into(line, sizeof line, "%s %s %ld", k.c_str(), stressed ? stressed : "", list.count);
  status(line);
  return (backup == 1 ? write_list_after_backup(list, kind.backup) : write_list(list, false)) ? 1 : 0;
}

}  // namespace

int add_to_log2(const char* word, const char* stressed, int backup) {
  if (!word || !*word) return 0;
  const ListInfo& list = b_glob[b_S_log2];
  if (!gl_ALLWAYS_SUGGEST && !find_in_b(b_S_log2, word)) {
    char known[kStressWordSize] = "";
    stress_plus_setname(word, known);
    if (known[0]) {
      message_box(0,
                  std::u16string(u"Думата е открита в друг сет, не може да се добави към log2: ") +
                      w(known),
                  platform::kOopsTitleW, MB_OK | MB_ICONERROR);
      return 0;
    }
  }
  std::string_view key = first_word(word);
  if (key.empty()) return 0;
  const std::string k(key);
  if (!ask_log2(key, find_in_b(b_S_log2, k.c_str()) != nullptr, list.count)) return 0;
  return store_log(kLog2, key, stressed, backup);
}

int add_to_log_conc(const char* key, const char* stressed, int backup) {
  if (!key || !*key) return 0;
  std::string_view k = first_word(key);
  if (k.empty()) return 0;
  return store_log(kLogConc, k, stressed, backup);
}

// ---------------------------------------------------------- word counter

namespace {

[[noreturn]] void custom2_exit(const char* text) { raise_fatal_a(0, text, platform::kOopsTitle, -1); }

size_t pool_left() { return kCustom2PoolSize - size_t(gl_custom2_off - gl_custom2); }

bool in_pool(const char* p) { return p >= gl_custom2 && p < gl_custom2 + kCustom2PoolSize; }

// A fresh count text of kCustom2CountSize bytes in the pool.
char* new_count_room() {
  if (pool_left() < kCustom2CountSize + kCustom2Reserve) custom2_exit("gl_custom2 is too small, now exiting");
  char* room = gl_custom2_off;
  gl_custom2_off += kCustom2CountSize;
  return room;
}

}  // namespace

void add_custom_word2(const char* word) {
  if (!word || !*word) return;
  ListInfo& list = b_glob[b_bulgarian_custom2];
  if (WordPair* p = find_mutable(list, word)) {
    if (!p->value) return;
    long count = std::max(std::strtol(p->value, nullptr, 10), 0L) + 1;
    if (count > kCustom2MaxCount) custom2_exit("Token count in gl_custom2 is too big, now exiting");
    // A count read from the file has only the room of its text there.
    char* room = in_pool(p->value.get()) ? const_cast<char*>(p->value.get()) : new_count_room();
    format_into(room, kCustom2CountSize, "%ld", count);
    p->value = room;
    return;
  }
  const size_t len = std::strlen(word);
  if (pool_left() < len + 1 + kCustom2Reserve) custom2_exit("gl_custom2 is too small, now exiting");
  char* key = gl_custom2_off;
  std::memcpy(key, word, len + 1);
  char* count = key + len + 1;
  std::memcpy(count, "1", 2);
  gl_custom2_off = count + kCustom2CountSize;
  if (arl_insert(list, WordPair{key, count}) < 0) {
    gl_custom2_off = key;  // nothing of the word stays
    if (!g_custom2_full_told) list_full_box(list, word);
    g_custom2_full_told = true;
  }
}

void erase_custom2() {
  b_glob[b_bulgarian_custom2].count = 0;
  gl_custom2_off = gl_custom2;
  g_custom2_full_told = false;
}

}  // namespace wb
