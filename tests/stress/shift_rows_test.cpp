// The stress-shift rows against the rows as listed (shift_rows.inc), read
// here in their own notation: "types: lemmas" clauses and "forms → V−k"
// targets with their messages.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "morphology/inflection_types.h"
#include "stress/inflected_stress_rules.h"
#include "stress/inflected_stress_tables.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using shift_rules::LemmaKind;

// One row in the notation of the listing. match holds the clauses and targets the groups of forms,
// both joined by "; ", and row is the number the table's own row must carry.
struct ListedRow {
  int row;
  const char* match;    // UTF-8
  const char* targets;  // UTF-8
};

// The order counts: EveryRowAsListed pairs these with the table's rows by position, so a row moved
// in one place only fails on its number.
constexpr ListedRow kListedRows[] = {
#include "tests/stress/shift_rows.inc"
};

// Form indexes are compared up to this one ("every form but 0" included).
constexpr int kLastForm = 999;

// Cuts s at each sep. An empty text gives no pieces and a separator at the very end adds none, so
// "a, " gives just "a"; a leading or doubled separator does leave an empty piece.
std::vector<std::string> split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  while (!s.empty()) {
    size_t end = std::min(s.find(sep), s.size());
    out.emplace_back(s.substr(0, end));
    // The last piece has no separator after it, so end + sep.size() would run past the text;
    // remove_prefix must not be given more than the view holds.
    s.remove_prefix(std::min(s.size(), end + sep.size()));
  }
  return out;
}

// Everything from the first " (" to the end goes, not only the bracket, so a note has to be the
// last thing in the text.
std::string strip_note(std::string s) {  // "142 (съм)" -> "142"
  if (size_t at = s.find(" ("); at != std::string::npos) s.erase(at);
  return s;
}

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// What a listed clause asks for, field by field comparable with shift_rules::Clause. list is
// filled only for LemmaKind::list, lemmas only for except, contains and listed; most_vowels stays
// 0 when the clause sets no limit.
struct WantClause {
  bool every_type = false;
  std::set<std::string> codes;  // "X*" expanded
  LemmaKind kind = LemmaKind::any;
  std::vector<std::string> lemmas;  // UTF-8
  std::string list;
  int most_vowels = 0;
};

// Splits the clause into type codes and a lemma phrase, then reads each on its own. A clause with
// neither ": " nor "whose lemma contains" is all codes, and its lemma phrase stays "any".
WantClause parse_clause(const std::string& text) {
  WantClause c;
  std::string codes = text, lemmas = "any";
  if (size_t colon = text.find(": "); colon != std::string::npos) {
    codes = text.substr(0, colon);
    lemmas = text.substr(colon + 2);
  } else if (size_t at = text.find(" whose lemma contains "); at != std::string::npos) {
    codes = text.substr(0, at);
    // 22 is the length of " whose lemma contains ". The phrase is rebuilt with "contains " in
    // front so that the same branch below reads it as would read one written after a colon.
    lemmas = "contains " + strip_note(text.substr(at + 22));
  }
  codes = strip_note(codes);
  for (size_t at; (at = codes.find(" and ")) != std::string::npos;) codes.replace(at, 5, ", ");
  for (const std::string& code : split(codes, ", ")) {
    if (code == "every type") {
      c.every_type = true;
    } else if (code.back() == '*') {
      // A star stands for the four verb endings: "174*" becomes 174az, 174az_, 174da and 174da_,
      // and the starred code itself is not kept.
      for (const char* v : {"az", "az_", "da", "da_"}) c.codes.insert(code.substr(0, code.size() - 1) + v);
    } else {
      c.codes.insert(code);
    }
  }
  // The vowel limit is taken off before the kinds are told apart. Otherwise "lemmas of at most two
  // vowels" would match "lemmas of " below and be read as a list named "at most two vowels". With
  // the limit gone that phrase is empty, which means any lemma.
  for (const std::string short_lemmas : {", of at most two vowels", "lemmas of at most two vowels"})
    if (lemmas.size() >= short_lemmas.size() && lemmas.ends_with(short_lemmas)) {
      c.most_vowels = 2;
      lemmas.erase(lemmas.size() - short_lemmas.size());
      if (lemmas.empty()) lemmas = "any";
    }
  if (lemmas == "any") {
    c.kind = LemmaKind::any;
  } else if (starts(lemmas, "every lemma except ")) {
    c.kind = LemmaKind::except;
    // The offsets here and below are the lengths of the phrases just matched: 19 for "every lemma
    // except ", 10 for "lemmas of ", 9 for "contains ". Change a phrase and its number together.
    c.lemmas = split(lemmas.substr(19), ", ");
  } else if (starts(lemmas, "lemmas of ")) {
    c.kind = LemmaKind::list;
    c.list = lemmas.substr(10);
  } else if (starts(lemmas, "lemmas that end in a consonant of ascii_cyrillic_conson or in й")) {
    c.kind = LemmaKind::ends_consonant;
  } else if (starts(lemmas, "contains ")) {
    c.kind = LemmaKind::contains;
    std::string words = lemmas.substr(9);
    for (size_t at; (at = words.find(" or ")) != std::string::npos;) words.replace(at, 4, ", ");
    c.lemmas = split(words, ", ");
  } else {
    // The fallback: a phrase that no branch above knows also ends here, read as plain lemmas, and
    // then shows as a difference in kind or lemmas.
    c.kind = LemmaKind::listed;
    c.lemmas = split(lemmas, ", ");
  }
  return c;
}

// Where the stress goes for one form: back is the k of "V−k", 0 for a plain "V". Equality covers
// the message too, and the stream operator lets a failed comparison print both sides readably.
struct WantTarget {
  int back = 0;
  std::string message;
  bool operator==(const WantTarget&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const WantTarget& t) {
    return os << "V-" << t.back << (t.message.empty() ? "" : " ") << t.message;
  }
};

// Form index -> target, from "1, 2, 3, 5 → V; 4 → V−1, message \"DDD 1\"".
std::map<int, WantTarget> parse_targets(const std::string& text) {
  std::map<int, WantTarget> out;
  for (const std::string& group : split(text, "; ")) {
    size_t arrow = group.find(" → ");
    EXPECT_NE(arrow, std::string::npos) << group;
    // EXPECT_NE only records the failure, and a function that returns a value cannot use ASSERT,
    // so the group is skipped by hand before arrow is used as a position.
    if (arrow == std::string::npos) continue;
    // The arrow takes three bytes in UTF-8, so the length is measured from the literal instead of
    // being written as 3.
    std::string forms = group.substr(0, arrow), goal = group.substr(arrow + std::string(" → ").size());
    WantTarget t;
    if (size_t q = goal.find('"'); q != std::string::npos) {
      // The message is read before the goal is cut at its comma, since the cut removes it: V−1,
      // message "DDD 1" leaves the message DDD 1 and the goal V−1.
      t.message = goal.substr(q + 1, goal.rfind('"') - q - 1);
      goal.erase(goal.find(','));
    }
    EXPECT_EQ(goal[0], 'V') << group;
    // The minus here is the typographic one, three bytes long, while ranges of forms below use the
    // plain hyphen. A plain "V" keeps back at 0.
    if (starts(goal, "V−")) t.back = std::stoi(goal.substr(std::string("V−").size()));
    std::vector<std::pair<int, int>> ranges;
    if (forms == "every form but 0") {
      ranges.emplace_back(1, kLastForm);
    } else {
      for (const std::string& f : split(forms, ", ")) {
        size_t dash = f.find('-');
        if (dash == std::string::npos)
          ranges.emplace_back(std::stoi(f), std::stoi(f));
        else
          ranges.emplace_back(std::stoi(f.substr(0, dash)), std::stoi(f.substr(dash + 1)));
      }
    }
    // Ranges include both ends, so "1-3, 5" fills 1, 2, 3 and 5. emplace refuses a form already
    // present, which turns a form listed twice into a failure and keeps its first target.
    for (auto [a, b] : ranges)
      for (int f = a; f <= b; ++f) EXPECT_TRUE(out.emplace(f, t).second) << "form " << f << " twice";
  }
  return out;
}

TEST(ShiftRows, EveryRowAsListed) {
  const shift_rules::Table& table = shift_rules::table();
  EXPECT_TRUE(table.errors.empty());
  // An assertion, because the loop indexes both tables with the same i.
  ASSERT_EQ(table.rows.size(), std::size(kListedRows));
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const ListedRow& listed = kListedRows[i];
    const shift_rules::Row& row = table.rows[i];
    SCOPED_TRACE("row " + std::to_string(listed.row));
    EXPECT_EQ(row.row, listed.row);

    std::vector<std::string> clauses = split(listed.match, "; ");
    ASSERT_EQ(row.clauses.size(), clauses.size());
    for (size_t k = 0; k < clauses.size(); ++k) {
      SCOPED_TRACE(clauses[k]);
      WantClause want = parse_clause(clauses[k]);
      const shift_rules::Clause& have = row.clauses[k];
      EXPECT_EQ(have.every_type, want.every_type);
      std::set<std::string> codes;
      // Only the fixed types are collected for comparison with the listed codes; the added ones
      // follow their twins and are checked one by one below.
      for (int id = 0; id < kFixedTypeCount; ++id)
        if (have.types.test(size_t(id))) codes.insert(kTypeCodes[size_t(id)]);
      EXPECT_EQ(codes, want.codes);
      // An added type is in the rows of its twin, and in those that name
      // it: дръж, дръжте are stressed as the imperatives of row 47 (дръ́жте).
      for (int id = kFixedTypeCount; id < kTypeCount; ++id) {
        const std::string code = kTypeCodes[size_t(id)];
        const bool named = listed.row == 47 && (code == "1784az" || code == "1784da");
        // The check works both ways: an added type must be absent when its twin is absent, unless
        // row 47 names it.
        EXPECT_EQ(have.types.test(size_t(id)), named || have.types.test(size_t(twin_type_id(id)))) << code;
      }
      EXPECT_EQ(have.kind, want.kind);
      EXPECT_EQ(have.most_vowels, want.most_vowels);
      std::vector<std::string> lemmas;
      for (const std::string& l : have.lemmas) lemmas.push_back(cp1251::to_utf8(l));
      EXPECT_EQ(lemmas, want.lemmas);
      if (want.kind == LemmaKind::list) {
        EXPECT_EQ(have.list, fixed_type_list(want.list));
      }
    }

    std::map<int, WantTarget> want = parse_targets(listed.targets);
    // Walking all the forms, not only the listed ones, also catches a target the table has for a
    // form the listing leaves out.
    for (int form = 0; form <= kLastForm; ++form) {
      const shift_rules::Target* have = row.target_of(form);
      auto it = want.find(form);
      if (it == want.end()) {
        EXPECT_EQ(have, nullptr) << "form " << form;
      } else if (have == nullptr) {
        ADD_FAILURE() << "form " << form << " has no target";
      } else {
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((WantTarget{have->back, have->message}), it->second) << "form " << form;
      }
    }
  }
}

// The gate of the first rows: the lemma list and the types as listed.
TEST(ShiftRows, GateAsListed) {
  const shift_rules::Table& table = shift_rules::table();
  const std::set<std::string> listed = {"2",  "2a", "20", "22", "24", "24a", "26", "27",
                                        "30", "33", "33a", "35", "35a", "44", "48", "57",
                                        "57a", "58", "59", "59a", "60", "69", "70", "73"};
  std::set<std::string> gate;
  // The loop runs over the added types as well, so one that entered the gate without being listed
  // would fail the comparison.
  for (int id = 0; id < kTypeCount; ++id)
    if (table.gate.test(size_t(id))) gate.insert(kTypeCodes[size_t(id)]);
  EXPECT_EQ(gate, listed);
  EXPECT_EQ(kShiftGatedRows, 16);
}

}  // namespace
}  // namespace wb
