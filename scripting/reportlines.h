// The console lines of the script functions: "<OK> " lines in green,
// "<FAILED> " lines in red, a script's own write lines in yellow.
#pragma once

#include <string>

#include "scripting/console.h"

inline void reportok(const std::string& text) { CConsole::getinstance().print("<OK> " + text, 0, 255, 0); }
inline void reportfailed(const std::string& text) { CConsole::getinstance().print("<FAILED> " + text, 255, 0, 0); }
inline void reportwrite(const std::string& text) { CConsole::getinstance().print(text, 255, 255, 0); }
