// The doors: a gate that slides up its own up axis to open and back down to
// close while the gears and cylinders around it spin; door1 and door2 end a
// close with a shake and dust, the big door closes at three times its speed.
#pragma once

#include <vector>

#include "mechanisms/aic_mechanism.h"

// A gear or cylinder of a door: its name after the door's, and the state it
// is given while the gate opens and while it closes.
struct TDoorGear {
  const char* suffix;
  const char* opening;
  const char* closing;
};

// What tells one door from another.
struct TDoorShape {
  float travel;         // the gate's travel along its up axis
  float closingfactor;  // the closing rate in units of the speed
  bool dustoffclosed;   // "idleclosed" keeps the dust systems off every frame
  std::vector<TDoorGear> gears;
};

class aic_door : public aic_mechanism {
 public:
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  float speed;
  float travelled = 0;
  // In the order of the shape's gears.
  std::vector<ControllableObject*> gears;
  TGameObj* gate = nullptr;
  TParticleSystem* dust[3] = {nullptr, nullptr, nullptr};

 protected:
  aic_door(float speed, const TDoorShape& shape);
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { travelled = 0; }
  // The door's own entry actions, after the gears have been commanded.
  virtual void entered(const std::string&) {}
  // What the door does when the gate is down again.
  virtual void closed() = 0;
  void restartdust();

 private:
  void open();
  void close();
  void dustoff();
  const TDoorShape& shape;
};

class aic_door1 : public aic_door {
 public:
  explicit aic_door1(float speed);
  void init() override;

 protected:
  void entered(const std::string& state) override;
  void closed() override;
};

class aic_door2 : public aic_door {
 public:
  explicit aic_door2(float speed);

 protected:
  void entered(const std::string& state) override;
  void closed() override;
};

class aic_doorbig : public aic_door {
 public:
  explicit aic_doorbig(float speed);

 protected:
  void entered(const std::string& state) override;
  void closed() override { changestate("idleclosed"); }
};
