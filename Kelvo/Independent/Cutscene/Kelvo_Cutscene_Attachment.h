#pragma once
// Something hung on a marker of a hierarchy actor's model: a second model (0), a shape (1), another
// actor of the cutscene (2), a level entity (3), a corona (4) or a particle effect (5), switched on and
// off by the cutscene's events through its id. The carrying actor starts, moves, draws and finishes it
// with its own model. Each kind reacts to being switched in HandleActiveStatusChange.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_Animation;
class Kelvo_Chunk_CutsceneAttachment;
class Kelvo_Chunk_Stream;
class Kelvo_Cutscene_ChunkReader;
class Kelvo_Cutscene_ChunkWriter;
class Kelvo_Cutscene_Actor_Hierarchy;
class Kelvo_Matrix_3x3;
class Kelvo_Vector_3;

class Kelvo_Cutscene_Attachment
{
public:
	enum
	{
		TYPE_HIERARCHY = 0,
		TYPE_SHAPE = 1,
		TYPE_ACTOR = 2,
		TYPE_ENTITY = 3,
		TYPE_CORONA = 4,
		TYPE_PFX = 5,
		NUM_TYPES = 6,
	};
	// m_uFlags: active from the cutscene's start.
	static constexpr u32 kuFlagActiveAtStart = 0x1;

	// The game's hook first; then the engine's kind of the type. None for a type outside 0 to 5.
	static Kelvo_Cutscene_Attachment* AllocateAttachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor, int iType);
	static Kelvo_Cutscene_Attachment* Project_AllocateAttachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor, int iType);

	explicit Kelvo_Cutscene_Attachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor) : m_pxActor(pxActor) {}
	virtual ~Kelvo_Cutscene_Attachment() = default;
	Kelvo_Cutscene_Attachment(const Kelvo_Cutscene_Attachment&) = delete;
	Kelvo_Cutscene_Attachment& operator=(const Kelvo_Cutscene_Attachment&) = delete;

	// The record without the chunk header, newest layout; unnamed strings become empty strings first.
	virtual u32 GetChunkSize();
	virtual void SaveToChunk(char*& rpcCursor) const;
	// The base part (name, ID and flags from version 1), then the kind's part; false when the record
	// is cut short.
	virtual bool LoadFromChunk(const Kelvo_Chunk_CutsceneAttachment* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	virtual int GetType() const { return -1; }
	// Active at the start when flagged.
	virtual void Initialise();
	// Inactive.
	virtual void Finish();
	virtual void Update(float) {}
	virtual void Render() {}
	virtual void RenderShadow() {}
	virtual void PreDestructionCleanup() {}
	virtual void InvalidateBonesUpdateFrameStamp() {}
	virtual void HandleActiveStatusChange() {}

	// A change of state runs HandleActiveStatusChange once; the present state changes nothing.
	void Activate(bool bActive);

	Kelvo_Cutscene_Actor_Hierarchy* m_pxActor;
	Kelvo_String m_xMarkerName;
	u32 m_uFlags = kuFlagActiveAtStart;
	Kelvo_String m_xName;
	u32 m_uID = 0;
	bool m_bActive = false;
	Kelvo_Animation* m_pxAnimation = nullptr;

protected:
	// The kind's part of the record after the base part.
	virtual u32 KindPartSize() { return 0; }
	virtual void LoadKindPart(Kelvo_Cutscene_ChunkReader&) {}
	virtual void WriteKindPart(Kelvo_Cutscene_ChunkWriter&) const {}
	void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const;

	// The marker's place in the world this frame: the carrying actor's model gives the marker in its
	// own space, the actor's position and orientation take it into the world. False (the outputs left
	// alone) without a model, without a marker name or when the model has no such marker.
	bool PlaceAtMarker(Kelvo_Vector_3& rxPosition, Kelvo_Matrix_3x3& rxOrientation) const;
	// The carrying actor's cutscene plays on the server (where nothing is shown).
	bool OnServer() const;
	// The carrying actor's cutscene draws its things without the module visibility test.
	bool IgnoresModuleLinking() const;
};
