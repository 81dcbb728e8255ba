/*
 * Draws texts for one frame each: add queues a text, and the next render draws and forgets it, so
 * a text that should stay must be added again every frame. The Direct3D fonts are made on first
 * use, kept by face and height, and tied to the device that render last saw.
 */
#include "scripting/scriptprints.h"

#include <cstdlib>

#include "core/debugprint.h"
#include "render/device.h"

CScriptPrints& CScriptPrints::getinstance() {
  static CScriptPrints instance;
  return instance;
}

CScriptPrints::~CScriptPrints() { releasefonts(); }

bool CScriptPrints::fitsheight(int height) {
  // Widened first because abs of the lowest int would overflow; a negative height counts by its
  // size.
  return height != 0 && std::abs(static_cast<long long>(height)) <= maxheight;
}

bool CScriptPrints::add(const std::string& text, int height, const std::string& face) {
  if (!fitsheight(height) || pending.size() >= maxpending) return false;
  pending.push_back(TPrint{text, height, face});
  return true;
}

void CScriptPrints::render() {
  std::vector<TPrint> due;
  // The queue empties even without a device, so texts do not pile up.
  due.swap(pending);
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  if (device != fontdevice) {
    releasefonts();
    fontdevice = device;
  }
  for (const TPrint& print : due) {
    LPD3DXFONT f = font(print.face, print.height);
    if (!f) continue;
    RECT rect = area;
    f->DrawTextA(nullptr, print.text.c_str(), -1, &rect, DT_LEFT | DT_TOP, D3DCOLOR_ARGB(255, 255, 255, 255));
  }
}

void CScriptPrints::clear() {
  pending.clear();
  releasefonts();
}

LPD3DXFONT CScriptPrints::font(const std::string& face, int height) {
  auto key = std::make_pair(face, height);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  // Render draws with each font before asking for the next, so none still needed is released here.
  if (fonts.size() >= maxfonts) releasefonts();
  LPD3DXFONT made = nullptr;
  if (FAILED(D3DXCreateFontA(fontdevice, height, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str(), &made))) {
    debugprint("The font \"" + face + "\" of height " + std::to_string(height) + " could not be made; the text is not shown.\n");
    made = nullptr;
  }
  // A font that cannot be made is remembered too, so it is not tried every frame.
  fonts[key] = made;
  return made;
}

void CScriptPrints::releasefonts() {
  for (auto& entry : fonts)
    if (entry.second) entry.second->Release();
  fonts.clear();
}
