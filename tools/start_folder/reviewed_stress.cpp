/*
 * Parses the table of settled lemma stresses and tells whether an entry fits a reading. Each line
 * is cut at its first colon into a head, which is consumed field by field, and the evidence; the
 * first line that breaks a rule throws, so no partial table is returned. A correction without a
 * source still passes the reading and becomes a kept entry only when drop_unsupported_corrections
 * is run on the table.
 */
#include "tools/start_folder/reviewed_stress.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/char_classes.h"
#include "morphology/inflection_types.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

constexpr std::string_view kParts[] = {"noun", "verb", "adjective", "other", "form"};
constexpr std::string_view kSources[] = {"espeak-list", "espeak", "forms", "type", "printed", "rule"};

// Takes the next field off the front of rest, so the order of the calls is the order of the
// fields; an exhausted rest gives an empty field. Only spaces part fields: a tab stays inside one.
std::string_view next_field(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const size_t end = rest.find(' ');
  const std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return field;
}

// One grave mark, before a vowel, and the word's letters otherwise.
bool marks_word(const std::string& stressed, const std::string& word) {
  // For "добро", "добр`о" passes and "доб`ро" fails, since р is no vowel; a mark at the very end
  // fails before anything past it is read.
  const size_t mark = stressed.find('`');
  if (mark == std::string::npos || stressed.find('`', mark + 1) != std::string::npos) return false;
  if (mark + 1 >= stressed.size() || !ascii_cyrillic_vowel.has(stressed[mark + 1])) return false;
  std::string plain = stressed;
  plain.erase(mark, 1);
  return cp1251::icmp(plain, word) == 0;
}

}  // namespace

std::vector<ReviewedStress> read_reviewed_stress(std::string_view utf8, const std::string& file) {
  std::vector<ReviewedStress> out;
  int number = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto fail = [&](const std::string& why) {
      throw std::runtime_error(file + ":" + std::to_string(number) + ": " + why);
    };
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) fail("no \":\" before the evidence");
    std::string_view head = line.substr(0, colon), evidence = line.substr(colon + 1);
    while (!evidence.empty() && evidence.front() == ' ') evidence.remove_prefix(1);
    ReviewedStress r;
    r.line = number;
    r.word = cp1251::from_utf8(next_field(head));
    r.part = std::string(next_field(head));
    r.stressed = cp1251::from_utf8(next_field(head));
    const std::string_view verdict = next_field(head);
    // A line without sources leaves nothing here. "by=espeak,forms" gives two sources; an empty
    // name, as in "by=,forms", is unknown and fails, and a bare "by=" skips the loop and fails
    // after it.
    if (const std::string_view by = next_field(head); !by.empty()) {
      if (!by.starts_with("by=")) fail("more fields than lemma, part, stress, verdict and sources");
      if (verdict != "corrected") fail("sources stand only after \"corrected\"");
      std::string_view list = by.substr(3);
      while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view source = list.substr(0, comma);
        if (!known_source(source)) fail("unknown source \"" + std::string(source) + "\"");
        r.sources.emplace_back(source);
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
      }
      if (r.sources.empty()) fail("\"by=\" names no source");
    }
    if (!next_field(head).empty()) fail("more fields than lemma, part, stress, verdict and sources");
    if (std::find(std::begin(kParts), std::end(kParts), r.part) == std::end(kParts))
      fail("unknown part of speech \"" + r.part + "\"");
    if (verdict != "kept" && verdict != "corrected") fail("the verdict is kept or corrected");
    if (!marks_word(r.stressed, r.word)) fail("the stress is not one mark before a vowel of the word");
    if (evidence.empty()) fail("no evidence");
    r.corrected = verdict == "corrected";
    r.evidence = std::string(evidence);
    out.push_back(std::move(r));
  }
  return out;
}

bool known_source(std::string_view source) {
  return std::find(std::begin(kSources), std::end(kSources), source) != std::end(kSources);
}

std::vector<std::string> drop_unsupported_corrections(std::vector<ReviewedStress>& table, const std::string& file) {
  std::vector<std::string> warnings;
  for (ReviewedStress& r : table) {
    if (!r.corrected || !r.sources.empty()) continue;
    // With the flag cleared, corrected implies a named source throughout the table, so it agrees
    // with applied().
    r.corrected = false;
    warnings.push_back(file + ":" + std::to_string(r.line) + ": " + cp1251::to_utf8(r.stressed) +
                       " names no second source (by=...): the correction is not applied");
  }
  return warnings;
}

std::string_view reviewed_part(int type_id) {
  // The range is tested before the id indexes the three tables; a type marked in more than one
  // takes the first match, verb before noun before adjective.
  if (type_id < 0 || type_id >= kTypeCount) return "other";
  if (ascii_verb[type_id]) return "verb";
  if (ascii_noun[type_id]) return "noun";
  if (ascii_adj[type_id]) return "adjective";
  return "other";
}

bool reviewed_reading(const ReviewedStress& r, std::string_view lemma, int type_id) {
  // A form entry matches no lemma reading, even where its word equals the lemma, since it settles
  // a single word form.
  return r.part != "form" && r.part == reviewed_part(type_id) && cp1251::icmp(r.word, lemma) == 0;
}

}  // namespace wb::start_folder
