// The world's frame time, which the easing helpers read; the world's update owns it.
#include "render/worldframetime.h"

#include "world/gameworld.h"

float worldframetime() { return CGameWorld::getinstance().frametime; }
void setworldframetime(float seconds) { CGameWorld::getinstance().frametime = seconds; }
