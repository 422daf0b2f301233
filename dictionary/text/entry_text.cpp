#include "dictionary/text/entry_text.h"

#include <algorithm>
#include <cstring>

#include "foundation/text_utils.h"

namespace wb {

// ------------------------------------------------------- sense numbering

namespace {

constexpr std::array<std::string_view, 9> kGroupNumerals{"I. ",  "II. ",  "III. ",
                                                         "IV. ", "V. ",   "VI. ",
                                                         "VII. ", "VIII. ", "IX. "};
constexpr std::string_view kGroupNumeralBeyond = "X?. ";

// "# " -> "%d. ", the count restarting at every '@'. Returns the
// number of senses replaced.
int number_senses(std::string_view text, std::string& out) {
  int replaced = 0;
  int counter = 0;
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '@') counter = 0;
    if (c == '#' && i + 1 < text.size() && text[i + 1] == ' ') {
      ++counter;
      out += std::to_string(counter);
      out += ". ";
      ++i;  // the blank is part of the marker
      ++replaced;
      continue;
    }
    out += c;
  }
  return replaced;
}

// "@ " -> the next group numeral. Returns the number of groups.
int number_groups(std::string_view text, std::string& out) {
  int groups = 0;
  out.clear();
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == ' ') {
      out += groups < int(kGroupNumerals.size()) ? kGroupNumerals[groups] : kGroupNumeralBeyond;
      ++groups;
      ++i;
      continue;
    }
    out += text[i];
  }
  return groups;
}

}  // namespace

std::string number_signs_to_numbers(std::string_view definition) {
  std::string senses;
  int sense_ct = number_senses(definition, senses);
  std::string_view numbered = sense_ct > 0 ? std::string_view(senses) : definition;
  std::string groups;
  if (number_groups(numbered, groups) > 0) return groups;
  if (sense_ct > 0) return senses;
  return {};
}

int number_signs_to_numbers(const char* definition, char* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return -1;
  out[0] = 0;
  if (definition == nullptr) return 0;
  std::string numbered = number_signs_to_numbers(std::string_view(definition));
  if (numbered.empty()) return 0;
  size_t n = std::min(numbered.size(), out_size - 1);
  std::memcpy(out, numbered.data(), n);
  out[n] = 0;
  return n < numbered.size() ? -1 : 1;
}

// ---------------------------------------------------- provenance labels

char16_t* remove_bulk_labelW(char16_t* text, char16_t* spare, size_t size, char16_t** other) {
  char16_t* current = text;
  char16_t* next = spare;
  if (text != nullptr && spare != nullptr && size > 0) {
    bool removed = false;
    for (std::u16string_view label : kProvenanceLabels) {
      std::u16string find(label);
      // Removal only shrinks the text, so the copy always fits.
      if (replace_substringW(current, next, size, find.c_str(), u"") > 0) {
        std::swap(current, next);
        removed = true;
      }
    }
    // Blanks are collapsed once all labels are gone, so that a label left
    // at the start by an earlier removal still matches with its blank.
    if (removed) remove_extra_spacesW(current);
  }
  if (other != nullptr) *other = next;
  return current;
}

std::u16string remove_bulk_labelW(std::u16string_view text) {
  std::u16string current(text);
  bool removed = false;
  for (std::u16string_view label : kProvenanceLabels) {
    for (size_t at = current.find(label); at != std::u16string::npos;
         at = current.find(label, at)) {
      current.erase(at, label.size());
      removed = true;
    }
  }
  if (!removed) return current;
  std::u16string collapsed;
  collapsed.reserve(current.size());
  for (char16_t u : current) {
    if (u == u' ' && (collapsed.empty() || collapsed.back() == u' ')) continue;
    collapsed += u;
  }
  while (!collapsed.empty() && collapsed.back() == u' ') collapsed.pop_back();
  return collapsed;
}

// ------------------------------------------------------ substitute codes

namespace {

// The substitute row of a unit as it arrives from the conversion; null for
// any other unit.
const SubstituteCode* arriving(char16_t u) {
  for (const SubstituteCode& code : kSubstituteCodes)
    if (code.arrives == u) return &code;
  return nullptr;
}

// The substitute for a single shown unit (rows without an accent only).
const SubstituteCode* shown_single(char16_t u) {
  for (const SubstituteCode& code : kSubstituteCodes)
    if (code.combining == 0 && code.shown == u) return &code;
  return nullptr;
}

// The substitute for a vowel that carries the combining grave.
const SubstituteCode* shown_stressed(char16_t u) {
  for (const SubstituteCode& code : kSubstituteCodes)
    if (code.combining != 0 && code.shown == u) return &code;
  return nullptr;
}

}  // namespace

int ReplaceAChars(char16_t* text, size_t capacity) {
  if (text == nullptr || capacity == 0) return 0;
  size_t len = 0;
  while (len < capacity - 1 && text[len] != 0) ++len;
  text[len] = 0;  // an unterminated buffer is cut to its last unit
  size_t stressed = 0;
  for (size_t i = 0; i < len; ++i) {
    const SubstituteCode* code = arriving(text[i]);
    if (code != nullptr && code->combining != 0) ++stressed;
  }
  // The first `accents` stressed vowels get their accent (all of them when
  // the buffer has room). The text is rebuilt from the back so that every
  // unit moves once.
  size_t accents = std::min(stressed, capacity - 1 - len);
  size_t write = len + accents;
  text[write] = 0;
  size_t before = stressed;  // stressed vowels in front of position i
  for (size_t i = len; i-- > 0;) {
    const SubstituteCode* code = arriving(text[i]);
    if (code == nullptr) {
      text[--write] = text[i];
      continue;
    }
    if (code->combining != 0 && --before < accents) text[--write] = code->combining;
    text[--write] = code->shown;
  }
  return accents == stressed ? 0 : -1;
}

int ReplaceAChars(std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + 8);
  for (char16_t u : text) {
    const SubstituteCode* code = arriving(u);
    if (code == nullptr) {
      out += u;
      continue;
    }
    out += code->shown;
    if (code->combining != 0) out += code->combining;
  }
  text = std::move(out);
  return 0;
}

namespace {

template <class Units>
size_t replace_w_chars(Units& text, size_t len) {
  size_t write = 0;
  for (size_t i = 0; i < len; ++i) {
    char16_t u = text[i];
    if (const SubstituteCode* code = shown_single(u)) {
      text[write++] = code->arrives;
      continue;
    }
    if (i + 1 < len && text[i + 1] == kCombiningGrave) {
      if (const SubstituteCode* code = shown_stressed(u)) {
        text[write++] = code->arrives;
        ++i;  // the accent goes
        continue;
      }
    }
    text[write++] = u;
  }
  return write;
}

}  // namespace

int ReplaceWChars(char16_t* text) {
  if (text == nullptr) return 0;
  size_t len = std::char_traits<char16_t>::length(text);
  size_t n = replace_w_chars(text, len);
  text[n] = 0;
  return 0;
}

int ReplaceWChars(std::u16string& text) {
  text.resize(replace_w_chars(text, text.size()));
  return 0;
}

}  // namespace wb
