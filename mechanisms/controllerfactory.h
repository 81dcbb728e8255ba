// Turns a placed scene object into a controllable object with the mechanism
// controller named by a type, for the scene loader and the scripts.
#pragma once

#include <string>

class ControllableObject;
class TLight;
class TParticleSystem;

// The object's controllable copy with the controller of that type, its body
// made kinematic, its controller initialised, and a green line; a red line and
// nothing attached for an object not in the scene or a type not in the table.
void setcontroller(std::string object, std::string type, float mov_speed, float rot_speed, std::string extra);

// The particle systems and light that a scene's "controller" element names,
// handed by the scene loader to the controller just attached.
struct TControllerResources {
  TParticleSystem* systems[4] = {nullptr, nullptr, nullptr, nullptr};
  TLight* light = nullptr;
};
// Gives the object's mechanism controller what the element named for its type.
void givecontrollerresources(ControllableObject* object, const std::string& type,
                             const TControllerResources& resources);
