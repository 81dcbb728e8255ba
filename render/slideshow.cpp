/*
 * Plays slides in turn through two state machines, one inside the other. Parsing in the
 * constructor collects slides and captions through startelement, and reset sets the starting
 * states. update then fades the black cover, handing over to updatecaption while a slide keeps
 * still, and render draws from the values they leave. Textures come from the texture manager and
 * are not released here.
 */
#include "render/slideshow.h"

#include "core/debugprint.h"
#include "app/statemanager.h"  // the loaded effect
#include "platform/timer.h"
#include "render/device.h"
#include "render/texturemanager.h"

namespace {

// The caption band: 205/270 to 269/270 of the screen's height.
constexpr float captiontop = 0.7592593f;
constexpr float captionbottom = 0.9962963f;

void setintroparameters(float blackness, float alpha) {
  LPD3DXEFFECT effect = CStateManager::getinstance().effect;
  if (!effect) return;
  effect->SetFloat("intro_blackness", blackness);
  effect->SetFloat("intro_alpha", alpha);
}

}  // namespace

SlideShow::SlideShow(const std::string& name) : showname(name) {
  // The reader reports a missing or broken file; the slides read so far stay.
  verbose = true;
  // showname must be set by now, since startelement builds default names from it.
  parsefile(".\\data\\slideshows\\" + name + ".xml");
  blackness = 0;
  captionalpha = 1;
  currentslide = 0;
  finished = false;
}

void SlideShow::startelement(const std::string& name, const CXMLAttributes& attributes) {
  CTextureManager& cache = CTextureManager::getinstance();
  if (name == "slide") {
    TSlide slide;
    // The number is the count before this slide is added, so the first unnamed slide of "intro" is
    // "intro_slide0".
    slide.name = attributes.getstring("name", showname + "_slide" + std::to_string(slides.size()));
    slide.texture = cache.gettexturetga(slide.name);
    slides.push_back(std::move(slide));
  } else if (name == "text") {
    if (slides.empty()) {
      debugprint("Slide show " + showname + ": a caption before any slide is left out\n");
      return;
    }
    TSlide& slide = slides.back();
    std::string caption =
        attributes.getstring("name", slide.name + "_text" + std::to_string(slide.captionnames.size()));
    slide.captionnames.push_back(caption);
    slide.captiontextures.push_back(cache.gettexturetga(caption));
  }
}

void SlideShow::reset() {
  blackness = 1;
  captionalpha = 0;
  slidestate = "init";
  captionstate = "fade_in";
  captionstart = 0;
}

void SlideShow::update(float frametime) {
  // All fades share this step: a frame time of 0.05 gives 0.04.
  const float step = frametime * 0.8f;
  // Nothing to show: the show is over before it starts.
  if (slides.empty() && slidestate != "finished") {
    finished = true;
    currentslide = 0;
    slidestate = "finished";
    return;
  }
  if (slidestate == "init") {
    slidestate = "fade_in";
  } else if (slidestate == "fade_in") {
    if (approachfloat(&blackness, 0, step, false)) {
      slidestate = "keep_still";
      // Each new slide starts its captions with a fade in.
      captionstate = "fade_in";
    }
  } else if (slidestate == "keep_still") {
    updatecaption(step);
  } else if (slidestate == "fade_out") {
    if (approachfloat(&blackness, 1, step, false)) {
      // The index moves on while the screen is black, so the change of picture is not seen.
      ++currentslide;
      slidestate = "fade_in";
      if (currentslide >= static_cast<int32_t>(slides.size())) {
        finished = true;
        // Back to 0 so that the index stays within the slides.
        currentslide = 0;
        slidestate = "finished";
      }
    }
  }
}

void SlideShow::updatecaption(float step) {
  TSlide& slide = slides[currentslide];
  if (captionstate == "fade_in") {
    if (approachfloat(&captionalpha, 1, step, false)) {
      captionstate = "keep_still";
      captionstart = timeGetTime();
    }
  } else if (captionstate == "keep_still") {
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 it is
    // 512.
    if (timeGetTime() - captionstart >= CAPTION_HOLD_MS) captionstate = "fade_out";
  } else if (captionstate == "fade_out") {
    if (approachfloat(&captionalpha, 0, step, false)) {
      captionstate = "fade_in";
      ++slide.currentcaption;
      // A slide without captions holds for the time of one.
      if (slide.currentcaption >= static_cast<int32_t>(slide.captionnames.size())) {
        // With two captions, index 1 goes on to the second and index 2 ends the slide. Caption 0
        // is then current again, but its alpha has faded out, so it does not show during the
        // slide's fade.
        slide.currentcaption = 0;
        slidestate = "fade_out";
      }
    }
  }
}

void SlideShow::render() {
  if (currentslide < 0 || currentslide >= static_cast<int32_t>(slides.size())) return;
  const TSlide& slide = slides[currentslide];
  setintroparameters(blackness, 1.0f);
  drawcolorcorrectedfull(slide.texture, "IntroTech");
  // A slide without captions stops here, as index 0 is already past the end.
  if (slide.currentcaption < 0 || slide.currentcaption >= static_cast<int32_t>(slide.captiontextures.size())) return;
  // The caption is drawn with no blackness and fades by alpha alone, over the slide drawn before
  // it.
  setintroparameters(0.0f, captionalpha);
  drawcolorcorrectedquad(slide.captiontextures[slide.currentcaption], 0, captiontop, 1, captionbottom, "IntroTech");
}
