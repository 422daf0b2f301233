// The compiled-in word table of the clause-boundary test.
#include <string>
#include <vector>

#include "stress/context_stress.h"
#include "stress/spoken_spelling_tables.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// 31 words
constexpr std::string_view kKoitoText =
    "който; която; които; чийто; чиято; чието; чиито; какъвто; "
    "каквато; каквото; каквито; к’ъвто; к’вато; к’вото; к’вито; "
    "к'ъвто; к'вато; к'вото; к'вито; когото; комуто; където; "
    "дето; докъдето; додето; откъдето; отдето; накъдето; "
    "закъдето; когато; колчем";

// The list is built on first use, so it exists even for a caller that runs during static
// initialisation.
std::vector<std::string>& koito_store() {
  static std::vector<std::string> words;
  return words;
}

}  // namespace

std::vector<const char*> gl_fixed_koito;

// All strings are stored before any address is taken, because a growing vector moves them and
// would leave earlier c_str() pointers dangling. Calling again invalidates pointers copied out of
// gl_fixed_koito before.
void init_fixed_koito() {
  std::vector<std::string>& store = koito_store();
  store.clear();
  for (std::string_view w : spoken::split_word_list(kKoitoText)) store.push_back(cp1251::from_utf8(w));
  gl_fixed_koito.clear();
  for (const std::string& w : store) gl_fixed_koito.push_back(w.c_str());
}

}  // namespace wb
