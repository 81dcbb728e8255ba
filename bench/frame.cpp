// Frame benchmark: the busiest sample level (the most scene objects) played
// in a game window for a fixed number of frames, side by side with
//   - the same frames with the post-processing chain off;
//   - the floor: the same pass list, sizes, formats and states drawn with a
//     one-tap fragment program in every pass, which is what the software
//     rasteriser costs for the frame's geometry and targets alone;
//   - the part of the frame that does not spread over the rasteriser's
//     threads, fitted from the frame drawn with 4, 8 and all threads (child
//     runs), and the main thread's own processor time.
// The three ways of drawing run in alternating rounds, so that a busy machine
// weighs on each alike. Passes are timed between glFinish calls, so each is
// measured as the rasteriser finishes it; frames per second come from frames
// without them.
//
//   build/bench_frame [frames] [width height]   (from build/, with a display, e.g. under xvfb-run)
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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
  std::map<std::string, double> cpu;     // processor seconds of every thread per pass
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
  double cpumark = 0;
  engine.onpassdone = [&](const char* pass) {
    glFinish();
    Clock::time_point now = Clock::now();
    const double cpu = processcpu();
    if (!timing.passes.count(pass)) timing.order.push_back(pass);
    timing.passes[pass] += std::chrono::duration<double>(now - mark).count();
    timing.cpu[pass] += cpu - cpumark;
    mark = now;
    cpumark = cpu;
  };
  glFinish();
  Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    pumpmessages();
    game.dt = 1.0f / 60;
    mark = Clock::now();
    cpumark = processcpu();
    game.update(game.dt);
    glFinish();
    Clock::time_point updated = Clock::now();
    const double cpu = processcpu();
    timing.passes["world update"] += std::chrono::duration<double>(updated - mark).count();
    timing.cpu["world update"] += cpu - cpumark;
    if (i == 0) timing.order.insert(timing.order.begin(), "world update");
    mark = updated;
    cpumark = cpu;
    game.render();
  }
  timing.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  engine.onpassdone = nullptr;
  return timing;
}

// The floor's effect file: the game's, with every fragment program replaced
// by one that reads one texel, the one under the pixel (or the nearest within
// a smaller texture), and writes every colour target: the least a pass that
// reads its texture can cost, memory traffic included.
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
        "  ivec2 last = max(textureSize(diffuse_texture, 0) - 1, ivec2(0));\n"
        "  vec4 c = texelFetch(diffuse_texture, min(ivec2(gl_FragCoord.xy), last), 0);\n"
        "  out0 = c; out1 = c; out2 = c; out3 = c;\n"
        "}\n";
  }
  const std::vector<uint8_t> bytes = encodeeffectfile(data);
  const std::string path = "bench_floor_effects.fxo";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Adds one round's figures to a running total; the passes keep their first order.
void accumulate(Timing& total, const Timing& round) {
  total.seconds += round.seconds;
  total.mainthread += round.mainthread;
  total.allthreads += round.allthreads;
  for (const std::string& pass : round.order)
    if (!total.passes.count(pass)) total.order.push_back(pass);
  for (const auto& [pass, time] : round.passes) total.passes[pass] += time;
  for (const auto& [pass, time] : round.cpu) total.cpu[pass] += time;
}

// One way of drawing the frame: the effect it draws with and whether the
// post-processing chain runs; its frames and its passes summed over the rounds.
struct Variant {
  LPD3DXEFFECT effect;
  bool chain;
  Timing frames, passes;
};

// Draws with a variant: the effect every renderer reads and the chain switch,
// then one frame outside the timing so that nothing of the switch is counted.
void use(CStateManager& game, const Variant& v) {
  game.effect = v.effect;
  CGameWorld::getinstance().effect = v.effect;
  GSEngine::getinstance().skippostprocess = !v.chain;
  frame(game);
}

// The variants measured in alternating rounds, so that whatever else the
// machine does at the time weighs on each of them alike.
void measurerounds(CStateManager& game, std::vector<Variant>& variants, int frames, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    const int n = frames / rounds + (round < frames % rounds ? 1 : 0);
    for (Variant& v : variants) {
      use(game, v);
      accumulate(v.frames, measureframes(game, n));
      accumulate(v.passes, measurepasses(game, n));
    }
  }
}

// The game's effect file with every fragment program replaced by one that
// reads one texel and writes every colour target; null when it cannot be made.
LPD3DXEFFECT createflooreffect() {
  const std::string path = flooreffectfile();
  if (path.empty()) return nullptr;
  LPD3DXEFFECT effect = nullptr;
  LPD3DXBUFFER errors = nullptr;
  if (FAILED(D3DXCreateEffectFromFileA(getdevice(), path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors))) {
    if (errors) std::fprintf(stderr, "the floor's effect does not load: %s\n",
                             static_cast<const char*>(errors->GetBufferPointer()));
    effect = nullptr;
  }
  if (errors) errors->Release();
  return effect;
}

// A child run's figures a frame: wall, every thread's and the main thread's
// processor milliseconds.
struct ThreadRun {
  double frame = 0, all = 0, main = 0;
};

// The same program run again with the rasteriser's thread count set (0: the
// rasteriser's own choice, every processor), for the frame's figures at that
// count; a frame of 0 when the run fails.
ThreadRun frameatthreads(const char* self, int threads, int frames, int width, int height) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe[1], 1);
    close(pipe[0]);
    std::string count = std::to_string(threads), n = std::to_string(frames), w = std::to_string(width),
                h = std::to_string(height);
    if (threads > 0) setenv("LP_NUM_THREADS", count.c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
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
  ThreadRun run;
  if (std::sscanf(out.c_str(), "frame_ms %lf all_ms %lf main_ms %lf", &run.frame, &run.all, &run.main) != 3) return {};
  return run;
}

// The part of a frame in which the rasteriser's threads are not all at work:
// the frame less their processor time (every thread's but the main one's)
// spread evenly over them.
double notspread(double frame, double allthreads, double mainthread, double threads) {
  return frame - (allthreads - mainthread) / threads;
}

// The frame's time at n threads fitted as serial + parallel / n by least
// squares; the serial part is what does not spread over the threads.
double serialpart(const std::vector<std::pair<double, double>>& threadsandms) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [threads, ms] : threadsandms) {
    const double x = 1.0 / threads;
    sx += x, sy += ms, sxx += x * x, sxy += x * ms;
  }
  const double n = static_cast<double>(threadsandms.size());
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return (sy - slope * sx) / n;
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
    std::printf("frame_ms %.4f all_ms %.4f main_ms %.4f\n", 1000 * t.seconds / frames, 1000 * t.allthreads / frames,
                1000 * t.mainthread / frames);
    game.changestate("main_menu");
    return 0;
  }

  LPD3DXEFFECT gameeffect = game.effect, floor = createflooreffect();
  std::vector<Variant> variants = {{gameeffect, true, {}, {}}, {gameeffect, false, {}, {}}};
  if (floor) variants.push_back({floor, true, {}, {}});
  const int rounds = std::max(1, std::min(frames / 10, 10));
  measurerounds(game, variants, frames, rounds);
  use(game, variants[0]);
  if (floor) floor->Release();
  const Timing& on = variants[0].frames;
  const Timing& off = variants[1].frames;
  const Timing &onpasses = variants[0].passes, &offpasses = variants[1].passes;
  const Timing emptytiming;
  const Timing& floorframes = floor ? variants[2].frames : emptytiming;
  const Timing& floorpasses = floor ? variants[2].passes : emptytiming;

  const double ms = 1000.0 / frames;
  std::printf("Level %d (%d scene objects), %d frames at %d x %d, in %d alternating rounds\n\n", level,
              objectsinscene(level), frames, gameparams.width, gameparams.height, rounds);
  std::printf("%-34s %12s %12s %12s\n", "", "chain on", "chain off", "floor");
  std::printf("%-34s %12.1f %12.1f %12.1f\n", "frames per second", frames / on.seconds, frames / off.seconds,
              floorframes.seconds > 0 ? frames / floorframes.seconds : 0.0);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "ms a frame", on.seconds * ms, off.seconds * ms,
              floorframes.seconds * ms);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "main thread's processor ms a frame", on.mainthread * ms,
              off.mainthread * ms, floorframes.mainthread * ms);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "all threads' processor ms a frame", on.allthreads * ms,
              off.allthreads * ms, floorframes.allthreads * ms);
  const double threads = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));
  auto unspread = [&](const Timing& t) { return notspread(t.seconds, t.allthreads, t.mainthread, threads) * ms; };
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "not spread (frame - work / threads)", unspread(on), unspread(off),
              floorframes.seconds > 0 ? unspread(floorframes) : 0.0);
  if (floorframes.seconds > 0)
    std::printf("%-34s %12.2fx\n", "frame against its floor", on.seconds / floorframes.seconds);

  // Processor time is the steadier figure on a busy machine: it counts the
  // work done, not the waits for a processor.
  std::printf("\n%-32s %17s %10s %7s %19s %7s\n", "each pass, finished on its own", "% and ms", "floor: ms",
              "ratio", "processor ms, floor", "ratio");
  for (const std::string& pass : onpasses.order) {
    const double a = onpasses.passes.at(pass), ac = onpasses.cpu.at(pass);
    const double f = floorpasses.passes.count(pass) ? floorpasses.passes.at(pass) : 0;
    const double fc = floorpasses.cpu.count(pass) ? floorpasses.cpu.at(pass) : 0;
    std::printf("  %-30s %7.1f%% %8.2f %10.2f %6.2fx %9.2f %9.2f %6.2fx\n", pass.c_str(), 100 * a / onpasses.seconds,
                a * ms, f * ms, f > 0 ? a / f : 0.0, ac * ms, fc * ms, fc > 0 ? ac / fc : 0.0);
  }
  std::printf("  %-30s %7s %8.2f %17.2f\n", "(frame with every pass finished)", "", onpasses.seconds * ms,
              floorpasses.seconds * ms);
  std::printf("  %-30s %7s %8.2f   (the chain off)\n", "", "", offpasses.seconds * ms);

  // The frame at 4 and 8 threads and at every processor, child runs in
  // alternating rounds, the round with each count's median frame taken.
  // What does not spread over n threads shows two ways: the frame at n
  // threads fitted as serial + parallel / n over the three counts, and, at
  // each count, the frame less the threads' work spread evenly over them
  // (the time in which they wait on the main thread, on one another, or on a
  // pass too small to share out).
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  const int counts[] = {4, 8, static_cast<int>(processors)};
  std::vector<ThreadRun> runs[3];
  const int childrounds = 3, childframes = std::max(10, frames / childrounds);
  for (int round = 0; round < childrounds; ++round)
    for (int i = 0; i < 3; ++i)
      if (ThreadRun run = frameatthreads(argv[0], i == 2 ? 0 : counts[i], childframes, gameparams.width,
                                         gameparams.height);
          run.frame > 0)
        runs[i].push_back(run);
  ThreadRun chosen[3];
  for (int i = 0; i < 3; ++i) {
    std::sort(runs[i].begin(), runs[i].end(), [](const ThreadRun& a, const ThreadRun& b) { return a.frame < b.frame; });
    if (!runs[i].empty()) chosen[i] = runs[i][runs[i].size() / 2];
  }
  std::printf("\n%-34s %12s %12s %9s (%ld)\n", "frame by the rasteriser's threads", "4", "8", "all", processors);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "ms a frame (median of 3 runs)", chosen[0].frame, chosen[1].frame,
              chosen[2].frame);
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "all threads' processor ms a frame", chosen[0].all, chosen[1].all,
              chosen[2].all);
  auto childunspread = [&](int i) { return notspread(chosen[i].frame, chosen[i].all, chosen[i].main, counts[i]); };
  std::printf("%-34s %12.2f %12.2f %12.2f\n", "not spread (frame - work / threads)", childunspread(0),
              childunspread(1), childunspread(2));
  if (chosen[0].frame > 0 && chosen[1].frame > 0 && chosen[2].frame > 0 && processors > 8) {
    std::printf("%-34s %12.2f   (ms a frame that does not spread over the threads, at all threads)\n",
                "serial part", childunspread(2));
    std::printf("%-34s %12.2f   (serial + parallel / threads fitted to the three counts)\n", "serial part, fitted",
                serialpart({{4.0, chosen[0].frame}, {8.0, chosen[1].frame}, {static_cast<double>(processors),
                                                                            chosen[2].frame}}));
  }
  std::printf("%-34s %12.2f   (the world's update of the frame, ms)\n", "game's own work",
              onpasses.passes.at("world update") * ms);
  game.changestate("main_menu");
  return 0;
}
