// Feeds any bytes to the reader of our effect file, then writes out the text of
// every program it accepted, as the device's compile does first.
#include "platform/d3d/effect_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  EffectFileData effect;
  std::string error;
  if (!decodeeffectfile(bytes, &effect, &error)) return 0;
  for (const auto& program : effect.programs) effectprogramtext(program);
  return 0;
}
