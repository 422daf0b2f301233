/*
 * Extracts the referenced headword or the transcription from an entry, numbers its senses, strips
 * its labels and cuts it to length. The reference readers are given the definition, while the
 * transcription readers look it up by word; both write into the caller's buffer. Numbering and
 * label removal build a new string, and their buffer forms wrap the string forms.
 * shorten_definition instead changes the text in place and keeps the overwritten bytes in a
 * DefinitionCut, so each call is paired with restore_definition on the same record.
 */
#include "dictionary/text/entry_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/list_store_types.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "base/live_settings.h"

namespace wb {

DefinitionCut defcut;

namespace {

constexpr int kBEnBg = 2;  // row of b_en_bg in b_glob

// ------------------------------------------------------- references

struct StemMarker {
  std::string_view marker;
  int result;
};

// The first one that occurs decides.
constexpr StemMarker kStemMarkers[] = {
    {"pl. of ", 1},
    {"3rd of ", 1},
    {"pt/pp of ", 1},
    {"pp/pt of ", 1},
    {"pt/pp? of ", 1},
    {"pt of ", 1},
    {"pp of ", 1},
    {"prp of ", 1},
    {"adj comparative of ", 1},
    {"adj superlative of ", 1},
    {"adv comparative of ", 1},
    {"adv superlative of ", 1},
    {"alt. spelling of", 2},
    {"US spelling of ", 2},
    {"UK spelling of ", 2},
    {"same as ", -1},
    {"adj see ", -1},
    {"adv see ", -1},
    {"n see ", -1},  // only without "an see "
    {"abbr. for ", -1},
    {"съкр. от "_cp, -1},
    {"attr of ", -1},
    {"ж. р. от "_cp, -1},
    {"м. р. от "_cp, -1},
    {"ср. р. от "_cp, -1},
    {"ж.р. от "_cp, -1},
    {"м.р. от "_cp, -1},
    {"ср.р. от "_cp, -1},
    {"(see ", -1},
    {"вж. "_cp, -1},
    {"= ", -1},
    {"сравн. ст. от "_cp, 1},
    {"прев. ст. от "_cp, 1},
};

// "pp of " also matches inside "pt/pp of ", and "comparative of " covers the adj and the adv form.
constexpr std::string_view kLemmaMarkers[] = {
    "pl. of ",         "3rd of ",        "pt of ",           "pp of ",
    "prp of ",         "comparative of ", "superlative of ", "alt. spelling of",
    "US spelling of ", "UK spelling of ",
};

// Hyphens and apostrophes do not end a headword but a blank does, so a reference of several words
// yields its first word.
bool ends_headword(char c) {
  return c == ' ' || c == ',' || c == '.' || c == ';' || c == ')' || c == '\0';
}

// Copies the headword that starts after the marker at `after`.
void take_headword(const char* after, std::string_view marker, char* out, size_t out_size) {
  // A marker without its own final blank is ended by the blank in the text.
  if (!marker.empty() && marker.back() != ' ' && *after == ' ') ++after;
  size_t n = 0;
  if (*after != '\0') {
    n = 1;  // the first character is always taken
    while (!ends_headword(after[n])) ++n;
  }
  n = std::min(n, out_size - 1);
  std::memcpy(out, after, n);
  out[n] = '\0';
}

const char* find(const char* text, std::string_view what) {
  // strstr needs a terminated string, which a string_view does not promise.
  return std::strstr(text, std::string(what).c_str());
}

}  // namespace

// Table order beats text order: "same as X; pl. of Y" gives Y and 1. A marker whose result is -1
// still fills out, so a caller can tell such a reference from none by looking at out.
int GetStem(const char* definition, char* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return -1;
  out[0] = '\0';
  if (definition == nullptr) return -1;
  bool has_an_see = std::strstr(definition, "an see ") != nullptr;
  for (const StemMarker& m : kStemMarkers) {
    // One "an see " anywhere rules this marker out for the whole text.
    if (m.marker == "n see " && has_an_see) continue;
    if (const char* at = find(definition, m.marker)) {
      take_headword(at + m.marker.size(), m.marker, out, out_size);
      return m.result;
    }
  }
  return -1;
}

int GetStemLemma(const char* definition, char* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return -1;
  out[0] = '\0';
  if (definition == nullptr) return -1;
  for (std::string_view m : kLemmaMarkers) {
    if (const char* at = find(definition, m)) {
      take_headword(at + m.size(), m, out, out_size);
      return 1;
    }
  }
  return -1;
}

// ------------------------------------------------------- numbering

std::u16string make_numberedW(std::u16string_view text) {
  std::u16string out;
  if (text.size() < 3 || text.find(u" # ") == std::u16string_view::npos) return out;
  out.reserve(text.size() + text.size() / 8);
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // "a # b" becomes "a", a line break and "1. b": the blank before the sign is replaced too.
    if (i + 2 < text.size() && text[i] == u' ' && text[i + 1] == u'#' && text[i + 2] == u' ') {
      out += u'\n';
      for (char c : std::to_string(++n)) out += char16_t(c);
      out += u". ";
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

int make_numberedW(const char16_t* text, char16_t* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return -1;
  out[0] = 0;
  if (text == nullptr) return 0;
  std::u16string numbered = make_numberedW(std::u16string_view(text));
  if (numbered.empty()) return 0;
  bool fits = numbered.size() < out_size;
  // Cutting after numbering measures the final length, and the sense boundaries are then found by
  // their numbers.
  if (!fits) numbered = cut_at_sense(numbered, out_size - 1);
  std::copy(numbered.begin(), numbered.end(), out);
  out[numbered.size()] = 0;
  return fits ? 1 : -1;
}

namespace {

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The '?' belongs to "X?. ", which number_signs_to_numbers writes from the tenth group on.
bool is_roman(char16_t c) { return c == u'I' || c == u'V' || c == u'X' || c == u'?'; }

// Whether a sense or group marker starts at i: "# ", "@ ", digits or a
// Roman numeral followed by ". ".
template <class S>
bool marker_at(const S& t, size_t i) {
  if (i + 1 < t.size() && (t[i] == '#' || t[i] == '@') && t[i + 1] == ' ') return true;
  size_t j = i;
  if (j < t.size() && is_digit(char16_t(uint8_t(t[j])))) {
    while (j < t.size() && is_digit(char16_t(uint8_t(t[j])))) ++j;
  } else {
    while (j < t.size() && is_roman(char16_t(uint8_t(t[j])))) ++j;
  }
  // The number needs both the dot and a blank, so "3.5" is no marker.
  return j > i && j + 1 < t.size() && t[j] == '.' && t[j + 1] == ' ';
}

template <class S, class V>
S cut_at_sense_impl(V text, size_t room, V mark) {
  if (text.size() <= room) return S(text);
  // With no room for text beside the mark, a bare prefix is returned.
  if (room <= mark.size()) return S(text.substr(0, room));
  size_t limit = room - mark.size();
  size_t cut = limit;
  // Searches back for the last boundary that leaves room for the mark. Index 0 is left out, so
  // some text stands before the mark. Example: "a", "1. bb" and "2. cc" on three lines are 13
  // units; room 12 less the 4 of the mark gives limit 8, the line break at 7 precedes "2. ", and
  // the result is 7 + 4 = 11 units.
  for (size_t i = limit; i-- > 1;) {
    if ((text[i] == ' ' || text[i] == '\n' || text[i] == '\r') && marker_at(text, i + 1)) {
      cut = i;
      break;
    }
  }
  S out(text.substr(0, cut));
  out += mark;
  return out;
}

}  // namespace

std::u16string cut_at_sense(std::u16string_view text, size_t room, std::u16string_view mark) {
  return cut_at_sense_impl<std::u16string>(text, room, mark);
}

std::string cut_at_sense(std::string_view text, size_t room, std::string_view mark) {
  return cut_at_sense_impl<std::string>(text, room, mark);
}

// ------------------------------------------------------- transcriptions

namespace {

// The entry value of the word, null when there is none.
const char* entry_value(const char* word) {
  if (word == nullptr || b_glob[kBEnBg].count <= 0) return nullptr;
  const WordPair* p = find_in_b(kBEnBg, word);
  return p ? p->value : nullptr;
}

// out_size must be at least 1, or out_size - 1 wraps; the callers check this.
void put(char* out, size_t out_size, std::string_view s) {
  size_t n = std::min(s.size(), out_size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

// Steps shared by both: the first bracket when it is a transcription.
bool first_bracket(const char* value, const char** open, const char** close) {
  if (value == nullptr) return false;
  *open = std::strchr(value, '[');
  if (*open == nullptr) return false;
  *close = std::strchr(*open + 1, ']');
  if (*close == nullptr) return false;
  return !is_label_bracket(*open + 1);
}

void whole_bracket(const char* open, const char* close, char* out, size_t out_size) {
  // Both brackets count; a span over 35 loses its ']' in the cut.
  size_t span = size_t(close - open) + 1;
  put(out, out_size, std::string_view(open, std::min(span, kTranscriptionMax)));
}

bool latin_upper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

int GetTranscription(const char* word, char* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return -1;
  out[0] = '\0';
  const char *open, *close;
  if (!first_bracket(entry_value(word), &open, &close)) return -1;
  whole_bracket(open, close, out, out_size);
  return 1;
}

int GetTranscriptionFirstOnly(const char* word, char* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return -1;
  out[0] = '\0';
  const char *open, *close;
  if (!first_bracket(entry_value(word), &open, &close)) return -1;
  // Without a leading capital there is no label to skip, and the result is that of
  // GetTranscription.
  if (!latin_upper(open[1])) {
    whole_bracket(open, close, out, out_size);
    return 1;
  }
  // "[US abc def]" skips "US " and gives "[abc]".
  const char* p = open + 1;
  while (*p != '\0' && *p != ']' && (latin_upper(*p) || *p == '/' || *p == ' ')) ++p;
  const char* end = p;
  if (*p != ']')
    while (*end != '\0' && *end != ' ' && *end != ']') ++end;
  std::string_view w(p, size_t(end - p));
  if (w.size() == 1) {
    // word is not null here, since a null word has no entry and has already returned -1.
    std::string text = "Something is wrong with the transcription: " + std::string(word);
    platform::message_box_a(0, text, "Oops!", platform::MB_ICONERROR);
  }
  std::string t = "[";
  // A word of 35 bytes makes 37 with its brackets and 38 with the terminator, exactly
  // kTranscriptionSize. A longer one becomes '[' and 34 bytes, with no ']'.
  if (w.size() <= kTranscriptionMax) {
    t += w;
    t += ']';
  } else {
    t += w.substr(0, kTranscriptionMax - 1);
  }
  put(out, out_size, t);
  return 1;
}

// ------------------------------------------------------- provenance labels

std::string remove_bulk_labelA(std::string_view text) {
  std::string current(text);
  // Labels include their leading blank, so "a [B] b" becomes "a b", and a label at the very start
  // of the text stays.
  for (std::string_view label : kProvenanceLabelsA)
    for (size_t at = current.find(label); at != std::string::npos; at = current.find(label, at))
      current.erase(at, label.size());
  std::string collapsed;
  collapsed.reserve(current.size());
  for (char c : current) {
    if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += c;
  }
  // Runs are already down to one, so at most one blank is left at the end.
  if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

// Callers must go on with the returned pointer: normally that is spare, with text left unchanged,
// but text itself comes back when a buffer is missing or size is 0.
char* remove_bulk_labelA(char* text, char* spare, size_t size, char** other) {
  if (text == nullptr || spare == nullptr || size == 0) {
    if (other != nullptr) *other = spare;
    return text;
  }
  size_t len = 0;
  while (len < size - 1 && text[len] != '\0') ++len;
  // Seven rounds through the two buffers leave the result in the spare one.
  put(spare, size, remove_bulk_labelA(std::string_view(text, len)));
  if (other != nullptr) *other = text;
  return spare;
}

// ------------------------------------------------------- temporary cut

void shorten_definition(char* text, DefinitionCut& cut, unsigned hard_limit) {
  // Resetting first means that each early return leaves nothing to restore. It also forgets a cut
  // still pending in this record, so that one must be restored before the next call.
  cut.kind = 2;
  cut.position = nullptr;
  cut.saved_len = 0;
  if (text == nullptr || gl_MAX_DEFINITION_LENGTH <= 0) return;
  size_t max_len = size_t(gl_MAX_DEFINITION_LENGTH);
  size_t len = std::strlen(text);
  if (len <= max_len) return;
  size_t p = max_len;
  for (;; ++p) {
    if (text[p] == '\0') return;  // the text ends first: nothing to cut
    // text[p] is not the terminator, so this byte can be read; the tests below look further only
    // after a digit and then a dot have matched.
    char next = text[p + 1];
    if (next == '#' || next == '@') break;
    // The check on the third byte keeps a decimal such as "2.5" from passing as a sense number.
    if (next >= '0' && next <= '9' && text[p + 2] == '.' &&
        !(text[p + 3] >= '0' && text[p + 3] <= '9'))
      break;
    // A hard_limit below the maximum length makes the cut fall at the maximum length, the first
    // position tried.
    if (p >= hard_limit) break;
  }
  size_t tail = len - p;
  cut.position = text + p;
  // A short tail gets no note because the note could run past the end of the text: a tail of 5
  // bytes has no room for the 14 of " [5 CHARS CUT]".
  if (tail > DefinitionCut::kSaved) {
    char note[DefinitionCut::kSavedMax];
    int n = std::snprintf(note, sizeof note, " [%zu CHARS CUT]", tail);
    // The saved bytes cover the note and its terminator.
    size_t save = std::max(DefinitionCut::kSaved, size_t(n) + 1);
    std::memcpy(cut.saved.data(), text + p, save);
    cut.saved_len = save;
    std::memcpy(text + p, note, size_t(n) + 1);
    cut.kind = 0;
  } else {
    // The rest of the tail stays in memory behind the new terminator, so this one byte brings it
    // all back.
    cut.saved[0] = text[p];
    cut.saved_len = 1;
    text[p] = '\0';
    cut.kind = 1;
  }
}

void restore_definition(DefinitionCut& cut) {
  if (cut.kind != 2 && cut.position != nullptr)
    std::memcpy(cut.position, cut.saved.data(), cut.saved_len);
  // Emptying the record keeps a second call from writing old bytes into text that has changed
  // since.
  cut.kind = 2;
  cut.position = nullptr;
  cut.saved_len = 0;
}

}  // namespace wb
