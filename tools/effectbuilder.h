// The data builder's effect step: the technique files (*.fx) of
// content/effects and the GLSL sources they name become "data/effects.fxo".
// Every pass's programs are compiled and linked with glslangValidator first;
// a program that does not build fails the step with the validator's text.
//
// A technique file, line by line ('#' starts a comment, indentation is free):
//   sampler <name> <STATE>=<VALUE> ...   sampler states of a texture the programs read
//   technique <name>
//     pass <name>
//       vertex <file>                     GLSL relative to the folder, no version line
//       fragment <file>
//       define <NAME> [<value>]          put before both programs of the pass
//       state <STATE> <VALUE>            a render state the pass sets
// A source may take in another with `#include "file"`.
#pragma once

#include <string>

#include "platform/d3d/effect_file.h"
#include "tools/datafiles.h"

namespace databuilder {

bool readeffectsources(const std::string& folder, EffectFileData* data, std::string* errors);
bool checkeffectprograms(const EffectFileData& data, const std::string& validator, std::string* errors);
// Both, then adds the effect file's bytes under the data-relative path.
bool buildeffects(const std::string& folder, const std::string& output, const std::string& validator,
                  COutputs* outputs, std::string* errors);

}  // namespace databuilder
