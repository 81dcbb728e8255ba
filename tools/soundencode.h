// Sound file writers of the data builder: mono sound, values in [-1, 1], as an
// 8-bit WAV file or as an MP3 file.
#pragma once

#include <string>
#include <vector>

namespace databuilder {

// A RIFF WAVE file of unsigned 8-bit mono samples.
std::string encodewav8(const std::vector<float>& sound, int rate);
// An MPEG-1 layer III file at a constant 56 kbit/s, through libsndfile's LAME
// encoder. Empty, with the reason on standard error, when encoding fails.
std::string encodemp3(const std::vector<float>& sound, int rate);

}  // namespace databuilder
