// Rewrites a file so that a failure never costs its previous content: the new
// text goes to a temporary file beside it, which is then renamed over it.
#pragma once

#include <string>

// Windows-style paths are accepted, as everywhere in the game. False when the
// temporary file cannot be written or renamed; the old file is then untouched.
bool replacefile(const std::string& path, const std::string& text);

// Test seam: called once the temporary file is complete, just before the
// rename. Returning false fails the replacement there. Null in the game.
extern bool (*replacefilebeforerename)(const std::string& temporarypath);
