// Playing, pausing and stopping channels, their volume and its slides, and
// their end-of-stream syncs.
#include "platform/mixer/mixer_state.h"

using namespace audio;

namespace {

// Each BASS call here fills a call record and hands it to recorded along with the result of a
// helper that does the work. The helpers find the channel and change it under the mixer's lock,
// which the voice hook on the audio thread takes too. play and hold call SDL_mixer only after
// letting go of the lock; play carries its decision across that gap as a Start value, Nothing
// being a channel that already plays.
enum class Start { Nothing, FromTop, Resume };

BOOL play(DWORD handle, bool restart) {
  if (onaudiothread()) return fail("channels cannot be played from a sync callback");
  Channel* c = nullptr;
  Start start = Start::Nothing;
  {
    std::lock_guard<std::mutex> guard(mixer().lock);
    c = findchannel(handle);
    if (!c) return fail("not a stream or channel");
    // The voice hook clears started when an unlooped sound ends, so playing it again begins at the
    // top even without restart.
    if (restart || !c->started) {
      start = Start::FromTop;
    } else if (c->state != ChannelState::Playing) {
      // A paused or stopped channel goes on from where it stands.
      c->state = ChannelState::Playing;
      // The state is already Playing before Mix_Resume, since the voice hook pauses a started
      // channel in any other state.
      start = Start::Resume;
    }
  }
  // Only this thread deletes channels, so c stays valid without the lock.
  if (start == Start::FromTop) startplayback(c);
  if (start == Start::Resume) Mix_Resume(c->mixchannel);
  succeed();
  return TRUE;
}

// Pausing and stopping both hold the playback where it stands; only a paused
// channel counts as paused. Allowed on the audio thread (Mix_Pause does not
// change the mixer's lists of channels).
BOOL hold(DWORD handle, ChannelState state) {
  int mixchannel = -1;
  {
    std::lock_guard<std::mutex> guard(mixer().lock);
    Channel* c = findchannel(handle);
    if (!c) return fail("not a stream or channel");
    // Only a playing channel can be paused, while stopping is accepted in any state.
    if (state == ChannelState::Paused && c->state != ChannelState::Playing)
      return fail("the channel is not playing");
    c->state = state;
    if (c->started) mixchannel = c->mixchannel;
  }
  // A channel that was not started leaves -1 here, which Mix_Pause would take to mean every
  // channel.
  if (mixchannel >= 0) Mix_Pause(mixchannel);
  succeed();
  return TRUE;
}

BOOL setvolume(DWORD handle, DWORD attribute, float value, DWORD time, bool slide) {
  if (attribute != BASS_ATTRIB_VOL) return fail("only the volume attribute is known");
  std::lock_guard<std::mutex> guard(mixer().lock);
  Channel* c = findchannel(handle);
  if (!c) return fail("not a stream or channel");
  if (slide)
    c->voice.slidevolume(value, static_cast<uint64_t>(time) * mixer().rate / 1000);
  else
    c->voice.setvolume(value);
  succeed();
  return TRUE;
}

HSYNC addsync(DWORD handle, DWORD type, SYNCPROC* proc, void* user) {
  if (type != BASS_SYNC_END) return fail("only the end sync is known");
  if (!proc) return fail("no sync callback given");
  std::lock_guard<std::mutex> guard(mixer().lock);
  Channel* c = findchannel(handle);
  if (!c) return fail("not a stream or channel");
  Sync sync;
  sync.handle = newhandle();
  sync.proc = proc;
  sync.user = user;
  // Syncs add up; the voice hook calls them in this order at each end of the sound.
  c->syncs.push_back(sync);
  succeed();
  return sync.handle;
}

}  // namespace

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  TAudioCall call = callof("BASS_ChannelPlay", handle);
  call.option = restart;
  return recorded(call, play(handle, restart != FALSE));
}

BOOL BASS_ChannelPause(DWORD handle) {
  return recorded(callof("BASS_ChannelPause", handle), hold(handle, ChannelState::Paused));
}

BOOL BASS_ChannelStop(DWORD handle) {
  return recorded(callof("BASS_ChannelStop", handle), hold(handle, ChannelState::Stopped));
}

BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attribute, float value) {
  TAudioCall call = callof("BASS_ChannelSetAttribute", handle);
  call.flags = attribute;
  call.value = value;
  return recorded(call, setvolume(handle, attribute, value, 0, false));
}

BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attribute, float value, DWORD time) {
  TAudioCall call = callof("BASS_ChannelSlideAttribute", handle);
  call.flags = attribute;
  call.value = value;
  call.time = time;
  return recorded(call, setvolume(handle, attribute, value, time, true));
}

// The unnamed QWORD parameter is ignored, as the end sync needs no position.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC* proc, void* user) {
  TAudioCall call = callof("BASS_ChannelSetSync", handle);
  call.flags = type;
  return recorded(call, addsync(handle, type, proc, user));
}
