// Frame benchmark: the busiest sample level (the most scene objects) played
// at 1024 x 768 for a fixed number of frames in a game window, with the
// frames per second and each pass's share of the frame, timed between
// glFinish calls so that every pass is measured as the GPU finishes it; then
// the same frames with the post-processing chain off, side by side.
//
//   build/bench_frame [frames]        (from build/, with a display, e.g. under xvfb-run)
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/gameparams.h"
#include "app/gsengine.h"
#include "app/statemanager.h"
#include "app/winmain.h"
#include "render/device.h"

namespace {

using Clock = std::chrono::steady_clock;

int objectsinscene(int level) {
  std::ifstream file("data/level" + std::to_string(level) + "/scene.xml");
  std::stringstream text;
  text << file.rdbuf();
  const std::string s = text.str();
  int count = 0;
  for (size_t at = s.find("<object "); at != std::string::npos; at = s.find("<object ", at + 1)) ++count;
  return count;
}

int busiestlevel() {
  int best = 1, most = -1;
  for (int level = 1; level <= 6; ++level) {
    int n = objectsinscene(level);
    if (n > most) most = n, best = level;
  }
  return best;
}

void pumpmessages() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

struct Timing {
  double seconds = 0;                     // whole frames, update included
  std::vector<std::string> order;         // passes in the order they ran
  std::map<std::string, double> passes;   // seconds per pass
};

Timing measure(CStateManager& game, int frames, bool postprocessing) {
  const float dt = 1.0f / 60;
  GSEngine& engine = GSEngine::getinstance();
  engine.skippostprocess = !postprocessing;
  Timing timing;
  Clock::time_point mark;
  engine.onpassdone = [&](const char* pass) {
    glFinish();
    Clock::time_point now = Clock::now();
    if (!timing.passes.count(pass)) timing.order.push_back(pass);
    timing.passes[pass] += std::chrono::duration<double>(now - mark).count();
    mark = now;
  };
  glFinish();
  Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    pumpmessages();
    game.dt = dt;
    mark = Clock::now();
    game.update(dt);
    glFinish();
    Clock::time_point updated = Clock::now();
    timing.passes["world update"] += std::chrono::duration<double>(updated - mark).count();
    if (i == 0) timing.order.insert(timing.order.begin(), "world update");
    mark = updated;
    game.render();
  }
  timing.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  engine.onpassdone = nullptr;
  engine.skippostprocess = false;
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  if (frames < 1) frames = 300;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MOSSVALE_NO_DIALOGS", "1", 0);
  gameparams.width = 1024;
  gameparams.height = 768;

  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "D3D Tutorial";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(WS_EX_APPWINDOW, "D3D Tutorial", "Mossvale", WS_OVERLAPPEDWINDOW, 0, 0,
                                gameparams.width, gameparams.height, nullptr, nullptr, nullptr, nullptr);
  if (!window || !createdevice(window)) {
    std::fprintf(stderr, "no window or device: the benchmark needs a display\n");
    return 1;
  }
  ShowWindow(window, SW_SHOWDEFAULT);

  CStateManager& game = CStateManager::getinstance();
  if (!game.effect) {
    std::fprintf(stderr, "the effect file did not load: run from build/, where the data is made\n");
    return 1;
  }
  int level = busiestlevel();
  GSEngine::getinstance().level = level;
  game.changestate("engine");
  for (int i = 0; i < 10 && game.current != "engine"; ++i) {
    pumpmessages();
    game.update(1.0f / 60);
    game.render();
  }
  if (game.current != "engine") {
    std::fprintf(stderr, "level %d could not be entered\n", level);
    return 1;
  }
  screenluminosity = screenluminositytarget = 1;
  measure(game, 30, true);  // warm up: programs, caches, the first frame's work

  Timing on = measure(game, frames, true);
  Timing off = measure(game, frames, false);
  std::printf("Level %d (%d scene objects), %d frames at %d x %d\n\n", level, objectsinscene(level), frames,
              gameparams.width, gameparams.height);
  std::printf("%-32s %15s %15s\n", "", "post chain on", "post chain off");
  std::printf("%-32s %15.1f %15.1f\n", "frames per second", frames / on.seconds, frames / off.seconds);
  std::printf("%-32s %31.2fx\n", "speed with the chain off", on.seconds / off.seconds);
  std::printf("\n%-32s %15s %15s\n", "share of the frame", "% and ms", "% and ms");
  for (const std::string& pass : on.order) {
    double a = on.passes[pass], b = off.passes.count(pass) ? off.passes[pass] : 0;
    std::printf("  %-30s %6.1f%% %6.2f %6.1f%% %6.2f\n", pass.c_str(), 100 * a / on.seconds, 1000 * a / frames,
                100 * b / off.seconds, 1000 * b / frames);
  }
  game.changestate("main_menu");
  return 0;
}
