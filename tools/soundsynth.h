// Synthesised sounds of the sample data set: a short, distinct effect for every
// effect name and a looping piece for every music track. The same name always
// gives the same sound.
#pragma once

#include <string>
#include <vector>

namespace databuilder {

constexpr int EFFECT_RATE = 44100;
constexpr int MUSIC_RATE = 44100;
constexpr double MUSIC_SECONDS = 4.0;

// The tone held under the whole of a music track, in Hz: a different one for
// each track (98 Hz and a semitone more per track), so that the tracks can be
// told apart in a mix. Rounded so that a pass holds whole cycles of it.
double musicroot(int track, double seconds);
// A loop of the given length: the root held throughout and an arpeggio two
// octaves above it. Mono, MUSIC_RATE, values in [-1, 1].
std::vector<float> synthmusic(int track, double seconds);
// An effect: its kind from the words of its name (hits, swishes, sweeps,
// mechanisms, voices, chimes), its pitch and length from the name itself.
// Looped effects last a second and join up seamlessly. Mono, EFFECT_RATE.
std::vector<float> syntheffect(const std::string& name, bool looped);

}  // namespace databuilder
