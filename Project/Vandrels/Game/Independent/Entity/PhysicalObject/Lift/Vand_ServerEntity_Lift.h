#pragma once
// The game's lift (classification 21, the game's factory row): the engine's lift, which runs along
// lift splines between lift nodes and answers the lift messages, joined with the game's physical
// object, which gives it health, resistance and the game's client update. Messages go to the engine
// lift first and only those it leaves to the game part; each frame the lift moves, then the game
// part updates.
//
// Its record (also its save form): a version word (0 written; not looked at), the engine lift's
// block, then the game physical object's record.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Lift.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_Lift : public Vand_ServerEntity_PhysicalObject, public virtual Kelvo_ServerEntity_Lift
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ServerEntity_Lift::CLASSIFICATION;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 0;

	explicit Vand_ServerEntity_Lift(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Lift() override;

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor and the
	// factory refuses the lift.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The game physical object's update (message 90, 72 bytes).
	void MakeClientUpdateMessage() override;

	static Kelvo_Hashed_List<Vand_ServerEntity_Lift> s_xList;
};
