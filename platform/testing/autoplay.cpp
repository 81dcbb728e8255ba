#include "platform/testing/autoplay.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/testing/input_script.h"

namespace {

struct Step {
  std::string verb;
  std::vector<std::string> args;
};

struct Autoplay {
  bool checkedEnvironment = false;
  long pass = 0;
  std::multimap<long, Step> steps;
  std::function<bool(const std::string&)> screenshot;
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
    std::fflush(stdout);
  } else if (step.verb == "screenshot" && step.args.size() == 1) {
    Autoplay& a = autoplay();
    if (!a.screenshot || !a.screenshot(step.args[0])) report("no screenshot could be taken of " + step.args[0]);
  }
}

}  // namespace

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
    long when;
    Step step;
    if (!(words >> when >> step.verb)) {
      *error = path + ":" + std::to_string(number) + ": expected '<pass> <verb> ...'";
      return false;
    }
    for (std::string w; words >> w;) step.args.push_back(w);
    a.steps.emplace(when, step);
  }
  return true;
}

void autoplay_setscreenshot(std::function<bool(const std::string&)> take) {
  autoplay().screenshot = std::move(take);
}

void autoplay_pass(HWND window) {
  Autoplay& a = autoplay();
  if (!a.checkedEnvironment) {
    a.checkedEnvironment = true;
    if (const char* script = std::getenv("MOSSVALE_AUTOPLAY")) {
      std::string error;
      if (!autoplay_load(script, &error)) report(error);
    }
  }
  if (a.steps.empty() || !window) {
    ++a.pass;
    return;
  }
  auto range = a.steps.equal_range(a.pass);
  for (auto it = range.first; it != range.second; ++it) run(it->second, window);
  a.steps.erase(range.first, range.second);
  ++a.pass;
}
