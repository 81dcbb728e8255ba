/*
 * Runs a list of named build steps and leaves out those whose result is still current. A step's
 * make function only collects files in memory; writestep puts them below the data folder and
 * records them in the manifest. The manifest carries the state between runs: runsteps loads it
 * first, compares each step with its record, and saves it after the last step. datasetsteps gives
 * the list for the sample data, and builddata joins the two.
 */
#include "tools/databuild.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "tools/buildmanifest.h"
#include "tools/characterbuilder.h"
#include "tools/effectbuilder.h"
#include "tools/levelbuilder.h"
#include "tools/particlescheck.h"
#include "tools/screenimages.h"
#include "tools/soundfiles.h"
#include "tools/soundsynth.h"
#include "tools/texturebuilder.h"
#include "tools/weaponbuilder.h"

namespace fs = std::filesystem;

namespace databuilder {

namespace {

// Lies inside the data folder it describes, so each data folder has its own record.
const char* const manifestname = ".manifest";

// A file that cannot be read gives a fixed word and no error, so an absent input still has a
// stable print, which changes once the file appears.
std::string filefingerprint(const std::string& path) {
  std::string bytes;
  return readfile(path, &bytes) ? fingerprint(bytes) : "missing";
}

// What a step is made from: the builder, the step's name and every input
// file's path and bytes.
std::string stepfingerprint(const TBuildStep& step, const TBuildOptions& options, const std::string& builder) {
  // With the step's name in the text, two steps with the same inputs still differ. A step without
  // inputs depends on the builder and its name alone.
  std::string text = builder + "\n" + step.name + "\n";
  for (const std::string& input : step.inputs) {
    std::vector<std::string> files;
    if (fs::is_directory(input)) {
      for (const auto& entry : fs::recursive_directory_iterator(input))
        if (entry.is_regular_file()) files.push_back(entry.path().generic_string());
      // Directory iteration has no fixed order; without the sort the same files could give another
      // fingerprint on the next run.
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(input);
    }
    // Paths are taken relative to the content folder, so moving the whole folder changes nothing,
    // while renaming a file inside it does.
    for (const std::string& file : files)
      text += fs::relative(file, options.content).generic_string() + " " + filefingerprint(file) + "\n";
  }
  return fingerprint(text);
}

// Whether the files a step wrote last time are still there as it wrote them;
// those the game writes itself need only be there.
bool intact(const TStepRecord& record, const CBuildManifest& manifest, const std::string& data) {
  // Only recorded files are looked at, so an extra file in the data folder does not make the step
  // run again.
  for (const auto& [path, print] : record.files) {
    const std::string target = data + "/" + path;
    if (manifest.sources.count(path) ? !exists(target) : filefingerprint(target) != print) return false;
  }
  return true;
}

// Works in a fixed order: look for clashes, write, remove leftovers, then record. The step's
// record is replaced only after every file is in place, so a failure leaves the previous one
// standing.
bool writestep(const TBuildStep& step, const COutputs& outputs, const TBuildOptions& options,
               CBuildManifest* manifest, std::string* errors) {
  // All paths are compared before the first write, so a clash leaves the disk untouched. Records
  // from earlier builds count too, including those of steps whose turn has not yet come in this
  // run. The step's own record is passed over, since making the same paths again is normal.
  for (const auto& [other, record] : manifest->steps) {
    if (other == step.name) continue;
    for (const auto& entry : outputs.files)
      if (record.files.count(entry.first)) {
        *errors += entry.first + ": made by both the steps " + other + " and " + step.name + "\n";
        return false;
      }
  }
  TStepRecord record;
  bool ok = true;
  for (const auto& [path, file] : outputs.files) {
    const std::string target = options.data + "/" + path;
    const std::string print = fingerprint(file.bytes);
    if (file.gamewritten) {
      // The game's own version stays until the content it came from changes.
      auto source = manifest->sources.find(path);
      // The comparison is with the print of the content last supplied, not of the file on disk. If
      // the builder supplied A and the game has since saved B, supplying A again keeps B, and
      // supplying C replaces it.
      const bool fresh = !exists(target) || source == manifest->sources.end() || source->second != print;
      if (fresh && !writefile(target, file.bytes)) {
        *errors += target + ": cannot be written\n";
        ok = false;
        continue;
      }
      manifest->sources[path] = print;
    } else if (!writefile(target, file.bytes)) {
      *errors += target + ": cannot be written\n";
      ok = false;
      // Goes on to the remaining files so that each one that cannot be written is reported.
      continue;
    }
    record.files[path] = print;
  }
  // Returning here also keeps the files of the last build, which are cleared only after a complete
  // write.
  if (!ok) return false;
  // Files the step made last time and no longer makes go, unless something else changed them.
  auto old = manifest->steps.find(step.name);
  if (old != manifest->steps.end())
    for (const auto& [path, print] : old->second.files) {
      // Paths in sources stay even when the step no longer makes them, because the game may have
      // saved its own data there.
      if (record.files.count(path) || manifest->sources.count(path)) continue;
      const std::string target = options.data + "/" + path;
      std::error_code ignored;
      // A file is removed only while its bytes match the recorded print, so one edited by hand
      // stays. A failed removal is ignored and does not fail the step.
      if (filefingerprint(target) == print) fs::remove(target, ignored);
    }
  record.fingerprint = stepfingerprint(step, options, options.builderidentity);
  manifest->steps[step.name] = record;
  return true;
}

// Linux offers the running program as a link under /proc. Hashing its bytes makes a rebuilt
// program with other bytes run every step again. When the link cannot be read a constant is used,
// and the steps then depend on their inputs alone.
std::string runningbuilder() {
  std::error_code failed;
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  return failed ? std::string("unknown builder") : filefingerprint(self.string());
}

}  // namespace

// Adds to the report without clearing it, so pass an empty one. The options are copied so that the
// builder's identity is worked out once and used for both comparing and recording.
bool runsteps(const std::vector<TBuildStep>& steps, const TBuildOptions& given, TBuildReport* report) {
  TBuildOptions options = given;
  if (options.builderidentity.empty()) options.builderidentity = runningbuilder();
  const std::string manifestpath = options.data + "/" + manifestname;
  CBuildManifest manifest;
  manifest.load(manifestpath);
  for (const TBuildStep& step : steps) {
    auto record = manifest.steps.find(step.name);
    // A step is skipped only if it has a record, its inputs and builder are unchanged, and its
    // files are intact. Deleting one output is therefore enough to have the step run again.
    if (record != manifest.steps.end() &&
        record->second.fingerprint == stepfingerprint(step, options, options.builderidentity) &&
        intact(record->second, manifest, options.data)) {
      report->skipped.push_back(step.name);
      continue;
    }
    COutputs outputs;
    std::string errors;
    // Error text counts as failure even if make returns true. The && order ensures that nothing is
    // written for a step whose make failed.
    const bool made = step.make(&outputs, &errors) && errors.empty() &&
                      writestep(step, outputs, options, &manifest, &errors);
    if (!made) {
      // A step that fails without a message still gets a line in the report.
      if (errors.empty()) errors = step.name + ": failed\n";
      report->errors += errors;
      report->failed.push_back(step.name);
      continue;
    }
    report->made.push_back(step.name);
  }
  // Saved even when some steps failed, so that the ones that succeeded can be skipped next time.
  // If saving fails the result is false, although the failed list may be empty.
  if (!manifest.save(manifestpath)) {
    report->errors += manifestpath + ": cannot be written\n";
    return false;
  }
  return report->failed.empty();
}

// Each inputs list must name what its make function reads, since a change elsewhere does not cause
// a rerun. The functions capture their strings by value because they run after this function has
// returned.
std::vector<TBuildStep> datasetsteps(const TBuildOptions& options) {
  const std::string content = options.content;
  std::vector<TBuildStep> steps;
  steps.push_back({"config", {content + "/config"}, [content](COutputs* out, std::string* errors) {
                     return copyfolder(content + "/config", "config", out, errors);
                   }});
  const std::string texturedescription = content + "/textures.build.xml";
  steps.push_back({"textures", {texturedescription}, [texturedescription](COutputs* out, std::string* errors) {
                     std::vector<TTextureDescription> textures;
                     return readtextures(texturedescription, &textures, errors) &&
                            maketextures(textures, out, errors);
                   }});
  for (int level = 1; level <= 6; ++level) {
    const std::string folder = content + "/level" + std::to_string(level);
    // Its scene's particle systems are checked against the particles file.
    const std::vector<std::string> inputs = {folder, content + "/meshes.build.xml", content + "/scripts",
                                             texturedescription, content + "/particles.xml"};
    // The shared files are inputs of all six levels, so one change to meshes.build.xml makes
    // level1 to level6 again.
    steps.push_back({"level" + std::to_string(level), inputs,
                     [content, level, texturedescription](COutputs* out, std::string* errors) {
                       std::vector<TTextureDescription> textures;
                       // Its scene is checked against the names, whatever the textures' own step made.
                       std::string unused;
                       // The result and messages are dropped because the textures step reads the
                       // same description and reports its faults.
                       readtextures(texturedescription, &textures, &unused);
                       return buildlevel(content, level, texturenames(textures), out, errors);
                     }});
  }
  // The texture description is an input because the particles are built against its names: adding
  // a texture there runs this step again.
  steps.push_back({"particles", {content + "/particles.xml", texturedescription}, [content, texturedescription](COutputs* out, std::string* errors) {
                     std::vector<TTextureDescription> textures;
                     std::string unused;
                     readtextures(texturedescription, &textures, &unused);
                     return buildparticles(content, texturenames(textures), out, errors);
                   }});
  steps.push_back({"weapons", {content + "/weapons"}, [content](COutputs* out, std::string* errors) {
                     return buildweapons(content + "/weapons", out, errors);
                   }});
  steps.push_back({"characters", {content + "/characters"}, [content](COutputs* out, std::string* errors) {
                     return buildcharacters(content + "/characters", "characters", out, errors);
                   }});
  const std::string glslang = options.glslang;
  steps.push_back({"effects", {content + "/effects"}, [content, glslang](COutputs* out, std::string* errors) {
                     return buildeffects(content + "/effects", "effects.fxo", glslang, out, errors);
                   }});
  // With no inputs, the sounds are made again only when the builder changes or a recorded file is
  // no longer intact.
  steps.push_back({"sounds", {}, [](COutputs* out, std::string* errors) {
                     return makesounds(MUSIC_SECONDS, out, errors);
                   }});
  steps.push_back({"slideshows", {content + "/slideshows"}, [content](COutputs* out, std::string* errors) {
                     return copyfolder(content + "/slideshows", "slideshows", out, errors);
                   }});
  const std::string images = content + "/screens/images.xml";
  steps.push_back({"screenimages", {images}, [images](COutputs* out, std::string* errors) {
                     return makescreenimages(images, "textures", out, errors);
                   }});
  return steps;
}

bool builddata(const TBuildOptions& options, TBuildReport* report) {
  return runsteps(datasetsteps(options), options, report);
}

}  // namespace databuilder
