// The sound system's platform operations on this console: samples loaded into the platform's slots,
// ADPCM voices through the voice layer, movie-backed voices through a player object each, and the
// volume, pan and fade in the mixer's units.
#include "Kelvo/Wii/Sound/Kelvo_Wii_Sound.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Sound/Kelvo_AX.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_StreamSound.h"

// Decides where a slot's sample is found: the two ADPCM statuses mean Kelvo_AX's data of the same
// index, the movie status means g_axSoundFileData. Only a slot marked Not_Loaded accepts a load.
Kelvo_Wii_Sound_LoadStatus g_axSoundLoadStatus[kiWiiSoundSlots];
Kelvo_Wii_Sound_File_Data g_axSoundFileData[kiWiiSoundSlots];
Kelvo_NameTree g_xSoundFileTree(0x7FFFFFFF, nullptr, true);
// Set by PlatformCreateSound and read by later calls on the voice to pick Kelvo_AX or the movie
// player. It keeps its last value after the voice is destroyed.
bool g_abActiveSoundTypes[kiWiiSoundVoices];
Kelvo_Wii_Bink g_axActiveBinks[kiWiiSoundVoices];

namespace
{
constexpr u32 kuEntryAlignment = 32;
constexpr u32 kuWordBytes = 4;
// At 0.01 the formula itself gives 240 x -2 = -480, so the cut-off joins the curve without a step,
// and log10 is not asked for zero or a negative volume.
constexpr f32 kfQuietest = 0.01f;
constexpr f32 kfSilentLevel = -480.0f; // dbg_fSoundVolMin
constexpr f32 kfMusicShare = 0.65f;

bool IsTag(const u8* pucWord, const char* szTag) { return std::memcmp(pucWord, szTag, 3) == 0; }

// 240 x log10 of the volume, in the mixer's units; -480 for 0.01 and below.
f32 Level(f32 fVolume) { return fVolume > kfQuietest ? 240.0f * std::log10(fVolume) : kfSilentLevel; }

bool IsVoice(s32 iVoice) { return iVoice >= 0 && iVoice < kiWiiSoundVoices; }

// Reads the entry's tag, passing the padding before it, and checks that the entry fits its chunk:
// false, with a line in the load log, when it does not. riPosition becomes where the entry counts from.
bool ReadTag(int iFileHandle, s32 iSize, u32 uBytesAvailable, u32& ruPosition, u8* pucTag)
{
	ruPosition = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	if (!Kelvo_FileAccess::ReadData(iFileHandle, pucTag, kuWordBytes))
		return false;
	// A word with any non-zero byte is the tag itself; the caller has already checked that such an
	// entry fits.
	if (pucTag[0] || pucTag[1] || pucTag[2] || pucTag[3])
		return true;
	u32 uLead = kuWordBytes;
	const u32 uMisalignment = ruPosition % kuEntryAlignment;
	if (uMisalignment != 0)
	{
		// From position 100, 100 % 32 is 4, so the lead is 28: 4 bytes are already read, 24 are
		// skipped, and the tag is read at 128.
		uLead = kuEntryAlignment - uMisalignment;
		// A lead under 4 means the zero word already crossed the boundary, as at position 30,
		// where the lead is 2. The sum is done in 64 bits so that a large size cannot wrap round
		// and pass.
		if (uLead < kuWordBytes || u64(uLead) + u32(iSize) > uBytesAvailable)
		{
			Kelvo_LogChunkFault(iFileHandle, "sound sample refused: %d bytes after %u of padding pass the end of its chunk",
								iSize, uLead);
			return false;
		}
		Kelvo_FileAccess::SkipData(iFileHandle, int(uLead - kuWordBytes));
		ruPosition += uLead;
	}
	else if (u64(uLead) + u32(iSize) > uBytesAvailable)
	{
		Kelvo_LogChunkFault(iFileHandle, "sound sample refused: %d bytes after its leading word pass the end of its chunk",
							iSize);
		return false;
	}
	return Kelvo_FileAccess::ReadData(iFileHandle, pucTag, kuWordBytes);
}

// Keeps no sample data: only the place, size and file are noted, and PlatformCreateSound opens the
// movie from them later.
s32 LoadMovieBackedSample(int iFileHandle, s32 iSize, s32 iLoadedIndex, u32 uPosition)
{
	g_axSoundLoadStatus[iLoadedIndex] = Kelvo_Wii_Sound_Bink_Offset_Loaded;
	const s32 iFileIndex = g_xSoundFileTree.AddName(Kelvo_FileAccess::GetFilename(iFileHandle));
	g_axSoundFileData[iLoadedIndex] = Kelvo_Wii_Sound_File_Data{uPosition, u32(iSize), iFileIndex};
	// The tag's 4 bytes are already read, so iSize - 4 remain; skipping them leaves the file at
	// the entry's end.
	Kelvo_FileAccess::SkipData(iFileHandle, iSize - s32(kuWordBytes));
	return 1;
}
} // namespace

s32 Kelvo_Sound_System::PlatformInitialise()
{
	Kelvo_AX::Initialise();
	Kelvo_Wii_HomeButtonMenu::InitialiseSound();
	Kelvo_Wii_Bink::Initialise();
	Kelvo_Wii_StreamSound::Initialise();
	// PlatformShutdown leaves these arrays as they were, so they are cleared here; a stale status
	// would make PlatformLoadSoundFromResource turn the slot down.
	for (s32 i = 0; i < kiWiiSoundSlots; ++i)
	{
		g_axSoundLoadStatus[i] = Kelvo_Wii_Sound_Not_Loaded;
		g_axSoundFileData[i] = Kelvo_Wii_Sound_File_Data();
	}
	return kiWiiSoundVoices;
}

void Kelvo_Sound_System::PlatformShutdown()
{
	Kelvo_Wii_StreamSound::Shutdown();
	Kelvo_AX::Shutdown();
}

// Marks the ADPCM samples loaded so far as permanent, so PlatformReset frees only those loaded
// after this call. Movie-backed slots keep their status and survive a reset.
void Kelvo_Sound_System::PlatformSetResetPoint()
{
	for (Kelvo_Wii_Sound_LoadStatus& reStatus : g_axSoundLoadStatus)
		if (reStatus == Kelvo_Wii_Sound_Loaded_Temp)
			reStatus = Kelvo_Wii_Sound_Loaded_Perm;
}

void Kelvo_Sound_System::PlatformReset()
{
	Kelvo_AX::Reset();
	for (s32 i = 0; i < kiWiiSoundSlots; ++i)
		if (g_axSoundLoadStatus[i] == Kelvo_Wii_Sound_Loaded_Temp)
			PlatformUnloadSound(i);
}

s32 Kelvo_Sound_System::PlatformLoadSoundFromResource(int iFileHandle, s32 iSize, s32 iLoadedIndex, u32 uBytesAvailable)
{
	if (iLoadedIndex < 0 || iLoadedIndex >= kiWiiSoundSlots || g_axSoundLoadStatus[iLoadedIndex] != Kelvo_Wii_Sound_Not_Loaded)
		return 0;
	// The lower bound also keeps iSize - 4 from going negative further down, and keeps the casts
	// of iSize to u32 exact.
	if (iSize < s32(kuWordBytes) || u32(iSize) > uBytesAvailable)
	{
		Kelvo_LogChunkFault(iFileHandle, "sound sample refused: its %d bytes do not fit its chunk's %u", iSize,
							uBytesAvailable);
		return 0;
	}
	u8 aucTag[kuWordBytes];
	u32 uPosition;
	if (!ReadTag(iFileHandle, iSize, uBytesAvailable, uPosition, aucTag))
		return 0;
	if (IsTag(aucTag, "BIK"))
		return LoadMovieBackedSample(iFileHandle, iSize, iLoadedIndex, uPosition);
	if (!IsTag(aucTag, "DSP"))
	{
		Kelvo_LogChunkFault(iFileHandle, "sound sample refused: its tag is neither DSP nor BIK");
		return 0;
	}
	// The status changes only after this succeeds, so a failed load leaves the slot marked free
	// for another try. The size passed leaves out the tag, already read.
	if (!Kelvo_AX::LoadSoundFromResource(iFileHandle, iSize - s32(kuWordBytes), iLoadedIndex))
		return 0;
	g_axSoundLoadStatus[iLoadedIndex] = Kelvo_Wii_Sound_Loaded_Temp;
	return 1;
}

// Permanent samples stay; the slot may be handed out again in every case.
s32 Kelvo_Sound_System::PlatformUnloadSound(s32 iLoadedIndex)
{
	Kelvo_Wii_Sound_LoadStatus& reStatus = g_axSoundLoadStatus[iLoadedIndex];
	if (reStatus == Kelvo_Wii_Sound_Loaded_Temp)
	{
		Kelvo_AX::UnloadSound(iLoadedIndex);
		reStatus = Kelvo_Wii_Sound_Not_Loaded;
	}
	else if (reStatus == Kelvo_Wii_Sound_Bink_Offset_Loaded)
	{
		reStatus = Kelvo_Wii_Sound_Not_Loaded;
		g_axSoundFileData[iLoadedIndex] = Kelvo_Wii_Sound_File_Data();
	}
	return 1;
}

s32 Kelvo_Sound_System::PlatformCreateSound(s32 iLoadedIndex, s32 iVoice, bool, bool)
{
	if (!IsVoice(iVoice) || iLoadedIndex < 0 || iLoadedIndex >= kiWiiSoundSlots)
		return 0;
	switch (g_axSoundLoadStatus[iLoadedIndex])
	{
	case Kelvo_Wii_Sound_Loaded_Perm:
	case Kelvo_Wii_Sound_Loaded_Temp:
		// Set before the create and kept if it fails, so later calls on the voice go to Kelvo_AX
		// either way. Destroy a voice before reusing it for the other kind: PlatformDestroySound
		// follows this flag and would miss the old sound.
		g_abActiveSoundTypes[iVoice] = true;
		return Kelvo_AX::CreateSound(iVoice, iLoadedIndex);
	case Kelvo_Wii_Sound_Bink_Offset_Loaded:
	{
		g_abActiveSoundTypes[iVoice] = false;
		const Kelvo_Wii_Sound_File_Data& rxData = g_axSoundFileData[iLoadedIndex];
		const char* szFilename = g_xSoundFileTree.FindNodeNameByIndexRecursive(rxData.m_iFileIndex);
		return g_axActiveBinks[iVoice].CreateFromResource(szFilename, rxData.m_uOffset, rxData.m_uSize);
	}
	default:
		return 0;
	}
}

s32 Kelvo_Sound_System::PlatformPlaySound(s32 iVoice, bool bLooping)
{
	if (!IsVoice(iVoice))
		return 0;
	if (g_abActiveSoundTypes[iVoice])
		return Kelvo_AX::PlaySound(iVoice, bLooping);
	g_axActiveBinks[iVoice].Play(bLooping);
	return 1;
}

s32 Kelvo_Sound_System::PlatformDestroySound(s32 iVoice)
{
	// Nothing to destroy counts as done, unlike PlatformPlaySound, which answers 0 for a bad
	// voice.
	if (!IsVoice(iVoice))
		return 1;
	if (g_abActiveSoundTypes[iVoice])
		return Kelvo_AX::DestroySound(iVoice);
	g_axActiveBinks[iVoice].Release();
	return 1;
}

s32 Kelvo_Sound_System::PlatformSoundIsPlaying(s32 iVoice)
{
	if (!IsVoice(iVoice))
		return 0;
	// A movie voice plays until its movie, not looping, has reached its last frame.
	if (!g_abActiveSoundTypes[iVoice])
		return g_axActiveBinks[iVoice].IsOpen() && !g_axActiveBinks[iVoice].IsFinished() ? 1 : 0;
	return Kelvo_AX::IsSoundPlaying(iVoice);
}

// Each step only when the one before took; a movie voice takes the volume alone.
s32 Kelvo_Sound_System::PlatformSetSoundVolumePanAndFade(s32 iVoice, f32 fVolume, f32 fPan, f32 fFade)
{
	if (!IsVoice(iVoice))
		return 0;
	if (!g_abActiveSoundTypes[iVoice])
	{
		g_axActiveBinks[iVoice].SetVolume(fVolume);
		return 1;
	}
	// Only the volume is converted here, 0.1 becoming 240 x -1 = -240; pan and fade are passed on
	// as given.
	return Kelvo_AX::SetVolume(iVoice, Level(fVolume)) && Kelvo_AX::SetPan(iVoice, fPan) && Kelvo_AX::SetFade(iVoice, fFade)
			   ? 1
			   : 0;
}

s32 Kelvo_Sound_System::PlatformSetSoundPitch(s32 iVoice, f32 fPitch) { return Kelvo_AX::SetPitch(iVoice, fPitch); }

void Kelvo_Sound_System::PlatformUpdate()
{
	Kelvo_AX::Update();
	Kelvo_Wii_StreamSound::Update();
	for (Kelvo_Wii_Bink& rxBink : g_axActiveBinks)
		rxBink.Update();
}

s32 Kelvo_Sound_System::Platform_GetMaxSoundsWithEQ() { return 0; }
s32 Kelvo_Sound_System::Platform_GetMaxStreamingSounds() { return Kelvo_Wii_StreamSound::kiNumStreams; }
f32 Kelvo_Sound_System::Platform_GetSoundGroupVolume(SoundGroup) { return 1.0f; }

// The effects level reaches ADPCM voices the next time their volume is set.
void Kelvo_Sound_System::Platform_SetSoundGroupVolume(SoundGroup eSoundGroup, f32 fScale)
{
	if (eSoundGroup == SoundGroup_SoundFX)
	{
		// The level is truncated towards zero: a scale of 0.5 gives about -72.2, stored as -72.
		Kelvo_AX::s_iSoundFXVolume = s32(Level(fScale));
		s_fSoundGroupVolume[SoundGroup_SoundFX] = fScale;
	}
	else if (eSoundGroup == SoundGroup_Music)
		s_fSoundGroupVolume[SoundGroup_Music] = kfMusicShare * fScale;
	// Comes after the stores above, because each stream takes its group's volume from what is now
	// set.
	Kelvo_Wii_StreamSound::UpdateVolume();
}

void Kelvo_Sound_System::Platform_SetReverb(ReverbType) {}
// Hardware panning has no effect here: this call and the four below change nothing and answer 1,
// so a caller that checks the result carries on as if it had taken.
s32 Kelvo_Sound_System::Platform_HardwarePanSetSoundVolume(s32, f32) { return 1; }
s32 Kelvo_Sound_System::Platform_HardwarePanSetSoundPosition(s32, const Kelvo_Vector_3&) { return 1; }
s32 Kelvo_Sound_System::Platform_HardwarePanSetSoundSpatial(s32, bool) { return 1; }
s32 Kelvo_Sound_System::Platform_HardwarePanSetSoundRadii(s32, f32, f32) { return 1; }
s32 Kelvo_Sound_System::Platform_HardwarePanSetSoundForcedPanAndFade(s32, f32, f32) { return 1; }
