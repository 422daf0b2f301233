// The two option tables read from settings_common.txt and settings.txt.
#pragma once

#include <cstdint>

namespace wb {

struct OptionEntry {
  const char* key;
  uint8_t is_string;         // 1 for a text key, 0 for a number key
  const char* default_text;  // always text, also for number keys
  uint8_t found = 0;         // 1 when the file gave the key a value
  int32_t int_value = 0;     // number keys; 0 for text keys
  const char* string_value = nullptr;  // text keys; null for number keys
};

// Set by init_settings; rows are addressed by the numbers in opt_row.
extern OptionEntry* OPCOMMON;
extern OptionEntry* OP;

namespace opt_common_row {
inline constexpr int PRINT_TIME = 0;
inline constexpr int WRITESORTED = 1;
inline constexpr int WRITE_ZERO = 2;
}  // namespace opt_common_row

}  // namespace wb
