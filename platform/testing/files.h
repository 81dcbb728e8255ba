// Test hook of the file layer: every path that the game turns into a file
// path is handed to the observer first, so that a benchmark or a test can
// tell which files a step of the game read. Pass an empty function to stop.
#pragma once

#include <functional>
#include <string>

void testing_observepaths(std::function<void(const std::string&)> observer);
