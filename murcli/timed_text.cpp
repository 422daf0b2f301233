/*
 * Builds LRC and SRT subtitles while audio is being written, and saves them at the end. For each
 * chunk or clip EmitTimedText cleans the text, takes the previous end as its start, and appends
 * either one timed line or several from split, which shares the time out by character count. Calls
 * must come in output order, because chunk_end_ and counter_ carry over from one to the next. The
 * lines stay in memory until Save encodes them.
 */
#include "murcli/timed_text.h"

#include <filesystem>

#include "murcli/input_checks.h"
#include "murcli/render_routines.h"
#include "murcli/unicode_text.h"
#include "platform/file_replace.h"

namespace wb::murcli {
namespace {

// Pads but never cuts: 7 gives "07" and 125 gives "125", so an LRC time past 99 minutes keeps its
// three digits.
std::u16string two_digits(int64_t n) {
  std::string s = std::to_string(n);
  if (s.size() < 2) s = "0" + s;
  return utf8_to_utf16(s);
}

// Line starts (and SRT ends) of a text wrapped into lines.
struct Split {
  TextList lines;
  std::vector<int64_t> starts, ends;
};

// Each line starts at the share of the span that the characters before it make up. With 20
// characters wrapped as 5 and 15, from 1000 to 5000 ms and no tail, the second line starts at 1000
// + 5 x 4000 / 20 = 2000. The text must not be empty, since its size is the divisor; both callers
// return early for that.
Split split(std::u16string_view text, int max_length, int64_t start, int64_t end, int64_t tail) {
  Split s;
  WrapLine(s.lines, text, max_length);
  const double total = static_cast<double>(text.size());
  const int64_t span = end - start - tail;
  int64_t before = 0;
  for (size_t k = 0; k < s.lines.size(); ++k) {
    s.starts.push_back(k == 0 ? start : start + static_cast<int64_t>(static_cast<double>(before * span) / total));
    before += static_cast<int64_t>(s.lines[k].size());
    // An inner end uses the same formula as the next start, so entries meet without a gap. The
    // last end is set directly and does not depend on rounding or on what the wrapped lengths add
    // up to.
    s.ends.push_back(k + 1 == s.lines.size() ? end - tail
                                              : start + static_cast<int64_t>(static_cast<double>(before * span) / total));
  }
  return s;
}

}  // namespace

// Hundredths are cut, not rounded: 61239 ms gives "[01:01.23]".
std::u16string LrcTimeStamp(int64_t ms) {
  if (ms < 0) ms = 0;
  return u"[" + two_digits(ms / 60000) + u":" + two_digits(ms % 60000 / 1000) + u"." + two_digits(ms % 1000 / 10) +
         u"]";
}

std::u16string SrtTimeStamp(bool is_end, int64_t ms) {
  // Entries that touch would otherwise share a millisecond: an end of 2000 prints as 00:00:01,999
  // and the next start as 00:00:02,000. An end of 0 stays 0.
  if (is_end && ms > 0) --ms;
  if (ms < 0) ms = 0;
  std::string milli = std::to_string(ms % 1000);
  while (milli.size() < 3) milli = "0" + milli;
  return two_digits(ms / 3600000) + u":" + two_digits(ms % 3600000 / 60000) + u":" + two_digits(ms % 60000 / 1000) +
         u"," + utf8_to_utf16(milli);
}

std::u16string CleanTimedText(std::u16string_view text) {
  std::u16string s;
  // Dropping LF and turning CR into a blank makes a CR LF pair a single blank.
  for (char16_t c : text)
    if (c != u'\n') s += c == u'\r' ? u' ' : c;
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  s = s.substr(b, e - b);
  // Each round removes from the first "<" to the nearest ">" after it. A "<" that is never closed
  // ends the loop and stays in the text.
  while (true) {
    const size_t open = s.find(u'<');
    if (open == std::u16string::npos) break;
    const size_t close = s.find(u'>', open);
    if (close == std::u16string::npos) break;
    s.erase(open, close - open + 1);
  }
  // The search resumes at the same position after an erase, so a run of three or more blanks
  // shrinks to one.
  for (size_t at = s.find(u"  "); at != std::u16string::npos; at = s.find(u"  ", at)) s.erase(at, 1);
  return s;
}

void AddSrtEntry(std::u16string_view text, int32_t& counter, TextList& list, int64_t start_ms, int64_t end_ms) {
  // Raised before use, so a counter that begins at 0 numbers the first entry 1, as SRT expects.
  ++counter;
  list.push_back(utf8_to_utf16(std::to_string(counter)));
  list.push_back(SrtTimeStamp(false, start_ms) + u" --> " + SrtTimeStamp(true, end_ms));
  list.emplace_back(text);
  // The empty line closes the entry; SRT readers separate entries by it.
  list.emplace_back();
}

void AddSrtEntries(TextList& list, std::u16string_view text, int max_length, int32_t& counter, int64_t start_ms,
                   int64_t end_ms, int64_t tail_ms) {
  if (text.empty()) return;
  const Split s = split(text, max_length, start_ms, end_ms, tail_ms);
  for (size_t k = 0; k < s.lines.size(); ++k) AddSrtEntry(s.lines[k], counter, list, s.starts[k], s.ends[k]);
}

void AddLrcLines(TextList& list, std::u16string_view text, int max_length, int64_t start_ms, int64_t end_ms,
                 int64_t tail_ms) {
  if (text.empty()) return;
  const Split s = split(text, max_length, start_ms, end_ms, tail_ms);
  for (size_t k = 0; k < s.lines.size(); ++k) list.push_back(LrcTimeStamp(s.starts[k]) + s.lines[k]);
}

TextList LrcIdTags(const TLRCData& d) {
  TextList tags;
  auto tag = [&](const char16_t* name, const std::u16string& value) {
    if (!value.empty()) tags.push_back(u"[" + std::u16string(name) + u":" + value + u"]");
  };
  tag(u"ar", d.Artist);
  tag(u"al", d.Album);
  tag(u"ti", d.Title);
  tag(u"au", d.Author);
  tag(u"by", d.Creator);
  tags.push_back(u"[re:Murmex]");
  if (d.Offset != 0) tags.push_back(u"[offset:" + utf8_to_utf16(std::to_string(d.Offset)) + u"]");
  return tags;
}

bool SaveTextList(const std::string& path, const TextList& lines, int encoding, std::string* why) {
  std::u16string text;
  for (const auto& line : lines) text += line + u"\r\n";
  std::string bytes;
  if (encoding == kUtf8) {
    bytes = "\xEF\xBB\xBF" + utf16_to_utf8(text);
  } else if (encoding == kUtf16le) {
    bytes = "\xFF\xFE";
    // Written byte by byte, low byte first, so the file does not depend on the machine's byte
    // order.
    for (char16_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
  } else {
    bytes = text_to_code_page(text, ansi_code_page());
  }
  return platform::save_file_replacing(path, bytes, why);
}

// Only a reference to the options is kept, so they must outlive this object. The ID tags go in
// here because they must stand before any timed line.
TimedText::TimedText(const Options& o) : o_(o), lrc_(o.LrcWanted), srt_(o.SrtWanted) {
  if (lrc_) lrc_list_ = LrcIdTags(o.LrcSettings);
}

void TimedText::EmitTimedText(bool clip, std::u16string_view subtitle_text, int64_t output_ms, int64_t chunk_silence) {
  const std::u16string text = CleanTimedText(subtitle_text);
  const int64_t start = chunk_end_;
  // Moved on even when nothing is written below, so a chunk without text still uses up its time
  // and later ones stay in step.
  chunk_end_ = output_ms;
  // A silence longer than the chunk would put the end before the start: 300 ms of chunk less 500
  // ms of silence. It is then ignored.
  if (chunk_end_ - start < chunk_silence) chunk_silence = 0;
  const int length = static_cast<int>(text.size());
  if (lrc_) {
    if (o_.LrcSettings.LengthGiven && length > o_.LrcSettings.MaxLength) {
      // A stamp with no text clears the line on display, one LRC step (10 ms) before the new one
      // appears.
      if (blank_pending) lrc_list_.push_back(LrcTimeStamp(start - 10));
      AddLrcLines(lrc_list_, text, o_.LrcSettings.MaxLength, start, chunk_end_, chunk_silence);
      // Takes over only when a line was written; a chunk that adds nothing to the LRC list leaves
      // a pending blank waiting.
      blank_pending = blank_next;
    } else if (!text.empty() || clip) {
      if (blank_pending) lrc_list_.push_back(LrcTimeStamp(start - 10));
      lrc_list_.push_back(LrcTimeStamp(start) + text);
      blank_pending = blank_next;
    }
  }
  if (srt_) {
    if (o_.SrtSettings.LengthGiven && length > o_.SrtSettings.MaxLength)
      AddSrtEntries(srt_list_, text, o_.SrtSettings.MaxLength, counter_, start, chunk_end_, chunk_silence);
    else if (clip || !text.empty())
      AddSrtEntry(text, counter_, srt_list_, start, chunk_end_ - chunk_silence);
  }
}

bool TimedText::Save(std::vector<std::string>* failures) const {
  bool saved = true;
  // Records a failure and returns normally, so the second file is tried whatever happened to the
  // first.
  auto save = [&](const char* kind, const std::u16string& name, const TextList& list, int encoding) {
    const std::string path = utf16_to_utf8(name);
    std::string why;
    if (SaveTextList(path, list, encoding, &why)) return;
    saved = false;
    if (failures)
      failures->push_back(std::string(kind) + " file saving error (" +
                          std::filesystem::path(path).filename().string() + ": " + why + ")");
  };
  if (lrc_) save("LRC", o_.LrcSettings.FileName, lrc_list_, o_.LrcSettings.Encoding);
  if (srt_) save("SRT", o_.SrtSettings.FileName, srt_list_, o_.SrtSettings.Encoding);
  return saved;
}

}  // namespace wb::murcli
