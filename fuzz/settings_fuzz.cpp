// The settings reader: numbers read as the C library's atol reads them
// (held at the 32-bit ends), and every row the files set holds the value
// of the first of its key's pairs in sorted order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "foundation/list_reader.h"
#include "foundation/settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/message_box.h"

using namespace wb;

namespace {

// An independent reading in 64 bits: blanks, one optional sign, then digits up to the first other
// byte. No digits give 0.
int32_t reference_atol(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // Holding at 2147483648 keeps the next multiplication far from overflow, yet leaves room for
    // the lowest value: "-2147483648" reads exactly, while "2147483648" ends at 2147483647.
    if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;  // held from here on
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return int32_t(v);
}

// Looks each key up again with settings_inlist and compares the row with that pair. Rows not
// marked found are skipped, as are pairs with a null value.
void check_table(std::span<const OptionEntry> table, const SettingsFileInfo& file,
                 std::string_view input) {
  const std::span<const WordPair> pairs(file.first, size_t(file.count));
  for (const OptionEntry& row : table) {
    const long at = settings_inlist(pairs, row.key);
    if (!row.found) continue;
    fuzz::check(at >= 0, "a found row's key is in its file", input);
    const char* value = pairs[size_t(at)].value;
    if (!value) continue;
    if (row.is_string)
      fuzz::check(row.string_value && std::strcmp(row.string_value, value) == 0,
                  "a text row holds its pair's value", input);
    else
      fuzz::check(row.int_value == settings_atol(value), "a number row holds its pair's number",
                  input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // The copy supplies the closing NUL that both number readers need; raw input has none.
  const std::string text(in);
  fuzz::check(settings_atol(text.c_str()) == reference_atol(text.c_str()), "atol", in);

  fuzz::clear_scratch();
  // One input feeds both files: of 7 bytes, 3 go to settings.txt and 4 to settings_common.txt.
  const size_t half = size / 2;
  fuzz::put("settings.txt", in.substr(0, half));
  fuzz::put("settings_common.txt", in.substr(half));
  init_settings(fuzz::scratch());
  fuzz::check(OP && OPCOMMON, "both tables are set", in);
  fuzz::check(arls_nd >= 0 && size_t(arls_nd) <= kSettingsPairs, "the store is not overrun", in);
  // Each table must be checked against its own file entry: 0 for opt_common, 1 for opt.
  check_table(opt_common, settings_files[0], in);
  check_table(opt, settings_files[1], in);
  // Resetting comes after the checks, which still read the rows and pair texts.
  reset_settings();
  reset_list_texts();
  platform::default_message_box_host().clear();
  return 0;
}
