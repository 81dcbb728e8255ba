// Script functions of the look of the world that the game itself calls: the
// in-level state starts every level dark through fadeinstantly, and the
// level's scripts fade it in.
#pragma once

// Sets the screen's luminosity and its target at once, and reports it.
void fadeinstantly(float luminosity);
