// The frame of a screen that has nothing it can draw: clears and presents
// once the device exists.
#pragma once

void presentblankframe();
