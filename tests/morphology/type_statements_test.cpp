// Every statement the system's own texts make about an inflection type
// (tests/morphology/data/type_statements.txt), checked against the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/type_data.h"
#include "tests/morphology/morph_fixture.h"

#ifndef WB_MORPH_TEST_DATA
#error "WB_MORPH_TEST_DATA must name tests/morphology/data"
#endif

namespace wb {
namespace {

struct Statement {
  std::string where, code, lemma;
  std::vector<std::string> items;
};

struct Statements {
  std::vector<Statement> lines;
  std::vector<std::vector<std::string>> same;
  std::vector<std::vector<std::string>> stress_only;
  // "forms <lemma> <code> ...": tables that differ in text and make the
  // same forms of the lemmas that fit them all.
  std::vector<std::pair<std::string, std::vector<std::string>>> same_forms;
  int alternations = -1;
};

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

Statements read_statements() {
  Statements st;
  std::ifstream in(std::string(WB_MORPH_TEST_DATA) + "/type_statements.txt");
  EXPECT_TRUE(in) << "cannot read type_statements.txt";
  int no = 0;
  for (std::string line; std::getline(in, line);) {
    ++no;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto w = words(line);
    if (w.empty()) continue;
    std::string where = "type_statements.txt:" + std::to_string(no);
    if (w[0] == "same") {
      st.same.emplace_back(w.begin() + 1, w.end());
    } else if (w[0] == "forms" && w.size() >= 4) {
      st.same_forms.push_back({w[1], {w.begin() + 2, w.end()}});
    } else if (w[0] == "stress") {
      st.stress_only.emplace_back(w.begin() + 1, w.end());
    } else if (w[0] == "alternations" && w.size() == 2) {
      st.alternations = std::stoi(w[1]);
    } else if (w.size() >= 3 && w[2] == ":") {
      st.lines.push_back({where, w[0], w[1], {w.begin() + 3, w.end()}});
    } else {
      ADD_FAILURE() << where << ": cannot read the line";
    }
  }
  return st;
}

// "152*" stands for the codes of class 152: 152az, 152az_, 152da, 152da_.
std::vector<int> ids_of(const std::string& code) {
  std::vector<int> ids;
  if (code.empty() || code.back() != '*') {
    int id = type_id_of_code(code);
    if (id >= 0) ids.push_back(id);
    return ids;
  }
  std::string stem = code.substr(0, code.size() - 1);
  for (int id = 0; id < kTypeCount; ++id) {
    std::string c = kTypeCodes[id];
    if (c.size() > stem.size() && c.compare(0, stem.size(), stem) == 0 &&
        (c.compare(stem.size(), 2, "az") == 0 || c.compare(stem.size(), 2, "da") == 0))
      ids.push_back(id);
  }
  return ids;
}

bool generated(int id, int k) {
  return k < fixed_suff_ct(id) && !ending_is_none(id, k) && ending_flag(id, k) != 2;
}

std::string ending_of(int id, int k) {
  return cp1251::utf16_to_utf8(bgtype_ar[size_t(id)].endings[k].ending);
}

std::string form(const std::string& lemma, int id, int k) {
  std::string out;
  if (k >= fixed_suff_ct(id) || !build_form(cp1251::from_utf8(lemma), id, k, out))
    return "<none>";
  return cp1251::to_utf8(out);
}

// One item of a line; failures name the line, the code and the item.
void check_item(const Statement& s, int id, const std::string& item) {
  SCOPED_TRACE(s.where + ": " + s.code + " " + s.lemma + " " + item);
  const bool table = s.lemma == "-";
  size_t eq2 = item.find("==");
  size_t eq = item.find('=');
  size_t dash = item.find('-');
  if (eq2 != std::string::npos) {
    int a = std::stoi(item.substr(0, eq2)), b = std::stoi(item.substr(eq2 + 2));
    if (table) {
      if (ending_of(id, a) != ending_of(id, b))
        ADD_FAILURE() << ending_of(id, a) << " != " << ending_of(id, b);
    } else {
      EXPECT_NE(form(s.lemma, id, a), "<none>");
      if (form(s.lemma, id, a) != form(s.lemma, id, b))
        ADD_FAILURE() << form(s.lemma, id, a) << " != " << form(s.lemma, id, b);
    }
  } else if (eq != std::string::npos) {
    ASSERT_FALSE(table) << "a form needs a lemma";
    int k = std::stoi(item.substr(0, eq));
    std::string want = item.substr(eq + 1);
    if (size_t gt = want.find('>'); gt != std::string::npos) want = want.substr(gt + 1);
    std::string got = form(s.lemma, id, k);
    if (got != want) ADD_FAILURE() << "form " << k << " is " << got << ", not " << want;
    EXPECT_TRUE(generated(id, k)) << "the form is never generated";
  } else if (item.back() == '!') {
    int k = std::stoi(item.substr(0, item.size() - 1));
    EXPECT_FALSE(generated(id, k)) << "slot " << k << " is \"" << ending_of(id, k) << "\"";
  } else {
    int from = std::stoi(item), to = from;
    if (dash != std::string::npos) to = std::stoi(item.substr(dash + 1));
    for (int k = from; k <= to; ++k) {
      EXPECT_TRUE(generated(id, k)) << "no form " << k;
      if (!table && generated(id, k)) {
        EXPECT_NE(form(s.lemma, id, k), "<none>") << k;
      }
    }
  }
}

TEST(TypeStatementsTest, EveryTableAgreesWithEveryStatement) {
  morphtest::install_real_types();
  Statements st = read_statements();
  ASSERT_GT(st.lines.size(), 200u);
  int checked = 0;
  for (const Statement& s : st.lines) {
    std::vector<int> ids = ids_of(s.code);
    if (ids.empty()) {
      ADD_FAILURE() << s.where << ": unknown type code " << s.code;
      continue;
    }
    for (int id : ids) {
      if (s.lemma != "-") {
        // The lemma is its own citation form.
        int first = get_first_valid_idsuff(uint16_t(id));
        std::string got = form(s.lemma, id, first);
        if (got != s.lemma)
          ADD_FAILURE() << s.where << ": " << kTypeCodes[id] << " " << s.lemma
                        << ": the citation form " << first << " is " << got;
      }
      for (const std::string& item : s.items) check_item(s, id, item);
      ++checked;
    }
  }
  std::printf("type statements: %d checked\n", checked);
  morphtest::install_fixture_types();
}

std::string table_key(int id) {
  const InflectionType& t = bgtype_ar[size_t(id)];
  std::string key = std::to_string(t.cut) + " " + std::to_string(t.alt) + " :";
  for (int k = 0; k < fixed_suff_ct(id); ++k)
    key += " " + ending_of(id, k) + "/" + std::to_string(ending_flag(id, k));
  return key;
}

// Codes of one "same" line, and codes joined by "stress" lines, form one
// group each (a union of both kinds); a verb class "150*" stands for each
// of its four variants in turn.
class SharingGroups {
 public:
  explicit SharingGroups(const Statements& st) {
    for (const auto& codes : st.same) join_each(codes);
    for (const auto& codes : st.stress_only) join_each(codes);
    for (const auto& line : st.same_forms) join_each(line.second);
  }
  // The group of a code; a code on no line is a group of its own.
  int group(int id) {
    auto it = group_of_.find(kTypeCodes[id]);
    return it == group_of_.end() ? -1 - id : find(it->second);
  }

 private:
  int find(int g) {
    while (parent_[size_t(g)] != g) g = parent_[size_t(g)];
    return g;
  }
  void join(const std::vector<std::string>& codes) {
    int g = int(parent_.size());
    parent_.push_back(g);
    for (const std::string& c : codes) {
      auto it = group_of_.find(c);
      if (it != group_of_.end()) parent_[size_t(find(it->second))] = g;
      group_of_[c] = g;
    }
  }
  void join_each(const std::vector<std::string>& codes) {
    bool classes = false;
    for (const auto& c : codes) classes |= !c.empty() && c.back() == '*';
    if (!classes) return join(codes);
    for (const char* variant : {"az", "az_", "da", "da_"}) {
      std::vector<std::string> one;
      for (const auto& c : codes) one.push_back(c.substr(0, c.size() - 1) + variant);
      join(one);
    }
  }
  std::map<std::string, int> group_of_;
  std::vector<int> parent_;
};

// Each code is its own class: two codes share a table only where the
// statements say they may.
TEST(TypeStatementsTest, NoTwoCodesShareATableWithoutReason) {
  morphtest::install_real_types();
  Statements st = read_statements();
  SharingGroups sharing(st);
  for (const auto& codes : st.stress_only) {
    std::string list;
    for (const auto& c : codes) list += c + " ";
    std::printf("shared, differing in stress only: %s\n", list.c_str());
  }
  std::map<std::string, std::vector<int>> by_table;
  for (int id = 0; id < kTypeCount; ++id) by_table[table_key(id)].push_back(id);
  for (const auto& [key, ids] : by_table) {
    if (ids.size() < 2) continue;
    std::set<int> groups;
    std::string codes;
    for (int id : ids) {
      groups.insert(sharing.group(id));
      codes += std::string(kTypeCodes[id]) + " ";
    }
    EXPECT_EQ(groups.size(), 1u) << "one table under " << codes << ": " << key;
  }
  morphtest::install_fixture_types();
}

// Every form of a lemma under a type, "-" where the type makes none.
std::vector<std::string> paradigm(const std::string& lemma, int id) {
  std::vector<std::string> out;
  for (int k = 0; k < fixed_suff_ct(id); ++k)
    out.push_back(generated(id, k) ? form(lemma, id, k) + "/" + std::to_string(ending_flag(id, k))
                                   : "-");
  return out;
}

std::string pos_of(int id) {
  const char* pos = bgtype_ar[size_t(id)].pos;
  return pos ? pos : "";
}

bool is_citation_form(const std::string& lemma, int id) {
  return form(lemma, id, get_first_valid_idsuff(uint16_t(id))) == lemma;
}

// Two tables that differ in text can still make the same forms: one writes
// into its endings the letters the other takes from the lemma (ук, уци
// against к, ци). Every lemma of the samples and the statements is inflected
// by every type of its part of speech that takes it as its citation form;
// two types that make the same paradigm of it must share a line.
TEST(TypeStatementsTest, NoTwoCodesMakeTheSameFormsWithoutReason) {
  morphtest::install_real_types();
  Statements st = read_statements();
  SharingGroups sharing(st);
  // Each lemma with the parts of speech of the codes it is given under.
  std::map<std::string, std::set<std::string>> lemmas;
  auto add = [&](const std::string& code, const std::string& lemma) {
    for (int id : ids_of(code)) lemmas[lemma].insert(pos_of(id));
  };
  for (const Statement& s : st.lines)
    if (s.lemma != "-") add(s.code, s.lemma);
  std::istringstream samples(type_data::kSamplesText);
  for (std::string line; std::getline(samples, line);) {
    std::vector<std::string> w = words(line);
    if (w.size() >= 3 && w[0][0] != '#' && w[2] == ":") add(w[0], w[1]);
  }
  ASSERT_GT(lemmas.size(), 300u);
  std::set<std::pair<int, int>> reported;
  for (const auto& [lemma, parts] : lemmas) {
    std::map<std::pair<std::string, std::vector<std::string>>, std::vector<int>> by_paradigm;
    for (int id = 0; id < kTypeCount; ++id) {
      if (fixed_suff_ct(id) < 2 || !parts.count(pos_of(id)) || !is_citation_form(lemma, id))
        continue;
      by_paradigm[{pos_of(id), paradigm(lemma, id)}].push_back(id);
    }
    for (const auto& [key, ids] : by_paradigm) {
      for (size_t i = 1; i < ids.size(); ++i) {
        if (sharing.group(ids[0]) == sharing.group(ids[i])) continue;
        if (!reported.insert({ids[0], ids[i]}).second) continue;
        ADD_FAILURE() << kTypeCodes[ids[0]] << " and " << kTypeCodes[ids[i]]
                      << " make the same forms of " << lemma;
      }
    }
  }
  morphtest::install_fixture_types();
}

// A "same" or "stress" line names codes that do share one table (per verb
// variant): once one of them gets a table of its own, the line and its
// reason go.
TEST(TypeStatementsTest, SharingLinesNameCodesThatShare) {
  morphtest::install_real_types();
  Statements st = read_statements();
  ASSERT_FALSE(st.stress_only.empty());
  std::vector<std::vector<std::string>> sharing = st.same;
  sharing.insert(sharing.end(), st.stress_only.begin(), st.stress_only.end());
  for (const auto& codes : sharing) {
    bool classes = false;
    for (const auto& c : codes) classes |= !c.empty() && c.back() == '*';
    std::vector<std::vector<std::string>> lines;
    if (!classes) {
      lines.push_back(codes);
    } else {
      for (const char* variant : {"az", "az_", "da", "da_"}) {
        std::vector<std::string> one;
        for (const auto& c : codes) one.push_back(c.substr(0, c.size() - 1) + variant);
        lines.push_back(one);
      }
    }
    for (const auto& line : lines) {
      int first = type_id_of_code(line[0]);
      ASSERT_GE(first, 0) << line[0];
      for (const auto& c : line) {
        int id = type_id_of_code(c);
        ASSERT_GE(id, 0) << c;
        EXPECT_EQ(table_key(id), table_key(first)) << c << " against " << line[0];
      }
    }
  }
  morphtest::install_fixture_types();
}

// A "forms" line names codes that make the same forms of its lemma; once
// one of them makes other forms, the line and its reason go.
TEST(TypeStatementsTest, SameFormsLinesHold) {
  morphtest::install_real_types();
  Statements st = read_statements();
  ASSERT_FALSE(st.same_forms.empty());
  for (const auto& [lemma, codes] : st.same_forms) {
    std::vector<int> ids;
    for (const auto& c : codes) {
      std::vector<int> of = ids_of(c);
      ASSERT_FALSE(of.empty()) << c;
      ids.insert(ids.end(), of.begin(), of.end());
    }
    for (int id : ids) {
      SCOPED_TRACE(lemma + " " + kTypeCodes[id]);
      EXPECT_TRUE(is_citation_form(lemma, id));
      // Compare within a verb variant: 150az with 172az, not with 172da.
      for (int other : ids) {
        std::string a = kTypeCodes[id], b = kTypeCodes[other];
        auto variant = [](const std::string& c) {
          size_t at = c.find("az");
          if (at == std::string::npos) at = c.find("da");
          return at == std::string::npos ? std::string() : c.substr(at);
        };
        if (variant(a) != variant(b)) continue;
        EXPECT_EQ(paradigm(lemma, id), paradigm(lemma, other)) << b;
      }
    }
  }
  morphtest::install_fixture_types();
}

// The alternation position: as many types as stated have one, never past
// the letters the type cuts, and each uses it in some ending.
// Very common nouns, chosen with their real forms before the tables were
// read: each must be the citation form of at least one noun type that makes
// every one of these forms. A table moved to another class must not leave
// one of them without a type.
TEST(TypeStatementsTest, CommonNounsKeepAType) {
  morphtest::install_real_types();
  const std::vector<std::vector<std::string>> nouns = {
      {"ден", "деня", "денят", "дни", "дните"},
      {"заек", "заека", "заекът", "зайци", "зайците"},
      {"театър", "театъра", "театърът", "театри", "театрите"},
      {"човек", "човека", "човекът", "хора", "хората"},
      {"път", "пътя", "пътят", "пътища", "пътищата"},
      {"крак", "крака", "кракът", "краката"},
      {"град", "града", "градът", "градове", "градовете"},
      {"брат", "брата", "братът", "братя", "братята"},
      {"баща", "бащата", "бащи", "бащите"},
      {"дете", "детето", "деца", "децата"},
      {"око", "окото", "очи", "очите"},
      {"ухо", "ухото", "уши", "ушите"},
      {"ръка", "ръката", "ръце", "ръцете"},
      {"нощ", "нощта", "нощи", "нощите"},
      {"жена", "жената", "жени", "жените"},
      {"място", "мястото", "места", "местата"},
      {"глава", "главата", "глави", "главите"},
      {"вода", "водата", "води", "водите"},
      {"година", "годината", "години", "годините"},
      {"крал", "краля", "кралят", "крале", "кралете"},
      {"метър", "метъра", "метърът", "метри", "метрите"},
      {"сън", "съня", "сънят", "сънища", "сънищата"},
      {"бог", "бога", "богът", "богове", "боговете"},
      {"кон", "коня", "конят", "коне", "конете"},
      {"цвете", "цветето", "цветя", "цветята"},
      {"момче", "момчето", "момчета", "момчетата"},
      {"име", "името", "имена", "имената"},
      {"дом", "дома", "домът", "домове", "домовете"},
  };
  for (const auto& n : nouns) {
    const std::string& lemma = n.front();
    bool found = false;
    std::string tried;
    for (int id = 0; id < kTypeCount && !found; ++id) {
      if (!ascii_noun[size_t(id)] || !is_citation_form(lemma, id)) continue;
      std::set<std::string> made;
      for (int k = 0; k < fixed_suff_ct(id); ++k)
        if (generated(id, k)) made.insert(form(lemma, id, k));
      bool all = true;
      for (const auto& f : n) all &= made.count(f) > 0;
      found = all;
      tried += std::string(" ") + kTypeCodes[id];
    }
    EXPECT_TRUE(found) << lemma << ": no noun type makes all its forms (tried" << tried << ")";
  }
  morphtest::install_fixture_types();
}

TEST(TypeStatementsTest, AlternationPositions) {
  morphtest::install_real_types();
  Statements st = read_statements();
  int with_alt = 0;
  for (int id = 0; id < kTypeCount; ++id) {
    const InflectionType& t = bgtype_ar[size_t(id)];
    if (t.alt == 0) continue;
    ++with_alt;
    EXPECT_LE(t.alt, t.cut) << kTypeCodes[id];
    bool used = false;
    for (int k = 0; k < fixed_suff_ct(id); ++k) used |= ending_of(id, k).find('?') != std::string::npos;
    EXPECT_TRUE(used) << kTypeCodes[id] << " has an alternation position and no \"?\"";
  }
  EXPECT_EQ(with_alt, st.alternations);
  morphtest::install_fixture_types();
}

}  // namespace
}  // namespace wb
