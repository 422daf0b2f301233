// ICU's common library, opened when murcli first needs it rather than at
// every start: a run that speaks a line in the default voice never does.
// Calls go through icu(): icu().u_charType(c) for u_charType(c). Without
// the library the program ends with the loader's kind of message.
#pragma once

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include "platform/shared_library.h"

namespace wb::murcli {

#define WB_ICU_FUNCTIONS(X)                                                                                    \
  X(u_charType) X(u_isalnum) X(u_isalpha) X(u_isdigit) X(u_islower) X(u_ispunct) X(u_isupper) X(u_tolower)     \
  X(u_toupper) X(u_strCaseCompare) X(u_strToLower) X(u_strToUpper) X(ucnv_open) X(ucnv_close) X(ucnv_reset)    \
  X(ucnv_setSubstChars) X(ucnv_toUChars) X(ucnv_fromUChars) X(uloc_addLikelySubtags) X(uloc_forLanguageTag)  \
  X(uloc_getCountry) X(uloc_getDisplayLanguage) X(uloc_getLCID) X(uloc_getLanguage) X(uloc_getLocaleForLCID)

// ICU's names are macros for the versioned ones, which the members take.
struct Icu {
#define WB_ICU_MEMBER(name) decltype(&::name) name = nullptr;
  WB_ICU_FUNCTIONS(WB_ICU_MEMBER)
#undef WB_ICU_MEMBER
};

const Icu& icu();

// Ends the program with the loader's kind of message when a library opened
// on first use (ICU, PCRE2, uchardet) lacks a function murcli binds.
void exit_unless_bound(const platform::SharedLibrary& library);

}  // namespace wb::murcli
