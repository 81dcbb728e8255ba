/*
 * Encodes mono float samples into WAV or MP3 bytes held in a string. The WAV is put together by
 * hand, header first and then the samples. The MP3 goes through libsndfile, which works on a
 * MemoryFile as if it were a file on disk, by way of five callbacks that share its bytes and its
 * position.
 */
#include "tools/soundencode.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>

namespace databuilder {

namespace {

// Writes the least significant byte first, as RIFF wants, whatever the machine's own byte order:
// 16 becomes the bytes 16, 0, 0, 0.
void put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

// libsndfile writes through these into a string, so that the builder can
// compare the bytes with the file already there.
struct MemoryFile {
  std::string bytes;
  sf_count_t position = 0;
};

sf_count_t memlength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t memseek(sf_count_t offset, int whence, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? memlength(user) : 0;
  f->position = std::max<sf_count_t>(0, base + offset);
  return f->position;
}

sf_count_t memread(void* data, sf_count_t count, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  // memseek allows a position past the end, where the difference would be negative; the clamp
  // makes such a read return 0 bytes.
  sf_count_t available = std::max<sf_count_t>(0, memlength(user) - f->position);
  sf_count_t n = std::min(count, available);
  std::memcpy(data, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

sf_count_t memwrite(const void* data, sf_count_t count, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  size_t end = static_cast<size_t>(f->position + count);
  // Grows only when the write passes the end, so going back to rewrite a header keeps the bytes
  // after it. A gap left by a seek past the end is filled with zeros.
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(&f->bytes[static_cast<size_t>(f->position)], data, static_cast<size_t>(count));
  f->position += count;
  return count;
}

sf_count_t memtell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

std::string encodewav8(const std::vector<float>& sound, int rate) {
  std::string out = "RIFF";
  // 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for
  // the head of the data chunk.
  put32(&out, static_cast<uint32_t>(36 + sound.size()));
  out += "WAVEfmt ";
  put32(&out, 16);
  put16(&out, 1);  // PCM
  put16(&out, 1);  // mono
  put32(&out, static_cast<uint32_t>(rate));
  put32(&out, static_cast<uint32_t>(rate));  // bytes per second
  put16(&out, 1);  // bytes per frame
  put16(&out, 8);  // bits per sample
  out += "data";
  put32(&out, static_cast<uint32_t>(sound.size()));
  for (float s : sound) {
    float v = std::clamp(s, -1.0f, 1.0f);
    // Unsigned 8-bit sound has its silence at 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255,
    // so a clamped value fits the byte.
    out.push_back(static_cast<char>(static_cast<uint8_t>(std::lround(128.0f + 127.0f * v))));
  }
  if (sound.size() % 2) out.push_back(0);  // chunks are padded to even lengths
  return out;
}

std::string encodemp3(const std::vector<float>& sound, int rate) {
  SF_VIRTUAL_IO io = {memlength, memseek, memread, memwrite, memtell};
  MemoryFile file;
  SF_INFO info = {};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!out) {
    std::cerr << "cannot encode MP3: " << sf_strerror(nullptr) << "\n";
    return {};
  }
  int mode = SF_BITRATE_MODE_CONSTANT;
  sf_command(out, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
  // libsndfile maps the compression level onto the bit rates of the layer:
  // 0.9 gives 56 kbit/s for 44.1 kHz mono, enough for these synthesised tones.
  double level = 0.9;
  sf_command(out, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  sf_count_t written = sf_write_float(out, sound.data(), static_cast<sf_count_t>(sound.size()));
  bool ok = written == static_cast<sf_count_t>(sound.size());
  if (!ok) std::cerr << "cannot encode MP3: " << sf_strerror(out) << "\n";
  // sf_close stands before the && so that the handle is closed even after a failed write. It must
  // also run before file.bytes is used, as closing lets the encoder write out what it still holds.
  ok = sf_close(out) == 0 && ok;
  return ok ? file.bytes : std::string();
}

}  // namespace databuilder
