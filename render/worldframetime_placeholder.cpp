// Placeholder until the world issue: the world's frame time lives here.
#include "render/worldframetime.h"

namespace {
float frametime = 0;
}

float worldframetime() { return frametime; }
void setworldframetime(float seconds) { frametime = seconds; }
