/*
 * Turns the anim elements of an XML list into records of a core model. load points filling at the
 * model and runs the parser, and both element handlers work through that one pointer, so a single
 * list can be read at a time.
 */
#include "characters/animationloader.h"

#include <memory>

#include "characters/charactercoremodel.h"

AnimationLoader& AnimationLoader::getinstance() {
  static AnimationLoader instance;
  return instance;
}

bool AnimationLoader::load(CCharacterCoreModel* model, const std::string& path) {
  filling = model;
  stop = false;
  bool parsed = parsefile(path);
  // A list cut off before its end lets the core model go all the same.
  filling = nullptr;
  return parsed;
}

void AnimationLoader::startelement(const std::string& element, const CXMLAttributes& attributes) {
  // Once the closing anims has cleared filling, a later anim element is ignored.
  if (element != "anim" || !filling) return;
  auto info = std::make_unique<TAnimInfo>();
  info->name = attributes.getstring("name", "<unnamed>");
  info->blend_in = attributes.getfloat("blend_in", 0);
  info->blend_out = attributes.getfloat("blend_out", 0);
  std::string key = info->name;
  filling->animations[key] = std::move(info);
}

void AnimationLoader::endelement(const std::string& element) {
  if (element == "anims") filling = nullptr;
}
