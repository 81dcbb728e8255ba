/*
 * Plays a script into the window as the message loop turns. Loading sorts the lines into two
 * stores, one keyed by pass number and one a queue of delays, and each pass takes out what is due
 * and hands it to run(), which injects input, prints to stdout or calls back into the program. The
 * stores, the pass counter and the two callbacks live in one shared instance. The callbacks have
 * to be set before the lines that use them come due; until then a screen prints as unknown and a
 * screenshot is only reported as not taken.
 */
#include "platform/testing/autoplay.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/testing/input_script.h"
#include "platform/timer.h"

namespace {

struct Step {
  std::string verb;
  std::vector<std::string> args;
};

struct TimedStep {
  DWORD delay;
  Step step;
};

struct Autoplay {
  bool checkedEnvironment = false;
  long pass = 0;
  // A multimap keeps entries with equal keys in the order they were inserted, so lines for the
  // same pass run in file order.
  std::multimap<long, Step> steps;
  // The +<ms> lines in order, and when the last of them ran.
  std::deque<TimedStep> timed;
  bool timedStarted = false;
  DWORD lastTimed = 0;
  std::function<bool(const std::string&)> screenshot;
  std::function<std::string()> screen;
};

Autoplay& autoplay() {
  static Autoplay instance;
  return instance;
}

void report(const std::string& line) { OutputDebugStringA(("autoplay: " + line + "\n").c_str()); }

void run(const Step& step, HWND window) {
  if (step.verb == "key" && step.args.size() == 2) {
    testing_setkey(std::atoi(step.args[0].c_str()), step.args[1] == "down");
    if (step.args[1] == "down") testing_postmessage(window, WM_KEYDOWN, std::atoi(step.args[0].c_str()), 1);
  } else if (step.verb == "mouse" && step.args.size() == 2) {
    testing_movepointer(window, std::atoi(step.args[0].c_str()), std::atoi(step.args[1].c_str()));
  } else if (step.verb == "button" && step.args.size() == 2 && (step.args[0] == "left" || step.args[0] == "right")) {
    bool left = step.args[0] == "left";
    bool down = step.args[1] == "down";
    testing_setkey(left ? VK_LBUTTON : VK_RBUTTON, down);
    UINT message = left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    // A button message carries the pointer's present place in client coordinates, so a mouse line
    // has to come before the button line to aim it.
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    // y goes in the high 16 bits and x in the low 16: x 10, y 20 gives 0x0014000A. The masks keep
    // a negative x from spilling into y's half.
    testing_postmessage(window, message, 0,
                        static_cast<LPARAM>((static_cast<uint32_t>(cursor.y & 0xFFFF) << 16) |
                                            static_cast<uint32_t>(cursor.x & 0xFFFF)));
  } else if (step.verb == "char" && step.args.size() == 1) {
    testing_postmessage(window, WM_CHAR, std::atoi(step.args[0].c_str()), 1);
  } else if (step.verb == "close") {
    testing_postmessage(window, WM_CLOSE, 0, 0);
  } else if (step.verb == "describe") {
    RECT client{};
    GetClientRect(window, &client);
    char title[256];
    GetWindowTextA(window, title, sizeof title);
    std::printf("window \"%s\" client %dx%d\n", title, static_cast<int>(client.right - client.left),
                static_cast<int>(client.bottom - client.top));
    // Flushed at once, so that a program reading the output through a pipe gets the line while the
    // run goes on.
    std::fflush(stdout);
  } else if (step.verb == "screen") {
    Autoplay& a = autoplay();
    std::printf("screen %s\n", a.screen ? a.screen().c_str() : "unknown");
    std::fflush(stdout);
  } else if (step.verb == "screenshot" && step.args.size() == 1) {
    Autoplay& a = autoplay();
    if (!a.screenshot || !a.screenshot(step.args[0])) report("no screenshot could be taken of " + step.args[0]);
  }
}

}  // namespace

// Adds to what is already loaded. The lines before a malformed one stay queued even though the
// call returns false.
bool autoplay_load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  Autoplay& a = autoplay();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string when;
    Step step;
    bool timed = !line.empty() && line[0] == '+';
    if (timed) words.get();
    char* end = nullptr;
    long at = 0;
    if ((words >> when) && !when.empty()) at = std::strtol(when.c_str(), &end, 10);
    // An empty word is tested first because end is still null then. The test of *end refuses
    // trailing characters such as "12x". By example, "+250 key 13 down" gives a timed step with
    // delay 250, verb key and arguments 13 and down.
    if (when.empty() || *end != 0 || at < 0 || !(words >> step.verb)) {
      *error = path + ":" + std::to_string(number) + ": expected '<pass> <verb> ...' or '+<milliseconds> <verb> ...'";
      return false;
    }
    for (std::string w; words >> w;) step.args.push_back(w);
    if (timed) a.timed.push_back(TimedStep{static_cast<DWORD>(at), step});
    else a.steps.emplace(at, step);
  }
  return true;
}

void autoplay_setscreenshot(std::function<bool(const std::string&)> take) {
  autoplay().screenshot = std::move(take);
}

void autoplay_setscreen(std::function<std::string()> describe) { autoplay().screen = std::move(describe); }

void autoplay_pass(HWND window) {
  Autoplay& a = autoplay();
  if (!a.checkedEnvironment) {
    a.checkedEnvironment = true;
    if (const char* script = std::getenv("MOSSVALE_AUTOPLAY")) {
      std::string error;
      if (!autoplay_load(script, &error)) report(error);
    }
  }
  // The pass counts even when there is nothing to run or no window, so pass numbers are counts of
  // calls, not of steps run.
  if ((a.steps.empty() && a.timed.empty()) || !window) {
    ++a.pass;
    return;
  }
  auto range = a.steps.equal_range(a.pass);
  for (auto it = range.first; it != range.second; ++it) run(it->second, window);
  a.steps.erase(range.first, range.second);
  const DWORD now = timeGetTime();
  if (!a.timedStarted) {
    a.timedStarted = true;
    a.lastTimed = now;
  }
  // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFFB to 5 is
  // 10 ms.
  if (!a.timed.empty() && now - a.lastTimed >= a.timed.front().delay) {
    TimedStep due = a.timed.front();
    a.timed.pop_front();
    // The next delay counts from when this line really ran: with two delays of 100, a first line
    // that runs at 130 puts the second at 230 or later.
    a.lastTimed = now;
    run(due.step, window);
  }
  ++a.pass;
}
