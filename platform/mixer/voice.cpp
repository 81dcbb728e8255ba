/*
 * Scales mixed blocks by a volume that can slide, and counts the position to find where passes
 * end. The setters prepare volume, target and step, which process then applies frame by frame. A
 * silenced block leaves the slide where it was but still moves the position.
 */
#include "platform/mixer/voice.h"

#include <algorithm>
#include <cstring>

namespace {

float clampvolume(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void AudioVoice::setvolume(float value) {
  volume = target = clampvolume(value);
  step = 0;
  slideframes = 0;
}

void AudioVoice::slidevolume(float value, uint64_t frames) {
  if (frames == 0) {
    setvolume(value);
    return;
  }
  target = clampvolume(value);
  step = (target - volume) / static_cast<float>(frames);
  slideframes = frames;
}

void AudioVoice::rewind() {
  position = 0;
  passes = 0;
}

int AudioVoice::process(int16_t* samples, int frames, int channels, bool audible) {
  if (!audible) {
    std::memset(samples, 0, sizeof(int16_t) * static_cast<size_t>(frames) * channels);
  } else {
    for (int f = 0; f < frames; ++f) {
      for (int c = 0; c < channels; ++c) {
        int16_t& s = samples[f * channels + c];
        s = static_cast<int16_t>(static_cast<float>(s) * volume);
      }
      if (slideframes > 0 && --slideframes == 0) {
        // The last frame sets the exact target, so rounding in the added steps does not remain.
        volume = target;
        step = 0;
      } else if (slideframes > 0) {
        volume = clampvolume(volume + step);
      }
    }
  }
  int ends = 0;
  position += static_cast<uint64_t>(frames);
  // One block can cross several ends: length 100, position 90 and 250 frames make 340, so 3 ends
  // and position 40.
  while (length > 0 && position >= length) {
    position -= length;
    ++ends;
  }
  passes += static_cast<uint32_t>(ends);
  return ends;
}
