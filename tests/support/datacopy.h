// A copy of the built data set for a test that runs the program on data of its
// own, made while other tests write into the data set in parallel processes.
#pragma once

#include <filesystem>

// Copies every file of from (build/data) into to, leaving out what other tests
// write meanwhile: the temporary files of replacements in flight, the level
// folders of the tests' own (numbers from 100 on), and any entry that vanishes
// while the copy runs. True when every other file was copied.
bool copydataset(const std::filesystem::path& from, const std::filesystem::path& to);
