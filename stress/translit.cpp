/*
 * Respells Latin words, codes and phonetic transcriptions in Cyrillic with stress marks. Words and
 * codes go symbol by symbol into a bounded writer that ends over-long text with the cut mark. A
 * transcription takes more steps: its symbols are respelt into a plain string with the marks where
 * the source had them, the marks are moved to their vowels, and a text without marks may get a
 * guessed stress before it is copied out. Neighbouring letters decide many choices, so a digraph
 * is written by one of its two letters.
 */
#include "stress/translit.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "foundation/char_classes.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// Appends whole symbols while they fit; the first that does not ends the
// text with the cut mark.
class Bounded {
 public:
  explicit Bounded(std::string& out) : out_(out) { out_.clear(); }
  void add(std::string_view piece) {
    if (cut_) return;
    // Room for the cut mark is kept free behind each piece. With 248 bytes written, a piece of 3
    // would leave 4 of the 5 bytes needed: it goes in only as the last symbol (251 bytes),
    // otherwise the mark does (253).
    if (out_.size() + piece.size() + kTranslitCutMark.size() > kTranslitOutMax) {
      if (out_.size() + piece.size() <= kTranslitOutMax && last_possible_) {
        out_ += piece;
        return;
      }
      out_ += kTranslitCutMark;
      cut_ = true;
      return;
    }
    out_ += piece;
  }
  void add(char c) { add(std::string_view(&c, 1)); }
  // The input has no further symbol after this one: it may use the room
  // of the mark.
  void set_last(bool last) { last_possible_ = last; }
  bool cut() const { return cut_; }

 private:
  std::string& out_;
  bool cut_ = false;
  bool last_possible_ = false;
};

constexpr std::string_view kLetterNames[26] = {
    "`ей"_cp, "б`и"_cp,  "с`и"_cp,  "д`и"_cp,   "`и"_cp,         "`еф"_cp, "дж`и"_cp,
    "`ейч"_cp, "`ай"_cp, "дж`ей"_cp, "к`ей"_cp, "`ел"_cp,        "`ем"_cp, "`ен"_cp,
    "`оу"_cp, "п`и"_cp,  "к`ю"_cp,  "`ар"_cp,   "`ес"_cp,        "т`и"_cp, "`ю"_cp,
    "в`и"_cp, "д`абъл'ю"_cp, "`екс"_cp, "у`ай"_cp, "з`ет"_cp};

constexpr std::string_view kEnglishDigits[10] = {"з`ироу"_cp, "у`ан"_cp,  "т`у"_cp,   "тр`и"_cp,
                                                 "ф`ор"_cp,   "ф`айв"_cp, "с`икс"_cp, "с`евън"_cp,
                                                 "`ейт"_cp,   "н`айн"_cp};

constexpr std::string_view kBulgarianDigits[10] = {
    "н`ула"_cp, "едн`о"_cp, "дв`е"_cp,   "тр`и"_cp,  "ч`етири"_cp,
    "п`ет"_cp,  "ш`ес"_cp,  "с`едем"_cp, "`осем"_cp, "д`евет"_cp};

constexpr std::string_view kLong = "ДЪЛГО"_cp;

char lower(char c) { return cp1251::to_lower(c); }
bool is_digit(char c) { return ascii_digit.has(c); }
bool is_latin(char c) { return ascii_latin.has(c); }

// Letter name or English digit name of a single symbol; "" for a symbol
// that says nothing; null for one that cannot be said.
const std::string_view* single_name(char c) {
  // Static because its address is returned to the caller.
  static constexpr std::string_view kNothing;
  if (is_latin(c)) return &kLetterNames[lower(c) - 'a'];
  if (is_digit(c)) return &kEnglishDigits[c - '0'];
  if (c == '-' || c == '\'' || c == kApos92) return &kNothing;
  return nullptr;
}

// Latin letters respelt one by one; index by lower-case letter.
constexpr std::string_view kLatinLetters[26] = {
    "а"_cp, "б"_cp, "к"_cp, "д"_cp, "е"_cp, "ф"_cp, "г"_cp, "х"_cp,  "и"_cp,
    "дж"_cp, "к"_cp, "л"_cp, "м"_cp, "н"_cp, "о"_cp, "п"_cp, "к"_cp, "р"_cp,
    "с"_cp, "т"_cp, "у"_cp, "в"_cp, "у"_cp, "кс"_cp, "и"_cp, "з"_cp};

void oops(std::string_view kind, std::string_view text) {
  oops_box_once_per_run(kind, text.substr(0, 127));
}

}  // namespace

std::string_view latin_letter_name(char c) {
  if (is_latin(c)) return kLetterNames[lower(c) - 'a'];
  if (is_digit(c)) return kEnglishDigits[c - '0'];
  return {};
}

std::string_view bulgarian_digit_name(char c) { return is_digit(c) ? kBulgarianDigits[c - '0'] : std::string_view(); }

// Digraphs are resolved by looking one letter each way: the first letter writes nothing and the
// second writes the sound of the pair. "ship" gives шип: s sees the h and is silent, h sees the s
// and writes ш, then и and п follow.
int latin_to_bg_translit(const char* word, std::string& out) {
  Bounded o(out);
  const size_t n = word ? std::strlen(word) : 0;
  if (n == 0) {
    oops("DDD", "DDD");
    return -1;
  }
  // Written before the loop, so it uses up part of the same byte limit.
  if (n > kTranslitLongWord) o.add(kLong);
  // A lone symbol, or one with a dot as in "b.", is said by its name, here б`и. A lone hyphen or
  // apostrophe returns 1 with an empty output.
  if (n == 1 || (n == 2 && word[1] == '.')) {
    const std::string_view* name = single_name(word[0]);
    if (!name) return -1;
    o.add(*name);
    return 1;
  }
  for (size_t i = 0; i < n; ++i) {
    const char c = lower(word[i]);
    const char prev = i ? lower(word[i - 1]) : 0;
    const char next = i + 1 < n ? lower(word[i + 1]) : 0;
    // Each pass adds at most one piece, so the last pass may use the room kept for the cut mark.
    o.set_last(i + 1 == n);
    if (is_digit(c)) {
      o.add(kEnglishDigits[c - '0']);
      continue;
    }
    if (c == '-' || c == '.' || c == '\'' || c == kApos92) continue;
    // Bytes above ASCII fail here whether char is signed or not: they are either below 'a' or
    // above 'z'.
    if (c < 'a' || c > 'z') return -1;
    switch (c) {
      case 'c':
        // The h or k that follows writes the sound for both: "back" gives бак.
        if (next != 'h' && next != 'k') o.add("к"_cp);
        break;
      case 'h':
        o.add(prev == 'c' ? "ч"_cp : prev == 's' ? "ш"_cp : prev == 'p' ? "ф"_cp : "х"_cp);
        break;
      case 'p':
        if (next != 'h') o.add("п"_cp);
        break;
      case 's':
        if (next != 'h') o.add("с"_cp);
        break;
      case 'y':
        // After a, o, e or w the y is a glide: "boy" gives бой, but "my" gives ми.
        o.add(i && (prev == 'a' || prev == 'o' || prev == 'e' || prev == 'w') ? "й"_cp : "и"_cp);
        break;
      default:
        o.add(kLatinLetters[c - 'a']);
    }
  }
  return 1;
}

namespace {

// Cyrillic letters of mixed codes beyond the Bulgarian consonants and
// vowels (by 1251 byte).
struct MixedName {
  std::string_view letters;
  std::string_view name;
};
constexpr MixedName kMixedNames[] = {
    {"ЂЃЏ"_cp, "дж`ъ"_cp}, {"ђѓџ"_cp, "ДЖ`Ъ"_cp}, {"Ѕ"_cp, "дз`ъ"_cp}, {"ѕ"_cp, "ДЗ`Ъ"_cp},
    {"Љ"_cp, "лй`ъ"_cp},   {"љ"_cp, "ЛЙ`Ъ"_cp},   {"Њ"_cp, "нй`ъ"_cp}, {"њ"_cp, "НЙ`Ъ"_cp},
    {"Ќ"_cp, "к`ъ"_cp},    {"ќ"_cp, "К`Ъ"_cp},    {"Ћ"_cp, "ч`ъ"_cp},  {"ћ"_cp, "Ч`Ъ"_cp},
    {"Ј"_cp, "й`ъ"_cp},    {"ј"_cp, "Й`Ъ"_cp},    {"Є"_cp, "й`е"_cp},  {"є"_cp, "Й`Е"_cp},
    {"ЇІ"_cp, "`и"_cp},    {"їі"_cp, "`И"_cp},    {"Ў"_cp, "`у"_cp},   {"ў"_cp, "`У"_cp},
    {"Ґґ"_cp, "г`ъ"_cp},   {"й"_cp, "`и"_cp},     {"Й"_cp, "`И"_cp},   {"ь"_cp, "`ъ"_cp},
    {"Ь"_cp, "`Ъ"_cp},     {"ы"_cp, "`ъй"_cp},    {"Ы"_cp, "`ЪЙ"_cp},  {"э"_cp, "`е"_cp},
    {"Э"_cp, "`Е"_cp},     {"ё"_cp, "ь`о"_cp},    {"Ё"_cp, "Ь`О"_cp}};

// Expands the rows at compile time into one entry per byte value, so a lookup is a single index.
// The cast to uint8_t keeps bytes above 127 from becoming negative indexes; a byte found in no row
// keeps an empty name.
constexpr std::array<std::string_view, 256> kMixedTable = [] {
  std::array<std::string_view, 256> t{};
  for (size_t i = 0; i < std::size(kMixedNames); ++i)
    for (char c : kMixedNames[i].letters) t[uint8_t(c)] = kMixedNames[i].name;
  return t;
}();

}  // namespace

// Each symbol is said alone, with no look at its neighbours. "BG-42" gives б`идж`ич`етиридв`е:
// digits take their Bulgarian names here, unlike in Latin words, and the hyphen matches no branch
// and is silent. Other symbols without a name are passed over in the same way, and the result is
// still 1.
int mixed_to_bg(const char* code, std::string& out) {
  Bounded o(out);
  const size_t n = code ? std::strlen(code) : 0;
  if (n == 0) {
    oops("DDD 7", "DDD 7");
    return -1;
  }
  if (n > kTranslitLongWord) o.add(kLong);
  for (size_t i = 0; i < n; ++i) {
    const char c = code[i];
    o.set_last(i + 1 == n);
    if (is_latin(c)) {
      o.add(kLetterNames[lower(c) - 'a']);
    } else if (is_digit(c)) {
      o.add(kBulgarianDigits[c - '0']);
    } else if (ascii_cyrillic_conson.has(c)) {
      // The name is built around the letter itself, so its case is kept: Б gives Б`ъ.
      const char piece[3] = {c, '`', "ъ"_cp[0]};
      o.add(std::string_view(piece, 3));
    } else if (ascii_cyrillic_vowel.has(c)) {
      const char piece[2] = {'`', c};
      o.add(std::string_view(piece, 2));
    } else if (!kMixedTable[uint8_t(c)].empty()) {
      o.add(kMixedTable[uint8_t(c)]);
    }
  }
  return 1;
}

// ------------------------------------------------------------ transcriptions

namespace {

// The substitute letters of transcriptions.
constexpr char kSchwa = char(0xFD);     // ə
constexpr char kOpenO = char(0xA9);     // ɔ
constexpr char kAsh = char(0xBA);       // æ
constexpr char kEsh = char(0xA7);       // ʃ
constexpr char kWedge = char(0x9D);     // ʌ
constexpr char kEng = char(0x90);       // ŋ
constexpr char kEzh = char(0xAA);       // ʒ
constexpr char kTheta = char(0x8E);     // θ
constexpr char kEpsilon = char(0xA8);   // ɛ
constexpr char kEth = char(0xA3);       // ð

// A view of the caller's text, not a copy, so that text must outlive it. Reads past the end give
// 0, which lets the rules look one or two symbols ahead without a bounds check.
class Transcription {
 public:
  explicit Transcription(std::string_view t) : t_(t) {}
  // ASCII letters in small letters; the substitute letters as they are.
  char at(size_t i) const {
    if (i >= t_.size()) return 0;
    const char c = t_[i];
    // Only A to Z are folded. Lower-casing by 1251 would damage the substitute letters: 0xAA
    // (kEzh) is Є there and would become 0xBA, which is kAsh.
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
  }
  // The text from i on begins with `s`.
  bool has(size_t i, std::string_view s) const {
    // The first test keeps the subtraction from wrapping. The pattern must be in small letters, as
    // at() folds only the text.
    if (i > t_.size() || t_.size() - i < s.size()) return false;
    for (size_t k = 0; k < s.size(); ++k)
      if (at(i + k) != s[k]) return false;
    return true;
  }
  size_t size() const { return t_.size(); }

 private:
  std::string_view t_;
};

bool one_of(char c, std::string_view set) { return c && set.find(c) != std::string_view::npos; }

// The vowel a length mark repeats.
std::string_view long_vowel(char prev) {
  switch (prev) {
    case 'a': return "а"_cp;
    case 'i': return "й"_cp;
    case 'u': return "у"_cp;
    case 'e': return "е"_cp;
    case 'o': return "о"_cp;
    default: break;
  }
  if (prev == kWedge) return "а"_cp;
  if (prev == kAsh) return "е"_cp;
  if (prev == kOpenO) return "о"_cp;
  if (prev == kSchwa) return "ъ"_cp;
  return {};
}

// The respelling of the symbol at i; `skip` is set when the next symbol
// was consumed with it. Returns false for a symbol the table lacks.
bool respell(const Transcription& t, size_t& i, std::string& o) {
  // prev and next are transcription symbols, not the Cyrillic already written. Some consonant
  // groups before the closing bracket get a ъ: "[teibl]" gives тейбъл, as an l between b and ]
  // writes ъл. When more than one symbol is consumed, i is moved to the last of them and the
  // caller's own step passes it.
  const char c = t.at(i), prev = i ? t.at(i - 1) : 0, next = t.at(i + 1);
  auto add = [&](std::string_view s) { o += s; };
  switch (c) {
    case 'a': add("а"_cp); return true;
    // Here the ъ is written with the б; the l that follows stands before d, not ], and adds none.
    case 'b': add(t.has(i + 1, "ld]") ? "бъ"_cp : "б"_cp); return true;
    case 'c': if (next != 'h' && next != 'k') add("к"_cp); return true;
    case 'd':
      add(next == 'n' && one_of(t.at(i + 2), "tsz]") ? "дъ"_cp : "д"_cp);
      return true;
    case 'e': add("е"_cp); return true;
    case 'f': add(t.has(i + 1, "n]") ? "фъ"_cp : "ф"_cp); return true;
    // The kEng before it has already written the г.
    case 'g': if (prev != kEng) add("г"_cp); return true;
    case 'h': add(prev == 'c' ? "ч"_cp : prev == 's' ? "ш"_cp : "х"_cp); return true;
    case 'i':
      add(one_of(prev, "jea") || prev == kOpenO ? "й"_cp : "и"_cp);
      return true;
    case 'j':
      // The u that follows writes ю for both.
      if (next == 'u') return true;
      add(next == 'i' || next == kSchwa ? "и"_cp : "й"_cp);
      return true;
    case 'k': case 'q': add("к"_cp); return true;
    case 'l':
      if ((next == ']' && (one_of(prev, "kbmnv") || prev == kEsh)) ||
          (t.has(i + 1, "z]") && prev == 'k'))
        add("ъл"_cp);
      else
        add("л"_cp);
      return true;
    case 'm': add("м"_cp); return true;
    case 'n':
      add((next == ']' || t.has(i + 1, "z]")) && prev == kEsh ? "ън"_cp : "н"_cp);
      return true;
    case 'o': add("о"_cp); return true;
    case 'p':
      add(next == 'l' && one_of(t.at(i + 2), "dstz]") ? "пъ"_cp : "п"_cp);
      return true;
    case 'r': add("р"_cp); return true;
    case 's':
      if (next == 'h') return true;
      add(t.has(i + 1, "n]") ? "съ"_cp : t.has(i + 1, "m]") ? "зъ"_cp : "с"_cp);
      return true;
    // The kEsh that follows writes ч for both.
    case 't': if (next != kEsh) add("т"_cp); return true;
    case 'u': add(prev == 'j' ? "ю"_cp : "у"_cp); return true;
    case 'v': add("в"_cp); return true;
    case 'w': add("у"_cp); return true;
    case 'x': add("кс"_cp); return true;
    case 'y': add(i && one_of(prev, "aoew") ? "й"_cp : "и"_cp); return true;
    case 'z':
      add(next == 'n' && one_of(t.at(i + 2), "tdlmnsz]") ? "зъ"_cp : "з"_cp);
      return true;
    case '\'': add("`"); return true;
    case ',': add("'"); return true;
    case '-': case '+': case ' ': add("-"); return true;
    // Repeats the vowel before the length mark, so "a:" gives аа; the stress guess later looks for
    // such doubled vowels. After i it writes й, and after a symbol that is no listed vowel
    // nothing.
    case ':': if (i) add(long_vowel(prev)); return true;
    case '[': case ']': return true;
    // Text in parentheses is dropped. i stops on the closing one; without it, i runs to the end
    // and the caller's loop finishes.
    case '(':
      while (i < t.size() && t.at(i) != ')') ++i;
      return true;
    default: break;
  }
  if (c == kApos92) return true;
  if (c == kSchwa) return add("ъ"_cp), true;
  if (c == kOpenO) return add("о"_cp), true;
  if (c == kAsh || c == kEpsilon) return add("е"_cp), true;
  if (c == kEsh) return add(prev == 't' ? "ч"_cp : "ш"_cp), true;
  if (c == kWedge) return add("а"_cp), true;
  if (c == kEng) {
    // The k is consumed here, so the pair gives нк and not нгк.
    if (next == 'k') {
      add("нк"_cp);
      ++i;
    } else {
      add("нг"_cp);
    }
    return true;
  }
  if (c == kEzh) return add("ж"_cp), true;
  if (c == kTheta) return add("т"_cp), true;
  if (c == kEth) return add("д"_cp), true;
  return false;
}

bool is_vowel(char c) { return ascii_cyrillic_vowel.has(c); }

// Each mark of the kind that stands before a consonant moves right before
// the next vowel (a mark with no vowel after it stays).
void move_marks_forward(std::string& s, char mark) {
  // The mark may stand at the start of a syllable but must end up at its vowel: `стоп becomes
  // ст`оп. Here v is 3; erasing the mark shifts the vowel to 2, so the mark goes in at v - 1.
  for (size_t p = 0; p < s.size(); ++p) {
    if (s[p] != mark || (p + 1 < s.size() && is_vowel(s[p + 1]))) continue;
    size_t v = p + 1;
    while (v < s.size() && !is_vowel(s[v])) ++v;
    if (v >= s.size()) continue;
    s.erase(p, 1);
    s.insert(v - 1, 1, mark);
    p = v - 1;
  }
}

// A mark before у followed by a vowel of the set moves past the у; before
// "уъъ" too.
void move_marks_past_u(std::string& s, char mark, std::string_view vowels) {
  // The у may come from a w, which does not carry the stress: `уин becomes у`ин. A single ъ after
  // the у leaves the mark in place, while the ъъ of a long vowel moves it.
  const char u = "у"_cp[0], er = "ъ"_cp[0];
  for (size_t p = 0; p + 2 < s.size(); ++p) {
    if (s[p] != mark || s[p + 1] != u) continue;
    const bool past = vowels.find(s[p + 2]) != std::string_view::npos ||
                      (s[p + 2] == er && p + 3 < s.size() && s[p + 3] == er);
    if (past) std::swap(s[p], s[p + 1]), ++p;
  }
}

bool contains_any(const std::string& s, std::initializer_list<std::string_view> parts) {
  for (std::string_view p : parts)
    if (s.find(p) != std::string::npos) return true;
  return false;
}

}  // namespace

// As an example, "[,teli'vi:n]" is first respelt as 'тели`вийн, and moving both marks gives
// т'елив`ийн.
int transcription_to_bg_translit(const char* transcription, std::string& out) {
  out.clear();
  const size_t n = transcription ? std::strlen(transcription) : 0;
  if (n == 0) {
    oops("DDD", "DDD");
    return -1;
  }
  if (n == 1) {
    const std::string_view* name = single_name(transcription[0]);
    // A single symbol that cannot be said is reported, yet the result is 1 with out empty.
    if (!name) {
      oops("DDD 3", "DDD 3");
      return 1;
    }
    Bounded o(out);
    o.add(*name);
    return 1;
  }
  const Transcription t(std::string_view(transcription, n));
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // An unknown symbol is reported and left out; the rest is still respelt.
    if (!respell(t, i, s)) {
      const std::string text = std::string("Wrong char in the transcription: ") + transcription[i] + "|";
      oops("Wrong char in the transcription: %c|", text);
    }
  }
  // These two moves must come before the moves past у, which look for a mark directly before it:
  // `суим becomes с`уим here and су`им after that.
  move_marks_forward(s, kGrave);
  move_marks_forward(s, kHalfMark);
  move_marks_past_u(s, kGrave, "аиое"_cp);
  move_marks_past_u(s, kHalfMark, "аио"_cp);
  int result = 1;
  // One mark of either kind is enough to rule out a guess.
  if (s.find(kGrave) == std::string::npos && s.find(kHalfMark) == std::string::npos) {
    const int syllables = get_ct_stress(s.c_str());
    if (syllables == 1) {
      add_stress(s, 1);
    } else if (syllables == 2) {
      // Long vowels and glides can make one spoken syllable count as two. "[ka:]" gives каа, to be
      // stressed on the first; "[wel]" gives уел, where the у is a w, to be stressed on the
      // second. When neither list matches, the text stays unmarked and the result is 2.
      if (contains_any(s, {"аа"_cp, "оо"_cp, "уу"_cp, "ъъ"_cp, "юу"_cp, "юъ"_cp, "еъ"_cp, "иъ"_cp,
                           "ийъ"_cp, "уъ"_cp, "оу"_cp, "ау"_cp}))
        add_stress(s, 1);
      else if (contains_any(s, {"уо"_cp, "уе"_cp, "уа"_cp, "уи"_cp}))
        add_stress(s, 2);
      else
        result = 2;
    } else if (syllables == 3) {
      // The same idea for three: "[wo:]" gives уоо, to be stressed on the second. Without a listed
      // pattern the second is still chosen, and the result 3 marks it as a guess.
      if (contains_any(s, {"уеъ"_cp, "уъъ"_cp, "уаа"_cp, "уоо"_cp, "уоу"_cp, "уау"_cp, "уиъ"_cp,
                           "ууу"_cp, "иъъ"_cp})) {
        add_stress(s, 2);
      } else if (contains_any(s, {"оуъ"_cp})) {
        add_stress(s, 1);
      } else {
        add_stress(s, 2);
        result = 3;
      }
    } else if (syllables >= 4 && is_maintainer_mode()) {
      // No mark is placed for these; outside maintainer mode the result stays 1.
      result = 4;
    }
  }
  // Happens when the symbols were all silent or unknown, as in "[]"; out is still empty from the
  // start.
  if (s.empty()) {
    oops("Empty transcription: %s", std::string("Empty transcription: ") + transcription);
    return result;
  }
  Bounded o(out);
  if (s.size() <= kTranslitOutMax) {
    o.add(s);
  } else {
    // Cut before a mark or letter so that the mark stays with its vowel.
    size_t keep = kTranslitOutMax - kTranslitCutMark.size();
    while (keep > 0 && (s[keep - 1] == kGrave || s[keep - 1] == kHalfMark)) --keep;
    // At most 250 bytes of text, which make 255 with the 5 of the cut mark.
    o.add(std::string_view(s).substr(0, keep));
    // After 250 bytes the writer has no room for a further piece and sets its own cut mark; after
    // 245 or fewer it takes this one as it is. Either way the mark appears once.
    o.add(kTranslitCutMark);
  }
  return result;
}

}  // namespace wb
