/*
 * Reads a decimal number from a small text file, decodes it, adds one and writes the encoded
 * result back, either at once or when save_later_run_count is called. update_counter_file clears
 * run_counter and the pending count before anything else, so a start that gives up early leaves 0
 * and nothing to save. A deferred save has to come after it, with no reset in between, or the new
 * count is lost. The question is put last, after the count is written or set aside.
 */
#include "shell/files/run_counter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "base/versions.h"
#include "base/window_handles.h"
#include "base/web_pages.h"

namespace wb {
namespace p = platform;
namespace fs = std::filesystem;

namespace {

// The whole file is the number, written beside the old one and renamed over
// it: a failed save says so and keeps the old count.
bool write_count(const fs::path& file, std::int64_t count) {
  return save_file_or_say(file, std::to_string(encode_run_count(count)));
}

void ask_for_update() {
  struct Edition {
    std::u16string first, version, third, fourth, url;
  };
  Edition e;
  // The English flag wins over the spell checker option: with both on, the English texts and
  // address are used.
  if (gl_ENGLISH_VERSION) {
    e = {u"Your revision", wordbench_versionEnglish, u"of Wordbench English is old.",
         u" Do you want to check for updates?", u"https://duckduckgo.com/?q=%22Wordbench+English%22"};
  } else if (option_int(opt_row::SPELL_CHECKER)) {
    e = {cp1251::to_utf16("Вашата версия"_cp), wordbench_versionS,
         cp1251::to_utf16("на Wordbench Spell Checker е стара."_cp),
         cp1251::to_utf16("Искате ли да проверите за нова версия?"_cp), u"https://wordbench.example.org/spellchecker"};
  } else {
    e = {cp1251::to_utf16("Вашата версия"_cp), wordbench_version,
         cp1251::to_utf16("на Wordbench Dictionary е стара."_cp),
         cp1251::to_utf16("Искате ли да проверите за нова версия?"_cp),
         u"https://duckduckgo.com/?q=%22Wordbench+Dictionary%22"};
  }
  // The text goes into the shared buffer glMsgW, which the box on the next line shows, so nothing
  // may format another message in between.
  format_glMsgW(u"\n\n%s %s %s\n\n%s\n\n\n", e.first.c_str(), e.version.c_str(), e.third.c_str(), e.fourth.c_str());
  if (p::message_box(0, glMsgW, u"", p::MB_YESNO) == p::IDYES) open_web_page(hMain, e.url);
}

}  // namespace

int run_counter = 0;

namespace {
std::optional<std::int64_t> g_count_to_save;  // update_counter_file's, left for later
}  // namespace

void reset_run_counter() {
  run_counter = 0;
  g_count_to_save.reset();
}

void save_later_run_count() {
  // The exchange empties the slot before the write, so a second call writes nothing and a failed
  // write is not tried again.
  if (const std::optional<std::int64_t> count = std::exchange(g_count_to_save, std::nullopt))
    write_count(dir_alt / kCounterFileName, *count);
}

void update_counter_file(bool save_later) {
  g_count_to_save.reset();
  run_counter = 0;
  fs::path file = dir_alt / kCounterFileName;
  bool maintainer = gl_SHOW_CONTROLS;
  // A FIFO or a device in the counter's place is named and left alone:
  // neither read nor written.
  p::RegularFile counter;
  p::OwnFile opened = p::open_own_file(file, counter);
  // Only maintainer mode creates the file. It is opened again afterwards so that the new file
  // passes through the same checks and reading as an old one.
  if (opened == p::OwnFile::missing) {
    if (!maintainer) return;
    if (!write_count(file, 0)) return;
    opened = p::open_own_file(file, counter);
  }
  if (opened != p::OwnFile::regular) return;
  std::string bytes;
  if (counter.read_all(bytes, kCounterFileMax) != p::ReadEnd::whole) return;
  counter.close();
  const char* buf = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n && (buf[i] == '\r' || buf[i] == '\n' || buf[i] == ' ' || buf[i] == '\t')) ++i;
  std::int64_t stored = 0;
  std::size_t digits = 0;
  // Nine digits at most keep the value within 999999999; whatever follows is ignored. "1234567890"
  // gives 123456789, and " 42\n" gives 42.
  while (i < n && digits < 9 && buf[i] >= '0' && buf[i] <= '9') {
    stored = stored * 10 + (buf[i++] - '0');
    ++digits;
  }
  // Stays 0 when there are no digits or the number does not decode, so the counting begins again
  // at 1 and the unusable content is overwritten.
  std::int64_t count = 0;
  if (digits > 0)
    if (std::optional<std::int64_t> c = decode_run_count(stored)) count = *c;
  ++count;
  run_counter = int(count);
  if (save_later)
    g_count_to_save = count;
  else
    write_count(file, count);
  // A decoded 59 becomes 60 and asks; 60 becomes 61 and does not. If saving the 60 fails, the next
  // start finds 59 and asks again.
  if (count % kCounterQuestionEvery == 0 && !maintainer) {
    hStart = 0;  // the splash goes before the question
    ask_for_update();
  }
}

}  // namespace wb
