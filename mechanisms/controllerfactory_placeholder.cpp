/*
 * Makes a controllable copy of a named scene object and registers it with the scene and the
 * scripts, yet knows no controller type: each request ends in a red line, and resources handed
 * over are ignored.
 */
#include "mechanisms/controllerfactory.h"

#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"

void setcontroller(std::string object, std::string type, float, float, std::string) {
  CSceneManager& scene = CSceneManager::getinstance();
  auto found = scene.objects.find(object);
  // A name stored with a null pointer counts as not found, because the copy below dereferences it.
  if (found == scene.objects.end() || !found->second) {
    CConsole::getinstance().print("<FAILED> Object '" + object + "' not found", 255, 0, 0);
    return;
  }
  auto* controllable = new ControllableObject(*found->second);
  scene.adoptcontrollable(controllable);
  CScriptManager::getinstance().addcontrollable(object, controllable);
  CConsole::getinstance().print("<FAILED> Controller type '" + type + "' not found", 255, 0, 0);
}

void givecontrollerresources(ControllableObject*, const std::string&, const TControllerResources&) {}
