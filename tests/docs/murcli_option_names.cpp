// Prints every option name murcli's parsers accept, one a line (UTF-8), for
// the check of its manual page (scripts/check_docs.py man-options).
#include <iostream>

#include "murcli/options.h"
#include "murcli/unicode_text.h"

int main() {
  for (const std::u16string& name : wb::murcli::AcceptedOptionNames())
    std::cout << wb::murcli::utf16_to_utf8(name) << "\n";
  return 0;
}
