// Placeholder for the agents' drawing and the heroine's screen effects, which
// the characters issue builds: the agents have no model to draw yet, and the
// heroine has no radial blur or green corners.
#include "app/agentlook.h"

void renderagent(GameAgent&) {}
float radialbluramount(const Player*) { return 0; }
float greencorneramount(const Player*) { return 0; }
