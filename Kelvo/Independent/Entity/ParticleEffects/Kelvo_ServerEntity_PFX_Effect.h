#pragma once
// The server half of a particle-effect entity (classification 33): a particle generator placed in a
// level, playing one effect template at its place. It keeps the on/off state and the time of the last
// switch-on, passes switch messages (3 on, 4 off) on to its client twin, and tells the twin its state
// once when made (126 with the time since the switch-on, or 4). It never updates and sends no client
// updates. Saves carry the time since the switch-on, so a loaded entity starts its effect that far on.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

struct Kelvo_Entity_PFX_Effect_ChunkData;

class Kelvo_ServerEntity_PFX_Effect : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 33;
	static constexpr u16 MSG_DESTROY = 2;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_START = 126;
	// The chunk buffer's size past the head: the version word and the record.
	static constexpr u32 kuVersionAndRecordSize = 64;

	// m_uFlags, as the record stores them.
	static constexpr u32 kuActive = 0x80000000u;
	static constexpr u32 kuIgnoreModuleLinking = 0x40000000u;
	static constexpr u32 kuSkyboxEffect = 0x20000000u;
	static constexpr u32 kuWaterDistorterEffect = 0x10000000u;

	// Reads the chunk at the cursor (moving it past what it reads), tells the twin its state and leaves
	// the update list. A chunk of another version than 7 to 9 gives the defaults.
	Kelvo_ServerEntity_PFX_Effect(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	// 2 destroys the entity and its twins; 3 and 4 switch it and are passed on to the twins.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	// The head, the version and record, and the volume.
	u32 GetChunkBufferSize() override;
	// A version-9 chunk.
	void FillInChunkBuffer(char*& rpcCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void MakeClientUpdateMessage() override {}

	bool IsActive() const { return (m_uFlags & kuActive) != 0; }
	f32 GetTimeSinceLastActivateMessage() const;

	u32 m_uEffectTemplateHash = 0;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOrientation = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1);
	Kelvo_Vector_3 m_xCollisionPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xCollisionDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_PFX_Volume m_xSourceVolume;
	f32 m_fMinRetriggerTime = 0.0f;
	f32 m_fMaxRetriggerTime = 0.0f;
	f32 m_fTimeOfLastActivateMessage = 0.0f; // local scaled time
	u32 m_uFlags = 0;

private:
	void ReadChunk(Kelvo_BE_Cursor& rxCursor);
	Kelvo_Entity_PFX_Effect_ChunkData MakeRecord() const;
	// 126 or 4, guaranteed.
	void SendStartUpMessage();
	// A switch message without payload to the twins.
	void SendSwitch(u16 usMsgID);
};
