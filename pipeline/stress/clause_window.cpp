/*
 * Gives the stress rules guarded access to the words and tokens around the current one, along with
 * the name table, agreement flags looked up by name and accent removal. Positions outside the
 * window yield null or an empty word, so a rule can ask for a neighbour without checking the
 * bounds itself. The names are converted to 1251 once, on first use.
 */
#include "pipeline/stress/clause_window.h"

#include "text/cp1251.h"

namespace wb {

namespace {

// One place is a surname the text does not give; it stays empty and never
// matches.
constexpr std::string_view kNameUtf8[38] = {
    "Били", "Аги", "Ели", "Краси", "Русе", "Методи", "Маша", "Тома", "Варя", "Валя",
    "Венци", "Сами", "Новак", "Кори", "Рода", "Роман", "Роса", "Искра", "Поля", "Поли",
    "Леда", "", "Вадим", "Мая", "Тесла", "Попи", "Пърли", "Кити", "Мери", "Дима",
    "Даря", "Дарил", "Делом", "Шавал", "Сера", "Рошел", "Мърси", "Вали"};

// The views point into the strings of the same object, so a copy would still refer to the
// original's strings; names() builds the single instance in place.
struct Names {
  std::array<std::string, 38> texts;
  std::array<std::string_view, 38> views;
  Names() {
    for (size_t i = 0; i < 38; ++i) {
      texts[i] = cp1251::from_utf8(kNameUtf8[i]);
      views[i] = texts[i];
    }
  }
};

const Names& names() {
  static const Names n;
  return n;
}

const std::string& empty_word() {
  static const std::string e;
  return e;
}

}  // namespace

std::span<const std::string_view> clause_names() { return names().views; }

// A name's place in the table is also its index in the counts, so the two orders must agree. The
// comparison is byte for byte, case included.
int clause_name_count(const NameCounts* counts, std::string_view name) {
  if (!counts || name.empty()) return 0;
  const auto& v = names().views;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == name) return int(counts->counts[i]);
  return 0;
}

// Must list the same names as get(), whose false can mean either a clear flag or an unknown name.
bool AgreeFlags::known(std::string_view n) {
  return n == "any" || n == "ski" || n == "sg" || n == "pl" || n == "pl_def" || n == "pl_indef" ||
         n == "m" || n == "m_def" || n == "f" || n == "f_def" || n == "n" || n == "n_def";
}

bool AgreeFlags::get(std::string_view n) const {
  if (n == "any") return any;
  if (n == "ski") return ski;
  if (n == "sg") return sg;
  if (n == "pl") return pl;
  if (n == "pl_def") return pl_def;
  if (n == "pl_indef") return pl_indef;
  if (n == "m") return m;
  if (n == "m_def") return m_def;
  if (n == "f") return f;
  if (n == "f_def") return f_def;
  if (n == "n") return this->n;
  if (n == "n_def") return n_def;
  return false;
}

// The index is checked before a pointer is formed. With 10 tokens and t0 at index 8, k = 2 returns
// the guard at `end`, and k = 3 returns null.
const TextToken* ClauseWindow::at(int k) const {
  if (!t0 || !first || !end) return nullptr;
  const ptrdiff_t index = (t0 - first) + k;
  if (index < 0 || index > end - first) return nullptr;
  return first + index;
}

// Returns a reference, so the fallback for a k such as 5 or -13 has to be a static string.
const std::string& ClauseWindow::word(int k) const {
  if (k == 0) return W;
  if (k < 0 && -k <= kWordsBefore) return wm[size_t(-k)];
  if (k > 0 && k <= kWindowAfter) return wp[size_t(k)];
  return empty_word();
}

std::string bare_copy(std::string_view word, size_t max) {
  std::string out;
  out.reserve(word.size());
  for (char c : word)
    if (c != '`') out.push_back(c);
  // Cut after the accents are gone, so they don't use up the limit: "a`bcd" with max 3 gives
  // "abc".
  if (out.size() > max) out.resize(max);
  return out;
}

}  // namespace wb
