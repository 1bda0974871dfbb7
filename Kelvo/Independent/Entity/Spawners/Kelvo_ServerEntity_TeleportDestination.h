#pragma once
// A placed position and orientation that teleporters and the teleport service send things to. It has
// no client twin and never updates; its record (no server-entity head) is the version word 0, the
// position and the orientation quaternion (x, y, z, w), and is kept in the in-game save the same way.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_TeleportDestination : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 69;
	static constexpr u32 kuHashSize = 4;

	static Kelvo_ServerEntity_TeleportDestination* Create(u32 uGuid);
	~Kelvo_ServerEntity_TeleportDestination() override;

	// The live destination of the GUID; none for 999 or one marked destroyed.
	static Kelvo_ServerEntity_TeleportDestination* FindDestination(u32 uGuid);

	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Quat m_xOrientation{0.0f, 0.0f, 0.0f, 1.0f};

	static Kelvo_Hashed_List<Kelvo_ServerEntity_TeleportDestination> s_xList;

private:
	explicit Kelvo_ServerEntity_TeleportDestination(u32 uGuid);
};
