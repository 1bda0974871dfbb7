// The server actor's running side: its frame update, its messages, melee attacks, respawn-point
// tracking and respawning, punch requests, blocking and the test for straying off the waypoints.
#include <cmath>
#include <new>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Entity/DeathVolume/Vand_ServerEntity_DeathVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
// Respawn tracking: the candidate is taken on the third good frame, tested against the ground on it
// and stored on the fifth.
constexpr u32 kuRespawnCaptureFrame = 3;
constexpr u32 kuRespawnStoreFrame = 5;
// The ray starts this much above the body's position so that it does not begin level with the
// floor. With a length of 0.25 it reaches about 0.24 below that position.
constexpr f32 kfGroundRayLift = 0.01f;
constexpr f32 kfGroundRayLength = 0.25f;
// Straying off the waypoints: this far outside the nearest one, or that one this far below.
constexpr f32 kfWaypointStrayDistance = 2.5f;
constexpr f32 kfWaypointDrop = 2.0f;

f32 HeadingOf(const Kelvo_Matrix_3x3& rxOrientation) { return std::atan2(rxOrientation.e13, rxOrientation.e33); }
} // namespace

void Vand_ServerEntity_Actor::Update()
{
	Vand_ServerEntity_PhysicalObject::Update();
	const f32 fSlice = Kelvo_Timers::s_fGameTime;
	UpdateTimers(fSlice);
	RechargeHealth(fSlice);
	// A lasting attack deals a fresh fan on each update until MSG_END_MELEE removes its data.
	if (m_pxStoredMeleeData)
		DealStoredMeleeFan();
	UpdateRespawnLocation();
}

void Vand_ServerEntity_Actor::UpdateTimers(f32 fSlice)
{
	if (m_fStunTimer > 0.0f)
		m_fStunTimer -= fSlice;
	// The age stops growing once it has passed kfPunchRequestAge, which is all
	// PunchRecentlyRequested needs to answer no.
	if (m_fPunchRequestedTimer <= kfPunchRequestAge)
		m_fPunchRequestedTimer += fSlice;
	if (!IsBlocking())
		return;
	m_fBlockingTimer += fSlice;
	// A block runs out by itself unless SetIsBlocking(true) restarts its timer. Until then the
	// brain's animation flag is set again on each update; at the end the brain's flag and the
	// actor's are cleared together.
	if (m_fBlockingTimer > Quor_Project_Tactical_System::s_fBlockingTime)
	{
		if (m_pxBrain)
			m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimBlocking);
		SetActorFlag(kuIsBlocking, false);
	}
	else if (m_pxBrain)
		m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimBlocking);
}

// Only the playable characters heal by themselves, a while after their last loss, at a steady rate.
void Vand_ServerEntity_Actor::RechargeHealth(f32 fSlice)
{
	if (!Vand_ClientEntity_Actor::IsPlayerCharacter(m_eCharacterType))
		return;
	// The last loss is stamped by TakeDamageByMessage from the same server clock. Full health also
	// stops here, so the gain below is never negative.
	if (Kelvo_Timers::s_fServerAbsoluteTime - m_fLastDamageTime <= dbg_fVand_RechargeWait || m_fHealth >= m_fInitialHealth)
		return;
	// dbg_fVand_RechargeTime is the time from empty to full. With an initial health of 100, a
	// recharge time of 10 and a slice of 0.1 the gain is 1, but at 99.5 it is cut to 0.5.
	const f32 fGain = std::fmin(fSlice / dbg_fVand_RechargeTime * m_fInitialHealth, m_fInitialHealth - m_fHealth);
	SetHealth(m_fHealth + fGain);
}

// The caller decides on guaranteed delivery: move starts and aborts ask for it, while activation,
// sequences and dialogue do without.
void Vand_ServerEntity_Actor::ForwardToClients(const Kelvo_Message* pxMsg, bool bGuaranteed) const
{
	Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, GetGuid(), bGuaranteed);
}

// Every ID listed is handled; a payload shorter than its record counts as none and changes nothing.
bool Vand_ServerEntity_Actor::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		// An actor without health cannot be switched on, but the message still counts as handled.
		// This is why Respawn restores health before it sends MSG_ACTIVATE.
		if (m_fHealth <= 0.0f)
			return true;
		// The event messages go out only on a real change of state, 0 for switching on and 1 for
		// switching off. The state is set and forwarded even when it was already so.
		if (!IsActive())
			SendMessagesForEvent(0);
		SetActive(true, true);
		ForwardToClients(pxMsg, false);
		return true;
	case MSG_DEACTIVATE:
		if (IsActive())
			SendMessagesForEvent(1);
		SetActive(false, true);
		ForwardToClients(pxMsg, false);
		return true;
	case 42:
	case 57:
	case 59:
	case 60:
	case 64:
	case 76:
	case 81:
	case 0x800C:
	case 0x800E:
	case 0x8020:
	case 0x802E:
	case 0x803B:
		// These reach the brain even when it is inactive. The two groups below are stricter: one
		// needs an active brain that can move, the other an active brain. A message held back is
		// still reported as handled and does not fall through to the base class.
		if (m_pxBrain)
			m_pxBrain->DoHandleMessage(pxMsg);
		return true;
	case 58:
	case 62:
	case 63:
	case 79:
		if (m_pxBrain && m_pxBrain->IsActive() && m_pxBrain->CanMove())
			m_pxBrain->DoHandleMessage(pxMsg);
		return true;
	case 0x8029:
		if (m_pxBrain && m_pxBrain->IsActive())
			m_pxBrain->DoHandleMessage(pxMsg);
		return true;
	case MSG_GAMESCENE_SEQUENCE:
		if (const auto* pxData = pxMsg->GetPayload<Quor_Gamescene_AnimSequenceData>())
		{
			// The sequence is kept in any case, but is passed on only once kuClientUpdateMsgSent
			// is set.
			m_xAnimSequenceData = *pxData;
			if (m_uActorFlags & kuClientUpdateMsgSent)
				ForwardToClients(pxMsg, false);
		}
		return true;
	case 0x8005:
		if (pxMsg->GetData() && pxMsg->GetDataSize() > 0)
			ForwardToClients(pxMsg, true);
		return true;
	case 0x8028:
	case MSG_MOVE_START:
	case MSG_MOVE_ABORT:
		ForwardToClients(pxMsg, true);
		return true;
	case MSG_SWITCH_ALLEGIANCE:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_SwitchAllegiance>())
		{
			// A side outside the five would index past the reactions: such a change is not made.
			if (u32(pxData->m_uNewAllegiance) < NUM_VAND_ALLEGIANCES)
			{
				m_eAllegiance = pxData->m_uNewAllegiance;
				for (u32 i = 0; i < NUM_VAND_ALLEGIANCES; ++i)
					m_aeAllegianceReaction[i] = pxData->m_auAllegianceReaction[i];
			}
		}
		return true;
	case MSG_RESTORE_HEALTH:
		// Restoring health to an actor that has none is a full respawn on the spot, which also
		// clears the daze and reactivates it. With health left, the base class handles the
		// message.
		if (m_fHealth <= 0.0f)
		{
			Respawn(GetPosition(), GetOrientation());
			return true;
		}
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	case MSG_SET_INVULNERABLE:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Flag>())
			SetChunkedFlag(kuIsInvulnerable, pxData->m_bValue != 0);
		return true;
	case MSG_DIALOGUE:
		if (IsActive())
			ForwardToClients(pxMsg, false);
		return true;
	case MSG_REGISTER_SOUND:
		if (const auto* pxData = pxMsg->GetPayload<Quor_Msg_Register_Sound>())
		{
			// The source, position and range come from the message, so the sound need not be this
			// actor's own. Without a registry it is dropped.
			if (Quor_System::s_pxSoundRegistry)
				Quor_System::s_pxSoundRegistry->RegisterSound(pxData->m_uSourceGuid, pxData->m_uSourceClassification,
															   pxData->m_xSourcePosition.Get(), pxData->m_fRange,
															   pxData->m_uSoundType);
		}
		return true;
	case MSG_DAZED:
		if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_Flag>())
			SetActorFlag(kuIsDazed, pxData->m_bValue != 0);
		return true;
	case MSG_BEGIN_MELEE:
		HandleBeginMelee(pxMsg);
		return true;
	case MSG_END_MELEE:
		// The actor owns this data. Clearing the pointer is what stops Update from dealing further
		// fans, and an end without a begin does no harm, since deleting null does nothing.
		delete m_pxStoredMeleeData;
		m_pxStoredMeleeData = nullptr;
		return true;
	default:
		return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
}

// The fan starts at the actor's position raised by half its height and points along its heading.
void Vand_ServerEntity_Actor::GetFanOrigin(f32 fHeight, Kelvo_Vector_3& rxOrigin, f32& rfHeading) const
{
	rfHeading = HeadingOf(GetOrientation());
	rxOrigin = GetPosition();
	// Subtracting raises the origin because y points down: for a height of 2 it lies 1 above the
	// actor's position.
	rxOrigin.y -= 0.5f * fHeight;
}

// An attack either strikes once here and leaves nothing behind, or is stored and struck again on
// each update until it is ended.
void Vand_ServerEntity_Actor::HandleBeginMelee(const Kelvo_Message* pxMsg)
{
	const auto* pxData = pxMsg->GetPayload<Vand_Message_Actor_BeginMeleeAttack>();
	if (!pxData)
		return;
	f32 fDamage = pxData->m_fDamage;
	// The value is a marker and not an amount, so it is compared exactly; it stands for the damage
	// given by GetMeleeDamage.
	if (fDamage == fMELEE_DAMAGE_USE_WEAPON_DATA)
		fDamage = GetMeleeDamage();
	const f32 fRange = pxData->m_fRange;
	const f32 fHeight = pxData->m_fHeight;
	const f32 fHalfAngle = pxData->m_fHalfAngleWidth;
	const u32 uFlags = pxData->m_uDamageFlags;
	const u32 eType = pxData->m_eDamageType;
	if (pxData->m_bEndImmediately)
	{
		Kelvo_Vector_3 xOrigin;
		f32 fHeading;
		GetFanOrigin(fHeight, xOrigin, fHeading);
		// The berserk factor is applied only on this branch. A stored attack keeps the plain
		// damage and DealStoredMeleeFan applies the factor fan by fan, so it is not multiplied
		// twice and a change of state midway takes effect.
		if (IsBerserk())
			fDamage *= s_fBerserkDamageMultiplier;
		s32 iHits = 0;
		// With a current target in the brain only that entity can be struck; otherwise the fan
		// takes whatever lies within it. Either way iHits ends as a count, so the sound and the
		// combo follow only from a hit.
		if (m_pxBrain && m_pxBrain->m_uCurrentTargetGuid != NO_GUID)
			iHits = Vand_Damage_System::FanSingleTarget(m_pxBrain->m_uCurrentTargetGuid, GetGuid(), xOrigin, fRange, fHeight,
														fHeading, fHalfAngle, fDamage, eType, uFlags, true, true)
						? 1
						: 0;
		else
			Vand_Damage_System::Fan(GetGuid(), xOrigin, fRange, fHeight, fHeading, fHalfAngle, fDamage, eType, uFlags,
									true, &iHits, nullptr, 0);
		if (iHits > 0)
		{
			PlaySoundEventOnClients(kuMeleeHitSound);
			if (m_pxBrain && Vand_ClientEntity_Actor::IsPlayerCharacter(m_eCharacterType))
				m_pxBrain->DoMeleeCombo();
		}
	}
	else
	{
		// A new lasting attack replaces one that was not ended, and its victim list starts empty,
		// so entities hit by the old attack can be hit again.
		delete m_pxStoredMeleeData;
		// If the allocation fails the pointer is null and no attack takes place, though the power
		// below is still spent.
		m_pxStoredMeleeData = new (std::nothrow) Stored_Melee_Data;
		if (m_pxStoredMeleeData)
		{
			for (u32& ruVictim : m_pxStoredMeleeData->m_auCurrentMeleeVictims)
				ruVictim = NO_GUID;
			m_pxStoredMeleeData->m_iNumCurrentVictims = 0;
			m_pxStoredMeleeData->m_fDamage = fDamage;
			m_pxStoredMeleeData->m_fRange = fRange;
			m_pxStoredMeleeData->m_fHeight = fHeight;
			m_pxStoredMeleeData->m_fHalfAngleWidth = fHalfAngle;
			m_pxStoredMeleeData->m_uDamageFlags = uFlags;
			m_pxStoredMeleeData->m_eDamageType = eType;
			// The first fan is dealt at once instead of waiting for the next update.
			DealStoredMeleeFan();
		}
	}
	// The cost is taken for both kinds of attack, whether or not anything was hit.
	UsePower(pxData->m_fPowerCost);
}

// One fan of the lasting attack; each entity is hit once an attack and at most sixteen are
// remembered.
void Vand_ServerEntity_Actor::DealStoredMeleeFan()
{
	// The data must exist here; both callers make sure of it before the call.
	Stored_Melee_Data& rxMelee = *m_pxStoredMeleeData;
	Kelvo_Vector_3 xOrigin;
	f32 fHeading;
	GetFanOrigin(rxMelee.m_fHeight, xOrigin, fHeading);
	const f32 fDamage = IsBerserk() ? rxMelee.m_fDamage * s_fBerserkDamageMultiplier : rxMelee.m_fDamage;
	// The fan gets the running count and the victim list, so a higher count afterwards means
	// someone new was struck. Going from 2 to 4 plays the sound once, not twice.
	const s32 iBefore = rxMelee.m_iNumCurrentVictims;
	Vand_Damage_System::Fan(GetGuid(), xOrigin, rxMelee.m_fRange, rxMelee.m_fHeight, fHeading, rxMelee.m_fHalfAngleWidth,
							fDamage, rxMelee.m_eDamageType, rxMelee.m_uDamageFlags, true, &rxMelee.m_iNumCurrentVictims,
							rxMelee.m_auCurrentMeleeVictims, kiMaxMeleeVictims);
	if (rxMelee.m_iNumCurrentVictims > iBefore)
		PlaySoundEventOnClients(kuMeleeHitSound);
}

// The body a respawn point is measured on: the player's client body when the actor is a playing
// character, else its own.
Kelvo_Physics_Object* Vand_ServerEntity_Actor::GetRespawnBody() const
{
	// The lookup goes by this actor's GUID and passes over a client player that is about to be
	// destroyed.
	const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::s_xList.Find(
		GetGuid(), [](const Vand_ClientEntity_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
	if (pxPlayer && pxPlayer->m_pxDynamicObject)
		return pxPlayer->m_pxDynamicObject;
	return m_pxDynamicObject;
}

// Without a body no respawn point is stored: nothing says where the actor stands.
bool Vand_ServerEntity_Actor::CanStoreRespawnLocation(bool bDoLOSTest)
{
	if (IsDazed())
		return false;
	Kelvo_Physics_Object* pxBody = GetRespawnBody();
	if (!pxBody || !pxBody->IsInContactWithFloor() || pxBody->HasRestFrame())
		return false;
	// An actor that can die never stores a point; tracking is for those that go down instead. A
	// spot inside a death volume is refused, since a respawn there would put the actor straight
	// back into it.
	if (Vand_ServerEntity_DeathVolume::IsPositionInAnyDeathVolume(GetVTPosition()) || CanDie())
		return false;
	// The ray is asked for on one frame of the count only, which spares the others its cost.
	if (!bDoLOSTest)
		return true;
	Kelvo_Vector_3 xOrigin = pxBody->GetPosition();
	xOrigin.y -= kfGroundRayLift;
	Kelvo_LOS_InputData xInput;
	// With y pointing down, (0, 1, 0) casts towards the ground. Floor contact alone is not enough:
	// the environment itself must be hit within the ray's length.
	xInput.Initialise(xOrigin, Kelvo_Vector_3(0.0f, 1.0f, 0.0f), GetGuid(), kfGroundRayLength);
	const Kelvo_LOS_OutputData* pxOutput = Kelvo_LOS::TestAgainstEnvironment(&xInput);
	return pxOutput && pxOutput->m_bHitEnvironment && pxOutput->m_fDistanceToIntersection <= kfGroundRayLength;
}

void Vand_ServerEntity_Actor::UpdateRespawnLocation()
{
	// During the pause after a stored point the count is held at 0, so the next candidate needs a
	// whole new run of good frames.
	if (m_fRespawnUpdateTimer > 0.0f)
	{
		m_fRespawnUpdateTimer -= Kelvo_Timers::s_fGameTime;
		m_uNumValidRespawnFrames = 0;
		return;
	}
	// The count is read before it is raised. The third good frame takes it from 2 to 3 and
	// captures, the fourth finds 3 and casts the ray, and the fifth stores. One failed frame
	// anywhere starts the run again.
	if (!CanStoreRespawnLocation(m_uNumValidRespawnFrames == kuRespawnCaptureFrame))
	{
		m_uNumValidRespawnFrames = 0;
		return;
	}
	++m_uNumValidRespawnFrames;
	if (m_uNumValidRespawnFrames == kuRespawnCaptureFrame)
	{
		if (Kelvo_Physics_Object* pxBody = GetRespawnBody())
		{
			m_xRespawnTestPosition = pxBody->GetPosition();
			m_fRespawnTestOri = HeadingOf(pxBody->GetOrientation());
		}
		else
		{
			m_xRespawnTestPosition = GetPosition();
			m_fRespawnTestOri = HeadingOf(GetOrientation());
		}
	}
	if (m_uNumValidRespawnFrames >= kuRespawnStoreFrame)
	{
		// The point stored is the one captured two frames earlier, so the actor has stayed on good
		// ground for a while after standing there.
		m_xRespawnPosition = m_xRespawnTestPosition;
		m_fRespawnOri = m_fRespawnTestOri;
		m_bRespawnPositionValid = true;
		m_uNumValidRespawnFrames = 0;
		m_fRespawnUpdateTimer = kfRespawnPause;
	}
}

// Health must be restored before MSG_ACTIVATE is sent, since HandleMessage ignores activation at 0
// health. The daze has to go as well, or TakeDamageByMessage would go on refusing ordinary blows.
void Vand_ServerEntity_Actor::Respawn(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	TeleportTo(xPosition, xOrientation, true);
	SetHealth(m_fInitialHealth);
	SetActorFlag(kuIsDazed, false);
	SetHUDHealth(m_fInitialHealth);
	Send(Kelvo_Network::CreateMessage(MSG_ACTIVATE, 0, 0, nullptr), GetGuid());
	Vand_Msg_Move xAbort;
	xAbort.m_uMsgFlags = 0u;
	// Clients are told to abort the current move before they hear of the respawn, so that a fall
	// or flinch does not carry on afterwards.
	Send(Kelvo_Network::CreateMessage(MSG_MOVE_ABORT, sizeof(xAbort), 0, &xAbort), Kelvo_Network::TO_CLIENT_ENTITY);
	Send(Kelvo_Network::CreateMessage(MSG_RESPAWNED, 0, 0, nullptr), Kelvo_Network::TO_CLIENT_ENTITY);
	if (CanDie() && m_pxDynamicObject)
		m_pxDynamicObject->SetIgnoreDynamicObjects(false);
}

// Only a true request restarts the age. Passing false clears the flag but leaves the timer, so a
// punch asked for a moment ago still counts as recent.
void Vand_ServerEntity_Actor::RequestPunch(bool bRequest)
{
	SetActorFlag(kuPunchRequested, bRequest);
	if (bRequest)
		m_fPunchRequestedTimer = 0.0f;
}

// The answer comes from the timer, not from the flag. It is taken before the timer is overwritten,
// so a consuming caller still learns of the request it uses up.
bool Vand_ServerEntity_Actor::PunchRecentlyRequested(bool bConsume)
{
	const bool bRecent = m_fPunchRequestedTimer <= kfPunchRequestAge;
	if (bConsume)
		m_fPunchRequestedTimer = kfNoPunchRequest;
	return bRecent;
}

// Calling this again with true restarts the time limit that UpdateTimers checks. The actor's own
// flag is set with or without a brain.
void Vand_ServerEntity_Actor::SetIsBlocking(bool bBlocking)
{
	if (m_pxBrain)
	{
		if (bBlocking)
			m_pxBrain->AddCodeAnimFlag(Quor_Project_Brain::kuCodeAnimBlocking);
		else
			m_pxBrain->ClearCodeAnimFlag(Quor_Project_Brain::kuCodeAnimBlocking);
	}
	if (bBlocking)
		m_fBlockingTimer = 0.0f;
	SetActorFlag(kuIsBlocking, bBlocking);
}

bool Vand_ServerEntity_Actor::IsTooFarOutsideWaypoints() const
{
	const Kelvo_AI_Navigation_Handler& rxNavigation = Kelvo_AI_Navigation_System::s_xHandler;
	const Kelvo_Vector_3& rxPosition = GetPosition();
	const u16 usNearest = rxNavigation.FindWaypointNearestTo(rxPosition, Kelvo_AI_Navigation_Handler::kucAnyZone, false);
	// An index at or past the count means no waypoint was found, which is treated as too far. The
	// test also guards the array access below.
	if (usNearest >= rxNavigation.m_usNumWaypoints)
		return true;
	if (rxNavigation.IsPositionInWaypoint(rxPosition, usNearest))
		return false;
	const Kelvo_AI_NavVertex& rxWaypoint = rxNavigation.m_pxWaypointStorage[usNearest];
	// This is the distance beyond the waypoint's edge, not from its centre. At 10 from the centre,
	// a radius of 6 gives 4 and counts as strayed, while a radius of 8 gives 2 and does not.
	const f32 fOutside = (rxPosition - rxWaypoint.m_xPosition).Magnitude() - rxWaypoint.m_fRadius;
	// As y points down, a waypoint with the larger y is the lower one. An actor more than
	// kfWaypointDrop above it has strayed even when the distance is within bounds.
	return fOutside > kfWaypointStrayDistance || rxWaypoint.m_xPosition.y - rxPosition.y > kfWaypointDrop;
}
