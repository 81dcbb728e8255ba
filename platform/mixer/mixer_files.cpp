// Streams and samples: sound files decoded whole by SDL_mixer into chunks in the
// output's format (or the copy kept of an unchanged file), and the playback
// channels made of them.
#include <algorithm>
#include <sys/stat.h>

#include <cstdio>

#include "platform/mixer/mixer_decoded.h"
#include "platform/mixer/mixer_state.h"
#include "platform/win32.h"

using namespace audio;

namespace {

// The pointer is read as a path only when mem is false; sound data in memory need not be text.
std::string nameof(BOOL mem, const void* file) {
  if (mem) return "memory";
  return file ? static_cast<const char*>(file) : "";
}

// The bytes of an open file from offset: length of them, or all to the end.
bool readfile(FILE* f, QWORD offset, QWORD length, std::string* bytes) {
  // A failed seek skips the loop and ends in the error below.
  bool ok = std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
  char block[65536];
  // A length of 0 reads to the end of the file. A length of 100000 takes one block of 65536 bytes,
  // then one of 34464.
  while (ok && (length == 0 || bytes->size() < length)) {
    size_t want = sizeof block;
    if (length > 0) want = std::min<size_t>(want, static_cast<size_t>(length - bytes->size()));
    size_t got = std::fread(block, 1, want, f);
    bytes->append(block, got);
    // A short read is either the end of the file or an error, and ferror tells them apart: a file
    // that ends before length still succeeds with the bytes it had.
    if (got < want) break;
  }
  ok = ok && !std::ferror(f);
  if (!ok) return fail("the file cannot be read");
  return true;
}

// 8-bit resolution: the low byte of every 16-bit value goes.
void toeightbits(Mix_Chunk* chunk) {
  int16_t* values = reinterpret_cast<int16_t*>(chunk->abuf);
  // Clearing the low byte rounds down, so 0x1234 becomes 0x1200 and -1 becomes -256.
  for (Uint32 i = 0; i < chunk->alen / sizeof(int16_t); ++i)
    values[i] = static_cast<int16_t>(values[i] & ~0xFF);
}

// The 0 that fail returns is an int, which does not convert to a pointer, so functions that give a
// chunk refuse through here.
Mix_Chunk* refuse(const std::string& why) {
  fail(why);
  return nullptr;
}

Mix_Chunk* decode(const std::string& bytes, DWORD flags) {
  if (bytes.empty()) return refuse("there is no sound data");
  // SDL reads the bytes in place, so they must last through the load; the final 1 has SDL_mixer
  // close the reader, whether or not decoding works.
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return refuse(std::string("the sound cannot be decoded: ") + Mix_GetError());
  // Whole frames only; a chunk without one would make SDL_mixer loop on nothing.
  const Uint32 frame = static_cast<Uint32>(sizeof(int16_t) * mixer().outchannels);
  // In 16-bit stereo a frame is 4 bytes, so an alen of 4099 is cut to 4096.
  chunk->alen -= chunk->alen % frame;
  if (chunk->alen == 0) {
    Mix_FreeChunk(chunk);
    return refuse("the sound data holds no sound");
  }
  if (flags & BASS_SAMPLE_8BITS) toeightbits(chunk);
  return chunk;
}

// The decoded sound of sound data in memory, held for the caller.
Mix_Chunk* loadmemory(const void* file, QWORD offset, QWORD length, DWORD flags) {
  // For a file 0 means all to the end, but a bare pointer does not tell where its data ends.
  if (length == 0) return refuse("no length given for sound data in memory");
  Mix_Chunk* chunk =
      decode(std::string(static_cast<const char*>(file) + offset, static_cast<size_t>(length)), flags);
  // No source goes with this sound: memory has no path, size or time to compare at a later load.
  if (chunk) holdsound(chunk, nullptr);
  return chunk;
}

// The decoded sound of a file, held for the caller: the copy kept from an
// earlier load while the file is unchanged, else decoded now.
Mix_Chunk* loadfile(const char* file, QWORD offset, QWORD length, DWORD flags) {
  // The source names the path, the range read and the 8-bit choice, since the same file gives
  // other sound when one of these differs.
  SoundSource source;
  source.path = win32_path(file);
  source.offset = offset;
  source.length = length;
  source.eightbits = (flags & BASS_SAMPLE_8BITS) != 0;
  FILE* f = std::fopen(source.path.c_str(), "rb");
  if (!f) return refuse("the file cannot be opened");
  struct stat s {};
  // The open file is asked, not the path, so that size and time belong to the very file that is
  // read below.
  const bool known = fstat(fileno(f), &s) == 0 && S_ISREG(s.st_mode);
  if (known) {
    source.size = static_cast<int64_t>(s.st_size);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    source.modified = static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
    // A kept sound saves both the reading and the decoding.
    if (Mix_Chunk* kept = takekeptsound(source)) {
      std::fclose(f);
      return kept;
    }
  }
  std::string bytes;
  const bool read = readfile(f, offset, length, &bytes);
  // Closed before the result is looked at, so that a failed read does not leave the file open;
  // readfile has already set the error.
  std::fclose(f);
  if (!read) return nullptr;
  Mix_Chunk* chunk = decode(bytes, flags);
  // Only a regular file's size and time tell that it is unchanged.
  if (chunk) holdsound(chunk, known ? &source : nullptr);
  return chunk;
}

Mix_Chunk* loadchunk(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  // This comes before any decoding: outchannels starts at 0, and decode divides by a frame size
  // made from it.
  if (!mixer().open) return refuse("the output is not open");
  if (!file) return refuse("no file given");
  if (mem) return loadmemory(file, offset, length, flags);
  return loadfile(static_cast<const char*>(file), offset, length, flags);
}

// A playback channel of a chunk, on an SDL_mixer channel of its own.
DWORD addchannel(Mix_Chunk* chunk, DWORD sample, bool loop) {
  auto c = std::make_unique<Channel>();
  c->chunk = chunk;
  c->sample = sample;
  c->loop = loop;
  // Taken before the lock, because takemixchannel must be called without it, while newhandle below
  // needs it held.
  c->mixchannel = takemixchannel();
  // Bytes become frames: 176400 bytes of 16-bit stereo are 44100 frames, the unit in which
  // AudioVoice counts its position.
  c->voice.length = chunk->alen / (sizeof(int16_t) * mixer().outchannels);
  std::lock_guard<std::mutex> guard(mixer().lock);
  c->handle = newhandle();
  // Copied first, as c is empty once it has moved into the map.
  DWORD handle = c->handle;
  mixer().channels[handle] = std::move(c);
  return handle;
}

// Channels are made and freed on the main thread only.
bool mainthread() {
  if (!onaudiothread()) return true;
  return fail("streams and samples cannot be made or freed in a sync callback");
}

HSTREAM createstream(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  if (!mainthread()) return 0;
  Mix_Chunk* chunk = loadchunk(mem, file, offset, length, flags);
  if (!chunk) return 0;
  succeed();
  // Sample 0 marks the channel as a stream, which freestream checks.
  return addchannel(chunk, 0, (flags & BASS_SAMPLE_LOOP) != 0);
}

BOOL freestream(HSTREAM handle) {
  if (!mainthread()) return FALSE;
  std::unique_ptr<Channel> stream;
  {
    std::lock_guard<std::mutex> guard(mixer().lock);
    auto it = mixer().channels.find(handle);
    // A sample's channel is refused because its handle stays in the sample's list, and
    // longestplayed and freesample expect to find each listed channel in the map.
    if (it == mixer().channels.end() || it->second->sample != 0) return fail("not a stream");
    // Under the lock the channel only leaves the map; destroychannel runs after the block, since
    // it must be called with the lock free.
    stream = std::move(it->second);
    mixer().channels.erase(it);
  }
  destroychannel(std::move(stream));
  succeed();
  return TRUE;
}

HSAMPLE loadsample(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags) {
  if (!mainthread()) return 0;
  // With a max of 0 the sample would count as full before it had a channel to take over.
  if (max == 0) return fail("a sample needs room for at least one channel");
  // Loading calls SDL_mixer, so it is finished before the lock is taken.
  Mix_Chunk* chunk = loadchunk(mem, file, offset, length, flags);
  if (!chunk) return 0;
  std::lock_guard<std::mutex> guard(mixer().lock);
  HSAMPLE handle = newhandle();
  Sample& sample = mixer().samples[handle];
  sample.chunk = chunk;
  sample.max = max;
  sample.flags = flags;
  succeed();
  return handle;
}

// The channel of the sample played longest, which a new request takes over.
Channel* longestplayed(const Sample& sample) {
  // The caller holds the lock. Null comes back only for an empty list, and on a tie the channel
  // listed first wins.
  Channel* longest = nullptr;
  uint64_t furthest = 0;
  for (DWORD h : sample.channels) {
    Channel* c = findchannel(h);
    // Whole passes count too: with a length of 1000, 2 passes and position 300 make 2300 frames,
    // ahead of a channel at 900 in its first pass.
    uint64_t played = c->voice.position + c->voice.passes * c->voice.length;
    if (!longest || played > furthest) {
      longest = c;
      furthest = played;
    }
  }
  return longest;
}

HCHANNEL channelofsample(HSAMPLE handle, bool onlynew) {
  if (!mainthread()) return 0;
  Mix_Chunk* chunk = nullptr;
  bool loop = false;
  Channel* takenover = nullptr;
  {
    std::lock_guard<std::mutex> guard(mixer().lock);
    auto it = mixer().samples.find(handle);
    if (it == mixer().samples.end()) return fail("not a sample");
    const Sample& sample = it->second;
    chunk = sample.chunk;
    loop = (sample.flags & BASS_SAMPLE_LOOP) != 0;
    // A channel that is not started is handed out again, so two calls with no playback between
    // them can return the same handle.
    if (!onlynew)
      for (DWORD h : sample.channels)
        if (!findchannel(h)->started) {
          succeed();
          return h;
        }
    // With max 3 and three channels listed, a fourth request fails unless the sample has
    // BASS_SAMPLE_OVER_POS.
    if (sample.channels.size() >= sample.max) {
      if (!(sample.flags & BASS_SAMPLE_OVER_POS)) return fail("every channel of the sample is taken");
      takenover = longestplayed(sample);
    }
  }
  succeed();
  if (takenover) {
    // Halted without the lock, which the audio thread may be waiting for inside SDL's own. The
    // pointer stays valid meanwhile, as channels are deleted on this thread only.
    Mix_HaltChannel(takenover->mixchannel);
    std::lock_guard<std::mutex> guard(mixer().lock);
    takenover->state = ChannelState::Stopped;
    // The channel is idle again under its old handle; with position and passes at 0 it now counts
    // as the least played.
    takenover->started = false;
    takenover->voice.rewind();
    return takenover->handle;
  }
  // addchannel locks the mutex itself, and a std::mutex must not be locked twice by one thread, so
  // the lock is taken again only afterwards.
  HCHANNEL channel = addchannel(chunk, handle, loop);
  std::lock_guard<std::mutex> guard(mixer().lock);
  mixer().samples[handle].channels.push_back(channel);
  return channel;
}

BOOL freesample(HSAMPLE handle) {
  if (!mainthread()) return FALSE;
  Sample sample;
  std::vector<std::unique_ptr<Channel>> channels;
  {
    std::lock_guard<std::mutex> guard(mixer().lock);
    auto it = mixer().samples.find(handle);
    if (it == mixer().samples.end()) return fail("not a sample");
    // Copied before the erase, because the handle list and the chunk are still needed below.
    sample = it->second;
    mixer().samples.erase(it);
    for (DWORD h : sample.channels) {
      auto c = mixer().channels.find(h);
      // Ownership moves out of the map under the lock, and the channels are destroyed after it is
      // released.
      channels.push_back(std::move(c->second));
      mixer().channels.erase(c);
    }
  }
  for (auto& c : channels) destroychannel(std::move(c));
  // Every channel of it is halted: the audio thread no longer reads the chunk.
  releasesound(sample.chunk);
  succeed();
  return TRUE;
}

TAudioCall filecall(const char* function, BOOL mem, const void* file, DWORD flags) {
  TAudioCall call = callof(function);
  call.file = nameof(mem, file);
  call.flags = flags;
  return call;
}

}  // namespace

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  return recorded(filecall("BASS_StreamCreateFile", mem, file, flags),
                  createstream(mem, file, offset, length, flags));
}

BOOL BASS_StreamFree(HSTREAM handle) {
  return recorded(callof("BASS_StreamFree", handle), freestream(handle));
}

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max,
                        DWORD flags) {
  TAudioCall call = filecall("BASS_SampleLoad", mem, file, flags);
  call.max = max;
  return recorded(call, loadsample(mem, file, offset, length, max, flags));
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
  TAudioCall call = callof("BASS_SampleGetChannel", handle);
  // The record keeps the value as the caller gave it, while any nonzero value counts as true in
  // the call.
  call.option = onlynew;
  return recorded(call, channelofsample(handle, onlynew != FALSE));
}

BOOL BASS_SampleFree(HSAMPLE handle) {
  return recorded(callof("BASS_SampleFree", handle), freesample(handle));
}
