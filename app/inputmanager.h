// Placeholder for the input manager (keyboard, mouse and pad as numbered
// actions), which the input issue builds. It holds the flags that the window
// procedure and the state manager already set, and counts its polls.
#pragma once

class CInputManager {
 public:
  CInputManager() = default;
  // Placeholder: reads no device yet.
  void poll() { ++polls; }

  bool focus = true;
  bool inputenabled = true;
  bool capture = false;
  int dx = 0;
  int dy = 0;
  int polls = 0;
};
