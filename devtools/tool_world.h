// The process-wide tables the developer tools need, loaded without windows:
// settings, character classes, the compiled-in word tables, the counting
// sets, the word lists and the word-form dictionary of a start folder, and
// the spelling suggestions as the source of the guess for unknown words.
#pragma once

#include <filesystem>

namespace wb {

// start: a start folder (settings files and "alt"); empty: the settings'
// defaults and no lists. Boxes go to the installed message-box host.
void load_tool_world(const std::filesystem::path& start);

}  // namespace wb
