// Frame benchmark: the busiest sample level (the most scene objects) played
// in a game window for a fixed number of frames, side by side with
//   - the same frames with the post-processing chain off;
//   - the floor: the same pass list, sizes, formats and states drawn with a
//     one-tap fragment program in every pass, which is what the software
//     rasteriser costs for the frame's geometry and targets alone;
//   - the part of the frame that does not spread over the rasteriser's
//     threads, from the frame drawn with 4 and 8 threads (child runs) and
//     the main thread's own processor time.
// Passes are timed between glFinish calls, so each is measured as the
// rasteriser finishes it; frames per second come from frames without them.
//
//   build/bench_frame [frames] [width height]   (from build/, with a display, e.g. under xvfb-run)
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/gsengine.h"
#include "app/statemanager.h"
#include "app/winmain.h"
#include "bench/benchlevels.h"
#include "core/gameparams.h"
#include "platform/d3d/effect_file.h"
#include "render/device.h"
#include "tools/effectbuilder.h"
#include "world/gameworld.h"

namespace {

using Clock = std::chrono::steady_clock;

void pumpmessages() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

double seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double processcpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return s(r.ru_utime) + s(r.ru_stime);
}

struct Timing {
  double seconds = 0;                    // whole frames, update included
  double mainthread = 0;                 // processor time of this thread
  double allthreads = 0;                 // processor time of every thread
  std::vector<std::string> order;        // passes in the order they ran
  std::map<std::string, double> passes;  // seconds per pass
};

void frame(CStateManager& game) {
  pumpmessages();
  game.dt = 1.0f / 60;
  game.update(game.dt);
  game.render();
}

// Frames as a player gets them: no synchronisation between the passes.
Timing measureframes(CStateManager& game, int frames) {
  Timing timing;
  glFinish();
  double thread = seconds(CLOCK_THREAD_CPUTIME_ID), cpu = processcpu();
  Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) frame(game);
  glFinish();
  timing.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  timing.mainthread = seconds(CLOCK_THREAD_CPUTIME_ID) - thread;
  timing.allthreads = processcpu() - cpu;
  return timing;
}

// The same frames with each pass finished and timed on its own.
Timing measurepasses(CStateManager& game, int frames) {
  GSEngine& engine = GSEngine::getinstance();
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
    game.dt = 1.0f / 60;
    mark = Clock::now();
    game.update(game.dt);
    glFinish();
    Clock::time_point updated = Clock::now();
    timing.passes["world update"] += std::chrono::duration<double>(updated - mark).count();
    if (i == 0) timing.order.insert(timing.order.begin(), "world update");
    mark = updated;
    game.render();
  }
  timing.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  engine.onpassdone = nullptr;
  return timing;
}

// The floor's effect file: the game's, with every fragment program replaced
// by one that reads one texel and writes every colour target.
std::string flooreffectfile() {
  EffectFileData data;
  std::string errors;
  if (!databuilder::readeffectsources(std::string(MOSSVALE_SOURCE_DIR) + "/content/effects", &data, &errors)) {
    std::fprintf(stderr, "the effect sources do not read: %s\n", errors.c_str());
    return "";
  }
  for (EffectProgram& program : data.programs) {
    if (program.stage != EffectStage::Fragment) continue;
    program.source =
        "uniform sampler2D diffuse_texture;\n"
        "layout(location = 0) out vec4 out0;\n"
        "layout(location = 1) out vec4 out1;\n"
        "layout(location = 2) out vec4 out2;\n"
        "layout(location = 3) out vec4 out3;\n"
        "void main()\n"
        "{\n"
        "  vec4 c = texelFetch(diffuse_texture, ivec2(gl_FragCoord.xy) & 63, 0);\n"
        "  out0 = c; out1 = c; out2 = c; out3 = c;\n"
        "}\n";
  }
  const std::vector<uint8_t> bytes = encodeeffectfile(data);
  const std::string path = "bench_floor_effects.fxo";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string floorpath;
HRESULT createflooreffect(LPDIRECT3DDEVICE9 device, LPCSTR, const D3DXMACRO* macros, LPD3DXINCLUDE include,
                          DWORD flags, LPD3DXEFFECTPOOL pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors) {
  return D3DXCreateEffectFromFileA(device, floorpath.c_str(), macros, include, flags, pool, effect, errors);
}

void useeffect(CStateManager& game, CStateManager::EffectCreator creator) {
  CStateManager::effectcreator = creator;
  game.loadeffect();
  CGameWorld::getinstance().effect = game.effect;
  frame(game);  // programs compiled and first used outside the timing
}

// The same program run again with the rasteriser's thread count set, for the
// frame's time at that count; 0 when the run fails.
double frameatthreads(const char* self, int threads, int frames, int width, int height) {
  int pipe[2];
  if (::pipe(pipe) != 0) return 0;
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe[1], 1);
    close(pipe[0]);
    std::string count = std::to_string(threads), n = std::to_string(frames), w = std::to_string(width),
                h = std::to_string(height);
    setenv("LP_NUM_THREADS", count.c_str(), 1);
    execl(self, self, n.c_str(), w.c_str(), h.c_str(), "--frame-only", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe[1]);
  std::string out;
  char buffer[256];
  for (ssize_t got; (got = read(pipe[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(got));
  close(pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  double ms = 0;
  if (std::sscanf(out.c_str(), "frame_ms %lf", &ms) != 1) return 0;
  return ms;
}

bool enterbusiestlevel(CStateManager& game, int* level) {
  *level = busiestlevel();
  GSEngine::getinstance().level = *level;
  game.changestate("engine");
  for (int i = 0; i < 10 && game.current != "engine"; ++i) frame(game);
  return game.current == "engine";
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  if (frames < 1) frames = 300;
  const bool frameonly = argc > 4 && std::strcmp(argv[4], "--frame-only") == 0;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MOSSVALE_NO_DIALOGS", "1", 0);
  gameparams.width = argc > 3 ? std::atoi(argv[2]) : 1024;
  gameparams.height = argc > 3 ? std::atoi(argv[3]) : 768;
  if (gameparams.width < 2 || gameparams.height < 2) gameparams.width = 1024, gameparams.height = 768;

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
  int level = 0;
  if (!enterbusiestlevel(game, &level)) {
    std::fprintf(stderr, "level %d could not be entered\n", level);
    return 1;
  }
  screenluminosity = screenluminositytarget = 1;
  measureframes(game, 30);  // warm up: programs, caches, the first frame's work
  if (frameonly) {
    Timing t = measureframes(game, frames);
    std::printf("frame_ms %.4f\n", 1000 * t.seconds / frames);
    game.changestate("main_menu");
    return 0;
  }

  GSEngine& engine = GSEngine::getinstance();
  Timing on = measureframes(game, frames), onpasses = measurepasses(game, frames);
  engine.skippostprocess = true;
  Timing off = measureframes(game, frames), offpasses = measurepasses(game, frames);
  engine.skippostprocess = false;
  floorpath = flooreffectfile();
  Timing floor, floorpasses;
  if (!floorpath.empty()) {
    useeffect(game, createflooreffect);
    floor = measureframes(game, frames);
    floorpasses = measurepasses(game, frames);
    useeffect(game, D3DXCreateEffectFromFileA);
  }

  const double ms = 1000.0 / frames;
  std::printf("Level %d (%d scene objects), %d frames at %d x %d\n\n", level, objectsinscene(level), frames,
              gameparams.width, gameparams.height);
  std::printf("%-34s %12s %12s %12s\n", "", "chain on", "chain off", "floor");
  std::printf("%-34s %12.1f %12.1f %12.1f\n", "frames per second", frames / on.seconds, frames / off.seconds,
              floor.seconds > 0 ? frames / floor.seconds : 0.0);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "ms a frame", on.seconds * ms, off.seconds * ms, floor.seconds * ms);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "main thread's processor ms a frame", on.mainthread * ms,
              off.mainthread * ms, floor.mainthread * ms);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "all threads' processor ms a frame", on.allthreads * ms,
              off.allthreads * ms, floor.allthreads * ms);
  if (floor.seconds > 0) std::printf("%-34s %12.2fx\n", "frame against its floor", on.seconds / floor.seconds);

  std::printf("\n%-32s %17s %17s %8s\n", "each pass, finished on its own", "% and ms", "floor: ms", "ratio");
  for (const std::string& pass : onpasses.order) {
    double a = onpasses.passes[pass];
    double f = floorpasses.passes.count(pass) ? floorpasses.passes[pass] : 0;
    std::printf("  %-30s %7.1f%% %8.2f %17.2f %7.2fx\n", pass.c_str(), 100 * a / onpasses.seconds, a * ms, f * ms,
                f > 0 ? a / f : 0.0);
  }
  std::printf("  %-30s %7s %8.2f %17.2f\n", "(frame with every pass finished)", "", onpasses.seconds * ms,
              floorpasses.seconds * ms);
  std::printf("  %-30s %7s %8.2f   (the chain off)\n", "", "", offpasses.seconds * ms);

  // The frame's time at n threads as serial + parallel / n, from two counts.
  const double t4 = frameatthreads(argv[0], 4, frames, gameparams.width, gameparams.height);
  const double t8 = frameatthreads(argv[0], 8, frames, gameparams.width, gameparams.height);
  std::printf("\n%-34s %12s %12s %12s\n", "frame by the rasteriser's threads", "4", "8", "all");
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "ms a frame", t4, t8, on.seconds * ms);
  if (t4 > 0 && t8 > 0) {
    const double parallel = (t4 - t8) / (1.0 / 4 - 1.0 / 8);
    std::printf("%-34s %12.2f   (ms a frame that does not spread over the threads)\n", "serial part",
                t8 - parallel / 8);
  }
  std::printf("%-34s %12.2f   (the world's update of the frame, ms)\n", "game's own work",
              onpasses.passes["world update"] * ms);
  game.changestate("main_menu");
  return 0;
}
