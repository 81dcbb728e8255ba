// Feeds any text to the reader of a character's animation list, into a core
// model of its own, then looks every listed animation up.
#include "characters/animationloader.h"
#include "characters/charactercoremodel.h"
#include "fuzzlevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  fuzzlevel::writefile("data/characters/fuzz/fuzz.xml", data, size);
  CCharacterCoreModel model("fuzz");
  AnimationLoader& list = AnimationLoader::getinstance();
  list.load(&model, ".\\data\\characters\\fuzz\\fuzz.xml");
  list.reset();
  for (const char* name : {"idle", "run", "walk", "jump"}) model.findanimation(name);
  return 0;
}
