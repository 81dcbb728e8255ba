// Random helpers over the game's C-runtime generator. Placeholder until the
// graphics issue's drawing helpers hold random01 and its relatives.
#pragma once

// A random integer of the generator times 1/32767: [0, 1].
float random01();
