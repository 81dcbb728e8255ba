// Test hook of the pad layer: a pad 0 that answers with a given state, in
// place of any real controller. Pass null to return to the real device.
#pragma once

#include "platform/xinput.h"

void testing_setpad(const XINPUT_STATE* state);
