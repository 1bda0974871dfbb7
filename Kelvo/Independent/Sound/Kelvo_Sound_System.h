#pragma once
// The sound system: loaded samples, the sounds that play them, the listeners and the order in which the
// other sound services run each frame.
//
// The sample tables: 1536 loaded sample slots, each a sample or an ID mapping, handed out from one
// pool of slot numbers (the loaded index); a properties record per slot; and two handlers of tables
// (sound ID to slot, file-name hash to sound ID), the permanent one of the whole run and the
// resettable one of the current level, chained so that a level lookup also finds permanent samples.
// Loads, mappings and lookups go through the current handler: the permanent one while the core
// sounds ("Sounds\GmSnd.klvBE") load, the resettable one from the reset point on. A level reset unloads
// every sample and mapping of the resettable handler.
//
// Active sounds: 128 records addressed by handle (0 to 127, -1 none), each one use of a sample with
// its volume, pitch and positional data, and a voice (one of the platform's 48) while it is heard. Each
// frame every sound's volume, pan and fade are worked out from the listeners (one per active camera);
// a looping positional sound that stays silent for more than 10 frames gives its voice back and takes
// one again when it is heard. Every volume that reaches a voice is 0.75 x the sound's, at most 1.0.
// An operation on a handle that is -1, out of range or not in use does nothing.
//
// The platform operations (Platform...) are the console layer's; the Project_ hooks and
// LoadCoreProjectSounds the game's. Everything runs on the main thread, except the two loaders,
// which the level-loading thread runs while the main thread only draws the loading page.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Handle_List;
class Kelvo_Tracking_Handle_List;
class Kelvo_Sound_Handler;
class Kelvo_Vector_3;
class Kelvo_Matrix_3x3;
class Kelvo_Quat;
class Kelvo_Bounding_Box;
struct Kelvo_SoundProperties;
struct Kelvo_ActiveSoundSample;

enum SoundGroup : u32
{
	SoundGroup_SoundFX = 0,
	SoundGroup_Music = 1,
	NumSoundGroups = 2,
};

enum ReverbType : s32
{
	REVERB_NONE = 0,
	REVERB_SMALL_ROOM = 1,
	REVERB_MEDIUM_ROOM = 2,
	REVERB_LARGE_ROOM = 3,
	REVERB_SMALL_HALL = 4,
	REVERB_MEDIUM_HALL = 5,
	REVERB_PIPE = 6,
	NUM_REVERB_TYPES = 7,
};

enum SoundOutputType : u32
{
	SoundOutputStereo = 0,
	SoundOutputMono = 1,
	SoundOutputHeadphones = 2,
	SoundOutputSurround = 3,
};

enum Kelvo_Sound_ID : u32
{
	KELVO_SID_NO_SOUND = 0,
	KELVO_SID_ENVIRONMENT_00 = 1,
	KELVO_SID_ENVIRONMENT_MAX = 200,
	KELVO_SID_HIERARCHY_MIN = 300,
	KELVO_SID_HIERARCHY_MAX = 499,
	KELVO_SID_ENTITY_MIN = 500,
	KELVO_SID_ENTITY_MAX = 699,
	TOOLS_SID_MIN = 800,
	TOOLS_SID_MAX = 999,
	VAND_SID_TEST_00 = 1000,
	VAND_SID_TEST_03 = 1003,
	KELVO_SID_DYNAMIC = 0x7FFFFFFF, // asks the loader for a dynamic ID
	KELVO_SID_DYNAMIC_FIRST = 0x10000000,
};

class Kelvo_Sound_System
{
public:
	static constexpr u32 kuNumLoadedSampleSlots = 1536;
	static constexpr s32 kiNumActiveSounds = 128;
	static constexpr s32 kiMaxListeners = 4;
	static constexpr s32 kiMaxSilentFrames = 10;
	static constexpr f32 kfVoiceHeadroom = 0.75f;
	static constexpr const char* kszFailedSoundsLog = "logfiles\\failed_sounds_log.txt";

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per in-game frame, after the frame is drawn.
	static void Update();

	// Loads one sample from the file at its position: 1 loaded, 0 refused (a platform failure is logged
	// to the failed-sounds log). uBytesAvailable bounds the entry with any padding before it: the bytes
	// of its chunk from the file position on.
	static s32 LoadSoundFromResourceFile(int iFileHandle, s32 iSize, u32 uSoundID, const char* szFilename,
										 u32 uBytesAvailable);
	// Makes uNewSoundID play the sample of uTargetSoundID, or of the sound whose file-name hash is
	// uTargetHash when that is not 0. Nothing happens when the target is not loaded or the new ID
	// cannot be had (already known to the current handler, or no free slot).
	static void LoadSoundIDMapping(u32 uNewSoundID, u32 uTargetSoundID, u32 uTargetHash);
	// Files a new sound ID in the current handler with a slot of its own, its properties the
	// defaults: the first steps of loading a sample and of a mapping. -1 (and nothing changed) when
	// the ID is known to the current handler already, its tree is being walked, or no slot is free.
	static s32 TakeLoadedIndex(u32 uSoundID);
	// The sound ID of a sample's file-name hash (level samples first), or KELVO_SID_NO_SOUND.
	static u32 GetSoundIDFromHash(u32 uHash);
	// The properties of a loaded sound (its slot's record), or null when the ID is not loaded. The
	// pointer stays valid until the sample is unloaded.
	static Kelvo_SoundProperties* GetSoundPropertiesByID(u32 uSoundID);
	// The group's volume (0.0 while it is muted).
	static f32 GetSoundGroupVolume(SoundGroup eGroup);
	// Destroys every sound that no caller holds.
	static void StopAll();

	// Active sounds.
	static s32 CreateSound(u32 uSoundID);
	// A range of -1.0 takes the sample's default. Note the order: outer range first.
	static s32 Create3dSound(u32 uSoundID, const Kelvo_Vector_3* pxPosition, f32 fOuterRange, f32 fInnerRange);
	static bool PlaySound(s32 iHandle, bool bLooping);
	// True when the sound started; the sound frees itself when it ends (or could not start).
	static bool PlayOneShotSound(u32 uSoundID, const Kelvo_Vector_3* pxPosition, f32 fOuterRange, f32 fInnerRange,
								 f32 fVolume, f32 fPitch);
	static void DestroySound(s32& riHandle);
	// The sound plays on and is freed when it stops; the handle becomes -1.
	static void FinishedWithSoundHandle(s32& riHandle);
	static bool SoundIsPlaying(s32 iHandle);
	static void SetSoundVolume(s32 iHandle, f32 fVolume);
	static void SetSoundPitch(s32 iHandle, f32 fPitch);
	static void SetSoundPitchUsesTimeScale(s32 iHandle, bool bFollow, f32 fPitch);
	static void SetSoundPosition(s32 iHandle, const Kelvo_Vector_3& xPosition, bool bFilter);
	static void SetSoundRadius(s32 iHandle, f32 fInnerRange, f32 fOuterRange);
	static void SetSoundCuboidParameters(s32 iHandle, const Kelvo_Vector_3& xInnerRanges, const Kelvo_Vector_3& xOuterRanges);
	static void SetSoundUseCuboidFalloff(s32 iHandle, bool bUse);
	static void SetSoundSpatial(s32 iHandle, bool bSpatial);
	static void SetSoundForcedPanAndFade(s32 iHandle, f32 fPan, f32 fFade);
	static void SetSoundBoundingBox(s32 iHandle, const Kelvo_Bounding_Box& xBox);
	static void SetSoundUseBoundingBox(s32 iHandle, bool bUse);
	static void SetSoundInvertBoundingBox(s32 iHandle, bool bInvert);
	static void SetSoundOrient(s32 iHandle, const Kelvo_Quat& xOrient);
	static void SetSoundUseOrient(s32 iHandle, bool bUse);
	// Whether a listener is within the radius of the centre, or inside the box (bounds included).
	static bool IsSphereInRange(const Kelvo_Vector_3& xCentre, f32 fRadius);
	static bool IsBBInRange(const Kelvo_Bounding_Box& xBox);

	// Streamed sounds, by handle 0 or 1 (-1: none, ignored by every operation). A new stream is paused
	// at its start at volume 0.75; every volume given is scaled by 0.75 (headroom), at most 1.0.
	static s32 CreateStreamingSound(const char* szFilename, SoundGroup eGroup);
	static void PlayStreamingSound(s32 iHandle, bool bLooping, bool bSecond);
	static void PauseStreamingSound(s32 iHandle);
	static void ResumeStreamingSound(s32 iHandle);
	// Pauses and rewinds to the start.
	static void StopStreamingSound(s32 iHandle);
	static void ReleaseStreamingSound(s32 iHandle);
	static bool StreamingSoundIsReady(s32 iHandle);
	// Stops every stream in use, the last handle first.
	static void EnsureAllStreamingSoundsAreStopped();
	static void StreamingSoundSetVolume(s32 iHandle, f32 fVolume);
	static bool StreamingSoundIsFinished(s32 iHandle);
	static f32 GetStreamingSoundPosition(s32 iHandle);
	static f32 GetStreamingSoundLength(s32 iHandle);
	// The stream handles in use.
	static s32 GetNumberOfStreamingSoundsInUse();

	// The record of a handle in use, or null (tests).
	static const Kelvo_ActiveSoundSample* GetActiveSound(s32 iHandle);
	static s32 GetNumberOfActiveSounds();
	// The sound's volume, pan and fade from the listeners; whether it is heard.
	static bool Calculate3dVolumePanAndFade(const Kelvo_ActiveSoundSample& rxSound, f32& rfVolume, f32& rfPan,
											f32& rfFade);

	// The game's hooks.
	static void LoadCoreProjectSounds();
	static void Project_Update();
	static bool Project_Adjust3dVolumePanAndFade(s32 iHandle, f32& rfVolume, f32& rfPan, f32& rfFade);
	static bool Project_Adjust2dVolume(s32 iHandle, f32& rfVolume);
	static bool Project_ShouldLoadSound(u32 uSoundID);

	// The platform's operations.
	static s32 PlatformInitialise();
	static void PlatformShutdown();
	static void PlatformSetResetPoint();
	static void PlatformReset();
	static s32 PlatformLoadSoundFromResource(int iFileHandle, s32 iSize, s32 iLoadedIndex, u32 uBytesAvailable);
	static s32 PlatformUnloadSound(s32 iLoadedIndex);
	static s32 PlatformCreateSound(s32 iLoadedIndex, s32 iVoice, bool bFilter, bool bHardwarePan);
	static s32 PlatformPlaySound(s32 iVoice, bool bLooping);
	static s32 PlatformDestroySound(s32 iVoice);
	static s32 PlatformSoundIsPlaying(s32 iVoice);
	static s32 PlatformSetSoundVolumePanAndFade(s32 iVoice, f32 fVolume, f32 fPan, f32 fFade);
	static s32 PlatformSetSoundPitch(s32 iVoice, f32 fPitch);
	static void PlatformUpdate();
	static s32 Platform_GetMaxSoundsWithEQ();
	static s32 Platform_GetMaxStreamingSounds();
	static bool Platform_CreateStreamingSound(s32 iHandle, const char* szFilename, SoundGroup eGroup);
	static void Platform_PlayStreamingSound(s32 iHandle, bool bLooping, bool bSecond);
	static void Platform_StopStreamingSound(s32 iHandle);
	static void Platform_PauseStreamingSound(s32 iHandle);
	static void Platform_ResumeStreamingSound(s32 iHandle);
	static void Platform_ReleaseStreamingSound(s32 iHandle);
	static void Platform_SetStreamingSoundVolume(s32 iHandle, f32 fVolume);
	static f32 Platform_GetStreamingSoundLength(s32 iHandle);
	static f32 Platform_GetStreamingSoundPosition(s32 iHandle);
	static bool Platform_StreamingSoundIsFinished(s32 iHandle);
	static bool Platform_StreamingSoundIsReady(s32 iHandle);
	static void Platform_EnsureAllStreamingSoundsAreStopped();
	static f32 Platform_GetSoundGroupVolume(SoundGroup eGroup);
	static void Platform_SetSoundGroupVolume(SoundGroup eSoundGroup, f32 fScale);
	static void Platform_SetReverb(ReverbType eType);
	static s32 Platform_HardwarePanSetSoundVolume(s32 iVoice, f32 fVolume);
	static s32 Platform_HardwarePanSetSoundPosition(s32 iVoice, const Kelvo_Vector_3& xPosition);
	static s32 Platform_HardwarePanSetSoundSpatial(s32 iVoice, bool bSpatial);
	static s32 Platform_HardwarePanSetSoundRadii(s32 iVoice, f32 fInnerRange, f32 fOuterRange);
	static s32 Platform_HardwarePanSetSoundForcedPanAndFade(s32 iVoice, f32 fPan, f32 fFade);

	// The voices of the playing sounds, handed out from two lists: the voices that take the sound
	// filter and the others.
	static Kelvo_Handle_List* s_pxPlayingSoundHandleListWithEQ;
	static Kelvo_Handle_List* s_pxPlayingSoundHandleListWithoutEQ;

	static f32 s_fSoundGroupVolume[NumSoundGroups];
	static bool s_bMuteSoundFX;
	static bool s_bMuteMusic;
	static Kelvo_Vector_3 s_axSoundCentre[kiMaxListeners];
	static Kelvo_Matrix_3x3 s_axSoundOrientation[kiMaxListeners];
	static s32 s_iNumSplitScreens;
	static bool s_bUseAutomaticSoundCentre;
	static ReverbType s_eCurrentReverbType;
	static SoundOutputType s_eSoundOutputType;
	static f32 s_fPitchScale;
	static bool s_bPitchUsesGameTimeScale;
	static bool s_b3dSoundEQDefault;
	static s32 s_iMaxPlayingSounds;
	static s32 s_iMaxPlayingSoundsWithEQ;
	static u32 s_uNextDynamicSIDIndex;

private:
	// Samples and their tables.
	static u32 MakeDynamicSoundID();
	static s32 FindLoadedIndex(u32 uSoundID);
	static void GiveBackLoadedIndex(u32 uSoundID);
	static void ResetHandler(Kelvo_Sound_Handler& rxHandler);
	static void TraverseUnloadSound(u32 uSoundID, s32 iLoadedIndex);
	static void LogFailedLoad(u32 uSoundID, s32 iSize);
	static bool ConsoleCmd_Mute(bool bHelp);

	// The frame's steps.
	static void UpdateGroupMute(SoundGroup eGroup, bool bMute, f32& rfBackup);
	static void UpdateListeners();
	static void UpdateReverb();
	static void UpdateActiveSounds();
	static void UpdatePitchScale();

	// Active sounds.
	static Kelvo_ActiveSoundSample* Find(s32 iHandle);
	static void UpdateSound(s32 iHandle);
	static bool StopAllCallback(s32 iHandle);
	static bool TraverseDestroySound(s32 iHandle);
	static bool TraverseDestroyUnloadedSound(s32 iHandle);
	static void DestroyActiveSounds(bool (*pfnDestroy)(s32 iHandle));
	static void FreeSound(s32 iHandle);
	static bool GetVolumePanAndFade(s32 iHandle, bool bForced, f32& rfVolume, f32& rfPan, f32& rfFade);
	static s32 SetVoiceVolumePanAndFade(s32 iVoice, f32 fVolume, f32 fPan, f32 fFade);
	static f32 VoicePitch(const Kelvo_ActiveSoundSample& rxSound);
	static bool PlaySoundInternal(s32 iHandle, f32 fVolume, f32 fPan, f32 fFade);
	static s32 TakeVoice(bool bFilter);
	static void FreeVoice(Kelvo_ActiveSoundSample& rxSound);

	static Kelvo_Sound_Handler s_xPermanentHandler;
	static Kelvo_Sound_Handler s_xResettableHandler;
	static Kelvo_Sound_Handler* s_pxCurrentHandler;
	static Kelvo_Handle_List* s_pxLoadedIndexList;
	static Kelvo_SoundProperties* s_pxSoundProperties;
	static Kelvo_Tracking_Handle_List* s_pxStreamingSoundHandleList;
	static Kelvo_ActiveSoundSample* s_pxActiveSounds;
	static Kelvo_Tracking_Handle_List* s_pxActiveSoundHandleList;
	static s32 s_iUnloadingIndex; // the loaded index whose sounds TraverseDestroyUnloadedSound frees
};

extern s32 g_iFailedSoundsSize;
extern f32 g_fSoundFXVolBackup;
extern f32 g_fMusicVolBackup;
