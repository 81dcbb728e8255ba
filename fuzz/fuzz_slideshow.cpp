// Feeds any text to the slide-show reader as a show's file, then runs the show
// through its states for a few hundred frames without a device.
#include "fuzzlevel.h"
#include "render/slideshow.h"
#include "render/texturemanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  fuzzlevel::writefile("data/slideshows/fuzz.xml", data, size);
  {
    SlideShow show("fuzz");
    for (int frame = 0; frame < 300 && !show.finished; ++frame) show.update(0.1f);
  }
  CTextureManager::getinstance().releaseall();
  return 0;
}
