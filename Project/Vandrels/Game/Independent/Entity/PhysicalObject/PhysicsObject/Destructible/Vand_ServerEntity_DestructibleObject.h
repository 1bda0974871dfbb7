#pragma once
// The server half of a destructible object (classification 0x8006): a game physics object that the
// players or the mob break. When it dies it activates the pickups tied to it (message 3 to each),
// plays its destroy sound and effect on the clients and is removed with its twins, or, when it
// revives on death, gets its full health back and stays. Boss fire sets it burning (20 points a
// second until it dies); it can explode at its next collision (a hand power let go of it), destroy
// itself within 5 s of being moved (at most six objects time that at once: a seventh destroys the one
// timing longest), and be a mob target with attack slots that follow it as it moves. A mob target of
// the repair kind (type 3) gains health from hits instead. Every hit plays the hit sound.
//
// The occupied-slot count is announced through events 10124 to 10132 (count + 10124) only when it
// differs from the last count any destructible object announced: the recorded value is shared.
//
// Level record, version 11: the version word, the game physics object's record, the hit sound (from
// version 1), the destroy sound and effect (from 5), the effect's marker (from 8), the explosion's
// radius and damage (from 6), the pickup count and GUIDs, the flag word (from 2), the mob target type
// (from 4), then (from 3) the slot count, the minimum of mob members and per slot its position, its
// facing (from 7; before, derived to face the object) and its occupant. Versions 4 to 8 show a health
// bar for a type-3 target whatever the flags say. Counts are checked against the bytes left before
// anything is allocated; each read sizes the pickup and slot arrays to its own counts.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

// One attack slot of a mob target.
struct Vand_MobAttractor
{
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Euler_3 m_xOrientation = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	u32 m_xOccupiedBy = 999; // 999: free
	bool m_bHasArrived = false;
};

class Vand_ServerEntity_DestructibleObject : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u16 CLASSIFICATION = 0x8006;
	static constexpr u32 kuChunkVersion = 11;

	// m_uDestructibleFlags, from the top bit; the 21 spare bits are kept as read.
	static constexpr u32 kuIsMobTarget = 0x80000000u;
	static constexpr u32 kuSingleHitOnly = 0x40000000u;
	static constexpr u32 kuIsTargetable = 0x20000000u;
	static constexpr u32 kuDeprecated = 0x10000000u;
	static constexpr u32 kuExplodeOnNextCollision = 0x08000000u;
	static constexpr u32 kuRecallAllMobMembers = 0x04000000u;
	static constexpr u32 kuIsOnFire = 0x02000000u;
	static constexpr u32 kuShowHealthBar = 0x01000000u;
	static constexpr u32 kuReviveOnDeath = 0x00800000u;
	static constexpr u32 kuTargetIfHidden = 0x00400000u;
	static constexpr u32 kuSelfDestructOnMoved = 0x00200000u;

	static constexpr u32 kuRepairTarget = 3; // the mob target type whose hits fill the health up
	static constexpr u16 MSG_SET_TARGETABLE = 0x8012;
	static constexpr u16 MSG_KILL = 2;
	static constexpr u16 kusFirstOccupiedSlotsEvent = 10124;
	static constexpr u16 kusLastOccupiedSlotsEvent = 10132;
	static constexpr u32 kuMaxSelfDestructTiming = 6;
	static constexpr f32 kfSelfDestructTime = 5.0f;
	static constexpr f32 kfMovedSpeedSquared = 0.5f;
	static constexpr f32 kfBurnDamage = 20.0f;
	static constexpr f32 kfBurnInterval = 1.0f;

	// A mob target, destructible, not timing. A GUID of 999 takes a new run-time GUID (the GUID builds
	// the entity only where this class is the most derived).
	explicit Vand_ServerEntity_DestructibleObject(u32 uGuid = NO_GUID);
	// Frees the slots and the pickups; a running self-destruct timer stops counting.
	~Vand_ServerEntity_DestructibleObject() override;

	// The factory's row for 0x8006.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 0x8012 sets whether players may target it (a payload under 1 byte counts as none); 2 kills it;
	// unresisted boss fire (0x8040 of type 10) sets it burning; the rest is the physics object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short, or a count past its bytes, fails the cursor (the factory then refuses it).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// The timer stopped, the pickups activated, the destroy sound and effect, then revived or removed.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg) override;
	// Repair, a single-hit object's ignored hit, or the base rules; then the hit sound.
	void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg) override;
	// Self-destruct, the physics object's update, slot following, explosion on collision, burning and
	// the occupied-slot events.
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// A repair target only while it lacks health; otherwise the targetable flag.
	bool GetIsTargetable() const override;
	// Message 90 with the 96-byte update to the twins.
	void MakeClientUpdateMessage() override;

	// The mob's slots. Each answers false (or null) without a slot for the member.
	bool AddMobMember(u32 uGuid);
	bool RemoveMobMember(u32 uGuid);
	// Sets the member's arrived flag and recounts the arrived members (the count is rebuilt either way).
	bool UpdateMobMemberStatus(u32 uGuid, bool bArrived);
	const Kelvo_Vector_3* GetMyAttractorPosition(u32 uGuid) const;
	const Kelvo_Euler_3* GetMyAttractorOrientation(u32 uGuid) const;
	// Tells every live member in a slot to return to the mob; every slot becomes free.
	void RecallMobMembers();

	bool HasDestructibleFlag(u32 uFlag) const { return (m_uDestructibleFlags & uFlag) != 0; }
	void SetDestructibleFlag(u32 uFlag, bool bSet)
	{
		m_uDestructibleFlags = bSet ? m_uDestructibleFlags | uFlag : m_uDestructibleFlags & ~uFlag;
	}
	bool IsRepairTarget() const { return HasDestructibleFlag(kuIsMobTarget) && m_uMobTargetType == kuRepairTarget; }
	bool IsSelfDestructTiming() const { return m_fSelfDestructTimer >= 0.0f; }

	// The live object with the GUID: none for 999, for an unknown GUID or an object ready to be
	// destroyed.
	static Vand_ServerEntity_DestructibleObject* FindObject(u32 uGuid);

	u32 m_uNumPickups = 0;
	u32* m_puPickups = nullptr; // owned
	u32 m_uDestructibleFlags = kuIsMobTarget;
	u32 m_uSoundEventOnHitHash = 0;
	u32 m_uSoundEventOnDestroyedHash = 0;
	u32 m_uPFXEffectOnDestroyedHash = 0;
	u32 m_uPFXEffectOnDestroyedMarkerHash = 0;
	f32 m_fExplosionRadius = 0.0f;
	f32 m_fExplosionDamage = 0.0f;
	f32 m_fSelfDestructTimer = -1.0f;
	u32 m_uMobTargetType = 0;
	u32 m_uNumberOfMobAttractors = 0;
	u32 m_uNumberOfOccupiedMobAttractors = 0;
	u32 m_uMinimumMobMembersRequired = 0;
	Vand_MobAttractor* m_pxMobAttractor = nullptr; // owned
	Kelvo_Vector_3 m_xPreviousPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fOnFireTimer = 0.0f;

	static u32 s_uNumSelfDestructTiming;
	static u32 s_uLastRecordedNumberOfOccupiedMobAttractors;
	static Kelvo_Hashed_List<Vand_ServerEntity_DestructibleObject> s_xList;

private:
	Vand_MobAttractor* FindSlot(u32 uGuid) const;
	void UpdateSelfDestruct();
	void FollowWithSlots();
	void Burn();
	void AnnounceOccupiedSlots();
	void FreeArrays();
};
