/*
 * Opens ICU's common library on the first call of icu(), fills a table of function pointers by
 * their versioned names and keeps it for later calls.
 */
#include "murcli/icu_library.h"

#include <unicode/uvernum.h>

#include <cstdio>
#include <cstdlib>

#include "platform/shared_library.h"

namespace wb::murcli {
namespace {

#define WB_ICU_STRING(name) #name
#define WB_ICU_NAME(name) WB_ICU_STRING(name)  // the versioned name

Icu bind_icu() {
  // Static, so that the library object outlives this call along with the function pointers taken
  // from it.
  static platform::SharedLibrary library("libicuuc.so." U_ICU_VERSION_SHORT);
  Icu api;
#define WB_ICU_BIND(name) library.bind(WB_ICU_NAME(name), api.name);
  WB_ICU_FUNCTIONS(WB_ICU_BIND)
#undef WB_ICU_BIND
  exit_unless_bound(library);
  return api;
}

}  // namespace

void exit_unless_bound(const platform::SharedLibrary& library) {
  if (library.error().empty()) return;
  std::fprintf(stderr, "murcli: error while loading shared libraries: %s\n", library.error().c_str());
  std::exit(127);
}

const Icu& icu() {
  static const Icu api = bind_icu();
  return api;
}

}  // namespace wb::murcli
