// The data builder's sound step: every music track and effect that the sound
// manager loads, synthesised into the data folder's "sound" folder.
#pragma once

#include <string>

#include "tools/datafiles.h"

namespace databuilder {

// Music as "sound/<track>.mp3" of musicseconds each, effects as "sound/<name>.wav".
bool makesounds(double musicseconds, COutputs* outputs, std::string* errors);
// The same files written straight into a folder (for tests' own short data).
bool writesounds(const std::string& folder, double musicseconds);

}  // namespace databuilder
