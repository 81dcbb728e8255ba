// Feeds any text to the start-up configuration reader: the first byte picks
// the file (window, combat or save game), the rest is its text; the other two
// files are missing, as a damaged data folder may have them.
#include <filesystem>

#include "core/gameparamsreader.h"
#include "fuzzlevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzlevel::enterlevelfolder();
  static const char* const files[] = {"window.txt", "combat.xml", "savegame.xml"};
  std::error_code ignored;
  std::filesystem::remove_all("data/config", ignored);
  fuzzlevel::writefile(std::string("data/config/") + files[data[0] % 3], data + 1, size - 1);
  GameParamsReader("data/config/").load();
  return 0;
}
