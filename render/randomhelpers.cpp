/*
 * Scales a generator draw so that 32767 gives 1.
 */
#include "render/randomhelpers.h"

#include "app/crand.h"

float random01() { return static_cast<float>(crand()) * (1.0f / 32767.0f); }
