// The names of the game's music and effects: the music tracks in load order,
// the fixed table of effect-name slots by which other code names the effect it
// plays, and how the effect of each slot is loaded. The data builder makes a
// file for every name loaded here.
#pragma once

#include <array>

constexpr int SOUND_MUSICCOUNT = 14;
constexpr int SOUND_SLOTCOUNT = 97;

extern const std::array<const char*, SOUND_MUSICCOUNT> SOUND_MUSICTRACKS;
// Empty names stand for slots that play nothing.
extern const std::array<const char*, SOUND_SLOTCOUNT> SOUND_SLOTNAMES;

enum class TEffectLoad {
  None,    // an empty slot, or a name that is not loaded
  Once,    // an effect that plays once
  Loop,    // an effect that loops until paused or stopped
  Random,  // an effect of the random group, not played by name
};

// How the effect of a slot is loaded; slots outside the table load nothing.
TEffectLoad effectload(int slot);
