// The decoded sounds shared by streams and samples of the same file, and kept
// once let go within the most that was ever held at once.
#include "platform/mixer/mixer_decoded.h"

#include <map>
#include <tuple>

namespace audio {

namespace {

struct Decoded {
  int holds = 0;
  bool fromfile = false;
  SoundSource source;
  uint64_t released = 0;  // when the last hold went, for letting go oldest first
};

using Key = std::tuple<std::string, QWORD, QWORD, bool>;

struct Store {
  std::map<Mix_Chunk*, Decoded> chunks;   // every decoded chunk in memory
  std::map<Key, Mix_Chunk*> byfile;       // the present copy of each file's sound
  size_t held = 0;                        // bytes of chunks with holds
  size_t kept = 0;                        // bytes of chunks kept without one
  size_t peak = 0;                        // the most bytes held at once
  uint64_t clock = 0;
  int rate = 0, channels = 0;             // the output format of the chunks
};

Store& store() {
  static Store* instance = new Store;  // as the mixer's state, never destroyed
  return *instance;
}

Key keyof(const SoundSource& s) { return Key(s.path, s.offset, s.length, s.eightbits); }

void freechunk(Mix_Chunk* chunk) {
  Store& st = store();
  auto it = st.chunks.find(chunk);
  if (it->second.fromfile) {
    auto f = st.byfile.find(keyof(it->second.source));
    if (f != st.byfile.end() && f->second == chunk) st.byfile.erase(f);
  }
  st.chunks.erase(it);
  Mix_FreeChunk(chunk);
}

// Lets go of kept chunks, oldest first, until what is in memory is within the peak.
void trim() {
  Store& st = store();
  while (st.held + st.kept > st.peak && st.kept > 0) {
    Mix_Chunk* oldest = nullptr;
    uint64_t when = 0;
    for (auto& [chunk, d] : st.chunks)
      if (d.holds == 0 && (!oldest || d.released < when)) {
        oldest = chunk;
        when = d.released;
      }
    st.kept -= oldest->alen;
    freechunk(oldest);
  }
}

}  // namespace

Mix_Chunk* takekeptsound(const SoundSource& source) {
  Store& st = store();
  auto f = st.byfile.find(keyof(source));
  if (f == st.byfile.end()) return nullptr;
  Mix_Chunk* chunk = f->second;
  Decoded& d = st.chunks[chunk];
  if (d.source.size != source.size || d.source.modified != source.modified) {
    // The file changed: this copy serves no new load; it goes once nothing holds it.
    st.byfile.erase(f);
    if (d.holds == 0) {
      st.kept -= chunk->alen;
      freechunk(chunk);
    }
    return nullptr;
  }
  if (d.holds++ == 0) {
    st.kept -= chunk->alen;
    st.held += chunk->alen;
  }
  return chunk;
}

void holdsound(Mix_Chunk* chunk, const SoundSource* source) {
  Store& st = store();
  Decoded& d = st.chunks[chunk];
  d.holds = 1;
  if (source) {
    d.fromfile = true;
    d.source = *source;
    auto f = st.byfile.find(keyof(*source));
    if (f != st.byfile.end()) {
      // An older copy of a changed file: it stays for those that hold it.
      Mix_Chunk* old = f->second;
      st.byfile.erase(f);
      if (st.chunks[old].holds == 0) {
        st.kept -= old->alen;
        freechunk(old);
      }
    }
    st.byfile[keyof(*source)] = chunk;
  }
  st.held += chunk->alen;
  if (st.held > st.peak) st.peak = st.held;
  trim();
}

void releasesound(Mix_Chunk* chunk) {
  Store& st = store();
  auto it = st.chunks.find(chunk);
  if (it == st.chunks.end() || --it->second.holds > 0) return;
  st.held -= chunk->alen;
  auto f = it->second.fromfile ? st.byfile.find(keyof(it->second.source)) : st.byfile.end();
  if (f == st.byfile.end() || f->second != chunk) {
    freechunk(chunk);  // of memory, or an outdated copy of a changed file
    return;
  }
  it->second.released = ++st.clock;
  st.kept += chunk->alen;
}

void keepsoundsfor(int rate, int channels) {
  Store& st = store();
  if (rate == st.rate && channels == st.channels) return;
  st.rate = rate;
  st.channels = channels;
  std::vector<Mix_Chunk*> unheld;
  for (auto& [chunk, d] : st.chunks)
    if (d.holds == 0) unheld.push_back(chunk);
  for (Mix_Chunk* chunk : unheld) {
    st.kept -= chunk->alen;
    freechunk(chunk);
  }
  if (st.held == 0) st.peak = 0;  // with nothing held, the count starts again
}

size_t decodedbytes() { return store().held + store().kept; }
size_t peakheldbytes() { return store().peak; }

}  // namespace audio
