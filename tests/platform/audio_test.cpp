/*
 * Drives the audio layer through its BASS calls and checks what the mixer makes of them: handles,
 * volume ramps, end callbacks, channel limits and decoding. The fixture opens the output before a
 * test and closes it after, and makes its sounds in memory. Mixing runs on a thread of its own in
 * real time, so a test starts a channel, waits on the mixer's frame count or on a condition, and
 * then reads the channel's state. End callbacks report back through a shared Ends, whose atomic
 * fields carry the results across the threads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio.h"
#include "platform/testing/audio.h"
#include "tests/platform/audio_helpers.h"
#include "tools/soundencode.h"

using audiotest::tonewav;
using audiotest::waitaudio;
using audiotest::waitfor;

namespace {

class AudioLayer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr)) << audio_lasterror(); }
  void TearDown() override { BASS_Free(); }

  // Loads a tone from memory and returns its handle, or 0 if the load fails, as it does while the
  // output is closed.
  HSTREAM stream(double seconds, DWORD flags) {
    bytes.push_back(tonewav(seconds));
    return BASS_StreamCreateFile(TRUE, bytes.back().data(), 0, bytes.back().size(), flags);
  }
  HSAMPLE sample(double seconds, DWORD max, DWORD flags) {
    bytes.push_back(tonewav(seconds));
    return BASS_SampleLoad(TRUE, bytes.back().data(), 0, static_cast<DWORD>(bytes.back().size()), max, flags);
  }

  // Keeps the bytes behind the memory loads for the whole test. TearDown runs before the fixture's
  // members are destroyed, so the output closes first.
  std::vector<std::string> bytes;
};

// What the end callbacks of a test saw.
struct Ends {
  // Atomic, because the audio thread writes these while the test's thread polls them.
  std::atomic<int> count{0};
  std::atomic<DWORD> channel{0};
  std::atomic<bool> offmain{true};
  // The thread that makes the Ends, which is the test's own. Like stop, it is set before the
  // channel plays and only read afterwards, so it needs no atomic.
  std::thread::id main = std::this_thread::get_id();
  bool stop = false;
};

// Raises the count last. A test that waits for the count then finds the channel and the thread
// recorded and the stop, if asked for, already done.
void CALLBACK countend(HSYNC, DWORD channel, DWORD, void* user) {
  Ends* e = static_cast<Ends*>(user);
  e->channel = channel;
  if (std::this_thread::get_id() == e->main) e->offmain = false;
  if (e->stop) BASS_ChannelStop(channel);
  ++e->count;
}

}  // namespace

TEST_F(AudioLayer, InitAndFreeTwiceAreHarmless) {
  HSTREAM before = stream(0.2, 0);
  ASSERT_NE(before, 0u);
  EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr)) << "already open";
  EXPECT_TRUE(testing_audiochannel(before).exists) << "a second init changes nothing";
  EXPECT_TRUE(BASS_Free());
  EXPECT_FALSE(BASS_Free());
  EXPECT_EQ(testing_audiohandles(), 0u);
  EXPECT_FALSE(BASS_ChannelPlay(before, TRUE)) << "handles die with the output";
  EXPECT_EQ(stream(0.2, 0), 0u) << "nothing loads while closed";

  ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  HSTREAM after = stream(0.2, 0);
  EXPECT_NE(after, 0u);
  EXPECT_NE(after, before) << "a handle is never given out twice";
  EXPECT_FALSE(BASS_ChannelPlay(before, TRUE));
}

// Uses no fixture, since each case opens the output itself under its own driver setting.
TEST(AudioOutput, RunsSilentButInTimeWithoutADevice) {
  struct Case {
    const char* driver;  // SDL_AUDIODRIVER, or null for none
    int device;
  };
  const Case cases[] = {{"no_such_driver", 1}, {nullptr, 0}};
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because a later setenv may invalidate the pointer that getenv gave.
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
    ASSERT_TRUE(BASS_Init(c.device, 44100, 0, nullptr, nullptr)) << audio_lasterror();
    EXPECT_EQ(testing_audiodriver(), "dummy");
    const std::string wav = tonewav(0.05);
    HSTREAM s = BASS_StreamCreateFile(TRUE, wav.data(), 0, wav.size(), BASS_SAMPLE_LOOP);
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
    EXPECT_TRUE(waitfor([&] { return testing_audiochannel(s).passes >= 2; })) << "the mix keeps running";
    BASS_Free();
    // Puts the environment back as it was, so later tests open the driver they expect.
    if (saved) setenv("SDL_AUDIODRIVER", keep.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  }
}

TEST_F(AudioLayer, TwoStreamsCrossFadeWithRampsOfTheirOwn) {
  HSTREAM a = stream(1.0, BASS_SAMPLE_LOOP), b = stream(1.0, BASS_SAMPLE_LOOP);
  ASSERT_TRUE(BASS_ChannelPlay(a, FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(b, FALSE));
  // Silences b before its ramp, so that it climbs from 0 while a falls from full volume.
  BASS_ChannelSetAttribute(b, BASS_ATTRIB_VOL, 0);
  BASS_ChannelSlideAttribute(a, BASS_ATTRIB_VOL, 0, 1000);
  BASS_ChannelSlideAttribute(b, BASS_ATTRIB_VOL, 1, 1000);
  ASSERT_TRUE(waitaudio(500));
  TAudioChannelState sa = testing_audiochannel(a), sb = testing_audiochannel(b);
  EXPECT_TRUE(sa.playing && sb.playing) << "both tracks sound at once";
  // Halfway through a 1000 ms ramp the volume is about 0.5. The wide margin allows for the mixer
  // working in blocks and running on between the wait and the reading.
  EXPECT_NEAR(sa.volume, 0.5f, 0.15f);
  EXPECT_NEAR(sb.volume, 0.5f, 0.15f);
  // 1200 ms in all, past the end of both ramps, so the volumes must be exactly the targets.
  ASSERT_TRUE(waitaudio(700));
  EXPECT_EQ(testing_audiochannel(a).volume, 0.0f);
  EXPECT_EQ(testing_audiochannel(b).volume, 1.0f);
}

TEST_F(AudioLayer, EndSyncRunsAtEveryPassOnTheAudioThread) {
  HSTREAM s = stream(0.1, BASS_SAMPLE_LOOP);
  Ends ends;
  ASSERT_NE(BASS_ChannelSetSync(s, BASS_SYNC_END, 0, countend, &ends), 0u);
  ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  ASSERT_TRUE(waitfor([&] { return ends.count >= 3; }));
  EXPECT_EQ(ends.channel, s);
  EXPECT_TRUE(ends.offmain);
  EXPECT_TRUE(testing_audiochannel(s).playing) << "a looping stream goes on after its end";
  EXPECT_GE(testing_audiochannel(s).passes, 3u);
  EXPECT_EQ(testing_audiochannel(s).length, 2205u * 2) << "0.1 s at 22050 Hz comes out at 44100 Hz";
}

// A stop made inside the callback must take hold before the loop starts its next pass. Otherwise
// the 300 ms wait would see about three more ends of the 0.1 s sound.
TEST_F(AudioLayer, AStopInTheEndCallbackHoldsTheStreamForGood) {
  HSTREAM s = stream(0.1, BASS_SAMPLE_LOOP);
  Ends ends;
  ends.stop = true;
  BASS_ChannelSetSync(s, BASS_SYNC_END, 0, countend, &ends);
  BASS_ChannelPlay(s, FALSE);
  ASSERT_TRUE(waitfor([&] { return ends.count >= 1; }));
  ASSERT_TRUE(waitaudio(300));
  EXPECT_EQ(ends.count, 1);
  EXPECT_FALSE(testing_audiochannel(s).playing);
  EXPECT_FALSE(BASS_ChannelPlay(0, FALSE));
  EXPECT_TRUE(BASS_ChannelPlay(s, FALSE)) << "a stopped stream plays on";
  EXPECT_TRUE(waitfor([&] { return ends.count >= 2; }));
}

TEST_F(AudioLayer, AOneShotChannelEndsOnceAndPlaysAgainFromTheTop) {
  HSAMPLE smp = sample(0.1, 1, 0);
  HCHANNEL ch = BASS_SampleGetChannel(smp, TRUE);
  ASSERT_NE(ch, 0u);
  Ends ends;
  BASS_ChannelSetSync(ch, BASS_SYNC_END, 0, countend, &ends);
  BASS_ChannelPlay(ch, TRUE);
  ASSERT_TRUE(waitfor([&] { return ends.count == 1; }));
  // Twice the sound's length, long enough for a wrongly repeated end to show.
  ASSERT_TRUE(waitaudio(200));
  EXPECT_EQ(ends.count, 1);
  EXPECT_FALSE(testing_audiochannel(ch).playing);
  // Asks for no restart, yet the channel must begin at the top, since it has played to its end. A
  // second end proves that it did.
  BASS_ChannelPlay(ch, FALSE);
  EXPECT_TRUE(waitfor([&] { return ends.count == 2; }));
}

// The stream lasts 2 s and plays for about 400 ms before the restart, so its position never wraps
// and plain comparisons of positions hold.
TEST_F(AudioLayer, PauseAndStopHoldThePlaceAndRestartGoesBack) {
  HSTREAM s = stream(2.0, BASS_SAMPLE_LOOP);
  BASS_ChannelPlay(s, FALSE);
  ASSERT_TRUE(waitaudio(300));
  ASSERT_TRUE(BASS_ChannelPause(s));
  TAudioChannelState paused = testing_audiochannel(s);
  EXPECT_TRUE(paused.paused);
  EXPECT_FALSE(paused.playing);
  // 300 ms are 13230 frames at 44100 Hz; the bound of 4410 leaves room for a slow start.
  EXPECT_GT(paused.position, 44100u / 10);
  ASSERT_TRUE(waitaudio(200));
  EXPECT_EQ(testing_audiochannel(s).position, paused.position);
  EXPECT_FALSE(BASS_ChannelPause(s)) << "only a playing channel pauses";

  BASS_ChannelPlay(s, FALSE);
  ASSERT_TRUE(waitaudio(100));
  BASS_ChannelStop(s);
  uint64_t stopped = testing_audiochannel(s).position;
  EXPECT_GT(stopped, paused.position);
  BASS_ChannelPlay(s, FALSE);
  EXPECT_GE(testing_audiochannel(s).position, stopped) << "a stopped stream goes on where it was";

  BASS_ChannelPlay(s, TRUE);
  EXPECT_LT(testing_audiochannel(s).position, paused.position) << "restart goes back to the start";
  EXPECT_TRUE(testing_audiochannel(s).playing);
}

TEST_F(AudioLayer, AHundredAndTenChannelsPlayTogether) {
  HSAMPLE smp = sample(1.0, 200, BASS_SAMPLE_LOOP);
  std::vector<HCHANNEL> channels;
  for (int i = 0; i < 110; ++i) {
    channels.push_back(BASS_SampleGetChannel(smp, TRUE));
    ASSERT_NE(channels.back(), 0u);
    // At 0.005 each, 110 tones of half amplitude add up to about 0.28 of full scale, so the mix
    // does not clip.
    BASS_ChannelSetAttribute(channels.back(), BASS_ATTRIB_VOL, 0.005f);
    BASS_ChannelPlay(channels.back(), TRUE);
  }
  ASSERT_TRUE(waitaudio(100));
  for (HCHANNEL c : channels) {
    TAudioChannelState st = testing_audiochannel(c);
    EXPECT_TRUE(st.playing);
    EXPECT_GT(st.position, 0u) << "channel " << c << " is being mixed";
  }
}

TEST_F(AudioLayer, ASampleHandsOutChannelsUpToItsLimit) {
  struct Case {
    DWORD flags;
    BOOL onlynew;
    bool idleback;  // the third request gets the idle first channel back
    bool takeover;  // the third request takes over the channel played longest
  };
  const Case cases[] = {
      {0, TRUE, false, false},
      {BASS_SAMPLE_OVER_POS, TRUE, false, true},
      {0, FALSE, true, false},
  };
  for (const Case& c : cases) {
    // Looping keeps the channels from ending by themselves while the case asks for the next one.
    HSAMPLE smp = sample(1.0, 2, c.flags | BASS_SAMPLE_LOOP);
    HCHANNEL first = BASS_SampleGetChannel(smp, c.onlynew);
    HCHANNEL second = BASS_SampleGetChannel(smp, TRUE);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(first, second);
    if (!c.idleback) BASS_ChannelPlay(first, TRUE);
    // Gives the first channel a head start, which makes it the one played longest when a takeover
    // has to choose.
    waitaudio(50);
    BASS_ChannelPlay(second, TRUE);
    HCHANNEL third = BASS_SampleGetChannel(smp, c.onlynew);
    if (c.idleback) {
      EXPECT_EQ(third, first);
    } else if (c.takeover) {
      EXPECT_EQ(third, first);
      EXPECT_FALSE(testing_audiochannel(first).playing) << "taken over: stopped and rewound";
      EXPECT_EQ(testing_audiochannel(first).position, 0u);
    } else {
      EXPECT_EQ(third, 0u);
      EXPECT_STRNE(audio_lasterror(), "");
    }
    BASS_SampleFree(smp);
  }
  EXPECT_EQ(testing_audiohandles(), 0u) << "freeing a sample frees its channels";
}

TEST_F(AudioLayer, BadFilesFailWithAReasonAndNeverCrash) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("mossvale_audio_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string wav = tonewav(0.2);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cut file stops inside the 44-byte WAV header. The one without data keeps the header, but
  // with the data size at bytes 40 to 43 set to zero. An MP3 frame starts with eleven set bits,
  // which a run of 0xAB never contains.
  const Case cases[] = {
      {"empty.wav", ""},
      {"text.mp3", "this is not a sound file at all, only some words\n"},
      {"cut.wav", wav.substr(0, 30)},
      {"nodata.wav", wav.substr(0, 44).replace(40, 4, std::string(4, '\0'))},
      {"random.mp3", std::string(5000, '\xAB')},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    const std::string path = (dir / c.name).string();
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u) << c.name;
    EXPECT_STRNE(audio_lasterror(), "") << c.name;
    EXPECT_EQ(BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 20, BASS_SAMPLE_8BITS), 0u) << c.name;
  }
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, (dir / "missing.mp3").string().c_str(), 0, 0, 0), 0u);
  EXPECT_STREQ(audio_lasterror(), "the file cannot be opened");
  EXPECT_EQ(testing_audiohandles(), 0u);

  // A good file opens by a Windows path too.
  std::ofstream(dir / "good.wav", std::ios::binary) << wav;
  std::string windows = (dir / "good.wav").string();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  EXPECT_NE(BASS_SampleLoad(FALSE, windows.c_str(), 0, 0, 20, 0), 0u) << audio_lasterror();
  fs::remove_all(dir);
}

TEST_F(AudioLayer, CallsOnDeadHandlesFailAndDoNothing) {
  HSTREAM s = stream(0.2, 0);
  HSAMPLE smp = sample(0.2, 1, 0);
  ASSERT_TRUE(BASS_StreamFree(s));
  // Three kinds of wrong handle: none at all, a stream already freed, and a sample that is alive
  // but is not a channel itself.
  for (DWORD h : {DWORD(0), s, smp}) {
    EXPECT_FALSE(BASS_ChannelPlay(h, TRUE)) << h;
    EXPECT_FALSE(BASS_ChannelPause(h));
    EXPECT_FALSE(BASS_ChannelStop(h));
    EXPECT_FALSE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 1));
    EXPECT_FALSE(BASS_ChannelSlideAttribute(h, BASS_ATTRIB_VOL, 0, 100));
    // The null user pointer would crash countend if it ever ran, so the refusal must leave no sync
    // behind.
    EXPECT_EQ(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, countend, nullptr), 0u);
    EXPECT_FALSE(BASS_StreamFree(h));
  }
  EXPECT_EQ(BASS_SampleGetChannel(s, TRUE), 0u);
  EXPECT_FALSE(BASS_SampleFree(s));
  EXPECT_TRUE(BASS_SampleFree(smp));
  EXPECT_FALSE(BASS_SampleFree(smp));
}

TEST_F(AudioLayer, DecodesMp3WithoutGaps) {
  // Half a second at 44100 Hz. MP3 codes 1152 samples to a frame, and 22050 is no multiple of
  // that, so the encoder has to pad.
  std::vector<float> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.4f * static_cast<float>(std::sin(6.2831853 * 220 * i / 44100));
  const std::string mp3 = databuilder::encodemp3(tone, 44100);
  ASSERT_FALSE(mp3.empty());
  HSTREAM s = BASS_StreamCreateFile(TRUE, mp3.data(), 0, mp3.size(), BASS_SAMPLE_LOOP);
  ASSERT_NE(s, 0u) << audio_lasterror();
  EXPECT_EQ(testing_audiochannel(s).length, 22050u) << "the encoder's padding is dropped, so a loop joins up";
}
