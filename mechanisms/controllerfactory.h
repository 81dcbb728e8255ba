// Turns a placed scene object into a controllable object with the mechanism
// controller named by a type, for the scene loader and the scripts.
//
// Placeholder until the mechanisms issue: the type table holds no controller
// class yet, so every type is reported not found and the object is registered
// without a controller, as the factory does for an unknown type.
#pragma once

#include <string>

class ControllableObject;
class TLight;
class TParticleSystem;

void setcontroller(std::string object, std::string type, float mov_speed, float rot_speed, std::string extra);

// The particle systems and light that a scene's "controller" element names,
// handed by the scene loader to the controller just attached.
struct TControllerResources {
  TParticleSystem* systems[4] = {nullptr, nullptr, nullptr, nullptr};
  TLight* light = nullptr;
};
// Placeholder until the mechanisms issue: no controller class takes any yet.
void givecontrollerresources(ControllableObject* object, const std::string& type,
                             const TControllerResources& resources);
