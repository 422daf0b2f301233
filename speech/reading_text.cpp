// The frame of the prepared reading text: the walk, the order in which the
// rules of a token are tried, the stress from the concatenation lists, the
// abbreviation-end step, and the output files.
#include "speech/reading_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/live_settings.h"
#include "base/last_file.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/result_files.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "platform/message_box.h"
#include "speech/detail/reading_names.h"
#include "speech/detail/reading_walk.h"
#include "speech/number_words.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace reading {

// Windows-1251 keeps one byte per letter, so texts that differ only in case have equal lengths and
// the size test can turn the others away early.
bool ieq(sv a, sv b) { return a.size() == b.size() && cp1251::icmp(a, b) == 0; }
bool starts(sv s, char c) { return !s.empty() && s[0] == c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool has_digit(sv s) {
  for (char c : s)
    if (is_digit(c)) return true;
  return false;
}
bool all_digits(sv s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_digit(c)) return false;
  return true;
}
// A line break or a tab is not a blank here, so abbreviation_end does nothing when one of them
// follows the abbreviation.
bool is_space(char c) { return c == ' ' || c == '\xA0'; }
bool is_nl(char c) { return c == '\r' || c == '\n'; }
bool is_bg_upper(char c) { return ascii_cyrillic_upper.has(c); }
bool is_bg_lower(char c) { return ascii_cyrillic_lower.has(c); }
bool is_latin(char c) { return ascii_latin.has(c); }

// Non-digits are skipped but count towards the 18 bytes looked at: "1.250" runs through 1, 12, 125
// and 1250. At most 18 digits keep the value below 10^18, so it cannot overflow; a text without
// digits gives 0.
unsigned long long value_of(sv digits) {
  unsigned long long v = 0;
  for (char c : digits.substr(0, 18))
    if (is_digit(c)) v = v * 10 + unsigned(c - '0');
  return v;
}

// Null means that the key is not in the list, "" that it is there without a value; in_list depends
// on that difference. The view is copied because the search takes a zero-terminated text.
const char* list_value(int b_row, sv key) {
  if (key.empty() || b_glob[size_t(b_row)].count == 0) return nullptr;
  const WordPair* p = find_in_b(b_row, std::string(key).c_str());
  if (!p) return nullptr;
  return p->value ? p->value : "";
}
bool in_list(int b_row, sv key) { return list_value(b_row, key) != nullptr; }

std::string number_words(sv text, sv ending) {
  std::string in(text);
  in += ending;
  std::string out;
  make_number_string(in, out);
  return out;
}

namespace {

int type_id(const char* code) {
  const int id = type_id_of_code(code);
  return id;
}

bool has_any_type(const std::string& w, std::initializer_list<const char*> codes) {
  for (const char* code : codes) {
    const int id = type_id(code);
    // A negative id is passed over, so such a code counts as a type the word does not have.
    if (id >= 0 && TypeHas(w.c_str(), id)) return true;
  }
  return false;
}

bool ordinary(const std::string& w) {
  return in_list(list_tables::b_row::b_bulgarian, w) && TypeHasAscii(w.c_str(), ascii_proper) == -1 &&
         !has_any_type(w, {"76n", "78t", "78n", "trans", "cult", "abbr"});
}

}  // namespace

bool ordinary_word(sv w) { return !w.empty() && ordinary(std::string(w)); }

bool capitalised_ordinary(sv w) {
  // The stress mark in front is dropped for the capital test and for the dictionary tests alike.
  if (starts(w, '`')) w.remove_prefix(1);
  return !w.empty() && is_bg_upper(w[0]) && ordinary(std::string(w));
}

// Takes the separator and the word that follow an abbreviation. With ". " and a capitalised
// ordinary word the dot is dropped and ",," and the blank are written; before a small letter the
// blank goes out alone. always_mark gives the mark to names and other words that ordinary turns
// down. Without a blank after the optional dot nothing is written, and the separator is left to
// the next token.
void Walk::abbreviation_end(sv s, sv w, bool always_mark) {
  sv r = starts(s, '.') ? s.substr(1) : s;
  if (r.empty() || !is_space(r[0])) return;
  const bool small = (!w.empty() && is_bg_lower(w[0])) || (w.size() > 1 && w[0] == '`' && is_bg_lower(w[1]));
  if (!small && (always_mark || capitalised_ordinary(w))) write(",,");
  write(r);
  // The separator is in the output now, so one_token must not write it again for the next token.
  consumed_separator = true;
}

namespace {

bool has_stress_mark(sv w) { return w.find('`') != sv::npos || w.find('\'') != sv::npos; }

// The stress that the concatenation lists decide. True when the
// token is done.
bool concatenation_stress(Walk& k, std::string& buf) {
  const sv w0 = k.w(0);
  // A stress already marked in the text wins over the lists.
  if (has_stress_mark(w0)) return false;
  buf.clear();
  get_stress_from_conc(k.t, buf, nullptr, 0);
  if (buf.empty()) return false;
  // Nothing has been written yet, so a nonzero answer can still leave the token to the later
  // rules.
  if (is_stress_movable(k.wz(0)) != 0) return false;
  std::string bare;
  for (char c : buf)
    if (c != '`' && c != '\'') bare += c;
  k.write_s0();
  // The order matters: a bare form in the fixed set keeps its marks even when the marked form is
  // also in b_bulgarian, where the marks would be dropped.
  if (is_in_fixed_without_stress(bare.c_str())) k.write(buf);
  else if (in_list(list_tables::b_row::b_bulgarian, buf)) k.write(bare);
  else k.write(buf);
  return true;
}

// The number-mode word rules; false when the word is not taken.
bool number_word_rules(Walk& k) {
  // The word must not be empty, since its first byte is read; one_token sees to that. Digits
  // anywhere are looked for before Latin letters, so "A4" goes to letters_before_digits unless
  // roman_guard claims it.
  const sv w0 = k.w(0);
  if (roman_guard(k)) roman_rules(k);
  else if (is_digit(w0[0])) digit_rules(k);
  else if (has_digit(w0)) letters_before_digits(k);
  else if (is_latin(w0[0])) latin_rules(k);
  else return false;
  return true;
}

// The word's own rules and the pending abbreviation-end step.
void finish_marks(Walk& k) {
  // The rule used two tokens here and three in the other branch, so the abbreviation ends before
  // offset 2 or 3. The skip brings the walk to just that token, whose separator has been dealt
  // with; max keeps a longer skip that a rule has set.
  if (k.end_mark) {
    k.abbreviation_end(k.s(2), k.w(2), k.always);
    k.skip = std::max(k.skip, 1);
  } else if (k.three_end_mark) {
    k.abbreviation_end(k.s(3), k.w(3), k.always);
    k.skip = std::max(k.skip, 2);
  }
}

void one_token(Walk& k, std::string& buf) {
  // These fields belong to one token, while carry and consumed_separator pass from one token to
  // the next.
  k.skip = 0;
  k.end_mark = k.three_end_mark = k.always = false;
  if (k.has_carry) {
    k.s0_store = std::move(k.carry);
    // A moved-from string has no promised content, so it is emptied by hand.
    k.carry.clear();
    k.has_carry = false;
    k.s0_text = k.s0_store;
  } else {
    k.s0_text = k.t->separator ? sv(k.t->separator) : sv();
  }
  // The mode is not asked, so the concatenation lists work in all three modes.
  if (concatenation_stress(k, buf)) return;
  const sv w0 = k.w(0);
  if (w0.empty()) {
    k.write_s0();
    return;
  }
  const bool numbers = k.mode != kReadAbbreviations;
  const bool abbreviations = k.mode != kReadNumbers;
  if (numbers && date_rule(k)) return;
  // The flag was set while an earlier token was handled, and it holds for one separator. Otherwise
  // separator_rules may finish the whole token, or the separator is copied as it stands in number
  // mode.
  if (k.consumed_separator) {
    k.consumed_separator = false;
  } else if (abbreviations) {
    if (separator_rules(k)) return;
  } else {
    k.write(k.s0_text);
  }
  // In mode 2 a word taken here never reaches abbreviation_rules.
  if (numbers && number_word_rules(k)) {
    finish_marks(k);
    return;
  }
  if (!abbreviations) {
    k.write(w0);
    return;
  }
  // A word of another script, or one with a digit in it, is copied unchanged rather than tried as
  // an abbreviation.
  const bool bulgarian = ascii_cyrillic.has(w0[0]) || w0[0] == '`';
  if (!bulgarian || has_digit(w0)) {
    k.write(w0);
    return;
  }
  abbreviation_rules(k);
  finish_marks(k);
}

}  // namespace
}  // namespace reading

void prepare_reading_text(const TextToken* first, const TextToken* end, int mode, std::string& out,
                          std::vector<std::string>* warnings) {
  out.clear();
  if (!first || !end || end <= first) return;
  reading::Walk k;
  k.first = first;
  k.end = end;
  k.mode = mode < 0 || mode > 2 ? 2 : mode;
  k.out = &out;
  k.warnings = warnings;
  std::string buf;
  for (k.t = first; k.t < end;) {
    reading::one_token(k, buf);
    // A skip set near the end must not carry the pointer past it: with five tokens, at index 3 and
    // with skip 2, left is 1, the step is 2 and the walk stops exactly at end.
    const long left = long(end - k.t) - 1;
    k.t += 1 + std::min<long>(k.skip, left);
  }
}

namespace {

constexpr unsigned kErrorBox = platform::MB_OK | platform::MB_ICONERROR;
constexpr std::string_view kDoneText = "Готово! Генерираният файл е:"_cp;

// The unchanged text, its line breaks as the opened file had them.
std::string unchanged_text(const TextToken* first, const TextToken* end) {
  // Separators hold a line break as a single CR, which is kept when neither flag is set.
  const char* eol = gl_0D0A ? "\r\n" : gl_0A ? "\n" : "\r";
  std::string s;
  for (const TextToken* t = first; t < end; ++t) {
    for (const char* p = t->separator ? t->separator : ""; *p; ++p) {
      if (*p == '\r') s += eol;
      else s += *p;
    }
    if (t->word) s += t->word;
  }
  return s;
}

void cannot_create(const char* prefix) {
  // errno is saved first because the calls below may change it.
  const int e = errno;
  format_glMsg("Cannot create the file %s: %s", prefix, cp1251::from_utf8(std::strerror(e)).c_str());
  platform::message_box_a(hBig, glMsg, "Oops!", kErrorBox);
}

// Writes bytes to a new result file of the prefix; its name (without
// folder) goes to name. False (with a box) when it could not be made.
bool write_result(const char* prefix, const std::string& bytes, const char* close_name, std::string& name) {
  // A file beside an opened file whose folder is gone would land in the
  // current folder instead: refused.
  const std::filesystem::path target = result_file_path(prefix);
  std::error_code ec;
  const std::filesystem::path folder = target.parent_path();
  // A bare file name has an empty folder and passes. With an error code is_directory returns false
  // instead of throwing, so a folder that cannot be examined is refused too.
  if (target.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
    format_glMsg("Cannot create the file %s: the folder of the opened file does not exist.", prefix);
    platform::message_box_a(hBig, glMsg, "Oops!", kErrorBox);
    return false;
  }
  char file_name[kResultNameMax + 1] = {};
  std::FILE* f = generate_file_from_dropped_or_predifined(prefix, file_name);
  if (!f) {
    cannot_create(prefix);
    return false;
  }
  name = file_name;
  // A short write does not return at once, since the stream still has to be closed; it makes the
  // result false at the end.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is put in place by the close; a failed write or close keeps
  // the old file and is reported.
  if (std::fclose(f) != 0) {
    const int e = errno;
    format_glMsg("ERROR: Can't close the %s file, reason: %s, (errno = %d)\r\n", close_name,
                 cp1251::from_utf8(std::strerror(e)).c_str(), e);
    platform::message_box_a(hBig, glMsg, "Oops!", kErrorBox);
    return false;
  }
  const bool closed = true;
  return written && closed;
}

}  // namespace

std::string new_text(int mode, std::FILE* output, int unchanged_copy) {
  phase_start = int64_t(wordbench_mdate() - i_start);
  const TextToken* first = sen_floorR;
  const TextToken* end = sen_ndR;
  std::string text;
  std::vector<std::string> warnings;
  prepare_reading_text(first, end, mode, text, &warnings);
  if (!gl_STRESS_SILENT && !gl_from_audio_button)
    for (const std::string& w : warnings) platform::message_box_a(hBig, w, "Oops!", kErrorBox);
  std::string name;
  if (output) {
    // The stream stays open and belongs to the caller; name stays empty, which is what the
    // function then returns.
    std::fwrite(text.data(), 1, text.size(), output);
  } else if (!write_result("NEW", text, "_NEW_XXX.txt", name)) {
    return {};
  }
  if (is_maintainer_mode() && unchanged_copy == 1 && first && end > first) {
    std::string orig_name;
    // The result is not looked at: a failed copy leaves the name of the new file as the return
    // value.
    write_result("ORIG", unchanged_text(first, end), "_ORIG.txt", orig_name);
  }
  if (!gl_cancel && !gl_from_audio_button && !output) {
    std::string msg(kDoneText);
    msg += "\r ";
    msg += name;
    platform::message_box_a(hBig, msg, "Done!", 0x50);
  }
  return name;
}

}  // namespace wb
