/*
 * Loads replacement rules from .qvd, .rex and .dic files and applies them to text in that order,
 * each kind working on the result of the one before. LoadDictionaries parses the files into
 * Dictionaries, then finish_loading sorts the word entries and builds the WordIndex over their
 * final positions. ApplyDictionaries hands the word entries to WordPass, which finds through the
 * index those that occur in the text, replaces them in sorted order and looks again around each
 * change. Problems go to an optional issues list and do not stop the load.
 */
#include "murcli/dictionaries.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <queue>

#include "murcli/file_reading.h"
#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"

namespace wb::murcli {
namespace {

constexpr uint64_t kHashBase = 0x100000001B3ULL;

// WordPass::scan builds the same polynomial one unit at a time; the two must stay alike or entries
// are no longer found. Overflow simply wraps modulo 2^64.
uint64_t hash_of(std::u16string_view s) {
  uint64_t h = 0;
  for (char16_t c : s) h = h * kHashBase + c;
  return h;
}

// Strings of different length with equal hashes still get different keys.
uint64_t table_key(uint64_t h, size_t n) { return h ^ (static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ULL); }

bool is_marker(char16_t c) { return c == u'*' || c == u'#' || c == u'=' || c == u'$'; }

std::string lower_extension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  for (auto& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

// The filter's ceiling: at 16 bits an entry it is reached with 131072 entries, and beyond that the
// filter only gets fuller.
constexpr size_t kFilterBits = size_t(1) << 21;

// The word entries that occur in a chunk, taken in sorted order; a change of
// the text queues the entries that the changed stretch, or its neighbours,
// may now hold.
class WordPass {
 public:
  WordPass(const Dictionaries& d, std::u16string& text, std::u16string& shadow)
      : d_(d), index_(d.word_index), text_(text), shadow_(shadow), queued_(d.DicItems.size(), false) {}

  // The queue gives the lowest position first, and a change queues only positions above current_,
  // so no entry is taken twice and the loop ends.
  void run() {
    if (!text_.empty()) scan(0, text_.size() - 1, 0, 0);
    while (!queue_.empty()) {
      current_ = queue_.top();
      queue_.pop();
      const TDICItem& e = d_.DicItems[current_];
      PlainReplace how{e.Key, e.Replace, e.CaseSensitive, !e.OpenStart, !e.OpenEnd, true};
      replace_plain(text_, shadow_, how, &WordPass::changed, this);
    }
  }

 private:
  static void changed(void* self, size_t pos, size_t, size_t new_len) {
    static_cast<WordPass*>(self)->rescan(pos, new_len);
  }

  // Occurrences whose text or neighbours overlap the changed stretch
  // [pos, pos + new_len) or touch it.
  void rescan(size_t pos, size_t new_len) {
    if (text_.empty()) return;
    // Far enough back for the longest key to reach the change, without going below 0. With
    // max_length 5 and a change at 20, lo is 14: a five-unit key there ends at 19, which is also
    // min_end.
    const size_t lo = pos > index_.max_length + 1 ? pos - index_.max_length - 1 : 0;
    const size_t hi = std::min(text_.size() - 1, pos + new_len + 1);
    scan(lo, hi, current_ + 1, pos > 0 ? pos - 1 : 0);
  }

  // Queues the entries (from min_id on) with an occurrence that starts in
  // [lo, hi], ends at or after min_end, and passes its boundary tests now.
  void scan(size_t lo, size_t hi, uint32_t min_id, size_t min_end) {
    const size_t size = text_.size();
    for (size_t s = lo; s <= hi; ++s) {
      const bool left_ok = s == 0 || !is_boundary_char(text_[s - 1]);
      // When the unit before rules out a closed start, only entries with an open start can match;
      // if there are none, the limit is 0 and the place is passed over.
      const size_t longest = std::min(left_ok ? index_.max_length : index_.max_open_start_length, size - s);
      uint64_t ht = 0, hs = 0;
      for (size_t n = 1; n <= longest; ++n) {
        ht = ht * kHashBase + text_[s + n - 1];
        hs = hs * kHashBase + shadow_[s + n - 1];
        // The skip comes after the hashes are extended, as each longer candidate builds on the
        // shorter one.
        if (s + n < min_end) continue;
        const bool right_ok = s + n == size || !is_boundary_char(text_[s + n]);
        for (const auto& t : index_.tables) {
          if ((!left_ok && !t.open_start) || (!right_ok && !t.open_end)) continue;
          // has_length is indexed by key length and reaches only to the table's longest key, so
          // its size is tested first.
          if (n >= t.has_length.size() || !t.has_length[n]) continue;
          queue(t, table_key(t.sensitive ? ht : hs, n), s, n, min_id);
        }
      }
    }
  }

  void queue(const WordIndex::Table& t, uint64_t key, size_t s, size_t n, uint32_t min_id) {
    // A clear filter bit spares the table lookup. A set one proves nothing, and two strings may
    // share a key, so the text itself is compared below.
    if (!index_.may_hold(key)) return;
    auto it = t.ids.find(key);
    if (it == t.ids.end()) return;
    const std::u16string& hay = t.sensitive ? text_ : shadow_;
    for (uint32_t id : it->second) {
      if (id < min_id || queued_[id]) continue;
      if (std::u16string_view(hay).substr(s, n) != d_.DicItems[id].Key) continue;
      queued_[id] = true;
      queue_.push(id);
    }
  }

  const Dictionaries& d_;
  const WordIndex& index_;
  std::u16string& text_;
  std::u16string& shadow_;
  // Not cleared during a pass: an entry found at many places waits in the queue once.
  std::vector<bool> queued_;
  std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> queue_;
  uint32_t current_ = 0;
};

// Cuts each run of blanks to a single one, but only when two neighbouring units somewhere in the
// text are word letters; any other text keeps its spacing.
void collapse_blank_runs(std::u16string& text) {
  if (text.find(u"  ") == std::u16string::npos) return;
  bool letters = false;
  for (size_t i = 1; i < text.size() && !letters; ++i) letters = IsWordLetter(text[i - 1]) && IsWordLetter(text[i]);
  if (!letters) return;
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != u' ' || out.empty() || out.back() != u' ') out.push_back(c);
  text = std::move(out);
}

}  // namespace

// The separator is the last "=" of the first run, so "a==b" gives the key "a=" and the replacement
// "b". "$*Abc*=x" gives the case-sensitive key "Abc", open at both ends. Without a separator Key
// stays empty, which load_dic_lines takes as no entry.
TDICItem TDICItem::Create(std::u16string_view line) {
  TDICItem item;
  size_t sep = std::u16string_view::npos;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == u'=' && (i + 1 == line.size() || line[i + 1] != u'=')) {
      sep = i;
      break;
    }
  if (sep == std::u16string_view::npos) return item;
  std::u16string key(line.substr(0, sep));
  item.Replace = std::u16string(line.substr(sep + 1));
  if (key.size() >= 2 && key[0] == u'$' && key[1] != u'$') {
    item.CaseSensitive = true;
    key.erase(0, 1);
  } else {
    // Keys that ignore case are kept in lower case because they are compared with the shadow text.
    key = lower_units(key);
  }
  if (key.size() >= 2) {
    item.OpenStart = key[0] == u'*' && key[1] != u'*';
    item.OpenEnd = key.back() == u'*' && key[key.size() - 2] != u'*';
    if (item.OpenEnd) key.pop_back();
    if (item.OpenStart) key.erase(0, 1);
  }
  // A run of one marker shrinks to a single literal one: "a##b" becomes "a#b", and "**a", which
  // does not count as an open start above, becomes "*a".
  for (size_t i = 0; i < key.size(); ++i)
    if (i == 0 || !is_marker(key[i]) || key[i] != key[i - 1]) item.Key.push_back(key[i]);
  return item;
}

// Splits at the first "=" with no backslash before it. The backslash stays in the pattern, so
// "a\=b=c" gives the pattern "a\=b" and the replacement "c". A leading "@" asks for case
// sensitivity and is dropped; "@=c" leaves no pattern and returns false.
bool TREXItem::Create(std::u16string_view line, TREXItem& item) {
  size_t sep = std::u16string_view::npos;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == u'=' && (i == 0 || line[i - 1] != u'\\')) {
      sep = i;
      break;
    }
  if (sep == std::u16string_view::npos || sep == 0) return false;
  item.Pattern = std::u16string(line.substr(0, sep));
  if (item.Pattern[0] == u'@') {
    item.CaseSensitive = true;
    item.Pattern.erase(0, 1);
  }
  if (item.Pattern.empty()) return false;
  item.Replace = prepare_case_template(DecodeEscapes(line.substr(sep + 1)), item.HasCaseEscapes);
  return true;
}

void WordIndex::clear() {
  tables.clear();
  filter.clear();
  max_length = max_open_start_length = 0;
}

bool WordIndex::may_hold(uint64_t key) const {
  if (filter.empty()) return false;
  // The mask works only because the filter's size in bits is a power of two. WordIndex::build must
  // pick the bit in the same way, or present entries would be turned away.
  const size_t bit = (key >> 20) & (filter.size() * 64 - 1);
  return filter[bit / 64] >> (bit % 64) & 1;
}

// An id is a position in items, so any reordering of them needs a new build. Entries are split by
// their three flags into at most eight tables, which lets a scan pass over a whole table when a
// boundary test fails.
void WordIndex::build(const std::vector<TDICItem>& items) {
  clear();
  if (items.empty()) return;
  // About 16 bits a key: a run without dictionaries pays nothing.
  filter.assign(std::clamp<size_t>(std::bit_ceil(items.size() * 16), 64, kFilterBits) / 64, 0);
  for (size_t id = 0; id < items.size(); ++id) {
    const auto& e = items[id];
    auto t = std::find_if(tables.begin(), tables.end(), [&](const Table& x) {
      return x.sensitive == e.CaseSensitive && x.open_start == e.OpenStart && x.open_end == e.OpenEnd;
    });
    if (t == tables.end()) {
      tables.push_back({e.CaseSensitive, e.OpenStart, e.OpenEnd, {}, {}});
      t = tables.end() - 1;
    }
    const uint64_t key = table_key(hash_of(e.Key), e.Key.size());
    t->ids[key].push_back(static_cast<uint32_t>(id));
    const size_t bit = (key >> 20) & (filter.size() * 64 - 1);
    filter[bit / 64] |= uint64_t(1) << (bit % 64);
    if (t->has_length.size() <= e.Key.size()) t->has_length.resize(e.Key.size() + 1, false);
    t->has_length[e.Key.size()] = true;
    max_length = std::max(max_length, e.Key.size());
    if (e.OpenStart) max_open_start_length = std::max(max_open_start_length, e.Key.size());
  }
}

// DictionaryFiles is replaced too, so the names must be set again before the next load.
void Dictionaries::reset() { *this = Dictionaries(); }

Dictionaries& dictionaries() {
  static Dictionaries d;
  return d;
}

void reset_dictionaries() { dictionaries().reset(); }

void load_dic_lines(Dictionaries& d, const std::vector<std::u16string>& lines, const std::string& file,
                    DictionaryIssues* issues) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    // A single "#" starts a comment line; a doubled one starts an entry whose word begins with
    // "#".
    if (line.empty() || (line[0] == u'#' && (line.size() < 2 || line[1] != u'#'))) continue;
    const long number = static_cast<long>(i + 1);
    if (line.find(u'=') == std::u16string::npos) {
      if (issues) issues->push_back({file, number, "no \"=\" between word and replacement"});
      continue;
    }
    TDICItem item = TDICItem::Create(line);
    if (item.Key.empty()) {
      if (issues) issues->push_back({file, number, "empty word before \"=\""});
      continue;
    }
    // Counts on from file to file, so it keeps the loading order for the ties in finish_loading.
    item.Index = static_cast<int32_t>(d.DicItems.size());
    d.DicItems.push_back(std::move(item));
  }
}

void load_rex_lines(Dictionaries& d, const std::vector<std::u16string>& lines, const std::string& file,
                    DictionaryIssues* issues) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    if (line.empty() || line[0] == u'#') continue;
    const long number = static_cast<long>(i + 1);
    TREXItem item;
    if (!TREXItem::Create(line, item)) {
      if (issues) issues->push_back({file, number, "no pattern and \"=\" separator"});
      continue;
    }
    // compile stands first in the condition so that it runs even without an issues list. A pattern
    // that fails is stored all the same, and ApplyDictionaries passes over it by valid().
    if (!item.regex.compile(item.Pattern, !item.CaseSensitive) && issues)
      issues->push_back({file, number, "invalid regular expression: " + item.regex.error()});
    d.RexItems.push_back(std::move(item));
  }
}

// Longer keys come first, so "ice cream" is replaced before "ice"; at equal length the
// case-sensitive ones lead, then loading order decides. The index stores positions, so it is built
// after the sort.
void finish_loading(Dictionaries& d) {
  std::sort(d.DicItems.begin(), d.DicItems.end(), [](const TDICItem& a, const TDICItem& b) {
    if (a.Key.size() != b.Key.size()) return a.Key.size() > b.Key.size();
    if (a.CaseSensitive != b.CaseSensitive) return a.CaseSensitive;
    return a.Index < b.Index;
  });
  d.word_index.build(d.DicItems);
}

void LoadDictionaries(Dictionaries& d, DictionaryIssues* issues) {
  auto report = [&](const std::string& name, std::string message) {
    if (issues) issues->push_back({name, 0, std::move(message)});
  };
  for (const auto& name : d.DictionaryFiles) {
    if (name.empty()) continue;
    if (check_regular_file(name, kSideFileLimit) == FileProblem::not_found) {
      report(name, "dictionary not found");
      continue;
    }
    // A missing file leaves this flag as it was, while one that is found but then refused still
    // sets it.
    d.DictionariesLoaded = true;
    const std::string ext = lower_extension(name);
    if (ext != ".qvd" && ext != ".dic" && ext != ".rex") {
      report(name, "not a dictionary (.qvd, .dic or .rex); nothing read");
      continue;
    }
    // A device or a FIFO is never read (it may never end); nor is a file
    // larger than any dictionary.
    std::string bytes;
    if (const FileProblem problem = read_regular_file(name, kSideFileLimit, bytes); problem != FileProblem::none) {
      report(name, "dictionary " + problem_text(problem, kSideFileLimit) + "; nothing read");
      continue;
    }
    const std::vector<std::u16string> lines = decode_text_lines(bytes);
    if (ext == ".qvd")
      d.QVDRules.load_lines(lines, name, issues);
    else if (ext == ".dic")
      load_dic_lines(d, lines, name, issues);
    else
      load_rex_lines(d, lines, name, issues);
  }
  // Done once after the last file, since the entries of all files are sorted together.
  finish_loading(d);
}

std::u16string ApplyDictionaries(Dictionaries& d, std::u16string text, DictionaryIssues* issues) {
  if (text.empty() || (d.QVDRules.empty() && d.RexItems.empty() && d.DicItems.empty())) return text;
  collapse_blank_runs(text);
  text = d.QVDRules.Apply(std::move(text), issues);
  if (text.empty()) return text;
  for (auto& e : d.RexItems) {
    if (e.Pattern.empty() || !e.regex.valid()) continue;
    // A pattern that fails is tried again on later texts, but the reported flag keeps its message
    // from being repeated.
    if (!e.regex.replace_all(text, e.Replace, e.HasCaseEscapes)) {
      if (issues && !e.reported) issues->push_back({"pattern \"" + utf16_to_utf8(e.Pattern) + "\"", 0, e.regex.error()});
      e.reported = true;
    }
  }
  if (text.empty() || d.DicItems.empty()) return text;
  // One offset serves both strings in WordPass, so the shadow must keep the same length as the
  // text through each replacement.
  std::u16string shadow = lower_units(text);
  WordPass(d, text, shadow).run();
  return text;
}

}  // namespace wb::murcli
