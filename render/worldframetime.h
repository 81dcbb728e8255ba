// The world's frame time in seconds, which the easing helpers read; the
// world's update writes it.
#pragma once

float worldframetime();
void setworldframetime(float seconds);
