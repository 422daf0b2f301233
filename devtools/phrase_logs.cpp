/*
 * Keeps the whole group of logs in step: a table pairs each handle with its name part, and opening
 * and closing both walk that table, with the numbered corpus log handled apart. The line writers
 * build one complete line, ending in CRLF, and hand it to a single output function that ignores a
 * closed log, so callers need not test the handle. Handles, file name and counters are
 * process-wide globals with no lock here.
 */
#include "devtools/phrase_logs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "pipeline/run/report_list.h"
#include "platform/file_replace.h"

namespace wb {

namespace fs = std::filesystem;

std::FILE *gl_fl_spell_log_PHRASE = nullptr, *gl_fl_spell_log_PHRASE_ALL = nullptr,
          *gl_fl_spell_log_PHRASE_COMMA = nullptr, *gl_fl_spell_log_PHRASE_END = nullptr,
          *gl_fl_spell_log_PHRASE_END2 = nullptr, *gl_fl_spell_log_PHRASE_GO = nullptr,
          *gl_fl_spell_log_PHRASE_KOITO = nullptr, *gl_fl_spell_log_PHRASE_KOITO_PL = nullptr,
          *gl_fl_spell_log_PHRASE_KOI = nullptr, *gl_fl_spell_log_PHRASE_KOI_PL = nullptr,
          *gl_fl_spell_log_PHRASE_PREP = nullptr, *gl_fl_spell_log_PHRASE_VERB = nullptr,
          *gl_fl_spell_log_PHRASE_SESI = nullptr, *gl_fl_spell_log_PHRASE_TOI = nullptr,
          *gl_fl_spell_log_PHRASE_I = nullptr, *gl_fl_spell_log_PHRASE_NOBG = nullptr,
          *gl_fl_spell_log_PHRASE_NAME = nullptr, *gl_fl_spell_log_PHRASE_CHLEN = nullptr,
          *gl_fl_spell_log_PHRASE_CHLEN2 = nullptr, *gl_fl_spell_log_PHRASE_BESHE = nullptr,
          *gl_fl_spell_log_PHRASE_BESHEI = nullptr, *gl_fl_spell_log_PHRASE_NE = nullptr,
          *gl_fl_spell_log_PHRASE_E = nullptr, *gl_fl_spell_log_PHRASE_COPRUS = nullptr,
          *gl_fl_spell_log_PHRASE_COPRUS_GOOD_192 = nullptr, *gl_fl_spell_log_PHRASE_COPRUS_GOOD_DA = nullptr;

std::string gl_log_fn;
int gl_PUNC_phrase_files_ct = 0, gl_PUNC_phrase_max = 0, gl_PUNC_phrase_corpus_ct = 0;

namespace {

struct Log {
  std::FILE** handle;
  const char* name;  // "" for the master log
};

// Opening and closing reach a log only through this table, so a new handle needs a row here. The
// corpus log has none because its file name carries a part number.
const Log kLogs[] = {
    {&gl_fl_spell_log_PHRASE, ""},
    {&gl_fl_spell_log_PHRASE_ALL, "_ALL"},
    {&gl_fl_spell_log_PHRASE_COMMA, "_COMMA"},
    {&gl_fl_spell_log_PHRASE_END, "_END"},
    {&gl_fl_spell_log_PHRASE_END2, "_END2"},
    {&gl_fl_spell_log_PHRASE_GO, "_GO"},
    {&gl_fl_spell_log_PHRASE_KOITO, "_KOITO"},
    {&gl_fl_spell_log_PHRASE_KOITO_PL, "_KOITO_PL"},
    {&gl_fl_spell_log_PHRASE_KOI, "_KOI"},
    {&gl_fl_spell_log_PHRASE_KOI_PL, "_KOI_PL"},
    {&gl_fl_spell_log_PHRASE_PREP, "_PREP"},
    {&gl_fl_spell_log_PHRASE_VERB, "_VERB"},
    {&gl_fl_spell_log_PHRASE_SESI, "_SESI"},
    {&gl_fl_spell_log_PHRASE_TOI, "_TOI"},
    {&gl_fl_spell_log_PHRASE_I, "_I"},
    {&gl_fl_spell_log_PHRASE_NOBG, "_NOBG"},
    {&gl_fl_spell_log_PHRASE_NAME, "_NAME"},
    {&gl_fl_spell_log_PHRASE_CHLEN, "_CHLEN"},
    {&gl_fl_spell_log_PHRASE_CHLEN2, "_CHLEN2"},
    {&gl_fl_spell_log_PHRASE_BESHE, "_BESHE"},
    {&gl_fl_spell_log_PHRASE_BESHEI, "_BESHEI"},
    {&gl_fl_spell_log_PHRASE_NE, "_NE"},
    {&gl_fl_spell_log_PHRASE_E, "_E"},
    {&gl_fl_spell_log_PHRASE_COPRUS_GOOD_192, "_COPRUS_GOOD_192"},
    {&gl_fl_spell_log_PHRASE_COPRUS_GOOD_DA, "_COPRUS_GOOD_DA"},
};

// A null handle means a closed log and drops the line. The flush after each line passes it on from
// the stdio buffer at once.
void put(std::FILE* f, const std::string& line) {
  if (f == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fflush(f);
}

// Only a count of exactly 1 makes a head line; 2 and above get the dash and no file name.
std::string marker(int head) { return head == 1 ? "" : "- "; }
std::string suffix(int head) { return head == 1 ? gl_log_fn : ""; }

std::string str(std::string_view v) { return std::string(v); }

}  // namespace

// The number is padded to four digits, so part 7 ends in 0007; a part above 9999 simply takes more
// digits.
std::string corpus_part_name(int part) { return strf("_SPELL_LOG_PHRASE_COPRUS%04i.txt", part); }

// Call it with the logs closed, since each handle is overwritten without a look at its old value.
// It stops at the first failure, so the handles after that one are left as they were and the
// caller still has to close those already opened.
bool open_phrase_logs(const fs::path& folder, std::string* why) {
  auto open = [&](std::FILE** handle, const std::string& name) {
    *handle = platform::open_save_stream(folder / name);
    if (*handle == nullptr && why != nullptr) *why = name + ": " + std::strerror(errno);
    return *handle != nullptr;
  };
  for (const Log& l : kLogs)
    if (!open(l.handle, std::string("_SPELL_LOG_PHRASE") + l.name + ".txt")) return false;
  return open(&gl_fl_spell_log_PHRASE_COPRUS, corpus_part_name(0));
}

// One failed close does not stop the others: the result turns false and the walk goes on, so no
// handle stays open.
bool close_phrase_logs(std::string* why) {
  bool ok = true;
  auto close = [&](std::FILE** handle, const char* name) {
    if (*handle == nullptr) return;
    // The handle becomes null even when fclose fails, because a stream may not be used after
    // fclose; a second call then skips it.
    if (std::fclose(*handle) != 0) {
      ok = false;
      // Names are appended, so the caller passes an empty string. Failures of _END and _GO give
      // "_SPELL_LOG_PHRASE_END, _SPELL_LOG_PHRASE_GO".
      if (why != nullptr) *why += std::string(why->empty() ? "" : ", ") + "_SPELL_LOG_PHRASE" + name;
    }
    *handle = nullptr;
  };
  for (const Log& l : kLogs) close(l.handle, l.name);
  close(&gl_fl_spell_log_PHRASE_COPRUS, "_COPRUS");
  return ok;
}

// With null passed, the names of logs that fail to close are dropped. The counters go back to 0 to
// match open_phrase_logs, which starts with corpus part 0.
void reset_phrase_logs() {
  close_phrase_logs(nullptr);
  gl_log_fn.clear();
  gl_PUNC_phrase_files_ct = gl_PUNC_phrase_max = gl_PUNC_phrase_corpus_ct = 0;
}

// With before "a", word "b", context "c" and gl_log_fn " x.txt", head 1 gives "a b", a blank, a
// tab and "c x.txt"; head 2 gives "- a b", a blank, a tab and "c".
void phrase_pair_line(std::FILE* f, int head, std::string_view before, std::string_view word,
                      std::string_view context) {
  put(f, marker(head) + str(before) + " " + str(word) + " \t" + str(context) + suffix(head) + "\r\n");
}

void phrase_triple_line(std::FILE* f, int head, std::string_view two_back, std::string_view before,
                        std::string_view word, std::string_view context) {
  put(f, marker(head) + str(two_back) + " " + str(before) + " " + str(word) + " \t" + str(context) + suffix(head) +
             "\r\n");
}

// The blank after the marker is written here too, so a head line starts with one blank and the
// others with a dash and two.
void phrase_single_line(std::FILE* f, int head, std::string_view text, std::string_view context) {
  put(f, marker(head) + " " + str(text) + " \t" + str(context) + suffix(head) + "\r\n");
}

void phrase_corpus_line(std::FILE* f, std::string_view context, int occurrences) {
  put(f, str(context) + "\r\n" + (occurrences == 1 ? "\r\n" : ""));
}

// The bands are tested from the highest down, so the first that fits wins: 57 gives "50+ (57)",
// 200 gives "200+ (200)" and 9 writes nothing.
void phrase_count_line(int n) {
  const char* band = n >= 200 ? "200+" : n >= 100 ? "100+" : n >= 50 ? "50+" : n >= 20 ? "20+" : n >= 10 ? "10+" : nullptr;
  if (band != nullptr) put(gl_fl_spell_log_PHRASE_ALL, strf("%s (%d)\r\n", band, n));
}

}  // namespace wb
