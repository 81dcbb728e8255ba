// Placeholder until the world issue: the world's frame time in seconds, which
// the easing helpers read. The world's update will own it; until then it is 0
// unless set here.
#pragma once

float worldframetime();
void setworldframetime(float seconds);
