// Placeholder for the batch draw of one particle system's live particles,
// which the particles issue builds on the particle manager's quad mesh: the
// placeholder systems hold no particles, so there is nothing to draw.
#include "app/gsengine.h"

void GSEngine::drawparticlesystem(size_t) {}
