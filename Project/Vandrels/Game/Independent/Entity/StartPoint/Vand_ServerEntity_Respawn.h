#pragma once
// The level's respawn points (classification 0x8015): positioned markers with an active flag (messages
// 3 and 4) to which death volumes send the actors they kill and to which a checkpoint load returns
// each player character. Found by GUID in their registry (32 buckets); users read the position,
// orientation and active flag of the engine start point they are built on. They never update and
// have no client twin.
//
// Record, written as version 0: u32 game version (any value; it is stepped over), then the engine
// start point's record.
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_StartPoint.h"

class Vand_ServerEntity_Respawn : public Kelvo_ServerEntity_StartPoint
{
public:
	static constexpr u16 CLASSIFICATION = 0x8015;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuGameVersion = 0;

	explicit Vand_ServerEntity_Respawn(u32 uGuid);
	~Vand_ServerEntity_Respawn() override;

	// The factory's creator for 0x8015.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// The live point with the GUID, or null (999, unknown, or ready to be destroyed).
	static Vand_ServerEntity_Respawn* FindRespawnPoint(u32 uGuid);

	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	static Kelvo_Hashed_List<Vand_ServerEntity_Respawn> s_xList;
};
