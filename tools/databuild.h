// The data builder's run: every step that makes a part of the data folder from
// content/, run only when what it is made from (its content files and the
// builder itself) or what it made has changed since the last build. A step
// that fails writes nothing; the steps after it still run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/datafiles.h"

namespace databuilder {

struct TBuildStep {
  std::string name;
  // Content files and folders (every file below them) the step reads.
  std::vector<std::string> inputs;
  // Adds the step's files; false with the faults, one a line.
  std::function<bool(COutputs*, std::string*)> make;
};

struct TBuildOptions {
  std::string content;
  std::string data;
  std::string glslang;
  // What the builder itself is; a new builder makes everything again.
  // Empty: the fingerprint of the running program.
  std::string builderidentity;
};

struct TBuildReport {
  std::vector<std::string> made;     // steps run and written
  std::vector<std::string> skipped;  // steps whose inputs and files were unchanged
  std::vector<std::string> failed;
  std::string errors;
};

// The steps of the sample data set, in the order they run.
std::vector<TBuildStep> datasetsteps(const TBuildOptions& options);
// Runs the steps into options.data; true when none failed.
bool runsteps(const std::vector<TBuildStep>& steps, const TBuildOptions& options, TBuildReport* report);
bool builddata(const TBuildOptions& options, TBuildReport* report);

}  // namespace databuilder
