// The movie player object: one movie of the host's movie library, opened by path or from a disc file
// at an offset, and the library's set-up.
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

#include <algorithm>
#include <cmath>

#include "Host/AX/ax.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"

bool Kelvo_Wii_Bink::s_bInitialised = false;

namespace
{
constexpr f32 kfFullVolume = 32768.0f;
constexpr s32 kiQuietestGroupVolume = 100;
constexpr u32 kuAlignment = 32;

void* AramMalloc(u32 uBytes) { return Kelvo_Wii_MEM2::Allocate(uBytes, true); }
void* Alloc32Align(u32 uBytes) { return Kelvo_Wii_MEM2::Allocate((uBytes + kuAlignment - 1) & ~(kuAlignment - 1), true); }
void Mem2Free(void* p) { Kelvo_Wii_MEM2::Free(p); }

s32 TrackVolume(f32 fVolume) { return s32(std::lround(kfFullVolume * fVolume)); }
} // namespace

void Kelvo_Wii_Bink::Initialise()
{
	if (s_bInitialised)
		return;
	s_bInitialised = true;
	AXSetCompressor(0);
	static BINKAXMEMORY s_xAramMemory = {AramMalloc, Mem2Free};
	BinkSetSoundSystem(BinkOpenAX, &s_xAramMemory);
	if (*BinkGetError())
		OSReport("Kelvo_Wii_Bink: %s\n", BinkGetError());
	BinkSetMemory(Alloc32Align, Mem2Free);
}

bool Kelvo_Wii_Bink::Create(const char* szPath)
{
	m_fVolume = 1.0f;
	m_pxBinkHandle = BinkOpen(szPath, 0);
	if (!m_pxBinkHandle)
	{
		Kelvo_LogLoadFault(szPath, 0, "stream not opened: %s", BinkGetError());
		return false;
	}
	BinkPause(m_pxBinkHandle, 1);
	m_fLength = f32(f64(m_pxBinkHandle->Frames) * m_pxBinkHandle->FrameRateDiv / m_pxBinkHandle->FrameRate);
	return true;
}

s32 Kelvo_Wii_Bink::CreateFromResource(const char* szFilename, u32 uOffset, u32 uSize)
{
	const s32 iEntry = szFilename ? DVDConvertPathToEntrynum(szFilename) : -1;
	if (iEntry < 0 || !DVDFastOpen(iEntry, &m_xFileInfo))
		return 0;
	m_bFileOpen = true;
	m_xFileInfo.userData = reinterpret_cast<void*>(uintptr_t(uOffset));
	m_pxBinkHandle = BinkOpen(reinterpret_cast<const char*>(&m_xFileInfo), BINK_OPEN_FILE_HANDLE);
	if (m_pxBinkHandle && m_pxBinkHandle->FileBytes > uSize)
	{
		Kelvo_LogLoadFault(szFilename, uOffset, "movie refused: longer than its %u bytes", uSize);
		Release();
		return 0;
	}
	if (!m_pxBinkHandle)
	{
		Kelvo_LogLoadFault(szFilename, uOffset, "movie not opened: %s", BinkGetError());
		Release();
		return 0;
	}
	BinkPause(m_pxBinkHandle, 1);
	return 1;
}

void Kelvo_Wii_Bink::Play(bool bLooping)
{
	if (!m_pxBinkHandle)
		return;
	BinkPause(m_pxBinkHandle, 0);
	m_bLooping = bLooping;
	m_bFinished = false;
	m_bAtLastFrame = false;
}

void Kelvo_Wii_Bink::Stop()
{
	if (!m_pxBinkHandle)
		return;
	BinkPause(m_pxBinkHandle, 1);
	BinkGoto(m_pxBinkHandle, 0, 0);
	m_bAtLastFrame = false;
}

void Kelvo_Wii_Bink::Release()
{
	if (m_pxBinkHandle)
		BinkClose(m_pxBinkHandle);
	m_pxBinkHandle = nullptr;
	m_bAtLastFrame = false;
	if (m_bFileOpen)
		DVDClose(&m_xFileInfo);
	m_bFileOpen = false;
}

void Kelvo_Wii_Bink::Pause()
{
	if (m_pxBinkHandle)
		BinkPause(m_pxBinkHandle, 1);
}

void Kelvo_Wii_Bink::Resume()
{
	if (m_pxBinkHandle)
		BinkPause(m_pxBinkHandle, 0);
}

void Kelvo_Wii_Bink::SetVolume(f32 fVolume)
{
	if (m_pxBinkHandle)
		BinkSetVolume(m_pxBinkHandle, 0, TrackVolume(fVolume));
}

void Kelvo_Wii_Bink::UpdateVolume()
{
	if (!m_pxBinkHandle)
		return;
	const f32 fGroup = Kelvo_Sound_System::GetSoundGroupVolume(m_eSoundGroup);
	BinkSetVolume(m_pxBinkHandle, 0, std::max(TrackVolume(fGroup * m_fVolume), kiQuietestGroupVolume));
}

bool Kelvo_Wii_Bink::SoundPlayedOut(HBINK pxBink, OSTime iLastShownAt)
{
	if (Host_BinkSoundPlayedOut(pxBink))
		return true;
	// The sound's time left when the last picture fell due, and one mixer block (a 60th) more.
	const OSTime iSoundEnd = OSTime(u64(pxBink->SoundFrames) * OS_TIMER_CLOCK / pxBink->SoundRate);
	const OSTime iLastDue = OSTime(u64(pxBink->Frames - 1) * pxBink->FrameRateDiv * OS_TIMER_CLOCK / pxBink->FrameRate);
	return OSGetTime() - iLastShownAt > std::max<OSTime>(iSoundEnd - iLastDue, 0) + OS_TIMER_CLOCK / 60;
}

// The sound runs a frame's time past the moment the last picture falls due: a movie that does not loop
// ends once its sound has been mixed to its last sample, where pausing at the last picture cut it
// off mid-wave (a click at the end of every stream that does not loop).
void Kelvo_Wii_Bink::Update()
{
	if (!m_pxBinkHandle)
		return;
	if (m_bAtLastFrame)
	{
		if (SoundPlayedOut(m_pxBinkHandle, m_iLastFrameAt))
			Finish();
		return;
	}
	if (BinkWait(m_pxBinkHandle))
		return;
	BinkDoFrame(m_pxBinkHandle);
	if (!m_bLooping && m_pxBinkHandle->FrameNum == m_pxBinkHandle->Frames)
	{
		m_bAtLastFrame = true;
		m_iLastFrameAt = OSGetTime();
		if (Host_BinkSoundPlayedOut(m_pxBinkHandle))
			Finish();
	}
	else
		BinkNextFrame(m_pxBinkHandle);
}

void Kelvo_Wii_Bink::Finish()
{
	m_bAtLastFrame = false;
	m_bFinished = true;
	BinkPause(m_pxBinkHandle, 1);
	BinkGoto(m_pxBinkHandle, 0, 0);
}

f32 Kelvo_Wii_Bink::GetPosition() const
{
	if (!m_pxBinkHandle)
		return 0.0f;
	return m_fLength * f32(m_pxBinkHandle->FrameNum) / f32(m_pxBinkHandle->Frames);
}
