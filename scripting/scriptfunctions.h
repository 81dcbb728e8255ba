// Placeholder for the script functions of the look of the world, which the
// script-interface issue builds: the in-level state starts every level dark
// through fadeinstantly, and the level's scripts fade it in.
#pragma once

// Placeholder: the screen luminosity comes with the device's colour correction.
void fadeinstantly(float luminosity);
