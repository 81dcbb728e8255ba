// The weapon props of the game, read from the common weapons file at every
// level load: each a level object with its mesh, materials and a box body.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/xmlparser.h"

class TGameObj;
class btCollisionShape;

class CWeaponManager : public CXMLParser {
 public:
  static CWeaponManager& getinstance();

  // Parses ".\data\common\weapons\weapons.xml"; a missing file leaves the map as it was.
  void load();
  // The weapons in play follow their own placement with their collision boxes.
  void update(float dt);
  // The weapons in play that are visible and in the current camera's view,
  // drawn with the G-buffer or the composite technique.
  void render(bool gbufferpass);
  // Every weapon freed once, its body out of the physics world first and its
  // shapes with it; nothing left in play.
  void clear();

  void startelement(const std::string& name, const CXMLAttributes& attributes) override;
  void endelement(const std::string& name) override;

  // Owned, by name.
  std::map<std::string, TGameObj*> weapons;
  // The weapons that the update and the render walk; not owned. Nothing in the
  // game puts a weapon in play: the readers fill only the map.
  std::vector<TGameObj*> inplay;
  // The weapon whose elements are being read; null outside a "weapon" element.
  TGameObj* current = nullptr;
  // What the last loads found wrong, one line each.
  std::vector<std::string> reports;

 private:
  CWeaponManager() = default;
  void onweapon(const CXMLAttributes& a);
  void onmat(const CXMLAttributes& a);
  void report(const std::string& text);
  // Frees one weapon with the shapes of its body.
  void release(TGameObj* weapon);

  // The compound shape of each weapon's body and its box child.
  struct TShapes {
    std::unique_ptr<btCollisionShape> compound;
    std::unique_ptr<btCollisionShape> box;
  };
  std::map<const TGameObj*, TShapes> shapes;
};
