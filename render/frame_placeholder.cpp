#include "render/frame.h"

// Placeholder until the graphics issue: there is no device to present with.
void presentblankframe() {}
