/*
 * Reads the lines of a subtitle text into timed entries appended to the caller's list, which is
 * not emptied first. ReadSubtitles picks the reader: SRT and WebVTT share one cue loop, SSA makes
 * two passes over the lines, SAMI is searched as one joined string, and LRC expands each line into
 * one item per time stamp. SAMI and LRC collect items first and turn them into entries at the end,
 * because an item without text sets the end of the entry before it. Entry text goes through
 * prepare, whose step order matters; LRC text is only trimmed.
 */
#include "murcli/subtitle_input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "murcli/str_replace.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {

namespace {

// Covers everything from U+0000 to U+0020, so tabs and line ends count, but a no-break space
// (U+00A0) does not.
bool blank_or_control(char16_t c) { return c <= u' '; }

std::u16string_view trim_left(std::u16string_view s) {
  while (!s.empty() && blank_or_control(s.front())) s.remove_prefix(1);
  return s;
}

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// substr cuts the length to what is there, so an s shorter than the prefix just compares unequal.
bool starts_with(std::u16string_view s, std::u16string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The first n units lower-cased equal prefix (prefix in lower case).
bool starts_with_lower(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && lower_units(s.substr(0, prefix.size())) == prefix;
}

// A line that begins with a digit and reads as a whole number.
bool whole_number_line(std::u16string_view s) { return !s.empty() && is_digit(s.front()) && read_integer(s); }

std::u16string convert_voice(std::u16string text, const VoiceTagConverter& voice) {
  // Calling an empty std::function throws, so without a converter the text passes through
  // unchanged.
  return voice ? voice(text) : std::move(text);
}

// h × 3,600,000 + m × 60,000 + s × 1,000 + f, in 64 bits throughout so that
// large hour or minute counts do not wrap.
int64_t sum_time(int64_t h, int64_t m, int64_t s, int64_t f) { return h * 3600000 + m * 60000 + s * 1000 + f; }

// The fraction padded on the right to at least three digits.
std::optional<int32_t> read_fraction(std::u16string_view f) {
  // "5" becomes "500" and "25" becomes "250"; an empty fraction becomes "000", so "12." reads as
  // 12 seconds and 0 ms.
  std::u16string padded(f);
  while (padded.size() < 3) padded += u'0';
  return read_integer(padded);
}

// s before sep (or the whole rest), f after it; nothing when either part is
// not a whole number.
std::optional<int64_t> seconds_and_fraction(std::u16string_view rest, char16_t sep) {
  const size_t dot = rest.find(sep);
  // Without a separator dot is npos and the whole rest is taken as seconds. With it, "05,5" gives
  // 5 × 1000 + 500 = 5500.
  const auto s = read_integer(rest.substr(0, dot));
  if (!s) return std::nullopt;
  int64_t f = 0;
  if (dot != std::u16string_view::npos) {
    const auto fr = read_fraction(rest.substr(dot + 1));
    if (!fr) return std::nullopt;
    f = *fr;
  }
  return int64_t{*s} * 1000 + f;
}

// Takes the part up to the first colon as hours, up to the second as minutes, and leaves the rest
// to seconds_and_fraction. "00:01:02,500" gives 60,000 + 2,500 = 62,500. An unreadable part gives
// 0, which callers cannot tell from a real time of zero.
int64_t parse_hms(std::u16string_view text, char16_t sep) {
  text = TrimBlanks(text);
  const size_t c1 = text.find(u':');
  if (c1 == std::u16string_view::npos) return 0;
  const auto h = read_integer(text.substr(0, c1));
  if (!h) return 0;
  const std::u16string_view rest = text.substr(c1 + 1);
  const size_t c2 = rest.find(u':');
  if (c2 == std::u16string_view::npos) return sum_time(*h, 0, 0, 0);
  const auto m = read_integer(rest.substr(0, c2));
  const auto sf = seconds_and_fraction(rest.substr(c2 + 1), sep);
  if (!m || !sf) return 0;
  return sum_time(*h, *m, 0, 0) + *sf;
}

// m:s<sep>f
int64_t parse_ms(std::u16string_view text, char16_t sep) {
  const size_t c = text.find(u':');
  if (c == std::u16string_view::npos) return 0;
  const auto m = read_integer(text.substr(0, c));
  const auto sf = seconds_and_fraction(text.substr(c + 1), sep);
  if (!m || !sf) return 0;
  // Minutes are not limited to 59: "75:00.0" gives 4,500,000, and "03:15.5" gives 180,000 + 15,500
  // = 195,500.
  return sum_time(0, *m, 0, 0) + *sf;
}

enum class Chain { srt, ssa, sami };

// The order of the steps matters. Pause and voice tags have to become markup before
// RemoveDoubleBraceBlocks, which would delete them. SSA override blocks go first, and their
// removal leaves double braces alone for the steps after it. Trimming comes last, so that a text
// made only of removed markup ends up empty, which callers take as "no text".
std::u16string prepare(std::u16string_view text, Chain chain, const VoiceTagConverter& voice) {
  std::u16string t(text);
  if (chain == Chain::ssa) t = RemoveOverrideBlocks(t);
  t = ConvertPauseTags(t);
  t = convert_voice(std::move(t), voice);
  t = StripForeignTags(t);
  t = RemoveDoubleBraceBlocks(t);
  if (chain == Chain::ssa) t = StrReplace(t, u"\\N", u" ", ReplaceAll | IgnoreCase);
  // Done before the trim, so that a SAMI body holding only "&nbsp;" becomes empty and add_items
  // uses it to end the entry before it.
  if (chain == Chain::sami) t = StrReplace(t, u"&nbsp;", u" ", ReplaceAll | IgnoreCase);
  return std::u16string(TrimBlanks(t));
}

// The pending text of an SRT or WebVTT entry becomes the last entry's text;
// an entry left without text is removed.
void finish_entry(TSubtitleList& list, std::u16string& pending, const VoiceTagConverter& voice) {
  if (list.empty()) {
    pending.clear();
    return;
  }
  std::u16string text = prepare(pending, Chain::srt, voice);
  // The pending text is used once: a second finish of the same text would
  // remove an earlier entry.
  pending.clear();
  if (text.empty())
    DeleteLastEntry(list);
  else
    list.back().Text = std::move(text);
}

enum class Cues { srt, vtt };

// A loop with two states: waiting for an entry's number and time line, or gathering its text. An
// empty line does not end an entry by itself; the line after it must look like the start of
// another entry, so text may contain empty lines. Both the number line and the time line are
// consumed in one turn of the loop. If the time line has no arrow, the new entry is removed and
// reading stops, with earlier entries kept.
void read_cues(const SubtitleLines& lines, size_t first, Cues kind, TSubtitleList& list,
               const VoiceTagConverter& voice) {
  const size_t n = lines.size();
  bool expecting_header = true;
  std::u16string pending;
  // An entry is open from its time line until its text is finished.
  bool open = false;
  const auto finish = [&] {
    // Without the check on open, empty lines ahead of the first entry would finish an empty text
    // and remove an entry the list already held.
    if (open) finish_entry(list, pending, voice);
    open = false;
    expecting_header = true;
  };
  size_t i = first;
  while (i < n) {
    const std::u16string_view line = lines[i];
    if (line.empty()) {
      if (i + 1 == n) {
        finish();
      } else if (kind == Cues::srt) {
        // A text line that is just a number and follows an empty line is therefore also taken as
        // the start of the next entry.
        if (whole_number_line(lines[i + 1])) finish();
      } else {
        const std::u16string_view next = lines[i + 1];
        if (starts_with(next, u"NOTE") || starts_with(next, u"STYLE")) {
          // The block runs to the next empty line; the test is made again there.
          size_t k = i + 1;
          while (k < n && !lines[k].empty()) ++k;
          i = k;
          continue;
        }
        // Only the first word has to be a whole number, so an identifier such as "12 intro" starts
        // a cue as well.
        if (!next.empty() && is_digit(next.front()) && read_integer(next.substr(0, next.find(u' ')))) finish();
      }
    } else if (expecting_header) {
      expecting_header = false;
      pending.clear();
      // The entry is added before its time line has been seen, so each early return below has to
      // take it off again.
      list.emplace_back();
      ++i;  // the entry number
      while (i < n && lines[i].empty()) ++i;
      if (i == n) {
        DeleteLastEntry(list);
        return;
      }
      const std::u16string_view times = lines[i];
      const size_t arrow = times.find(u"-->");
      if (arrow == std::u16string_view::npos) {
        DeleteLastEntry(list);
        return;
      }
      std::u16string_view end = times.substr(arrow + 3);
      if (kind == Cues::srt) {
        list.back().StartMs = ParseSrtTime(times.substr(0, arrow));
        list.back().EndMs = ParseSrtTime(end);
      } else {
        // The blank after the arrow has to go first, or the search for a blank would stop there
        // and leave no end time. " 00:00:04.000 align:start" becomes "00:00:04.000".
        end = trim_left(end);
        end = end.substr(0, end.find(u' '));  // cue settings follow
        list.back().StartMs = ParseVttTime(times.substr(0, arrow));
        list.back().EndMs = ParseVttTime(end);
      }
      open = true;
    } else {
      // Lines of one entry are joined by a single space: "Hello" and "world" give "Hello world". A
      // line of blanks at the start leaves pending empty, so no space is put in front.
      if (!pending.empty()) pending += u' ';
      pending += TrimBlanks(line);
    }
    ++i;
  }
  // An entry still open at the end is finished too, so that one without
  // any text does not stay.
  if (open) finish();
}

// The names must be in lower case, because they are compared with lower-cased text.
constexpr std::array<std::u16string_view, 13> kEngineTags = {
    u"voice", u"silence", u"volume", u"rate",    u"pitch", u"emph",   u"spell",
    u"pron",  u"partofsp", u"context", u"lang", u"phoneme",
    u"prosody",  // the voice tags' markup for engines that read SSML
};

// text[at] is "<": does an engine tag start here?
bool starts_engine_tag(std::u16string_view text, size_t at) {
  if (at + 1 >= text.size()) return false;
  // Twelve units are enough for the longest name, "partofsp" (8), with "/>" after it or with "/"
  // before and ">" after, 10 units in both cases. A name of more than 10 units would need a wider
  // window.
  const std::u16string w = lower_units(text.substr(at + 1, 12));
  const std::u16string_view window = w;
  for (const std::u16string_view name : kEngineTags) {
    if (starts_with(window, name)) {
      const std::u16string_view after = window.substr(name.size());
      // The unit after the name is checked so that a longer name, such as "<voices>", is not taken
      // for "<voice>".
      if (starts_with(after, u" ") || starts_with(after, u">") || starts_with(after, u"/>")) return true;
    }
    if (window.size() > name.size() + 1 && window[0] == u'/' && window.substr(1, name.size()) == name &&
        window[name.size() + 1] == u'>')
      return true;
  }
  return false;
}

// An item of a SAMI or LRC file: its time and its text.
struct TimedItem {
  int64_t time;
  std::u16string text;
};

// Items with text become entries; an item without text ends the last entry.
void add_items(const std::vector<TimedItem>& items, TSubtitleList& list) {
  // Items must be in time order. (1000, "A"), (3000, ""), (4000, "B") give A from 1000 to 3000 and
  // B from 4000 with EndMs left at 0. A second empty item in a row overwrites the end with its own
  // time.
  for (const TimedItem& item : items) {
    if (!item.text.empty())
      list.push_back({item.time, 0, item.text});
    else if (!list.empty())
      list.back().EndMs = item.time;
  }
}

bool fits_32_bits(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

TSubtitleList& SubtitleList() {
  // Built on the first call and kept until the process ends; each caller gets the same list, and
  // no lock guards it here.
  static TSubtitleList list;
  return list;
}

void ResetSubtitles() { SubtitleList().clear(); }

void DeleteLastEntry(TSubtitleList& list) {
  // pop_back on an empty vector is undefined, so the test lets callers skip their own.
  if (!list.empty()) list.pop_back();
}

// The result points into the caller's text, which has to outlive it. Text made only of blanks
// gives an empty view.
std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && blank_or_control(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank_or_control(s.back())) s.remove_suffix(1);
  return s;
}

// "{{pause=500}}" becomes a silence element of 500 ms, with the tag name matched in either case. A
// tag whose number is zero or unreadable is dropped. From a tag without "}}" onwards the text is
// copied unchanged.
std::u16string ConvertPauseTags(std::u16string_view text) {
  static constexpr std::u16string_view kOpen = u"{{pause=";
  // Each element is written after the search position, so reading on in
  // the original text is the same as reading the text after its
  // replacements.
  const auto find_open = [&](size_t from) {
    // The search moves on by one unit, not two, so that in "{{{pause=5}}" the tag starting at the
    // second brace is found.
    for (size_t k = text.find(u"{{", from); k != std::u16string_view::npos; k = text.find(u"{{", k + 1))
      if (lower_units(text.substr(k, kOpen.size())) == kOpen) return k;
    return std::u16string_view::npos;
  };
  std::u16string out;
  out.reserve(text.size());
  size_t from = 0;
  for (;;) {
    const size_t open = find_open(from);
    if (open == std::u16string_view::npos) break;
    const size_t close = text.find(u"}}", open + kOpen.size());
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(from, open - from));
    const auto n = read_integer(text.substr(open + kOpen.size(), close - open - kOpen.size()));
    if (n && *n != 0) out += u"<silence msec=\"" + utf8_to_utf16(std::to_string(*n)) + u"\"/>";
    from = close + 2;
  }
  out.append(text.substr(from));
  return out;
}

// Only the "<" of a tag is judged. For an engine tag it is copied and the rest follows as ordinary
// text; for another tag everything up to ">" is dropped, so "<i>Hi</i>" gives "Hi". A foreign "<"
// with no ">" after it drops the rest of the text.
std::u16string StripForeignTags(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  bool skipping = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'<') {
      if (starts_engine_tag(text, i))
        out += c;
      else
        skipping = true;
    } else if (skipping) {
      if (c == u'>') skipping = false;
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string RemoveDoubleBraceBlocks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, 2) == u"{{") {
      const size_t close = text.find(u"}}", i + 2);
      // A block that is never closed takes the rest of the text with it.
      if (close == std::u16string_view::npos) break;
      i = close + 2;
      continue;
    }
    // Drops a "}" that follows another in the input, so "a}}b" gives "a}b". It looks back at the
    // input rather than at out, so the third brace of "{{x}}}" goes too.
    if (!(text[i] == u'}' && i > 0 && text[i - 1] == u'}')) out += text[i];
    ++i;
  }
  return out;
}

// Removes blocks in single braces: "{\i1}Hi" gives "Hi". A brace next to another of its kind does
// not count, which keeps "{{pause=5}}" whole for ConvertPauseTags. A block left open drops the
// rest of the text.
std::u16string RemoveOverrideBlocks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto at = [&](size_t k) { return k < text.size() ? text[k] : u'\0'; };
  bool in_block = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t before = i > 0 ? text[i - 1] : u'\0', after = at(i + 1);
    if (!in_block) {
      if (c == u'{' && before != u'{' && after != u'{')
        in_block = true;
      else
        out += c;
    } else if (c == u'}' && before != u'}' && after != u'}') {
      in_block = false;
    }
  }
  return out;
}

int64_t ParseSrtTime(std::u16string_view text) { return parse_hms(text, u','); }
int64_t ParseSsaTime(std::u16string_view text) { return parse_hms(text, u'.'); }

int64_t ParseVttTime(std::u16string_view text) {
  text = TrimBlanks(text);
  // The colons are counted because parse_hms would read the part before a single colon as hours,
  // where WebVTT means minutes.
  if (std::count(text.begin(), text.end(), u':') == 2) return parse_hms(text, u'.');
  return parse_ms(text, u'.');
}

int64_t ParseLrcTime(std::u16string_view text) { return parse_ms(TrimBlanks(text), u'.'); }

void ReadSrt(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice) {
  read_cues(lines, 0, Cues::srt, list, voice);
}

void ReadVtt(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice) {
  // Without the signature on the first line nothing is added; with it, reading starts at the
  // second line.
  if (lines.empty() || !starts_with(lines[0], u"WEBVTT")) return;
  read_cues(lines, 1, Cues::vtt, list, voice);
}

// The first pass finds the column layout in the first format line of an events section, the second
// reads the dialogue lines. As the passes are separate, a dialogue line above the format line is
// read too.
void ReadSsa(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice) {
  // Format pass: the columns of the events section.
  size_t start_col = 0, end_col = 0, text_col = 0, columns = 0;
  bool events = false, have_format = false;
  for (const std::u16string& line : lines) {
    if (starts_with(line, u"[")) {
      events = starts_with_lower(line, u"[events]");
      continue;
    }
    if (!events || !starts_with_lower(line, u"format:")) continue;
    const std::u16string rest = lower_units(std::u16string_view(line).substr(7));
    if (rest.empty()) return;
    size_t from = 0;
    for (;;) {
      const size_t comma = rest.find(u',', from);
      // For the last name comma is npos; the length is then too large and substr cuts it to the
      // end.
      const std::u16string_view name = TrimBlanks(std::u16string_view(rest).substr(from, comma - from));
      ++columns;
      if (name == u"start" && !start_col) start_col = columns;
      if (name == u"end" && !end_col) end_col = columns;
      if (name == u"text" && !text_col) text_col = columns;
      if (comma == std::u16string::npos) break;
      from = comma + 1;
    }
    have_format = true;
    break;
  }
  if (!have_format || !start_col || !end_col || !text_col) return;

  // Dialogue pass.
  events = false;
  for (const std::u16string& line : lines) {
    if (starts_with(line, u"[")) {
      events = starts_with_lower(line, u"[events]");
      continue;
    }
    if (!events || !starts_with_lower(line, u"dialogue:")) continue;
    const std::u16string_view rest = std::u16string_view(line).substr(9);
    if (rest.empty()) continue;
    std::vector<std::u16string_view> cols;
    size_t from = 0;
    while (true) {
      const size_t comma = cols.size() + 1 < columns ? rest.find(u',', from) : std::u16string_view::npos;
      cols.push_back(rest.substr(from, comma == std::u16string_view::npos ? rest.size() - from : comma - from));
      if (comma == std::u16string_view::npos) break;
      from = comma + 1;
    }
    // A line with too few columns gives empty fields, hence times of 0 and no text. k is at least
    // 1, as zero columns were turned away above.
    const auto col = [&](size_t k) { return k <= cols.size() ? cols[k - 1] : std::u16string_view{}; };
    TSubtitle entry;
    entry.StartMs = ParseSsaTime(col(start_col));
    entry.EndMs = ParseSsaTime(col(end_col));
    entry.Text = prepare(col(text_col), Chain::ssa, voice);
    if (!entry.Text.empty()) list.push_back(std::move(entry));
  }
}

void ReadSami(const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice) {
  std::u16string text;
  // The lines are joined because a tag or a text may run over several of them.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += lines[i];
  }
  if (text.empty()) return;
  // Line breaks become spaces here, before prepare strips foreign tags; otherwise "one<br>two"
  // would end up as "onetwo".
  for (const std::u16string_view br : {u"<br>", u"<br/>", u"<br />"})
    text = StrReplace(text, br, u" ", ReplaceAll | IgnoreCase);
  text = StrReplace(text, u"\r\n", u" ", ReplaceAll);
  while (text.find(u"  ") != std::u16string::npos) text = StrReplace(text, u"  ", u" ", ReplaceAll);

  static constexpr std::u16string_view kSync = u"<sync start=";
  const std::u16string lower = lower_units(text);  // same length as text
  const std::u16string_view t = text, low = lower;
  std::vector<TimedItem> items;
  size_t at = low.find(kSync);
  while (at != std::u16string_view::npos) {
    const size_t gt = low.find(u'>', at + 1);
    // Items reach the list only after the loop, so this return leaves the list as it was, even
    // when earlier items were read.
    if (gt == std::u16string_view::npos) return;
    std::u16string digits;
    // Takes the digits from anywhere in the tag, so quotes around the number do not matter.
    for (size_t k = at + 1; k <= gt; ++k)
      if (is_digit(t[k])) digits += t[k];
    if (digits.empty()) return;
    const size_t next = low.find(kSync, gt + 1);
    const std::u16string_view body = t.substr(gt + 1, next == std::u16string_view::npos ? t.size() - gt - 1 : next - gt - 1);
    // Digits that run together past 32 bits (two numbers in one tag) give no
    // time: the item is skipped.
    digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
    // Leading zeros are gone except for a lone "0", so ten digits are enough for the largest
    // 32-bit value, 2,147,483,647, and stoll cannot overflow.
    if (digits.size() <= 10) {
      const int64_t time = std::stoll(utf16_to_utf8(digits));
      if (fits_32_bits(time)) items.push_back({time, prepare(body, Chain::sami, voice)});
    }
    at = next;
  }
  add_items(items, list);
}

void ReadLrc(const SubtitleLines& lines, TSubtitleList& list) {
  std::vector<TimedItem> items;
  for (const std::u16string& line : lines) {
    // The digit after the bracket tells a time stamp from a tag such as "[ar:...]", whose line is
    // skipped.
    if (line.size() < 3 || line[0] != u'[' || !is_digit(line[1]) || line.find(u']') == std::u16string::npos)
      continue;
    std::vector<int64_t> stamps;
    std::u16string_view rest = line;
    while (!rest.empty() && rest.front() == u'[') {
      const size_t close = rest.find(u']');
      if (close == std::u16string_view::npos) break;
      const std::u16string_view inside = rest.substr(1, close - 1);
      // The colon must come after two or three units, as in "00:12" or "100:12"; the length test
      // comes first and keeps index 3 in range. A bracket that fails ends the stamps and stays in
      // the text.
      if (inside.size() < 5 || (inside[2] != u':' && inside[3] != u':')) break;
      stamps.push_back(ParseLrcTime(inside));
      rest = trim_left(rest.substr(close + 1));
    }
    const std::u16string text(TrimBlanks(rest));
    for (const int64_t time : stamps)
      if (fits_32_bits(time)) items.push_back({time, text});
  }
  // A line with several stamps gives times out of order: "[00:12.00][00:45.50]Chorus" makes items
  // at 12,000 and 45,500, and later lines may fall between them. add_items needs time order to end
  // the right entry; the stable sort keeps file order for equal times.
  std::stable_sort(items.begin(), items.end(), [](const TimedItem& a, const TimedItem& b) { return a.time < b.time; });
  add_items(items, list);
}

// True only means that the format number is known; the reader may still have added no entries. An
// unknown number leaves the list untouched.
bool ReadSubtitles(int format, const SubtitleLines& lines, TSubtitleList& list, const VoiceTagConverter& voice) {
  switch (format) {
    case 1: ReadSrt(lines, list, voice); return true;
    case 2:
    case 3: ReadSsa(lines, list, voice); return true;
    case 4: ReadSami(lines, list, voice); return true;
    case 5: ReadVtt(lines, list, voice); return true;
    case 6: ReadLrc(lines, list); return true;
    default: return false;
  }
}

}  // namespace wb::murcli
