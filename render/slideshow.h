// A slide show: full-screen slides that fade in from black and out to black,
// each with caption images that fade in, stay and fade out beneath it in turn.
// The show is read from ".\data\slideshows\" + name + ".xml":
//   <slideshow>
//     <slide name="...">            the slide's texture name (".tga")
//       <text name="..."/>          a caption of that slide (".tga")
//     </slide>
//   </slideshow>
// A slide without a name is called show + "_slide" + its number, a caption
// without one slide + "_text" + its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/xmlparser.h"
#include "platform/d3dx.h"

struct TSlide {
  std::string name;
  std::vector<std::string> captionnames;
  std::vector<LPDIRECT3DTEXTURE9> captiontextures;
  LPDIRECT3DTEXTURE9 texture = nullptr;
  int32_t currentcaption = 0;
};

class SlideShow : public CXMLParser {
 public:
  // How long a caption stays once it has faded in.
  static constexpr uint32_t CAPTION_HOLD_MS = 7001;

  // Reads the show's file; a missing or broken file leaves the slides read so
  // far (none for a missing file) and reports it.
  explicit SlideShow(const std::string& name);

  // Back to the start: all black, the first caption about to fade in.
  void reset();
  void update(float frametime);
  void render();
  // Ends the show at once.
  void skip() { finished = true; }

  void startelement(const std::string& name, const CXMLAttributes& attributes) override;

  // 1 = the slide fully covered by black.
  float blackness = 0;
  float captionalpha = 1;
  // "init", "fade_in", "keep_still", "fade_out" or "finished".
  std::string slidestate;
  // "fade_in", "keep_still" or "fade_out".
  std::string captionstate;
  std::string showname;
  std::vector<TSlide> slides;
  int32_t currentslide = 0;
  bool finished = false;
  // Millisecond clock reading at which the current caption had faded in.
  uint32_t captionstart = 0;

 private:
  void updatecaption(float step);
};
