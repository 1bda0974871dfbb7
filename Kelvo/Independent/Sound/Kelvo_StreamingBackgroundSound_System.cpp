/*
 * Plays up to two looping ambience streams, chosen by the camera's position from a set of zones
 * and a default sound. Update searches again when the camera leaves an active zone's outer box or
 * the retest timer runs out; the search gathers candidates in g_axFoundSound, frees slots no
 * longer wanted and gives the rest to PlaySound. Slots are matched by file name hash, so a stream
 * plays on across zones that share a file. Update then sets each stream's volume from SlotVolume.
 * Music can take a stream away or start a fade-out through NotifyMusicStarting.
 */
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

typedef Kelvo_StreamingBackgroundSound_System SBS;

Kelvo_StreamingBackgroundSound* SBS::s_pxSounds = nullptr;
s32 SBS::s_iNumberOfSounds = 0;
Kelvo_DefaultStreamingBackgroundSound SBS::s_xDefaultSound;
Kelvo_AABB_Tree* SBS::s_pxVolumeTree = nullptr;
u32 SBS::s_uFlags = 0;
bool SBS::s_bFadeOut = false;
f32 SBS::s_fFadeTimer = 0.0f;
f32 SBS::s_fRetestTimer = 0.0f;
Kelvo_Vector_3 SBS::g_xTestPosition(0.0f, 0.0f, 0.0f);
SBS::ActiveBackgroundSound SBS::g_axActiveSound[2];
SBS::FoundBackgroundSound SBS::g_axFoundSound[2];

void SBS::FreeSlot(ActiveBackgroundSound& rxSlot)
{
	// An occupied slot may have no stream, as with a silent zone, so the index and not the handle
	// tells whether a slot is free.
	if (rxSlot.m_iSoundHandle != -1)
	{
		Kelvo_Sound_System::StopStreamingSound(rxSlot.m_iSoundHandle);
		Kelvo_Sound_System::ReleaseStreamingSound(rxSlot.m_iSoundHandle);
		rxSlot.m_iSoundHandle = -1;
	}
	rxSlot.m_iIndex = -1;
	rxSlot.m_uFilenameHash = 0;
}

void SBS::FreeSlots()
{
	for (ActiveBackgroundSound& rxSlot : g_axActiveSound)
		FreeSlot(rxSlot);
}

void SBS::StopAll()
{
	// The zones and the default sound are kept, so a later Update can start the ambience again
	// once the retest timer runs out.
	FreeSlots();
	s_bFadeOut = false;
	s_fFadeTimer = 0.0f;
}

void SBS::Initialise()
{
	s_xDefaultSound = Kelvo_DefaultStreamingBackgroundSound{};
	// Overwrites the handles without stopping their streams, so Reset frees the slots beforehand.
	for (ActiveBackgroundSound& rxSlot : g_axActiveSound)
		rxSlot = ActiveBackgroundSound{};
	s_uFlags = 0;
	s_bFadeOut = false;
	s_fFadeTimer = 0.0f;
	s_fRetestTimer = 0.0f;
}

void SBS::SetZones(Kelvo_StreamingBackgroundSound* pxSounds, s32 iSounds, Kelvo_AABB_Tree* pxTree)
{
	// The system owns the array and the tree and deletes them itself, so they must come from new[]
	// and new. The ones already held are deleted first and must not be passed in again.
	FreeZones();
	s_pxSounds = pxSounds;
	s_iNumberOfSounds = iSounds;
	s_pxVolumeTree = pxTree;
}

void SBS::FreeZones()
{
	delete[] s_pxSounds;
	s_pxSounds = nullptr;
	s_iNumberOfSounds = 0;
	delete s_pxVolumeTree;
	s_pxVolumeTree = nullptr;
}

void SBS::Reset()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_STREAMING_BACKGROUND_SOUND);
	FreeSlots();
	FreeZones();
	Initialise();
	Kelvo_ResourceAllocator::PopResource();
}

void SBS::Shutdown()
{
	FreeSlots();
	FreeZones();
}

u32 SBS::FileHash(s32 iIndex)
{
	// The default sound has an index of its own that is not a place in the array. An index out of
	// range gives 0, the same hash that marks a silent zone.
	if (iIndex == kiDefaultIndex)
		return s_xDefaultSound.m_uFilenameHash;
	return iIndex >= 0 && iIndex < s_iNumberOfSounds ? s_pxSounds[iIndex].m_uFilenameHash : 0;
}

void SBS::Offer(u32 uZone)
{
	if (uZone >= u32(s_iNumberOfSounds))
		return;
	const Kelvo_StreamingBackgroundSound& rxZone = s_pxSounds[uZone];
	const f32 fWeight = rxZone.GetVolumeWeighting(g_xTestPosition);
	if (fWeight <= 0.0f)
		return;
	for (FoundBackgroundSound& rxFound : g_axFoundSound)
	{
		// One entry per file: a second zone with the same file can only raise the weight and take
		// over the index, so a file never fills both places.
		if (rxFound.m_iIndex != -1 && rxFound.m_uFilenameHash == rxZone.m_uFilenameHash)
		{
			if (fWeight > rxFound.m_fWeight)
			{
				rxFound.m_iIndex = s32(uZone);
				rxFound.m_fWeight = fWeight;
			}
			return;
		}
	}
	const FoundBackgroundSound xNew{s32(uZone), fWeight, rxZone.m_uFilenameHash};
	// With 0.4 found first, a zone of 0.7 takes the first place and moves it to the second; a
	// third of 0.5 then replaces the 0.4. On equal weights the earlier one stays.
	if (g_axFoundSound[0].m_iIndex == -1 || g_axFoundSound[0].m_fWeight < fWeight)
	{
		g_axFoundSound[1] = g_axFoundSound[0];
		g_axFoundSound[0] = xNew;
	}
	else if (g_axFoundSound[1].m_iIndex == -1 || g_axFoundSound[1].m_fWeight < fWeight)
		g_axFoundSound[1] = xNew;
}

bool SBS::OfferFromTree(u16 usZone)
{
	Offer(usZone);
	return true;
}

void SBS::TestVolumeTree()
{
	g_axFoundSound[0] = g_axFoundSound[1] = FoundBackgroundSound{};
	// The default enters with weight 0.0, so any zone that is heard goes ahead of it, and two
	// zones with other files push it out.
	if (!s_xDefaultSound.m_xFilename.IsEmpty())
		g_axFoundSound[0] = FoundBackgroundSound{kiDefaultIndex, 0.0f, s_xDefaultSound.m_uFilenameHash};
	if (s_pxVolumeTree)
	{
		const Kelvo_Vector_3& p = g_xTestPosition;
		// The position is passed as a box of no size.
		s_pxVolumeTree->TestTree(Kelvo_Bounding_Box(p.x, p.x, p.y, p.y, p.z, p.z), OfferFromTree);
	}
	// Unwanted slots are freed before anything is started, so that PlaySound finds room for the
	// new sounds.
	for (ActiveBackgroundSound& rxSlot : g_axActiveSound)
	{
		if (rxSlot.m_iIndex == -1)
			continue;
		bool bWanted = false;
		for (const FoundBackgroundSound& rxFound : g_axFoundSound)
			bWanted |= rxFound.m_iIndex != -1 && rxFound.m_uFilenameHash == rxSlot.m_uFilenameHash;
		if (!bWanted)
			FreeSlot(rxSlot);
	}
	for (const FoundBackgroundSound& rxFound : g_axFoundSound)
		if (rxFound.m_iIndex != -1)
			PlaySound(rxFound.m_iIndex);
}

void SBS::PlaySound(s32 iIndex)
{
	const u32 uHash = FileHash(iIndex);
	for (ActiveBackgroundSound& rxSlot : g_axActiveSound)
	{
		if (rxSlot.m_iIndex != -1 && rxSlot.m_uFilenameHash == uHash)
		{
			// The same file under another zone: only the index changes, and the stream goes on
			// without a restart or a new fade-in.
			rxSlot.m_iIndex = iIndex;
			return;
		}
	}
	ActiveBackgroundSound* pxSlot = g_axActiveSound[0].m_iIndex == -1	? &g_axActiveSound[0]
									: g_axActiveSound[1].m_iIndex == -1 ? &g_axActiveSound[1]
																		: nullptr;
	if (!pxSlot)
		return;
	pxSlot->m_iIndex = iIndex;
	pxSlot->m_uFilenameHash = uHash;
	// Matches the volume given to the stream below, so Update's comparison starts from what was
	// really set.
	pxSlot->m_fVolume = 1.0f;
	pxSlot->m_fFadeInTimer = kfFadeTime;
	const Kelvo_String& rxName = iIndex == kiDefaultIndex ? s_xDefaultSound.m_xFilename : s_pxSounds[iIndex].m_xFilename;
	// A silent zone keeps its slot without a stream, so that SlotVolume can turn the other slot
	// down by its weight.
	if (rxName.IsEmpty())
		return;
	pxSlot->m_iSoundHandle = Kelvo_Sound_System::CreateStreamingSound(Platform_ConvertFilename(rxName.Buffer), SoundGroup_SoundFX);
	if (pxSlot->m_iSoundHandle != -1)
	{
		Kelvo_Sound_System::PlayStreamingSound(pxSlot->m_iSoundHandle, true, false);
		Kelvo_Sound_System::StreamingSoundSetVolume(pxSlot->m_iSoundHandle, 1.0f);
	}
}

f32 SBS::SlotVolume(s32 iSlot)
{
	ActiveBackgroundSound& rxSlot = g_axActiveSound[iSlot];
	const ActiveBackgroundSound& rxOther = g_axActiveSound[1 - iSlot];
	const Kelvo_StreamingBackgroundSound* pxOtherZone = rxOther.m_iIndex >= 0 && rxOther.m_iIndex < s_iNumberOfSounds
															? &s_pxSounds[rxOther.m_iIndex]
															: nullptr;
	const f32 fOtherWeight = pxOtherZone ? pxOtherZone->GetVolumeWeighting(g_xTestPosition) : 0.0f;
	f32 fVolume = 0.0f;
	u32 uMixer = 0;
	if (rxSlot.m_iIndex == kiDefaultIndex)
	{
		// The default gives way as the zone comes in: a zone weight of 0.3 leaves it 0.7 of its
		// volume.
		fVolume = (pxOtherZone ? 1.0f - fOtherWeight : 1.0f) * s_xDefaultSound.m_fVolume;
		uMixer = s_xDefaultSound.m_uMixer;
	}
	else if (rxSlot.m_iIndex >= 0 && rxSlot.m_iIndex < s_iNumberOfSounds)
	{
		const Kelvo_StreamingBackgroundSound& rxZone = s_pxSounds[rxSlot.m_iIndex];
		const f32 fWeight = rxZone.GetVolumeWeighting(g_xTestPosition);
		fVolume = fWeight * rxZone.m_fVolume;
		// When the zone shares the default's file, one stream stands for both. Weight 0.25, zone
		// volume 0.8 and default volume 0.6 give 0.2 + 0.45 = 0.65.
		if (rxZone.m_uFilenameHash == s_xDefaultSound.m_uFilenameHash && !pxOtherZone)
			fVolume += (1.0f - fWeight) * s_xDefaultSound.m_fVolume;
		if (pxOtherZone && pxOtherZone->m_uFilenameHash == 0)
			fVolume *= 1.0f - fOtherWeight;
		uMixer = rxZone.m_uMixer;
	}
	if (rxSlot.m_fFadeInTimer > 0.0f)
	{
		// The first call after a start gives 0. The timer is counted down here, so this must run
		// once per slot and frame or the fade-in speeds up.
		fVolume *= (kfFadeTime - rxSlot.m_fFadeInTimer) / kfFadeTime;
		rxSlot.m_fFadeInTimer -= Kelvo_Timers::s_fFrameTime;
	}
	if (s_bFadeOut)
		fVolume *= s_fFadeTimer / kfFadeTime;
	fVolume *= Kelvo_Sound_Mixer_System::GetMixerVolume(
		Kelvo_Sound_Mixer_System::FindChannelInternal(uMixer ? uMixer : kuDefaultMixerHash));
	return fVolume;
}

void SBS::Update()
{
	if (s_xDefaultSound.m_xFilename.IsEmpty() && s_iNumberOfSounds == 0)
		return;
	if (Kelvo_Phonon_System::s_bDisablePhonons || Kelvo_Cutscene_System::s_bPlayingSoundTrack)
	{
		StopAll();
		return;
	}
	// Selects the first camera and does not put the earlier selection back.
	Kelvo_Camera::SetCameraIndex(0);
	g_xTestPosition = Kelvo_Camera::GetPosition();
	// No search runs during a fade-out, so no new stream starts while the old ones die away.
	if (!s_bFadeOut)
	{
		if ((s_uFlags & kuFlagStopForMusic) && Kelvo_Music_System::GetNumberOfSoundHandlesUsed() > 0)
			StopAll();
		else
		{
			bool bLeft = false;
			for (const ActiveBackgroundSound& rxSlot : g_axActiveSound)
				if (rxSlot.m_iIndex >= 0 && rxSlot.m_iIndex < s_iNumberOfSounds &&
					!s_pxSounds[rxSlot.m_iIndex].m_xOuterBox.Contains(g_xTestPosition))
					bLeft = true;
			s_fRetestTimer -= Kelvo_Timers::s_fFrameTime;
			if (bLeft || s_fRetestTimer < 0.0f)
			{
				TestVolumeTree();
				s_fRetestTimer = kfRetestTime;
			}
		}
	}
	for (s32 k = 0; k < 2; ++k)
	{
		ActiveBackgroundSound& rxSlot = g_axActiveSound[k];
		if (rxSlot.m_iIndex == -1)
			continue;
		const f32 fVolume = SlotVolume(k);
		// The stream is told only of changes, compared with the last volume sent.
		if (fVolume != rxSlot.m_fVolume && rxSlot.m_iSoundHandle != -1)
		{
			rxSlot.m_fVolume = fVolume;
			Kelvo_Sound_System::StreamingSoundSetVolume(rxSlot.m_iSoundHandle, fVolume);
		}
	}
	if (s_bFadeOut && s_fFadeTimer > 0.0f)
	{
		s_fFadeTimer -= Kelvo_Timers::s_fFrameTime;
		// Also clears s_bFadeOut, which lets the search run again in later frames.
		if (s_fFadeTimer <= 0.0f)
			StopAll();
	}
}

void SBS::NotifyMusicStarting(bool)
{
	const bool bStream0 = g_axActiveSound[0].m_iSoundHandle != -1, bStream1 = g_axActiveSound[1].m_iSoundHandle != -1;
	if (!bStream0 && !bStream1)
		return;
	// Music holds no stream yet and the platform has none left, so one is given up at once instead
	// of faded. Of two, the quieter goes; at equal volume it is the second.
	if (Kelvo_Music_System::GetNumberOfSoundHandlesUsed() == 0 &&
		Kelvo_Sound_System::GetNumberOfStreamingSoundsInUse() >= Kelvo_Sound_System::Platform_GetMaxStreamingSounds())
	{
		if (!(bStream0 && bStream1))
		{
			StopAll();
			return;
		}
		FreeSlot(g_axActiveSound[g_axActiveSound[0].m_fVolume < g_axActiveSound[1].m_fVolume ? 0 : 1]);
	}
	// A fade already under way is left alone, so a second notice does not start it over.
	if ((s_uFlags & kuFlagStopForMusic) && !s_bFadeOut)
	{
		s_bFadeOut = true;
		s_fFadeTimer = kfFadeTime;
	}
}
