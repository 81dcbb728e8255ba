// File steps of the data builder: copying content into the data folder without
// touching files that the game itself writes once they exist.
#pragma once

#include <string>

namespace databuilder {

// Writes bytes to a file when its content differs; creates the folders on the way.
bool writeifchanged(const std::string& path, const std::string& bytes);
bool readfile(const std::string& path, std::string* bytes);
// Copies every file below a content folder into the data folder. Files that the
// game writes (the save game, the lights and particle files) are copied only
// when missing, so a player's save and edits survive a rebuild.
bool copytree(const std::string& from, const std::string& to);
bool exists(const std::string& path);
// Whether a content file is a description that a builder step turns into data
// ("*.build.xml"); copytree leaves those out.
bool builderinput(const std::string& relativePath);
// Whether a data-relative path is one that the game writes itself.
bool gamewrites(const std::string& relativePath);

}  // namespace databuilder
