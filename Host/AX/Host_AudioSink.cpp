#include "Host/AX/Host_AudioSink.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Host/OS/OSTime.h"

namespace
{
constexpr u32 kuHeaderBytes = 44;
constexpr u32 kuMostDataBytes = 0xFFFFFFFFu - (kuHeaderBytes - 8); // the RIFF size must fit 32 bits
constexpr u32 kuFramesPerWrite = 1024;
// WAV samples are little-endian, as this host's are: they are written as they lie in memory.
static_assert(std::endian::native == std::endian::little);

struct AudioSink
{
	bool m_bStarted = false;
	OSTime m_iStart = 0;
	u64 m_uFramesRun = 0;
	int m_iFile = -1;
	u32 m_uDataBytes = 0;
	Host_AudioSource m_pfnSource = nullptr;
	Host_AudioOutput m_pfnDevice = nullptr;
};
AudioSink s_xSink;

// Frames of sound due after iElapsed ticks: ticks x 32,000 / 60,750,000 = ticks x 64 / 121,500, in two
// parts so that the product never overflows.
u64 FramesDue(OSTime iElapsed)
{
	if (iElapsed <= 0)
		return 0;
	const u64 uTicks = u64(iElapsed);
	return uTicks / 121500 * 64 + uTicks % 121500 * 64 / 121500;
}

void PutU16(u8* puc, u32 u)
{
	puc[0] = u8(u);
	puc[1] = u8(u >> 8);
}

void PutU32(u8* puc, u32 u)
{
	PutU16(puc, u & 0xFFFF);
	PutU16(puc + 2, u >> 16);
}

bool WriteAll(int iFile, const u8* puc, size_t uBytes, off_t iAt)
{
	while (uBytes)
	{
		const ssize_t iDone = pwrite(iFile, puc, uBytes, iAt);
		if (iDone < 0 && errno == EINTR)
			continue;
		if (iDone <= 0)
			return false;
		puc += iDone;
		uBytes -= size_t(iDone);
		iAt += iDone;
	}
	return true;
}

// The canonical 44-byte header of 16-bit PCM, little-endian, for uDataBytes of samples.
void MakeHeader(u8 (&aucHeader)[kuHeaderBytes], u32 uDataBytes)
{
	std::memcpy(aucHeader, "RIFF", 4);
	PutU32(aucHeader + 4, kuHeaderBytes - 8 + uDataBytes);
	std::memcpy(aucHeader + 8, "WAVEfmt ", 8);
	PutU32(aucHeader + 16, 16);
	PutU16(aucHeader + 20, 1); // PCM
	PutU16(aucHeader + 22, HOST_AUDIO_CHANNELS);
	PutU32(aucHeader + 24, HOST_AUDIO_RATE);
	PutU32(aucHeader + 28, HOST_AUDIO_RATE * HOST_AUDIO_FRAME_BYTES);
	PutU16(aucHeader + 32, HOST_AUDIO_FRAME_BYTES);
	PutU16(aucHeader + 34, 16);
	std::memcpy(aucHeader + 36, "data", 4);
	PutU32(aucHeader + 40, uDataBytes);
}

bool WriteHeader(int iFile, u32 uDataBytes)
{
	u8 aucHeader[kuHeaderBytes];
	MakeHeader(aucHeader, uDataBytes);
	return WriteAll(iFile, aucHeader, sizeof(aucHeader), 0);
}

// The file is given up at its first failure: one line, and the sound is dropped from then on.
void GiveUp(const char* szWhy)
{
	OSReport("--audio-out: cannot write %s (%s); the sound is not written\n", Host_GetOptions().m_szAudioOut, szWhy);
	close(s_xSink.m_iFile);
	s_xSink.m_iFile = -1;
}

// A program started over by a restart carries on the file the run's earlier starts wrote, after the
// samples its header counts; a file that is not such a WAV is written anew.
bool Continue(const char* szPath)
{
	if (Host_GetOptions().m_uRunFramesBefore == 0)
		return false;
	s_xSink.m_iFile = open(szPath, O_RDWR | O_CLOEXEC);
	if (s_xSink.m_iFile < 0)
		return false;
	u8 aucHeader[kuHeaderBytes];
	u8 aucExpected[kuHeaderBytes];
	const off_t iLength = lseek(s_xSink.m_iFile, 0, SEEK_END);
	if (pread(s_xSink.m_iFile, aucHeader, sizeof(aucHeader), 0) == ssize_t(sizeof(aucHeader)) && iLength >= 0)
	{
		const u32 uDataBytes = u32(aucHeader[40]) | u32(aucHeader[41]) << 8 | u32(aucHeader[42]) << 16 | u32(aucHeader[43]) << 24;
		MakeHeader(aucExpected, uDataBytes);
		if (std::memcmp(aucHeader, aucExpected, sizeof(aucHeader)) == 0 && u64(uDataBytes) + kuHeaderBytes <= u64(iLength) &&
			uDataBytes % HOST_AUDIO_FRAME_BYTES == 0)
		{
			s_xSink.m_uDataBytes = uDataBytes;
			return true;
		}
	}
	close(s_xSink.m_iFile);
	s_xSink.m_iFile = -1;
	return false;
}

void Start(OSTime iTime)
{
	s_xSink.m_bStarted = true;
	s_xSink.m_iStart = iTime;
	const char* szPath = Host_GetOptions().m_szAudioOut;
	if (!szPath || Continue(szPath))
		return;
	s_xSink.m_iFile = open(szPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (s_xSink.m_iFile < 0)
		OSReport("--audio-out: cannot write %s (%s); the sound is not written\n", szPath, std::strerror(errno));
	else if (!WriteHeader(s_xSink.m_iFile, 0))
		GiveUp(std::strerror(errno));
}

void WriteFrames(const s16* psSamples, u32 uFrames)
{
	const u32 uBytes = uFrames * HOST_AUDIO_FRAME_BYTES;
	if (uBytes > kuMostDataBytes - s_xSink.m_uDataBytes)
		return GiveUp("a WAV file holds at most 4 GB");
	if (!WriteAll(s_xSink.m_iFile, reinterpret_cast<const u8*>(psSamples), uBytes, kuHeaderBytes + s_xSink.m_uDataBytes))
		return GiveUp(std::strerror(errno));
	s_xSink.m_uDataBytes += uBytes;
	if (!WriteHeader(s_xSink.m_iFile, s_xSink.m_uDataBytes))
		GiveUp(std::strerror(errno));
}

// In virtual time every main-loop frame is 1/60 s of sound: a run of N frames holds N/60 s, in step with
// the frames it shows. The retraces that start-up and a level's loading page wait for between frames
// move the clock on but add no sound. In real time the sound follows the host clock.
void FrameEndHook(bool)
{
	Host_AudioRunTo(Host_TimeIsVirtual() ? OSTime(Host_TimeFramesCompleted() + 1) * HOST_TICKS_PER_FRAME : OSGetTime());
}

// The file is made as the program starts, its sound counted from the clock's start (both clocks start
// at 0 with the program); the frame ends carry it on.
[[maybe_unused]] const bool s_bStarted = (Host_AddFrameEndHook(FrameEndHook), Start(0), true);
} // namespace

Host_AudioSource Host_AudioSetSource(Host_AudioSource pfnSource)
{
	const Host_AudioSource pfnOld = s_xSink.m_pfnSource;
	s_xSink.m_pfnSource = pfnSource;
	return pfnOld;
}

void Host_AudioSetDevice(Host_AudioOutput pfnDevice) { s_xSink.m_pfnDevice = pfnDevice; }

void Host_AudioRunTo(OSTime iTime)
{
	if (!s_xSink.m_bStarted)
		Start(iTime);
	const u64 uDue = FramesDue(iTime - s_xSink.m_iStart);
	s16 asSamples[kuFramesPerWrite * HOST_AUDIO_CHANNELS];
	while (s_xSink.m_uFramesRun < uDue)
	{
		const u32 uFrames = u32(std::min<u64>(uDue - s_xSink.m_uFramesRun, kuFramesPerWrite));
		if (s_xSink.m_pfnSource)
			s_xSink.m_pfnSource(asSamples, uFrames);
		else
			std::memset(asSamples, 0, uFrames * HOST_AUDIO_FRAME_BYTES);
		if (s_xSink.m_iFile >= 0)
			WriteFrames(asSamples, uFrames);
		if (s_xSink.m_pfnDevice)
			s_xSink.m_pfnDevice(asSamples, uFrames);
		s_xSink.m_uFramesRun += uFrames;
	}
}

u64 Host_AudioFramesRun() { return s_xSink.m_uFramesRun; }

void Host_AudioSinkReset()
{
	if (s_xSink.m_iFile >= 0)
		close(s_xSink.m_iFile);
	const Host_AudioSource pfnSource = s_xSink.m_pfnSource;
	const Host_AudioOutput pfnDevice = s_xSink.m_pfnDevice;
	s_xSink = AudioSink{};
	s_xSink.m_pfnSource = pfnSource;
	s_xSink.m_pfnDevice = pfnDevice;
}
