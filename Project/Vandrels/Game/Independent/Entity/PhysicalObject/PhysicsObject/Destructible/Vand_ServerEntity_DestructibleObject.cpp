/*
 * Runs the server side of breakable objects: reading and writing their level record, taking hits,
 * burning, timed self-destruction, death and the slots that mob members occupy. Hits arrive
 * through HandleMessage, while Update drives whatever needs time or movement; both can end in
 * MakeDeadByMessage, which either revives the object or marks it destroyed. Slots are filled and
 * freed by the AddMobMember group, and Update turns the resulting count of arrived members into
 * events. The list of objects, the number of running self-destruct timers and the last announced
 * count are shared by all instances, so a timer must be started and stopped together with its
 * counter.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_MsgData_Destructible_ClientUpdate.h"

Kelvo_Hashed_List<Vand_ServerEntity_DestructibleObject> Vand_ServerEntity_DestructibleObject::s_xList(
	Vand_ServerEntity_DestructibleObject::kuHashSize);
// Equals the number of objects whose m_fSelfDestructTimer is 0 or more; UpdateSelfDestruct raises
// it, death and the destructor lower it.
u32 Vand_ServerEntity_DestructibleObject::s_uNumSelfDestructTiming = 0;
// Starting at 0 means that an empty target announces nothing until some other count has been
// announced.
u32 Vand_ServerEntity_DestructibleObject::s_uLastRecordedNumberOfOccupiedMobAttractors = 0;

namespace
{
typedef Vand_ServerEntity_DestructibleObject SD;
constexpr f32 kfTwoPi = 6.28318530718f;
// Seven 4-byte values: position, facing and occupant. Without the facing four remain, hence 16.
constexpr u32 kuSlotBytesWithFacing = 28;
constexpr u32 kuSlotBytesWithoutFacing = 16;

Kelvo_Entity_Server* CreateGameDestructible(Kelvo_Entity_ChunkData& rxData) { return SD::CreateFromChunkBuffer(rxData); }

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// Separate declarators are evaluated left to right, which keeps the x, y, z order of the
	// record; three reads written as constructor arguments would have no fixed order.
	const f32 fX = rxCursor.ReadF32(), fY = rxCursor.ReadF32(), fZ = rxCursor.ReadF32();
	return Kelvo_Vector_3(fX, fY, fZ);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_DestructibleObject::CLASSIFICATION,
							  CreateGameDestructible);

Vand_ServerEntity_DestructibleObject::Vand_ServerEntity_DestructibleObject(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	m_xPreviousPosition = GetPosition();
	// m_uFlags is the inherited flag word, separate from m_uDestructibleFlags.
	m_uFlags |= kuIsDestructible;
}

Vand_ServerEntity_DestructibleObject::~Vand_ServerEntity_DestructibleObject()
{
	FreeArrays();
	s_xList.Remove(this);
	// Covers an object deleted while its timer still runs. After MakeDeadByMessage the timer is
	// -1, so the same object is not subtracted twice.
	if (IsSelfDestructTiming() && s_uNumSelfDestructTiming > 0)
		--s_uNumSelfDestructTiming;
}

// Leaves null pointers and zero counts, so it can run again and the loops over the arrays then do
// nothing.
void Vand_ServerEntity_DestructibleObject::FreeArrays()
{
	delete[] m_puPickups;
	m_puPickups = nullptr;
	m_uNumPickups = 0;
	delete[] m_pxMobAttractor;
	m_pxMobAttractor = nullptr;
	m_uNumberOfMobAttractors = 0;
}

Kelvo_Entity_Server* Vand_ServerEntity_DestructibleObject::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxObject = new Vand_ServerEntity_DestructibleObject(rxData.GetGuid());
	pxObject->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxObject;
}

Vand_ServerEntity_DestructibleObject* Vand_ServerEntity_DestructibleObject::FindObject(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_DestructibleObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// Every field is read into locals, each count bounded by the bytes left, and applied whole once the
// record proved complete: a bad record changes nothing of the object's own and is refused.
void Vand_ServerEntity_DestructibleObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
	if (rxCursor.Failed())
		return;
	// A field that the record's version lacks keeps its present value. A version 4 record, for
	// example, holds the hit sound, pickups, flags, target type and 16-byte slots, but no destroy
	// sound, marker or explosion values. The reads must stay in this order, since the record
	// carries no field names.
	const u32 uHit = uVersion >= 1 ? rxCursor.ReadU32() : m_uSoundEventOnHitHash;
	const u32 uDestroyed = uVersion >= 5 ? rxCursor.ReadU32() : m_uSoundEventOnDestroyedHash;
	const u32 uEffect = uVersion >= 5 ? rxCursor.ReadU32() : m_uPFXEffectOnDestroyedHash;
	const u32 uMarker = uVersion >= 8 ? rxCursor.ReadU32() : m_uPFXEffectOnDestroyedMarkerHash;
	const f32 fRadius = uVersion >= 6 ? rxCursor.ReadF32() : m_fExplosionRadius;
	const f32 fDamage = uVersion >= 6 ? rxCursor.ReadF32() : m_fExplosionDamage;
	const u32 uNumPickups = rxCursor.ReadU32();
	const u8* pucPickups = rxCursor.TakeArray(uNumPickups, 4);
	u32 uFlags = uVersion >= 2 ? rxCursor.ReadU32() : m_uDestructibleFlags;
	const u32 uMobTargetType = uVersion >= 4 ? rxCursor.ReadU32() : m_uMobTargetType;
	u32 uNumSlots = 0, uMinimum = m_uMinimumMobMembersRequired;
	const u8* pucSlots = nullptr;
	const u32 uSlotBytes = uVersion >= 7 ? kuSlotBytesWithFacing : kuSlotBytesWithoutFacing;
	if (uVersion >= 3)
	{
		uNumSlots = rxCursor.ReadU32();
		uMinimum = rxCursor.ReadU32();
		pucSlots = rxCursor.TakeArray(uNumSlots, uSlotBytes);
	}
	// One check covers all the reads above; nothing has been allocated or overwritten by this
	// class until here.
	if (rxCursor.Failed())
		return;
	if (uVersion >= 4 && uVersion <= 8 && uMobTargetType == kuRepairTarget)
		uFlags |= kuShowHealthBar;

	FreeArrays();
	m_uSoundEventOnHitHash = uHit;
	m_uSoundEventOnDestroyedHash = uDestroyed;
	m_uPFXEffectOnDestroyedHash = uEffect;
	m_uPFXEffectOnDestroyedMarkerHash = uMarker;
	m_fExplosionRadius = fRadius;
	m_fExplosionDamage = fDamage;
	m_uDestructibleFlags = uFlags;
	m_uMobTargetType = uMobTargetType;
	if (uNumPickups > 0)
	{
		Kelvo_BE_Cursor xPickups(pucPickups, size_t(uNumPickups) * 4);
		m_puPickups = new u32[uNumPickups];
		for (u32 i = 0; i < uNumPickups; ++i)
			m_puPickups[i] = xPickups.ReadU32();
		m_uNumPickups = uNumPickups;
	}
	// The base record may have placed the object elsewhere. Without this, the first
	// FollowWithSlots would shift the freshly read slots by the distance from the old position.
	m_xPreviousPosition = GetPosition();
	m_uMinimumMobMembersRequired = uMinimum;
	if (uNumSlots == 0)
		return;
	const Kelvo_Vector_3 xObject = GetPosition();
	Kelvo_BE_Cursor xSlots(pucSlots, size_t(uNumSlots) * uSlotBytes);
	m_pxMobAttractor = new Vand_MobAttractor[uNumSlots];
	m_uNumberOfMobAttractors = uNumSlots;
	for (u32 i = 0; i < uNumSlots; ++i)
	{
		Vand_MobAttractor& rxSlot = m_pxMobAttractor[i];
		rxSlot.m_xPosition = ReadVector(xSlots);
		if (uVersion >= 7)
		{
			const Kelvo_Vector_3 xFacing = ReadVector(xSlots);
			rxSlot.m_xOrientation = Kelvo_Euler_3(xFacing.x, xFacing.y, xFacing.z);
		}
		else
		{
			// Facing the object: the slot at the object's height looks along the way to it.
			Kelvo_Vector_3 d = xObject - Kelvo_Vector_3(rxSlot.m_xPosition.x, xObject.y, rxSlot.m_xPosition.z);
			// A slot straight above or below the object gives a zero vector, which cannot be
			// normalised; it stays zero and yields a facing of a quarter turn (acos of 0).
			if (d.MagnitudeSquared() != 0.0f)
				d.Normalise();
			// Rounding can leave z slightly outside -1 to 1, where acos returns NaN.
			const f32 fClamped = d.z > 1.0f ? 1.0f : (d.z < -1.0f ? -1.0f : d.z);
			const f32 fAngle = std::acos(fClamped);
			// acos covers only half a turn, so the sign of x picks the half. With the object at
			// the origin and a slot at (5, 0, 0), d is (-1, 0, 0), acos gives 1.571 and the facing
			// becomes 4.712.
			rxSlot.m_xOrientation = Kelvo_Euler_3(0.0f, d.x < 0.0f ? kfTwoPi - fAngle : fAngle, 0.0f);
		}
		rxSlot.m_xOccupiedBy = xSlots.ReadU32();
		// The record restores who holds the slot but not the arrival, so the member counts only
		// after UpdateMobMemberStatus reports it.
		rxSlot.m_bHasArrived = false;
	}
}

// Writes the full newest layout whatever version was loaded. Order and widths must match
// InitialiseFromChunkBuffer, and a change to either needs a new kuChunkVersion there and here.
void Vand_ServerEntity_DestructibleObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
	rxStream << m_uSoundEventOnHitHash << m_uSoundEventOnDestroyedHash << m_uPFXEffectOnDestroyedHash
			 << m_uPFXEffectOnDestroyedMarkerHash << m_fExplosionRadius << m_fExplosionDamage << m_uNumPickups;
	for (u32 i = 0; i < m_uNumPickups; ++i)
		rxStream << m_puPickups[i];
	rxStream << m_uDestructibleFlags << m_uMobTargetType << m_uNumberOfMobAttractors << m_uMinimumMobMembersRequired;
	for (u32 i = 0; i < m_uNumberOfMobAttractors; ++i)
	{
		const Vand_MobAttractor& rxSlot = m_pxMobAttractor[i];
		rxStream << rxSlot.m_xPosition.x << rxSlot.m_xPosition.y << rxSlot.m_xPosition.z << rxSlot.m_xOrientation.x
				 << rxSlot.m_xOrientation.y << rxSlot.m_xOrientation.z << rxSlot.m_xOccupiedBy;
	}
}

void Vand_ServerEntity_DestructibleObject::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_Destructible_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Vand_MsgData_Destructible_ClientUpdate>()->FillDestructible(this);
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

bool Vand_ServerEntity_DestructibleObject::GetIsTargetable() const
{
	// Looks at the type alone, whereas IsRepairTarget also needs kuIsMobTarget. At 60 of 100
	// health the object can be targeted if its flag is set; at 100 it cannot.
	if (m_uMobTargetType == kuRepairTarget)
		return m_fHealth < m_fInitialHealth && HasDestructibleFlag(kuIsTargetable);
	return HasDestructibleFlag(kuIsTargetable);
}

bool Vand_ServerEntity_DestructibleObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message is given ID 0 and so falls through to the physics object.
	switch (pxMsg ? pxMsg->GetMsgID() : 0)
	{
	case MSG_SET_TARGETABLE:
		// Only the lowest bit counts: 3 sets the flag, 2 clears it. An empty payload is still
		// handled but changes nothing.
		if (pxMsg->GetDataSize() >= 1)
			SetDestructibleFlag(kuIsTargetable, (static_cast<const u8*>(pxMsg->GetData())[0] & 1) != 0);
		return true;
	case MSG_KILL:
		MakeDeadByMessage(nullptr);
		return true;
	case MSG_DAMAGE:
		if (const auto* pxDamage = pxMsg->GetPayload<Vand_Msg_Damage>())
		{
			// Boss fire only ignites: its own damage is dropped and Burn deals the harm later.
			// Further boss fire on a burning object is swallowed without restarting the timer;
			// when resisted, it goes on to the physics object.
			if (u32(pxDamage->m_eType) == VAND_DT_BOSS_FIRE && !IsResisted(VAND_DT_BOSS_FIRE))
			{
				if (!HasDestructibleFlag(kuIsOnFire))
				{
					SetDestructibleFlag(kuIsOnFire, true);
					m_fOnFireTimer = 0.0f;
				}
				return true;
			}
		}
		return Vand_ServerEntity_PhysicsObject::HandleMessage(pxMsg);
	default:
		return Vand_ServerEntity_PhysicsObject::HandleMessage(pxMsg);
	}
}

void Vand_ServerEntity_DestructibleObject::TakeDamageByMessage(const Vand_Msg_Damage* pxMsg)
{
	if (!pxMsg)
		return;
	const f32 fDamage = pxMsg->m_fDamage;
	if (IsRepairTarget())
	{
		// Damage is added as repair: 80 of 100 health hit for 30 would be 110, so it is capped at
		// 100 and the fire goes out. A hit that leaves it below full health does not stop the
		// burning.
		const f32 fHealth = m_fHealth + fDamage;
		if (fHealth >= m_fInitialHealth)
		{
			SetDestructibleFlag(kuIsOnFire, false);
			SetHealth(m_fInitialHealth);
		}
		else
			SetHealth(fHealth);
	}
	else if (HasDestructibleFlag(kuSingleHitOnly) && fDamage < m_fHealth)
	{
		// The hit still pushes, is still resisted and still fires the health events; it takes nothing.
		Vand_Msg_Damage xNoDamage = *pxMsg;
		// The message is const, so a copy carries the zero. With 100 health a hit of 99 ends up
		// here, while one of 100 or more passes unchanged and can kill in one blow.
		xNoDamage.m_fDamage = 0.0f;
		Vand_ServerEntity_PhysicsObject::TakeDamageByMessage(&xNoDamage);
	}
	else
		Vand_ServerEntity_PhysicsObject::TakeDamageByMessage(pxMsg);
	PlaySoundEventOnClients(m_uSoundEventOnHitHash);
}

void Vand_ServerEntity_DestructibleObject::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	// Stopped before anything else, which gives back its place in the shared count and lets a
	// revived object start timing anew.
	if (IsSelfDestructTiming())
	{
		m_fSelfDestructTimer = -1.0f;
		if (s_uNumSelfDestructTiming > 0)
			--s_uNumSelfDestructTiming;
	}
	if (m_uNumPickups > 0)
	{
		// A single message is readdressed for each pickup and destroyed after the last send, so
		// the loop must not keep or free it.
		if (Kelvo_Message* pxMsg3 = Kelvo_Network::CreateMessage(3, 0, 0, nullptr))
		{
			pxMsg3->SetFromGuid(GetGuid());
			for (u32 i = 0; i < m_uNumPickups; ++i)
			{
				pxMsg3->SetToGuid(m_puPickups[i]);
				Kelvo_Network::Send(pxMsg3, false, true);
			}
			Kelvo_Network::DestroyMessage(pxMsg3);
		}
	}
	PlaySoundEventOnClients(m_uSoundEventOnDestroyedHash);
	PlayPFXOnClients(m_uPFXEffectOnDestroyedHash, m_uPFXEffectOnDestroyedMarkerHash, false);
	// Pickups, sound and effect have already gone out, so they repeat at every death of a reviving
	// object. It returns before being marked destroyed and before the base death, and therefore
	// sends its destruction messages here itself.
	if (HasDestructibleFlag(kuReviveOnDeath))
	{
		if (Kelvo_Message* pxRestore = Kelvo_Network::CreateMessage(MSG_RESTORE_HEALTH, 0, 0, nullptr))
			Send(pxRestore, GetGuid());
		SendOnDestructionMessages();
		return;
	}
	SetThisAndClientsAsDestroyed();
	Vand_ServerEntity_PhysicsObject::MakeDeadByMessage(pxMsg);
}

void Vand_ServerEntity_DestructibleObject::UpdateSelfDestruct()
{
	// Without a dynamic body there is no velocity to judge, so neither the start nor a running
	// timer advances.
	if (!HasDestructibleFlag(kuSelfDestructOnMoved) || !m_pxDynamicObject)
		return;
	if (!IsSelfDestructTiming())
	{
		Kelvo_Vector_3 xLinear, xAngular;
		m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		// Either motion is enough. A linear speed of 0.8 gives 0.64 and starts the timer; 0.7
		// gives 0.49 and does not.
		if (xLinear.MagnitudeSquared() <= kfMovedSpeedSquared && xAngular.MagnitudeSquared() <= kfMovedSpeedSquared)
			return;
		// Room is made before this object counts itself: the death lowers 6 to 5 and the increment
		// below restores 6. Its own timer is still -1, so the search cannot pick it.
		if (s_uNumSelfDestructTiming >= kuMaxSelfDestructTiming)
		{
			// The object timing longest makes room (strictly longer wins, so the first of equals).
			SD* pxLongest = nullptr;
			for (Kelvo_Hashed_List_It<SD> xIt(s_xList); !xIt.Done(); xIt.Next())
			{
				SD* pxOther = xIt.GetCurrent();
				if (pxOther->IsSelfDestructTiming() && (!pxLongest || pxOther->m_fSelfDestructTimer > pxLongest->m_fSelfDestructTimer))
					pxLongest = pxOther;
			}
			if (pxLongest)
				pxLongest->MakeDeadByMessage(nullptr);
		}
		++s_uNumSelfDestructTiming;
		m_fSelfDestructTimer = 0.0f;
		return;
	}
	m_fSelfDestructTimer += Kelvo_Timers::s_fGameTime;
	// A body that comes to rest and falls asleep ends the wait early.
	if (m_fSelfDestructTimer > kfSelfDestructTime || m_pxDynamicObject->IsAsleep())
		MakeDeadByMessage(nullptr);
}

// Slots are shifted by the object's movement but not turned with it. If the object goes from (0,
// 0, 0) to (2, 0, 0), a slot at (5, 0, 1) moves to (7, 0, 1) and keeps its orientation.
void Vand_ServerEntity_DestructibleObject::FollowWithSlots()
{
	const Kelvo_Vector_3 xPosition = GetPosition();
	if (xPosition == m_xPreviousPosition)
		return;
	const Kelvo_Vector_3 xMoved = xPosition - m_xPreviousPosition;
	for (u32 i = 0; i < m_uNumberOfMobAttractors; ++i)
		m_pxMobAttractor[i].m_xPosition = m_pxMobAttractor[i].m_xPosition + xMoved;
	m_xPreviousPosition = xPosition;
}

void Vand_ServerEntity_DestructibleObject::Burn()
{
	m_fOnFireTimer += Kelvo_Timers::s_fGameTime;
	// The timer restarts from 0 after a burn, so one update deals at most one portion however long
	// the frame was.
	if (m_fOnFireTimer <= kfBurnInterval)
		return;
	Vand_Msg_Damage xBurn{};
	xBurn.m_uFlags = 0;
	xBurn.m_fDamage = kfBurnDamage;
	xBurn.m_eType = VAND_DT_BOSS_FIRE;
	xBurn.m_uSourceEntity = NO_GUID;
	// Calls the base directly. HandleMessage would take this damage type for a new ignition, and
	// this class's own TakeDamageByMessage would heal a repair target, cancel the damage on a
	// single-hit object and play the hit sound.
	Vand_ServerEntity_PhysicsObject::TakeDamageByMessage(&xBurn);
	m_fOnFireTimer = 0.0f;
}

void Vand_ServerEntity_DestructibleObject::AnnounceOccupiedSlots()
{
	const Kelvo_EventAndMessage* pxEvents = GetEvents();
	for (s32 i = 0; i < GetNumberOfEvents(); ++i)
	{
		const u16 usEvent = pxEvents[i].m_usEventID;
		// Skips events outside the occupied-slot range and entries whose message block is 0xFFFF.
		if (usEvent < kusFirstOccupiedSlotsEvent || usEvent > kusLastOccupiedSlotsEvent || pxEvents[i].m_usMessageBlockID == 0xFFFF)
			continue;
		// Event 10127 stands for three arrived members; the range ends at eight, so larger counts
		// have no event.
		const u32 uCount = u32(usEvent - kusFirstOccupiedSlotsEvent);
		// As the record is updated on sending, a second entry for the same count is not sent
		// either, and the count stays silent until a different one has been announced.
		if (m_uNumberOfOccupiedMobAttractors != uCount || uCount == s_uLastRecordedNumberOfOccupiedMobAttractors)
			continue;
		s_uLastRecordedNumberOfOccupiedMobAttractors = uCount;
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(pxEvents[i].m_usMessageBlockID, GetGuid(), 0.0f);
	}
}

void Vand_ServerEntity_DestructibleObject::Update()
{
	UpdateSelfDestruct();
	Vand_ServerEntity_PhysicsObject::Update();
	// Comes after the physics object's update, so a position changed there reaches the slots in
	// the same frame.
	FollowWithSlots();
	if (HasDestructibleFlag(kuExplodeOnNextCollision) && m_pxDynamicObject && m_pxDynamicObject->HasHitSomething())
	{
		Vand_Damage_System::Explode(GetGuid(), GetPosition(), m_fExplosionRadius, m_fExplosionDamage,
									VAND_DT_HOZ_OBJECT_EXPLOSION, true);
		MakeDeadByMessage(nullptr);
		// Cleared because a reviving object survives the death above and would otherwise explode
		// again at its next collision.
		SetDestructibleFlag(kuExplodeOnNextCollision, false);
	}
	if (HasDestructibleFlag(kuIsOnFire))
		Burn();
	AnnounceOccupiedSlots();
}

// Returns the first match. Passing NO_GUID finds a free slot, which AddMobMember relies on; the
// methods that look up a member must therefore rule out NO_GUID first.
Vand_MobAttractor* Vand_ServerEntity_DestructibleObject::FindSlot(u32 uGuid) const
{
	for (u32 i = 0; i < m_uNumberOfMobAttractors; ++i)
		if (m_pxMobAttractor[i].m_xOccupiedBy == uGuid)
			return &m_pxMobAttractor[i];
	return nullptr;
}

bool Vand_ServerEntity_DestructibleObject::AddMobMember(u32 uGuid)
{
	Vand_MobAttractor* pxSlot = FindSlot(NO_GUID);
	if (!pxSlot)
		return false;
	pxSlot->m_xOccupiedBy = uGuid;
	return true;
}

// Does not touch the count of arrived members; UpdateMobMemberStatus rebuilds it.
bool Vand_ServerEntity_DestructibleObject::RemoveMobMember(u32 uGuid)
{
	Vand_MobAttractor* pxSlot = uGuid == NO_GUID ? nullptr : FindSlot(uGuid);
	if (!pxSlot)
		return false;
	pxSlot->m_xOccupiedBy = NO_GUID;
	return true;
}

bool Vand_ServerEntity_DestructibleObject::UpdateMobMemberStatus(u32 uGuid, bool bArrived)
{
	Vand_MobAttractor* pxSlot = uGuid == NO_GUID ? nullptr : FindSlot(uGuid);
	if (pxSlot)
		pxSlot->m_bHasArrived = bArrived;
	// Counts members that have arrived, not merely reserved a slot: with three slots taken and two
	// members there, the result is 2, which AnnounceOccupiedSlots matches to event 10126.
	m_uNumberOfOccupiedMobAttractors = 0;
	for (u32 i = 0; i < m_uNumberOfMobAttractors; ++i)
		if (m_pxMobAttractor[i].m_xOccupiedBy != NO_GUID && m_pxMobAttractor[i].m_bHasArrived)
			++m_uNumberOfOccupiedMobAttractors;
	return pxSlot != nullptr;
}

// The pointer leads into the slot array, so it follows the object's movement but dangles once
// FreeArrays runs, on a reload or destruction.
const Kelvo_Vector_3* Vand_ServerEntity_DestructibleObject::GetMyAttractorPosition(u32 uGuid) const
{
	const Vand_MobAttractor* pxSlot = uGuid == NO_GUID ? nullptr : FindSlot(uGuid);
	return pxSlot ? &pxSlot->m_xPosition : nullptr;
}

const Kelvo_Euler_3* Vand_ServerEntity_DestructibleObject::GetMyAttractorOrientation(u32 uGuid) const
{
	const Vand_MobAttractor* pxSlot = uGuid == NO_GUID ? nullptr : FindSlot(uGuid);
	return pxSlot ? &pxSlot->m_xOrientation : nullptr;
}

void Vand_ServerEntity_DestructibleObject::RecallMobMembers()
{
	for (u32 i = 0; i < m_uNumberOfMobAttractors; ++i)
	{
		Vand_MobAttractor& rxSlot = m_pxMobAttractor[i];
		if (rxSlot.m_xOccupiedBy == NO_GUID)
			continue;
		// A member that is gone or about to be destroyed gets no recall, yet its slot is freed all
		// the same.
		if (Vand_ServerActor_NPC* pxMember = Vand_ServerActor_NPC::s_xMob.Find(
				rxSlot.m_xOccupiedBy, [](const Vand_ServerActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); }))
			pxMember->RecallToMob();
		rxSlot.m_xOccupiedBy = NO_GUID;
	}
	// No slot is occupied any more, so the count is 0 without a recount.
	m_uNumberOfOccupiedMobAttractors = 0;
	SetDestructibleFlag(kuRecallAllMobMembers, true);
}
