#include "murcli/dictionaries.h"

#include <algorithm>
#include <filesystem>
#include <queue>

#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"

namespace wb::murcli {
namespace {

constexpr uint64_t kHashBase = 0x100000001B3ULL;

uint64_t hash_of(std::u16string_view s) {
  uint64_t h = 0;
  for (char16_t c : s) h = h * kHashBase + c;
  return h;
}

uint64_t table_key(uint64_t h, size_t n) { return h ^ (static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ULL); }

bool is_marker(char16_t c) { return c == u'*' || c == u'#' || c == u'=' || c == u'$'; }

std::string lower_extension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  for (auto& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return ext;
}

// The word entries that occur in a chunk, taken in sorted order; a change of
// the text queues the entries that the changed stretch may now hold.
class WordPass {
 public:
  WordPass(const Dictionaries& d, std::u16string& text, std::u16string& shadow)
      : d_(d), text_(text), shadow_(shadow), queued_(d.DicItems.size(), false) {}

  void run() {
    scan(d_.word_index.folded, shadow_, 0, shadow_.size(), 0);
    scan(d_.word_index.sensitive, text_, 0, text_.size(), 0);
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
    auto* p = static_cast<WordPass*>(self);
    p->rescan(pos, new_len);
  }

  // Occurrences whose text or neighbours overlap [pos - 1, pos + new_len].
  void rescan(size_t pos, size_t new_len) {
    for (const auto* t : {&d_.word_index.folded, &d_.word_index.sensitive}) {
      const std::u16string& hay = t == &d_.word_index.folded ? shadow_ : text_;
      for (size_t n : t->lengths) {
        size_t from = pos > n + 1 ? pos - n - 1 : 0;
        size_t to = std::min(hay.size(), pos + new_len + 1 + n);
        scan_length(*t, hay, from, to, n, current_ + 1);
      }
    }
  }

  // Queues the entries whose keys occur within hay[from, to).
  void scan(const WordIndex::Table& t, const std::u16string& hay, size_t from, size_t to, uint32_t min_id) {
    for (size_t n : t.lengths) scan_length(t, hay, from, to, n, min_id);
  }

  void scan_length(const WordIndex::Table& t, const std::u16string& hay, size_t from, size_t to, size_t n,
                   uint32_t min_id) {
    if (to - from < n || to > hay.size()) return;
    uint64_t power = 1;
    for (size_t i = 1; i < n; ++i) power *= kHashBase;
    uint64_t h = hash_of(std::u16string_view(hay).substr(from, n));
    for (size_t s = from;; ++s) {
      auto it = t.ids.find(table_key(h, n));
      if (it != t.ids.end()) {
        for (uint32_t id : it->second) {
          if (id < min_id || queued_[id]) continue;
          if (std::u16string_view(hay).substr(s, n) != d_.DicItems[id].Key) continue;
          queued_[id] = true;
          queue_.push(id);
        }
      }
      if (s + n >= to) break;
      h = (h - hay[s] * power) * kHashBase + hay[s + n];
    }
  }

  const Dictionaries& d_;
  std::u16string& text_;
  std::u16string& shadow_;
  std::vector<bool> queued_;
  std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> queue_;
  uint32_t current_ = 0;
};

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
    key = lower_units(key);
  }
  if (key.size() >= 2) {
    item.OpenStart = key[0] == u'*' && key[1] != u'*';
    item.OpenEnd = key.back() == u'*' && key[key.size() - 2] != u'*';
    if (item.OpenEnd) key.pop_back();
    if (item.OpenStart) key.erase(0, 1);
  }
  for (size_t i = 0; i < key.size(); ++i)
    if (i == 0 || !is_marker(key[i]) || key[i] != key[i - 1]) item.Key.push_back(key[i]);
  return item;
}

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
  folded = {};
  sensitive = {};
}

void WordIndex::build(const std::vector<TDICItem>& items) {
  clear();
  for (size_t id = 0; id < items.size(); ++id) {
    const auto& e = items[id];
    Table& t = e.CaseSensitive ? sensitive : folded;
    t.ids[table_key(hash_of(e.Key), e.Key.size())].push_back(static_cast<uint32_t>(id));
    if (std::find(t.lengths.begin(), t.lengths.end(), e.Key.size()) == t.lengths.end())
      t.lengths.push_back(e.Key.size());
  }
}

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
    if (!item.regex.compile(item.Pattern, !item.CaseSensitive) && issues)
      issues->push_back({file, number, "invalid regular expression: " + item.regex.error()});
    d.RexItems.push_back(std::move(item));
  }
}

void finish_loading(Dictionaries& d) {
  std::sort(d.DicItems.begin(), d.DicItems.end(), [](const TDICItem& a, const TDICItem& b) {
    if (a.Key.size() != b.Key.size()) return a.Key.size() > b.Key.size();
    if (a.CaseSensitive != b.CaseSensitive) return a.CaseSensitive;
    return a.Index < b.Index;
  });
  d.word_index.build(d.DicItems);
}

void LoadDictionaries(Dictionaries& d, DictionaryIssues* issues) {
  for (const auto& name : d.DictionaryFiles) {
    if (name.empty()) continue;
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) {
      if (issues) issues->push_back({name, 0, "dictionary not found"});
      continue;
    }
    d.DictionariesLoaded = true;
    const std::string ext = lower_extension(name);
    if (ext != ".qvd" && ext != ".dic" && ext != ".rex") {
      if (issues) issues->push_back({name, 0, "not a dictionary (.qvd, .dic or .rex); nothing read"});
      continue;
    }
    if (ext == ".qvd") {
      d.QVDRules.LoadFromFile(name, issues);
      continue;
    }
    auto lines = read_text_lines(name);
    if (!lines) {
      if (issues) issues->push_back({name, 0, "cannot be read"});
      continue;
    }
    if (ext == ".dic")
      load_dic_lines(d, *lines, name, issues);
    else
      load_rex_lines(d, *lines, name, issues);
  }
  finish_loading(d);
}

std::u16string ApplyDictionaries(Dictionaries& d, std::u16string text, DictionaryIssues* issues) {
  if (text.empty() || (d.QVDRules.empty() && d.RexItems.empty() && d.DicItems.empty())) return text;
  collapse_blank_runs(text);
  text = d.QVDRules.Apply(std::move(text), issues);
  if (text.empty()) return text;
  for (auto& e : d.RexItems) {
    if (e.Pattern.empty() || !e.regex.valid()) continue;
    if (!e.regex.replace_all(text, e.Replace, e.HasCaseEscapes)) {
      if (issues && !e.reported) issues->push_back({"pattern \"" + utf16_to_utf8(e.Pattern) + "\"", 0, e.regex.error()});
      e.reported = true;
    }
  }
  if (text.empty() || d.DicItems.empty()) return text;
  std::u16string shadow = lower_units(text);
  WordPass(d, text, shadow).run();
  return text;
}

}  // namespace wb::murcli
