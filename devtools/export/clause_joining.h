// The clause-joining passes of the phrase exporter: after the mark pass
// every comma is a clause break; these passes look at each sentence clause
// by clause and turn the breaks that should not cut the phrase into kept
// commas (mark 2). Joined clauses form larger clauses, so the passes repeat
// until one joins nothing.
//
// A sentence ends at a token with mark 3 or 31; its clause breaks are its
// tokens with mark 1. A sentence keeps at most kClauseLimit - 1 breaks;
// every further one is named in an "Oops!" box and left out of the
// decisions (it stays a break).
//
// The participle rule writes review lines into the open logs (null: not
// written); match_log is the export's "_log_MATCH.txt".
#pragma once

#include <cstdio>

namespace wb {

inline constexpr int kClauseLimit = 1000;  // CLS_LIMIT

struct JoinLogs {
  std::FILE* match_log = nullptr;
  std::FILE* all = nullptr;      // fl_log_MATCH_ALL
  std::FILE* all_bad = nullptr;  // fl_log_MATCH_ALL_BAD
};

// Runs the passes over the main table's marks (pocket2); returns the number
// of passes run.
int join_clauses(const JoinLogs& logs);

}  // namespace wb
