// The process-wide tables the developer tools need, loaded without windows:
// settings with their live copies (gl_OLD_ILVR and the rest, as the program
// starts), the interface texts, character classes, the compiled-in word
// tables, the counting sets, the word lists and the word-form dictionary of
// a start folder, and the spelling suggestions as the source of the guess
// for unknown words.
#pragma once

#include <filesystem>

namespace wb {

// What a tool reads besides the settings, the character classes, the
// compiled-in tables, the counting sets and the word lists. The folder
// statistics (mode 0 of the folder walk) read neither the word forms nor
// the main token table (a run that stores tokens makes that table itself).
struct ToolWorldNeeds {
  bool word_forms = true;   // the word-form dictionary and the inflection types
  bool token_table = true;  // the main token table, made empty (smakeR)
};

// start: a start folder (settings files and "alt"); empty: the settings'
// defaults and no lists. Boxes go to the installed message-box host.
void load_tool_world(const std::filesystem::path& start, const ToolWorldNeeds& needs = {});

}  // namespace wb
