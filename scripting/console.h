// Placeholder for the developer console, which the scripting issue builds: it
// is never open yet, so the window procedure hands it nothing.
#pragma once

class CConsole {
 public:
  static CConsole& getinstance();
  bool isopen() const { return open; }
  void onchar(char) {}
  void nexthistory() {}

  bool open = false;
};
