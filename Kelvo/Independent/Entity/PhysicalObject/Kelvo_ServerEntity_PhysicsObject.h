#pragma once
// A server physical object whose body is a physics object of a chosen kind (classification 7):
// static scenery, a dynamic prop that falls and tumbles, or a body moved from outside. It sets the
// body up, keeps the body's physical settings in its own block of chunk data, and sends its client
// twin the client update (message 90) whenever the client-update list asks, a static body only once.
// The engine's lights and the game's objects derive from it.
//
// Its block of chunk data (big-endian, the same in level data and saves): version (written 5), the
// physics kind, the collision proxy, gravity scale, elasticity, friction, drag, inverse mass, angular
// drag. The deriving class places it beside the physical object's record and passes the physical
// object's messages on to it: this class handles no message itself.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

class Kelvo_ServerEntity_PhysicsObject : public virtual Kelvo_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 7;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuBlockVersion = 5;
	static constexpr u32 kuBlockSize = 36;
	// What GetChunkBufferSize answers: more than the block takes (the save reservation is zeroed).
	static constexpr u32 kuChunkBufferSize = 76;

	// Without a body; the physical object has extents type -1 when this class is the most derived.
	Kelvo_ServerEntity_PhysicsObject();
	~Kelvo_ServerEntity_PhysicsObject() override;

	// Gives the object a body of the kind: a new one, or the one it has retyped. A static body sends
	// its next client update and carries flag 0x2000; with bUpdateWaypointBlocking flag 0x200 follows
	// whether the body is static.
	void SetupPhysicsObject(KELVO_PHYSICS_OBJECT_TYPE eType, bool bUpdateWaypointBlocking);
	void ForceUpdateMessage() override { m_bClientUpdated = false; }
	// Message 90 to the twins: always for a moving body; for a static one once after it became static
	// or after ForceUpdateMessage, and every time while its health is 0.
	void MakeClientUpdateMessage() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	void Update() override {}
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	u32 GetChunkBufferSize() override { return kuChunkBufferSize; }
	// Data whose physics kind or collision proxy is outside 0 to 3 is refused: the stream is marked
	// failed with a line in the load log, and nothing is set up.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	bool m_bClientUpdated = false;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicsObject> s_xList;
};
