// The text of stress/data/clause_word_tables.txt (UTF-8), compiled in.
#pragma once

#include <string_view>

namespace wb::clause_tables_data {

extern const std::string_view kText;

}  // namespace wb::clause_tables_data
