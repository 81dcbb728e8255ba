// Placeholder for the level's frame rendering and its resources, which the
// frame-rendering issue builds: until then a level's frame clears and presents,
// and the font, the twelve render-target sets and the deferred renderer's
// targets are not made.
#include "app/gsengine.h"
#include "render/frame.h"

void GSEngine::render() { presentblankframe(); }

void GSEngine::createfont() {}
void GSEngine::createrendertargets() {}
void GSEngine::createdeferredtargets() {}
void GSEngine::releasefont() {}
void GSEngine::releaserendertargets() {}
