#include "app/gsengine.h"

#include "render/frame.h"

GSEngine& GSEngine::getinstance() {
  static GSEngine instance;
  return instance;
}

void GSEngine::render() { presentblankframe(); }
