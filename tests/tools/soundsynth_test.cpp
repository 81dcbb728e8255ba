/*
 * Synthesises the effect of each sound slot that has one and every music track in memory, then
 * measures the samples themselves. The slot table decides which slots are made and whether they
 * loop. Sets carry results from one pass of a loop to the next, so that each sound is also
 * compared with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>

#include "sound/soundtable.h"
#include "tools/soundencode.h"
#include "tools/soundsynth.h"

TEST(SoundSynth, EveryEffectIsShortAndUnlikeTheOthers) {
  std::set<std::string> files;
  int effects = 0;
  for (int slot = 0; slot < SOUND_SLOTCOUNT; ++slot) {
    TEffectLoad how = effectload(slot);
    // Slots without an effect are not counted in the total checked at the end.
    if (how == TEffectLoad::None) continue;
    ++effects;
    const std::string name = SOUND_SLOTNAMES[slot];
    std::vector<float> sound = databuilder::syntheffect(name, how == TEffectLoad::Loop);
    double seconds = static_cast<double>(sound.size()) / databuilder::EFFECT_RATE;
    if (how == TEffectLoad::Loop)
      EXPECT_DOUBLE_EQ(seconds, 1.0) << name;
    else
      EXPECT_LE(seconds, 0.5) << name;
    float peak = 0;
    for (float s : sound) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.5f) << name << " is audible";
    EXPECT_LE(peak, 0.81f) << name << " does not clip";
    // The insert fails if an earlier effect encoded to the very same bytes.
    EXPECT_TRUE(files.insert(databuilder::encodewav8(sound, databuilder::EFFECT_RATE)).second) << name;
  }
  EXPECT_EQ(effects, 85);
}

TEST(SoundSynth, TracksLoopSeamlesslyOnRootsOfTheirOwn) {
  std::set<double> roots;
  for (int track = 0; track < SOUND_MUSICCOUNT; ++track) {
    const double root = databuilder::musicroot(track, databuilder::MUSIC_SECONDS);
    EXPECT_DOUBLE_EQ(root * databuilder::MUSIC_SECONDS, std::round(root * databuilder::MUSIC_SECONDS))
        << "whole cycles of the root in a pass";
    roots.insert(root);
    std::vector<float> music = databuilder::synthmusic(track, databuilder::MUSIC_SECONDS);
    ASSERT_EQ(music.size(), static_cast<size_t>(databuilder::MUSIC_SECONDS * databuilder::MUSIC_RATE));
    // The loop joins without a jump: the last value lies next to the first.
    EXPECT_LT(std::fabs(music.front() - music.back()), 0.02f) << "track " << track;
  }
  // Equal roots collapse in the set, so the full count proves them distinct. The set is sorted, so
  // comparing neighbours below is enough.
  ASSERT_EQ(roots.size(), static_cast<size_t>(SOUND_MUSICCOUNT));
  for (auto it = std::next(roots.begin()); it != roots.end(); ++it)
    EXPECT_GE(*it - *std::prev(it), 5.0) << "roots stand apart in a mix";
}
