#pragma once
// The server half of a parachutist of the flight mini-game (classification 0x802A): an NPC that
// descends along a course running along X. Every frame it publishes how far along the course it is
// (its X + 900), which the second character's flight display draws, and, while the first
// human-controlled player in the client players' list stands within 2.0 of it on each axis (edges
// included), it fires the level's event 10134, on every such frame.
//
// Its record: a version word (written 0, skipped on reading whatever it holds), then the NPC's
// record. The distance along the course is not stored.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Vand_ServerActor_Parachute : public Vand_ServerActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x802A;
	static constexpr u32 kuHashSize = 32;
	static constexpr f32 kfCourseStart = 900.0f;
	// The reach of the box round the parachutist within which a player fires the event.
	static constexpr f32 kfPlayerReach = 2.0f;
	static constexpr int kiEventPlayerReached = 10134;

	// With the GUID (999: the next game-created one), filed in the NPCs' registries and its own.
	explicit Vand_ServerActor_Parachute(u32 uGuid);
	~Vand_ServerActor_Parachute() override;

	// The factory's row: the parachutist of the record's GUID, read from its record.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// The version word (skipped), then the NPC's record.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// A version word of 0, then the NPC's record.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The distance along the course, the event for a near human-controlled player, then the NPC's
	// update.
	void Update() override;

	f32 m_fParachuteGroundDistance = 0.0f;

	static Kelvo_Hashed_List<Vand_ServerActor_Parachute> s_xList;
};
