/*
 * Tests the voice of one channel by itself, without a thread or an output: volume, slides,
 * position and pass ends. Blocks of samples go through process, which scales them in place and
 * returns how many times the sound's end was crossed. No clock is involved, so frame counts and
 * positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mixer/voice.h"

namespace {

// Runs frames of a constant stereo value through the voice in blocks; returns
// the pass ends crossed.
int run(AudioVoice* v, int frames, int block, bool audible = true, int16_t value = 1000) {
  int ends = 0;
  std::vector<int16_t> samples;
  for (int done = 0; done < frames; done += block) {
    // The last block is cut to what remains: 100 frames in blocks of 30 run as 30, 30, 30 and 10.
    int n = std::min(block, frames - done);
    // Filled anew for each block, because process overwrites the samples with its result.
    samples.assign(static_cast<size_t>(n) * 2, value);
    ends += v->process(samples.data(), n, 2, audible);
  }
  return ends;
}

}  // namespace

TEST(AudioVoice, SlidesInAStraightLineAndEndOnTheTarget) {
  struct Case {
    float from, to;
    uint64_t frames;
    int midway;
    float atmidway;
  };
  // The second case falls by 0.8 over 400 frames, so after 100 it has lost 0.2 and stands at 0.8.
  const Case cases[] = {{0.0f, 1.0f, 1000, 500, 0.5f}, {1.0f, 0.2f, 400, 100, 0.8f}, {0.5f, 0.5f, 10, 5, 0.5f}};
  for (const Case& c : cases) {
    AudioVoice v;
    v.setvolume(c.from);
    v.slidevolume(c.to, c.frames);
    run(&v, c.midway, 64);
    EXPECT_NEAR(v.volume, c.atmidway, 0.01f) << c.from << " to " << c.to;
    // Runs 50 frames past the slide's end, where an overshoot would show.
    run(&v, static_cast<int>(c.frames) - c.midway + 50, 64);
    EXPECT_EQ(v.volume, c.to) << "the slide ends exactly on its target";
    EXPECT_EQ(v.slideframes, 0u);
  }
}

TEST(AudioVoice, ScalesEveryChannelAndSetVolumeEndsASlide) {
  AudioVoice v;
  v.setvolume(0.5f);
  int16_t frame[2] = {1000, -2000};
  v.process(frame, 1, 2, true);
  EXPECT_EQ(frame[0], 500);
  EXPECT_EQ(frame[1], -1000);

  v.slidevolume(0.0f, 1000);
  v.setvolume(0.7f);
  // Were the old slide still running, 500 frames would pull the volume towards 0.
  run(&v, 500, 100);
  EXPECT_FLOAT_EQ(v.volume, 0.7f);
  v.slidevolume(0.2f, 0);
  EXPECT_FLOAT_EQ(v.volume, 0.2f) << "a slide over no time sets the volume at once";
}

TEST(AudioVoice, CountsPassEndsAcrossBlocksOfAnySize) {
  struct Case {
    uint64_t length;
    int frames, block, ends;
    uint64_t position;
  };
  const Case cases[] = {
      {100, 99, 33, 0, 99},   // just short of the end
      {100, 100, 30, 1, 0},   // the end falls inside a block
      {100, 250, 30, 2, 50},  // two passes and a half
      {10, 64, 64, 6, 4},     // a sound shorter than a block ends several times in it
  };
  for (const Case& c : cases) {
    AudioVoice v;
    v.length = c.length;
    EXPECT_EQ(run(&v, c.frames, c.block), c.ends) << c.frames << " frames of " << c.length;
    EXPECT_EQ(v.position, c.position);
    EXPECT_EQ(v.passes, static_cast<uint32_t>(c.ends));
  }
}

TEST(AudioVoice, SilentBlocksKeepTheirPlaceButNotTheSlide) {
  AudioVoice v;
  v.length = 1000;
  v.setvolume(0.0f);
  v.slidevolume(1.0f, 100);
  std::vector<int16_t> samples(200, 1234);
  v.process(samples.data(), 100, 2, false);
  for (int16_t s : samples) ASSERT_EQ(s, 0);
  EXPECT_EQ(v.position, 100u) << "the mixer took the frames, so the place moves on";
  EXPECT_EQ(v.volume, 0.0f) << "a slide runs only while the channel is heard";
}
