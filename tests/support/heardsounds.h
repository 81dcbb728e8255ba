// What the audio layer was asked since the last call, told by the sound
// manager's names: "play <effect>", "pause <effect>", and "music <share>" for
// a slide of the music to that share of its volume (the music level's
// two-second slides). Empties the audio layer's record.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> heardsounds();
