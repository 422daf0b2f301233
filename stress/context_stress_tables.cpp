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

const std::vector<std::string>& koito_store() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> v;
    for (std::string_view w : spoken::split_word_list(kKoitoText)) v.push_back(cp1251::from_utf8(w));
    return v;
  }();
  return words;
}

std::vector<const char*> koito_pointers() {
  std::vector<const char*> p;
  for (const std::string& w : koito_store()) p.push_back(w.c_str());
  return p;
}

}  // namespace

const std::vector<const char*> gl_fixed_koito = koito_pointers();

}  // namespace wb
