#include <gtest/gtest.h>

#include "app/gsending.h"
#include "app/gsengine.h"
#include "app/gsintro.h"
#include "app/gsloading.h"
#include "app/statemanager.h"
#include "platform/testing/audio.h"
#include "sound/soundmanager.h"

// A new game: the intro is asked for, the loading screen shows for a frame, the
// sounds are loaded and the intro plays its music; on to the first level, the
// music fades and the sound is shut down.
TEST(SoundFlow, TheIntroPlaysItsMusicAndLeavingItShutsTheSoundDown) {
  CStateManager flow{CStateManager::ForTesting{}};
  GSLoading loading;
  GSIntro intro;
  GSEnding ending;
  flow.registerstate("engine", &GSEngine::getinstance());
  flow.registerstate("loading", &loading);
  flow.registerstate("intro", &intro);
  flow.registerstate("ending", &ending);
  CSoundManager& sound = CSoundManager::getinstance();
  flow.loadsounds = [&sound] { sound.load(); };
  flow.shutdownsounds = [&sound] { sound.shutdown(); };

  flow.changestate("intro");
  ASSERT_EQ(flow.current, "loading");
  flow.changestate("intro");
  ASSERT_EQ(flow.current, "intro");
  EXPECT_EQ(sound.current, "intro");
  const HSTREAM music = sound.musics.at("intro").first;
  EXPECT_TRUE(testing_audiochannel(music).playing);

  testing_recordaudio(true);
  GSEngine::getinstance().level = 1;
  flow.changestate("engine");
  std::vector<TAudioCall> calls = testing_audiocalls();
  testing_recordaudio(false);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().function, "BASS_ChannelSlideAttribute") << "the intro's music fades as it is left";
  EXPECT_EQ(calls.front().handle, music);
  EXPECT_EQ(calls.front().value, 0.0f);
  EXPECT_EQ(calls.back().function, "BASS_Free");
  EXPECT_TRUE(sound.musics.empty());
  EXPECT_EQ(testing_audiohandles(), 0u);
}
