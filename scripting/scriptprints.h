// The texts of the script function print. A script runs during the update,
// where drawing would be erased by the frame's clear or fail outside a scene,
// so each text waits for the next frame's overlay, is drawn there once in
// opaque white in the print area, and is forgotten. Fonts are made once per
// face and height and kept for the device they were made on.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx.h"

class CScriptPrints {
 public:
  static CScriptPrints& getinstance();
  ~CScriptPrints();

  // Where the texts are drawn, in pixels of the back buffer.
  static constexpr RECT area{970, 10, 1640, 510};
  // Font heights from 1 to this (negative ones give the em size, as the font
  // call takes them); taller fonts would not show a line in the area and
  // their glyph images grow past any use.
  static constexpr int maxheight = 128;
  // At most this many texts wait for one frame; more are not shown.
  static constexpr size_t maxpending = 32;
  // At most this many fonts are kept; one more starts the cache afresh.
  static constexpr size_t maxfonts = 16;

  static bool fitsheight(int height);
  // Queues a text for the next overlay; false when it cannot be shown (its
  // height does not fit, or too many texts are waiting).
  bool add(const std::string& text, int height, const std::string& face);
  // Draws every waiting text and forgets them all. The caller is inside the
  // frame's scene on the back buffer.
  void render();
  // Level load: the texts and fonts of the last level go.
  void clear();

  size_t pendingcount() const { return pending.size(); }
  size_t fontcount() const { return fonts.size(); }

 private:
  struct TPrint {
    std::string text;
    int height;
    std::string face;
  };
  LPD3DXFONT font(const std::string& face, int height);
  void releasefonts();

  std::vector<TPrint> pending;
  std::map<std::pair<std::string, int>, LPD3DXFONT> fonts;
  LPDIRECT3DDEVICE9 fontdevice = nullptr;
};
