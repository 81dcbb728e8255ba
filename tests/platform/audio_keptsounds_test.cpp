// The decoded copies that the audio layer keeps of sound files: an unchanged file
// loaded again plays the same sound, a changed one is decoded anew, a sound
// still held keeps playing, and what is kept stays within the most held at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio.h"
#include "platform/testing/audio.h"
#include "tests/platform/audio_helpers.h"

using audiotest::tonewav;
using audiotest::waitaudio;

namespace {

namespace fs = std::filesystem;

// Each test gets an open output and an empty directory of its own, and both go again afterwards.
// What the layer counts as decoded is read through the testing calls, so the tests see when a copy
// is shared, kept or dropped.
class KeptSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test runs on one machine from writing over each other's files.
    dir = fs::temp_directory_path() / ("mossvale_kept_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr)) << audio_lasterror();
  }
  void TearDown() override {
    BASS_Free();
    fs::remove_all(dir);
  }

  // Truncates what the file held, so a shorter sound leaves no tail of a longer one. The unnamed
  // stream closes at the end of its statement, so a load that follows finds all the bytes on the
  // disk.
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    return (dir / name).string();
  }

  fs::path dir;
};

}  // namespace

TEST_F(KeptSounds, AFileLoadedAgainPlaysItsSoundAndAChangedOneIsDecodedAnew) {
  struct Case {
    const char* change;
    std::string bytes;      // what the file holds at the second load
    bool restoretime;       // the file's time set back to the first load's
    bool samesound;         // the first load's sound plays
  };
  // At 22050 Hz a 0.3 s tone has 6615 samples whatever its pitch, and a 0.4 s tone 8820. So a
  // change from 440 to 660 Hz keeps the file's size, and only the longer tone alters it.
  const Case cases[] = {
      {"unchanged", tonewav(0.3, 440), false, true},
      {"other bytes, new time", tonewav(0.3, 660), false, false},
      {"other size", tonewav(0.4, 440), false, false},
      // Same path, size and time: the layer takes it for the same file.
      {"other bytes, same size and time", tonewav(0.3, 660), true, true},
  };
  for (const Case& c : cases) {
    for (bool asstream : {false, true}) {
      SCOPED_TRACE(std::string(c.change) + (asstream ? " (stream)" : " (sample)"));
      const std::string path = write("effect.wav", tonewav(0.3, 440));
      // A time ten seconds back can be told from the later one, which is five seconds on, however
      // coarsely the file system stores times.
      const auto time = fs::last_write_time(path) - std::chrono::seconds(10);
      fs::last_write_time(path, time);
      auto load = [&] {
        return asstream ? BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0)
                        : BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 4, 0);
      };
      auto unload = [&](DWORD h) { return asstream ? BASS_StreamFree(h) : BASS_SampleFree(h); };
      DWORD first = load();
      ASSERT_NE(first, 0u) << audio_lasterror();
      const std::vector<int16_t> before = testing_audiosound(first);
      ASSERT_FALSE(before.empty());
      // The first load is let go before the file is written again, so the second one can meet only
      // a kept copy, not a sound still in use.
      ASSERT_TRUE(unload(first));

      write("effect.wav", c.bytes);
      fs::last_write_time(path, c.restoretime ? time : time + std::chrono::seconds(5));
      DWORD second = load();
      ASSERT_NE(second, 0u) << audio_lasterror();
      EXPECT_NE(second, first) << "handles are never given out twice";
      EXPECT_EQ(testing_audiosound(second) == before, c.samesound);

      // It plays to its end like any newly loaded sound.
      DWORD channel = asstream ? second : BASS_SampleGetChannel(second, FALSE);
      ASSERT_TRUE(BASS_ChannelPlay(channel, TRUE));
      // 500 ms outlast the longest sound of the cases, 0.4 s. No loop flag is set, so exactly one
      // pass is counted.
      ASSERT_TRUE(waitaudio(500));
      EXPECT_EQ(testing_audiochannel(channel).passes, 1u);
      // The sound holds a left and a right value for each frame, so half its size is the length in
      // frames.
      EXPECT_EQ(testing_audiochannel(channel).length, testing_audiosound(second).size() / 2);
      ASSERT_TRUE(unload(second));
    }
  }
}

TEST_F(KeptSounds, ASoundHeldByOneLoadKeepsPlayingWhenAnotherGoesOrTheFileChanges) {
  const std::string path = write("music.wav", tonewav(0.3, 440));
  HSTREAM a = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
  HSTREAM b = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  const std::vector<int16_t> sound = testing_audiosound(a);
  EXPECT_EQ(testing_audiosound(b), sound);
  // A value is two bytes. Two separate copies would count twice this.
  EXPECT_EQ(testing_audiodecodedbytes(), sound.size() * 2) << "the two share one decoded copy";

  ASSERT_TRUE(BASS_ChannelPlay(b, TRUE));
  ASSERT_TRUE(BASS_StreamFree(a));
  write("music.wav", tonewav(0.5, 660));
  // Moves the time on explicitly, so the change shows even if both writes fell on the same clock
  // tick.
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  HSTREAM c = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
  ASSERT_NE(c, 0u);
  EXPECT_NE(testing_audiosound(c), sound);

  // The 0.3 s loop ends at 300 and 600 ms, so 700 ms hold at least two passes.
  ASSERT_TRUE(waitaudio(700));
  EXPECT_TRUE(testing_audiochannel(b).playing);
  EXPECT_GE(testing_audiochannel(b).passes, 2u);
  EXPECT_EQ(testing_audiosound(b), sound);
  ASSERT_TRUE(BASS_StreamFree(b));
  EXPECT_EQ(testing_audiodecodedbytes(), testing_audiosound(c).size() * 2)
      << "the outdated copy goes with its last load";
}

TEST_F(KeptSounds, KeptCopiesStayWithinTheMostHeldAtOnceAndOutlastTheOutputInItsFormat) {
  std::vector<HSAMPLE> level;
  for (int i = 0; i < 3; ++i) {
    const std::string path = write("old" + std::to_string(i) + ".wav", tonewav(0.2, 300 + 100 * i));
    level.push_back(BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 4, 0));
    ASSERT_NE(level.back(), 0u);
  }
  const size_t peak = testing_audiopeakheldbytes();
  EXPECT_EQ(testing_audiodecodedbytes(), peak);
  for (HSAMPLE s : level) ASSERT_TRUE(BASS_SampleFree(s));
  EXPECT_EQ(testing_audiodecodedbytes(), peak) << "let go, the copies are kept";

  // Another level's larger sounds: older kept copies make room for them.
  size_t held = 0;
  // In bytes at 44100 Hz stereo, an old sound takes 35280 and the three together 105840, which is
  // the peak. A new one takes 44096. Beside the first, one old copy still fits; beside both, 88192
  // bytes, only 17648 are left, too few for any.
  for (int i = 0; i < 2; ++i) {
    const std::string path = write("new" + std::to_string(i) + ".wav", tonewav(0.25, 900 + 100 * i));
    HSAMPLE s = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 4, 0);
    ASSERT_NE(s, 0u);
    held += testing_audiosound(s).size() * 2;
    EXPECT_LE(testing_audiodecodedbytes(), peak);
    EXPECT_EQ(testing_audiopeakheldbytes(), peak);
  }
  EXPECT_EQ(testing_audiodecodedbytes(), held) << "no old copy fits beside the new sounds";

  BASS_Free();
  EXPECT_EQ(testing_audiodecodedbytes(), held) << "the game closes the output around every level";
  ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  const std::string again = (dir / "new0.wav").string();
  HSAMPLE s = BASS_SampleLoad(FALSE, again.c_str(), 0, 0, 4, 0);
  ASSERT_NE(s, 0u);
  // The reload finds the kept copy, so the count stays as it was instead of growing by a second
  // one.
  EXPECT_EQ(testing_audiodecodedbytes(), held);
  ASSERT_TRUE(BASS_SampleFree(s));

  // At another rate the copies no longer fit the output.
  BASS_Free();
  ASSERT_TRUE(BASS_Init(1, 22050, 0, nullptr, nullptr));
  EXPECT_EQ(testing_audiodecodedbytes(), 0u);
  s = BASS_SampleLoad(FALSE, again.c_str(), 0, 0, 4, 0);
  ASSERT_NE(s, 0u);
  // 0.25 s make 5512 whole frames, which need no resampling at this rate, times two values each.
  EXPECT_EQ(testing_audiosound(s).size(), static_cast<size_t>(0.25 * 22050) * 2);
}
