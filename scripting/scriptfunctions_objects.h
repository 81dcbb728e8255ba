// The global script functions that hand level objects to scripts, attach
// path-following controllers, tune tracker paths and read lever counts. Each
// reports one line: "<OK> " in green, "<FAILED> " in red; a failed lookup
// gives nil, a failed levertimespressed -1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

class ControllableObject;
class LogicBox;
class Minion;
class Player;
class TerrainObj;
class TGameObj;

namespace scriptfunctions {

// Lookups.
Player* getplayer();
Minion* getminion(int id);
// A scene object, or else a controllable object of that name.
TGameObj* getgeom(const std::string& name);
ControllableObject* getcontroller(const std::string& name);
TerrainObj* getterrain(const std::string& name);
LogicBox* gettrigger(const std::string& name);

// Controllers. Erasing takes the object out of the controllable objects: its
// controller stops and carries the heroine no further; the object itself
// lives until the level's unload.
void erasecontroller(const std::string& name);
int levertimespressed(const std::string& lever);

// Path following: to a point, after another object, along a tracker path.
void settrackerpoint(const std::string& object, const D3DXVECTOR3& point, int value, bool turn);
void settrackerobject(const std::string& object, const std::string& destination, bool turn);
void settrackerpath(const std::string& object, const std::string& tracker, int passes, bool turn);
void erasetracker(const std::string& object);

// Tracker tuning of knot w + 1.
void changewptspeed(const std::string& tracker, int w, float speed);
void changewptrotspeed(const std::string& tracker, int w, float speed);
void changewptwait(const std::string& tracker, int w, float duration);

}  // namespace scriptfunctions
