#include "murcli/subtitle_input.h"

#include <algorithm>

#include "murcli/str_replace.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

std::u16string trimmed(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return std::u16string(s.substr(b, e - b));
}

// A whole decimal number (an optional sign, digits); nothing otherwise.
std::optional<int64_t> whole(std::u16string_view s) {
  if (s.empty()) return std::nullopt;
  for (char16_t c : s)
    if (c != u'-' && c != u'+' && (c < u'0' || c > u'9')) return std::nullopt;
  const auto n = read_integer(s);
  if (!n) return std::nullopt;
  return *n;
}

int64_t fraction(std::u16string_view f) {
  std::u16string padded(f);
  while (padded.size() < 3) padded += u'0';
  return whole(padded).value_or(-1);
}

// h:m:s<sep>f with h optional when with_hours is false.
int64_t parse_time(std::u16string_view raw, char16_t sep, bool hours_first) {
  const std::u16string t = trimmed(raw);
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t at = t.find(u':'); at != std::u16string::npos; at = t.find(u':', start)) {
    parts.push_back(t.substr(start, at - start));
    start = at + 1;
  }
  if (parts.empty()) return 0;
  parts.push_back(t.substr(start));
  int64_t h = 0, m = 0;
  size_t next = 0;
  if (hours_first) {
    const auto hv = whole(parts[0]);
    if (!hv) return 0;
    h = *hv;
    if (parts.size() < 3) return h * 3600000;
    next = 1;
  }
  const auto mv = whole(parts[next]);
  if (!mv) return 0;
  m = *mv;
  // The rest after the minutes: seconds and fraction.
  std::u16string rest;
  for (size_t i = next + 1; i < parts.size(); ++i) rest += (i > next + 1 ? u":" : u"") + parts[i];
  const size_t dot = rest.find(sep);
  const auto sv = whole(rest.substr(0, dot));
  if (!sv) return 0;
  int64_t f = 0;
  if (dot != std::u16string::npos) {
    f = fraction(rest.substr(dot + 1));
    if (f < 0) return 0;
  }
  return h * 3600000 + m * 60000 + *sv * 1000 + f;
}

bool is_engine_tag(std::u16string_view text, size_t at) {
  static const std::u16string_view kNames[] = {u"voice", u"silence", u"volume", u"rate",    u"pitch", u"emph",
                                               u"spell", u"pron",    u"partofsp", u"context", u"lang",  u"phoneme"};
  if (at + 1 >= text.size()) return false;
  const std::u16string next = lower_units(text.substr(at + 1, 12));
  for (auto name : kNames) {
    if (next.rfind(name, 0) == 0) {
      const std::u16string_view after = std::u16string_view(next).substr(name.size());
      if (after.empty() ? false : after[0] == u' ' || after[0] == u'>' || after.rfind(u"/>", 0) == 0) return true;
    }
    if (next.size() > name.size() + 1 && next[0] == u'/' && next.compare(1, name.size(), name) == 0 &&
        next[name.size() + 1] == u'>')
      return true;
  }
  return false;
}

std::u16string prepare(std::u16string_view text, const TVoiceInfoList& voices, Markup markup) {
  std::u16string s = ConvertPauseTags(text);
  s = ConvertVoiceTags(s, voices, markup == Markup::ssml ? Markup::sapi_xml : markup);
  s = StripForeignTags(s);
  s = RemoveDoubleBraceBlocks(s);
  return trimmed(s);
}

bool starts_with_digit_number(std::u16string_view line) {
  return !line.empty() && line[0] >= u'0' && line[0] <= u'9' && whole(line).has_value();
}

struct Reader {
  const std::vector<std::u16string>& lines;
  SubtitleList& list;
  const TVoiceInfoList& voices;
  Markup markup;
  bool vtt;

  void finish(std::u16string& pending) {
    if (list.empty()) return;
    list.back().Text = prepare(pending, voices, markup);
    if (list.back().Text.empty()) list.pop_back();
    pending.clear();
  }

  // Whether an empty line at i ends the entry (WebVTT: also skips NOTE and
  // STYLE blocks, moving i).
  bool ends_entry(size_t& i) {
    if (i + 1 >= lines.size()) return true;
    if (!vtt) return starts_with_digit_number(lines[i + 1]);
    while (i + 1 < lines.size() && (lines[i + 1].rfind(u"NOTE", 0) == 0 || lines[i + 1].rfind(u"STYLE", 0) == 0)) {
      ++i;
      while (i < lines.size() && !lines[i].empty()) ++i;
      if (i >= lines.size()) return true;
    }
    if (i + 1 >= lines.size()) return true;
    const std::u16string& next = lines[i + 1];
    if (next.empty() || next[0] < u'0' || next[0] > u'9') return false;
    return whole(next.substr(0, next.find(u' '))).has_value();
  }

  void read(size_t first) {
    bool expecting_header = true;
    std::u16string pending;
    for (size_t i = first; i < lines.size(); ++i) {
      const std::u16string& line = lines[i];
      if (line.empty()) {
        if (ends_entry(i) && !expecting_header) {
          finish(pending);
          expecting_header = true;
        }
        continue;
      }
      if (expecting_header) {
        expecting_header = false;
        pending.clear();
        list.emplace_back();
        ++i;
        while (i < lines.size() && lines[i].empty()) ++i;
        if (i >= lines.size() || lines[i].find(u"-->") == std::u16string::npos) {
          list.pop_back();
          return;
        }
        const size_t arrow = lines[i].find(u"-->");
        const std::u16string before = lines[i].substr(0, arrow);
        std::u16string after = lines[i].substr(arrow + 3);
        if (vtt) {
          const size_t b = after.find_first_not_of(u' ');
          after = b == std::u16string::npos ? u"" : after.substr(b);
          after = after.substr(0, after.find(u' '));
          list.back().StartMs = ParseVttTime(before);
          list.back().EndMs = ParseVttTime(after);
        } else {
          list.back().StartMs = ParseSrtTime(before);
          list.back().EndMs = ParseSrtTime(after);
        }
        continue;
      }
      const std::u16string t = trimmed(line);
      if (!pending.empty()) pending += u' ';
      pending += t;
    }
    if (!pending.empty() && !expecting_header) finish(pending);
  }
};

}  // namespace

int64_t ParseSrtTime(std::u16string_view text) { return parse_time(text, u',', true); }

int64_t ParseVttTime(std::u16string_view text) {
  const std::u16string t = trimmed(text);
  const auto colons = std::count(t.begin(), t.end(), u':');
  if (colons == 0) return 0;
  return parse_time(t, u'.', colons == 2);
}

int64_t ParseLrcTime(std::u16string_view text) { return parse_time(text, u'.', false); }

int64_t ParseSsaTime(std::u16string_view text) { return parse_time(text, u'.', true); }

std::u16string RemoveOverrideBlocks(std::u16string_view text) {
  std::u16string out;
  bool inside = false;
  auto at = [&](size_t i, long d) {
    const long j = static_cast<long>(i) + d;
    return j >= 0 && j < static_cast<long>(text.size()) ? text[static_cast<size_t>(j)] : u'\0';
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'{' && at(i, -1) != u'{' && at(i, 1) != u'{') {
      inside = true;
      continue;
    }
    if (c == u'}' && at(i, -1) != u'}' && at(i, 1) != u'}') {
      if (inside) {
        inside = false;
        continue;
      }
    }
    if (!inside) out += c;
  }
  return out;
}

std::u16string ConvertPauseTags(std::u16string_view text) {
  std::u16string s(text);
  size_t from = 0;
  while (true) {
    const size_t head = lower_units(s).find(u"{{pause=", from);
    if (head == std::u16string::npos) break;
    const size_t close = s.find(u"}}", head + 8);
    if (close == std::u16string::npos) break;
    const auto n = whole(s.substr(head + 8, close - head - 8));
    std::u16string element;
    if (n && *n != 0) element = u"<silence msec=\"" + utf8_to_utf16(std::to_string(*n)) + u"\"/>";
    s.replace(head, close + 2 - head, element);
    from = head + element.size();
  }
  return s;
}

std::u16string StripForeignTags(std::u16string_view text) {
  std::u16string out;
  bool skipping = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'<' && is_engine_tag(text, i)) {
      out += c;
    } else if (c == u'<') {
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
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
      const size_t close = text.find(u"}}", i + 2);
      if (close == std::u16string_view::npos) break;
      i = close + 1;
      continue;
    }
    if (text[i] == u'}' && !out.empty() && i > 0 && text[i - 1] == u'}') continue;
    out += text[i];
  }
  return out;
}

void ReadSrt(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
             Markup markup) {
  Reader{lines, list, voices, markup, false}.read(0);
}

void ReadVtt(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
             Markup markup) {
  if (lines.empty() || lines[0].rfind(u"WEBVTT", 0) != 0) return;
  Reader{lines, list, voices, markup, true}.read(1);
}

void ReadSsa(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
             Markup markup) {
  auto lower_head = [](const std::u16string& line, size_t n) { return lower_units(line.substr(0, n)); };
  // The lines of the [Events] section.
  std::vector<const std::u16string*> events;
  bool in_events = false;
  for (const auto& line : lines) {
    if (!line.empty() && line[0] == u'[') {
      in_events = lower_head(line, 8) == u"[events]";
      continue;
    }
    if (in_events) events.push_back(&line);
  }
  std::vector<std::u16string> columns;
  for (const auto* line : events)
    if (lower_head(*line, 7) == u"format:") {
      const std::u16string rest = lower_units(line->substr(7));
      if (trimmed(rest).empty()) return;
      size_t from = 0;
      for (size_t comma = rest.find(u','); ; comma = rest.find(u',', from)) {
        columns.push_back(trimmed(rest.substr(from, comma == std::u16string::npos ? std::u16string::npos : comma - from)));
        if (comma == std::u16string::npos) break;
        from = comma + 1;
      }
      break;
    }
  auto column = [&](const char16_t* name) {
    const auto it = std::find(columns.begin(), columns.end(), name);
    return it == columns.end() ? -1L : static_cast<long>(it - columns.begin());
  };
  const long start = column(u"start"), end = column(u"end"), text = column(u"text");
  if (start < 0 || end < 0 || text < 0) return;
  for (const auto* line : events) {
    if (lower_head(*line, 9) != u"dialogue:") continue;
    const std::u16string rest = line->substr(9);
    if (rest.empty()) continue;
    std::vector<std::u16string> values;
    size_t from = 0;
    while (values.size() + 1 < columns.size()) {
      const size_t comma = rest.find(u',', from);
      if (comma == std::u16string::npos) break;
      values.push_back(rest.substr(from, comma - from));
      from = comma + 1;
    }
    values.push_back(rest.substr(from));
    auto value = [&](long i) { return i < static_cast<long>(values.size()) ? values[static_cast<size_t>(i)] : u""; };
    TSubtitle entry;
    entry.StartMs = ParseSsaTime(value(start));
    entry.EndMs = ParseSsaTime(value(end));
    std::u16string t = RemoveOverrideBlocks(value(text));
    t = prepare(t, voices, markup);
    t = trimmed(StrReplace(t, u"\\N", u" ", ReplaceAll | IgnoreCase));
    entry.Text = t;
    if (!entry.Text.empty()) list.push_back(std::move(entry));
  }
}

void ReadSami(const std::vector<std::u16string>& lines, SubtitleList& list, const TVoiceInfoList& voices,
              Markup markup) {
  std::u16string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  if (text.empty()) return;
  for (const char16_t* br : {u"<br>", u"<br/>", u"<br />"}) text = StrReplace(text, br, u" ", ReplaceAll | IgnoreCase);
  text = StrReplace(text, u"\r\n", u" ", ReplaceAll);
  while (text.find(u"  ") != std::u16string::npos) text = StrReplace(text, u"  ", u" ", ReplaceAll);
  std::vector<std::pair<int64_t, std::u16string>> syncs;
  constexpr std::u16string_view kSync = u"<sync start=";
  while (true) {
    const size_t at = lower_units(text).find(kSync);
    if (at == std::u16string::npos) break;
    text.erase(0, at + 1);
    const size_t close = text.find(u'>');
    if (close == std::u16string::npos) return;  // the whole file yields nothing
    std::string digits;
    for (size_t i = 0; i <= close; ++i)
      if (text[i] >= u'0' && text[i] <= u'9') digits += static_cast<char>(text[i]);
    if (digits.empty()) return;
    text.erase(0, close + 1);
    const size_t next = lower_units(text).find(kSync);
    std::u16string body = text.substr(0, next);
    body = prepare(body, voices, markup);
    body = trimmed(StrReplace(body, u"&nbsp;", u" ", ReplaceAll | IgnoreCase));
    if (digits.size() > 18) continue;  // a time beyond any file's length: skipped
    syncs.emplace_back(std::stoll(digits), std::move(body));
  }
  for (auto& [time, body] : syncs) {
    if (!body.empty())
      list.push_back({time, 0, std::move(body)});
    else if (!list.empty())
      list.back().EndMs = time;
  }
}

void ReadLrc(const std::vector<std::u16string>& lines, SubtitleList& list) {
  std::vector<std::pair<int64_t, std::u16string>> items;
  for (const auto& line : lines) {
    if (line.size() < 3 || line[0] != u'[' || line[1] < u'0' || line[1] > u'9' ||
        line.find(u']') == std::u16string::npos)
      continue;
    std::vector<int64_t> times;
    std::u16string rest = line;
    while (!rest.empty() && rest[0] == u'[') {
      const size_t close = rest.find(u']');
      if (close == std::u16string::npos) break;
      const std::u16string inside = rest.substr(1, close - 1);
      if (inside.size() < 5 || (inside[2] != u':' && inside[3] != u':')) break;
      times.push_back(ParseLrcTime(inside));
      rest = rest.substr(close + 1);
      rest.erase(0, rest.find_first_not_of(u' ') == std::u16string::npos ? rest.size() : rest.find_first_not_of(u' '));
    }
    for (int64_t t : times) items.emplace_back(t, trimmed(rest));
  }
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [time, text] : items) {
    if (!text.empty())
      list.push_back({time, 0, text});
    else if (!list.empty())
      list.back().EndMs = time;
  }
}

}  // namespace wb::murcli
