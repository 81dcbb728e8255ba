/*
 * Turns an XML description of images into encoded texture files. The reader fills a list of image
 * records and gathers faults without stopping at the first, and drawing starts only when the whole
 * description has none. Each image is then painted, background first and words over it, encoded,
 * decoded again and compared before it joins the outputs. An image that fails to draw or to read
 * back is reported and skipped, while the ones after it are still made.
 */
#include "tools/screenimages.h"

#include <cstdlib>
#include <set>

#include "core/xmlparser.h"
#include "tools/datafiles.h"
#include "tools/imagepainter.h"

namespace databuilder {

namespace {

// The shapes a description may name. drawscreenimage has no branch for "full" or "band", so both
// are painted as a plain fill with an optional frame.
const std::set<std::string> shapes = {"full", "band", "plaque", "arrow"};

// The digits are checked first because strtoul alone would also take spaces, a sign or a "0x"
// prefix. On refusal *colour is left alone: "ff8000", six digits without alpha, changes nothing.
bool parsecolour(const std::string& text, uint32_t* colour) {
  if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  *colour = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
  return true;
}

// Builds the image list from the parser's events. An image is pushed at its start tag, so the
// words that follow belong to images->back(). The list is the caller's and must outlive the
// reader.
class ImageReader : public CXMLParser {
 public:
  ImageReader(std::string path, std::vector<TScreenImage>* images) : path(std::move(path)), images(images) {}

  void startelement(const std::string& element, const CXMLAttributes& a) override {
    if (element == "image") {
      inimage = true;
      TScreenImage image;
      image.name = a.getstring("name", "");
      image.format = a.getstring("format", "");
      image.width = a.getint("width", 0);
      image.height = a.getint("height", 0);
      image.shape = a.getstring("shape", "full");
      image.inset = a.getfloat("inset", 0.12f);
      // Both margins fall back to the inset, which must be read before them: inset 0.2 with above
      // 0.05 gives 0.05 above and 0.2 below.
      image.above = a.getfloat("above", image.inset);
      image.below = a.getfloat("below", image.inset);
      const std::string label = "image \"" + image.name + "\"";
      if (image.name.empty()) fail("an image without a name");
      else if (!names.insert(image.name).second) fail(label + " is described twice");
      if (image.format != "dds" && image.format != "tga") fail(label + ": format must be dds or tga");
      if (image.width < 8 || image.height < 8 || image.width > 4096 || image.height > 4096)
        fail(label + ": width and height must lie between 8 and 4096");
      if (!shapes.count(image.shape)) fail(label + ": unknown shape \"" + image.shape + "\"");
      if (image.inset < 0 || image.inset > 0.4f) fail(label + ": inset must lie between 0 and 0.4");
      // An inset within its limit of 0.4 adds up to at most 0.8 when used on both sides, so only a
      // margin given by itself can break the 0.9 rule.
      if (image.above < 0 || image.below < 0 || image.above + image.below > 0.9f)
        fail(label + ": above and below must not be negative and leave a tenth of the height between them");
      colour(a, "top", &image.top, label);
      colour(a, "bottom", &image.bottom, label);
      colour(a, "edge", &image.edge, label);
      // Pushed even when faulty, so that its words still have an image to belong to and are
      // checked in the same run.
      images->push_back(image);
    } else if (element == "words") {
      if (!inimage || images->empty()) {
        fail("words outside an image");
        return;
      }
      const std::string label = "words of image \"" + images->back().name + "\"";
      inwords = true;
      current = TImageWords();
      current.size = a.getint("size", 32);
      current.y = a.getfloat("y", 0.5f);
      current.bold = a.getbool("bold", false);
      if (current.size < 6 || current.size > 512) fail(label + ": size must lie between 6 and 512");
      if (current.y < 0 || current.y > 1) fail(label + ": y must lie between 0 and 1");
      colour(a, "colour", &current.colour, label);
      colour(a, "outline", &current.outline, label);
    } else if (element != "images") {
      fail("unknown element <" + element + ">");
    }
  }

  void characters(const std::string& text) override {
    // Appends, so that text delivered in several pieces ends up joined.
    if (inwords) current.text += text;
  }

  void endelement(const std::string& element) override {
    if (element == "words" && inwords) {
      inwords = false;
      if (current.text.empty()) fail("empty words in image \"" + images->back().name + "\"");
      images->back().words.push_back(current);
    } else if (element == "image") {
      inimage = false;
    }
  }

  std::string faults;

 private:
  void fail(const std::string& what) { faults += path + ":" + std::to_string(line()) + ": " + what + "\n"; }
  void colour(const CXMLAttributes& a, const char* name, uint32_t* out, const std::string& label) {
    // An absent attribute keeps the default of the field, such as opaque black for "top".
    if (!a.count(name)) return;
    if (!parsecolour(a.getstring(name, ""), out))
      fail(label + ": " + name + " must be eight hexadecimal digits, AARRGGBB");
  }

  std::string path;
  std::vector<TScreenImage>* images;
  std::set<std::string> names;
  TImageWords current;
  bool inimage = false;
  bool inwords = false;
};

}  // namespace

bool readscreenimages(const std::string& path, std::vector<TScreenImage>* images, std::string* errors) {
  images->clear();
  ImageReader reader(path, images);
  bool parsed = reader.parsefile(path);
  // A parser that fails without a message of its own is reported as an unreadable file; faults
  // gathered before the failure are added in either case.
  if (!parsed) *errors += reader.error.empty() ? path + ": cannot be read\n" : reader.error;
  *errors += reader.faults;
  return parsed && reader.faults.empty();
}

bool drawscreenimage(const TScreenImage& d, ImageData* image, std::string* error) {
  ImagePainter painter(d.width, d.height);
  if (d.shape == "plaque") {
    painter.plaque(d.top, d.bottom, d.edge, d.above, d.below);
  } else if (d.shape == "arrow") {
    painter.arrow(d.top, d.bottom, d.edge);
  } else {
    painter.fill(d.top, d.bottom);
    if (d.edge) painter.frame(d.edge);
  }
  for (const TImageWords& w : d.words) {
    // A fraction of the height becomes a pixel row: y 0.5 in an image 256 high gives row 128, and
    // the cast drops any remainder.
    int centre = static_cast<int>(w.y * static_cast<float>(d.height));
    if (!painter.words(w.text, w.size, w.bold, centre, w.colour, w.outline, error)) {
      *error = "image \"" + d.name + "\": " + *error;
      return false;
    }
  }
  *image = painter.image();
  return true;
}

bool makescreenimages(const std::string& descriptions, const std::string& folder, COutputs* outputs,
                      std::string* errors) {
  std::vector<TScreenImage> images;
  if (!readscreenimages(descriptions, &images, errors)) return false;
  bool ok = true;
  for (const TScreenImage& d : images) {
    ImageData image;
    std::string error;
    if (!drawscreenimage(d, &image, &error)) {
      *errors += descriptions + ": " + error + "\n";
      ok = false;
      continue;
    }
    // A DDS holds its whole mip chain, which the game would otherwise make
    // each time the image is loaded; a TGA holds one level.
    if (d.format == "dds") buildmiplevels(&image);
    std::vector<uint8_t> bytes = d.format == "dds" ? encodedds(image) : encodetga(image, true);
    ImageData back;
    std::string why;
    const bool read = d.format == "dds" ? decodedds(bytes, &back, &why) : decodetga(bytes, &back, &why);
    // Only the largest level is compared with what was drawn; the smaller levels of a DDS are not.
    if (bytes.empty() || !read || back.levels.empty() || back.levels[0].bytes != image.levels[0].bytes) {
      *errors += descriptions + ": image \"" + d.name + "\" does not read back: " + why + "\n";
      ok = false;
      continue;
    }
    outputs->add(folder + "/" + d.name + "." + d.format, bytes);
  }
  return ok;
}

}  // namespace databuilder
