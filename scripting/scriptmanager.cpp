#include "scripting/scriptmanager.h"

#include "world/controllableobject.h"
#include "world/logicbox.h"
#include "world/tracker.h"

CScriptManager& CScriptManager::getinstance() {
  static CScriptManager instance;
  return instance;
}

CScriptManager::~CScriptManager() { clear(); }

void CScriptManager::update(float dt) {
  for (auto& [name, object] : controllers) object->update(dt);
}

void CScriptManager::clear() {
  for (auto& [name, box] : triggers) delete box;
  triggers.clear();
  for (auto& [name, object] : controllers) delete object;
  controllers.clear();
  for (auto& [name, path] : trackers) delete path;
  trackers.clear();
}

int CScriptManager::callfunction(int code, const std::string& name) {
  calls.emplace_back(code, name);
  return -1;
}

LogicBox* CScriptManager::gettrigger(const std::string& name) const {
  auto it = triggers.find(name);
  return it == triggers.end() ? nullptr : it->second;
}

ControllableObject* CScriptManager::getcontroller(const std::string& name) const {
  auto it = controllers.find(name);
  return it == controllers.end() ? nullptr : it->second;
}
