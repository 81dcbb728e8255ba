// Placeholder frame of the screens that draw nothing yet: clears and presents
// once the device exists.
#pragma once

void presentblankframe();
