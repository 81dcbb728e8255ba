// The sample levels' scripts in the running game: a level fades in from black
// and starts its music, its checkpoint room saves the game, and reaching its
// end takes the player on to the next level.
#include <gtest/gtest.h>

#include "characters/player.h"
#include "platform/testing/audio.h"
#include "render/device.h"
#include "render/hudmanager.h"
#include "scripting/scriptmanager.h"
#include "scripting/scriptprints.h"
#include "sound/soundmanager.h"
#include "tests/support/playtest.h"
#include "world/logicbox.h"

namespace {

// The heroine arrives in the middle of the level's trigger box of that name.
bool reach(PlayTest& play, const std::string& name) {
  const LogicBox* box = CScriptManager::getinstance().gettrigger(name);
  if (!box) return false;
  play.world().heroine->setpose((box->mines + box->maxes) * 0.5f, 0, false, false);
  return true;
}

bool musicplaying(const std::string& track) {
  CSoundManager& sound = CSoundManager::getinstance();
  auto it = sound.musics.find(track);
  return sound.current == track && it != sound.musics.end() && testing_audiochannel(it->second.first).playing;
}

}  // namespace

TEST(LevelScripts, ALevelFadesInPlaysItsMusicSavesItsCheckpointAndLeadsToTheNext) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  EXPECT_LT(screenluminosity, -0.9f) << "a level starts dark";
  play.run(5);
  EXPECT_EQ(screenluminositytarget, 0.0f);
  EXPECT_TRUE(musicplaying("main_theme"));
  EXPECT_TRUE(play.hud().barsshown);

  // Each of a frame's sixteen colour-corrected quads (eleven stages of the
  // post-processing chain, the anti-aliasing and the four images of the
  // gauges that the level shows) brings the picture up by 0.06 a second
  // toward the picture as it is (0).
  float before = screenluminosity;
  play.run(30);
  EXPECT_NEAR(screenluminosity, before + 16 * 0.06f / 2, 0.002f);

  ASSERT_TRUE(reach(play, "l1_room2"));
  play.run(2);
  EXPECT_EQ(play.world().savegame.getposition(), D3DXVECTOR3(12, 0, 23));
  EXPECT_EQ(play.world().savegame.getlevel(), 1);
  EXPECT_TRUE(musicplaying("sala1_combat"));
  EXPECT_TRUE(play.hud().addedcombat);

  ASSERT_TRUE(reach(play, "l1_end"));
  play.run(1);
  EXPECT_EQ(play.screen(), "loading");
  ASSERT_TRUE(play.rununtil("engine"));
  EXPECT_EQ(play.engine().level, 2);
  EXPECT_LT(screenluminosity, -0.9f);
  play.run(3);
  EXPECT_EQ(screenluminositytarget, 0.0f);
  EXPECT_TRUE(musicplaying("puzzle"));
}

TEST(LevelScripts, EveryLevelFadesInWithItsOwnMusic) {
  const char* music[] = {"main_theme", "puzzle", "mistery", "warm", "sala5", "rollercoaster_intro"};
  PlayTest play;
  for (int level = 1; level <= 6; ++level) {
    ASSERT_TRUE(play.enterlevel(level)) << level;
    screenluminositytarget = -1;
    play.run(3);
    EXPECT_EQ(screenluminositytarget, 0.0f) << level;
    EXPECT_TRUE(musicplaying(music[level - 1])) << level;
    ASSERT_TRUE(play.leavetomenus()) << level;
  }
}

TEST(LevelScripts, APrintShowsOnTheFrameAfterTheUpdateThatAskedForIt) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(3));
  play.run(2);
  CScriptManager::getinstance().queuedelayedcall("print('Room 3', 20, 'Arial')", 0);
  CScriptPrints& prints = CScriptPrints::getinstance();
  // The pass's update runs the delayed call, its render draws the text.
  play.run(1);
  EXPECT_EQ(prints.pendingcount(), 0u);
  EXPECT_EQ(prints.fontcount(), 1u);
}
