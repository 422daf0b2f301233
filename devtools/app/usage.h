// wbdev's usage: every form of the command, one a line, as the manual page
// wbdev.1 gives them.
#pragma once

#include <iosfwd>

namespace wb::wbdev {

void print_usage(std::ostream& out);
// The usage on standard error, after a wrong or missing argument; returns
// the exit code of a usage error (2).
int usage_error();
// --help: the usage on standard output; returns 0.
int usage_help();

}  // namespace wb::wbdev
