#include "world/materialreader.h"

#include <string>

#include "core/xmlparser.h"
#include "render/texturemanager.h"

namespace {

IDirect3DTexture9* texture(const std::string& name) { return CTextureManager::getinstance().gettexture(name); }

// A texture under the folder prefix, only when the name is not empty.
IDirect3DTexture9* optionaltexture(const std::string& prefix, const std::string& name) {
  return name.empty() ? nullptr : texture(prefix + name);
}

}  // namespace

TMaterial readmaterial(const CXMLAttributes& a) {
  TMaterial m;
  m.diffuse = texture(a.getstring("diffuse", ""));
  m.lightmap = optionaltexture("lightingmaps\\", a.getstring("lightmap", ""));
  m.normal = optionaltexture("normalmaps\\", a.getstring("normalmap", ""));
  m.specular = optionaltexture("specularmaps\\", a.getstring("specmap", ""));
  m.mix = a.getbool("mix", false);
  if (m.mix) {
    // The material record holds one specular layer: specmap2 and specmap3 have no place in it.
    m.diffuse2 = texture(a.getstring("diffuse2", ""));
    m.diffuse3 = texture(a.getstring("diffuse3", ""));
    m.normal2 = texture("normalmaps\\" + a.getstring("normalmap2", ""));
    m.normal3 = texture("normalmaps\\" + a.getstring("normalmap3", ""));
  }
  return m;
}
