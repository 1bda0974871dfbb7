#pragma once
// The server half of a shover (classification 0x800E): an invisible box placed in the level that
// pushes every actor touching it along its heading turned by its angle, and up. Each frame while it is
// active it tests the actors within twice its box's radius (strictly) against its oriented box by the
// separating-axis test, sends each one that overlaps an impulse (0x8041: the lateral strength along
// the push's direction and the vertical strength up, per second of game time when it adds to the
// actor's momentum, replacing the momentum otherwise) and fires event 10019. Activation (3) and
// deactivation (4) switch it, showing or hiding it, and fire events 0 and 1 when they change it. Its
// body is a static placeholder for its place and orientation that the physics step ignores; it has
// no client twin.
//
// Record, version 0: the version word, the game physical object's record, then (version 0 only) the
// flag word, the box in its own frame (min x, max x, min y, max y, min z, max z), the lateral and
// vertical strengths and the angle. Other versions keep the defaults (active, a 1 m cube, 10 and 5,
// angle 0).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_Shover : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x800E;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuChunkVersion = 0;
	// m_uShoverFlags, from the top bit; the 30 spare bits are kept as read.
	static constexpr u32 kuIsActive = 0x80000000u;
	static constexpr u32 kuAddImpulse = 0x40000000u;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr int kiEventActivated = 0;
	static constexpr int kiEventDeactivated = 1;
	static constexpr int kiEventShoved = 10019;

	// Active, with its ignored static placeholder body and no client updates. A GUID of 999 takes a
	// new run-time GUID.
	explicit Vand_ServerEntity_Shover(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Shover() override;

	// The factory's row for 0x800E.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The pushes of this frame while active, then the physical object's update.
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	virtual bool IsActive() const { return (m_uShoverFlags & kuIsActive) != 0; }
	bool AddsImpulse() const { return (m_uShoverFlags & kuAddImpulse) != 0; }

	u32 m_uShoverFlags = kuIsActive;
	Kelvo_Bounding_Box m_xBB = Kelvo_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	f32 m_fLateral = 10.0f;
	f32 m_fVertical = 5.0f;
	f32 m_fAngle = 0.0f;

	static Kelvo_Hashed_List<Vand_ServerEntity_Shover> s_xList;

private:
	void Shove(u32 uActorGuid);
};
