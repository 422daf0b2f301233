// The stress snapshot of a start folder: the stress of its most used word
// forms, kept in the repository (tests/stress/top_forms_stress.txt) so that
// every change of the folder's stress shows in that file's diff.
//
// The file (UTF-8): "#" lines of comment, then one line a word: the word as
// the phrase stress says it alone (grave mark before the stressed vowel),
// and, when the word's readings stress it in more than one place, " = " and
// each reading's stress (distinct, in order). The words are the N best
// ranked of b_bulgarian (rank, then spelling) with two or more vowels,
// written in the order of their unmarked spelling, so that a change of rank
// alone changes no line. Nothing in it depends on the recorded pack.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wb::stress_check {

inline constexpr size_t kSnapshotWords = 20000;

// The snapshot's lines (UTF-8, without the comment) from the loaded start
// folder (load_tool_world).
std::vector<std::string> snapshot_lines(size_t words = kSnapshotWords);

// The whole file: its comment and the lines.
std::string snapshot_text(const std::vector<std::string>& lines);

// The lines of a snapshot file's text, its comment left out.
std::vector<std::string> read_snapshot(const std::string& text);

// The differences of two snapshots, readable: "-" before a line only the
// kept one has, "+" before one only the folder's has, a word's two lines
// side by side; empty when they agree.
std::vector<std::string> snapshot_diff(const std::vector<std::string>& kept, const std::vector<std::string>& made);

}  // namespace wb::stress_check
