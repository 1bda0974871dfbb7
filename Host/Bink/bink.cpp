/*
 * Plays movies of plain RGB pictures and 16-bit sound, read whole into memory when they are
 * opened. BinkOpen checks the header, fills a Movie and hands out its public part, by which the
 * other calls find the Movie again. Pictures follow the clock: a frame is due at the movie's start
 * time plus its offset, so pausing, seeking and looping work by moving that start. The sound moves
 * on only as Host_BinkMix takes it; seeking and looping set its position anew. A caller waits with
 * BinkWait, draws with BinkDoFrame and steps with BinkNextFrame.
 */
#include "Host/Bink/bink.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Host/AX/Host_AudioSink.h"
#include "Host/DVD/dvd.h"
#include "Host/OS/OSTime.h"

namespace
{
constexpr u32 kuPictureBytes = 3; // R, G, B
constexpr u32 kuTexelBytes = 4;	  // R, G, B, 255
constexpr u32 kuUnitPhase = 0x10000;

struct Movie
{
	// The caller's handle points at this member and its m_pHost back at the Movie, so a Movie must
	// never be copied or moved while open.
	BINK m_xBink{};
	std::vector<u8> m_aucPictures; // every frame's pixels, as in the file
	std::vector<s16> m_asSound;	   // the sound, channels interleaved
	bool m_bPaused = false;
	OSTime m_iStart = 0;	// when frame 1 was due
	OSTime m_iPausedAt = 0; // while paused
	// 32,768 is full volume: MixMovie multiplies by it and shifts down by 15.
	s32 m_iVolume = 32768;
	u64 m_uSoundPhase = 0; // the sound's position, in its frames x 0x10000
	bool m_bCallerBuffers = false;
	// Where BinkDoFrame writes: the movie's own buffer, or the one the caller registered.
	BINKFRAMEBUFFERS m_xBuffers{};
	void* m_pOwnBuffer = nullptr;
};

std::vector<Movie*> s_apxMovies; // open, in the order opened
std::string s_xError;
BINKMEMALLOC s_pfnAlloc = nullptr;
BINKMEMFREE s_pfnFree = nullptr;
BINKAXMEMORY s_xAXMemory{};

u32 BigEndianWord(const u8* puc) { return u32(puc[0]) << 24 | u32(puc[1]) << 16 | u32(puc[2]) << 8 | puc[3]; }

Movie* Of(HBINK pxBink) { return pxBink ? static_cast<Movie*>(pxBink->m_pHost) : nullptr; }

// A paused movie's time stands still at the moment of the pause.
OSTime Now(const Movie& rxMovie) { return rxMovie.m_bPaused ? rxMovie.m_iPausedAt : OSGetTime(); }

// Ticks from frame 1 to frame uFrame.
OSTime TicksTo(const BINK& rxBink, u32 uFrame)
{
	// Multiplied out before the one division, so rounding does not add up over the frames; three
	// 32-bit factors need up to 96 bits. At a rate of 30,000 with divisor 1,001, frame 31 comes
	// 1.001 s after frame 1. uFrame counts from 1; 0 would wrap.
	const unsigned __int128 uTicks =
		(unsigned __int128)(uFrame - 1) * rxBink.FrameRateDiv * OS_TIMER_CLOCK / rxBink.FrameRate;
	return OSTime(uTicks);
}

// The place in the sound that belongs to a frame. At 30 pictures and 32,000 sound frames a second,
// frame 2 gives 69,905,066, which is sound frame 1,066 and two thirds.
u64 SoundPhaseAt(const BINK& rxBink, u32 uFrame)
{
	const unsigned __int128 uPhase =
		(unsigned __int128)(uFrame - 1) * rxBink.FrameRateDiv * rxBink.SoundRate * kuUnitPhase / rxBink.FrameRate;
	return u64(uPhase);
}

// Returns false so that a check can record its reason and leave in one statement.
bool Fail(const std::string& rxWhy)
{
	s_xError = rxWhy;
	return false;
}

// Checks the header against the bytes there are from the movie's start and fills the public fields.
bool ReadHeader(const u8* pucHeader, u64 uAvailable, BINK& rxBink)
{
	if (std::memcmp(pucHeader, "BIK", 3) != 0)
		return Fail("not a movie: it does not begin with BIK");
	if (pucHeader[3] != BINK_FILE_VERSION)
		return Fail("movie version " + std::to_string(pucHeader[3]) + " is not " + std::to_string(BINK_FILE_VERSION));
	// Eight big-endian words follow the three letters and the version byte, so they fill bytes 4
	// to 35.
	u32 au[8];
	for (int i = 0; i < 8; ++i)
		au[i] = BigEndianWord(pucHeader + 4 + 4 * i);
	rxBink.Width = au[0];
	rxBink.Height = au[1];
	rxBink.Frames = au[2];
	rxBink.FrameRate = au[3];
	rxBink.FrameRateDiv = au[4];
	rxBink.SoundRate = au[5];
	rxBink.SoundChannels = au[6];
	rxBink.SoundFrames = au[7];
	if (rxBink.FrameRate == 0 || rxBink.FrameRateDiv == 0)
		return Fail("its frame rate or divisor is 0");
	if (rxBink.SoundChannels == 0 || rxBink.SoundChannels > 2)
		return Fail("its channel count is " + std::to_string(rxBink.SoundChannels) + ", not 1 or 2");
	if (rxBink.SoundFrames != 0 && rxBink.SoundRate == 0)
		return Fail("it has sound at a rate of 0");
	if (rxBink.Frames == 0)
		return Fail("it has no frames");
	// Both may be 0: such a movie has only sound, and BinkDoFrame draws nothing for it.
	if ((rxBink.Width == 0) != (rxBink.Height == 0))
		return Fail("one of its width and height is 0");
	if (rxBink.Width > 0xFFFF || rxBink.Height > 0xFFFF)
		return Fail("its pictures are larger than 65535 pixels across");
	// The frame count is checked against what the file holds before the pictures' bytes are multiplied
	// out, so no size below wraps.
	const u64 uFrameBytes = u64(rxBink.Width) * rxBink.Height * kuPictureBytes;
	const u64 uBody = uAvailable < BINK_HEADER_BYTES ? 0 : uAvailable - BINK_HEADER_BYTES;
	// Dividing avoids a product that could wrap. A 640 x 480 picture takes 921,600 bytes, so a
	// body of 9,216,000 holds at most 10 frames. Without pictures there is nothing to divide by.
	if (uFrameBytes != 0 && rxBink.Frames > uBody / uFrameBytes)
		return Fail("its header asks for more picture bytes than the file's " + std::to_string(uAvailable));
	const u64 uPictureBytes = uFrameBytes * rxBink.Frames;
	const u64 uSoundBytes = u64(rxBink.SoundFrames) * rxBink.SoundChannels * 2;
	if (uPictureBytes + uSoundBytes > uBody)
		return Fail("its header asks for " + std::to_string(BINK_HEADER_BYTES + uPictureBytes + uSoundBytes) +
					" bytes, the file has " + std::to_string(uAvailable));
	// Fits 32 bits, as the sum is no more than what is left of a file whose length is a u32.
	rxBink.FileBytes = u32(BINK_HEADER_BYTES + uPictureBytes + uSoundBytes);
	rxBink.FrameNum = 1;
	return true;
}

// Reads the movie that starts at uOffset of the open file.
bool ReadMovie(DVDFileInfo& rxFile, u32 uOffset, Movie& rxMovie)
{
	const u32 uLength = DVDGetLength(&rxFile);
	// The offset is compared first, so the subtraction cannot wrap.
	if (uOffset > uLength || uLength - uOffset < BINK_HEADER_BYTES)
		return Fail("the file holds no movie header at byte " + std::to_string(uOffset));
	u8 aucHeader[BINK_HEADER_BYTES];
	if (DVDReadPrio(&rxFile, aucHeader, BINK_HEADER_BYTES, s32(uOffset), 2) != s32(BINK_HEADER_BYTES))
		return Fail("its header could not be read");
	if (!ReadHeader(aucHeader, uLength - uOffset, rxMovie.m_xBink))
		return false;
	const BINK& rxBink = rxMovie.m_xBink;
	// Only this movie's own bytes are read; whatever follows it in the file is left.
	std::vector<u8> aucBody(rxBink.FileBytes - BINK_HEADER_BYTES);
	if (!aucBody.empty() &&
		DVDReadPrio(&rxFile, aucBody.data(), s32(aucBody.size()), s32(uOffset + BINK_HEADER_BYTES), 2) != s32(aucBody.size()))
		return Fail("its frames could not be read");
	const size_t uPictureBytes = size_t(rxBink.Width) * rxBink.Height * kuPictureBytes * rxBink.Frames;
	rxMovie.m_aucPictures.assign(aucBody.begin(), aucBody.begin() + std::ptrdiff_t(uPictureBytes));
	rxMovie.m_asSound.resize(size_t(rxBink.SoundFrames) * rxBink.SoundChannels);
	// The sound lies after the last picture, high byte first: FF 38 becomes 0xFF38, that is -200.
	for (size_t i = 0; i < rxMovie.m_asSound.size(); ++i)
		rxMovie.m_asSound[i] = s16(u16(aucBody[uPictureBytes + 2 * i] << 8 | aucBody[uPictureBytes + 2 * i + 1]));
	return true;
}

void FreeOwnBuffer(Movie& rxMovie)
{
	if (!rxMovie.m_pOwnBuffer)
		return;
	// Memory goes back the way it came: to the caller's free function if one is set, else to
	// operator delete.
	if (s_pfnFree)
		s_pfnFree(rxMovie.m_pOwnBuffer);
	else
		::operator delete(rxMovie.m_pOwnBuffer);
	rxMovie.m_pOwnBuffer = nullptr;
}

// Sizes for rows without padding: 640 pixels make a pitch of 2,560 bytes. Buffer is not touched.
void FillBufferInfo(const BINK& rxBink, BINKFRAMEBUFFERS& rxBuffers)
{
	rxBuffers.Width = rxBink.Width;
	rxBuffers.Height = rxBink.Height;
	rxBuffers.Pitch = rxBink.Width * kuTexelBytes;
	rxBuffers.Bytes = rxBuffers.Pitch * rxBink.Height;
}

// A mono movie has only channel 0, so both sides read that one.
s32 SampleAt(const Movie& rxMovie, u32 uFrame, u32 uChannel)
{
	const u32 uChannels = rxMovie.m_xBink.SoundChannels;
	return rxMovie.m_asSound[size_t(uFrame) * uChannels + std::min(uChannel, uChannels - 1)];
}

void MixMovie(Movie& rxMovie, s32* piSums, u32 uFrames)
{
	const BINK& rxBink = rxMovie.m_xBink;
	// How far one output frame moves through the sound, in 16.16: a movie at 48,000 steps by
	// 98,304, or 1.5 of its frames.
	const u64 uStep = (u64(rxBink.SoundRate) << 16) / HOST_AUDIO_RATE;
	for (u32 i = 0; i < uFrames; ++i)
	{
		const u64 uFrame = rxMovie.m_uSoundPhase >> 16;
		// Past its end the sound adds nothing and its position stays put.
		if (uFrame >= rxBink.SoundFrames)
			return;
		const s64 iFraction = s64(rxMovie.m_uSoundPhase & 0xFFFF);
		// The last frame has no successor and is blended with itself.
		const u32 uNext = u32(std::min<u64>(uFrame + 1, rxBink.SoundFrames - 1));
		for (u32 uSide = 0; uSide < 2; ++uSide)
		{
			const s64 iFrom = SampleAt(rxMovie, u32(uFrame), uSide);
			// From 1,000 to 2,000 at fraction 0x4000 gives 1,250; a volume of 16,384 then adds
			// 625. The sums are added to, so several movies can sound together, and they are not
			// clamped here.
			const s64 iSample = iFrom + (((SampleAt(rxMovie, uNext, uSide) - iFrom) * iFraction) >> 16);
			piSums[2 * i + uSide] += s32((iSample * rxMovie.m_iVolume) >> 15);
		}
		rxMovie.m_uSoundPhase += uStep;
	}
}
} // namespace

s32 BinkOpenAX(void* pParam)
{
	if (pParam)
		s_xAXMemory = *static_cast<const BINKAXMEMORY*>(pParam);
	return 1;
}
s32 BinkSetSoundSystem(BINKSNDSYSOPEN pfnOpen, void* pParam) { return pfnOpen ? pfnOpen(pParam) : 0; }

// A movie's own buffer is allocated at opening and freed at closing by whatever is set at the
// time, so the pair must not change while such a movie is open.
void BinkSetMemory(BINKMEMALLOC pfnAlloc, BINKMEMFREE pfnFree)
{
	s_pfnAlloc = pfnAlloc;
	s_pfnFree = pfnFree;
}

void BinkSetSoundTrack(u32, const u32*) {}

HBINK BinkOpen(const char* szName, u32 uFlags)
{
	s_xError.clear();
	Movie* pxMovie = new Movie;
	bool bRead;
	if (uFlags & BINK_OPEN_FILE_HANDLE)
	{
		// With this flag szName is no name but a pointer to an open file, whose userData holds the
		// byte offset at which the movie starts. The file stays open and remains the caller's.
		DVDFileInfo* pxFile = reinterpret_cast<DVDFileInfo*>(const_cast<char*>(szName));
		bRead = pxFile ? ReadMovie(*pxFile, u32(reinterpret_cast<uintptr_t>(pxFile->userData)), *pxMovie)
					   : Fail("no open file was given");
	}
	else
	{
		DVDFileInfo xFile{};
		if (!szName || !DVDOpen(szName, &xFile))
			bRead = Fail(std::string("the file ") + (szName ? szName : "(none)") + " cannot be opened");
		else
		{
			bRead = ReadMovie(xFile, 0, *pxMovie);
			// The file can go at once, since the pictures and the sound are in memory by now.
			DVDClose(&xFile);
		}
	}
	// The reason stays in s_xError for BinkGetError until the next BinkOpen clears it.
	if (!bRead)
	{
		delete pxMovie;
		return nullptr;
	}
	pxMovie->m_xBink.m_pHost = pxMovie;
	pxMovie->m_bCallerBuffers = (uFlags & BINK_OPEN_NO_FRAME_BUFFERS) != 0;
	FillBufferInfo(pxMovie->m_xBink, pxMovie->m_xBuffers);
	if (!pxMovie->m_bCallerBuffers && pxMovie->m_xBuffers.Bytes)
	{
		pxMovie->m_pOwnBuffer = s_pfnAlloc ? s_pfnAlloc(pxMovie->m_xBuffers.Bytes) : ::operator new(pxMovie->m_xBuffers.Bytes);
		pxMovie->m_xBuffers.Buffer = pxMovie->m_pOwnBuffer;
	}
	// Taken after the reading, so the time spent loading does not make the first frames late.
	pxMovie->m_iStart = OSGetTime();
	s_apxMovies.push_back(pxMovie);
	return &pxMovie->m_xBink;
}

void BinkClose(HBINK pxBink)
{
	Movie* pxMovie = Of(pxBink);
	if (!pxMovie)
		return;
	// Off the list before it is deleted, or the next Host_BinkMix would read freed memory.
	s_apxMovies.erase(std::remove(s_apxMovies.begin(), s_apxMovies.end(), pxMovie), s_apxMovies.end());
	FreeOwnBuffer(*pxMovie);
	delete pxMovie;
}

const char* BinkGetError() { return s_xError.c_str(); }

s32 BinkPause(HBINK pxBink, s32 iPause)
{
	Movie* pxMovie = Of(pxBink);
	if (!pxMovie)
		return 0;
	const bool bPause = iPause != 0;
	// Only a change of state counts, so a second pause keeps the first one's time. Resuming moves
	// the start on by the length of the pause: started at 200, paused at 1,000 and resumed at
	// 1,600, the movie starts at 800 and is still 800 ticks in.
	if (bPause && !pxMovie->m_bPaused)
		pxMovie->m_iPausedAt = OSGetTime();
	else if (!bPause && pxMovie->m_bPaused)
		pxMovie->m_iStart += OSGetTime() - pxMovie->m_iPausedAt;
	pxMovie->m_bPaused = bPause;
	return iPause;
}

void BinkGoto(HBINK pxBink, u32 uFrame, s32)
{
	Movie* pxMovie = Of(pxBink);
	if (!pxMovie)
		return;
	BINK& rxBink = pxMovie->m_xBink;
	// Frame 0 is taken as 1, and a frame past the end as the last.
	rxBink.FrameNum = std::clamp<u32>(uFrame, 1, rxBink.Frames);
	// Makes the chosen frame due right now. While paused, that is the time of the pause, so
	// resuming later still shifts the start correctly.
	pxMovie->m_iStart = Now(*pxMovie) - TicksTo(rxBink, rxBink.FrameNum);
	pxMovie->m_uSoundPhase = SoundPhaseAt(rxBink, rxBink.FrameNum);
}

s32 BinkWait(HBINK pxBink)
{
	const Movie* pxMovie = Of(pxBink);
	if (!pxMovie || pxMovie->m_bPaused)
		return 1;
	// 1 means the current frame is not due yet. A paused movie gives 1 as well, which holds its
	// picture.
	return OSGetTime() < pxMovie->m_iStart + TicksTo(pxMovie->m_xBink, pxMovie->m_xBink.FrameNum) ? 1 : 0;
}

// Draws the current frame without moving on, so calling it again draws the same picture.
s32 BinkDoFrame(HBINK pxBink)
{
	Movie* pxMovie = Of(pxBink);
	if (!pxMovie)
		return 0;
	const BINK& rxBink = pxMovie->m_xBink;
	u8* pucOut = static_cast<u8*>(pxMovie->m_xBuffers.Buffer);
	if (!pucOut || rxBink.Width == 0)
		return 1;
	const u8* pucIn = pxMovie->m_aucPictures.data() + size_t(rxBink.FrameNum - 1) * rxBink.Width * rxBink.Height * kuPictureBytes;
	for (u32 y = 0; y < rxBink.Height; ++y)
	{
		// The file's rows lie close together, while the buffer's are Pitch bytes apart, which may
		// be more than the picture needs.
		u8* pucRow = pucOut + size_t(y) * pxMovie->m_xBuffers.Pitch;
		for (u32 x = 0; x < rxBink.Width; ++x, pucIn += kuPictureBytes)
		{
			pucRow[x * kuTexelBytes] = pucIn[0];
			pucRow[x * kuTexelBytes + 1] = pucIn[1];
			pucRow[x * kuTexelBytes + 2] = pucIn[2];
			pucRow[x * kuTexelBytes + 3] = 255;
		}
	}
	return 1;
}

s32 BinkShouldSkip(HBINK pxBink)
{
	const Movie* pxMovie = Of(pxBink);
	// The last frame is never skipped, as there is no later one to catch up with.
	if (!pxMovie || pxMovie->m_bPaused || pxMovie->m_xBink.FrameNum >= pxMovie->m_xBink.Frames)
		return 0;
	// Behind by a whole frame: the one after the current is already due.
	return OSGetTime() >= pxMovie->m_iStart + TicksTo(pxMovie->m_xBink, pxMovie->m_xBink.FrameNum + 1) ? 1 : 0;
}

void BinkNextFrame(HBINK pxBink)
{
	Movie* pxMovie = Of(pxBink);
	if (!pxMovie)
		return;
	BINK& rxBink = pxMovie->m_xBink;
	// Steps without looking at the clock; waiting is left to BinkWait. For the wrap below, frame
	// Frames + 1 stands for the end of the last frame, so that one is shown for its full time too.
	if (rxBink.FrameNum < rxBink.Frames)
	{
		++rxBink.FrameNum;
		return;
	}
	// From the last frame back to the first: the movie's time starts again a movie's length later.
	pxMovie->m_iStart += TicksTo(rxBink, rxBink.Frames + 1);
	rxBink.FrameNum = 1;
	// The sound starts over with the picture, even if it had not played out.
	pxMovie->m_uSoundPhase = 0;
}

void BinkSetVolume(HBINK pxBink, u32, s32 iVolume)
{
	// Negative volumes become silence; values above 32,768 amplify.
	if (Movie* pxMovie = Of(pxBink))
		pxMovie->m_iVolume = std::max(iVolume, 0);
}

void BinkGetFrameBuffersInfo(HBINK pxBink, BINKFRAMEBUFFERS* pxBuffers)
{
	// Tells the caller how much memory to provide; Buffer comes back empty, even if one is in use.
	const Movie* pxMovie = Of(pxBink);
	if (!pxMovie || !pxBuffers)
		return;
	*pxBuffers = BINKFRAMEBUFFERS{};
	FillBufferInfo(pxMovie->m_xBink, *pxBuffers);
}

void BinkRegisterFrameBuffers(HBINK pxBink, BINKFRAMEBUFFERS* pxBuffers)
{
	Movie* pxMovie = Of(pxBink);
	if (!pxMovie || !pxBuffers || !pxMovie->m_bCallerBuffers)
		return;
	// Smaller buffers are refused without an error and the earlier ones stay in use, since
	// BinkDoFrame writes full rows for the movie's full height. A larger pitch is fine.
	if (pxBuffers->Pitch < pxMovie->m_xBuffers.Pitch || pxBuffers->Height < pxMovie->m_xBuffers.Height)
		return;
	pxMovie->m_xBuffers.Pitch = pxBuffers->Pitch;
	// The memory stays the caller's and must last as long as frames are drawn into it.
	pxMovie->m_xBuffers.Buffer = pxBuffers->Buffer;
}

void Host_BinkMix(s32* piSums, u32 uFrames)
{
	// A paused movie adds nothing and keeps its place in the sound.
	for (Movie* pxMovie : s_apxMovies)
		if (!pxMovie->m_bPaused && pxMovie->m_xBink.SoundFrames)
			MixMovie(*pxMovie, piSums, uFrames);
}

bool Host_BinkSoundPlayedOut(HBINK pxBink)
{
	const Movie* pxMovie = Of(pxBink);
	// Compares whole sound frames, so a movie without sound has played out from the start, and so
	// has a null handle.
	return !pxMovie || (pxMovie->m_uSoundPhase >> 16) >= pxMovie->m_xBink.SoundFrames;
}

u32 Host_BinkOpenMovies() { return u32(s_apxMovies.size()); }

s32 Host_BinkGetVolume(HBINK pxBink)
{
	const Movie* pxMovie = Of(pxBink);
	return pxMovie ? pxMovie->m_iVolume : 0;
}

bool Host_BinkIsPaused(HBINK pxBink)
{
	const Movie* pxMovie = Of(pxBink);
	return pxMovie && pxMovie->m_bPaused;
}
