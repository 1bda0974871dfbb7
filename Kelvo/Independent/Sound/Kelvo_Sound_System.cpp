/*
 * Starts, resets and shuts down the sound system and runs its frame. Initialise builds the pools,
 * and a non-null s_pxSoundProperties then tells the other entry points that they may work; Reset,
 * Shutdown and Update return at once without it. Update settles mutes, listeners and reverb first,
 * then runs the other sound services, and last the active sounds, which so use this frame's
 * listeners. Only changes of mute, reverb or time scale are passed on to the platform.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Handler.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"

namespace
{
constexpr u32 kuProfileSlot = 24;
} // namespace

Kelvo_Handle_List* Kelvo_Sound_System::s_pxPlayingSoundHandleListWithEQ = nullptr;
Kelvo_Handle_List* Kelvo_Sound_System::s_pxPlayingSoundHandleListWithoutEQ = nullptr;
f32 Kelvo_Sound_System::s_fSoundGroupVolume[NumSoundGroups] = {1.0f, 1.0f};
bool Kelvo_Sound_System::s_bMuteSoundFX = false;
bool Kelvo_Sound_System::s_bMuteMusic = false;
Kelvo_Vector_3 Kelvo_Sound_System::s_axSoundCentre[kiMaxListeners];
Kelvo_Matrix_3x3 Kelvo_Sound_System::s_axSoundOrientation[kiMaxListeners];
// Counts the filled entries at the front of the two listener arrays; entries beyond it may be left
// over from earlier frames.
s32 Kelvo_Sound_System::s_iNumSplitScreens = 0;
bool Kelvo_Sound_System::s_bUseAutomaticSoundCentre = true;
ReverbType Kelvo_Sound_System::s_eCurrentReverbType = REVERB_NONE;
SoundOutputType Kelvo_Sound_System::s_eSoundOutputType = SoundOutputStereo;
// The scale last applied to the voices. VoicePitch also uses it for a voice that starts between
// two changes.
f32 Kelvo_Sound_System::s_fPitchScale = 1.0f;
bool Kelvo_Sound_System::s_bPitchUsesGameTimeScale = true;
bool Kelvo_Sound_System::s_b3dSoundEQDefault = true;
s32 Kelvo_Sound_System::s_iMaxPlayingSounds = 0;
s32 Kelvo_Sound_System::s_iMaxPlayingSoundsWithEQ = 0;
Kelvo_Sound_Handler Kelvo_Sound_System::s_xPermanentHandler;
Kelvo_Sound_Handler Kelvo_Sound_System::s_xResettableHandler;
Kelvo_Sound_Handler* Kelvo_Sound_System::s_pxCurrentHandler = nullptr;
Kelvo_Handle_List* Kelvo_Sound_System::s_pxLoadedIndexList = nullptr;
Kelvo_SoundProperties* Kelvo_Sound_System::s_pxSoundProperties = nullptr;
Kelvo_Tracking_Handle_List* Kelvo_Sound_System::s_pxStreamingSoundHandleList = nullptr;
Kelvo_ActiveSoundSample* Kelvo_Sound_System::s_pxActiveSounds = nullptr;
Kelvo_Tracking_Handle_List* Kelvo_Sound_System::s_pxActiveSoundHandleList = nullptr;
f32 g_fSoundFXVolBackup = 0.0f;
f32 g_fMusicVolBackup = 0.0f;

// The tables and pools; the platform and the other sound services; the core sounds with the permanent
// handler current; then the reset point, after which the level's handler is current.
void Kelvo_Sound_System::Initialise()
{
	// A second call starts afresh, as the pools made below would otherwise replace the old ones
	// without freeing them.
	if (s_pxSoundProperties)
		Shutdown();
	s_pxCurrentHandler = &s_xPermanentHandler;
	s_xResettableHandler.SetParent(&s_xPermanentHandler);
	s_uNextDynamicSIDIndex = 1;
	s_pxStreamingSoundHandleList = new Kelvo_Tracking_Handle_List(Platform_GetMaxStreamingSounds());
	s_iMaxPlayingSounds = PlatformInitialise();
	s_iMaxPlayingSoundsWithEQ = Platform_GetMaxSoundsWithEQ();
	s_pxActiveSounds = new Kelvo_ActiveSoundSample[kiNumActiveSounds];
	s_pxActiveSoundHandleList = new Kelvo_Tracking_Handle_List(kiNumActiveSounds);
	s_pxPlayingSoundHandleListWithEQ = new Kelvo_Handle_List(s_iMaxPlayingSoundsWithEQ);
	// This list numbers its voices from 0, so TakeVoice adds the count of voices with the filter.
	// With 48 voices, 16 of them filtered, it would hold 32, and its handle 0 would be voice 16.
	s_pxPlayingSoundHandleListWithoutEQ = new Kelvo_Handle_List(s_iMaxPlayingSounds - s_iMaxPlayingSoundsWithEQ);
	s_pxLoadedIndexList = new Kelvo_Handle_List(int(kuNumLoadedSampleSlots));
	s_pxSoundProperties = new Kelvo_SoundProperties[kuNumLoadedSampleSlots];
	Kelvo_Sound_Event_System::Initialise();
	Kelvo_Dialogue_System::Initialise();
	Kelvo_Phonon_System::Initialise();
	Kelvo_Music_System::Initialise();
	Kelvo_MetaMusic_System::Initialise();
	Kelvo_StreamingBackgroundSound_System::Initialise();
	// Needs the slot pool and the property records, and must come before the handler switch:
	// sounds filed in the resettable handler go at the next level reset.
	LoadCoreProjectSounds();
	s_pxCurrentHandler = &s_xResettableHandler;
	PlatformSetResetPoint();
	Kelvo_Sound_Event_Storage::s_xHandler.SetResetPoint();
	Kelvo_Dialogue_Storage::s_xHandler.SetResetPoint();
	// UpdateGroupMute compares and restores these copies, so they start from the platform's own
	// volumes.
	for (u32 uGroup = 0; uGroup < NumSoundGroups; ++uGroup)
		s_fSoundGroupVolume[uGroup] = Platform_GetSoundGroupVolume(SoundGroup(uGroup));
	Kelvo_CommandConsole::AddCmd(u"Mute", ConsoleCmd_Mute, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	__Kelvo_SimpleLogfileClear(kszFailedSoundsLog);
}

// The sounds nobody holds go before the ambience and the music reset, the rest after; then every level
// sample and mapping, and the platform's temporary samples.
void Kelvo_Sound_System::Reset()
{
	if (!s_pxSoundProperties)
		return;
	Kelvo_Phonon_System::Reset();
	Kelvo_Sound_Event_System::Reset();
	Kelvo_Dialogue_System::Reset();
	// Spares the sounds whose handle is still held, so those handles stay in use while the
	// services below reset.
	DestroyActiveSounds(StopAllCallback);
	Kelvo_StreamingBackgroundSound_System::Reset();
	Kelvo_MetaMusic_System::Reset();
	// Frees the rest, held or not, before their samples are unloaded. A handle that a caller still
	// keeps is then out of use.
	DestroyActiveSounds(TraverseDestroySound);
	ResetHandler(s_xResettableHandler);
	PlatformReset();
	s_bPitchUsesGameTimeScale = true;
}

void Kelvo_Sound_System::Shutdown()
{
	if (!s_pxSoundProperties)
		return;
	Kelvo_Phonon_System::Silence();
	Kelvo_Sound_Event_System::Shutdown();
	Kelvo_Dialogue_System::Shutdown();
	StopAll();
	Kelvo_Phonon_System::Shutdown();
	Kelvo_MetaMusic_System::Shutdown();
	Kelvo_Music_System::Shutdown();
	Kelvo_StreamingBackgroundSound_System::Shutdown();
	// The level's tables go first, because a level mapping can refer to a permanent sample.
	s_pxCurrentHandler = &s_xResettableHandler;
	ResetHandler(s_xResettableHandler);
	s_pxCurrentHandler = &s_xPermanentHandler;
	ResetHandler(s_xPermanentHandler);
	s_pxCurrentHandler = nullptr;
	// Must run while the list of stream handles still exists.
	EnsureAllStreamingSoundsAreStopped();
	delete s_pxStreamingSoundHandleList;
	delete[] s_pxActiveSounds;
	delete s_pxActiveSoundHandleList;
	delete s_pxPlayingSoundHandleListWithEQ;
	delete s_pxPlayingSoundHandleListWithoutEQ;
	delete s_pxLoadedIndexList;
	delete[] s_pxSoundProperties;
	s_pxStreamingSoundHandleList = nullptr;
	s_pxLoadedIndexList = nullptr;
	s_pxPlayingSoundHandleListWithEQ = s_pxPlayingSoundHandleListWithoutEQ = nullptr;
	// Find and StopAll test these pointers, so calls after shutdown find no sounds.
	s_pxActiveSounds = nullptr;
	s_pxActiveSoundHandleList = nullptr;
	s_pxSoundProperties = nullptr;
	// Comes last, since freeing voices and unloading samples above still call the platform.
	PlatformShutdown();
}

void Kelvo_Sound_System::Update()
{
	if (!s_pxSoundProperties)
		return;
	Kelvo_Profiling_System::Platform_RegisterLabel(kuProfileSlot, "Sound update");
	Kelvo_Profiling_System::Platform_StartProfile(kuProfileSlot);
	// Runs first, so a mute switch changed here already counts in this frame.
	Project_Update();
	UpdateGroupMute(SoundGroup_Music, s_bMuteMusic, g_fMusicVolBackup);
	UpdateGroupMute(SoundGroup_SoundFX, s_bMuteSoundFX, g_fSoundFXVolBackup);
	UpdateListeners();
	UpdateReverb();
	Kelvo_Sound_Event_System::Update();
	Kelvo_Dialogue_System::Update();
	Kelvo_Phonon_System::Update();
	Kelvo_MetaMusic_System::Update();
	Kelvo_Music_System::Update();
	Kelvo_StreamingBackgroundSound_System::Update();
	UpdateActiveSounds();
	// Follows UpdateActiveSounds, so a voice started there at the old scale is corrected within
	// the same frame.
	UpdatePitchScale();
	PlatformUpdate();
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlot);
}

f32 Kelvo_Sound_System::GetSoundGroupVolume(SoundGroup eGroup)
{
	// The enum is unsigned, so one comparison rejects a bad group.
	return eGroup < NumSoundGroups ? s_fSoundGroupVolume[eGroup] : 0.0f;
}

// A muted group keeps its volume aside and is set to 0.0; unmuted, it gets it back.
void Kelvo_Sound_System::UpdateGroupMute(SoundGroup eGroup, bool bMute, f32& rfBackup)
{
	f32& rfVolume = s_fSoundGroupVolume[eGroup];
	// A volume of 0.0 marks the group as already silenced, so the platform is called once per
	// mute. From 0.8, the backup takes 0.8 and later frames skip this; a volume raised during the
	// mute is set aside in its place.
	if (bMute && rfVolume != 0.0f)
	{
		rfBackup = rfVolume;
		Platform_SetSoundGroupVolume(eGroup, 0.0f);
		rfVolume = 0.0f;
	}
	else if (!bMute && rfVolume == 0.0f)
	{
		// Also reached each frame by an unmuted group whose volume is 0.0; with a backup of 0.0 it
		// simply stays silent.
		Platform_SetSoundGroupVolume(eGroup, rfBackup);
		rfVolume = rfBackup;
		rfBackup = 0.0f;
	}
}

// One listener per active camera, in camera order; each is made current in turn, so the last active
// camera is current afterwards.
void Kelvo_Sound_System::UpdateListeners()
{
	// With the automatic centre off, the listeners and their count stay as they were last set.
	if (!s_bUseAutomaticSoundCentre)
		return;
	s_iNumSplitScreens = 0;
	for (u32 uCamera = 0; uCamera < Kelvo_Camera::kuNumberOfCameraSlots; ++uCamera)
	{
		if (!Kelvo_Camera::IsCameraActive(uCamera))
			continue;
		Kelvo_Camera::SetCameraIndex(uCamera);
		// Listeners are packed without gaps: with cameras 0 and 2 active, camera 2 fills entry 1
		// and the count ends at 2. The arrays have room for kiMaxListeners.
		s_axSoundCentre[s_iNumSplitScreens] = Kelvo_Camera::s_axCameraStorage[uCamera].Position;
		s_axSoundOrientation[s_iNumSplitScreens] = Kelvo_Camera::s_axCameraStorage[uCamera].Orientation;
		++s_iNumSplitScreens;
	}
}

// The last listener in a module with a reverb type wins.
void Kelvo_Sound_System::UpdateReverb()
{
	// Starting from none turns the reverb off once no listener is in a module that has one.
	ReverbType eType = REVERB_NONE;
	for (s32 i = 0; i < s_iNumSplitScreens; ++i)
	{
		const Kelvo_ModuleReverb* pxReverb = Kelvo_ModuleReverb_System::GetReverbSettings(&s_axSoundCentre[i]);
		// A listener without reverb does not cancel another's: types 2 then 0 give 2, types 2 then
		// 5 give 5.
		if (pxReverb && pxReverb->m_iReverbType != REVERB_NONE)
			eType = ReverbType(pxReverb->m_iReverbType);
	}
	if (eType == s_eCurrentReverbType)
		return;
	s_eCurrentReverbType = eType;
	Platform_SetReverb(eType);
}

void Kelvo_Sound_System::UpdateActiveSounds()
{
	// Goes backwards because UpdateSound may free the sound it is given, which takes its handle
	// out of this list.
	for (s32 i = s_pxActiveSoundHandleList->GetNumberInUse() - 1; i >= 0; --i)
		UpdateSound(s_pxActiveSoundHandleList->GetInUse(i));
}

// The voices follow the game's time scale (a paused game stops them).
void Kelvo_Sound_System::UpdatePitchScale()
{
	// While following is switched off, s_fPitchScale keeps its last value and voices keep their
	// pitch.
	if (!s_bPitchUsesGameTimeScale || Kelvo_Timers::s_fGameTimeScale == s_fPitchScale)
		return;
	s_fPitchScale = Kelvo_Timers::s_fGameTimeScale;
	for (s32 i = s_pxActiveSoundHandleList->GetNumberInUse() - 1; i >= 0; --i)
	{
		const Kelvo_ActiveSoundSample& rxSound = s_pxActiveSounds[s_pxActiveSoundHandleList->GetInUse(i)];
		// A sound without a voice needs nothing here, as VoicePitch applies the scale when it
		// starts. At scale 0.5, a sound of pitch 1.2 plays at 0.6.
		if (rxSound.m_iPlayingSoundHandle != -1 && !rxSound.Is(Kelvo_ActiveSoundSample::kuPaused) &&
			rxSound.Is(Kelvo_ActiveSoundSample::kuPitchUsesTimeScale))
			PlatformSetSoundPitch(rxSound.m_iPlayingSoundHandle, s_fPitchScale * rxSound.m_fPitch);
	}
}

// Both switches on, unless both are on already: then both off. They take effect in the next Update.
bool Kelvo_Sound_System::ConsoleCmd_Mute(bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Mute: mutes / unmutes all sound and music, independently of game options settings");
		return true;
	}
	// With only the music muted this gives true, so both groups go silent; the next command then
	// restores both.
	const bool bMute = !(s_bMuteMusic && s_bMuteSoundFX);
	s_bMuteMusic = s_bMuteSoundFX = bMute;
	Kelvo_CommandConsole::Printf("Mute %s", bMute ? "on" : "off");
	return true;
}
