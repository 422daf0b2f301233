/*
 * Defines the globals shared by the dictionary printers, offers capped appends for the accumulated
 * texts, and returns everything to its start value in one call. The reset also covers handles and
 * flags that are not defined here and calls the reset functions of the editing, menu and search
 * modules, so state added here needs its own line there too.
 */
#include "dictionary/dictionary_state.h"

#include <algorithm>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/batch_lookup.h"
#include "dictionary/dictionary_editing.h"
#include "dictionary/popup_menus.h"
#include "dictionary/reverse_search.h"
#include "dictionary/sentence_key.h"
#include "dictionary/sentence_set_editing.h"
#include "dictionary/set_target_menus.h"
#include "dictionary/text/entry_format.h"

namespace wb {

std::string previous_exact;
uint8_t nologfile_fg = 0;
Pane hLiveRe = nullptr;
uint8_t fg_from_add = 0;
uint8_t hAddUpdateDefAfterAdd_checked = 0;
std::u16string balloon;
std::string corpusaccrue;
std::string harddelaccrue;
std::u16string glob_word_printed_bgW;
std::u16string glob_word_printed_enW;
int gl_aposcase = 2;
std::string gl_transcription;

void balloon_append(std::u16string_view text) {
  // The min keeps the unsigned subtraction from wrapping once the text is at its limit. With 250
  // units held, 5 remain, and a longer addition loses its tail.
  size_t room = kBalloonMax - std::min(balloon.size(), kBalloonMax);
  balloon.append(text.substr(0, room));
}

void accrue(std::string& to, std::string_view text) {
  size_t room = kAccrueMax - std::min(to.size(), kAccrueMax);
  to.append(text.substr(0, room));
}

void reset_dictionary_state() {
  hInfo = 0;
  hInfoReTop = hInfoReBot = hAddReShort3 = hLiveRe = nullptr;
  previous_exact.clear();
  nologfile_fg = 0;
  fg_from_add = 0;
  hAddUpdateDefAfterAdd_checked = 0;
  balloon.clear();
  corpusaccrue.clear();
  harddelaccrue.clear();
  glob_word_printed_bgW.clear();
  glob_word_printed_enW.clear();
  gl_aposcase = 2;
  transcription_printed_fg = 0;
  gl_transcription.clear();
  gl_fg_Poveche_ot_edna_tabulacia = 0;
  gl_ct_added_to_last_set = 0;
  reset_sentence_set_editing();
  editing::reset_dictionary_editing();
  reset_set_target_menus();
  reset_popup_menus();
  set_reverse_search_citations({});
}

}  // namespace wb
