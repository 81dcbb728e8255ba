// The soak program: each of the six levels played through the game's own loop
// with seeded random input (walking, turning, jumping, burying, attacking, the
// console opened and closed), then every level entered and left through the
// menus cycle after cycle. It prints the frames played and the resident memory
// at the start, the middle and the end of the cycles, and fails when the
// memory after the first cycle grows by more than a few percent.
//   mossvale_soak [frames per level (20000)] [cycles (30)] [seed (1)]
// Built with LeakSanitizer (or in the sanitized build with all sanitizers), so
// a leak at the end or any sanitizer report fails it too.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "app/inputmanager.h"
#include "scripting/console.h"
#include "tests/leak/lsansettings.h"
#include "tests/support/playtest.h"

namespace {

constexpr int levels = 6;
// How much the resident memory may grow from the end of the first cycle.
constexpr double allowedgrowth = 0.05;
// Frames of one stretch of held input, and of the console being open.
constexpr long stretch = 30;
constexpr long consoleframes = 20;
// Every this many frames the console is opened.
constexpr long consoleevery = 2000;

long residentkb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The actions a player uses in a level, picked at random for each stretch.
const int moves[] = {ACTION_FORWARD, ACTION_BACK, ACTION_LEFT, ACTION_RIGHT, ACTION_JUMP, ACTION_BURY, ACTION_ATTACK};

// Plays the level for the given frames; false when the loop ended. Counts the
// times it had to enter the level again (after the heroine's end took the game
// elsewhere).
bool playlevel(PlayTest& play, int level, long frames, std::mt19937& random, int* reentries) {
  if (!play.enterlevel(level)) return false;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof moves / sizeof moves[0]) - 1);
  std::uniform_int_distribution<long> length(1, stretch);
  long played = 0;
  while (played < frames) {
    const long f = play.frame();
    for (int held = 0; held < 2; ++held) play.script.hold(moves[pick(random)], f, f + length(random));
    if (!play.run(stretch)) return false;
    played += stretch;
    if (played % consoleevery < stretch) {
      CConsole::getinstance().toggle();
      if (!play.run(consoleframes)) return false;
      CConsole::getinstance().toggle();
      played += consoleframes;
    }
    if (play.screen() != "engine") {
      ++*reentries;
      if (!play.enterlevel(level)) return false;
    }
  }
  return play.leavetomenus();
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 20000;
  const int cycles = argc > 2 ? std::atoi(argv[2]) : 30;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1;
  if (chdir(MOSSVALE_BINARY_DIR) != 0) {
    std::perror(MOSSVALE_BINARY_DIR);
    return 2;
  }
  std::mt19937 random(seed);
  long start = 0, first = 0, middle = 0, end = 0;
  {
    PlayTest play;
    start = residentkb();
    std::printf("start: %ld kB resident\n", start);
    for (int level = 1; level <= levels; ++level) {
      int reentries = 0;
      const long before = play.frame();
      if (!playlevel(play, level, frames, random, &reentries)) {
        std::printf("level %d: the game's loop ended\n", level);
        return 1;
      }
      std::printf("level %d: %ld frames, %d re-entries, %ld kB resident\n", level, play.frame() - before,
                  reentries, residentkb());
      std::fflush(stdout);
    }
    for (int cycle = 1; cycle <= cycles; ++cycle) {
      for (int level = 1; level <= levels; ++level)
        if (!play.enterlevel(level) || !play.run(10) || !play.leavetomenus()) {
          std::printf("cycle %d, level %d: not entered and left\n", cycle, level);
          return 1;
        }
      const long now = residentkb();
      if (cycle == 1) first = now;
      if (cycle == (cycles + 1) / 2) middle = now;
      end = now;
      std::printf("cycle %d: %ld kB resident\n", cycle, now);
      std::fflush(stdout);
    }
  }
  const double growth = first > 0 ? static_cast<double>(end - first) / first : 0;
  std::printf("resident: %ld kB at the start, %ld kB after the first cycle, %ld kB in the middle, %ld kB at the end "
              "(%+.1f %%)\n",
              start, first, middle, end, growth * 100);
  if (growth > allowedgrowth) {
    std::printf("the resident memory grew by more than %.0f %% over the cycles\n", allowedgrowth * 100);
    return 1;
  }
  return 0;
}
