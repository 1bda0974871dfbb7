#pragma once
// One scripted scene of a level: actors that follow tracks, timed events, an optional streamed sound
// track, a subtitle line and a block of messages sent at its end. The cutscene owns the clock: it
// advances its timer, waits for its sound stream, loops or ends at its end time, lets each event
// test its trigger and moves each actor by the same step. While it has camera actors it takes the
// engine camera (Kelvo_Render::s_bCutsceneHasCameraControl, one flag shared by every cutscene).
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Cutscene/Kelvo_NameList.h"

class Kelvo_Chunk_Cutscene;
class Kelvo_Chunk_Stream;
class Kelvo_Cutscene_Actor;
class Kelvo_Cutscene_ChunkReader;
class Kelvo_Cutscene_ChunkWriter;
class Kelvo_Cutscene_Actor_Camera;
class Kelvo_Cutscene_Event;

enum : int
{
	KELVO_CUTSCENE_FLAG_END_AT_LAST_TRACK_POINT = 0x1,
	KELVO_CUTSCENE_FLAG_LOOP = 0x2,
	KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS = 0x4,
	KELVO_CUTSCENE_FLAG_AUTO_START = 0x8,
	KELVO_CUTSCENE_FLAG_IGNORE_MODULE_LINKING = 0x10,
	KELVO_CUTSCENE_FLAG_SKIPPABLE = 0x200,
	KELVO_CUTSCENE_FLAG_KEEP_MUSIC = 0x800,
	KELVO_CUTSCENE_FLAG_END_AT_SOUND_TRACK_END = 0x1000,
};

class Kelvo_Cutscene
{
public:
	static constexpr u16 kusNoMessageBlock = 0xFFFF;
	static constexpr u32 kuSoundTrackNameBytes = 256;
	// Name hash of the mixer channel that sets the sound track's volume ("cutscenes").
	static constexpr u32 kuCutsceneMixerChannelHash = 0x92934229u;

	struct ProfileData
	{
		bool bProfiling;
		u32 uTotalTris;
		u32 uMaxTris;
		f32 fMinFPS;
		f32 fFPSSum;
		u32 uNumSamples;
	};

	// The game's hook first; then an engine cutscene for type 0, none for any other type.
	static Kelvo_Cutscene* AllocateCutscene(int iType, const Kelvo_String& rxName);
	static Kelvo_Cutscene* Project_AllocateCutscene(int iType, const Kelvo_String& rxName);
	// The horizontal field of view a camera actor starts with, radians.
	static float Project_GetDefaultInitialFOV();

	explicit Kelvo_Cutscene(const Kelvo_String& rxName);
	virtual ~Kelvo_Cutscene();
	Kelvo_Cutscene(const Kelvo_Cutscene&) = delete;
	Kelvo_Cutscene& operator=(const Kelvo_Cutscene&) = delete;

	// The CUTS record after its type and server words (which the chunk reader reads), then the header's
	// counts and position; false when the record is cut short or a count does not fit the chunk.
	virtual bool LoadFromChunk(const Kelvo_Chunk_Cutscene* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn);
	// The newest record layout. The size counts the 36-byte chunk header and first blanks an unused
	// sound-track name.
	virtual void SaveToChunk(char*& rpcCursor) const;
	virtual u32 GetChunkSize();
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	virtual void PreDestructionCleanup();
	virtual void Initialise();
	virtual void Finish();
	virtual void SkipToEndOfCutscene();
	virtual float GetVolume() { return 1.0f; }
	virtual void PerformEndOfCutsceneTasks();
	virtual void Update(float fDeltaTime);
	virtual void Render();
	virtual void RenderShadows();
	virtual void RenderSubtitle(const char16_t* wszText, float fAlpha);
	virtual bool ShouldRenderWidescreenBars();
	virtual bool IsAllowedToPlay() { return true; }
	virtual bool ShouldUseSoundTrack() { return UseSoundTrack; }
	virtual int GetCutsceneType() { return 0; }
	virtual void SetProfiling(bool bOn);
	// Copies the name into the buffer, cut to fit.
	virtual void LocaliseSoundName(const char* szName, char* szBuffer, unsigned int uBufferSize);
	virtual bool CutsceneSoundTrackIsExclusive() { return true; }

	void AdvanceToTime(float fTime);
	void SetSubtitle(u32 uHash, float fEndTime);
	void RenderSubtitles();
	bool ControlsCamera();
	bool SetActiveCamera(Kelvo_Cutscene_Actor_Camera* pxCamera);
	bool SetActiveCameraByHash(u32 uHash);
	bool WouldCutsceneBePlayingAtThisTime(float fTime) const;
	Kelvo_Cutscene_Actor* FindCutsceneActor(u32 uGuid) const;
	// Exact, case-sensitive match; null for a null name.
	Kelvo_Cutscene_Actor* GetActorByName(const char* szName) const;
	void SendAllMessages();
	void SetCutsceneEndTimeFromRealTimeDuration(float fDuration);
	// Appends an actor or event, which the cutscene then owns; false (the item deleted) when no room
	// could be had.
	bool AddActor(Kelvo_Cutscene_Actor* pxActor);
	bool AddEvent(Kelvo_Cutscene_Event* pxEvent);

	Kelvo_String CutsceneName;
	Kelvo_String CutsceneDirectory;
	int NumberOfActors = 0;
	Kelvo_Cutscene_Actor** Actors = nullptr;
	int NumberOfEvents = 0;
	Kelvo_Cutscene_Event** Events = nullptr;
	Kelvo_String SoundTrackName;
	int SoundTrackHandle = -1;
	f32 m_fSoundTrackVolume = 1.0f;
	f32 m_fCutsceneStartTime = 0.0f;
	f32 CutsceneEndTime = 0.0f;
	int m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS | KELVO_CUTSCENE_FLAG_SKIPPABLE;
	bool PlaysOnServer = false;
	u16 m_usEndCutsceneMessageBlock = kusNoMessageBlock;
	Kelvo_NameList SkinNames;
	Kelvo_NameList SkinFileNames;
	Kelvo_NameList AnimationNames;
	Kelvo_NameList AnimationFileNames;
	bool Playing = false;
	bool m_bHasEverPlayed = false;
	f32 Timer = 0.0f;
	bool UseSoundTrack = false;
	bool HadAnUpdate = false;
	u32 m_uSubtitleHash = 0;
	f32 m_fSubtitleStartTime = 0.0f;
	f32 m_fSubtitleEndTime = 0.0f;
	bool m_bWaitingForSoundTrack = false;
	bool m_bAdvancingToTime = false;
	bool m_bSkipMessagesAfterLoad = false;
	u32 m_uEnabledEvents = 0xFFFFFFFFu;
	Kelvo_Cutscene_Actor_Camera* m_pxActiveCamera = nullptr;
	Kelvo_Vector_3 Position;
	ProfileData* m_pxProfileData = nullptr;
	int m_iNumberOfCameras = -1;
	f32 m_fCurrentVolume = 1.0f;

private:
	float SoundTrackVolume();
	void StartSoundTrack();
	void MakeRoomForSoundTrack();
	void UpdateSoundTrackVolume();
	void TakeProfileSample();
	void PrintProfile();
	// Wraps a looping cutscene past its end; the step its actors take.
	float LoopPastEnd();
	void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const;
};
