// The data builder's sound step: every music track and effect that the sound
// manager loads, synthesised into the data folder's "sound" folder.
#pragma once

#include <string>

namespace databuilder {

// Music as "<track>.mp3" of musicseconds each, effects as "<name>.wav".
bool writesounds(const std::string& folder, double musicseconds);

}  // namespace databuilder
