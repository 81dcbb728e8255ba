/*
 * Reads the technique files of a folder into an EffectFileData, has the programs checked by an
 * external validator and adds the encoded result to the outputs. Parser goes through a file line
 * by line and holds back the passes of a technique until it ends; only then does it build program
 * texts, through SourceReader, and share equal ones. Techniques refer to programs by index, so the
 * order of data->programs matters to everything after it. checkeffectprograms relies on those
 * indices being valid, which is why buildeffects calls it only after reading has succeeded without
 * errors.
 */
#include "tools/effectbuilder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/d3d/statenames.h"
#include "tools/datafiles.h"

namespace fs = std::filesystem;

namespace databuilder {

namespace {

std::vector<std::string> words(const std::string& line) {
  // Without a '#', find gives npos and substr keeps the whole line.
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Sources with their `#include "file"` lines replaced by the file, each
// marked with #line so that messages keep their own line numbers.
class SourceReader {
 public:
  explicit SourceReader(std::string folder) : folder(std::move(folder)) {}

  bool read(const std::string& file, std::string* text, std::vector<std::string>* files, std::string* error) {
    // The position of a file in this list is the source number that its #line directives carry, so
    // the list must start empty for each program.
    files->clear();
    return expand(file, text, files, error, 0);
  }

 private:
  bool expand(const std::string& file, std::string* out, std::vector<std::string>* files, std::string* error,
              int depth) {
    // The program's own file has depth 0, so includes may nest eight deep. This limit is also what
    // ends a cycle of files that include each other.
    if (depth > 8) {
      *error = file + ": includes nest too deep (a file includes itself?)";
      return false;
    }
    std::string bytes;
    if (!readfile((fs::path(folder) / file).string(), &bytes)) {
      *error = file + ": the file cannot be read";
      return false;
    }
    // Taken before push_back, so the number is this file's own index. A file included twice gets
    // two entries and two numbers.
    int number = static_cast<int>(files->size());
    files->push_back(file);
    std::istringstream in(bytes);
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
      ++lineno;
      size_t hash = line.find_first_not_of(" \t");
      if (hash != std::string::npos && line.compare(hash, 8, "#version") == 0) {
        *error = file + ":" + std::to_string(lineno) + ": sources have no version line; the layer gives it";
        return false;
      }
      // Includes are expanded without regard to #if, so a file named in a branch that is switched
      // off must still exist.
      if (hash != std::string::npos && line.compare(hash, 8, "#include") == 0) {
        size_t open = line.find('"', hash), close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) {
          *error = file + ":" + std::to_string(lineno) + ": #include wants a \"file\"";
          return false;
        }
        std::string included = line.substr(open + 1, close - open - 1);
        *out += "#line 1 " + std::to_string(files->size()) + "\n";
        if (!expand(included, out, files, error, depth + 1)) return false;
        *out += "#line " + std::to_string(lineno + 1) + " " + std::to_string(number) + "\n";
        continue;
      }
      *out += line + "\n";
    }
    return true;
  }

  std::string folder;
};

// Collects the content of the technique files in data and the faults in errors. One Parser serves
// the whole folder, so duplicate names are found and equal programs shared across files. folder
// must stay declared before sources, which is initialised from it.
struct Parser {
  std::string folder;
  EffectFileData* data;
  std::string errors;
  std::map<std::pair<EffectStage, std::string>, int> programs;  // text to index
  SourceReader sources{folder};

  void fail(const std::string& where, const std::string& why) { errors += where + ": " + why + "\n"; }

  // Returns the index of the program in data->programs, or -1 after reporting a source that cannot
  // be read. The index is that of an earlier program when stage and full text are the same.
  int program(EffectStage stage, const std::string& file, const std::vector<std::string>& defines,
              const std::string& where) {
    std::string text;
    std::vector<std::string> files;
    std::string error;
    if (!sources.read(file, &text, &files, &error)) {
      fail(where, error);
      return -1;
    }
    std::string prefix;
    std::string name = file;
    for (const std::string& d : defines) {
      prefix += "#define " + d + "\n";
      // While name still equals file this is the first define, which opens the bracket. With the
      // defines "FOG" and "LIGHTS 4" a.frag becomes "a.frag [FOG, LIGHTS 4]".
      name += (name == file ? " [" : ", ") + d;
    }
    if (!defines.empty()) name += "]";
    // The list maps the source numbers in compiler messages back to files, as in "a.frag (sources:
    // 0 a.frag 1 common.glsl)". A single source needs no such key.
    if (files.size() > 1) {
      name += " (sources:";
      for (size_t i = 0; i < files.size(); ++i) name += " " + std::to_string(i) + " " + files[i];
      name += ")";
    }
    // The #line after the defines restarts the count, so they do not shift the line numbers of the
    // file.
    std::string source = prefix + "#line 1 0\n" + text;
    // The key holds the defines as well as the file's text, so one file with different defines
    // gives separate programs. The same defines in another order also count as different.
    auto key = std::make_pair(stage, source);
    auto found = programs.find(key);
    if (found != programs.end()) return found->second;
    int index = static_cast<int>(data->programs.size());
    data->programs.push_back(EffectProgram{name, stage, source});
    programs[key] = index;
    return index;
  }

  void parsefile(const std::string& file) {
    std::string bytes;
    if (!readfile((fs::path(folder) / file).string(), &bytes)) {
      fail(file, "the file cannot be read");
      return;
    }
    // A pass as read so far. Its programs cannot be built at the vertex or fragment line, because
    // a define further down still belongs in front of both.
    struct PendingPass {
      EffectPass pass;
      std::string vertex, fragment, where;
      std::vector<std::string> defines;
    };
    // An index and not a pointer, because adding to data->techniques may move its elements.
    int current = -1;  // the technique being read
    std::vector<PendingPass> passes;
    // Closes the technique being read: builds the programs of its waiting passes and moves these
    // into it. It does nothing when no technique is open, so it may be called at any technique
    // line and at the end of the file.
    auto finishtechnique = [&]() {
      if (current < 0) return;
      EffectTechnique* technique = &data->techniques[current];
      if (passes.empty()) fail(file, "technique \"" + technique->name + "\" has no pass");
      for (PendingPass& p : passes) {
        if (p.vertex.empty()) fail(p.where, "the pass has no vertex program");
        if (p.fragment.empty()) fail(p.where, "the pass has no fragment program");
        if (p.vertex.empty() || p.fragment.empty()) continue;
        // A failed program leaves -1 in the pass. The error recorded with it makes
        // readeffectsources return false, so the index is not used by the check.
        p.pass.vertexprogram = program(EffectStage::Vertex, p.vertex, p.defines, p.where);
        p.pass.fragmentprogram = program(EffectStage::Fragment, p.fragment, p.defines, p.where);
        technique->passes.push_back(p.pass);
      }
      passes.clear();
      current = -1;
    };

    std::istringstream in(bytes);
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
      ++lineno;
      std::string where = file + ":" + std::to_string(lineno);
      std::vector<std::string> w = words(line);
      if (w.empty()) continue;
      const std::string& key = w[0];
      if (key == "sampler") {
        if (w.size() < 2) {
          fail(where, "sampler wants a name");
          continue;
        }
        EffectSampler sampler;
        sampler.name = w[1];
        for (size_t i = 2; i < w.size(); ++i) {
          // State and value are one word, split at the first '='. Blanks around the sign would
          // make separate words, each of them rejected.
          size_t eq = w[i].find('=');
          D3DSAMPLERSTATETYPE state;
          DWORD value;
          if (eq == std::string::npos || !findsamplerstate(w[i].substr(0, eq), &state) ||
              !parsesamplerstatevalue(state, w[i].substr(eq + 1), &value)) {
            fail(where, "\"" + w[i] + "\" is not a sampler state and value");
            continue;
          }
          sampler.states.emplace_back(state, value);
        }
        // Sampler names are unique over the whole folder. A sampler line does not end the
        // technique around it, so it may stand anywhere in the file.
        bool known = std::any_of(data->samplers.begin(), data->samplers.end(),
                                 [&](const EffectSampler& s) { return s.name == sampler.name; });
        if (known) fail(where, "sampler \"" + sampler.name + "\" is declared twice");
        else data->samplers.push_back(std::move(sampler));
      } else if (key == "technique") {
        // This comes before the check of the line itself. After a faulty technique line none is
        // open, so the passes below it are reported instead of landing in the technique before.
        finishtechnique();
        if (w.size() != 2) {
          fail(where, "technique wants one name");
          continue;
        }
        bool known = std::any_of(data->techniques.begin(), data->techniques.end(),
                                 [&](const EffectTechnique& t) { return t.name == w[1]; });
        // A repeated name is reported but still opened, so that its passes are read and checked
        // too.
        if (known) fail(where, "technique \"" + w[1] + "\" is defined twice");
        data->techniques.push_back(EffectTechnique{w[1], {}});
        current = static_cast<int>(data->techniques.size()) - 1;
      } else if (key == "pass") {
        if (current < 0) {
          fail(where, "a pass outside a technique");
          continue;
        }
        PendingPass p;
        // An unnamed pass is called after its position in the technique: the first is P0, the
        // second P1.
        p.pass.name = w.size() > 1 ? w[1] : "P" + std::to_string(passes.size());
        p.where = where;
        passes.push_back(std::move(p));
      } else if (key == "vertex" || key == "fragment" || key == "define" || key == "state") {
        if (passes.empty()) {
          fail(where, "\"" + key + "\" outside a pass");
          continue;
        }
        PendingPass& p = passes.back();
        if (key == "vertex" || key == "fragment") {
          if (w.size() != 2) {
            fail(where, key + " wants one file");
            continue;
          }
          (key == "vertex" ? p.vertex : p.fragment) = w[1];
        } else if (key == "define") {
          if (w.size() < 2 || w.size() > 3) {
            fail(where, "define wants a name and at most one value");
            continue;
          }
          // Name and value are joined by a blank, ready to follow "#define ": the line "define
          // LIGHTS 4" gives "#define LIGHTS 4".
          p.defines.push_back(w.size() == 3 ? w[1] + " " + w[2] : w[1]);
        } else {
          D3DRENDERSTATETYPE state;
          DWORD value;
          if (w.size() != 3 || !findrenderstate(w[1], &state)) {
            fail(where, "state wants a render state and a value");
            continue;
          }
          if (!parserenderstatevalue(state, w[2], &value)) {
            fail(where, "\"" + w[2] + "\" is not a value of " + w[1]);
            continue;
          }
          p.pass.states.emplace_back(state, value);
        }
      } else {
        fail(where, "unknown word \"" + key + "\"");
      }
    }
    // No further technique line closes the last one; without this call its passes would be lost.
    finishtechnique();
  }
};

// The exit code of a finished program. It is -1 when no process could be started or when a signal
// ended it.
struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs a program with its arguments (no shell), its output and errors together.
CommandResult run(const std::vector<std::string>& arguments) {
  CommandResult result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  pid_t child = fork();
  if (child < 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return result;
  }
  if (child == 0) {
    // Standard output and errors go into the same pipe. The original descriptors are closed after
    // the copies are made.
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, so the first argument must be the path of the program. It
    // returns only on failure.
    execv(argv[0], argv.data());
    // _exit leaves the buffers and exit handlers copied from the parent alone; exit could write
    // the parent's pending output a second time.
    _exit(127);
  }
  // The parent must close its own write end, or the read loop below would never see the end of the
  // output.
  close(pipefd[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  // Waiting comes after reading: a child with more output than the pipe holds would block, and a
  // wait placed first would never return.
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The "in" or "out" variables that a preprocessed program declares, name to type.
std::map<std::string, std::string> interfacevariables(const std::string& text, const std::string& direction) {
  // The closing semicolon keeps function parameters out, and the leading group keeps "in" from
  // matching the tail of a longer word. Example: "flat in int kind;" gives direction "in", type
  // "int" and name "kind".
  static const std::regex declaration(
      R"((?:^|[;{}\s])(?:layout\s*\([^)]*\)\s*)?(?:(?:flat|smooth|noperspective|centroid)\s+)*(in|out)\s+(\w+)\s+(\w+)\s*(\[[^\]]*\])?\s*;)");
  std::map<std::string, std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // An array suffix becomes part of the type, so "out vec4 c[2];" is stored as c with "vec4[2]"
    // and does not match a plain vec4. Interpolation words such as flat are not kept.
    if (m[1] == direction) out[m[3]] = m[2].str() + m[4].str();
  }
  return out;
}

// Whether an OpenGL uniform type (as the validator's reflection writes it) is a sampler.
bool issamplertypecode(unsigned long type) {
  const std::pair<unsigned long, unsigned long> ranges[] = {
      {0x8B5D, 0x8B64}, {0x8DC0, 0x8DC5}, {0x8DC9, 0x8DD8}, {0x900C, 0x900F}, {0x9108, 0x910D}};
  // Both ends of a range belong to it.
  for (const auto& [low, high] : ranges)
    if (type >= low && type <= high) return true;
  return false;
}

// The textures a linked pass reads: the sampler elements of the validator's
// uniform reflection ("name: offset -1, type 8b5e, size 1, ...").
int activesamplers(const std::string& reflection) {
  size_t start = reflection.find("Uniform reflection:");
  if (start == std::string::npos) return 0;
  // Entries for uniform blocks come after this heading and must not be counted. Without the
  // heading the section runs to the end of the text.
  size_t end = reflection.find("Uniform block reflection:", start);
  const std::string section = reflection.substr(start, end == std::string::npos ? std::string::npos : end - start);
  static const std::regex line(R"(: offset [^,]*, type ([0-9a-fA-F]+), size (\d+))");
  int count = 0;
  // The type is hexadecimal without a prefix. The size is added rather than one per line, since an
  // array takes a unit per element: sampler entries of size 1 and size 3 make 4.
  for (auto it = std::sregex_iterator(section.begin(), section.end(), line); it != std::sregex_iterator(); ++it)
    if (issamplertypecode(std::stoul((*it)[1].str(), nullptr, 16))) count += std::stoi((*it)[2].str());
  return count;
}

void replaceall(std::string* text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the search text
  // cannot loop. The search text itself must not be empty.
  for (size_t at = 0; (at = text->find(from, at)) != std::string::npos; at += to.size()) text->replace(at, from.size(), to);
}

}  // namespace

bool readeffectsources(const std::string& folder, EffectFileData* data, std::string* errors) {
  *data = EffectFileData{};
  // The parser writes straight into data, so data may be partly filled when this function returns
  // false.
  Parser parser{folder, data, {}, {}};
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".fx") files.push_back(entry.path().filename().string());
  // A folder that cannot be opened only makes the loop run zero times; the error code tells it
  // apart from a folder without technique files.
  if (ec) {
    *errors = folder + ": the folder cannot be read\n";
    return false;
  }
  // Directory order is unspecified. Sorting keeps the order of techniques and programs, and with
  // it the indices, the same from build to build.
  std::sort(files.begin(), files.end());
  if (files.empty()) parser.fail(folder, "no technique files (*.fx)");
  for (const std::string& file : files) parser.parsefile(file);
  *errors = parser.errors;
  return errors->empty();
}

bool checkeffectprograms(const EffectFileData& data, const std::string& validator, std::string* errors) {
  errors->clear();
  if (validator.empty() || access(validator.c_str(), X_OK) != 0) {
    *errors = "the effect programs cannot be checked: glslangValidator (Debian's glslang-tools) is not at \"" +
              validator + "\"\n";
    return false;
  }
  // The process id keeps builders that run at the same time out of each other's files.
  fs::path folder = fs::temp_directory_path() / ("mossvale_effects_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::vector<std::string> paths;
  for (size_t i = 0; i < data.programs.size(); ++i) {
    const EffectProgram& p = data.programs[i];
    // The validator takes the shader stage from the file extension. The paths stand in the same
    // order as data.programs, so a pass's index serves for both.
    std::string path = (folder / ("program" + std::to_string(i) + (p.stage == EffectStage::Vertex ? ".vert" : ".frag"))).string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // validator reads it.
    std::ofstream(path, std::ios::binary) << effectprogramtext(p);
    paths.push_back(path);
  }
  std::set<std::pair<int, int>> checked;
  for (const EffectTechnique& t : data.techniques)
    for (size_t i = 0; i < t.passes.size(); ++i) {
      const EffectPass& pass = t.passes[i];
      // Passes that share both programs are checked once, and a fault is reported under the first
      // technique that uses the pair.
      if (!checked.insert({pass.vertexprogram, pass.fragmentprogram}).second) continue;
      // -l links the two stages together and -q prints the uniform reflection that activesamplers
      // reads.
      CommandResult r = run({validator, "-l", "-q", paths[pass.vertexprogram], paths[pass.fragmentprogram]});
      if (r.status == 0) {
        // The game binds a pass's textures to the device's units, one each.
        int textures = activesamplers(r.output);
        if (textures > static_cast<int>(D3D_MAXSAMPLERS))
          *errors += "technique \"" + t.name + "\" pass " + std::to_string(i) + " reads " + std::to_string(textures) +
                     " textures, more than the " + std::to_string(D3D_MAXSAMPLERS) + " texture units a pass has\n";
        // The validator does not match the stages' variables as the OpenGL
        // linker does: every input of the fragment program must be an output
        // of the vertex program, of the same type.
        CommandResult vs = run({validator, "-E", paths[pass.vertexprogram]});
        CommandResult fs = run({validator, "-E", paths[pass.fragmentprogram]});
        std::map<std::string, std::string> outputs = interfacevariables(vs.output, "out");
        // Only the inputs of the fragment program are walked, so a vertex output that nothing
        // reads is accepted. If the vertex program writes uv as vec3 and the fragment program
        // reads it as vec2, the message names both types.
        for (const auto& [name, type] : interfacevariables(fs.output, "in")) {
          auto found = outputs.find(name);
          if (found != outputs.end() && found->second == type) continue;
          *errors += "technique \"" + t.name + "\" pass " + std::to_string(i) + ": the fragment program \"" +
                     data.programs[pass.fragmentprogram].name + "\" reads \"" + name + "\" (" + type + "), which the vertex program \"" +
                     data.programs[pass.vertexprogram].name + "\" does not write" +
                     (found != outputs.end() ? " as " + type + " (it writes " + found->second + ")" : "") + "\n";
        }
        continue;
      }
      // The messages stand before the reflection. The temporary paths in them are then replaced by
      // the program names, which list the source numbers.
      std::string text = r.output.substr(0, r.output.find("Uniform reflection:"));
      replaceall(&text, paths[pass.vertexprogram], data.programs[pass.vertexprogram].name);
      replaceall(&text, paths[pass.fragmentprogram], data.programs[pass.fragmentprogram].name);
      *errors += "technique \"" + t.name + "\" pass " + std::to_string(i) + " does not build:\n" + text;
      if (errors->back() != '\n') *errors += '\n';
    }
  fs::remove_all(folder);
  return errors->empty();
}

bool buildeffects(const std::string& folder, const std::string& output, const std::string& validator,
                  COutputs* outputs, std::string* errors) {
  EffectFileData data;
  if (!readeffectsources(folder, &data, errors)) return false;
  // The check runs on complete data only, and a failure in either step leaves the outputs
  // untouched.
  if (!checkeffectprograms(data, validator, errors)) return false;
  outputs->add(output, encodeeffectfile(data));
  return true;
}

}  // namespace databuilder
