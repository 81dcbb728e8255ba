/*
 * Checks the XML layer from the bottom up: first the collapse of UTF-8 to single bytes, then the
 * typed getters on an attribute set, then whole parses. Parser tests go through a recorder that
 * turns each handler call into a line of text, so one comparison of string lists covers the order,
 * names and contents of the calls. Most documents are fed from memory through a temporary stream;
 * the last two tests open a path instead. A parse reports through its return value and its error
 * string, and the tests check both.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "core/xmlparser.h"

namespace {

// Writes text into an anonymous temporary file, rewound for reading.
FILE* streamof(const std::string& text) {
  // The file vanishes when it is closed, which is the caller's job. It is opened in binary mode,
  // so the bytes arrive unchanged and the columns in error messages can be counted from the
  // literal.
  FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// Records every handler call as one line.
class RecordingParser : public CXMLParser {
 public:
  void startelement(const std::string& name, const CXMLAttributes& attributes) override {
    std::string line = "start " + name;
    // Attributes appear in the set's own iteration order, with their values as stored, not passed
    // through a getter.
    for (const auto& a : attributes) line += " " + a.first + "=" + a.second;
    calls.push_back(line);
    // The flag is raised after the call is recorded, so the stopping element is still the last
    // entry. An empty stopat matches nothing, because an XML element name can't be empty.
    if (name == stopat) stop = true;
  }
  void characters(const std::string& text) override { calls.push_back("text " + text); }
  void endelement(const std::string& name) override { calls.push_back("end " + name); }

  // The name only labels the stream in error messages; null is allowed and shows up there as
  // <UNNAMED>.
  bool parse(const std::string& text, const char* name = "test.xml") {
    FILE* f = streamof(text);
    bool ok = parsestream(f, name);
    std::fclose(f);
    return ok;
  }

  // Grows across parses, so a test that reuses the parser has to clear it between them.
  std::vector<std::string> calls;
  std::string stopat;
};

CXMLAttributes attributesof(std::initializer_list<std::pair<const std::string, std::string>> pairs) {
  CXMLAttributes a;
  for (const auto& p : pairs) a.insert(p);
  return a;
}

}  // namespace

TEST(CollapseUtf8, SequencesBecomeTheLowByteOfTheirCodePoint) {
  struct Case {
    std::string in;
    std::string out;
  };
  // By example, C3 A9 carries the bits 00011 and 101001, which make U+00E9 and so the byte E9; the
  // euro sign is U+20AC and leaves AC. Literals such as "a\x7F" "b" are split because b is a hex
  // digit and would otherwise join the escape.
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      {"\xC3\xA9", "\xE9"},              // e acute
      {"caf\xC3\xA9!", "caf\xE9!"},
      {"\xE2\x82\xAC", "\xAC"},          // euro sign keeps only its low 8 bits
      {"a\x7F" "b", "ab"},               // DEL is dropped
      {"a\x80\xBF" "b", "ab"},           // stray continuation bytes are dropped
      {"a\xFE\xFF" "b", "ab"},
      {"ab\xC3", "ab"},                  // a sequence cut at the end stops the collapse
      {"ab\xE2\x82", "ab"},
  };
  for (const Case& c : cases) {
    std::string out = collapseutf8(c.in.data(), c.in.size());
    EXPECT_EQ(out, c.out) << "input bytes of length " << c.in.size();
  }
  // U+1F600 keeps its low byte 0x00, spelled out since a literal NUL ends a C string.
  std::string emoji = "\xF0\x9F\x98\x80";
  EXPECT_EQ(collapseutf8(emoji.data(), emoji.size()), std::string(1, '\0'));
  // Five- and six-byte lead bytes take their whole sequence.
  std::string five = "a\xF8\x88\x80\x80\x81z", six = "\xFC\x84\x80\x80\x80\xBFz";
  // The low byte comes from the last two bytes of a sequence: 80 81 gives 01 here, and 80 BF gives
  // 3F below. The z shows that reading resumes right after the sequence.
  EXPECT_EQ(collapseutf8(five.data(), five.size()), "a\x01z");
  EXPECT_EQ(collapseutf8(six.data(), six.size()), "\x3Fz");
}

TEST(CXMLAttributes, BooleanSpellings) {
  struct Case {
    const char* value;
    bool expected;
  };
  // Three spellings of each word count as true: lower case, upper case and capitalised. Spaces are
  // not trimmed, and an empty value is false, not the default.
  const Case cases[] = {{"1", true},     {"yes", true},    {"YES", true},   {"Yes", true},
                        {"true", true},  {"TRUE", true},   {"True", true},  {"on", false},
                        {"0", false},    {"false", false}, {"", false},     {"tRuE", false},
                        {" true", false}, {"yes ", false}};
  for (const Case& c : cases) {
    CXMLAttributes a = attributesof({{"enabled", c.value}});
    // The default passed is the opposite of the expected result, so a getter that fell back to it
    // would fail every case.
    EXPECT_EQ(a.getbool("enabled", !c.expected), c.expected) << "'" << c.value << "'";
  }
  CXMLAttributes none;
  EXPECT_TRUE(none.getbool("enabled", true));
  EXPECT_FALSE(none.getbool("enabled", false));
}

TEST(CXMLAttributes, TypedGettersAndTheirDefaults) {
  CXMLAttributes a = attributesof(
      {{"n", "42"}, {"junk", "abc"}, {"f", "2.5"}, {"s", "caf\xC3\xA9"}, {"v", "1 2 3"}, {"short", "4 5"}, {"empty", ""}});
  EXPECT_EQ(a.getint("n", 7), 42);
  EXPECT_EQ(a.getint("missing", 7), 7);
  // The default stands in for a missing attribute only; one that is present but unreadable yields
  // 0.
  EXPECT_EQ(a.getint("junk", 7), 0);  // what atoi makes of it
  EXPECT_FLOAT_EQ(a.getfloat("f", 1), 2.5f);
  EXPECT_FLOAT_EQ(a.getfloat("missing", 1), 1.0f);
  EXPECT_FLOAT_EQ(a.getfloat("junk", 1), 0.0f);
  EXPECT_EQ(a.getstring("s", "x"), "caf\xE9");
  EXPECT_EQ(a.getstring("missing", "x"), "x");
  EXPECT_EQ(a.getstring("NAME", "x"), "x");  // names match exactly

  D3DXVECTOR3 v = a.getvector3("v");
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);
  D3DXVECTOR3 s = a.getvector3("short");
  EXPECT_EQ(s.x, 4);
  EXPECT_EQ(s.y, 5);
  EXPECT_EQ(s.z, 0);
  for (const char* name : {"empty", "missing"}) {
    D3DXVECTOR3 z = a.getvector3(name);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    EXPECT_EQ(z.z, 0);
  }
}

TEST(CXMLAttributes, MatricesWithDotsAndWithCommas) {
  struct Case {
    const char* value;
    float expected[4][4];
  };
  // Twelve numbers fill four rows of three, the last row being the translation; the fourth column
  // is fixed at 0, 0, 0, 1. A comma is a decimal sign, not a separator: "-1,25 2 3,75" reads as
  // -1.25, 2, 3.75.
  const Case cases[] = {
      {"1 0 0 0 1 0 0 0 1 5 6 7", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}},
      {"0.5 0 0 0 1 0 0 0 1 -1.25 2 3", {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1.25f, 2, 3, 1}}},
      {"0,5 0 0 0 1 0 0 0 1 -1,25 2 3,75", {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1.25f, 2, 3.75f, 1}}},
      // Fewer numbers: what was read stays, the rest is 0, the fourth column is kept.
      {"2 0 0 0 2", {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m = attributesof({{"transform", c.value}}).getmatrix("transform");
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 4; ++col)
        EXPECT_FLOAT_EQ(m.m[r][col], c.expected[r][col]) << c.value << " at " << r << "," << col;
  }
  // A missing attribute gives the identity, unlike a short value, whose unread cells become 0.
  D3DXMATRIX identity = CXMLAttributes().getmatrix("transform");
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(identity.m[r][col], r == col ? 1.0f : 0.0f);
}

TEST(CXMLAttributes, CommaRetryLeavesTheProcessLocaleAlone) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  std::string before = std::setlocale(LC_ALL, nullptr);
  attributesof({{"m", "0,5 0 0 0 1 0 0 0 1 1 2 3"}}).getmatrix("m");
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

TEST(CXMLParser, HandlersSeeElementsTextAndCollapsedCharacters) {
  RecordingParser p;
  ASSERT_TRUE(p.parse("<a x=\"1\" y=\"2\"><b>caf\xC3\xA9</b></a>"));
  const std::vector<std::string> expected = {"start a x=1 y=2", "start b", "text caf\xE9", "end b",
                                             "end a"};
  EXPECT_EQ(p.calls, expected);
  EXPECT_TRUE(p.error.empty());
}

TEST(CXMLParser, StopEndsTheParseWithSuccess) {
  RecordingParser p;
  p.stopat = "b";
  ASSERT_TRUE(p.parse("<a><b>text</b><c/></a>"));
  // Neither the text nor the end of b is reported once the flag is up.
  const std::vector<std::string> expected = {"start a", "start b"};
  EXPECT_EQ(p.calls, expected);
  // A later parse starts with the flag cleared.
  p.stopat.clear();
  p.calls.clear();
  ASSERT_TRUE(p.parse("<a><b/></a>"));
  EXPECT_EQ(p.calls.size(), 4u);
}

TEST(CXMLParser, StopAlsoSkipsTheRestOfABrokenDocument) {
  RecordingParser p;
  p.stopat = "b";
  // The stop comes at the start of b, before the unclosed c matters, so the parse still succeeds.
  EXPECT_TRUE(p.parse("<a><b/><c>unclosed"));
  EXPECT_EQ(p.calls.size(), 2u);
}

TEST(CXMLParser, MalformedXmlGivesTheExactErrorText) {
  struct Case {
    std::string text;
    const char* name;
    std::string error;
  };
  // Lines count from 1 and columns from 0. In the first case the column is that of the name inside
  // the closing tag, two past its "<" at 6. The newline is part of the message.
  const Case cases[] = {
      {"<a><b></a>", "bad.xml",
       "XML Parser error 'mismatched tag' at line 1 column 8 when processing input stream( bad.xml )\n"},
      {"<a>\n  <b x=1/>\n</a>", "attr.xml",
       "XML Parser error 'not well-formed (invalid token)' at line 2 column 7 when processing input "
       "stream( attr.xml )\n"},
      {"<a>", nullptr,
       "XML Parser error 'no element found' at line 1 column 3 when processing input stream( "
       "<UNNAMED> )\n"},
      {"", "empty.xml",
       "XML Parser error 'no element found' at line 1 column 0 when processing input stream( empty.xml )\n"},
  };
  for (const Case& c : cases) {
    RecordingParser p;
    EXPECT_FALSE(p.parse(c.text, c.name)) << c.text;
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(CXMLParser, HandlersKeepWhatCameBeforeAnError) {
  RecordingParser p;
  EXPECT_FALSE(p.parse("<a><b/><c></a>"));
  // Calls already made are not taken back, and no end is made up for the open c and a.
  const std::vector<std::string> expected = {"start a", "start b", "end b", "start c"};
  EXPECT_EQ(p.calls, expected);
}

TEST(CXMLParser, ErrorTextIsCutTo511Characters) {
  RecordingParser p;
  std::string longname(600, 'n');
  EXPECT_FALSE(p.parse("<a>", longname.c_str()));
  EXPECT_EQ(p.error.size(), 511u);
  // The long name sits near the end of the message, so the cut falls inside it and the reason
  // survives.
  EXPECT_EQ(p.error.rfind("XML Parser error 'no element found'", 0), 0u);
}

TEST(CXMLParser, ReadsAcrossChunkBoundaries) {
  // A document well beyond one 8192-byte chunk, with an element that straddles a boundary.
  std::string doc = "<list>";
  for (int i = 0; i < 2000; ++i) doc += "<item n=\"" + std::to_string(i) + "\"/>";
  doc += "</list>";
  ASSERT_GT(doc.size(), 3u * 8192u);
  RecordingParser p;
  ASSERT_TRUE(p.parse(doc));
  ASSERT_EQ(p.calls.size(), 2u + 2u * 2000u);
  // Call 0 opens the list and each item adds a start and an end, so item i starts at 1 + 2i.
  EXPECT_EQ(p.calls[1 + 2 * 1999], "start item n=1999");
}

TEST(CXMLParser, MissingFileIsReportedAsNotFound) {
  RecordingParser p;
  p.verbose = false;
  EXPECT_FALSE(p.parsefile(".\\no\\such\\file.xml"));
  // The path is quoted as it was passed, backslashes included, and no newline follows.
  EXPECT_EQ(p.error, "XML File .\\no\\such\\file.xml not found");
}

TEST(CXMLParser, ParsefileTakesWindowsPaths) {
  const std::string path = "xmlparser_test_fixture.xml";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<root><leaf/></root>", f);
  std::fclose(f);
  RecordingParser p;
  // The fixture was written under its bare name, so this succeeds only if the backslash is taken
  // as a directory separator. A failed expectation here doesn't end the test, so the fixture is
  // still removed.
  EXPECT_TRUE(p.parsefile(".\\" + path));
  EXPECT_EQ(p.calls.size(), 4u);
  std::remove(path.c_str());
}
