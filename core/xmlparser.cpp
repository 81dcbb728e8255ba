/*
 * Drives expat over a file and hands its events to a derived parser, with attributes wrapped in
 * typed getters. parsefile() opens the file and parsestream() feeds it to expat in pieces; expat
 * calls the three static handlers, which recover the parser object from the user pointer and
 * forward to its methods. A method may set stop: later events are then dropped and reading ends
 * after the current piece. The expat pointer is set only while parsing, which is what lets line()
 * answer from within a callback.
 */
#include "core/xmlparser.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/debugprint.h"
#include "platform/win32.h"

// Reduces each UTF-8 character to one byte, the low eight bits of its code point, taken from the
// last two bytes of the sequence. C3 A9 gives (3 << 6) + 41 = 233, which is é in Latin-1;
// characters above 255 lose their upper bits.
std::string collapseutf8(const char* text, size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  std::string out;
  out.reserve(length);
  size_t i = 0;
  while (i < length) {
    unsigned char c = bytes[i];
    size_t count = 0;
    if (c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c >= 0xC0 && c <= 0xDF) count = 2;
    else if (c >= 0xE0 && c <= 0xEF) count = 3;
    else if (c >= 0xF0 && c <= 0xF7) count = 4;
    else if (c >= 0xF8 && c <= 0xFB) count = 5;
    else if (c >= 0xFC && c <= 0xFD) count = 6;
    if (count == 0) {
      // 0x7F, a stray continuation byte, 0xFE or 0xFF.
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is dropped, which also keeps the reads below
    // inside the buffer.
    if (i + count > length) break;
    unsigned char secondlast = bytes[i + count - 2];
    unsigned char last = bytes[i + count - 1];
    out.push_back(static_cast<char>(((secondlast & 3) << 6) + (last & 63)));
    i += count;
  }
  return out;
}

// Null means the attribute is absent, as distinct from present but empty. The base class is named
// because this method hides the map's own find().
const std::string* CXMLAttributes::find(const char* name) const {
  auto it = std::map<std::string, std::string>::find(name);
  return it == end() ? nullptr : &it->second;
}

std::string CXMLAttributes::getstring(const char* name, const std::string& def) const {
  const std::string* value = find(name);
  return value ? collapseutf8(value->data(), value->size()) : def;
}

// The default serves only an absent attribute: one that is present but holds no number gives 0.
int CXMLAttributes::getint(const char* name, int def) const {
  const std::string* value = find(name);
  return value ? std::atoi(value->c_str()) : def;
}

float CXMLAttributes::getfloat(const char* name, float def) const {
  const std::string* value = find(name);
  return value ? static_cast<float>(std::atof(value->c_str())) : def;
}

// The match is exact, and a present value outside the list is false even when the default is true.
bool CXMLAttributes::getbool(const char* name, bool def) const {
  const std::string* value = find(name);
  if (!value) return def;
  static const char* const truths[] = {"1", "yes", "YES", "Yes", "true", "TRUE", "True"};
  for (const char* t : truths)
    if (*value == t) return true;
  return false;
}

// Components that cannot be read stay 0: "1 2" gives (1, 2, 0).
D3DXVECTOR3 CXMLAttributes::getvector3(const char* name) const {
  D3DXVECTOR3 v(0, 0, 0);
  const std::string* value = find(name);
  if (!value || value->empty()) return v;
  std::sscanf(value->c_str(), "%f %f %f", &v.x, &v.y, &v.z);
  return v;
}

namespace {

// Returns how many numbers were read before the first mismatch; 12 means a whole matrix.
int scantwelve(const char* text, float f[12]) {
  return std::sscanf(text, "%f %f %f %f %f %f %f %f %f %f %f %f", &f[0], &f[1], &f[2], &f[3], &f[4],
                     &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11]);
}

}  // namespace

D3DXMATRIX CXMLAttributes::getmatrix(const char* name) const {
  D3DXMATRIX m;
  const std::string* value = find(name);
  if (!value) return m;
  float f[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // With a decimal point expected, "0,5" stops the scan at its comma, so the count falls short and
  // the second attempt is made.
  if (scantwelve(value->c_str(), f) < 12) {
    // Files written under a locale with decimal commas ("0,5"). Reading them
    // as decimal points here leaves the process locale alone.
    std::string dotted = *value;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    // Clears what the first attempt left, so that a short second scan does not mix the two.
    std::fill(f, f + 12, 0.0f);
    scantwelve(dotted.c_str(), f);
  }
  // The text holds four rows of three, so the last three numbers land in row 3, the translation in
  // Direct3D's row-vector layout.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) m.m[row][col] = f[row * 3 + col];
  return m;
}

namespace {

void XMLCALL onstart(void* user, const XML_Char* name, const XML_Char** attributes) {
  CXMLParser* self = static_cast<CXMLParser*>(user);
  if (self->stop) return;
  CXMLAttributes map;
  // Expat refuses an element that names an attribute twice: each name comes once.
  for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) map.emplace(attributes[i], attributes[i + 1]);
  self->startelement(name, map);
}

// Expat may deliver one run of text in several calls, so a derived parser that needs it whole has
// to join the pieces.
void XMLCALL oncharacters(void* user, const XML_Char* text, int length) {
  CXMLParser* self = static_cast<CXMLParser*>(user);
  if (self->stop) return;
  self->characters(collapseutf8(text, static_cast<size_t>(length)));
}

void XMLCALL onend(void* user, const XML_Char* name) {
  CXMLParser* self = static_cast<CXMLParser*>(user);
  if (self->stop) return;
  self->endelement(name);
}

}  // namespace

CXMLParser::CXMLParser() : stop(false), verbose(true) {}

CXMLParser::~CXMLParser() = default;

int CXMLParser::line() const {
  return expat ? static_cast<int>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(expat))) : 0;
}

bool CXMLParser::parsefile(const std::string& path) {
  FILE* file = win32_fopen(path, "r");
  if (!file) {
    error = "XML File " + path + " not found";
    if (verbose) debugprint(error + "\n");
    return false;
  }
  bool ok = parsestream(file, path.c_str());
  std::fclose(file);
  return ok;
}

bool CXMLParser::parsestream(FILE* stream, const char* name) {
  // Reset here so that one parser object can read several files in turn.
  error.clear();
  stop = false;
  const char* label = name ? name : "<UNNAMED>";

  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, onstart, onend);
  XML_SetCharacterDataHandler(parser, oncharacters);
  expat = parser;

  std::vector<char> buffer(8192);
  bool result = false;
  for (;;) {
    size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
    if (got == 0 && std::ferror(stream)) {
      // A read failure is not the end of the file: the document is incomplete.
      error = std::string("XML read error when processing input stream( ") + label + " )\n";
      break;
    }
    // An empty read marks the end of the document; expat needs that final call to report elements
    // left open.
    bool final = got == 0;
    if (XML_Parse(parser, buffer.data(), static_cast<int>(got), final) == XML_STATUS_ERROR) {
      char text[512];
      std::snprintf(text, sizeof text,
                    "XML Parser error '%s' at line %d column %d when processing input stream( %s )\n",
                    XML_ErrorString(XML_GetErrorCode(parser)),
                    static_cast<int>(XML_GetCurrentLineNumber(parser)),
                    static_cast<int>(XML_GetCurrentColumnNumber(parser)), label);
      error = text;
      break;
    }
    // Stopping early on request counts as success, although the rest of the file was not checked.
    if (stop || final) {
      result = true;
      break;
    }
  }
  // Cleared before the free, so that line() returns 0 afterwards instead of using a dead parser.
  expat = nullptr;
  XML_ParserFree(parser);
  if (!result) debugprint(error);
  return result;
}
