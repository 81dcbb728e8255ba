// The world's frame time in seconds, which the easing helpers read. The
// world's update owns it; tests may set it.
#pragma once

float worldframetime();
void setworldframetime(float seconds);
