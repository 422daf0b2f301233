// The stand-in libpcaudio's own functions, beyond those of the real one.
#pragma once

extern "C" {
// The real library to load on first need (null: the one found at build
// time); forgets one loaded before, so that objects made afterwards use it.
void wb_pcaudio_proxy_use_library(const char* path);
// Whether the real library has been loaded.
int wb_pcaudio_proxy_loaded();
}
