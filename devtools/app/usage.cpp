/*
 * Holds the usage text once and sends it to the stream that fits the case: standard error with
 * exit code 2 for a wrong command line, standard output with 0 when help was asked for.
 */
#include "devtools/app/usage.h"

#include <iostream>

namespace wb::wbdev {

void print_usage(std::ostream& out) {
  // The pieces are adjacent literals that the compiler joins into one, so a line ends only where a
  // "\n" is written; a long form runs over several pieces.
  out << "usage: wbdev [--start FOLDER] [--results DIR] [--mode N] [--big] FOLDER...\n"
         "       wbdev --pane [--start FOLDER] [--results DIR] [--large-only] FOLDER...\n"
         "       wbdev --harvest phrase|chuvala|dali|cut|context|context-bulk [--target WORD] --start FOLDER "
         "[--results DIR] FOLDER...\n"
         "       wbdev --words [--rank N] --start FOLDER WORD...\n"
         "       wbdev export [--start FOLDER] [--results DIR] [--auto-phrasing] [--parts] [--render [--murcli PATH] "
         "[--voice NAME]] FILE...\n"
         "       wbdev --pages --start FOLDER [--results DIR] [--pages-root DIR] [--count N] [WORD...]\n"
         "       wbdev --rtf-cache DIR\n"
         "       wbdev --audio-pack CLIP_FOLDER --out PACK_FOLDER\n"
         "       wbdev --audio-unpack PACK_FOLDER --out CLIP_FOLDER\n"
         "       wbdev --audio-unpack-start N --start FOLDER --out CLIP_FOLDER\n"
         "       wbdev --audio-join --start FOLDER PART_NAME...\n"
         "       wbdev --read 7_3|7_3_stress|6|3_no_search|7_no_search|sylables --start FOLDER WORD...\n"
         "       wbdev --syllables [--start FOLDER] WORD...\n"
         "       wbdev --stress-word TEXT...\n"
         "       wbdev --part-folder SIZE...\n"
         "       wbdev --help\n"
         "The walker's modes N are 0 to 12; see wbdev(1).\n";
}

int usage_error() {
  // Standard error keeps the usage out of a command's piped output.
  print_usage(std::cerr);
  return 2;
}

int usage_help() {
  print_usage(std::cout);
  return 0;
}

}  // namespace wb::wbdev
