// Checks of the animation library's binary files (skeleton ".csf", animation
// ".caf", mesh ".cmf") before the library reads them: the library's reader
// follows lengths and counts as the file gives them and reads past the end of
// a file that is cut short. The files are those its saver writes (version
// 1100); a file of another version, cut short, with counts beyond its end, a
// name without its terminator or an index out of range is refused with the
// reason.
#pragma once

#include <string>

// The version of the files the library's saver writes and these checks know.
constexpr int CALFILE_VERSION = 1100;

bool checkskeletonfile(const std::string& bytes, std::string* why);
// bones: how many bones the skeleton has that the animation moves.
bool checkanimationfile(const std::string& bytes, int bones, std::string* why);
// bones: how many bones the skeleton has that the mesh follows.
bool checkmeshfile(const std::string& bytes, int bones, std::string* why);
