#pragma once
// A thing that moves through a cutscene: a camera, a camera target, an animated model or a static
// model. Every actor follows its tracks on its own clock, may stand in for a level entity (hidden
// while the cutscene plays) and may carry a physics body. The kinds that draw add their behaviour in
// their own classes; the factory builds the right one from the type number of the file.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Chunk_Actor;
class Kelvo_Chunk_Stream;
class Kelvo_Cutscene;
class Kelvo_Cutscene_ChunkReader;
class Kelvo_Cutscene_ChunkWriter;
class Kelvo_Cutscene_Track;
class Kelvo_Entity_Server;
class Kelvo_Physics_Object;

enum : u32
{
	KELVO_ACTOR_FLAG_HOLD_TRACK_TIMER = 0x1,
	KELVO_ACTOR_FLAG_COLLISION = 0x2,
};

class Kelvo_Cutscene_Actor
{
public:
	static constexpr u32 kuNoGuid = 999;
	enum
	{
		TYPE_CAMERA = 0,
		TYPE_CAMERA_TARGET = 1,
		TYPE_HIERARCHY = 2,
		TYPE_SHAPE = 3,
	};

	// The game's hook is asked first; then type 1 on either side, types 0, 2 and 3 off the server.
	// Null for every other case.
	static Kelvo_Cutscene_Actor* AllocateActor(int iActorType, bool bServer, Kelvo_Cutscene* pxCutscene);
	static Kelvo_Cutscene_Actor* Project_AllocateActor(int iActorType, bool bServer, Kelvo_Cutscene* pxCutscene);

	Kelvo_Cutscene_Actor(Kelvo_Cutscene* pxCutscene, int iType);
	virtual ~Kelvo_Cutscene_Actor();
	Kelvo_Cutscene_Actor(const Kelvo_Cutscene_Actor&) = delete;
	Kelvo_Cutscene_Actor& operator=(const Kelvo_Cutscene_Actor&) = delete;

	// The record without the chunk header, newest layout.
	virtual u32 GetChunkSize();
	virtual void SaveToChunk(char*& rpcCursor) const;
	// The whole record of the header's version, the base fields included; false when it is cut short
	// or a count does not fit the chunk.
	virtual bool LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	virtual void PreDestructionCleanup() {}
	virtual bool IsCollisionsSupported() const { return Type == TYPE_HIERARCHY; }
	virtual void Initialise();
	virtual void InitialiseAttachments() {}
	virtual void Finish();
	virtual void Update(float fFrameTime);
	virtual void Render() {}
	virtual void RenderShadow() {}
	virtual void LoadFiles() {}
	virtual bool IsHierarchyActor() const { return false; }
	virtual bool IsCamera() const { return Type == TYPE_CAMERA; }
	virtual bool IsCameraTarget() const { return Type == TYPE_CAMERA_TARGET; }
	virtual u32 GetDefaultTrackFlags() const { return 0; }
	virtual u32 GetAnimationFlagsForLastFrame() const { return 0; }
	virtual void GetSoundPosition(Kelvo_Vector_3& rxOut) const { rxOut = Position; }
	virtual void UpdateOrientation();
	virtual bool LoadAnimFile(const Kelvo_String& rxAnimName, Kelvo_String& rxAnimFileName);
	virtual void NotifyDestruction(const Kelvo_Entity_Server*) {}
	virtual bool SetCollisionObject() { return false; }

	// The end time of the last track; 0 without tracks.
	float GetLastPointTime() const;
	// Takes the track array (allocated with new[], each track with new).
	void SetTracks(int iNumberOfTracks, Kelvo_Cutscene_Track** ppxTracks);
	const Kelvo_Cutscene_Track* GetCurrentTrack() const;
	const Kelvo_Cutscene_Track* GetFollowingTrack() const;

	int Type;
	Kelvo_String ActorName;
	u32 m_uActorFlags = 0;
	u32 m_uGuid = kuNoGuid;
	u32 m_uGuidToReplace = kuNoGuid;
	int NumberOfTracks = 0;
	Kelvo_Cutscene_Track** Tracks = nullptr;
	Kelvo_Cutscene* Cutscene;
	int CurrentTrack = 0;
	float m_fTrackTimer = 0.0f;
	bool m_bTryToHideEntityAgain = false;
	Kelvo_Vector_3 Position;
	Kelvo_Matrix_3x3 Orientation;
	bool m_bAttached = false;
	Kelvo_Physics_Object* m_pxDynamicObject = nullptr;

protected:
	virtual void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const;

private:
	void HideReplacedEntity(bool bHide);
	void FollowWithBody();
};
