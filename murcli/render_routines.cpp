/*
 * Stateless helpers around speech rendering, apart from one random generator shared by the whole
 * process, so calls that draw from it must come from one thread at a time. Text bound for an
 * engine is checked for a cut point, mended where a "<" stays open, adjusted by voice flags and
 * turned into bytes through the code page found for its language id. Long display lines are cut by
 * scanning back from the maximum length for a good break. Temporary names are drawn at random
 * until one is free on disk, and a recursive delete clears a folder tree. Language names and ids
 * come from ICU through icu().
 */
#include "murcli/render_routines.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "murcli/icu_library.h"
#include "murcli/input_checks.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

std::mt19937& generator() {
  // Seeded once per process from the clock.
  static std::mt19937 g(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return g;
}

// Pads with zeros on the left, so 42 at width 6 gives "000042". below must be at least 1, since
// below - 1 wraps round at 0. The min keeps the pad count from wrapping when the number has more
// digits than width.
std::string random_digits(uint32_t below, int width) {
  std::uniform_int_distribution<uint32_t> d(0, below - 1);
  std::string digits = std::to_string(d(generator()));
  return std::string(static_cast<size_t>(width) - std::min(digits.size(), static_cast<size_t>(width)), '0') + digits;
}

}  // namespace

// The first carriage return in the 225 units after p decides; a window without one allows the cut.
// The text must reach past that window: for p = 1000 it needs at least 1226 units.
bool LongChunkBreakAllowed(long p, std::u16string_view text, bool paragraph_mode) {
  const long length = static_cast<long>(text.size());
  if (length <= p + 225) return false;
  auto at = [&](long i) { return i >= 1 && i <= length ? text[static_cast<size_t>(i - 1)] : u'\0'; };
  for (long k = p + 1; k <= p + 225; ++k) {
    if (at(k) != u'\r') continue;
    if (!paragraph_mode) return false;
    // A break more than 175 units away does not hinder the cut. A nearer one does only when it
    // ends a paragraph: in "\r\n\r\n" the unit at k + 2 is a carriage return again.
    if (k > p + 175) return true;
    return at(k + 2) != u'\r';
  }
  return true;
}

// opened counts the "<" since the last closed tag, so complete tags before it do not matter: "<b>
// 3 < 4" has a count of 1 and its second "<" becomes a blank. In "<b <i" the count is 2 and the
// second "<" turns into ">", closing the first. The length never changes.
void RepairUnclosedTag(std::u16string& text) {
  bool open = false;
  size_t last = 0;
  int opened = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'<') {
      open = true;
      last = i;
      ++opened;
    } else if (text[i] == u'>' && open) {
      open = false;
      opened = 0;
    }
  }
  if (open) text[last] = opened == 1 ? u' ' : u'>';
}

std::u16string AdjustTextToVoice(std::u16string_view text, const VoiceTextFlags& flags) {
  std::u16string s(text);
  // The trip through bytes and back drops what the code page cannot hold, while the result stays
  // UTF-16 for the caller.
  if (flags.OzreliaVoice) return ansi_to_utf16(text_to_code_page(s, "windows-1252"));
  if (flags.NeoSpeechVoice) {
    for (auto& c : s)
      if (c == u'\u201C' || c == u'\u201D' || c == u'\u2014') c = u' ';
    return s;
  }
  if (flags.AlfanumVoice) {
    // Both units of a pair become blanks, so later positions stay valid; a lone "\r" or "\n" is
    // kept. Testing i + 1 < size also covers empty text, where size - 1 would wrap.
    for (size_t i = 0; i + 1 < s.size(); ++i)
      if (s[i] == u'\r' && s[i + 1] == u'\n') s[i] = s[i + 1] = u' ';
  }
  return s;
}

int EngineCodePage(int32_t id) {
  struct Row {
    int code_page;
    std::initializer_list<int32_t> ids;
  };
  static const Row kTable[] = {
      {874, {1054}},
      {932, {1041}},
      {936, {2052}},
      {949, {1042}},
      {950, {1028}},
      {1250, {1029, 1038, 1045, 1048}},
      {1251, {1026, 1049, 1058}},
      {1252, {1030, 1031, 1033, 1034, 1035, 1036, 1040, 1043, 1044, 1046, 1053, 2055, 2057, 2068, 2070, 3079, 3081,
              3082, 3084, 4108}},
      {1253, {1032}},
      {1254, {1055}},
      {1255, {1037}},
      {1256, {1025, 1065, 2049, 3073, 4097}},
      {1257, {1061, 1062, 1063}},
      {1258, {1066}},
  };
  for (const auto& row : kTable)
    if (std::find(row.ids.begin(), row.ids.end(), id) != row.ids.end()) return row.code_page;
  // TextToEngineBytes reads 0 as "use the ANSI code page", so no row may carry 0.
  return 0;
}

std::string TextToEngineBytes(std::u16string_view text, int32_t language_id) {
  if (text.empty()) return {};
  const int cp = EngineCodePage(language_id);
  return text_to_code_page(text, cp ? code_page_converter(cp) : ansi_code_page());
}

// ASCII punctuation is left out on purpose of the scan in WrapLine: a line breaks at the blank
// after a full stop, so "3.14" is not split.
bool IsWrapBreakChar(char16_t c) {
  switch (c) {
    case u' ': case u'\t': case u'\u3000':
    case u'\u055C': case u'\u055E': case u'\u0589': case u'\u061F': case u'\u06D4': case u'\u0964':
    case u'\u1803': case u'\u3002': case u'\uFF01': case u'\uFF0E': case u'\uFF1F': case u'\uFF61':
    case u'\u055D': case u'\u060C': case u'\u1802': case u'\u3001': case u'\uFF0C': case u'\uFF64':
    case u'\u1804': case u'\uFE30': case u'\uFF1A':
    case u'\u061B': case u'\uFF1B':
      return true;
    default:
      return false;
  }
}

// Cuts pieces off the front of s until the rest fits. A piece keeps its break character, so the
// pieces joined together give the text back unchanged. Empty text adds nothing. For max_length 80,
// min_pos is 30 and half is 40; below 10 the backward scan is skipped.
void WrapLine(std::vector<std::u16string>& lines, std::u16string_view text, int max_length) {
  std::u16string s(text);
  const long max = max_length;
  const long min_pos = std::max<long>(max - 50, 10);
  const long half = max / 2;
  while (true) {
    const long length = static_cast<long>(s.size());
    auto at = [&](long i) { return i >= 1 && i <= length ? s[static_cast<size_t>(i - 1)] : u'\0'; };
    if (length <= max) {
      if (!s.empty()) lines.push_back(s);
      return;
    }
    long brk = 0;
    if (min_pos <= max) {
      for (long i = max; i >= min_pos; --i) {
        const char16_t c = at(i), before = at(i - 1);
        if (IsWrapBreakChar(c)) {
          // The rightmost break character is the fallback; the scan goes on to the left for a
          // better place after punctuation.
          if (brk == 0) brk = i;
          if (before == u',' || before == u';' || before == u':' || before == u'-') {
            // Punctuation too far left would leave a short piece. At 80 a blank after a comma is
            // taken from position 39 on; at 35 the scan still stops, but the fallback stays.
            if (i >= half - 1) brk = i;
            break;
          }
          if (before == u'\u2013') {
            if (i >= 5 && c == u' ' && at(i - 2) == u' ' && (at(i - 3) == u'.' || at(i - 3) == u':')) {
              // In ". – " the cut falls before the dash, which then opens the next piece, as in
              // dialogue. Other spaced dashes stay at the end of the current piece.
              if (i >= half - 1) brk = i - 2;
              break;
            }
            if (i >= 5 && c == u' ' && (at(i - 2) == u' ' || at(i - 2) == u'\u00A0')) {
              if (i >= half - 1) brk = i;
              break;
            }
          }
        } else if (i >= 2 && c == u']' && before == u'.') {
          // For a bracket that ends a sentence, ".]", the cut moves right to the next blank, which
          // may lie beyond max. If no blank comes before the last unit, the scan just continues.
          long j = i + 1;
          while (j <= length && at(j) != u' ' && at(j) != u'\u00A0') ++j;
          if (j < length) {
            brk = j;
            break;
          }
        }
      }
    }
    // Short limits may run over: at 30 a rest of more than 45 units is cut at the first break
    // character from position 29 on. Otherwise a rest without a break goes out whole.
    if (brk == 0 && max < 40 && length > half * 3)
      for (long i = std::max<long>(max - 1, 1); i <= length; ++i)
        if (IsWrapBreakChar(at(i))) {
          brk = i;
          break;
        }
    if (brk == 0) {
      lines.push_back(s);
      return;
    }
    // An opening bracket just before the cut moves to the next piece. With brk = 60 positions 60
    // down to 54 are searched, and "(" at 57 gives a cut at 56. A closing bracket met first means
    // the pair is complete.
    const long low = std::max(brk - 7, min_pos);
    long best = brk;
    for (auto [open, close] : {std::pair{u'[', u']'}, std::pair{u'(', u')'}, std::pair{u'{', u'}'}}) {
      for (long k = brk; k > low; --k) {
        if (at(k) == close) break;
        if (at(k) == open) {
          best = std::min(best, k - 1);
          break;
        }
      }
    }
    brk = std::max<long>(best, 1);
    lines.push_back(s.substr(0, static_cast<size_t>(brk)));
    s.erase(0, static_cast<size_t>(brk));
  }
}

std::string TempFolderPath() {
  const char* env = std::getenv("TMPDIR");
  std::string path = env && *env ? env : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string NewTempWaveName() {
  std::error_code ec;
  while (true) {
    std::string name = TempFolderPath() + "murmex" + random_digits(1000000, 6) + ".wav";
    // An error from exists also reads as false, so an unreadable folder ends the loop. The name is
    // tested, not created.
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

std::string NewTempFolderName() {
  std::error_code ec;
  while (true) {
    std::string name = TempFolderPath() + "murmex" + random_digits(100000000, 8) + "/";
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

// Works depth first, since a folder can be removed only once it is empty. A path that does not
// exist gives false.
bool DeleteFolderTree(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool ok = true;
  fs::directory_iterator it(path, ec), end;
  if (ec) ok = false;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    std::error_code e;
    // Links to folders are removed as links and never entered, so nothing outside the tree is
    // touched.
    if (it->is_directory(e) && !it->is_symlink(e)) {
      fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add, e);
      // The recursive call stands first: after "ok &&" an earlier failure would skip the
      // subfolder.
      ok = DeleteFolderTree(entry.string()) && ok;
    } else {
      if (!it->is_symlink(e)) fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_write,
                                              fs::perm_options::add, e);
      e.clear();
      if (!fs::remove(entry, e)) ok = false;
    }
  }
  if (ec) ok = false;
  std::error_code e;
  if (!fs::remove(path, e)) ok = false;
  return ok;
}

std::u16string RandomProbeText() {
  std::uniform_int_distribution<int> first(1, 9), other(0, 9);
  std::u16string s;
  s += static_cast<char16_t>(u'0' + first(generator()));
  s += static_cast<char16_t>(u'0' + other(generator()));
  s += static_cast<char16_t>(u'0' + other(generator()));
  return s;
}

std::u16string LanguageName(int32_t id) {
  if (id == 1142) return u"Latin";
  if (id == 1536) return u"Esperanto";
  if (id <= 0) return {};
  char locale[64] = {};
  UErrorCode err = U_ZERO_ERROR;
  icu().uloc_getLocaleForLCID(static_cast<uint32_t>(id), locale, sizeof locale - 1, &err);
  if (U_FAILURE(err) || !*locale) return {};
  UChar name[256] = {};
  err = U_ZERO_ERROR;
  int32_t n = icu().uloc_getDisplayLanguage(locale, "en", name, 255, &err);
  // With this warning ICU has no name for the language and hands back its code, which counts as
  // unknown here.
  if (U_FAILURE(err) || n <= 0 || err == U_USING_DEFAULT_WARNING) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(std::min(n, 255)));
}

int32_t LanguageIdOfTag(const std::string& tag) {
  char locale[128] = {};
  UErrorCode err = U_ZERO_ERROR;
  icu().uloc_forLanguageTag(tag.c_str(), locale, sizeof locale - 1, nullptr, &err);
  if (U_FAILURE(err) || !*locale) return 0;
  uint32_t id = icu().uloc_getLCID(locale);
  // The low ten bits of an identifier hold the language, the higher ones the region. "en" gives 9,
  // is widened to "en_Latn_US", cut to "en_US" without the script, and ends as 1033. If a step
  // fails, the bare id is returned.
  if (id != 0 && id < 0x400) {
    // A bare language: its most likely country.
    char full[128] = {};
    err = U_ZERO_ERROR;
    icu().uloc_addLikelySubtags(locale, full, sizeof full - 1, &err);
    char language[32] = {}, country[32] = {};
    UErrorCode e1 = U_ZERO_ERROR, e2 = U_ZERO_ERROR;
    icu().uloc_getLanguage(full, language, sizeof language - 1, &e1);
    icu().uloc_getCountry(full, country, sizeof country - 1, &e2);
    if (U_SUCCESS(err) && U_SUCCESS(e1) && U_SUCCESS(e2) && *country) {
      const std::string plain = std::string(language) + "_" + country;
      if (uint32_t likely = icu().uloc_getLCID(plain.c_str())) id = likely;
    }
  }
  return static_cast<int32_t>(id);
}

void VisemeLegend(std::vector<std::u16string>& lines) {
  static const char16_t* const kLegend[] = {
      u"0 // The viseme representing silence.", u"1 // ae ax ah", u"2 // aa", u"3 // ao", u"4 // ey eh uh",
      u"5 // er", u"6 // y iy ih ix", u"7 // w uw", u"8 // ow", u"9 // aw", u"10 // oy", u"11 // ay",
      u"12 // h", u"13 // r", u"14 // l", u"15 // s z", u"16 // sh ch jh zh", u"17 // th dh", u"18 // f v",
      u"19 // d t n", u"20 // k g ng", u"21 // p b m"};
  for (const char16_t* line : kLegend) lines.push_back(u"# SP_VISEME_" + std::u16string(line));
  lines.push_back(u"#");
}

}  // namespace wb::murcli
