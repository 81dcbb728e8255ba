/*
 * Turns the text attributes of a description into checked values and collects what is wrong with
 * them. read() runs the inherited parser; the handlers of a derived class call the typed getters
 * while it runs, and these report through fault(), which takes the parser's current line. A getter
 * that meets a bad value still returns something usable, so parsing goes on and one run can list
 * several faults. The collected text then decides the result of read().
 */
#include "tools/description.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace databuilder {

namespace {

// The attribute's text, or null when the element does not have it.
const std::string* lookup(const CXMLAttributes& a, const char* name) {
  const std::map<std::string, std::string>& map = a;
  auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// Each strtof call starts where the one before stopped and skips leading blanks itself. On failure
// out may already hold the numbers before the bad one, so callers must not use it then.
bool parsenumbers(const std::string& text, int count, float* out) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(p, &end);
    // end == p means that no number was there. ERANGE catches values such as 1e50, and isfinite
    // catches the words "inf" and "nan", which strtof accepts.
    if (end == p || errno == ERANGE || !std::isfinite(value)) return false;
    out[i] = value;
    p = end;
    // Between numbers a blank is required, so "1,2,3" fails at the first comma; after the last
    // number only blanks may follow.
    if (i + 1 < count && *p != ' ' && *p != '\t') return false;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

CDescriptionReader::CDescriptionReader(std::string path) : path(std::move(path)) { verbose = false; }

bool CDescriptionReader::read() {
  faults.clear();
  if (!parsefile(path)) {
    // The reader's own text names the line of a syntax fault.
    std::string why = error.empty() ? "cannot be read" : error;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    // The parser's own message goes in front of the faults that handlers reported before parsing
    // stopped.
    faults = path + ": " + why + "\n" + faults;
    return false;
  }
  // Well-formed XML is not enough: one fault from a handler rejects the file.
  return faults.empty();
}

void CDescriptionReader::fault(const std::string& what) {
  faults += path + ":" + std::to_string(line()) + ": " + what + "\n";
}

void CDescriptionReader::allowonly(const std::string& element, const CXMLAttributes& a,
                                   std::initializer_list<const char*> names) {
  for (const auto& entry : a) {
    bool known = false;
    for (const char* name : names) known = known || entry.first == name;
    if (!known) fault("<" + element + "> has no attribute \"" + entry.first + "\"");
  }
}

std::string CDescriptionReader::requirename(const std::string& element, const CXMLAttributes& a) {
  std::string name = a.getstring("name", "");
  if (name.empty()) fault("<" + element + "> without a name");
  return name;
}

float CDescriptionReader::number(const CXMLAttributes& a, const char* name, float def, float low, float high) {
  const std::string* found = lookup(a, name);
  if (!found) return def;
  float value = 0;
  if (!parsenumbers(*found, 1, &value)) {
    fault(std::string(name) + "=\"" + *found + "\" is not a number");
    return def;
  }
  // Both bounds are allowed values. The default itself is not checked against them.
  if (value < low || value > high) {
    fault(std::string(name) + "=\"" + *found + "\" lies outside " + std::to_string(low) + " to " +
          std::to_string(high));
    return def;
  }
  return value;
}

int CDescriptionReader::integer(const CXMLAttributes& a, const char* name, int def, int low, int high) {
  const std::string* found = lookup(a, name);
  if (!found) return def;
  const std::string& text = *found;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12px" leaves end at "p". Empty text
  // leaves end at the terminator and needs its own test.
  if (text.empty() || *end != '\0') {
    fault(std::string(name) + "=\"" + text + "\" is not a whole number");
    return def;
  }
  if (value < low || value > high) {
    fault(std::string(name) + "=\"" + text + "\" lies outside " + std::to_string(low) + " to " + std::to_string(high));
    return def;
  }
  return static_cast<int>(value);
}

D3DXVECTOR3 CDescriptionReader::vector3(const CXMLAttributes& a, const char* name, const D3DXVECTOR3& def) {
  const std::string* found = lookup(a, name);
  if (!found) return def;
  float f[3];
  if (!parsenumbers(*found, 3, f)) {
    fault(std::string(name) + "=\"" + *found + "\" is not three numbers");
    return def;
  }
  return D3DXVECTOR3(f[0], f[1], f[2]);
}

D3DXMATRIX CDescriptionReader::matrix12(const CXMLAttributes& a, const char* name) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  const std::string* found = lookup(a, name);
  if (!found) return m;
  float f[12];
  if (!parsenumbers(*found, 12, f)) {
    fault(std::string(name) + "=\"" + *found + "\" is not twelve numbers");
    return m;
  }
  // The twelve numbers fill four rows of three, the fourth row being numbers 10 to 12. The last
  // column keeps 0, 0, 0, 1 from the identity.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) m.m[row][col] = f[row * 3 + col];
  return m;
}

bool CDescriptionReader::boolean(const CXMLAttributes& a, const char* name, bool def) {
  const std::string* found = lookup(a, name);
  if (!found) return def;
  static const std::set<std::string> yes = {"1", "yes", "YES", "Yes", "true", "TRUE", "True"};
  static const std::set<std::string> no = {"0", "no", "NO", "No", "false", "FALSE", "False"};
  if (yes.count(*found)) return true;
  // An unknown word gives false, not the default; the fault rejects the description anyway.
  if (!no.count(*found)) fault(std::string(name) + "=\"" + *found + "\" is neither true nor false");
  return false;
}

}  // namespace databuilder
