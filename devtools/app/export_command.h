// wbdev export: the phrase exporter over text files.
#pragma once

// argv[0] is "export". Returns the exit code.
int run_export_command(int argc, char** argv);
