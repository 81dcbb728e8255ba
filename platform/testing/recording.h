// Test hooks of the graphics layer: a device and an effect that draw nothing
// and log, in order, every call that changes something, so that the order of
// a frame's passes can be tested without pixels. The device keeps and checks
// its states as a real one does (they read back), and an effect loaded on it
// from an effect file has the file's techniques, passes and pass states.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx.h"

struct RecordedCall {
  // The call and its arguments, e.g. "SetRenderTarget 0 texture3.level0" or
  // "effect.BeginPass 0"; a call that the device refused ends in " failed".
  std::string text;
  std::vector<uint8_t> vertices;  // a draw from memory: its vertex bytes
  std::vector<float> floats;      // a transform or an effect parameter: its values
  std::string name() const { return text.substr(0, text.find(' ')); }
};

class CallLog {
 public:
  std::vector<RecordedCall> calls;

  // The texts of the calls with these names (the first word), or of all calls.
  std::vector<std::string> texts(const std::vector<std::string>& names = {}) const;
  // The last call with this name, or null.
  const RecordedCall* last(const std::string& name) const;
  size_t count(const std::string& name) const;
  void clear() { calls.clear(); }
  RecordedCall& add(std::string text);
};

// A device whose back buffer has the size, with an automatic D24S8 depth
// surface. Objects are named in the log by kind and number ("texture3",
// "texture3.level0", "vertexbuffer4"); its own are "backbuffer" and "autodepth".
LPDIRECT3DDEVICE9 testing_createrecordingdevice(CallLog* log, UINT width, UINT height);
// How many files textures read from them hold mapped into memory now, on any device.
size_t testing_mappedtexturefiles();
// An effect on a recording device with the given techniques (name, pass
// count), whose passes set no states; it takes parameters of any name.
LPD3DXEFFECT testing_createrecordingeffect(LPDIRECT3DDEVICE9 recordingDevice, CallLog* log,
                                           const std::vector<std::pair<std::string, int>>& techniques);
