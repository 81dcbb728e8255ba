// The audio library as the game sees it: one output device, music streams read
// from files, effect samples with their playback channels, play, pause, stop,
// the volume attribute and its slides, and the end-of-stream callback.
// Backed by SDL2_mixer (platform/mixer).
//
// Handles are 32-bit numbers that are never given out twice in a process, so
// a handle kept after its object was freed only makes calls fail. Zero is
// never a valid handle: every call on it fails and does nothing.
#pragma once

#include <cstdint>

#include "platform/win32.h"

typedef uint64_t QWORD;
typedef DWORD HSTREAM;
typedef DWORD HSAMPLE;
typedef DWORD HCHANNEL;
typedef DWORD HSYNC;

// Load and play flags.
constexpr DWORD BASS_SAMPLE_8BITS = 0x1;         // keep the sound at 8-bit resolution
constexpr DWORD BASS_SAMPLE_LOOP = 0x4;          // loop for ever
constexpr DWORD BASS_SAMPLE_OVER_POS = 0x10000;  // at the channel limit, take over the one played longest

// Channel attributes.
constexpr DWORD BASS_ATTRIB_VOL = 1;  // volume, 0 (silent) to 1 (as recorded)

// Sync kinds.
constexpr DWORD BASS_SYNC_END = 1;  // the channel reached its end (each pass, when looping)

// A sync callback: runs on the audio thread, while the mix is being made. It
// may stop, pause and change the volume of channels; it may not play or free
// them (those calls fail there).
typedef void CALLBACK SYNCPROC(HSYNC handle, DWORD channel, DWORD data, void* user);

// Opens the output: device -1 or 1 is the system's default output, 0 the silent
// one. With no usable output the layer runs silent on SDL's dummy driver, which
// keeps time, so channels still play, slide and reach their ends. A second
// call while open fails and changes nothing.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND window, const void* clsid);
// Stops everything, frees every stream, sample and channel, closes the output.
// Fails harmlessly when not open.
BOOL BASS_Free();

// A stream from a file (mem FALSE: file is a path, Windows or slash style) or
// from memory (mem TRUE: file points at length bytes). Length 0 means to the
// end. WAV and MP3 are read. Returns 0 when the file cannot be read.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);

// A sample that up to max channels can play at once.
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max,
                        DWORD flags);
// A playback channel of the sample: a new one when onlynew is set, else an idle
// one when there is one. At the limit, BASS_SAMPLE_OVER_POS takes over the
// channel that has played longest; otherwise the call fails.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
// Stops and frees the sample and all its channels.
BOOL BASS_SampleFree(HSAMPLE handle);

// Plays a stream or channel: from the start when restart is set, else from where
// it stands (a paused or stopped channel continues; a playing one goes on).
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
// Stops the channel where it stands; it keeps its position.
BOOL BASS_ChannelStop(DWORD handle);
// Sets an attribute at once; a slide of it in progress ends.
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attribute, float value);
// Moves an attribute in a straight line from its present value to value over
// time milliseconds of the channel's playback.
BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attribute, float value, DWORD time);
// Calls proc whenever the event of the given kind happens on the channel.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);

// The layer's own addition: the reason why the last failed call of this thread
// failed, as text ("" after a call that succeeded).
const char* audio_lasterror();
