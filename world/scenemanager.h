// The scene loader: reads a level's ".\data\level<n>\scene.xml" and builds the
// level from it (placed objects with meshes, materials and collision shapes,
// logic and navigation geometry, controllers, trigger boxes, tracker paths,
// particle systems, spawn points and lights), and keeps the placed objects by
// name for the rest of the level.
//
// Elements are handled one by one as they start, in document order; nesting
// matters only through the current object, the current tracker and the current
// parent kind, which later elements use. An element that names something that
// does not exist is skipped with a report.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/xmlparser.h"
#include "platform/d3dx_math.h"
#include "world/renderitem.h"

class btCollisionShape;
class CStaticMesh;
class btStridingMeshInterface;
class ControllableObject;
class TerrainObj;
class TGameObj;
class TLogicObj;

class CSceneManager : public CXMLParser {
 public:
  static CSceneManager& getinstance();
  ~CSceneManager() override;

  // Parses the level's scene file (the level from the in-level state).
  void load();
  // Parses the scene file at path: what load does, for any file.
  void loadfile(const std::string& path);
  // Level unload: deletes every object the scene made and empties the maps;
  // releases every render and collision mesh of the caches.
  void clear();

  void startelement(const std::string& name, const CXMLAttributes& attributes) override;
  void endelement(const std::string& name) override;

  // Takes ownership of a controllable copy of a scene object (the controller
  // factory makes them); deleted by clear.
  void adoptcontrollable(ControllableObject* object);

  // The placed objects by name, the terrain and the navigation objects; all
  // owned by the scene.
  std::map<std::string, TGameObj*> objects;
  std::map<std::string, TerrainObj*> terrain;
  std::map<std::string, TLogicObj*> navigation;
  // Logic and navigation objects that a later one of the same name replaced;
  // owned, deleted by clear.
  std::vector<TLogicObj*> replacedlogic;

  // Draws the render list with its G-buffer techniques (true) or its
  // composite ones, skipping objects that are hidden or out of the current
  // camera's view; a technique is switched and a vertex stream bound only
  // where the (sorted) list changes technique or mesh.
  void render(bool gbuffer);

  // Every drawn object of the level, filled by the world's level lists and
  // emptied by clear.
  std::vector<TRenderItem> renderlist;
  // Technique names while drawing; reset by every load.
  std::string currentgbuffertechnique;
  std::string currentcompositetechnique;
  // The mesh drawn last while drawing, whose vertex stream is bound.
  CStaticMesh* lastmesh = nullptr;

  TGameObj* currentobject = nullptr;
  int32_t currentcamline = -1;
  std::string currenttracker;
  std::string currentparentkind;
  // Taken out of the object map at the end of the scene: the drop list keeps
  // the objects alive, the delete list deletes them.
  std::vector<TGameObj*> droplist;
  std::vector<TGameObj*> deletelist;

  D3DXVECTOR3 scenecenter;
  float scenelength = 0;
  float scenewidth = 0;

  // The controller factory's running counts of power-ups and power-downs made
  // in this level; 0 when a scene file starts loading.
  int32_t powerups = 0;
  int32_t powerdowns = 0;

  // The lines reported while reading the last scene file.
  std::vector<std::string> reports;

 private:
  CSceneManager() = default;
  typedef void (CSceneManager::*TElementHandler)(const CXMLAttributes&);
  static const std::map<std::string, TElementHandler>& handlers();

  void onscene(const CXMLAttributes& a);
  void onobject(const CXMLAttributes& a);
  void onmat(const CXMLAttributes& a);
  void onboundings(const CXMLAttributes& a);
  void onlogicobject(const CXMLAttributes& a);
  void onnavobject(const CXMLAttributes& a);
  void oncontroller(const CXMLAttributes& a);
  void ontriggerbox(const CXMLAttributes& a);
  void ontracker(const CXMLAttributes& a);
  void onknot(const CXMLAttributes& a);
  void oncamline(const CXMLAttributes& a);
  void onparticlesystem(const CXMLAttributes& a);
  void onspawn(const CXMLAttributes& a);
  void onplayerspawn(const CXMLAttributes& a);
  void onroomcenter(const CXMLAttributes& a);
  void onlight(const CXMLAttributes& a);

  // The end of the scene: grids, the drop and delete lists.
  void finishscene();
  // The collision shape that a "boundings" element names, or null (reported).
  btCollisionShape* makeboundingshape(const std::string& type, const D3DXVECTOR3& size, TGameObj* owner);
  void report(const std::string& text);
  // Takes the object out of the object map when the map holds it under its name.
  void unmap(TGameObj* object);
  void deleteobject(TGameObj* object);

  std::string path;
  bool scenestarted = false;
  bool sceneended = false;
  // Every object the scene made, the ones out of the map included, so that
  // each is deleted exactly once.
  std::set<TGameObj*> owned;
  // Raw, so that nothing of a level still loaded at process exit is freed
  // after the world it refers to.
  std::vector<ControllableObject*> controllables;
  std::vector<btCollisionShape*> shapes;
  std::vector<btStridingMeshInterface*> trianglearrays;
};
