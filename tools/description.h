// The base of the data builder's readers of hand-written descriptions (meshes,
// textures, scenes): the game's XML reader with strict attribute checks, where
// every fault is reported as "file:line: what is wrong" and a description with
// any fault is rejected as a whole.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include "core/xmlparser.h"
#include "platform/d3dx_math.h"

namespace databuilder {

class CDescriptionReader : public CXMLParser {
 public:
  explicit CDescriptionReader(std::string path);

  // Parses the file; false when it cannot be read, is not well-formed XML or
  // any handler reported a fault. faults then holds every line.
  bool read();

  // "file:line: what\n" for every fault, in the order found.
  std::string faults;
  const std::string path;

 protected:
  void fault(const std::string& what);
  // Faults for every attribute of the element that is not one of the names.
  void allowonly(const std::string& element, const CXMLAttributes& a, std::initializer_list<const char*> names);
  // A non-empty name attribute, or a fault (and "").
  std::string requirename(const std::string& element, const CXMLAttributes& a);
  // The attribute as a number within [low, high]; the default when absent; a
  // fault when it is not a number or out of range.
  float number(const CXMLAttributes& a, const char* name, float def, float low, float high);
  int integer(const CXMLAttributes& a, const char* name, int def, int low, int high);
  // Three numbers separated by blanks; the default when absent.
  D3DXVECTOR3 vector3(const CXMLAttributes& a, const char* name, const D3DXVECTOR3& def);
  // Twelve numbers (a world matrix as the scene file writes it); identity when absent.
  D3DXMATRIX matrix12(const CXMLAttributes& a, const char* name);
  // A word the game reads as a boolean: one of its true words, or "0", "no", "false".
  bool boolean(const CXMLAttributes& a, const char* name, bool def);
};

// Whether the text is exactly count numbers separated by blanks; they go to out.
bool parsenumbers(const std::string& text, int count, float* out);

}  // namespace databuilder
