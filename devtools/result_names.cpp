/*
 * Gives out file names that stay unique within a run. A map remembers the answer for each pair of
 * input and asked name, while a set holds the names in use, reserved ones included. Both live in
 * one unlocked process-wide object; only the count of unsaved results is atomic.
 */
#include "devtools/result_names.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "corpus/run_files.h"
#include "devtools/fitted_names.h"
#include "foundation/common.h"
#include "pipeline/run/report_list.h"
#include "text/cp1251.h"

namespace wb {

namespace {

struct ResultNames {
  std::map<std::pair<std::filesystem::path, std::string>, std::string> given;
  std::set<std::string> taken;
  size_t renamed = 0;
};

ResultNames& names() {
  static ResultNames n;
  return n;
}

}  // namespace

std::string result_name_for(const std::filesystem::path& input, std::string_view utf8_name) {
  ResultNames& n = names();
  // Paths compare as written, so two spellings of one file count as two inputs.
  const auto key = std::make_pair(input, std::string(utf8_name));
  if (auto it = n.given.find(key); it != n.given.end()) return it->second;
  std::string name = fitted_name(utf8_name);
  // The insert both tests the name and claims it.
  if (!n.taken.insert(name).second) {
    const size_t dot = utf8_name.rfind('.');
    // A dot in first place starts no extension: ".txt" is all stem.
    const bool extension = dot != std::string_view::npos && dot > 0;
    const std::string_view stem = extension ? utf8_name.substr(0, dot) : utf8_name;
    const std::string_view tail = extension ? utf8_name.substr(dot) : std::string_view();
    // With "a.txt" taken this tries "a_2.txt", then "a_3.txt", fitting each anew.
    for (int k = 2; !n.taken.insert(name).second; ++k)
      name = fitted_name(std::string(stem) + "_" + std::to_string(k) + std::string(tail));
    ++n.renamed;
    if (gl_fl_stat != nullptr) {
      const std::string line = strf("Saved as %s (a result of that name came first): %s\r\n",
                                    cp1251::from_utf8(name).c_str(), cp1251::from_utf8(input.string()).c_str());
      std::fwrite(line.data(), 1, line.size(), gl_fl_stat);
    }
  }
  n.given.emplace(key, name);
  return name;
}

namespace {
std::atomic<size_t> g_not_saved{0};
}  // namespace

void note_result_not_saved() { ++g_not_saved; }

size_t results_not_saved() { return g_not_saved; }

// A name already given out stays with its input, so reserve before results are named.
void reserve_result_name(std::string_view utf8_name) { names().taken.insert(fitted_name(utf8_name)); }

size_t results_renamed() { return names().renamed; }

void clear_result_names() {
  names() = ResultNames{};
  g_not_saved = 0;
}

}  // namespace wb
