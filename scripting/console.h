// Placeholder for the developer console, which the scripting issue builds: it
// is never opened by a key yet, so the window procedure hands it nothing. Its
// print already keeps the report lines the way the console does, so that the
// script-facing operations can report and tests can read what they reported.
#pragma once

#include <string>
#include <vector>

// One output line; the colour on a 0 to 255 scale.
struct TConsoleLine {
  std::string text;
  float r = 0, g = 0, b = 0;
};

class CConsole {
 public:
  static constexpr size_t maxlines = 6;

  static CConsole& getinstance();
  // Placeholder: the level load opens nothing and the unload forgets the lines.
  void init() { open = false; }
  void clear() { lines.clear(); }
  bool isopen() const { return open; }
  void onchar(char) {}
  void nexthistory() {}
  // Only while open: appends the line, keeping the six latest.
  void print(const std::string& text, float r, float g, float b);

  bool open = false;
  std::vector<TConsoleLine> lines;
};
