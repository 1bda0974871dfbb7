/*
 * Routes each stream call to one of a small array of Kelvo_Wii_Bink players, allocated by
 * Initialise and freed by Shutdown. Slot() turns a slot number into its player, or null when the
 * number is out of range or the array does not exist, so calls by slot then do nothing or answer
 * false or 0. Create builds the movie's path and opens it, and the playback calls then act on that
 * player.
 */
#include "Kelvo/Wii/Sound/Kelvo_Wii_StreamSound.h"

#include <cstring>

#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Kelvo/Wii/FileAccess/Kelvo_PlatformFileAccessUtils.h"

Kelvo_Wii_Bink* Kelvo_Wii_StreamSound::s_axStreamingSounds = nullptr;

namespace
{
Kelvo_Wii_Bink* Slot(s32 iSlot)
{
	return Kelvo_Wii_StreamSound::s_axStreamingSounds && iSlot >= 0 && iSlot < Kelvo_Wii_StreamSound::kiNumStreams
			   ? &Kelvo_Wii_StreamSound::s_axStreamingSounds[iSlot]
			   : nullptr;
}
} // namespace

void Kelvo_Wii_StreamSound::Initialise()
{
	if (!s_axStreamingSounds)
		s_axStreamingSounds = new Kelvo_Wii_Bink[kiNumStreams];
}

void Kelvo_Wii_StreamSound::Shutdown()
{
	if (!s_axStreamingSounds)
		return;
	// Each movie is released before its player is deleted. Clearing the pointer afterwards makes
	// Slot() answer null and lets Initialise allocate again.
	for (s32 i = 0; i < kiNumStreams; ++i)
		s_axStreamingSounds[i].Release();
	delete[] s_axStreamingSounds;
	s_axStreamingSounds = nullptr;
}

bool Kelvo_Wii_StreamSound::MakePath(const char* szFilename, char* szPath)
{
	const size_t uLength = szFilename ? std::strlen(szFilename) : 0;
	const char* szDot = szFilename ? std::strrchr(szFilename, '.') : nullptr;
	// For "Music\Theme.wav" the stem is 11 characters, so 16 bytes are needed and the result is
	// "Music/Theme.bik". The longest stem that fits is 251.
	const size_t uStem = szDot ? size_t(szDot - szFilename) : uLength;
	if (uStem + 5 > kuMaxPathBytes) // ".bik" and the end
		return false;
	std::memcpy(szPath, szFilename, uStem);
	std::memcpy(szPath + uStem, ".bik", 5);
	for (char* pc = szPath; *pc; ++pc)
		if (*pc == '\\')
			*pc = '/';
	return true;
}

bool Kelvo_Wii_StreamSound::Create(s32 iSlot, const char* szFilename, SoundGroup eGroup)
{
	Kelvo_Wii_Bink* pxSlot = Slot(iSlot);
	char szPath[kuMaxPathBytes];
	if (!pxSlot || !MakePath(szFilename, szPath))
		return false;
	// Set first so that the group is already in place while the movie opens; it stays set when the
	// open fails.
	pxSlot->m_eSoundGroup = eGroup;
	return pxSlot->Create(szPath);
}

void Kelvo_Wii_StreamSound::Play(s32 iSlot, bool bLooping)
{
	if (Kelvo_Wii_Bink* pxSlot = Slot(iSlot))
		pxSlot->Play(bLooping);
}

void Kelvo_Wii_StreamSound::Stop(s32 iSlot)
{
	if (Kelvo_Wii_Bink* pxSlot = Slot(iSlot))
		pxSlot->Stop();
}

void Kelvo_Wii_StreamSound::Release(s32 iSlot)
{
	if (Kelvo_Wii_Bink* pxSlot = Slot(iSlot))
		pxSlot->Release();
}

void Kelvo_Wii_StreamSound::Pause(s32 iSlot)
{
	if (Kelvo_Wii_Bink* pxSlot = Slot(iSlot))
		pxSlot->Pause();
}

void Kelvo_Wii_StreamSound::Resume(s32 iSlot)
{
	if (Kelvo_Wii_Bink* pxSlot = Slot(iSlot))
		pxSlot->Resume();
}

void Kelvo_Wii_StreamSound::SetVolume(s32 iSlot, f32 fVolume)
{
	if (Kelvo_Wii_Bink* pxSlot = Slot(iSlot))
		pxSlot->SetVolume(fVolume);
}

f32 Kelvo_Wii_StreamSound::GetLength(s32 iSlot)
{
	const Kelvo_Wii_Bink* pxSlot = Slot(iSlot);
	return pxSlot ? pxSlot->GetLength() : 0.0f;
}

f32 Kelvo_Wii_StreamSound::GetPosition(s32 iSlot)
{
	const Kelvo_Wii_Bink* pxSlot = Slot(iSlot);
	return pxSlot ? pxSlot->GetPosition() : 0.0f;
}

bool Kelvo_Wii_StreamSound::IsFinished(s32 iSlot)
{
	const Kelvo_Wii_Bink* pxSlot = Slot(iSlot);
	return pxSlot && pxSlot->IsFinished();
}

void Kelvo_Wii_StreamSound::Update()
{
	// Runs once per update, whether or not the slots exist.
	Kelvo_PlatformFileAccessUtils::CheckDiscStatus(nullptr);
	for (s32 i = 0; s_axStreamingSounds && i < kiNumStreams; ++i)
		s_axStreamingSounds[i].Update();
}

void Kelvo_Wii_StreamSound::UpdateVolume()
{
	for (s32 i = 0; s_axStreamingSounds && i < kiNumStreams; ++i)
		s_axStreamingSounds[i].UpdateVolume();
}
