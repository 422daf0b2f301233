#include "stress/type_signature.h"

namespace wb {

void get_types_string(const char*, std::string&) {}
void get_types_string_EXTRA(const char*, std::string* out) {
  if (out) out->clear();
}
int is_problem_red(const char*) { return 0; }

}  // namespace wb
