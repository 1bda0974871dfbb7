#pragma once
// The movie library (ours): plays our own movie files, frames of pictures with a sound track, through
// the calls the engine makes of a movie library.
//
// The file: the bytes "BIK" and a version byte (1); then eight big-endian 32-bit words: width and
// height in pixels (both 0 for a movie of sound only), frame count (at least 1), frame rate and its
// divisor (frames a second = rate / divisor), sound rate (frames of sound a second), channels (1 or 2)
// and sound frames; then each frame's pixels as rows of 8-bit R, G, B from the top; then the sound as
// 16-bit big-endian samples, channels interleaved. A file whose header disagrees with its length, or
// whose rate, divisor, channel count (or sound rate, when it has sound) is 0, is refused at open and
// BinkGetError says why.
//
// Frames are numbered from 1; going to frame 0 goes to frame 1. Frame n is due once the host clock
// (OSGetTime) reaches the time the movie started plus (n - 1) x divisor / rate seconds; a paused movie
// holds its frame and its time. An open movie starts at frame 1, running; the sound plays while it
// runs, at volume / 32768 (32768 at open), resampled to the output's 32,000 frames a second and mixed
// into the audio mixer's output beside the voices (Host_AXMixer.h); going to a frame moves the sound to
// that frame's time, and a movie's sound ends with its sound frames.
#include "Host/OS/OSTypes.h"

struct DVDFileInfo;

// BinkOpen's flags.
constexpr u32 BINK_OPEN_NO_FRAME_BUFFERS = 0x400; // the caller gives the frame buffers
constexpr u32 BINK_OPEN_SOUND_TRACK = 0x4000;	  // play the track chosen by BinkSetSoundTrack
constexpr u32 BINK_OPEN_FILE_HANDLE = 0x800000;	  // the name is an open DVDFileInfo*, the movie at its userData

constexpr u8 BINK_FILE_VERSION = 1;
constexpr u32 BINK_HEADER_BYTES = 36;

struct BINK
{
	u32 Width;
	u32 Height;
	u32 Frames;		  // frame count
	u32 FrameNum;	  // the current frame, 1 to Frames
	u32 FrameRate;	  // frames a second = FrameRate / FrameRateDiv
	u32 FrameRateDiv;
	u32 SoundRate;	  // ours: frames of sound a second
	u32 SoundChannels; // ours
	u32 SoundFrames;  // ours
	u32 FileBytes;	  // ours: the movie's bytes in its file
	void* m_pHost;	  // ours: the player's state
};
typedef BINK* HBINK;

// The decoded frame's pixels: one plane of Width x Height texels, 4 bytes each (R, G, B, 255), rows
// from the top, Pitch bytes apart. The caller allocates Buffer when the movie was opened with
// BINK_OPEN_NO_FRAME_BUFFERS and registers it; otherwise the library keeps its own.
struct BINKFRAMEBUFFERS
{
	u32 Width;
	u32 Height;
	u32 Pitch;
	u32 Bytes;	// of the plane
	void* Buffer;
};

typedef void* (*BINKMEMALLOC)(u32 uBytes);
typedef void (*BINKMEMFREE)(void* p);
typedef s32 (*BINKSNDSYSOPEN)(void* pParam);

// The audio output's memory pair, BinkOpenAX's parameter.
struct BINKAXMEMORY
{
	BINKMEMALLOC pfnAlloc;
	BINKMEMFREE pfnFree;
};

// The sound output the movies' sound tracks play through: the audio voices' mixer. pParam is a
// BINKAXMEMORY (the mixer here needs no sound memory of its own, so it is only kept).
s32 BinkOpenAX(void* pParam);
// Records the sound output; the movies' sound goes to the audio mixer whichever is chosen.
s32 BinkSetSoundSystem(BINKSNDSYSOPEN pfnOpen, void* pParam);
// The library's own allocations go through these (null: the host's).
void BinkSetMemory(BINKMEMALLOC pfnAlloc, BINKMEMFREE pfnFree);
// The sound tracks the next open plays (only track 0 exists).
void BinkSetSoundTrack(u32 uTrackCount, const u32* puTracks);

// Opens a movie by disc path, or (BINK_OPEN_FILE_HANDLE) from an open disc file at the offset in its
// userData: the movie or null, with BinkGetError saying why.
HBINK BinkOpen(const char* szName, u32 uFlags);
void BinkClose(HBINK pxBink);
// The last failure's text ("" when none).
const char* BinkGetError();

// Pauses (non-zero) or runs the movie.
s32 BinkPause(HBINK pxBink, s32 iPause);
// Goes to a frame (0 counts as 1; past the last, the last) and its sound.
void BinkGoto(HBINK pxBink, u32 uFrame, s32 iFlags);
// Non-zero while the current frame is not yet due (and always while paused).
s32 BinkWait(HBINK pxBink);
// Decodes the current frame into the frame buffer.
s32 BinkDoFrame(HBINK pxBink);
// Non-zero when the frame after the current one is due as well (the player is behind).
s32 BinkShouldSkip(HBINK pxBink);
// Moves on a frame, from the last to the first.
void BinkNextFrame(HBINK pxBink);
// The sound track's volume, 0 to 32768 (and above, louder).
void BinkSetVolume(HBINK pxBink, u32 uTrack, s32 iVolume);

void BinkGetFrameBuffersInfo(HBINK pxBink, BINKFRAMEBUFFERS* pxBuffers);
void BinkRegisterFrameBuffers(HBINK pxBink, BINKFRAMEBUFFERS* pxBuffers);

// Ours: the open movies' sound over the given output frames (interleaved left and right), added into
// the sums; the audio mixer calls it once per block.
void Host_BinkMix(s32* piSums, u32 uFrames);
// Ours: whether the movie's sound has been mixed to its last frame (true for a movie without sound):
// a player that holds the last picture until then lets the sound end as it was made.
bool Host_BinkSoundPlayedOut(HBINK pxBink);
// Ours (tests): the number of open movies, and a movie's sound-track volume and pause.
u32 Host_BinkOpenMovies();
s32 Host_BinkGetVolume(HBINK pxBink);
bool Host_BinkIsPaused(HBINK pxBink);
