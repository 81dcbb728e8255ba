// A game screen: one frame of logic, one frame of drawing, and being entered
// and left as the state manager switches screens by name.
#pragma once

class GameState {
 public:
  // Screens are deleted through this interface by the state manager.
  virtual ~GameState() = default;
  virtual void update(float dt) = 0;
  // Draws one frame and presents it.
  virtual void render() = 0;
  virtual void enter() = 0;
  virtual void exit() = 0;
};
