// The screen "engine", in which a level is played. Entering it loads the level
// of the level index, its update runs the pause and tips controls around the
// world's frame and moves on once a script has finished the level, and
// leaving it unloads the level. The level index is the game's place in the
// sequence menus (-1), intro (0), levels 1 to 6, ending (7).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "platform/d3dx.h"
#include "render/deferredrenderer.h"
#include "render/rendertargetset.h"

class CGameWorld;
class CStateManager;
class GameAgent;
class GameCamera;
struct TwBar;
struct IDirect3DTexture9;

class GSEngine : public GameState {
 public:
  static GSEngine& getinstance();

  void update(float dt) override;
  void render() override;
  void enter() override;
  void exit() override;

  // The state manager that the controls switch screens and read input through.
  CStateManager& statemanager() const;
  // Seam for tests: a manager of their own instead of the game's; null for the game's.
  CStateManager* testmanager = nullptr;

  // Raised by the script function nextroom; acted on at the end of the update.
  bool finished = false;
  // The first update after start-up only clears this.
  bool skipfirst = true;
  // Null when it cannot be made (no device).
  LPD3DXFONT font = nullptr;
  // One per room 0 to 9, read by the warp script functions.
  D3DXVECTOR3 warppoints[10];
  // The post-processing chain's sets and the shadow z-map, made on entry.
  TRenderTargetSet brightpass;
  TRenderTargetSet halflayersA;
  TRenderTargetSet halflayersB;
  TRenderTargetSet eighthlayersA;
  TRenderTargetSet eighthlayersB;
  TRenderTargetSet sixteenthA;
  TRenderTargetSet sixteenthB;
  TRenderTargetSet alphapass;
  TRenderTargetSet finalimage;
  TRenderTargetSet halfglowA;
  TRenderTargetSet halfglowB;
  TRenderTargetSet zmap;
  IDirect3DTexture9* noise = nullptr;
  TDeferredRenderer deferred;
  // -1 menus, 0 intro, 1 to 6 the levels, 7 the ending.
  int level = 0;
  bool tipslatch = true;
  bool pauselatch = true;
  bool pagelatch = true;
  // Raised by the script function youwin; nothing acts on it.
  bool youwin = false;
  // 1/width, 1/height, 2/width, 2/height, 0.5/width, 0.5/height.
  float rcpframe[6] = {0, 0, 0, 0, 0, 0};
  // The render draws the HUD while this is set.
  bool hud = true;
  // Draw the heroine and the minions in the G-buffer and composite passes
  // (the shadow z-map always has the heroine).
  bool characters = true;
  // The lights bar's "show_light_spheres": the selected light's volume.
  bool showlightvolumes = false;
  // Millisecond clock reading at the start of the last render.
  uint32_t renderstart = 0;
  // Seams for the frame benchmark: told the name of each pass of the frame as
  // it ends; and the frame without the post-processing chain, which then
  // anti-aliases the composite instead of the final image.
  std::function<void(const char*)> onpassdone;
  bool skippostprocess = false;
  void passdone(const char* pass) {
    if (onpassdone) onpassdone(pass);
  }
  // The tuning bars' selected light and particle system.
  int selectedlight = 0;
  int selectedparticlesystem = 0;
  // The tuning bars (null when not made: no light, no system, or left), shown by O.
  TwBar* postprobar = nullptr;
  TwBar* particlesbar = nullptr;
  TwBar* lightsbar = nullptr;
  bool showtweakbars = false;
  // The particles bar's "show_particle_systems_start_points" (draws nothing) and
  // the post-processing bar's "CC speed" (read by nothing else).
  bool showparticlestartpoints = false;
  float ccspeed = 0.8f;
  // Builds the three bars (the particles bar only with a system, the lights bar
  // only with a light), deleting the ones before.
  void createtweakbars();
  // O: shows or hides the bars, freeing the cursor while they show.
  void toggletweakbars();
  // Rebuilds a bar whose selected light or system changed.
  void refreshtweakbars();
  // Element i: kill count -> Lua function, for level i + 1.
  std::vector<std::map<int32_t, std::string>> milestones;
  CGameWorld* world;

  // The parts of a frame (the passes are in TDeferredRenderer and postprocess).
  // Shared parameters of every pass: the current camera's, the world's fog,
  // glow fog, border, post-processing and corner values, the heroine's.
  void setsharedparams();
  // The view of a pass (camera) and of its light (light camera); either may
  // be null. Always the z-map, the noise texture, the fogs and the shadow colour.
  void setpassparams(GameCamera* camera, GameCamera* light);
  // The heroine's depth seen from camera 7.
  void renderzmap();
  // The heroine in every pass of the technique.
  void drawplayer(const std::string& technique);
  // The level objects, then the weapons, with their G-buffer or composite techniques.
  void drawscene(bool gbuffer);
  // The heroine, then each minion, in every pass of the technique.
  void drawagents(const std::string& technique);
  // The characters with their stencil techniques, then their outlines.
  void drawagentscomposite(const std::string& miniontechnique, const std::string& heroinetechnique);
  // The visible systems with live particles: plain ones with the first
  // technique, glowing ones with the second; a null technique skips its kind.
  void drawparticles(const char* plaintechnique, const char* glowingtechnique);
  void drawparticlesystem(size_t index);
  // The bloom and glow chain from the two composite targets into the final image.
  void postprocess(TRenderTargetSet& composite, TRenderTargetSet& particles);

 private:
  GSEngine();
  void buildmilestones();
  // The pause and tips controls; false once they have left the screen.
  bool runcontrols();
  bool heroinewalks() const;
  // The screen's drawing resources, made on entry and released on leaving.
  void createfont();
  void createrendertargets();
  void createdeferredtargets();
  void starttweakbars();
  void stoptweakbars();
  // The light and system the bars were built for.
  int builtlight = 0;
  int builtparticlesystem = 0;
  void releasefont();
  void releaserendertargets();
  // Begins the selected technique and draws the agent (when there is one) in each pass.
  void drawpasses(GameAgent* agent);
};
