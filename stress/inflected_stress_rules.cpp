/*
 * Turns the textual stress-shift rows into tables and decides, for a compiled row, whether it
 * applies to a lemma and type and which target covers a form index. compile hands each row to a
 * Compiler, which splits it into clauses and targets and writes them into the Table it was given.
 * Malformed text does not stop the work: the problem goes into the table's errors and the row is
 * kept with what could be read. Lemma words are converted from UTF-8 to Windows-1251 on the way,
 * so matching compares bytes of one encoding. The two built-in tables are each compiled on first
 * use and only read afterwards.
 */
#include "stress/inflected_stress_rules.h"

#include <algorithm>
#include <charconv>

#include "foundation/char_classes.h"
#include "text/cp1251.h"

namespace wb::shift_rules {

namespace {


std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Parts are trimmed and empty ones dropped, so a trailing separator or doubled blanks add nothing
// and an empty text gives no parts. The views point into the text passed in, which must outlive
// them.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t from = 0;
  while (from <= s.size()) {
    size_t at = s.find(sep, from);
    if (at == std::string_view::npos) at = s.size();
    std::string_view part = trim(s.substr(from, at - from));
    if (!part.empty()) out.push_back(part);
    from = at + 1;
  }
  return out;
}

// The whole text must be a number. On failure v may already be changed: "12x" stores 12 and
// returns false.
bool parse_int(std::string_view s, int& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

int code_id(std::string_view code) {
  for (int i = 0; i < kTypeCount; ++i)
    if (code == kTypeCodes[i]) return i;
  return -1;
}

class Compiler {
 public:
  Compiler(Table& t, const char* file) : t_(t), file_(file ? file : "") {}

  void row(const ShiftRowText& text) {
    // Set before any parsing, because error_prefix reads it for problems found in the clauses and
    // targets.
    row_ = text.row;
    Row r;
    r.row = text.row;
    for (std::string_view clause : split(text.match, ';')) r.clauses.push_back(this->clause(clause));
    for (std::string_view target : split(text.targets, ';')) r.targets.push_back(this->target(target));
    if (r.clauses.empty() || r.targets.empty()) error("empty row");
    t_.rows.push_back(std::move(r));
  }

  void types(std::string_view codes, std::bitset<kTypeCount>& out, bool* every) {
    for (std::string_view code : split(codes, ' ')) {
      // A null every marks a caller with no such flag, the gate; the word is then looked up like
      // an ordinary code.
      if (every && code == "every") {
        *every = true;
        continue;
      }
      std::vector<std::string> names;
      // back() needs a non-empty code, which split guarantees. "152*" becomes 152az, 152az_, 152da
      // and 152da_, and each of the four is looked up and reported on its own.
      if (code.back() == '*') {
        std::string base(code.substr(0, code.size() - 1));
        for (const char* v : {"az", "az_", "da", "da_"}) names.push_back(base + v);
      } else {
        names.emplace_back(code);
      }
      for (const std::string& n : names) {
        int id = code_id(n);
        if (id < 0) {
          error("unknown type code \"" + n + "\"");
          continue;
        }
        out.set(size_t(id));
        // An added type follows its twin's rows too.
        for (int t = kFixedTypeCount; t < kTypeCount; ++t)
          if (twin_type_id(t) == id) out.set(size_t(t));
      }
    }
  }

  std::string error_prefix() const { return file_ + ": row " + std::to_string(row_); }
  void error(const std::string& what) { t_.errors.push_back(error_prefix() + ": " + what); }

 private:
  static std::vector<std::string> words(std::string_view list) {
    std::vector<std::string> out;
    for (std::string_view w : split(list, ',')) out.push_back(cp1251::from_utf8(w));
    return out;
  }

  Clause clause(std::string_view text) {
    Clause c;
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
      error("clause without ':'");
      return c;
    }
    types(text.substr(0, colon), c.types, &c.every_type);
    std::string_view lemmas = trim(text.substr(colon + 1));
    constexpr std::string_view kMost = ", at most ", kVowels = " vowels";
    // The vowel limit comes off before the kind is chosen, or it would be read as one more lemma.
    // "except правя, мисля, at most 2 vowels" leaves most_vowels 2 and "except правя, мисля". A
    // limit below 1 is reported, since 0 stands for no limit.
    if (size_t at = lemmas.find(kMost); at != std::string_view::npos && lemmas.ends_with(kVowels)) {
      const std::string_view n = lemmas.substr(at + kMost.size(), lemmas.size() - at - kMost.size() - kVowels.size());
      if (!parse_int(n, c.most_vowels) || c.most_vowels < 1) error("bad vowel count \"" + std::string(n) + "\"");
      lemmas = trim(lemmas.substr(0, at));
    }
    auto after = [&](std::string_view word) { return trim(lemmas.substr(word.size())); };
    if (lemmas == "any") {
      c.kind = LemmaKind::any;
    } else if (lemmas == "ends-consonant") {
      c.kind = LemmaKind::ends_consonant;
    } else if (lemmas.starts_with("except ")) {
      c.kind = LemmaKind::except;
      c.lemmas = words(after("except "));
    } else if (lemmas.starts_with("contains ")) {
      c.kind = LemmaKind::contains;
      c.lemmas = words(after("contains "));
    } else if (lemmas.starts_with("list ")) {
      c.kind = LemmaKind::list;
      c.list = fixed_type_list(after("list "));
      if (!c.list) error("unknown list \"" + std::string(after("list ")) + "\"");
    } else {
      c.kind = LemmaKind::listed;
      c.lemmas = words(lemmas);
    }
    // An empty except list would match every lemma, while an empty listed or contains list would
    // match none.
    if (c.kind != LemmaKind::any && c.kind != LemmaKind::ends_consonant &&
        c.kind != LemmaKind::list && c.lemmas.empty())
      error("clause without lemmas");
    return c;
  }

  Target target(std::string_view text) {
    Target t;
    size_t arrow = text.find(" > ");
    if (arrow == std::string_view::npos) {
      error("target without \" > \"");
      return t;
    }
    for (std::string_view f : split(text.substr(0, arrow), ',')) {
      size_t dash = f.find('-');
      // A single number is parsed twice to make a range of one: "20" gives 20 to 20, "6-8" gives 6
      // to 8. A reversed range is reported and not stored.
      int a = 0, b = 0;
      bool ok = dash == std::string_view::npos
                    ? parse_int(f, a) && parse_int(f, b)
                    : parse_int(f.substr(0, dash), a) && parse_int(f.substr(dash + 1), b);
      if (!ok || a > b)
        error("bad form index \"" + std::string(f) + "\"");
      else
        t.forms.emplace_back(a, b);
    }
    std::string_view goal = trim(text.substr(arrow + 3));
    if (goal.empty() || goal[0] != 'V') {
      error("target is not V or V-k");
      return t;
    }
    goal.remove_prefix(1);
    if (!goal.empty() && goal[0] == '-') {
      // Only the digits after the dash belong to the number; what follows them is the message.
      // "V-2 text" gives back 2 and message "text", and a bare "V" leaves back at 0.
      size_t end = 1;
      while (end < goal.size() && goal[end] >= '0' && goal[end] <= '9') ++end;
      if (!parse_int(goal.substr(1, end - 1), t.back)) error("bad V-k");
      goal.remove_prefix(end);
    }
    t.message = std::string(trim(goal));
    return t;
  }

  Table& t_;
  std::string file_;
  int row_ = 0;
};

}  // namespace

bool Clause::matches(std::string_view lemma, int type_id) const {
  // The range test comes first because bitset::test throws for an index outside the set. With
  // every_type even a negative type id passes.
  if (!every_type && (type_id < 0 || type_id >= kTypeCount || !types.test(size_t(type_id))))
    return false;
  // Counting bytes counts letters here, as the lemma is in a one-byte encoding. With a limit of 2,
  // ходя passes and говоря, with three vowels, does not.
  if (most_vowels > 0 &&
      std::count_if(lemma.begin(), lemma.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }) > most_vowels)
    return false;
  auto equal = [&](const std::string& w) { return cp1251::icmp(lemma, w) == 0; };
  switch (kind) {
    case LemmaKind::any:
      return true;
    case LemmaKind::listed:
      return std::any_of(lemmas.begin(), lemmas.end(), equal);
    case LemmaKind::except:
      return std::none_of(lemmas.begin(), lemmas.end(), equal);
    case LemmaKind::list:
      return list && list->contains(lemma);
    case LemmaKind::contains:
      return std::any_of(lemmas.begin(), lemmas.end(), [&](const std::string& w) {
        return cp1251::ifind(lemma, w) != std::string_view::npos;
      });
    case LemmaKind::ends_consonant: {
      if (lemma.empty()) return false;
      char c = lemma.back();
      return ascii_cyrillic_conson.has(c) || c == "й"_cp[0] || c == "Й"_cp[0];
    }
  }
  return false;
}

bool Target::has(int form_index) const {
  return std::any_of(forms.begin(), forms.end(), [form_index](const std::pair<int, int>& r) {
    return form_index >= r.first && form_index <= r.second;
  });
}

bool Row::matches(std::string_view lemma, int type_id) const {
  return std::any_of(clauses.begin(), clauses.end(),
                     [&](const Clause& c) { return c.matches(lemma, type_id); });
}

// Where ranges overlap, the target written first wins. The pointer refers into this row, so it
// lasts only as long as the row's targets stay unchanged.
const Target* Row::target_of(int form_index) const {
  for (const Target& t : targets)
    if (t.has(form_index)) return &t;
  return nullptr;
}

Table compile(std::span<const ShiftRowText> rows, const char* gate_types, const char* file) {
  Table t;
  Compiler c(t, file);
  // Row order is kept and matters, since make_new_stress lets each matching row move the mark the
  // previous one left. For a 1451da verb in form 20, row 106 puts it on the last vowel and row 119
  // then moves it one back, as in доне́съл.
  for (const ShiftRowText& r : rows) c.row(r);
  c.types(gate_types ? gate_types : "", t.gate, nullptr);
  return t;
}

const Table& table() {
  static const Table t = compile(kShiftRows, kShiftGateTypes);
  return t;
}

const Table& class_table() {
  static const Table t = compile(kClassShiftRows, nullptr, "stress/inflected_stress_classes.cpp");
  return t;
}

}  // namespace wb::shift_rules
