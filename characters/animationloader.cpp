#include "characters/animationloader.h"

AnimationLoader& AnimationLoader::getinstance() {
  static AnimationLoader instance;
  return instance;
}
