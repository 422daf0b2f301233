// The main of a tool: its run, with an error that escapes it said on
// standard error under the tool's name (exit status 1); a fatal error ends
// the process as in every program.
#pragma once

#include <cstdio>
#include <exception>

#include "platform/fatal_error.h"

namespace wb::tools {

template <class Body>
int tool_main(const char* name, Body&& body) {
  return platform::run_or_exit([&] {
    try {
      return body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", name, e.what());
      return 1;
    }
  });
}

}  // namespace wb::tools
