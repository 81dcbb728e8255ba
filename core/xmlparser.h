// Base of every XML reader of the game. A file is streamed through Expat and
// each element reaches three virtual handlers; a start element's attributes
// arrive as a CXMLAttributes map with typed getters that take defaults.
// Text is handed over in the game's 8-bit character set: every UTF-8 sequence
// is collapsed to one byte.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include "platform/d3dx_math.h"

// Collapses UTF-8 to 8 bits: bytes below 0x7F are kept, a multi-byte sequence
// becomes the low 8 bits of its code point, other bytes are dropped, and a
// sequence cut off by the end of the input ends the result.
std::string collapseutf8(const char* text, size_t length);

// The attributes of one start element, values exactly as the parser gave them
// (UTF-8). The getters look a name up exactly and give the default when absent.
class CXMLAttributes : public std::map<std::string, std::string> {
 public:
  std::string getstring(const char* name, const std::string& def) const;
  int getint(const char* name, int def) const;
  float getfloat(const char* name, float def) const;
  // True for "1", "yes", "YES", "Yes", "true", "TRUE", "True"; false for any other text.
  bool getbool(const char* name, bool def) const;
  // "x y z"; (0, 0, 0) when missing or empty. Numbers that are missing stay 0.
  D3DXVECTOR3 getvector3(const char* name) const;
  // Twelve numbers, the first three columns of rows 1 to 4 in row order; the
  // fourth column stays (0, 0, 0, 1). Decimal commas ("0,5") are read as well.
  // Identity when the attribute is missing.
  D3DXMATRIX getmatrix(const char* name) const;

 private:
  const std::string* find(const char* name) const;
};

class CXMLParser {
 public:
  CXMLParser();
  virtual ~CXMLParser();

  virtual void startelement(const std::string& /*name*/, const CXMLAttributes& /*attributes*/) {}
  // A run of character data, already collapsed to 8 bits; one text may come in several runs.
  virtual void characters(const std::string& /*text*/) {}
  virtual void endelement(const std::string& /*name*/) {}

  // Opens the file (through the platform's file access) and parses it.
  bool parsefile(const std::string& path);
  // Parses a stream in chunks of 8192 bytes. name labels the error text;
  // null gives "<UNNAMED>".
  bool parsestream(FILE* stream, const char* name);

  // Set by a subclass to end the parse early: no handler runs afterwards and
  // the parse ends after the current chunk with success.
  bool stop;
  // Report a file that cannot be opened to the debug output.
  bool verbose;
  // The last error text; emptied when a stream parse starts.
  std::string error;

  // The line of the file that the handler being run was called for (the line
  // where its element starts or ends); 0 outside a parse.
  int line() const;

 private:
  void* expat = nullptr;
};
