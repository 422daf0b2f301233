// wbdev's batch corpus pages and audio pack commands (see pages_and_packs.cpp
// for their usage): --pages, --rtf-cache, --audio-pack, --audio-unpack and
// --audio-unpack-start; the audio helpers --audio-join, --read, --syllables,
// --stress-word and --part-folder.
#pragma once

namespace wb::wbdev {

bool is_pages_or_packs_command(const char* arg);
// argv[1] is the command; the exit code.
int run_pages_or_packs(int argc, char** argv);

}  // namespace wb::wbdev
