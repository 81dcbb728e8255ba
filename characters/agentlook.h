// What the frame draws and reads of the animated agents, which the characters
// issue builds: an agent's own draw inside an effect pass that the frame has
// begun, and the heroine's amounts of the radial blur and the green corners.
#pragma once

class GameAgent;
class Player;

// GameAgent::render.
void renderagent(GameAgent& agent);
float radialbluramount(const Player* heroine);
float greencorneramount(const Player* heroine);
