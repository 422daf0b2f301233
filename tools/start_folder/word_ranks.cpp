/*
 * Turns word sources of several kinds into figures of use per million running words, and these
 * into ranks. Text is counted word by word, an ordered list gets figures by Zipf's law and a JSON
 * list brings its own counts; combine_frequencies joins such tables, inherit_frequencies lends
 * figures to listed forms that have none, and rank_frequencies numbers the result. The lemma
 * functions work on families of forms whose first word is the lemma, as lemma_families builds
 * them. Further functions draw words out of a dictionary list, and unborne_forms weighs the forms
 * of lemmas against text counts. Counts and figures are keyed by lower-case Windows-1251 words,
 * one byte a letter, so word sets compared with them must be too.
 */
#include "tools/start_folder/word_ranks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tools/start_folder/lemma_induction.h"
#include "tools/start_folder/sort_on_cores.h"

namespace wb::start_folder {

namespace {

// The text of one quoted PO string ("..."), escapes undone.
std::string unquote(std::string_view s) {
  // Takes what lies between the first and the last quote, so a keyword or index before the string
  // (msgstr[0]) need not be cut off first. A line with fewer than two quotes gives an empty
  // string.
  std::string out;
  size_t a = s.find('"'), b = s.rfind('"');
  if (a == std::string_view::npos || b <= a) return out;
  for (size_t i = a + 1; i < b; ++i) {
    char c = s[i];
    // The bound is the closing quote, so a backslash right before it is kept as it stands. An
    // escape other than \n and \t gives the character itself, which covers the escaped quote and
    // backslash; a tab becomes a blank.
    if (c == '\\' && i + 1 < b) {
      char e = s[++i];
      out += e == 'n' ? '\n' : e == 't' ? ' ' : e;
    } else {
      out += c;
    }
  }
  return out;
}

// A line shorter than the word simply fails the test, as substr stops at the line's end.
bool starts(std::string_view line, std::string_view word) {
  return line.substr(0, word.size()) == word;
}

// Windows-1251 holds А to я without a gap from 0xC0 to 0xFF. The parameter is unsigned because a
// plain char may be negative there, and the comparison would then fail; hence the casts at the
// calls.
bool cyrillic(uint8_t c) { return c >= 0xC0; }
bool ascii_alnum(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Wider than cyrillic(): Latin letters, digits and the code page's letters below 0xC0 also belong
// to a word. count_words thus sees a mixed word whole and can drop it, instead of counting its
// Cyrillic remainder as a word.
bool word_byte(uint8_t c) {
  return cyrillic(c) || ascii_alnum(c) || cp1251::is_lower(char(c)) || cp1251::is_upper(char(c));
}

// The two counters must rise together: counted_frequencies divides the one by the other.
void add(std::string_view word, WordCounts& into) {
  ++into.counts[cp1251::to_lower(word)];
  ++into.tokens;
}

}  // namespace

// An entry is written only when the next one begins or the text ends, because its msgstr may run
// over several lines or plural forms. The state tells which string a bare quoted line continues.
std::string po_translations(std::string_view po) {
  std::string out, msgid, msgstr;
  enum { none, in_id, in_str } state = none;
  auto finish = [&] {
    // An entry with an empty msgid (the header of a PO file) or without a translation falls out
    // here. Clearing msgstr alone is enough: a second call before the next msgid finds it empty
    // and writes nothing.
    if (!msgid.empty() && !msgstr.empty()) out += msgstr + "\n";
    msgstr.clear();
  };
  size_t pos = 0;
  while (pos < po.size()) {
    size_t end = po.find('\n', pos);
    if (end == std::string_view::npos) end = po.size();
    std::string_view line = po.substr(pos, end - pos);
    pos = end + 1;
    // The blank in "msgid " matters: without it this branch would also catch msgid_plural and take
    // the plural for a new entry.
    if (starts(line, "msgid ")) {
      finish();
      msgid = unquote(line);
      state = in_id;
    } else if (starts(line, "msgid_plural ")) {
      // With no string open, the continuation lines of the plural source text go nowhere instead
      // of into msgid.
      state = none;
    } else if (starts(line, "msgstr")) {
      if (!msgstr.empty()) msgstr += "\n";  // the next plural form
      msgstr += unquote(line);
      state = in_str;
    } else if (starts(line, "\"")) {
      if (state == in_id) msgid += unquote(line);
      else if (state == in_str) msgstr += unquote(line);
    } else {
      state = none;  // comments, msgctxt, blank lines
      // A msgctxt stands before its msgid, so it already belongs to the next entry and closes the
      // one before.
      if (starts(line, "msgctxt")) finish();
    }
  }
  // The last entry has no successor to write it out.
  finish();
  return out;
}

// Cuts the text into runs of word bytes; a hyphen stays in a run only when a word byte follows it
// ("по-добър" is one run). A run with a letter or digit outside the Cyrillic block is dropped
// whole and adds nothing to the tokens. A hyphenated word counts as one when `known` holds it or
// no `known` is given, otherwise its parts count singly.
void count_words(std::string_view text, WordCounts& into,
                 const std::unordered_set<std::string>* known) {
  size_t i = 0;
  while (i < text.size()) {
    if (!word_byte(uint8_t(text[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    bool foreign = false;
    while (j < text.size()) {
      uint8_t c = uint8_t(text[j]);
      if (word_byte(c)) {
        foreign |= !cyrillic(c);
        ++j;
      } else if (c == '-' && j + 1 < text.size() && word_byte(uint8_t(text[j + 1])) && j > i) {
        ++j;
      } else {
        break;
      }
    }
    std::string_view word = text.substr(i, j - i);
    i = j;
    if (foreign) continue;
    if (word.find('-') == std::string_view::npos || !known ||
        known->count(cp1251::to_lower(word))) {
      add(word, into);
      continue;
    }
    // A hyphen was taken only between word bytes, so no part is empty. "а-б" gives а (a = 0, b =
    // 1), then б (a = 2, b = 3), and a = 4 ends the loop.
    for (size_t a = 0; a <= word.size();) {
      size_t b = word.find('-', a);
      if (b == std::string_view::npos) b = word.size();
      add(word.substr(a, b - a), into);
      a = b + 1;
    }
  }
}

// Equal counts share the rank of the first of them and the places they fill are used up: counts 9,
// 7, 7, 3 give ranks 1, 2, 2, 4. Words outside `known` are dropped before the sorting, so they
// leave no gaps. The sorted pointers lead into `counts`, which must stay unchanged meanwhile.
std::unordered_map<std::string, long> rank_words(
    const WordCounts& counts, const std::unordered_set<std::string>& known) {
  std::vector<std::pair<long, const std::string*>> seen;
  for (const auto& [word, n] : counts.counts)
    if (known.count(word)) seen.push_back({n, &word});
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : *a.second < *b.second;
  });
  std::unordered_map<std::string, long> ranks;
  for (size_t k = 0; k < seen.size(); ++k) {
    long rank = k > 0 && seen[k].first == seen[k - 1].first ? ranks[*seen[k - 1].second] : long(k) + 1;
    ranks[*seen[k].second] = rank;
  }
  return ranks;
}

// A word counted 5 times among 2,000,000 tokens gets 2.5. Without tokens the table is empty, which
// also avoids dividing by zero.
Frequencies counted_frequencies(const WordCounts& counts) {
  Frequencies out;
  if (counts.tokens <= 0) return out;
  for (const auto& [word, n] : counts.counts) out[word] = 1e6 * double(n) / double(counts.tokens);
  return out;
}

// For a list that gives an order but no counts, the most used word first: place k gets kZipfTop /
// k, so the fourth word has a quarter of the first one's figure.
Frequencies ordered_frequencies(std::string_view list) {
  Frequencies out;
  long place = 0;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find('\n', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty()) continue;
    // Counted after the test for blank lines, so these do not push the later words down.
    ++place;
    // try_emplace keeps the earlier, higher figure when a word comes again or differs only in
    // case. The repeated line still uses up its place.
    out.try_emplace(cp1251::to_lower(line), kZipfTop / double(place));
  }
  return out;
}

namespace {

// A small reader of the one JSON shape the count lists have.
class JsonCounts {
 public:
  // Only a view is kept, so the text must outlive the reader.
  explicit JsonCounts(std::string_view text) : t_(text) {}

  // Reads an array of flat objects whose "word" and "count" may stand in any order among other
  // keys. It returns at the closing bracket and does not look at what follows. A departure from
  // the shape ends in an exception, so no partial list is returned.
  std::vector<std::pair<std::string, double>> read() {
    std::vector<std::pair<std::string, double>> out;
    expect('[');
    if (peek() == ']') return out;
    for (;;) {
      expect('{');
      std::string word;
      // Marks a count not yet met, so that a count of 0 is still accepted below.
      double count = -1;
      for (;;) {
        const std::string key = string();
        expect(':');
        if (key == "word") word = string();
        else if (key == "count") count = number();
        else skip_value();
        if (peek() == ',') {
          ++i_;
          continue;
        }
        expect('}');
        break;
      }
      if (word.empty() || count < 0) fail("an entry without a word or a count");
      out.emplace_back(std::move(word), count);
      if (peek() == ',') {
        ++i_;
        continue;
      }
      expect(']');
      return out;
    }
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error(std::string("frequency list: ") + what + " at byte " + std::to_string(i_));
  }
  // Skips white space and shows the next byte without taking it. At the end it gives '\0', which
  // is none of the characters asked for, so a text cut short ends in fail() and not in a read past
  // the end.
  char peek() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    return i_ < t_.size() ? t_[i_] : '\0';
  }
  void expect(char c) {
    if (peek() != c) fail((std::string("expected '") + c + "'").c_str());
    ++i_;
  }
  // Takes both quotes itself. Bytes outside escapes are copied as they are, so UTF-8 text passes
  // through unchanged.
  std::string string() {
    expect('"');
    std::string out;
    while (i_ < t_.size() && t_[i_] != '"') {
      char c = t_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= t_.size()) break;
      char e = t_[i_++];
      if (e == 'u') {
        if (i_ + 4 > t_.size()) fail("a cut escape");
        const unsigned v = unsigned(std::stoul(std::string(t_.substr(i_, 4)), nullptr, 16));
        i_ += 4;
        // The value is written as UTF-8 in one, two or three bytes. For 0431 (б) the second case
        // holds: 0xC0 | 0x10 and 0x80 | 0x31 give 0xD0 0xB1.
        if (v < 0x80) {
          out += char(v);
        } else if (v < 0x800) {
          out += char(0xC0 | (v >> 6));
          out += char(0x80 | (v & 0x3F));
        } else {
          out += char(0xE0 | (v >> 12));
          out += char(0x80 | ((v >> 6) & 0x3F));
          out += char(0x80 | (v & 0x3F));
        }
      } else {
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      }
    }
    expect('"');
    return out;
  }
  double number() {
    // Called only to skip white space, so that `from` marks the first character of the number.
    peek();
    const size_t from = i_;
    while (i_ < t_.size() && (std::isdigit(uint8_t(t_[i_])) || t_[i_] == '.' || t_[i_] == 'e' ||
                              t_[i_] == 'E' || t_[i_] == '-' || t_[i_] == '+'))
      ++i_;
    if (i_ == from) fail("expected a number");
    return std::stod(std::string(t_.substr(from, i_ - from)));
  }
  // Passes over the value of a key that is not needed. A string goes through string(), since it
  // may hold a comma or a brace; other plain values end at the next one. Nested values are refused
  // because that simple search would stop inside them.
  void skip_value() {
    const char c = peek();
    if (c == '"') string();
    else if (c == '{' || c == '[') fail("a nested value");
    else
      while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '}') ++i_;
  }

  std::string_view t_;
  size_t i_ = 0;
};

}  // namespace

// Converts the UTF-8 words to lower-case Windows-1251 and scales their counts to a million.
Frequencies json_count_frequencies(std::string_view json) {
  double total = 0;
  std::unordered_map<std::string, double> counts;
  for (auto& [word, n] : JsonCounts(json).read()) {
    // Added before the test below, so dropped entries still count in the whole and the remaining
    // figures stay shares of the full list.
    total += n;
    const std::string w = cp1251::from_utf8(word);
    if (w.empty() || w.find('?') != std::string::npos) continue;
    // Entries that differ only in case meet under one key, and their counts add up.
    counts[cp1251::to_lower(w)] += n;
  }
  Frequencies out;
  if (total <= 0) return out;
  for (const auto& [w, n] : counts) out[w] = 1e6 * n / total;
  return out;
}

namespace {

// The smallest figure a source shows; 0 when it shows none.
double floor_of(const FrequencySource& s) {
  // 0 stands for "none yet", so figures of 0 must be passed over; the same 0 tells callers that
  // the source has no floor.
  double least = 0;
  for (const auto& [w, f] : s.figures)
    if (f > 0 && (least == 0 || f < least)) least = f;
  return least;
}

}  // namespace

// The lowest floor among the general sources. A source of one kind is given 0 here, which the test
// passes over just as it does a general source without figures; with neither left the result is 0.
double general_floor(const std::vector<FrequencySource>& sources) {
  double least = 0;
  for (const FrequencySource& s : sources)
    if (const double f = s.general ? floor_of(s) : 0; f > 0 && (least == 0 || f < least)) least = f;
  return least;
}

// A word's figure is the geometric mean over the sources that show it: 4 and 9 give 6, so one very
// high figure weighs less than in a plain mean. The general sources decide alone as soon as one of
// them shows the word; those of one kind are used only when none does.
Frequencies combine_frequencies(const std::vector<FrequencySource>& sources) {
  std::vector<double> floors;
  for (const FrequencySource& s : sources) floors.push_back(floor_of(s));
  std::unordered_set<std::string> words;
  // Only words with a positive figure somewhere are gathered. Each of them is thus shown at least
  // once, and the division by shown[kind] below never meets 0.
  for (const FrequencySource& s : sources)
    for (const auto& [w, f] : s.figures)
      if (f > 0) words.insert(w);
  Frequencies out;
  out.reserve(words.size());
  for (const std::string& w : words) {
    double logs[2] = {0, 0};  // general sources, sources of one kind
    int shown[2] = {0, 0};
    double bound = 0;  // the lowest floor of the general sources that do not show it
    for (size_t i = 0; i < sources.size(); ++i) {
      const FrequencySource& s = sources[i];
      const auto it = s.figures.find(w);
      const bool shows = it != s.figures.end() && it->second > 0;
      const int kind = s.general ? 0 : 1;
      if (shows) {
        logs[kind] += std::log(it->second);
        ++shown[kind];
      } else if (s.general && floors[i] > 0 && (bound == 0 || floors[i] < bound)) {
        bound = floors[i];
      }
    }
    const int kind = shown[0] ? 0 : 1;
    double v = std::exp(logs[kind] / shown[kind]);
    // A general source that lacks the word is evidence that it is rarer than that source's floor.
    // The formula keeps the result below `bound` while hardly changing small figures: with a bound
    // of 1, 4 becomes 4 / 5 = 0.8 and 0.1 becomes about 0.091.
    if (bound > 0) v /= 1 + v / bound;
    out.emplace(w, v);
  }
  return out;
}

// Lists the best-ranked words, at most `rows` of them, with the combined figure and each source's
// own; "-" marks a source that lacks the word. Words of equal rank stand in byte order, so the
// table does not depend on the hash map's order.
std::string rank_table(const std::string& title, const std::vector<FrequencySource>& sources,
                       const Frequencies& combined, const std::unordered_map<std::string, long>& ranks,
                       size_t rows) {
  std::vector<std::pair<long, const std::string*>> top;
  for (const auto& [w, r] : ranks) top.push_back({r, &w});
  std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  });
  if (top.size() > rows) top.resize(rows);
  auto figure = [](double f) {
    char b[32];
    std::snprintf(b, sizeof b, f >= 100 ? "%.0f" : f >= 10 ? "%.1f" : "%.2f", f);
    return std::string(b);
  };
  std::string out = title + " (figures per million running words)\n rank  word                  combined";
  for (const FrequencySource& s : sources) out += "  " + s.name;
  out += "\n";
  for (const auto& [rank, word] : top) {
    char head[96];
    std::string w = cp1251::to_utf8(*word);
    // Counts the bytes that do not continue a UTF-8 character, thus letters and not bytes.
    // Cyrillic letters take two bytes each, and padding by size would put the columns out of line.
    const size_t letters = size_t(std::count_if(w.begin(), w.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
    w.append(letters < 20 ? 20 - letters : 1, ' ');
    const auto c = combined.find(*word);
    std::snprintf(head, sizeof head, "%5ld  ", rank);
    out += head + w + "  " + figure(c == combined.end() ? 0 : c->second);
    for (const FrequencySource& s : sources) {
      const auto f = s.figures.find(*word);
      out += "  " + (f == s.figures.end() ? std::string("-") : figure(f->second));
    }
    out += "\n";
  }
  return out;
}

// Gives one use per family, in the order of `families`: the sum of its shown forms, where a form
// held by several inflecting lemmas is split among them. It takes three passes, because a split
// needs each lemma's own use, and that needs to be known only after all holders are gathered.
std::vector<double> lemma_uses(const Frequencies& f, const std::vector<std::vector<std::string>>& families,
                               const std::unordered_set<std::string>& known) {
  // The lemmas (first words of families that inflect) holding each shown
  // form. A word's families of two kinds (хиляда the noun and the
  // numeral) are one lemma here; a lemma of one form (the adverb хубаво
  // beside the adjective's neuter) takes nothing from one that inflects.
  auto inflects = [](const std::vector<std::string>& family) { return family.size() > 1; };
  // Each form looked up once: its figure (none when unlisted or not
  // shown) and, for a form of an inflecting family, its holders' number.
  struct Form {
    const double* figure = nullptr;
    uint32_t holders = 0;
  };
  // Marks a form without holders: one not known, without a figure, or of a family with a single
  // form.
  constexpr uint32_t kNone = ~0u;
  std::vector<std::vector<Form>> forms(families.size());
  // The views in this map and in `holders` point into `families`, which must not change during the
  // call.
  std::unordered_map<std::string_view, uint32_t> number;
  std::vector<std::vector<std::string_view>> holders;
  for (size_t i = 0; i < families.size(); ++i) {
    const std::vector<std::string>& family = families[i];
    forms[i].resize(family.size());
    for (size_t j = 0; j < family.size(); ++j) {
      const std::string& w = family[j];
      Form& form = forms[i][j];
      form.holders = kNone;
      if (!known.count(w)) continue;
      const auto it = f.find(w);
      if (it == f.end()) continue;
      form.figure = &it->second;
      if (!inflects(family)) continue;
      const auto [at, fresh] = number.try_emplace(w, uint32_t(holders.size()));
      if (fresh) holders.emplace_back();
      form.holders = at->second;
      std::vector<std::string_view>& h = holders[at->second];
      // Holders are told apart by the lemma's spelling, so two families of one lemma count once
      // and do not make their common form a shared one.
      if (std::find(h.begin(), h.end(), family.front()) == h.end()) h.push_back(family.front());
    }
  }
  auto shared = [&](const Form& form) { return form.holders != kNone && holders[form.holders].size() > 1; };
  // Each lemma's shown forms that are its own.
  std::unordered_map<std::string_view, double> own;
  for (size_t i = 0; i < families.size(); ++i) {
    if (!inflects(families[i])) continue;
    double sum = 0;
    for (const Form& form : forms[i])
      if (form.figure && !shared(form)) sum += *form.figure;
    double& o = own[families[i].front()];
    // Families with the same first word keep the greater sum. Adding them up would count the forms
    // they have in common twice.
    o = std::max(o, sum);
  }
  std::vector<double> out(families.size(), 0.0);
  for (size_t i = 0; i < families.size(); ++i) {
    const std::vector<std::string>& family = families[i];
    double shown = 0;
    for (const Form& form : forms[i]) {
      if (!form.figure) continue;
      // A family of one form takes the form's whole figure, even where inflecting lemmas share the
      // same form out among themselves.
      if (!inflects(family) || !shared(form)) {
        shown += *form.figure;
        continue;
      }
      // A form of several lemmas (дума, the noun and a form of думам) is
      // theirs in the measure of their own forms' use; of lemmas with no
      // shown form of their own, in equal parts.
      const std::vector<std::string_view>& h = holders[form.holders];
      double all = 0;
      for (std::string_view lemma : h) all += own[lemma];
      // With a form of figure 10 and lemmas whose own use is 6 and 2, the first gets 10 * 6 / 8 =
      // 7.5 and the second 2.5. Should both have 0, each gets 5.
      shown += *form.figure * (all > 0 ? own[family.front()] / all : 1.0 / double(h.size()));
    }
    out[i] = shown;
  }
  return out;
}

// Gives known forms without an entry in `f` a share of their lemma's use, spread evenly over the
// family's known forms. Existing figures stay as they are, and words in `unborne` receive nothing.
// Families without use or without a known form are passed over, which also keeps `listed` from
// being a zero divisor.
void inherit_frequencies(Frequencies& f, const std::vector<std::vector<std::string>>& families,
                         const std::unordered_set<std::string>& known, double bound,
                         const std::unordered_set<std::string>* unborne) {
  const std::vector<double> uses = lemma_uses(f, families, known);
  // Kept apart from `f` until the end. If shares went straight into `f`, its test for missing
  // words would shut out a later family, and a form of two families would keep the first share
  // instead of the greater.
  Frequencies inherited;
  for (size_t i = 0; i < families.size(); ++i) {
    const std::vector<std::string>& family = families[i];
    const long listed = long(std::count_if(family.begin(), family.end(),
                                           [&](const std::string& w) { return known.count(w) != 0; }));
    if (uses[i] <= 0 || listed == 0) continue;
    double share = uses[i] * kInheritedShare / double(listed);
    // Holds an inherited figure below `bound`, as no source showed the word itself: with a bound
    // of 1, a share of 3 becomes 3 / 4 = 0.75. A bound of 0 or less leaves the share alone.
    if (bound > 0) share /= 1 + share / bound;
    for (const std::string& w : family)
      if (known.count(w) && !f.count(w) && !(unborne && unborne->count(w))) {
        auto [it, fresh] = inherited.try_emplace(w, share);
        if (!fresh) it->second = std::max(it->second, share);
      }
  }
  f.insert(inherited.begin(), inherited.end());
}

// Adds to a copy of `f` the total of each family under its first word: forms with 1, 2 and 3 give
// the lemma 6. Unlike lemma_uses, it counts a form of several families in full for each.
Frequencies with_lemma_totals(const Frequencies& f, const std::vector<std::vector<std::string>>& families) {
  Frequencies out = f;
  for (const std::vector<std::string>& family : families) {
    // Summed from `f` and not from `out`, so a total already written for one family does not flow
    // into another and the order of families does not matter.
    double sum = 0;
    for (const std::string& w : family)
      if (auto it = f.find(w); it != f.end()) sum += it->second;
    if (sum <= 0) continue;
    double& lemma = out[family.front()];
    // The lemma may have an entry from another family already; the greater figure stays.
    lemma = std::max(lemma, sum);
  }
  return out;
}

// Returns one family per lemma, in the same order, so an index into one fits the other.
std::vector<std::vector<std::string>> lemma_families(const std::vector<InducedLemma>& lemmas) {
  std::vector<std::vector<std::string>> out;
  out.reserve(lemmas.size());
  std::string form;
  for (const InducedLemma& l : lemmas) {
    // The lemma goes in first whether or not a slot yields it, because the functions above take
    // front() for the lemma. Later forms are added once each, so a spelling that fills several
    // slots is not summed several times.
    std::vector<std::string> family{cp1251::to_lower(l.lemma)};
    for (int k = 0; k < fixed_suff_ct(l.type); ++k) {
      // Slots the paradigm never generates (the articled forms of the
      // imperfect participle) are no forms of it, listed or not.
      if (ending_is_none(l.type, k) || ending_flag(l.type, k) == 2 || !build_form(l.lemma, l.type, k, form))
        continue;
      std::string low = cp1251::to_lower(form);
      if (std::find(family.begin(), family.end(), low) == family.end()) family.push_back(std::move(low));
    }
    out.push_back(std::move(family));
  }
  return out;
}

// The counterpart of rank_words for figures, with the same rule for ties: 5, 5, 2 give 1, 1, 3.
// Words with a figure of 0 get no rank.
std::unordered_map<std::string, long> rank_frequencies(const Frequencies& f,
                                                       const std::unordered_set<std::string>& known) {
  std::vector<std::pair<double, const std::string*>> seen;
  for (const auto& [word, v] : f)
    if (v > 0 && known.count(word)) seen.push_back({v, &word});
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : *a.second < *b.second;
  });
  std::unordered_map<std::string, long> ranks;
  long rank = 0;
  for (size_t k = 0; k < seen.size(); ++k) {
    if (k == 0 || seen[k].first != seen[k - 1].first) rank = long(k) + 1;
    ranks[*seen[k].second] = rank;
  }
  return ranks;
}

namespace {

// The lines of a list, their line feeds taken off.
template <class Take>
void for_each_line(std::string_view list, Take take) {
  // A last line without a line feed is taken too, and blank lines are handed on. A carriage return
  // stays at the line's end, which is why the callers name it among the separators.
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find('\n', pos);
    if (end == std::string_view::npos) end = list.size();
    take(list.substr(pos, end - pos));
    pos = end + 1;
  }
}

// A translation line's items: the text between the `separators` that stand
// outside brackets, the bracketed parts left out.
template <class Take>
void for_each_item(std::string_view text, std::string_view separators, Take take) {
  // `take` also gets empty and blank items and has to pass over them. The item is cleared after
  // the call, so a view into it must not be kept.
  std::string item;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    else if (c == ')') depth = std::max(depth - 1, 0);
    else if (depth == 0 && separators.find(c) != std::string_view::npos) {
      take(item);
      item.clear();
    } else if (depth == 0) item += c;
  }
  take(item);
}

}  // namespace

// Hands on a key with each item that is a single word of Cyrillic letters, after any leading words
// of Latin letters and digits. "n хляб" gives first = 1 of two words and is taken; "n бял хляб"
// has three and is not. Both views are valid only during the call: the word lies in the item being
// read.
void for_each_one_word_translation(std::string_view list,
                                   const std::function<void(std::string_view key, std::string_view word)>& take) {
  for_each_line(list, [&](std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    const std::string_view key = line.substr(0, blank);
    // An item's words after the part-of-speech word ("n", "adj").
    for_each_item(line.substr(blank + 1), ",;#[]\r", [&](const std::string& item) {
      std::vector<std::string_view> words;
      for (size_t a = 0; a < item.size();) {
        size_t b = item.find(' ', a);
        if (b == std::string::npos) b = item.size();
        if (b > a) words.push_back(std::string_view(item).substr(a, b - a));
        a = b + 1;
      }
      size_t first = 0;
      while (first < words.size() &&
             std::all_of(words[first].begin(), words[first].end(), [](char c) { return ascii_alnum(uint8_t(c)); }))
        ++first;
      // The test of the size comes first and guards words[first], which does not exist when all
      // words were skipped.
      if (words.size() == first + 1 &&
          std::all_of(words[first].begin(), words[first].end(), [](char c) { return cyrillic(uint8_t(c)); }))
        take(key, words[first]);
    });
  });
}

std::unordered_set<std::string> one_word_translations(std::string_view list) {
  std::unordered_set<std::string> out;
  // The word is copied into a string, as the view ends with the call.
  for_each_one_word_translation(list, [&](std::string_view, std::string_view word) { out.insert(std::string(word)); });
  return out;
}

// Gathers the first word of each translation ("нося" from "нося се") and keeps those met only in
// lines tagged "v". A single occurrence under another tag rules a word out, wherever in the list
// it stands.
std::unordered_set<std::string> verb_translations(std::string_view list) {
  std::unordered_map<std::string, bool> first_words;  // word: only ever a verb's
  for_each_line(list, [&](std::string_view line) {
    size_t at = line.find(' ');
    if (at == std::string_view::npos) return;
    line.remove_prefix(at + 1);
    if (line.starts_with("[")) {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) return;
      // Steps over the bracket and the blank after it; the minimum keeps a line that ends with the
      // bracket from being cut beyond its end.
      line.remove_prefix(std::min(line.size(), close + 2));
    }
    const size_t tag_end = line.find(' ');
    if (tag_end == std::string_view::npos) return;
    const std::string_view tag = line.substr(0, tag_end);
    if (tag == "phraseologicalUnit") return;
    const bool verb = tag == "v";
    for_each_item(line.substr(tag_end + 1), ",;#\r", [&](const std::string& item) {
      const size_t a = item.find_first_not_of(' ');
      if (a == std::string::npos) return;
      const size_t b = std::min(item.find(' ', a), item.size());
      const std::string word = item.substr(a, b - a);
      if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return cyrillic(uint8_t(c)); })) {
        auto [it, fresh] = first_words.try_emplace(word, verb);
        // Once false it stays false, so the order of the lines does not matter.
        if (!fresh) it->second = it->second && verb;
      }
    });
  });
  std::unordered_set<std::string> out;
  for (const auto& [word, only_verb] : first_words)
    if (only_verb) out.insert(word);
  return out;
}

// Collects each run of Cyrillic letters after the headword, in lower case. Unlike the functions
// above it also takes the words of phrases and of bracketed glosses, and it parts a hyphenated
// word at its hyphen.
std::unordered_set<std::string> translation_words(std::string_view list) {
  std::unordered_set<std::string> out;
  for_each_line(list, [&](std::string_view line) {
    // The headword is English; the translations follow it.
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    std::string word;
    for (char c : line.substr(blank + 1)) {
      if (cyrillic(uint8_t(c))) {
        word += cp1251::to_lower(c);
        continue;
      }
      if (!word.empty()) out.insert(std::move(word));
      // Brings the string back to a known empty state after the move.
      word.clear();
    }
    if (!word.empty()) out.insert(std::move(word));
  });
  return out;
}

namespace {

// The group of a form's slot: a verb's present, aorist, imperfect,
// imperative, and each participle and the gerund apart; one group for
// every other word.
int slot_group(int type, int k) {
  if (!ascii_verb[type]) return 0;
  // The first slot of each group, in rising order; the last start not beyond k decides, so slot 13
  // falls into group 2 (12 to 17). Their number must agree with kGroups in unborne_forms, which
  // uses the result as an index.
  constexpr int kStarts[] = {0, 6, 12, 18, 20, 29, 38, 47, 56};
  int g = 0;
  for (int i = 0; i < int(std::size(kStarts)); ++i)
    if (k >= kStarts[i]) g = i;
  return g;
}

// A verb in -ам of a prefix and another verb in -ам, with its own partner
// in -вам among `verbs` (see perfective_type).
bool prefixed_am_verb(std::string_view lemma, const std::unordered_set<std::string>& verbs) {
  if (!lemma.ends_with("ам"_cp) || lemma.ends_with("вам"_cp)) return false;
  // One byte is one letter, so this takes off exactly "ам".
  const std::string_view stem = lemma.substr(0, lemma.size() - 2);
  if (stem.empty() || "жчшщ"_cp.find(stem.back()) != std::string_view::npos ||
      !verbs.count(std::string(stem) + std::string("вам"_cp)))
    return false;
  // The imperfective of a verb in -на (стряс-: стресна; свик-: свикна).
  const std::string na(stem.ends_with("ск"_cp) ? stem.substr(0, stem.size() - 1) : stem);
  std::string na_e = na;  // я turned е (стряс-: стрес-)
  std::replace(na_e.begin(), na_e.end(), "я"_cp[0], "е"_cp[0]);
  for (const std::string& s : {std::string(stem), na, na_e})
    if (verbs.count(s + std::string("на"_cp))) return false;
  for (std::string_view prefix : verb_prefixes())
    if (lemma.size() >= prefix.size() + 4 && lemma.starts_with(prefix) &&
        verbs.count(std::string(lemma.substr(prefix.size()))))
      return true;
  return false;
}

// A verb of three syllables or more that the list made imperfective but
// whose imperfective partner the dictionary gives (унищожа, унищожавам;
// отсроча, отсрочвам; осиротея, осиротявам; опитам, опитвам; прегледам,
// преглеждам) is perfective: its perfective type, whose slots it may lack
// (the present participle, the gerund), or -1. Shorter verbs of that shape
// may be imperfective (строя, строявам; стрелям, стрелвам). So is a verb in
// -ам made of a prefix and another verb in -ам whose partner in -вам is a
// verb of the list (сритам: ритам, сритвам; попитам, попитвам), unless its
// stem ends hushing (изпращам, изтичам: partners of изпратя, изтека) or a
// verb in -на shares it (стряскам and стресна, свикам and свикна).
int perfective_type(const InducedLemma& l, const std::unordered_set<std::string>& translations,
                    const std::unordered_set<std::string>& verbs) {
  std::string code = kTypeCodes[size_t(l.type)];
  const size_t az = code.find("az");
  if (!ascii_verb[l.type] || az == std::string::npos || l.lemma.size() < 4) return -1;
  // The verb without its ending and the partner it would have: унищожа,
  // унищожавам; застрелям, застрелвам.
  const std::string_view lemma = l.lemma;
  // Points into the lemma, which outlives it.
  std::string_view stem;
  std::vector<std::string> partners;
  const std::string va = std::string("вам"_cp);
  if (lemma.ends_with("а"_cp) || lemma.ends_with("я"_cp)) {
    stem = lemma.substr(0, lemma.size() - 1);
    partners = {l.lemma + va, std::string(stem) + va};  // унищожавам; отсрочвам of отсроча
    if (lemma.ends_with("ея"_cp))  // осиротея, осиротявам
      partners.push_back(std::string(lemma.substr(0, lemma.size() - 2)) + std::string("явам"_cp));
  } else if (lemma.ends_with("ам"_cp) || lemma.ends_with("ям"_cp)) {
    stem = lemma.substr(0, lemma.size() - 2);
    partners = {std::string(stem) + va};
    // The stem's last consonant made hushing (прегледам, преглеждам).
    if (const std::string hushed = hushed_stem(stem); !hushed.empty()) partners.push_back(hushed + std::string("ам"_cp));
  } else {
    return -1;
  }
  const long vowels = std::count_if(stem.begin(), stem.end(), [](char c) {
    return "аеиоуъюя"_cp.find(c) != std::string_view::npos;
  });
  // Two vowels in the stem and the one of the ending make the three syllables: отсроча has the
  // stem "отсроч" with two, строя has "стро" with one and fails here even if its partner is
  // listed.
  const bool paired = vowels >= 2 && std::any_of(partners.begin(), partners.end(), [&](const std::string& p) {
    return translations.count(p) != 0;
  });
  if (!paired && !prefixed_am_verb(lemma, verbs)) return -1;
  // The perfective type is found by its code, with "az" exchanged for "da" and the rest kept.
  code.replace(az, 2, "da");
  return type_id_of_code(code);
}

}  // namespace

// Finds forms that text would be expected to show but does not. Each lemma's use is first counted
// by slot group, then each type's groups are set in proportion, and a form is unborne when its
// group has no use in the lemma although the type's proportions predict at least `expected`. A
// lemma that is rare altogether therefore condemns only slots its aspect lacks.
std::unordered_set<std::string> unborne_forms(const std::vector<InducedLemma>& lemmas,
                                              const std::unordered_map<std::string, long>& counts,
                                              const std::unordered_set<std::string>& second, double expected) {
  constexpr int kGroups = 9;
  // What one lemma's forms tell: the use of each group, and the forms no
  // text shows, with their group.
  struct Seen {
    double use[kGroups] = {};
    std::vector<std::pair<int, std::string>> unshown;
    std::vector<std::string> never;  // slots its aspect has not: unborne unless text shows them
  };
  std::vector<Seen> seen(lemmas.size());
  std::unordered_set<std::string> verbs;
  for (const InducedLemma& l : lemmas)
    if (ascii_verb[l.type]) verbs.insert(l.lemma);
  constexpr size_t kSlice = 4096;
  // The division rounds up, so 5000 lemmas make two slices. Each slice writes only to the `seen`
  // entries of its own lemmas and otherwise reads shared data, so no lock is needed; totals over
  // lemmas are left for after the loop.
  for_each_on_cores((lemmas.size() + kSlice - 1) / kSlice, build_threads(), [&](size_t slice) {
    std::string form;
    for (size_t i = slice * kSlice; i < std::min(lemmas.size(), (slice + 1) * kSlice); ++i) {
      const InducedLemma& l = lemmas[i];
      Seen& s = seen[i];
      // Each form once a group: a form of two groups (трябва, the present
      // and the aorist) is evidence for each.
      std::vector<std::pair<int, std::string>> done;
      const int perfective = perfective_type(l, second, verbs);
      for (int k = 0; k < fixed_suff_ct(l.type); ++k) {
        if (ending_is_none(l.type, k) || ending_flag(l.type, k) == 2 || !build_form(l.lemma, l.type, k, form))
          continue;
        cp1251::lower_in_place(form);
        // Taken out before the groups are counted, so the use of a slot foreign to the aspect does
        // not enter the type's proportions.
        if (perfective >= 0 && (ending_is_none(perfective, k) || ending_flag(perfective, k) == 2)) {
          s.never.push_back(form);
          continue;
        }
        const int g = slot_group(l.type, k);
        if (std::find(done.begin(), done.end(), std::pair{g, form}) != done.end()) continue;
        done.emplace_back(g, form);
        const auto it = counts.find(form);
        if (it != counts.end() && it->second > 0) s.use[g] += double(it->second);
        else s.unshown.emplace_back(g, form);
      }
    }
  });
  // Each group's share of the use of its type's lemmas.
  std::unordered_map<int, std::array<double, kGroups + 1>> by_type;  // the groups, then the whole
  // Runs over all lemmas before the first judgement, since each prediction rests on the finished
  // totals of the type.
  for (size_t i = 0; i < lemmas.size(); ++i) {
    auto& t = by_type[lemmas[i].type];
    for (int g = 0; g < kGroups; ++g) t[size_t(g)] += seen[i].use[g], t[kGroups] += seen[i].use[g];
  }
  std::unordered_set<std::string> unborne, borne;
  for (size_t i = 0; i < lemmas.size(); ++i) {
    const Seen& s = seen[i];
    const auto& t = by_type[lemmas[i].type];
    double lemma_use = 0;
    for (double u : s.use) lemma_use += u;
    for (const std::string& form : s.never) {
      const auto it = counts.find(form);
      (it != counts.end() && it->second > 0 ? borne : unborne).insert(form);
    }
    for (const auto& [g, form] : s.unshown) {
      // If a lemma is used 200 times and the group has 2 percent of its type's use, 4 uses are
      // predicted; with `expected` at 3 and none seen, the form is unborne. A type without use
      // predicts 0.
      const double predicted = t[kGroups] > 0 ? lemma_use * t[size_t(g)] / t[kGroups] : 0;
      // One shown form of the group speaks for its other forms, and a prediction below `expected`
      // means that silence proves nothing.
      if (s.use[g] > 0 || predicted < expected) borne.insert(form);
      else unborne.insert(form);
    }
  }
  // Done last, when all lemmas have had their say: a form that one lemma bears stays, even if
  // another counts it unborne, and so does a word of `second`.
  std::erase_if(unborne, [&](const std::string& w) { return borne.count(w) || second.count(w); });
  return unborne;
}

}  // namespace wb::start_folder
