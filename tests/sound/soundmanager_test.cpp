/*
 * Checks the sound manager from two sides: the BASS calls it makes, recorded in order with their
 * arguments, and the state of the channels that result. Each test gets its own manager, loads
 * either the full data or the short copy, and then plays, pauses or fades by name. Loading has to
 * come first, since names are resolved through maps that load fills. Recording is switched on
 * after loading where only the later calls matter, and tear-down shuts the manager down so that no
 * handle passes to the next test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>

#include "core/crand.h"
#include "platform/testing/audio.h"
#include "sound/soundmanager.h"
#include "tests/platform/audio_helpers.h"
#include "tools/soundfiles.h"

using audiotest::waitaudio;
using audiotest::waitfor;
namespace fs = std::filesystem;

namespace {

// The manager over the real data set (".\data\sound\" below build/), or over a
// copy with quarter-second tracks where a test waits for a track's end.
class SoundManager : public ::testing::Test {
 protected:
  // Writes the short set once for the whole suite. The process id in the folder name keeps two
  // runs at the same time from sharing, and deleting, each other's files.
  static void SetUpTestSuite() {
    shortfolder = fs::temp_directory_path() / ("mossvale_sound_" + std::to_string(getpid()));
    ASSERT_TRUE(databuilder::writesounds(shortfolder.string(), 0.25));
  }
  static void TearDownTestSuite() { fs::remove_all(shortfolder); }
  // Also runs after a failed assertion, after tests that never loaded and after tests that have
  // already shut down, so shutdown must bear being repeated.
  void TearDown() override {
    sound.shutdown();
    testing_recordaudio(false);
  }

  // The folder is set before load because load builds each path from it. Folder and file name are
  // joined as they are, so the closing slash is needed.
  void loadshort() {
    sound.folder = shortfolder.string() + "/";
    sound.load();
  }
  static std::vector<TAudioCall> calls(const std::string& function) {
    std::vector<TAudioCall> found;
    for (const TAudioCall& c : testing_audiocalls())
      if (c.function == function) found.push_back(c);
    return found;
  }
  // Uses at, which throws for an unknown name, where indexing would add an empty entry and change
  // the map under test.
  HSTREAM track(const std::string& name) { return sound.musics.at(name).first; }
  HCHANNEL channel(const std::string& name) { return sound.effects.at(name).second; }

  static fs::path shortfolder;
  CSoundManager sound;
};

fs::path SoundManager::shortfolder;

// Listed in the order in which the streams are created, since the loading test compares them index
// by index.
const char* const TRACKS[] = {"mistery", "warm", "main_theme", "main_theme_2", "puzzle",
                              "ending", "preending", "rollercoaster", "rollercoaster_intro", "sala5",
                              "final_boss", "main_menu", "intro", "sala1_combat"};

}  // namespace

TEST_F(SoundManager, IsSilentUntilTheFirstLoad) {
  EXPECT_EQ(sound.musicvolume, 0.0f);
  EXPECT_EQ(sound.effectvolume, 1.0f);
  EXPECT_EQ(sound.folder, ".\\data\\sound\\");
  EXPECT_TRUE(sound.musics.empty() && sound.effects.empty() && sound.current.empty());
  sound.playmusic("intro");
  sound.playrandomsound();  // an empty group is not divided by
  EXPECT_TRUE(sound.current.empty());
}

// A name used twice would make two slots share one map entry. The table has 97 slots, 8 of them
// empty, so 89 different names must remain.
TEST_F(SoundManager, SlotTableNamesEachEffectOnce) {
  struct Slot {
    int index;
    const char* name;
  };
  const Slot spots[] = {{0, "jump"}, {1, ""}, {7, ""}, {8, "Bell drum, high"},
                        {12, "Glass break 05, short, dull"}, {23, "Paper rip fast 02, scratch duct tape"},
                        {47, "minion1"}, {57, "minion_laugh12"}, {58, ""}, {73, "steps"}, {96, "end"}};
  for (const Slot& s : spots) EXPECT_EQ(sound.slots[s.index], s.name) << "slot " << s.index;
  std::set<std::string> names;
  for (const std::string& n : sound.slots)
    if (!n.empty()) EXPECT_TRUE(names.insert(n).second) << n << " twice";
  EXPECT_EQ(names.size(), 97u - 8u) << "slots 1 to 7 and 58 are empty";
}

TEST_F(SoundManager, LoadsEveryFileWithItsFlags) {
  testing_recordaudio(true);
  // Load failures are written to stderr with the prefix "Sound:", so its absence shows that every
  // file was found and decoded.
  testing::internal::CaptureStderr();
  sound.load();
  const std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reports.find("Sound:"), std::string::npos) << reports;

  std::vector<TAudioCall> all = testing_audiocalls();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].function, "BASS_Init");
  EXPECT_EQ(all[0].flags, 1u) << "device 1";
  EXPECT_EQ(all[0].value, 44100.0f);

  std::vector<TAudioCall> streams = calls("BASS_StreamCreateFile");
  ASSERT_EQ(streams.size(), 14u);
  for (size_t i = 0; i < streams.size(); ++i) {
    EXPECT_EQ(streams[i].file, std::string(".\\data\\sound\\") + TRACKS[i] + ".mp3");
    EXPECT_EQ(streams[i].flags, BASS_SAMPLE_LOOP);
    EXPECT_NE(streams[i].result, 0u) << streams[i].file;
  }

  const std::set<std::string> looped = {"waterfall", "bubbles", "wind", "steps"};
  std::vector<TAudioCall> samples = calls("BASS_SampleLoad");
  std::vector<TAudioCall> channels = calls("BASS_SampleGetChannel");
  ASSERT_EQ(samples.size(), 85u);
  ASSERT_EQ(channels.size(), 85u);
  for (size_t i = 0; i < samples.size(); ++i) {
    const std::string& file = samples[i].file;
    ASSERT_EQ(file.rfind(".\\data\\sound\\", 0), 0u);
    // The folder prefix is 13 characters and the extension 4. For ".\data\sound\jump.wav", 21
    // characters long, this takes 21 - 13 - 4 = 4 characters from position 13: "jump".
    const std::string name = file.substr(13, file.size() - 13 - 4);
    EXPECT_EQ(file.substr(file.size() - 4), ".wav");
    // The two values differ in a single bit, 4, which is the loop flag; the four names in `looped`
    // have it.
    EXPECT_EQ(samples[i].flags, looped.count(name) ? 0x10005u : 0x10001u) << name;
    EXPECT_EQ(samples[i].max, 20u);
    EXPECT_NE(samples[i].result, 0u) << name;
    EXPECT_EQ(channels[i].handle, samples[i].result) << "one new channel of each sample";
    EXPECT_EQ(channels[i].option, TRUE);
    EXPECT_NE(channels[i].result, 0u);
  }

  EXPECT_EQ(sound.musics.size(), 14u);
  // The 85 samples are split: 83 can be played by name and 2 go into the random group, which is
  // kept apart.
  EXPECT_EQ(sound.effects.size(), 83u);
  EXPECT_EQ(sound.randomgroup.size(), 2u);
  EXPECT_TRUE(sound.randomgroup.count("minion1") && sound.randomgroup.count("minion2"));
  for (const char* absent : {"minion1", "minion2", "minion_laugh8", "minion_laugh9", "minion_laugh10",
                             "minion_laugh12", ""})
    EXPECT_EQ(sound.effects.count(absent), 0u) << absent;
  EXPECT_EQ(sound.musicvolume, 1.0f);
  EXPECT_EQ(sound.effectvolume, 1.0f);
}

// The order inside playmusic counts. The new track is started, silenced, slid up and given its end
// callback, and only then is the old one faded, so the first track ever played gives four calls
// and a change of track five.
TEST_F(SoundManager, PlayMusicCrossFadesFromTheOldTrack) {
  sound.load();
  testing_recordaudio(true);
  sound.playmusic("intro");
  std::vector<TAudioCall> first = testing_audiocalls();
  ASSERT_EQ(first.size(), 4u) << "no old track to fade";
  const HSTREAM intro = track("intro"), ending = track("ending");
  EXPECT_EQ(first[0].function, "BASS_ChannelPlay");
  EXPECT_EQ(first[0].option, FALSE) << "a stream goes on from where it stands";
  EXPECT_EQ(first[1].function, "BASS_ChannelSetAttribute");
  EXPECT_EQ(first[1].value, 0.0f);
  EXPECT_EQ(first[2].function, "BASS_ChannelSlideAttribute");
  EXPECT_EQ(first[2].value, 1.0f);
  EXPECT_EQ(first[2].time, 5000u);
  EXPECT_EQ(first[3].function, "BASS_ChannelSetSync");
  EXPECT_EQ(first[3].flags, BASS_SYNC_END);
  for (const TAudioCall& c : first) EXPECT_EQ(c.handle, intro);

  // Emptied before each step, so that an empty or five-entry list speaks for that step alone.
  testing_clearaudiocalls();
  sound.playmusic("intro");
  EXPECT_TRUE(testing_audiocalls().empty()) << "the current track is not started again";

  sound.playmusic("ending");
  std::vector<TAudioCall> second = testing_audiocalls();
  ASSERT_EQ(second.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(second[i].handle, ending);
  EXPECT_EQ(second[2].time, 5000u);
  EXPECT_EQ(second[4].function, "BASS_ChannelSlideAttribute");
  EXPECT_EQ(second[4].handle, intro);
  EXPECT_EQ(second[4].value, 0.0f);
  EXPECT_EQ(second[4].time, 3000u);
  EXPECT_EQ(sound.current, "ending");
  ASSERT_TRUE(waitaudio(100));
  EXPECT_TRUE(testing_audiochannel(intro).playing && testing_audiochannel(ending).playing)
      << "both tracks sound during the cross-fade";
}

// Fading does not stop a track; the end callback does, once the track is no longer current. With
// quarter-second tracks that happens long before the 3000 of the fade are over.
TEST_F(SoundManager, TheEndCallbackStopsOnlyTheTrackThatIsNoLongerCurrent) {
  loadshort();
  sound.playmusic("mistery");
  sound.playmusic("warm");
  const HSTREAM old = track("mistery"), now = track("warm");
  testing_recordaudio(true);
  // Three passes of the new track give the old one, which is equally long, time to reach its own
  // end.
  ASSERT_TRUE(waitfor([&] { return testing_audiochannel(now).passes >= 3; }));
  EXPECT_FALSE(testing_audiochannel(old).playing) << "stopped at its next end";
  EXPECT_TRUE(testing_audiochannel(now).playing) << "the current track loops on";
  std::vector<TAudioCall> stops = calls("BASS_ChannelStop");
  ASSERT_FALSE(stops.empty());
  for (const TAudioCall& c : stops) EXPECT_EQ(c.handle, old);

  // Fading by name leaves `current` as it is, so the callback sees the current track and lets it
  // loop on in silence.
  sound.fadeoutmusic("warm");
  DWORD passes = testing_audiochannel(now).passes;
  ASSERT_TRUE(waitfor([&] { return testing_audiochannel(now).passes >= passes + 2; }));
  EXPECT_TRUE(testing_audiochannel(now).playing) << "a faded track is still current and loops on";
}

TEST_F(SoundManager, PauseThenPlayRestartsAnEffectFromItsStart) {
  loadshort();
  sound.playsound("steps");
  const HCHANNEL steps = channel("steps");
  ASSERT_TRUE(waitaudio(300));
  sound.pausesound("steps");
  TAudioChannelState paused = testing_audiochannel(steps);
  EXPECT_TRUE(paused.paused);
  // Makes sure the effect had got well past its start, at least a tenth of a second at 44100, so
  // that the smaller position at the end proves a restart and not a resume.
  ASSERT_GT(paused.position, 44100u / 10);

  testing_recordaudio(true);
  sound.playsound("steps");
  std::vector<TAudioCall> played = testing_audiocalls();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].function, "BASS_ChannelSetAttribute");
  EXPECT_EQ(played[0].value, sound.effectvolume);
  EXPECT_EQ(played[1].function, "BASS_ChannelPlay");
  // TRUE restarts the channel from its beginning; music is played with FALSE and goes on from
  // where it stood.
  EXPECT_EQ(played[1].option, TRUE);
  TAudioChannelState again = testing_audiochannel(steps);
  EXPECT_TRUE(again.playing);
  EXPECT_LT(again.position, paused.position);
}

TEST_F(SoundManager, APlayingEffectIsRestartedNotDoubled) {
  loadshort();
  sound.playsound("steps");
  ASSERT_TRUE(waitaudio(300));
  const size_t handles = testing_audiohandles();
  // Read before the second call, because the same channel is reused and its position is then set
  // back.
  uint64_t before = testing_audiochannel(channel("steps")).position;
  sound.playsound("steps");
  EXPECT_LT(testing_audiochannel(channel("steps")).position, before);
  EXPECT_EQ(testing_audiohandles(), handles) << "no second channel";
}

TEST_F(SoundManager, NamesThatAreNotLoadedPlayNothing) {
  sound.load();
  testing_recordaudio(true);
  // "minion1" and "minion2" are loaded, but into the random group, so looking them up as ordinary
  // effects finds nothing. An unknown name must not reach BASS, not even with a zero handle.
  for (const char* name : {"minion1", "minion2", "minion_laugh8", "minion_laugh12", "", "no such sound"}) {
    sound.playsound(name);
    sound.pausesound(name);
    sound.stopsound(name);
  }
  sound.playmusic("no such track");
  EXPECT_TRUE(testing_audiocalls().empty());
  EXPECT_TRUE(sound.current.empty());
}

TEST_F(SoundManager, TheRandomPickFollowsTheGamesGenerator) {
  sound.load();
  for (uint32_t seed : {1u, 2u, 7u, 12345u}) {
    // The generator is seeded, one number is drawn to learn the expected pick, and the same seed
    // is set again so that the manager draws that very number. An even number picks "minion1", an
    // odd one "minion2".
    csrand(seed);
    const char* expected = crand() % 2 == 0 ? "minion1" : "minion2";
    csrand(seed);
    // Starts an empty list for each seed; otherwise the plays of earlier seeds would be counted in
    // the size asserted below.
    testing_recordaudio(true);
    sound.playrandomsound();
    std::vector<TAudioCall> play = calls("BASS_ChannelPlay");
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0].handle, sound.randomgroup.at(expected).second) << "seed " << seed;
  }
  csrand(99);
  testing_recordaudio(true);
  for (int i = 0; i < 1000; ++i) sound.playrandomsound();
  int first = 0;
  for (const TAudioCall& c : calls("BASS_ChannelPlay")) first += c.handle == sound.randomgroup.at("minion1").second;
  // Anything from 440 to 560 passes. The fixed seed makes the count the same in every run, so the
  // margin cannot fail by chance.
  EXPECT_NEAR(first, 500, 60) << "about an equal chance";
}

TEST_F(SoundManager, LoadingTwiceThenShuttingDownFreesEverything) {
  loadshort();
  const size_t once = testing_audiohandles();
  // That is 14 + 170 = 184 handles, and 368 after the second load.
  EXPECT_EQ(once, 14u + 85u * 2u) << "a stream per track, a sample and a channel per effect";
  const HSTREAM firstintro = track("intro");
  loadshort();
  // The maps hold just the newest handles by now, so shutdown cannot rely on them alone to free
  // the first copies.
  EXPECT_EQ(testing_audiohandles(), 2 * once) << "the first copies live until the shutdown";
  EXPECT_NE(track("intro"), firstintro);
  EXPECT_TRUE(testing_audiochannel(firstintro).exists);

  sound.shutdown();
  EXPECT_EQ(testing_audiohandles(), 0u);
  EXPECT_EQ(testing_audiodriver(), "") << "the output is closed";
  EXPECT_TRUE(sound.musics.empty() && sound.effects.empty() && sound.randomgroup.empty());
  testing_recordaudio(true);
  sound.playrandomsound();
  sound.playsound("jump");
  EXPECT_TRUE(testing_audiocalls().empty()) << "nothing of the old load is used";
  // A second shutdown with nothing loaded has to be harmless, and the load that follows must open
  // the output again.
  sound.shutdown();

  loadshort();
  EXPECT_EQ(testing_audiohandles(), once);
}

TEST_F(SoundManager, MusicLevelsSlideTheCurrentTrack) {
  sound.load();
  struct Case {
    const char* what;
    std::function<void()> call;
    float volume;
    DWORD time;
  };
  const Case cases[] = {
      {"duck", [&] { sound.duckmusic(); }, 0.01f, 2000},
      {"restore", [&] { sound.restoremusic(); }, 1.0f, 500},
      {"level 0.3", [&] { sound.setmusiclevel(0.3f); }, 0.3f, 2000},
      {"level 1", [&] { sound.setmusiclevel(1.0f); }, 1.0f, 2000},
      {"fade out", [&] { sound.fadeoutmusic("intro"); }, 0.0f, 3000},
  };
  testing_recordaudio(true);
  // The same calls are made first without a current track, where a slide would have no channel to
  // act on, and then again with one.
  for (const Case& c : cases) c.call();
  EXPECT_TRUE(testing_audiocalls().empty()) << "no current track, nothing to slide";

  sound.playmusic("intro");
  for (const Case& c : cases) {
    testing_clearaudiocalls();
    c.call();
    std::vector<TAudioCall> slides = testing_audiocalls();
    ASSERT_EQ(slides.size(), 1u) << c.what;
    EXPECT_EQ(slides[0].function, "BASS_ChannelSlideAttribute") << c.what;
    EXPECT_EQ(slides[0].handle, track("intro")) << c.what;
    EXPECT_FLOAT_EQ(slides[0].value, c.volume) << c.what;
    EXPECT_EQ(slides[0].time, c.time) << c.what;
  }
  EXPECT_EQ(sound.current, "intro") << "a faded track stays current";
  testing_clearaudiocalls();
  // Because the faded track is still current, asking for it again does nothing and it stays
  // silent. Raising it takes restoremusic or setmusiclevel, which slide the current track.
  sound.playmusic("intro");
  EXPECT_TRUE(testing_audiocalls().empty());
}

TEST_F(SoundManager, MissingAndBrokenFilesAreReportedAndPlayNothing) {
  // A separate copy is damaged, as the short set is shared with the other tests.
  const fs::path broken = shortfolder.string() + "_broken";
  fs::copy(shortfolder, broken, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(broken / "intro.mp3");
  fs::remove(broken / "jump.wav");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before load reads it.
  std::ofstream(broken / "click.wav", std::ios::binary) << "RIFF, but nothing after it";
  sound.folder = broken.string() + "/";
  testing::internal::CaptureStderr();
  sound.load();
  const std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_NE(reports.find("Sound: cannot load " + sound.folder + "intro.mp3: the file cannot be opened"),
            std::string::npos)
      << reports;
  EXPECT_NE(reports.find(sound.folder + "jump.wav"), std::string::npos);
  EXPECT_NE(reports.find(sound.folder + "click.wav: the sound cannot be decoded"), std::string::npos);
  // A file that fails keeps its entry, with zero handles. The name is therefore known but silent,
  // unlike an unknown name, and the play calls below have to bear a zero handle.
  EXPECT_EQ(track("intro"), 0u);
  EXPECT_EQ(sound.effects.at("jump"), CSoundManager::TEffect(0, 0));

  sound.playsound("jump");
  sound.playsound("click");
  sound.playmusic("warm");
  sound.playmusic("intro");  // silent, but the current track now
  EXPECT_EQ(sound.current, "intro");
  sound.playsound("door_open");
  EXPECT_TRUE(testing_audiochannel(channel("door_open")).playing) << "the rest still plays";
  sound.shutdown();
  // Shutdown after a partly failed load still has to free everything that did load.
  EXPECT_EQ(testing_audiohandles(), 0u);
  fs::remove_all(broken);
}
