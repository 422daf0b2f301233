/*
 * Runs the clause stress pass over a run's tokens, appends the result to the run's stress output
 * and records how the two texts correspond. Each record holds the given text, the output and pairs
 * of offsets that tie words of one to words of the other. The records sit in one process-wide
 * list, kept as a chain in which each run's input equals the output before it, so the restore can
 * walk back from the newest text.
 */
#include "pipeline/stress/clause_stress_phase.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "pipeline/tokens/separator_tests.h"
#include "pipeline/stress/clause_pass.h"
#include "platform/status_label.h"

namespace wb {

std::vector<StressRecord>& stress_records() {
  static std::vector<StressRecord> records;
  return records;
}

void reset_stress_records() { stress_records().clear(); }

void clause_stress_phase(TextRun& run) {
  if (!run.stress_out || !run.first_token || !run.end_token) return;
  StressOutput& out = *run.stress_out;
  StressRecord record;
  record.input = run.given;
  const TextToken* writing = nullptr;
  // The offset is taken before the append, which lengthens the text: with 10 bytes written and a
  // 1-byte separator, the word starts at 11. Anchors are pushed in output order, which the binary
  // searches in restore_with depend on.
  const StressSink sink = [&](std::string_view sep, std::string_view word) {
    const size_t at = out.text().size() + sep.size();
    if (!out.append(sep, word)) return false;
    if (!word.empty() && writing && writing->offset >= 0)
      record.anchors.emplace_back(at, size_t(writing->offset));
    return true;
  };
  ClausePassOptions opt;
  // The sink receives only text, so the token behind a word reaches it through this shared
  // pointer.
  opt.writing = [&writing](const TextToken* t) { writing = t; };
  const std::string tag = run.tag;
  const platform::Window label = run.label;
  opt.progress = [&tag, label](double p, long index, long count, std::string_view bar) {
    char caption[1024];
    const std::string format(stress_progress_format(tag));
    const std::string bar_text(bar);
    std::snprintf(caption, sizeof caption, format.c_str(), p, int(index), int(count), bar_text.c_str());
    platform::set_status_text_a(label, platform::kWindowTitle, caption);
  };
  run_clause_stress(run.first_token, run.end_token, sink, opt);
  record.output = out.text();
  std::vector<StressRecord>& records = stress_records();
  // After a run A to B, a run given B extends the chain, while one given C clears it first.
  if (records.empty() || records.back().output != record.input) records.clear();
  if (records.size() >= kStressRecordDepth) records.erase(records.begin());
  records.push_back(std::move(record));
  gl_translate_text_running = 0;
}

void register_clause_stress_phase() {
  // Set on every call, ahead of the check that stops a second registration.
  clause_context_hooks().unknown_adj = [](const char* word) { return is_unknown_adj(word) != 0; };
  const auto phases = run_phases();
  if (std::any_of(phases.begin(), phases.end(),
                  [](const RunPhase& p) { return p.run == &clause_stress_phase; }))
    return;
  add_run_phase({PhaseId::clause_stress, "clause stress", &clause_stress_phase});
}

}  // namespace wb
