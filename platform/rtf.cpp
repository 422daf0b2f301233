/*
 * Converts between RTF bytes and a Document of UTF-16 text with format runs. Reading is one
 * forward pass: parse() walks the bytes over a stack of group states, control() cuts out control
 * words and escapes, apply_word() routes each word by the group's destination, and the characters
 * that count as text end in unit(), which extends text and runs together. Format, font and
 * fallback length belong to a group; the font and colour tables, the pending fallback count and
 * the output are shared by all groups. write() goes over the runs and emits format changes between
 * them, and stream_in() loads a read result into a pane.
 */
#include "platform/rtf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "text/cp1251.h"

namespace wb::platform::rtf {
namespace {

// --- code pages -------------------------------------------------------------

// Windows-1252 0x80-0x9F; the rest of it is Latin-1.
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Any code page other than 1251 is decoded as Windows-1252: 0x93 takes entry 0x13 of the table and
// gives U+201C, while a byte from 0xA0 up is its own code point.
char16_t decode_byte(unsigned char b, int code_page) {
  if (b < 0x80) return b;
  if (code_page == 1251) return cp1251::to_utf16(std::string_view(reinterpret_cast<const char*>(&b), 1))[0];
  if (b < 0xA0) return k1252High[b - 0x80];
  return b;
}

// A font's charset can overrule the document's code page: 204 gives 1251 even after \ansicpg1252.
// A charset not listed here keeps the fallback.
int code_page_of_charset(int charset, int fallback) {
  switch (charset) {
    case 204:
      return 1251;
    case 0:
    case 1:
      return fallback == 1251 ? 1252 : fallback;  // ANSI fonts: Western unless told otherwise
    default:
      return fallback;
  }
}

// --- reader -----------------------------------------------------------------

enum class Dest { Text, Skip, FontTable, ColorTable };

// Copied from the enclosing group at '{' and dropped at '}', so whatever a group changes here ends
// with the group.
struct State {
  Dest dest = Dest::Text;
  PaneCharFmt fmt;
  int uc = 1;     // fallback characters after \uN
  int font = -1;  // current font (\fN)
};

// ASCII only and independent of the locale, since control words are plain ASCII letters; bytes
// from 0x80 up end a word.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Gives -1 for anything that is no hex digit, which is how control() recognises a bad escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Destinations whose content is not text of the document.
bool skipped_destination(std::string_view w) {
  // Compared as whole words, so "header" does not cover "headerl": each form needs its own entry.
  static constexpr std::string_view kSkip[] = {
      "stylesheet", "info",       "pict",          "object",     "header",        "headerl",
      "headerr",    "headerf",    "footer",        "footerl",    "footerr",       "footerf",
      "footnote",   "annotation", "atnid",         "atnauthor",  "fldinst",       "listtable",
      "listoverridetable",        "revtbl",        "rsidtbl",    "generator",     "xmlnstbl",
      "themedata",  "colorschememapping",          "latentstyles", "datastore",   "mmathPr",
      "nonshppict", "shpinst",    "filetbl",       "pgdsctbl",   "userprops",     "docvar",
      "bkmkstart",  "bkmkend",    "template",      "panose",     "falt",          "objdata",
      "comment",    "author",     "operator",      "title",      "subject",       "keywords",
      "doccomm",    "company",    "category",      "creatim",    "revtim",        "printim",
      "buptim",     "wgrffmtfilter", "fchars",     "lchars",     "pnseclvl",      "pntext",
      "listtext",   "protusertbl", "ftnsep",       "ftnsepc",    "ftncn",         "aftnsep",
      "aftnsepc",   "aftncn",     "txe",           "picprop",    "blipuid"};
  return std::find(std::begin(kSkip), std::end(kSkip), w) != std::end(kSkip);
}

// Good for one run() over one input: the results are moved out of the members at the end. The
// input is held as a view, so its bytes must outlive the Reader.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  ReadResult run() {
    ReadResult r;
    // Leading blanks and line breaks are tolerated. parse() gets an index into the whole input, so
    // byte positions in errors count from its very start.
    size_t start = in_.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || !looks_like_rtf(in_.substr(start))) {
      fail("no RTF header");
    } else {
      parse(start);
    }
    // The last paragraph mark closes the document's final paragraph, which
    // every pane has anyway: it is not a break of its own.
    if (last_was_par_ && !text_.empty() && text_.back() == u'\r') {
      text_.pop_back();
      // The run shrinks with the text so that the runs still cover it exactly; a run that held
      // nothing but the mark is removed rather than left empty.
      if (--runs_.back().length == 0) runs_.pop_back();
    }
    r.doc.text = std::move(text_);
    r.doc.runs = std::move(runs_);
    // Must come before error_ is moved from on the next line.
    r.complete = error_.empty();
    r.error = std::move(error_);
    return r;
  }

 private:
  // The first failure is kept, as later ones tend to follow from it.
  void fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  State& st() { return stack_.back(); }

  void parse(size_t i) {
    const size_t n = in_.size();
    bool seen_root = false;
    while (i < n) {
      char c = in_[i];
      if (c == '{') {
        ++i;
        // Beyond the limit a group is only counted, which bounds the stack. The '}' branch takes
        // from this count first, so closing braces still pair with the right groups.
        if (stack_.size() >= kMaxDepth) {
          ++overflow_;
          continue;
        }
        bool root = stack_.empty();
        stack_.push_back(root ? State{} : st());
        seen_root = true;
        // Some writers leave out the backslash of the header word.
        if (root && in_.substr(i, 3) == "rtf") {
          i += 3;
          while (i < n && is_digit(in_[i])) ++i;
          if (i < n && in_[i] == ' ') ++i;
        }
        pending_skip_ = 0;
        // Caught before the destination word itself is read, so a group such as {\*\foo ...} is
        // skipped even though its word is in no list here.
        if (i + 1 < n && in_[i] == '\\' && in_[i + 1] == '*') {
          st().dest = Dest::Skip;
          i += 2;
        }
        continue;
      }
      if (c == '}') {
        ++i;
        pending_skip_ = 0;
        if (overflow_ > 0) {
          --overflow_;
          continue;
        }
        if (stack_.empty()) {
          fail("unbalanced '}' at byte " + std::to_string(i - 1));
          return;
        }
        stack_.pop_back();
        if (stack_.empty()) return;  // the document's group is closed: done
        continue;
      }
      if (stack_.empty()) {  // text before the first group
        ++i;
        continue;
      }
      if (c == '\\') {
        i = control(i + 1);
        continue;
      }
      ++i;
      // Raw line breaks only lay out the RTF source; breaks in the text come from control words,
      // or from a backslash before the line end.
      if (c == '\r' || c == '\n') continue;
      byte(static_cast<unsigned char>(c));
    }
    // Reached only when the input runs out: closing the root group returns from the loop above.
    if (!stack_.empty() || overflow_ > 0 || !seen_root)
      fail("the text ends inside " + std::to_string(stack_.size() + size_t(overflow_)) + " open group(s)");
  }

  // A control word or symbol after the backslash at i-1; returns where parsing goes on.
  size_t control(size_t i) {
    const size_t n = in_.size();
    if (i >= n) {
      fail("the text ends after a backslash");
      return n;
    }
    char c = in_[i];
    if (!is_letter(c)) {
      ++i;
      switch (c) {
        case '\'': {
          // The length test comes first, so that neither digit is read past the end when the input
          // stops after \' or after one digit.
          if (i + 2 > n || hex_value(in_[i]) < 0 || hex_value(in_[i + 1]) < 0) {
            fail("bad \\' escape at byte " + std::to_string(i - 2));
            return std::min(n, i + 2);
          }
          unsigned char b = static_cast<unsigned char>(hex_value(in_[i]) * 16 + hex_value(in_[i + 1]));
          byte(b);
          return i + 2;
        }
        case '\\':
        case '{':
        case '}':
          byte(static_cast<unsigned char>(c));
          return i;
        case '~':
          unit(0x00A0);
          return i;
        case '_':
          unit(u'-');
          return i;
        case '-':  // optional hyphen: not shown
          return i;
        case '\r':
        case '\n':
          unit(u'\r');
          return i;
        // Serves a \* that does not directly follow its brace, for example after a line break; the
        // usual place is handled in parse().
        case '*':
          st().dest = Dest::Skip;
          return i;
        default:
          return i;
      }
    }
    size_t w0 = i;
    while (i < n && is_letter(in_[i]) && i - w0 < 32) ++i;
    std::string_view word = in_.substr(w0, i - w0);
    while (i < n && is_letter(in_[i])) ++i;  // an absurdly long word: the rest is dropped
    bool has_param = false, negative = false;
    long long param = 0;
    // A minus belongs to the parameter only when a digit follows. In "\b-x" it stays in the input
    // and is read as text.
    if (i < n && in_[i] == '-' && i + 1 < n && is_digit(in_[i + 1])) {
      negative = true;
      ++i;
    }
    size_t d0 = i;
    while (i < n && is_digit(in_[i])) {
      // Ten digits at most enter the value, which keeps it far from overflowing a long long;
      // further digits are consumed but ignored.
      if (i - d0 < 10) param = param * 10 + (in_[i] - '0');
      has_param = true;
      ++i;
    }
    if (negative) param = -param;
    if (i >= n) {  // a control word needs a delimiter: this one was cut off
      fail("the text ends inside a control word");
      return n;
    }
    // One blank ends the word and is part of it. A second blank is text, so "\b  x" gives " x".
    if (in_[i] == ' ') ++i;
    // Handled before the destination is looked at, because skipped groups such as pictures hold
    // binary data too, and a brace byte inside it would upset the group stack. A missing or
    // negative length counts as zero.
    if (word == "bin") {  // binary data: skipped whole, never past the end
      size_t len = has_param && param > 0 ? size_t(param) : 0;
      if (len > n - i) {
        fail("\\bin data runs past the end");
        return n;
      }
      return i + len;
    }
    apply_word(word, has_param, long(param));
    return i;
  }

  void apply_word(std::string_view w, bool has_param, long param) {
    State& s = st();
    if (pending_skip_ > 0 && s.dest == Dest::Text) {  // a fallback written as a control word
      --pending_skip_;
      return;
    }
    // Skip is final for its group: no word is examined any more, and nested groups inherit it, so
    // text resumes only after the closing brace.
    if (s.dest == Dest::Skip || destination_word(s, w, has_param, param)) return;
    if (s.dest == Dest::FontTable) {
      // The entry's \fN has to come before its \fcharset: {\f1\fcharset204 Arial;} stores 204
      // under font 1. The number is kept in the entry's group state, and the font's name is
      // dropped by byte().
      if (w == "f" && has_param) {
        s.font = int(param);
      } else if (w == "fcharset" && has_param && s.font >= 0) {
        font_charset_[s.font] = int(param);
      }
      return;
    }
    if (s.dest == Dest::ColorTable) {
      if (w == "red" || w == "green" || w == "blue") {
        colour_open_ = true;
        // Components are limited to a byte and placed as COLORREF has them, red lowest:
        // \red255\green128\blue0 gives 0x0080FF. byte() files the colour when the ';' arrives.
        unsigned v = unsigned(std::clamp(param, 0L, 255L));
        int shift = w == "red" ? 0 : w == "green" ? 8 : 16;
        colour_value_ = (colour_value_ & ~(0xFFu << shift)) | (v << shift);
      }
      return;
    }
    if (!text_word(s, w, has_param, param)) format_word(s, w, has_param, param);
  }

  // A word that opens a destination (the font and colour tables, one
  // skipped whole) or names the code page; true when it was one.
  bool destination_word(State& s, std::string_view w, bool has_param, long param) {
    if (w == "fonttbl") {
      s.dest = Dest::FontTable;
    } else if (w == "colortbl") {
      s.dest = Dest::ColorTable;
      // A further colour table replaces the earlier one, so its indexes start at 0 again.
      colours_.clear();
      colour_open_ = false;
    } else if (skipped_destination(w)) {
      s.dest = Dest::Skip;
    } else if (w == "ansicpg" && has_param) {
      default_cp_ = int(param);
    } else {
      return false;
    }
    return true;
  }

  // A word that stands for text (a break, a tab, a character); true when
  // it was one.
  bool text_word(State& s, std::string_view w, bool has_param, long param) {
    if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row") {
      unit(u'\r');
      // Set after unit(), which clears the flag for every unit it appends. In other destinations
      // unit() appends nothing, so the flag is cleared there.
      last_was_par_ = s.dest == Dest::Text;
    } else if (w == "tab" || w == "cell") {
      unit(u'\t');
    } else if (w == "u" && has_param) {
      unit(char16_t(param < 0 ? param + 65536 : param));
      // The next s.uc bytes, escapes or control words stand in for this character and are dropped
      // by byte() and apply_word().
      pending_skip_ = s.uc;
    } else if (w == "uc" && has_param) {
      s.uc = int(std::clamp(param, 0L, 16L));
    } else if (w == "emdash") {
      unit(0x2014);
    } else if (w == "endash") {
      unit(0x2013);
    } else if (w == "bullet") {
      unit(0x2022);
    } else if (w == "lquote") {
      unit(0x2018);
    } else if (w == "rquote") {
      unit(0x2019);
    } else if (w == "ldblquote") {
      unit(0x201C);
    } else if (w == "rdblquote") {
      unit(0x201D);
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      unit(u' ');
    } else {
      return false;
    }
    return true;
  }

  // A word of the character format: font, weight, underline, colour, size,
  // raise.
  void format_word(State& s, std::string_view w, bool has_param, long param) {
    const bool on = !has_param || param != 0;
    PaneCharFmt& f = s.fmt;
    auto effect = [&](std::uint32_t bit, bool value) { f.effects = value ? (f.effects | bit) : (f.effects & ~bit); };
    if (w == "f" && has_param) {
      s.font = int(param);
    } else if (w == "plain") {
      // Resets the format but leaves s.font alone, so the bytes that follow are still decoded with
      // the same font's charset.
      f = PaneCharFmt{};
    } else if (w == "b") {
      effect(CFE_BOLD, on);
    } else if (w == "i") {
      effect(CFE_ITALIC, on);
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" ||
               w == "ulwave") {
      effect(CFE_UNDERLINE, on);
    } else if (w == "ulnone") {
      effect(CFE_UNDERLINE, false);
    } else if (w == "strike") {
      effect(CFE_STRIKEOUT, on);
    } else if (w == "protect") {
      effect(CFE_PROTECTED, on);
    } else if (w == "cf") {
      long k = has_param ? param : 0;
      // Index 0, an index past the table and an entry without components all fall back to the
      // automatic colour.
      if (k > 0 && size_t(k) < colours_.size() && colours_[size_t(k)]) {
        f.color = *colours_[size_t(k)];
        f.effects &= ~CFE_AUTOCOLOR;
      } else {
        f.color = 0;
        f.effects |= CFE_AUTOCOLOR;
      }
    } else if (w == "fs" && has_param) {
      // \fs counts half-points and height is in twips, ten to a half-point: \fs24 is 12 points and
      // gives 240.
      f.height = param > 0 ? param * 10 : 0;  // no size of zero or below: the default
    } else if (w == "up") {
      f.offset = (has_param ? param : 6) * 10;
    } else if (w == "dn") {
      f.offset = -(has_param ? param : 6) * 10;
    } else if (w == "nosupersub") {
      f.offset = 0;
    }
  }

  void byte(unsigned char b) {
    State& s = st();
    if (s.dest == Dest::ColorTable) {
      if (b == ';') {
        // Each ';' closes one entry. One with no component before it, like the usual first, is
        // stored as nullopt but still takes an index, so later \cfN numbers stay right.
        colours_.push_back(colour_open_ ? std::optional<COLORREF>(colour_value_) : std::nullopt);
        colour_open_ = false;
        colour_value_ = 0;
      }
      return;
    }
    if (s.dest != Dest::Text) return;
    if (pending_skip_ > 0) {
      --pending_skip_;
      return;
    }
    unit(decode_byte(b, code_page()));
  }

  // Uses the current font's charset if the font table gave one. Before any \fN, or for an unlisted
  // font, the document's code page applies.
  int code_page() const {
    const State& s = stack_.back();
    if (s.font >= 0) {
      auto it = font_charset_.find(s.font);
      if (it != font_charset_.end()) return code_page_of_charset(it->second, default_cp_);
    }
    return default_cp_;
  }

  // The one place where text grows. The last run is extended if the format is the same, otherwise
  // a new run starts at the old text size, so runs stay gapless, in order and different from their
  // neighbours.
  void unit(char16_t u) {
    State& s = st();
    if (s.dest != Dest::Text) return;
    if (u == u'\n') u = u'\r';
    if (u == 0) u = u' ';  // a NUL in a pane ends every 8-bit copy of its text
    last_was_par_ = false;
    CharFormat f = s.fmt.to_char_format();
    if (!runs_.empty() && runs_.back().format == f)
      ++runs_.back().length;
    else
      runs_.push_back({long(text_.size()), 1, f});
    text_ += u;
  }

  static constexpr size_t kMaxDepth = 4096;
  std::string_view in_;
  std::vector<State> stack_;
  long overflow_ = 0;  // groups nested deeper than kMaxDepth, skipped
  int pending_skip_ = 0;
  int default_cp_ = 1251;  // the system's ANSI code page
  std::map<int, int> font_charset_;
  std::vector<std::optional<COLORREF>> colours_;
  bool colour_open_ = false;
  COLORREF colour_value_ = 0;
  std::u16string text_;
  std::vector<FormatRun> runs_;
  std::string error_;
  bool last_was_par_ = false;  // the last unit came from \par and friends
};

// --- writer -----------------------------------------------------------------

void put_number(std::string& out, long v) { out += std::to_string(v); }

// Indexes the converted bytes by text position, so it relies on from_utf16 giving exactly one byte
// per UTF-16 unit.
void put_text(std::string& out, std::u16string_view text) {
  std::string bytes = cp1251::from_utf16(text);
  for (size_t k = 0; k < text.size(); ++k) {
    char16_t u = text[k];
    if (u == u'\r') {
      out += "\\par\r\n";
    } else if (u == 0) {
      out += ' ';  // read back as a blank, so write it as one
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += char(u);
    } else if (u >= 0x20 && u < 0x7F) {
      out += char(u);
    } else if (u < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\'";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else if (bytes[k] != cp1251::kUnmappable) {
      static const char hex[] = "0123456789abcdef";
      unsigned char b = static_cast<unsigned char>(bytes[k]);
      out += "\\'";
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += "\\u";
      put_number(out, u > 32767 ? long(u) - 65536 : long(u));
      out += '?';
    }
  }
}

}  // namespace

bool looks_like_rtf(std::string_view bytes) {
  return bytes.substr(0, 5) == "{\\rtf" || bytes.substr(0, 4) == "{rtf";
}

ReadResult read(std::string_view bytes) { return Reader(bytes).run(); }

// Only text covered by runs is written. cur holds the format the reader will have at this point of
// the output, and each run is written as the difference from it.
std::string write(const Document& doc) {
  // The colour table: entry 0 is the window's colour.
  std::vector<COLORREF> colours;
  for (const FormatRun& r : doc.runs)
    if (!(r.format.effects & CFE_AUTOCOLOR) &&
        std::find(colours.begin(), colours.end(), r.format.color) == colours.end())
      colours.push_back(r.format.color);
  std::string out;
  out.reserve(doc.text.size() * 2 + 256 + doc.runs.size() * 16);
  // The code page and the font's charset 204 both mean 1251, matching the \'xx bytes that
  // put_text() produces.
  out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1026{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n";
  // The lone ';' is the empty entry 0, which is why colour_index() adds one to a position in
  // colours.
  out += "{\\colortbl ;";
  for (COLORREF c : colours) {
    out += "\\red";
    put_number(out, long(c & 0xFF));
    out += "\\green";
    put_number(out, long((c >> 8) & 0xFF));
    out += "\\blue";
    put_number(out, long((c >> 16) & 0xFF));
    out += ';';
  }
  out += "}\r\n\\viewkind4\\uc1\\pard\\f0 ";
  PaneCharFmt cur;
  auto fmt_of = [](const CharFormat& f) {
    PaneCharFmt p;
    p.effects = f.effects;
    p.color = f.color;
    p.height = f.height > 0 ? f.height : 0;  // zero or below: the default size
    p.offset = f.offset;
    return p;
  };
  auto colour_index = [&](const PaneCharFmt& f) -> long {
    if (f.effects & CFE_AUTOCOLOR) return 0;
    return long(std::find(colours.begin(), colours.end(), f.color) - colours.begin()) + 1;
  };
  // Writes only what has to be switched on or set to a new value; whatever must be switched off is
  // left to the \plain path below.
  auto put_on = [&](const PaneCharFmt& f, const PaneCharFmt& from) {
    if ((f.effects & CFE_BOLD) && !(from.effects & CFE_BOLD)) out += "\\b";
    if ((f.effects & CFE_ITALIC) && !(from.effects & CFE_ITALIC)) out += "\\i";
    if ((f.effects & CFE_UNDERLINE) && !(from.effects & CFE_UNDERLINE)) out += "\\ul";
    if ((f.effects & CFE_STRIKEOUT) && !(from.effects & CFE_STRIKEOUT)) out += "\\strike";
    if ((f.effects & CFE_PROTECTED) && !(from.effects & CFE_PROTECTED)) out += "\\protect";
    if (colour_index(f) != colour_index(from)) {
      out += "\\cf";
      put_number(out, colour_index(f));
    }
    if (f.height != from.height && f.height > 0) {
      out += "\\fs";
      put_number(out, f.height / 10);
    }
    if (f.offset != from.offset && f.offset != 0) {
      out += f.offset > 0 ? "\\up" : "\\dn";
      put_number(out, (f.offset > 0 ? f.offset : -f.offset) / 10);
    }
  };
  for (const FormatRun& r : doc.runs) {
    PaneCharFmt f = fmt_of(r.format);
    size_t before = out.size();
    // Any attribute that ends forces a reset, after which the whole format is written again: from
    // bold italic to italic gives \plain\f0\i.
    bool turned_off = (cur.effects & ~f.effects & kEffectBits) != 0 || (f.height == 0 && cur.height != 0) ||
                      (f.offset == 0 && cur.offset != 0);
    if (turned_off) {
      out += "\\plain\\f0";
      put_on(f, PaneCharFmt{});
    } else {
      put_on(f, cur);
    }
    // The blank ends the last control word. Without it a run starting with "5" after \fs24 would
    // be read as \fs245.
    if (out.size() != before) out += ' ';
    cur = f;
    // Runs reaching outside the text are cut to it, which keeps substr() from throwing.
    long a = std::clamp(r.start, 0L, long(doc.text.size()));
    long z = std::clamp(r.start + r.length, a, long(doc.text.size()));
    put_text(out, std::u16string_view(doc.text).substr(size_t(a), size_t(z - a)));
  }
  // The reader drops this closing \par again, so "a\rb" comes back as "a\rb" without an extra
  // break.
  out += "\\par\r\n}\r\n";
  return out;
}

std::string write(const RichPane& pane) {
  Document doc;
  doc.text = pane.get_text();
  doc.runs = pane.format_runs(0, -1);
  return write(doc);
}

// Malformed input replaces the content as well, with whatever could be read; the caller learns of
// it from the result.
ReadResult stream_in(RichPane& pane, std::string_view bytes) {
  ReadResult r = read(bytes);
  // Events are muted during the many edits below, so that the single notification at the end
  // reports a finished pane.
  std::uint32_t mask = pane.set_event_mask(0);
  pane.set_text(r.doc.text, ST_DEFAULT);
  for (const FormatRun& run : r.doc.runs) {
    pane.set_selection({run.start, run.start + run.length});
    CharFormat f = run.format;
    // Applies every attribute of the run, including those that are off, so nothing of the pane's
    // default format shows through.
    f.mask = kAllCharFormatMask;
    pane.set_char_format(SCF_SELECTION, f);
  }
  pane.set_selection({0, 0});
  pane.empty_undo_buffer();
  // Restored before notify(), so that the caller's own mask is in force again when the change is
  // reported.
  pane.set_event_mask(mask);
  PaneNotification n;
  n.code = EN_CHANGE;
  n.selection = pane.get_selection();
  pane.notify(n);
  return r;
}

}  // namespace wb::platform::rtf
