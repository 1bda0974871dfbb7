#pragma once
// The server half of a trampoline (classification 0x8012): a game physics object that flings the
// actors landing on it. Each frame it looks at its body's collision reports: an actor standing no
// lower than 0.1 m below its top face and not moving up fires event 2, plays the hit sound on the
// clients, and is sent an impulse (0x8041, killing its momentum, held to the impulse limit) and the
// flung move's start (0x8034). The impulse rises to the bounce height under the actor's gravity and
// covers the bounce's horizontal travel over the flight, or, with a target, lands on the target (the
// raw horizontal travel when the target is out of reach, the gravity is 0 or the flight has no time).
// A playable character's bounce is the trampoline interaction for the interaction triggers. Its
// twin is a plain game physics object's twin.
//
// Record, version 3: the version word, the game physics object's record, the hit sound's hash, the
// bounce (a single height in version 0), then (from version 3) the target and the flag word. Records
// of versions 0 and 1 make the body externally controlled.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Vand_ServerEntity_Actor;

class Vand_ServerEntity_Trampoline : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8012;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 3;
	// m_uTrampolineFlags, from the top bit; the 31 spare bits are kept as read.
	static constexpr u32 kuHasTarget = 0x80000000u;
	static constexpr int kiEventBounce = 2;
	static constexpr f32 kfTopTolerance = 0.1f;
	// The playable characters' classifications.
	static constexpr u16 kusFirstPlayerClassification = 0x8009, kusLastPlayerClassification = 0x800D;

	// A bounce 5 m straight up, no sound, no target. A GUID of 999 takes a new run-time GUID.
	explicit Vand_ServerEntity_Trampoline(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Trampoline() override;

	// The factory's row for 0x8012: read, its body reporting what touches it, placed at the object.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The bounces of this frame, the body put back at the object's place, the physics object's update.
	void Update() override;
	// The impulse that flings an actor at the place whose gravity (scale times the world's) is g.
	Kelvo_Vector_3 GetBounceImpulse(const Kelvo_Vector_3& xActorPosition, f32 g) const;
	bool HasTarget() const { return (m_uTrampolineFlags & kuHasTarget) != 0; }

	u32 m_uSoundEventOnHitHash = 0;
	Kelvo_Vector_3 m_xBounce = Kelvo_Vector_3(0.0f, 5.0f, 0.0f);
	Kelvo_Vector_3 m_xTarget = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uTrampolineFlags = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_Trampoline> s_xList;

private:
	void Fling(const Vand_ServerEntity_Actor& rxActor, const Kelvo_Physics_Object* pxBody);
};

// The client twin: a game physics object's twin of the trampoline's classification.
class Vand_ClientEntity_Trampoline : public Vand_ClientEntity_PhysicsObject
{
public:
	Vand_ClientEntity_Trampoline() { Classification = Vand_ServerEntity_Trampoline::CLASSIFICATION; }
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
