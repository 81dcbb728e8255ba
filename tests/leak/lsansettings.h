// The leak checker's settings of the programs that play the game under it: the
// leak tests and the soak program.
#pragma once

// Threads' local storage is not taken as holding blocks: a stale copy of a
// freed level object's address left there would hide a real leak.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

// Blocks that the system libraries keep for the process's lifetime (in
// thread-local storage, or for libraries they load) are theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libglib-2.0\n"
         "leak:_dl_map_object_deps\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libX11\n"
         "leak:libfontconfig\n"
         "leak:libasound\n"
         "leak:libpulse\n";
}
