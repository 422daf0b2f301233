#include "tools/dictd/dictd_convert.h"

#include <algorithm>
#include <map>
#include <set>

#include "text/cp1251.h"

namespace wb::dictd {
namespace {

using cp1251::utf8_to_utf16;

// ------------------------------------------------------------ lines

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t at = text.find(sep, from);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(from));
      break;
    }
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return out;
}

std::string trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

bool control(char c) { return uint8_t(c) < 0x20; }

// ------------------------------------------------------------ transcriptions

// One IPA unit as substitute letters; false when it has no form there.
// `nearest` is set when a sign took a letter near it (ɫ l, ɨ i).
bool ipa_unit(char16_t c, std::string& out, bool& nearest) {
  if (c < 0x80) {
    if (c == '/' || c == '.' || c == '-' || c == '(' || c == ')' || c == '[' || c == ']') return true;
    out += char(c);
    return true;
  }
  switch (c) {
    case 0x0259: out += '\xFD'; return true;  // ə
    case 0x0254: out += '\xA9'; return true;  // ɔ
    case 0x00E6: out += '\xBA'; return true;  // æ
    case 0x0283: out += '\xA7'; return true;  // ʃ
    case 0x028C: out += '\x9D'; return true;  // ʌ
    case 0x014B: out += '\x90'; return true;  // ŋ
    case 0x0292: out += '\xAA'; return true;  // ʒ
    case 0x03B8: out += '\x8E'; return true;  // θ
    case 0x025B: out += '\xA8'; return true;  // ɛ
    case 0x00F0: out += '\xA3'; return true;  // ð
    case 0x00E0: out += '\x9E'; return true;  // à
    case 0x00E8: out += '\xB8'; return true;  // è
    case 0x00F2: out += '\xA4'; return true;  // ò
    case 0x02C8: out += '\''; return true;    // primary stress
    case 0x02CC: out += ','; return true;     // secondary stress
    case 0x02D0: out += ':'; return true;     // long
    case 0x026A: out += 'i'; return true;     // ɪ
    case 0x028A: out += 'u'; return true;     // ʊ
    case 0x0251: out += 'a'; return true;     // ɑ
    case 0x0252: out += '\xA9'; return true;  // ɒ
    case 0x025C: out += '\xFD'; return true;  // ɜ
    case 0x0250: out += '\xFD'; return true;  // ɐ
    case 0x025A:
    case 0x025D: out += "\xFDr"; return true;  // ɚ ɝ
    case 0x0279: out += 'r'; return true;      // ɹ
    case 0x027E: out += 't'; return true;      // ɾ
    case 0x0261: out += 'g'; return true;      // ɡ
    case 0x0294:                               // glottal stop
    case 0x203F: return true;                  // undertie
    default: break;
  }
  // Diacritics, tie bars and tone letters carry nothing the letters show.
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x02B0 && c <= 0x02FF) || (c >= 0x1DC0 && c <= 0x1DFF)) return true;
  const char* near = nullptr;
  switch (c) {
    case 0x0268: near = "i"; break;       // ɨ
    case 0x026B: near = "l"; break;       // ɫ
    case 0x0258:                          // ɘ
    case 0x0275:                          // ɵ
    case 0x00F8:                          // ø
    case 0x1D4A: near = "\xFD"; break;    // ᵊ
    case 0x0289:                          // ʉ
    case 0x026F: near = "u"; break;       // ɯ
    case 0x028D: near = "w"; break;       // ʍ
    case 0x0281: near = "r"; break;       // ʁ
    case 0x0288: near = "t"; break;       // ʈ
    case 0x0266: near = "h"; break;       // ɦ
    case 0x0272: near = "n"; break;       // ɲ
    case 0x028E: near = "l"; break;       // ʎ
    case 0x0263: near = "g"; break;       // ɣ
    case 0x03C7: near = "h"; break;       // χ
    case 0x0255: near = "\xA7"; break;    // ɕ
    case 0x0291: near = "\xAA"; break;    // ʑ
    default: break;
  }
  if (!near) {
    // A Latin vowel or consonant with a diacritic: its base letter.
    bool changed = false;
    const std::string base = cp1251::from_utf16_nearest(std::u16string_view(&c, 1), &changed);
    if (changed && base.size() == 1 && ((base[0] >= 'a' && base[0] <= 'z') || (base[0] >= 'A' && base[0] <= 'Z'))) {
      out += base;
      nearest = true;
      return true;
    }
    return false;
  }
  out += near;
  nearest = true;
  return true;
}

struct Transcription {
  std::string text;  // "[...]" or empty
  bool unshown = false;
  bool nearest = false;
  bool bracketed = false;
};

Transcription transcription(std::string_view segment) {
  Transcription t;
  std::string s = trim(segment);
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
    s = trim(std::string_view(s).substr(1, s.size() - 2));
    t.bracketed = true;
  }
  std::string out;
  for (char16_t c : utf8_to_utf16(s))
    if (!ipa_unit(c, out, t.nearest)) {
      t.unshown = true;
      return t;
    }
  out = trim(out);
  if (!out.empty()) t.text = "[" + out + "]";
  return t;
}

// The transcriptions between slashes of a headword line's rest: "/a/",
// "//a//", "/[a]/", in order.
std::vector<std::string_view> slash_segments(std::string_view area) {
  std::vector<std::string_view> out;
  size_t i = area.find('/');
  while (i != std::string_view::npos) {
    const size_t a = area.find_first_not_of('/', i);
    if (a == std::string_view::npos) break;
    const size_t b = area.find('/', a);
    if (b == std::string_view::npos) break;
    out.push_back(area.substr(a, b - a));
    const size_t after = area.find_first_not_of('/', b);
    if (after == std::string_view::npos) break;
    i = area.find('/', after);
  }
  return out;
}

// ------------------------------------------------------------ text

// Bulgarian or English text to 1251: stressed и у ъ ю я to their
// substitutes, other accents dropped, Latin letters 1251 lacks to their
// nearest letters, anything else missing to '?'.
std::string text_1251(std::string_view utf8) {
  const std::u16string w = utf8_to_utf16(utf8);
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    const char16_t c = w[i];
    if (c == 0x0301 || c == 0x0300) continue;
    if (i + 1 < w.size() && (w[i + 1] == 0x0301 || w[i + 1] == 0x0300)) {
      switch (c) {
        case u'и': out += '\x9F'; continue;
        case u'у': out += '\xA2'; continue;
        case u'ъ': out += '\x9A'; continue;
        case u'ю': out += '\x9C'; continue;
        case u'я': out += '\xAE'; continue;
        default: break;
      }
    }
    out += cp1251::from_utf16_nearest(std::u16string_view(&c, 1));
  }
  return out;
}

// A headword's letters for comparing it with the index's form: nearest
// 1251 letters, lower case, punctuation dropped, blanks joined into one.
std::string comparable(std::string_view utf8) {
  const std::string s = cp1251::to_lower(cp1251::from_utf8_nearest(utf8));
  std::string out;
  bool gap = false;
  for (char ch : s) {
    const uint8_t c = uint8_t(ch);
    if (ch == ' ') {
      gap = !out.empty();
      continue;
    }
    const bool letter = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c >= 0xC0 || ch == cp1251::kUnmappable ||
                        cp1251::is_lower(ch);
    if (!letter) continue;
    if (gap) out += ' ';
    gap = false;
    out += ch;
  }
  return out;
}

// ------------------------------------------------------------ entries

struct Sense {
  std::string translation;
  std::vector<std::string> glosses;
};

struct Parsed {
  std::string transcription;
  std::string pos;
  std::string senses;  // "# t (g) # t (g)" or "t (g)"
};

// "N. text": the text after the number; false for other lines.
bool numbered(std::string_view line, std::string& text) {
  size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return false;
  text = trim(line.substr(i + 2));
  return true;
}

// A sense number at the end of a line ("аборт 2.", " 3." alone): the text
// before it, and true when the number starts a further sense: 2 after
// text, or the number that follows the last one taken.
bool number_at_end(std::string_view line, int expected, std::string& before, int& number) {
  if (line.size() < 2 || line.back() != '.') return false;
  size_t i = line.size() - 1;
  while (i > 0 && line[i - 1] >= '0' && line[i - 1] <= '9') --i;
  const size_t digits = line.size() - 1 - i;
  if (digits == 0 || digits > 4 || (i > 0 && line[i - 1] != ' ')) return false;
  number = std::stoi(std::string(line.substr(i, digits)));
  before = trim(line.substr(0, i));
  return (!before.empty() && number == 2) || (expected > 0 && number == expected);
}

Parsed parse_entry(std::string_view rest, const std::vector<std::string_view>& lines, Counts& counts) {
  Parsed p;
  const size_t lt = rest.rfind('<');
  if (lt != std::string_view::npos) {
    const size_t gt = rest.find('>', lt);
    if (gt != std::string_view::npos) p.pos = trim(text_1251(rest.substr(lt + 1, gt - lt - 1)));
  }
  bool first_unshown = false, any_unshown = false;
  const std::vector<std::string_view> segments = slash_segments(rest.substr(0, rest.find('<')));
  for (size_t k = 0; k < segments.size(); ++k) {
    const Transcription t = transcription(segments[k]);
    if (t.unshown) {
      any_unshown = true;
      if (k == 0) first_unshown = true;
      continue;
    }
    if (t.text.empty()) continue;
    p.transcription = t.text;
    counts.transcriptions_nearest += t.nearest;
    counts.transcriptions_bracketed += t.bracketed;
    counts.transcriptions_later += first_unshown;
    break;
  }
  if (p.transcription.empty() && any_unshown) ++counts.transcriptions_dropped;

  std::vector<Sense> senses;
  int expected = 0;
  bool split = false;
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::string line = trim(lines[k]);
    if (line.empty()) continue;
    std::string text = line;
    const bool starts = numbered(line, text);
    if (starts) expected = 0;
    std::string before;
    int number = 0;
    const bool further = number_at_end(text, expected, before, number);
    if (further) text = before;
    if (starts || senses.empty()) {
      senses.push_back({text, {}});
    } else if (!text.empty()) {
      senses.back().glosses.push_back(text);
    }
    if (further) {
      senses.push_back({});
      expected = number + 1;
      split = true;
    }
  }
  counts.senses_at_line_end += split;
  std::vector<std::string> shown;
  for (const Sense& s : senses) {
    std::string one = text_1251(s.translation);
    if (!s.glosses.empty()) {
      std::string g;
      for (const std::string& x : s.glosses) g += (g.empty() ? "" : "; ") + text_1251(x);
      one += (one.empty() ? "(" : " (") + g + ")";
    }
    if (!one.empty()) shown.push_back(one);
  }
  for (const std::string& one : shown) {
    if (shown.size() > 1) p.senses += p.senses.empty() ? "# " : " # ";
    p.senses += one;
  }
  return p;
}

// The key of a headword: blanks as '_'.
std::string key_of(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

int capitals(std::string_view key) {
  return int(std::count_if(key.begin(), key.end(), [](char c) { return cp1251::is_upper(c); }));
}

struct Group {
  std::string key;  // the spelling shown
  std::set<std::string> spellings;
  std::vector<Parsed> entries;
};

// The entries gathered by key (in lower case), and the keys counted apart.
struct Grouping {
  std::map<std::string, Group> groups;  // by the key in lower case
  std::set<std::string> nearest_keys, typed_keys, spelt_keys;
  void add(const std::string& key, const Parsed& p) {
    Group& g = groups[cp1251::to_lower(key)];
    if (g.key.empty() || capitals(key) < capitals(g.key)) g.key = key;
    g.spellings.insert(key);
    g.entries.push_back(p);
  }
};

// One line of the index (number n, 1-based), its entry read from the data:
// refused with its reason, or added under its key (and under the typed
// spelling of a headword whose letters 1251 lacks).
void read_index_line(std::string_view line, size_t n, std::string_view dict, Result& r, Grouping& grouping) {
  Counts& counts = r.counts;
  auto refuse = [&](long& counter, const std::string& why) {
    ++counter;
    r.refused.push_back("index line " + std::to_string(n) + ": " + why);
  };
  const std::vector<std::string_view> f = split(line, '\t');
  if (f.size() >= 1 && f[0].substr(0, 10) == "00database") return;
  if (f.size() < 3) return refuse(counts.refused_index_lines, "fewer than three fields");
  const long off = base64_number(f[1]), len = base64_number(f[2]);
  if (off < 0 || len <= 0 || size_t(off) > dict.size() || size_t(len) > dict.size() - size_t(off))
    return refuse(counts.refused_index_lines, "offset or length not in the data");
  ++counts.entries;
  std::string body(dict.substr(size_t(off), size_t(len)));

  // The headword as the entry's first line spells it, when that line
  // holds the index's headword; else the index's.
  const std::string_view first = std::string_view(body).substr(0, body.find('\n'));
  size_t end = std::min(first.find(" /"), first.find(" <"));
  std::string head = trim(first.substr(0, end));
  const std::string index_head(f[0]);
  if (head.empty() || comparable(head) != comparable(index_head)) {
    head = index_head;
    end = 0;
    ++counts.index_spelling;
  }
  if (std::any_of(head.begin(), head.end(), control))
    return refuse(counts.refused_headwords, "a control byte in the headword");
  bool changed = false;
  const std::string key = key_of(cp1251::from_utf8_nearest(head, &changed));
  if (key.empty() || key[0] == '/')
    return refuse(counts.refused_headwords, key.empty() ? "an empty headword" : "a headword beginning with '/'");

  // Control bytes of the text become blanks.
  bool controls = false;
  for (char& c : body)
    if (control(c) && c != '\n') {
      controls |= c != '\r' && c != '\t';
      c = ' ';
    }
  counts.control_bytes += controls;
  const std::vector<std::string_view> lines = split(body, '\n');
  const std::string_view rest = end == 0 || end > lines.front().size() ? std::string_view()
                                                                      : lines.front().substr(end);
  const Parsed p = parse_entry(rest, lines, counts);

  if (std::count(key.begin(), key.end(), cp1251::kUnmappable) > std::count(head.begin(), head.end(), '?'))
    ++counts.unmappable_letters;
  const std::string lower = cp1251::to_lower(key);
  if (changed) {
    grouping.nearest_keys.insert(lower);
    const std::string typed = key_of(cp1251::from_utf8(head));
    if (cp1251::to_lower(typed) != lower) {
      grouping.typed_keys.insert(cp1251::to_lower(typed));
      grouping.add(typed, p);
    }
  }
  if (key != key_of(cp1251::from_utf8_nearest(index_head))) grouping.spelt_keys.insert(lower);
  grouping.add(key, p);
}

// One row per group: the first transcription, then each entry's part of
// speech and senses ("@ " before each when there are several).
void rows_of_groups(const Grouping& grouping, Result& r) {
  for (const auto& [lower, g] : grouping.groups) {
    if (g.spellings.size() > 1) ++r.counts.case_merged;
    std::string value;
    for (const Parsed& p : g.entries)
      if (!p.transcription.empty()) {
        value = p.transcription;
        break;
      }
    for (const Parsed& p : g.entries) {
      std::string part = g.entries.size() > 1 ? "@ " : "";
      if (!p.pos.empty()) part += p.pos + " ";
      part += p.senses;
      part = trim(part);
      if (part.empty()) continue;
      if (!value.empty()) value += ' ';
      value += part;
    }
    r.rows.push_back({g.key, trim(value)});
  }
  std::sort(r.rows.begin(), r.rows.end(), [](const Row& a, const Row& b) { return cp1251::icmp(a.key, b.key) < 0; });
}

}  // namespace

long base64_number(std::string_view s) {
  static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (s.empty()) return -1;
  long v = 0;
  for (char c : s) {
    const size_t d = kDigits.find(c);
    if (d == std::string_view::npos || v > (kMaxNumber - long(d)) / 64) return -1;
    v = v * 64 + long(d);
  }
  return v;
}

Result convert(std::string_view index, std::string_view dict) {
  Result r;
  Grouping grouping;
  const std::vector<std::string_view> index_lines = split(index, '\n');
  for (size_t n = 0; n < index_lines.size(); ++n) {
    std::string_view line = index_lines[n];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) read_index_line(line, n + 1, dict, r, grouping);
  }
  r.counts.nearest_letters = long(grouping.nearest_keys.size());
  r.counts.typed_form_rows = long(grouping.typed_keys.size());
  r.counts.spelt_as_entry = long(grouping.spelt_keys.size());
  rows_of_groups(grouping, r);
  r.counts.rows = long(r.rows.size());
  return r;
}

std::string list_text(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& row : rows) {
    out += row.key;
    if (!row.value.empty()) out += ' ' + row.value;
    out += "\r\n";
  }
  return out;
}

std::string summary(const Counts& c) {
  std::string out;
  auto line = [&](long n, const char* what) {
    if (n) out += "  " + std::to_string(n) + " " + what + "\n";
  };
  out += std::to_string(c.entries) + " entries read, " + std::to_string(c.rows) + " headwords written\n";
  line(c.spelt_as_entry, "headwords spelt as their entry writes them (the index has them lower-cased, without punctuation)");
  line(c.index_spelling, "entries whose first line lacks the index's headword (the index's spelling kept)");
  line(c.nearest_letters, "headwords with letters Windows-1251 lacks, stored with the nearest letters");
  line(c.typed_form_rows, "of them also kept under the form a typed word takes ('?' for each such letter)");
  line(c.unmappable_letters, "headwords with letters that have no 1251 form, kept as '?' (the form a typed word takes)");
  line(c.case_merged, "headwords spelt apart only by case, joined under one key");
  line(c.senses_at_line_end, "entries with senses numbered at a line end, split into senses");
  line(c.transcriptions_nearest, "transcriptions with a sign shown by its nearest letter");
  line(c.transcriptions_later, "entries whose first transcription has a sign without substitute: a later one taken");
  line(c.transcriptions_dropped, "entries without a transcription: none of theirs could be shown");
  line(c.transcriptions_bracketed, "transcriptions written in brackets inside the slashes (brackets removed)");
  line(c.control_bytes, "entries whose text held control bytes (made blanks)");
  line(c.refused_index_lines, "index lines refused (too few fields, bad numbers or outside the data)");
  line(c.refused_headwords, "headwords refused (a control byte, a leading '/', or empty)");
  return out;
}

}  // namespace wb::dictd
