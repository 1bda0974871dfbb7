#pragma once
// The server half of a damager (classification 0x801F): a game physics object held at its own place
// that hurts whatever touches it. Each report of its body's object collisions of the last physics
// step deals its power times the frame's game time; the first touch of an entity (or one after more
// than 0.5 s without touching) adds the impact blow, remembered for the last four entities; with
// knock-back each touch pushes the entity away and always upward, even at no damage. Instant kill
// sends the kill flag. An actor it touches that it pushes, or that is dazed after the damage, is
// handed to the death volume it names, which puts it back at a respawn point.
//
// Level record, version 1: the version word, the game physics object's record, the damage type, the
// power, the impact power, the flag word, four pairs of recent hit and its time, and (from version 1)
// the death volume that respawns the actors it downs.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Vand_ServerEntity_DamagerObject : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x801F;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 1;
	// m_uDamagerObjectFlags, from the top bit; the 30 spare bits are kept as read.
	static constexpr u32 kuInstantKill = 0x80000000u;
	static constexpr u32 kuKnockBack = 0x40000000u;
	static constexpr u32 kuNumRecentHits = 4;
	// A touch within this long of the last one counts as the same contact.
	static constexpr f32 kfRecentHitTime = 0.5f;

	// Crush damage of 40 a second, no impact, no flags, no death volume. A GUID of 999 takes a new
	// run-time GUID.
	explicit Vand_ServerEntity_DamagerObject(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_DamagerObject() override;

	// The factory's row for 0x801F: read, its body reporting the objects it touches.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// Every collision report dealt with, the body put back at the object's place, then the physics
	// object's update.
	void Update() override;
	// One report: the damage of this frame (with the impact blow when due) and the push, to the GUID.
	void HandleContact(u32 uTouched);

	bool HasDamagerFlag(u32 uFlag) const { return (m_uDamagerObjectFlags & uFlag) != 0; }

	u32 m_eDamageType = 4; // VAND_DT_CRUSH
	f32 m_fPower = 40.0f;
	f32 m_fImpactPower = 0.0f;
	u32 m_uDamagerObjectFlags = 0;
	u32 m_auRecentHits[kuNumRecentHits] = {999, 999, 999, 999};
	f32 m_afRecentHitTimes[kuNumRecentHits] = {};
	u32 m_uDeathVolumeGuid = 999;

	static Kelvo_Hashed_List<Vand_ServerEntity_DamagerObject> s_xList;

private:
	// Whether the touch earns the impact blow; the touch is recorded either way.
	bool TakeImpactBlow(u32 uTouched);
};
