// The world's frame time in seconds, which the easing helpers read.
#pragma once

float worldframetime();
void setworldframetime(float seconds);
