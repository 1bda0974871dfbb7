#pragma once
// A timed event of a cutscene: a small action that fires once when the cutscene's clock reaches its
// trigger time, or each time an actor's animation crosses one of its flags (the action then comes
// m_fTriggerTime later). The cutscene tests every event once a frame, in array order, after its clock
// has moved and before its actors do. An event acts only while its enable group is on; one that is
// disabled when due, or passed over while the cutscene jumps to a time, counts as fired.
//
// The base fires and does nothing more; each kind gives Trigger (and some the other slots) its
// action. Time-triggered events fire once a play unless a loop event re-arms them; animation-flag
// events re-arm once their action time has passed.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_Chunk_CutsceneEvent;
class Kelvo_Chunk_Stream;
class Kelvo_Cutscene;
class Kelvo_Cutscene_ChunkReader;
class Kelvo_Cutscene_ChunkWriter;
class Kelvo_Cutscene_Actor;

class Kelvo_Cutscene_Event
{
public:
	enum
	{
		TYPE_ANIMATION_CHANGE = 0,
		TYPE_TIME_SCALE = 1,
		TYPE_FIELD_OF_VIEW = 2,
		TYPE_SECONDARY_ANIMATION = 3,
		TYPE_MESSAGE_TRIGGER = 4,
		TYPE_LOOP_BACK = 5,
		TYPE_ATTACHMENT_ACTIVATE = 6,
		TYPE_ATTACHMENT_DEACTIVATE = 7,
		TYPE_NEXT_SCRIPT_LINE = 8,
		TYPE_BEAM = 9,
		TYPE_FADE = 10,
		TYPE_ATTACHMENT_RESTART = 11,
		TYPE_DEPTH_OF_FIELD = 12,
		TYPE_TEMPLATE_WRAPPER = 13,
		TYPE_TEXTURE_ANIMATION = 14,
		TYPE_SUBTITLE = 15,
		TYPE_SOUND = 16,
		TYPE_CHANGE_CAMERA = 17,
		TYPE_CHANGE_CAMERA_TARGET = 18,
		TYPE_ATTACHMENT_CONTROL = 19,
		NUM_TYPES = 20,
	};
	// m_bIgnoreWhenAdvancingToTime: the event does not act while the cutscene jumps to a time.
	static constexpr u32 kuFlagIgnoreWhenAdvancingToTime = 0x80000000u;
	// Enable ids 1 to 32 follow bit (id - 1) of the cutscene's enabled events.
	static constexpr int kiLastEnableID = 32;

	// The game's hook first; then the engine's kind of the id. None for an id outside 0 to 19.
	static Kelvo_Cutscene_Event* AllocateEvent(int iType, Kelvo_Cutscene* pxCutscene);
	static Kelvo_Cutscene_Event* Project_AllocateEvent(int iType, Kelvo_Cutscene* pxCutscene);

	Kelvo_Cutscene_Event(Kelvo_Cutscene* pxCutscene, int iType) : m_pxCutscene(pxCutscene), m_iType(iType) {}
	virtual ~Kelvo_Cutscene_Event() = default;
	Kelvo_Cutscene_Event(const Kelvo_Cutscene_Event&) = delete;
	Kelvo_Cutscene_Event& operator=(const Kelvo_Cutscene_Event&) = delete;

	// The whole chunk's size, its 24-byte header included, newest layout.
	virtual u32 GetChunkSize();
	virtual void SaveToChunk(char*& rpcCursor) const;
	// The base part of the header's version (resolving the actor names among the cutscene's actors),
	// then the kind's payload; false when the record is cut short or a count does not fit the chunk.
	virtual bool LoadFromChunk(const Kelvo_Chunk_CutsceneEvent* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	virtual void PreDestructionCleanup(Kelvo_Cutscene*) {}
	// Armed again: not fired, due at its trigger time.
	virtual void Initialise();
	virtual void Finish() {}
	// The action; the base marks the event fired (and times an animation-flag event's action).
	virtual void Trigger(Kelvo_Cutscene* pxCutscene);
	// Called each frame once fired; the base re-arms an animation-flag event after its action time.
	virtual void UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene);
	virtual void LoadFiles() {}

	// The trigger test of one frame.
	void Update(Kelvo_Cutscene* pxCutscene);
	// Enable id 0, or 1 to 32 with its bit set in the cutscene's enabled events.
	bool IsEnabled(const Kelvo_Cutscene* pxCutscene) const;
	bool IsIgnoredWhenAdvancingToTime() const { return (m_uEventFlags & kuFlagIgnoreWhenAdvancingToTime) != 0; }

	Kelvo_Cutscene* m_pxCutscene;
	int m_iType;
	float m_fTriggerTime = 0.0f;
	Kelvo_Cutscene_Actor* m_pxTargetActor = nullptr;
	Kelvo_String m_xTargetActorName;
	int m_iParentEventIndex = -1; // kept with the record; playback does not use it
	int m_iAnimationFlag = 1;
	Kelvo_Cutscene_Actor* m_pxAnimationFlagActor = nullptr;
	Kelvo_String m_xAnimationFlagActorName;
	int m_iEnableID = 0;
	u32 m_uEventFlags = 0;
	bool m_bTriggered = false;
	float m_fNextTriggerTime = 0.0f;

protected:
	// The kind's payload after the base part.
	virtual u32 PayloadSize() { return 0; }
	virtual bool LoadPayload(int, Kelvo_Cutscene_ChunkReader&) { return true; }
	virtual void WritePayload(Kelvo_Cutscene_ChunkWriter&) const {}
	void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const;
	// The first of the cutscene's actors named so, letter case ignored; null for an empty name.
	Kelvo_Cutscene_Actor* FindActorNamed(const Kelvo_String& rxName) const;

	// The base trigger step: an animation-flag event's action time, then fired.
	void MarkTriggered();
};
