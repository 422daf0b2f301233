/*
 * Turns a sentence or translation typed as free text into a key with underscores for spaces. Line
 * ends are joined first, then two tabs in a row make the text refused, and only then are
 * characters replaced. The message flag is shared by both kinds of key, so a refusal in one also
 * silences the box for the other.
 */
#include "dictionary/sentence_key.h"

#include <algorithm>
#include <cstring>

#include "base/window_handles.h"
#include "foundation/text_utils.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

uint8_t gl_fg_Poveche_ot_edna_tabulacia = 0;
const std::u16string gl_Poveche_ot_edna_tabulacia =
    cp1251::to_utf16("Повече от една табулация! Оправете текста и опитайте пак."_cp);

namespace {

// Two tabs in a row: the message once until the flag is cleared again.
bool two_tabs_refused(const char* text) {
  if (!std::strstr(text, "\t\t")) return false;
  if (!gl_fg_Poveche_ot_edna_tabulacia)
    p::message_box(hBig, gl_Poveche_ot_edna_tabulacia, p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
  gl_fg_Poveche_ot_edna_tabulacia = 1;
  return true;
}

}  // namespace

int normailize_sentence(char* text, char* copy, size_t copy_size) {
  if (!text) return 0;
  replace_EOLs_with_spaces(text);
  if (copy && copy_size > 0) {
    // The copy is taken before the tab check and the replacements, so it keeps its spaces and is
    // filled even when 0 is returned.
    const size_t n = std::min(std::strlen(text), copy_size - 1);
    std::memcpy(copy, text, n);
    copy[n] = 0;
  }
  if (two_tabs_refused(text)) return 0;
  for (char* c = text; *c; ++c) {
    // A tab becomes a space first and so ends as an underscore: "a\tb c" gives "a_b_c".
    if (*c == '\t') *c = ' ';
    if (*c == '\x92') *c = '\'';
    if (*c == ' ') *c = '_';
  }
  return 1;
}

int normailize_sentence(std::string& text, std::string* copy) {
  text.push_back('\0');
  std::string joined(text.size(), '\0');
  const int r = normailize_sentence(text.data(), joined.data(), joined.size());
  text.resize(std::strlen(text.c_str()));
  if (copy) *copy = joined.c_str();
  return r;
}

bool translation_key(std::string& text) {
  text.push_back('\0');
  replace_EOLs_with_spaces(text.data());
  text.resize(std::strlen(text.c_str()));
  if (two_tabs_refused(text.c_str())) return false;
  for (char& c : text) {
    if (c == '\t') c = ' ';
    if (c == '\x92') c = '\'';
  }
  text.push_back('\0');
  // This must come before the underscores, while the spaces are still there to be found.
  remove_extra_spaces(text.data());
  text.resize(std::strlen(text.c_str()));
  std::replace(text.begin(), text.end(), ' ', '_');
  return true;
}

}  // namespace wb
