// The tuning bars of a level as the in-level state builds them: the three
// bars with their rows, read-only where the bars only show a value, no lights
// bar without a light and no particles bar without a system, one of each after
// entering twice; the O key showing them; and the message hook leaving the
// window's own messages alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/gsengine.h"
#include "app/inputmanager.h"
#include "app/winmain.h"
#include "core/filereplace.h"
#include "platform/tweakbar.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "render/particlemanager.h"
#include "scripting/console.h"
#include "tests/support/playtest.h"
#include "tests/support/testlevel.h"

namespace {

const TwBar* barnamed(const std::string& name) {
  for (const TwBar* bar : TwBars())
    if (bar->name == name) return bar;
  return nullptr;
}

std::vector<std::string> readonlyrows(const TwBar& bar) {
  std::vector<std::string> out;
  for (const TwRow& row : bar.rows)
    if (row.readonly) out.push_back(row.name);
  return out;
}

}  // namespace

TEST(TweakBars, ALevelHasThreeBarsWithTheirRowsReadOnlyWhereTheyOnlyShow) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  GSEngine& engine = play.engine();
  ASSERT_EQ(TwBars().size(), 3u);
  struct Expected {
    const char* name;
    size_t rows;
    std::vector<std::string> readonly;
    const char* definitionstart;
  };
  const Expected bars[] = {
      {"PostPro_Tweakbar", 53, {}, " PostPro_Tweakbar label='Post processing Tool (press <<O>>)' refresh=0.1 position='"},
      {"Particles_Tweakbar",
       70,
       {"name ", "type ", "behaviour ", "texture ", "num_particles", "is_active", "activity_time",
        "total_num_particles", "start_point.x (defined in .max)", "start_point.y (defined in .max)",
        "start_point.z (defined in .max)"},
       " Particles_Tweakbar label='Particles Tool (press <<O>>)' refresh=0.1 position='4 95' size='357 "},
      {"Lights_Tweakbar", 38, {"name ", "current_color_index ", "----", "----2", "----3"},
       " Lights_Tweakbar label='Lights Tool (press <<O>>)' refresh=0.1 position='"},
  };
  for (const Expected& e : bars) {
    const TwBar* bar = barnamed(e.name);
    ASSERT_NE(bar, nullptr) << e.name;
    EXPECT_EQ(bar->rows.size(), e.rows) << e.name;
    EXPECT_EQ(readonlyrows(*bar), e.readonly) << e.name;
    EXPECT_EQ(bar->definition.rfind(e.definitionstart, 0), 0u) << bar->definition;
    EXPECT_FALSE(bar->visible) << e.name << " is hidden when the level starts";
  }
  // Rows as the tables give them: groups, ranges, steps, help; buttons calling back.
  const TwBar& post = *barnamed("PostPro_Tweakbar");
  const TwRow& high = post.rows.back();
  EXPECT_EQ(high.name, "High B");
  EXPECT_EQ(high.group, "COLOR CORRECTION");
  EXPECT_EQ(high.label, "B");
  EXPECT_FLOAT_EQ(high.min, -1);
  EXPECT_FLOAT_EQ(high.step, 0.005f);
  EXPECT_EQ(high.help, "High tone B color correction");
  EXPECT_EQ(high.variable, &colorcorrectionhigh.z);
  const TwBar& lights = *barnamed("Lights_Tweakbar");
  EXPECT_TRUE(lights.rows[0].button);
  EXPECT_EQ(lights.rows[0].name, "save all lights");
  EXPECT_EQ(lights.rows[5].variable, &TLightManager::getinstance().lights[0].maxradius);
  const TwBar& particles = *barnamed("Particles_Tweakbar");
  EXPECT_EQ(particles.rows[16].name, "reset");
  EXPECT_EQ(particles.rows[16].group, "System activity");
  EXPECT_EQ(particles.rows[2].variable, &TParticleManager::getinstance().systems[0]->name);
  // The index rows pick within their lists.
  EXPECT_FALSE(lights.rows[1].readonly);
  EXPECT_FLOAT_EQ(lights.rows[1].max, static_cast<float>(TLightManager::getinstance().lights.size() - 1));

  // Another light picked: the bar binds its fields; an index past the list stays inside it.
  engine.selectedlight = 1000;
  engine.refreshtweakbars();
  EXPECT_EQ(engine.selectedlight, static_cast<int>(TLightManager::getinstance().lights.size()) - 1);
  EXPECT_EQ(barnamed("Lights_Tweakbar")->rows[5].variable, &TLightManager::getinstance().lights.back().maxradius);

  // Without lights there is no lights bar, without systems no particles bar.
  auto kept = TLightManager::getinstance().lights;
  TLightManager::getinstance().lights.clear();
  std::vector<TParticleSystem*> systems;
  systems.swap(TParticleManager::getinstance().systems);
  engine.createtweakbars();
  EXPECT_EQ(TwBars().size(), 1u);
  EXPECT_EQ(engine.lightsbar, nullptr);
  EXPECT_EQ(engine.particlesbar, nullptr);
  systems.swap(TParticleManager::getinstance().systems);
  TLightManager::getinstance().lights = kept;

  // Entering again leaves one bar of each kind.
  ASSERT_TRUE(play.leavetomenus());
  EXPECT_TRUE(TwBars().empty());
  EXPECT_EQ(engine.postprobar, nullptr);
  ASSERT_TRUE(play.enterlevel(1));
  EXPECT_EQ(TwBars().size(), 3u);
  EXPECT_EQ(engine.selectedlight, 0);
}

TEST(TweakBars, OShowsAndHidesThemWhileTheConsoleIsClosedAndFreesTheCursor) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  GSEngine& engine = play.engine();
  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  EXPECT_TRUE(engine.showtweakbars);
  for (const TwBar* bar : TwBars()) EXPECT_TRUE(bar->visible) << bar->name;
  EXPECT_FALSE(play.input().capture);
  // The free cursor does not turn the camera.
  play.input().dx = 40;
  engine.update(1.0f / 60);
  EXPECT_EQ(play.world().mousedeltas[0], 0);
  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  EXPECT_FALSE(engine.showtweakbars);
  for (const TwBar* bar : TwBars()) EXPECT_FALSE(bar->visible) << bar->name;
  EXPECT_TRUE(play.input().capture);
  // With the console open, O is typed there.
  CConsole::getinstance().toggle();
  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  EXPECT_FALSE(engine.showtweakbars);
  CConsole::getinstance().toggle();
  // Without a drawing device the bars take no message; the window's own never.
  for (UINT message : {WM_DESTROY, WM_CLOSE, WM_SETFOCUS, WM_KILLFOCUS, WM_LBUTTONDOWN, WM_KEYDOWN})
    EXPECT_EQ(TwEventWin(nullptr, message, 0, 0), 0) << message;
}

// "save all lights" writes the level's lights file, which the next load reads
// back; a write that fails is reported in the console.
TEST(TweakBars, SaveAllLightsWritesTheFileTheNextEntryReadsAndReportsAFailure) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  GSEngine& engine = play.engine();
  TLightManager& manager = TLightManager::getinstance();
  // A level folder of the test's own, so that the data set's lights stay as they are.
  const int level = levelfortest();
  const std::filesystem::path folder = std::filesystem::path("data") / ("level" + std::to_string(level));
  std::filesystem::create_directories(folder);
  engine.level = manager.level = level;
  const TwBar* lights = barnamed("Lights_Tweakbar");
  ASSERT_NE(lights, nullptr);
  const TwRow& save = lights->rows[0];
  ASSERT_TRUE(save.button);
  manager.lights[0].maxradius = 9.5f;
  const std::string name = manager.lights[0].name;
  save.callback(save.clientdata);
  manager.load();
  ASSERT_FALSE(manager.lights.empty());
  EXPECT_EQ(manager.lights[0].name, name);
  EXPECT_FLOAT_EQ(manager.lights[0].maxradius, 9.5f);

  CConsole& console = CConsole::getinstance();
  if (!console.isopen()) console.toggle();
  replacefilebeforerename = [](const std::string&) { return false; };
  save.callback(save.clientdata);
  replacefilebeforerename = nullptr;
  bool reported = false;
  for (const TConsoleLine& line : console.lines) reported = reported || line.text.find("<FAILED> the lights file") == 0;
  EXPECT_TRUE(reported);
  console.toggle();
  std::filesystem::remove_all(folder);
  engine.level = 1;
}
