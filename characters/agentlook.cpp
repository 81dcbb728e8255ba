// What the frame draws and reads of the agents.
#include "characters/agentlook.h"

#include "characters/gameagent.h"
#include "characters/player.h"

void renderagent(GameAgent& agent) { agent.render(); }

// The flash after damage.
float radialbluramount(const Player* heroine) { return heroine ? heroine->damageflash : 0; }

// The flash after a refill of her special gauge.
float greencorneramount(const Player* heroine) { return heroine ? heroine->refillflash : 0; }
