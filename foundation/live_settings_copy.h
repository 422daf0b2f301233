// Start-up copy of the option table into the live settings copies.
#pragma once

#include <cstdint>
#include <span>

namespace wb {

// One live copy: its key, its row of the settings.txt table and the
// variable (exactly one of byte / wide is set).
struct LiveSetting {
  const char* key;
  int row;
  uint8_t* byte;
  int32_t* wide;
};

// Every live copy, in copy order.
std::span<const LiveSetting> live_setting_table();

// Copies the integer value of every key into its gl_ copy (the low byte for
// the 8-bit ones), fills the two _save copies, clears gl_PARSE_LATIN_WORDS in
// the lite edition and sets gl_SHOW_CONTROLS in maintainer mode. Reads the
// defaults when the table is not filled yet.
void copy_live_settings();

}  // namespace wb
