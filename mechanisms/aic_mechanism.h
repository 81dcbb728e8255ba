// The pattern that every mechanism controller shares: sub-objects bound at the
// first command (not at init), entry actions run before the base change, the
// lookups that report a missing sub-object once, the wrap-safe clock and the
// two shapes of movement by rate.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "platform/d3dx_math.h"
#include "world/aicontroller.h"

class ControllableObject;
class TGameObj;
class TParticleSystem;
struct TControllerResources;

class aic_mechanism : public aicontroller {
 public:
  // The skeleton of every mechanism's state change: binding once, unless the
  // change is the one init makes; the new state's entry actions, unless
  // skipped once; the counters reset; then the base switch, so that what the
  // entry actions call still sees the old state.
  void changestate(std::string state) override;
  // The particle systems and light that the scene loader hands over after the
  // factory; most classes take none.
  virtual void takeresources(const TControllerResources&) {}
  const std::string& getid() const { return id; }

  // The multimedia clock, read as the waits read it.
  static uint32_t now();
  // Milliseconds since start on unsigned 32-bit readings: a wrap of the clock
  // in between does not matter.
  static uint32_t since(uint32_t start) { return now() - start; }

  // Clipped movement: the share of step that keeps travelled within limit,
  // added to travelled; ended says the limit has been reached, exactly.
  static float clippedstep(float& travelled, float limit, float step, bool* ended);
  // Whole steps: while travelled is below limit a whole step is taken (true)
  // and added; false, with nothing taken, once it is not.
  static bool wholestep(float& travelled, float limit, float step);

 protected:
  aic_mechanism();
  // Looks up the class's sub-objects; runs at most once.
  virtual void bind() {}
  // The entry actions of the state about to be entered.
  virtual void enter(const std::string&) {}
  // The progress counters that every state change resets.
  virtual void resetcounters() {}

  ControllableObject* object() const { return getowner<ControllableObject>(); }
  // The owner's name followed by suffix.
  std::string named(const std::string& suffix) const;
  // A placed scene object by name, without adding an entry to the scene's
  // map; null, reported once per name, when there is none.
  TGameObj* findsceneobject(const std::string& name);
  // The same without the report, for the objects looked up each frame.
  static TGameObj* peeksceneobject(const std::string& name);
  // A controllable object whose controller answers every one of states; one
  // that is absent or cannot take them counts as missing (reported once).
  ControllableObject* findcontrollable(const std::string& name, std::initializer_list<const char*> states);
  // Commands a bound sub-object; nothing for a missing one.
  static void command(ControllableObject* sub, const std::string& state);
  // A missing thing, reported once per name for this controller.
  void reportmissing(const std::string& what);

  // Turns in place: the position kept, the yaw changed by angle, the
  // collision body along (setlocation) or left (moveandturn).
  static void turnwithbody(TGameObj* o, float angle);
  static void turnwithoutbody(TGameObj* o, float angle);
  // Moves by v from its own position, the collision body along (setlocation)
  // or left where it was (moveandturn); nothing for a missing object.
  static void movewithbody(TGameObj* o, const D3DXVECTOR3& v);
  static void movewithoutbody(TGameObj* o, const D3DXVECTOR3& v);
  // Moves a particle system's origin and its live particles by v.
  static void translate(TParticleSystem* system, const D3DXVECTOR3& v);
  static void restart(TParticleSystem* system);
  static void switchon(TParticleSystem* system);
  static void switchoff(TParticleSystem* system);

  // The handler of every state that only waits for a command.
  void waitforcommand() {}

 private:
  std::set<std::string> reported;
};
