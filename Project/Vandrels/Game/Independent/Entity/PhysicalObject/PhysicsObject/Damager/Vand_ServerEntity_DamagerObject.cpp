/*
 * Turns the physics engine's collision reports into damage, pushes and respawns.
 * CreateFromChunkBuffer reads the record and then switches the body's reports on; from then on
 * Update walks the reports and hands each GUID to HandleContact. That works out the damage, asks
 * TakeImpactBlow whether a blow is due, and sends the result to the damage system before it looks
 * at respawning. The recent hits and their times are part of the saved record.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Damager/Vand_ServerEntity_DamagerObject.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/DeathVolume/Vand_ServerEntity_DeathVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

Kelvo_Hashed_List<Vand_ServerEntity_DamagerObject> Vand_ServerEntity_DamagerObject::s_xList(Vand_ServerEntity_DamagerObject::kuHashSize);

namespace
{
Kelvo_Entity_Server* CreateGameDamager(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_DamagerObject::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_DamagerObject::CLASSIFICATION,
							  CreateGameDamager);

Vand_ServerEntity_DamagerObject::Vand_ServerEntity_DamagerObject(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_DamagerObject::~Vand_ServerEntity_DamagerObject() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_DamagerObject::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxObject = new Vand_ServerEntity_DamagerObject(rxData.GetGuid());
	pxObject->InitialiseFromChunkBuffer(rxData.Cursor());
	// Done after reading, and only if the object has a body by then; Update relies on these
	// reports for its contacts.
	if (pxObject->m_pxDynamicObject)
		pxObject->m_pxDynamicObject->SetReportObjectCollisions(true);
	return pxObject;
}

// Read into locals and applied whole once the record proved complete.
void Vand_ServerEntity_DamagerObject::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_PhysicsObject::InitialiseFromChunkBuffer(rxCursor);
	// Reads run on without a test in between; the one test further down covers them all, and this
	// class's own members stay untouched if it fails.
	const u32 uType = rxCursor.ReadU32();
	const f32 fPower = rxCursor.ReadF32(), fImpact = rxCursor.ReadF32();
	const u32 uFlags = rxCursor.ReadU32();
	u32 auHits[kuNumRecentHits];
	f32 afTimes[kuNumRecentHits];
	for (u32 i = 0; i < kuNumRecentHits; ++i)
	{
		auHits[i] = rxCursor.ReadU32();
		afTimes[i] = rxCursor.ReadF32();
	}
	// A version 0 record ends before this word, so the GUID the object already has is kept, 999 on
	// a new one.
	const u32 uDeathVolume = uVersion >= 1 ? rxCursor.ReadU32() : m_uDeathVolumeGuid;
	if (rxCursor.Failed())
		return;
	m_eDamageType = uType;
	m_fPower = fPower;
	m_fImpactPower = fImpact;
	m_uDamagerObjectFlags = uFlags;
	for (u32 i = 0; i < kuNumRecentHits; ++i)
	{
		m_auRecentHits[i] = auHits[i];
		m_afRecentHitTimes[i] = afTimes[i];
	}
	m_uDeathVolumeGuid = uDeathVolume;
}

void Vand_ServerEntity_DamagerObject::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Vand_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
	rxStream << m_eDamageType << m_fPower << m_fImpactPower << m_uDamagerObjectFlags;
	for (u32 i = 0; i < kuNumRecentHits; ++i)
		rxStream << m_auRecentHits[i] << m_afRecentHitTimes[i];
	rxStream << m_uDeathVolumeGuid;
}

bool Vand_ServerEntity_DamagerObject::TakeImpactBlow(u32 uTouched)
{
	const f32 fNow = Kelvo_Timers::s_fServerAbsoluteTime;
	for (u32 i = 0; i < kuNumRecentHits; ++i)
	{
		if (m_auRecentHits[i] != uTouched)
			continue;
		// At time 10.0, a last touch at 9.4 earns a blow (9.9 < 10.0) and one at 9.6 does not. The
		// time is renewed in both cases, so contact that goes on keeps putting the next blow off.
		const bool bBlow = m_afRecentHitTimes[i] + kfRecentHitTime < fNow;
		m_afRecentHitTimes[i] = fNow;
		return bBlow;
	}
	// A new entity takes the slot touched longest ago (the first of equals).
	u32 uOldest = 0;
	// Times of 3, 1, 1 and 5 pick slot 1. An entity pushed out this way counts as new at its next
	// touch.
	for (u32 i = 1; i < kuNumRecentHits; ++i)
		if (m_afRecentHitTimes[i] < m_afRecentHitTimes[uOldest])
			uOldest = i;
	m_auRecentHits[uOldest] = uTouched;
	m_afRecentHitTimes[uOldest] = fNow;
	return true;
}

void Vand_ServerEntity_DamagerObject::HandleContact(u32 uTouched)
{
	const bool bKnockBack = HasDamagerFlag(kuKnockBack);
	// Power is per second: 40 over a frame of 0.05 s gives 2.
	f32 fDamage = m_fPower * Kelvo_Timers::s_fGameTime;
	// TakeImpactBlow changes the table, so it stands last: with knock-back or no impact power
	// nothing is recorded.
	if (!bKnockBack && m_fImpactPower > 0.0f && TakeImpactBlow(uTouched))
		fDamage += m_fImpactPower;
	// Written as a negated test so that a NaN damage also stops here.
	if (!(fDamage > 0.0f) && !bKnockBack)
		return;
	u32 uFlags = HasDamagerFlag(kuInstantKill) ? Vand_Msg_Damage::kuKill : 0u;
	Kelvo_Vector_3 xDirection(0.0f, 0.0f, 0.0f);
	const Vand_ServerEntity_PhysicalObject* pxTouched = Vand_ServerEntity_PhysicalObject::FindEntity(uTouched);
	if (bKnockBack && pxTouched)
	{
		// An offset of (3, 0.5, 0) becomes (3, -1, 0) and normalises to about (0.95, -0.32, 0).
		xDirection = pxTouched->GetPosition() - GetPosition();
		// Up is a smaller Y: the push always lifts.
		if (xDirection.y > -1.0f)
			xDirection.y = -1.0f;
		if (xDirection.MagnitudeSquared() != 0.0f)
			xDirection.Normalise();
		uFlags |= Vand_Msg_Damage::kuPush;
	}
	// Sent to the GUID even if no game physical object is found for it; the direction is then zero
	// and no push flag is set.
	Vand_Damage_System::DealDamage(GetGuid(), uTouched, xDirection, fDamage, m_eDamageType, 0, 0,
								   Kelvo_Vector_3(0.0f, 0.0f, 0.0f), uFlags);
	if (!pxTouched || m_uDeathVolumeGuid == NO_GUID)
		return;
	// The damage may have downed or removed it: it is looked up again.
	const Vand_ServerEntity_Actor* pxActor = Vand_ServerEntity_Actor::FindEntity(uTouched);
	if (!pxActor || !(bKnockBack || pxActor->IsDazed()))
		return;
	if (const Vand_ServerEntity_DeathVolume* pxVolume = Vand_ServerEntity_DeathVolume::FindEntity(m_uDeathVolumeGuid))
		pxVolume->RespawnActor(pxActor, pxVolume->ChooseRespawnPoint(pxActor));
}

void Vand_ServerEntity_DamagerObject::Update()
{
	if (m_pxDynamicObject)
	{
		// Two reports on one entity deal the power twice but at most one impact blow, since the
		// first renews the time.
		for (const Kelvo_Physics_ObjectCollisionReport* pxReport = m_pxDynamicObject->GetObjectCollisionReportList(); pxReport;
			 pxReport = pxReport->m_pxNextReport)
			HandleContact(pxReport->m_uEntityGuid);
		m_pxDynamicObject->SetPosition(GetPosition());
	}
	Vand_ServerEntity_PhysicsObject::Update();
}
