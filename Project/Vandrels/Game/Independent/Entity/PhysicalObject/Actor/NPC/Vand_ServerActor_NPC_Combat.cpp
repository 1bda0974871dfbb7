// A non-player character in a fight: the attack at its animation's hit frame, the damage it takes,
// hypnosis, death with its power drops, respawn, and its lines on Tovik's ball and Jorv's costume.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
typedef Vand_ServerActor_NPC NPC;

// The projectile each ranged weapon fires and its speed; any other weapon fires the mob's gun.
struct RangedWeapon
{
	// Compared with the character's m_uRangedWeapon to pick the row.
	u32 m_uWeapon;
	u32 m_eKind; // VAND_PROJECTILE
	f32 m_fSpeed;
};
// The speed also sets the power, because SendLaunch divides the weapon's damage by it: for a
// damage of 10, a row at 20.0 gives 0.5 and one at 10.0 gives 1.0. Changing a speed here therefore
// changes the power sent as well.
constexpr RangedWeapon kaxRangedWeapons[] = {
	{0x00019140u, VAND_PROJECTILE_MOB_GUN, 20.0f},		  {0x70F84274u, VAND_PROJECTILE_MOB_ROCKETLAUNCHER, 16.0f},
	{0xC97840A1u, VAND_PROJECTILE_MOB_ROCK, 10.0f},	  {0xDF026766u, VAND_PROJECTILE_ALIENBOLT, 20.0f},
	{0x17862B6Du, VAND_PROJECTILE_FOOTBALL, 12.0f},	  {0xC0D8483Du, VAND_PROJECTILE_SHOTGUN, 20.0f},
	{0x4E7683AAu, VAND_PROJECTILE_STARFISH, 16.0f},	  {0x37720A91u, VAND_PROJECTILE_LOGGERBULLET, 16.0f},
	{0x7E8EFD8Au, VAND_PROJECTILE_CROSSBOWBOLT, 16.0f},  {0xEF746526u, VAND_PROJECTILE_LAWYERBRIEF, 16.0f},
	{0x05DE3A12u, VAND_PROJECTILE_GUNBULLET, 20.0f},	  {0x0033375Fu, VAND_PROJECTILE_GUNBULLET, 20.0f},
};
// Its weapon value of 0 is not compared with anything; LaunchRangedAttack starts from this row and
// keeps it when the table has no match.
constexpr RangedWeapon kxDefaultRangedWeapon = {0u, VAND_PROJECTILE_MOB_GUN, 20.0f};

// Where a thrown rock leaves the hand.
constexpr u32 kuHandMarker = 0x48EA81D6u;

// Applied to X and Z separately, so the end points fill a 4 by 4 square round the body, whose
// corners are about 2.8 away.
constexpr f32 kfDropSpread = 2.0f;
constexpr f32 kfDropMinHeight = 0.5f;
constexpr f32 kfDropMaxHeight = 2.0f;
constexpr f32 kfDropFlightLength = 1.0f;

// The turn about the Y axis in radians, between -pi and pi. An identity matrix gives atan2(0, 1) =
// 0, and e13 = 1 with e33 = 0 gives half pi.
f32 Heading(const Kelvo_Matrix_3x3& rxOrientation) { return std::atan2(rxOrientation.e13, rxOrientation.e33); }

// A uniform draw in [fMin, fMax) from the shared generator.
f32 Uniform(f32 fMin, f32 fMax) { return fMin + (fMax - fMin) * Kelvo_Random::s_xSharedGenerator.NextUnit(); }
} // namespace

void Vand_ServerActor_NPC::AttackHit()
{
	const u32 uTarget = m_pxBrain ? m_pxBrain->m_uCurrentTargetGuid : NO_GUID;
	const Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(uTarget);
	// A GUID that finds no character is still passed on by value, so the damage system resolves
	// it.
	if (!pxTarget)
	{
		// The mob's blow on an object that is not a character.
		Vand_Damage_System::DealDamage(GetGuid(), uTarget, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Vand_Damage_System::s_fPunchDamage,
									   VAND_DT_MOB, 0, 0, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), 0);
		return;
	}
	// In a mob the request flag alone decides, so a member carrying a ranged weapon still strikes
	// by hand until a ranged attack is asked for. Outside a mob, carrying a ranged weapon is
	// enough.
	const bool bRanged = IsInMob() ? HasNPCFlag(kuMobRangedAttackRequested) : m_uRangedWeapon != 0;
	if (bRanged)
	{
		LaunchRangedAttack(uTarget, *pxTarget);
		return;
	}
	Kelvo_Vector_3 xOrigin = GetPosition();
	xOrigin.y -= 1.0f;
	// The fan is tested again at the hit frame from the current position and heading, and the hit
	// sound plays only when FanSingleTarget returns true.
	if (Vand_Damage_System::FanSingleTarget(uTarget, GetGuid(), xOrigin, Quor_Project_Tactical_System::s_fMeleeRange,
											Quor_Project_Tactical_System::s_fMeleeHeight, Heading(GetOrientation()),
											Quor_Project_Tactical_System::s_fMeleeAttackAngle, GetMeleeDamage(),
											IsInMob() ? VAND_DT_MOB : VAND_DT_NORMAL, 0, true, true))
		PlaySoundEventOnClients(kuMeleeHitSound);
}

void Vand_ServerActor_NPC::LaunchRangedAttack(u32 uTargetGuid, const Vand_ServerEntity_Actor& rxTarget)
{
	// The message comes first, so the exit for a missing twin below has to destroy it.
	Kelvo_Message* pxMsg = CreateLaunchMessage();
	if (!pxMsg)
		return;
	const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(GetGuid());
	if (!pxTwin)
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	// A twin of another class makes the cast null; bThrowsRock is then false and the muzzle marker
	// is used.
	const auto* pxNPCTwin = dynamic_cast<const Vand_ClientActor_NPC*>(pxTwin);
	const bool bThrowsRock = pxNPCTwin && pxNPCTwin->GetWeaponType(m_uRangedWeapon) == Vand_ClientActor_NPC::WT_ROCK;
	Kelvo_Vector_3 xStart;
	const Kelvo_Shape_Instance& rxShape = pxTwin->GetShapeInstance();
	if (!rxShape.GetMarkerLocationFromHash(bThrowsRock ? kuHandMarker : kuMuzzleMarker, &xStart, nullptr, true, -1))
	{
		// The fallback starts from the twin's position, the same entity whose marker was asked
		// for, rather than from the server's position.
		xStart = pxTwin->GetCurrentPosition();
		xStart.y -= 1.0f;
	}
	// The copy starts as the default and is overwritten by a matching row. The table's keys are
	// distinct, so at most one row matches: 0xC97840A1 gives the rock at 10.0, while an unlisted
	// weapon keeps the mob's gun at 20.0.
	RangedWeapon xWeapon = kxDefaultRangedWeapon;
	for (const RangedWeapon& rxWeapon : kaxRangedWeapons)
		if (rxWeapon.m_uWeapon == m_uRangedWeapon)
			xWeapon = rxWeapon;
	// Aimed from the actual start point, so the line runs through the target's position wherever
	// the marker happens to be.
	SendLaunch(pxMsg, xWeapon.m_eKind, uTargetGuid, xStart, rxTarget.GetPosition() - xStart, xWeapon.m_fSpeed);
}

// May return null, which both launch methods check. The caller then owes the message either a
// SendLaunch or a DestroyMessage.
Kelvo_Message* Vand_ServerActor_NPC::CreateLaunchMessage() const
{
	return Kelvo_Network::CreateMessage(Vand_Msg_CreateProjectile::MSG_ID, sizeof(Vand_Msg_CreateProjectile), GetClassification(), nullptr);
}

void Vand_ServerActor_NPC::SendLaunch(Kelvo_Message* pxMsg, u32 eKind, u32 uTargetGuid, const Kelvo_Vector_3& xStart,
									  Kelvo_Vector_3 xDirection, f32 fSpeed)
{
	// A zero vector, as when start and target coincide, has no direction to normalise and goes out
	// as it is.
	if (xDirection.MagnitudeSquared() > 0.0f)
		xDirection.Normalise();
	// The power is the ranged weapon slot's damage divided by the speed, so power times speed
	// gives the damage back: 8 at speed 16 sends 0.5. The speed must not be 0. The requested stone
	// of LaunchRangedFireRequest takes its damage from the same slot.
	pxMsg->GetPayloadToFill<Vand_Msg_CreateProjectile>()->Set(eKind, uTargetGuid, xStart, xDirection, fSpeed,
																m_axWeaponData[WEAPON_RANGED].m_fDamageDone / fSpeed);
	Send(pxMsg, GetGuid());
}

void Vand_ServerActor_NPC::TakeDamageByMessage(const Vand_Msg_Damage* pxMsg)
{
	if (!pxMsg)
		return;
	const f32 fDamage = pxMsg->m_fDamage;
	// This must run before the base class applies the damage, because it compares the hit with the
	// health still left. A hit equal to the health counts: 30 damage against 30 health is a
	// knockdown.
	if (IsInMob() && fDamage >= m_fHealth)
	{
		// The mob-follow behaviour is left running; a different first behaviour is told to finish.
		if (m_pxBrain && m_pxBrain->m_pxFirstBehaviour && m_pxBrain->m_pxFirstBehaviour->GetType() != Quor_Project_Brain::TYPE_MOB_FOLLOW)
			m_pxBrain->m_pxFirstBehaviour->SetFinished(true);
		// Loaded from the class-wide value; MakeClientUpdateMessage sends the member to the
		// client.
		m_fSecondsSpentInKnockdown = s_fSecondsSpentInKnockdown;
		// The flag is shared by the whole class, so one member's knockdown fires the event and
		// later ones find it already set.
		if (!s_bMobMemberKnockedDownOnce)
		{
			s_bMobMemberKnockedDownOnce = true;
			SendMessagesForEvent(kiEventFirstMobKnockdown);
		}
	}
	// Kept so the test after the base call can tell whether this hit really cost health.
	const f32 fHealthBefore = m_fHealth;
	Vand_ServerEntity_Actor::TakeDamageByMessage(pxMsg);
	// A hypnotised character that lost health skips the hypnosis part of the same hit, so its
	// hypnosis time is not renewed by it.
	if (m_fHealth < fHealthBefore && IsHypnotised())
		return;
	if (u32(pxMsg->m_uFlags) & Vand_Msg_Damage::kuHypnotise)
		Hypnotise(pxMsg->m_uSourceEntity);
}

// Returns 0, no flinch, while a grunt behaviour on top has a dash child, so a hit does not
// interrupt the dash. The brain must have the dash or the berserk flag; otherwise the base class
// chooses.
u32 Vand_ServerActor_NPC::ChooseDamageFlinchMove(const Vand_Msg_Damage* pxMsg)
{
	if (m_pxBrain && (m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasDashAttack) ||
					  m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuHasBerserkAttack)))
	{
		const Quor_Behaviour* pxTop = m_pxBrain->m_pxFirstBehaviour;
		if (pxTop && pxTop->GetType() == Quor_Project_BehaviourManager_Grunt::TYPE &&
			Quor_Behaviour::GetChildWithType(pxTop, Quor_Project_BehaviourManager_Grunt::TYPE_DASH, true))
			return 0;
	}
	return Vand_ServerEntity_Actor::ChooseDamageFlinchMove(pxMsg);
}

void Vand_ServerActor_NPC::Hypnotise(u32 uSourceGuid)
{
	// Stamped before the early return, so a second hypnosis prolongs the first: hypnotised at 100
	// and again at 105, the character is timed from 105.
	m_fHypoTimeStamp = Kelvo_Timers::s_fServerAbsoluteTime;
	if (IsHypnotised())
		return;
	// Saved only on the first hypnosis. Saving again while hypnotised could store the hypnotist's
	// side as the original, and Unhypnotise would then restore the wrong one.
	m_ePreHypnoAllegiance = m_eAllegiance;
	for (u32 i = 0; i < NUM_VAND_ALLEGIANCES; ++i)
		m_aePreHypnoAllegianceReaction[i] = m_aeAllegianceReaction[i];
	SetNPCFlag(kuHypnotised, true);
	// Without a source, or with one not found among the live Wenn entities, the character is
	// flagged and timed but keeps its side.
	if (uSourceGuid == NO_GUID)
		return;
	if (const Vand_ServerEntity_Wenn* pxWenn = Vand_ServerEntity_Wenn::s_xList.Find(
			uSourceGuid, [](const Vand_ServerEntity_Wenn& rx) { return !rx.IsReadyToBeDestroyed(); }))
		SwitchAllegiance(pxWenn->m_eAllegiance, pxWenn->m_aeAllegianceReaction);
}

void Vand_ServerActor_NPC::Unhypnotise()
{
	if (!IsHypnotised())
		return;
	// The saved side is sent back even when Hypnotise switched nothing; it then names the side the
	// character had when it was hypnotised.
	SetNPCFlag(kuHypnotised, false);
	SwitchAllegiance(m_ePreHypnoAllegiance, m_aePreHypnoAllegianceReaction);
}

// The change of side goes through the character's own message, as every other change of side does.
void Vand_ServerActor_NPC::SwitchAllegiance(u32 eAllegiance, const u32* paeReactions)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_SWITCH_ALLEGIANCE, sizeof(Vand_Msg_SwitchAllegiance), GetClassification(), nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Vand_Msg_SwitchAllegiance>();
	pxData->m_uNewAllegiance = eAllegiance;
	// paeReactions must point to NUM_VAND_ALLEGIANCES entries, one for each allegiance, since all
	// of them are read.
	for (u32 i = 0; i < NUM_VAND_ALLEGIANCES; ++i)
		pxData->m_auAllegianceReaction[i] = paeReactions[i];
	Send(pxMsg, GetGuid());
}

void Vand_ServerActor_NPC::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	Vand_ServerEntity_Actor::MakeDeadByMessage(pxMsg);
	// A character that cannot die, or has no physics object, gets the base class's handling and
	// drops nothing.
	if (!CanDie() || !m_pxDynamicObject)
		return;
	m_pxDynamicObject->SetIgnoreDynamicObjects(true);
	if (m_uPowerDropType != 0)
		DropPowerPickups();
}

// A maximum below the minimum counts as the minimum: the draw's range would otherwise wrap round to
// billions of pickups (or divide by zero).
void Vand_ServerActor_NPC::DropPowerPickups()
{
	const u32 uMax = std::max(m_uMaxNumberOfPowerDrops, m_uMinNumberOfPowerDrops);
	// The + 1 makes the maximum reachable: 2 to 4 draws below 3, giving 2, 3 or 4. With a minimum
	// of 3 and a maximum of 1, uMax becomes 3, the draw is below 1, and 3 are dropped.
	const u32 uCount = m_uMinNumberOfPowerDrops + Kelvo_Random::s_xSharedGenerator.NextBelow(uMax - m_uMinNumberOfPowerDrops + 1);
	const Kelvo_Vector_3 xPosition = GetPosition();
	for (u32 i = 0; i < uCount; ++i)
	{
		Vand_ServerEntity_PickupObject* pxDrop = Vand_ServerEntity_PickupObject::Create();
		// A failed creation costs that one pickup; the rest are still tried.
		if (!pxDrop)
			continue;
		pxDrop->SetAlwaysUpdateClient(true);
		// Type 1 is small and every other value large; 0 does not get here because
		// MakeDeadByMessage tests for it.
		pxDrop->m_eType = m_uPowerDropType == 1 ? VAND_PU_POWER_SMALL : VAND_PU_POWER_LARGE;
		pxDrop->m_uUsableFlags |= Vand_ServerEntity_PickupObject::kuAutoUse;
		pxDrop->TeleportTo(xPosition, GetOrientation(), false);
		pxDrop->m_xSpawnPoint = xPosition;
		// The end point begins at the body and is moved on X and Z only, so the flight ends at the
		// height it started from.
		pxDrop->m_xEndPoint = xPosition;
		pxDrop->m_xEndPoint.x += Uniform(-kfDropSpread, kfDropSpread);
		pxDrop->m_xEndPoint.z += Uniform(-kfDropSpread, kfDropSpread);
		pxDrop->m_fFlightHeight = Uniform(kfDropMinHeight, kfDropMaxHeight);
		pxDrop->m_fFlightLength = kfDropFlightLength;
		pxDrop->SetPickupFlag(Vand_ServerEntity_PickupObject::kuFlight, true);
		// Activated last, once its type, place and flight are all set.
		pxDrop->SetActive(true);
	}
}

void Vand_ServerActor_NPC::Respawn(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	Vand_ServerEntity_Actor::Respawn(xPosition, xOrientation);
	// Cleared so the sighting line can play again in the new life.
	SetNPCFlag(kuPCSightedDialoguePlayed, false);
}

void Vand_ServerActor_NPC::Update()
{
	Vand_ServerEntity_Actor::Update();
	// The hypnosis ends once more than s_fHynosisTimer has passed since the last stamp; exactly
	// that long still counts as hypnotised.
	if (IsHypnotised() && Kelvo_Timers::s_fServerAbsoluteTime - m_fHypoTimeStamp > s_fHynosisTimer)
		Unhypnotise();
	ReactToBallAndCostume();
}

void Vand_ServerActor_NPC::ReactToBallAndCostume()
{
	// Squared so the distances below need no square root: a range of 5 compares against 25, and a
	// player at exactly 5 is not near.
	const f32 fRangeSquared = m_fDialogueReactToTovikballJorvmanRange * m_fDialogueReactToTovikballJorvmanRange;
	const Kelvo_Vector_3 xPosition = GetPosition();
	bool bBallNear = false;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Tovik> xIt(Vand_ServerEntity_Tovik::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_Tovik* pxTovik = xIt.GetCurrent();
		if (Vand_Tovik_IsRolling(pxTovik->m_eBallState) && (pxTovik->GetPosition() - xPosition).MagnitudeSquared() < fRangeSquared)
			bBallNear = true;
	}
	// The flag makes the line play once per approach: it is set when the line plays and cleared
	// only when no rolling Tovik is left in range. A second ball arriving while the first stays
	// near brings no new line.
	if (bBallNear && !HasNPCFlag(kuReactToTovikballDialoguePlayed))
	{
		PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_TOVBALL);
		SetNPCFlag(kuReactToTovikballDialoguePlayed, true);
	}
	else if (!bBallNear)
		SetNPCFlag(kuReactToTovikballDialoguePlayed, false);

	bool bCostumeNear = false;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Jorv> xIt(Vand_ServerEntity_Jorv::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerEntity_Jorv* pxJorv = xIt.GetCurrent();
		if (pxJorv->m_bIsJorvman && (pxJorv->GetPosition() - xPosition).MagnitudeSquared() < fRangeSquared)
			bCostumeNear = true;
	}
	// The costume has its own flag, so both lines can be called for in the same update.
	if (bCostumeNear && !HasNPCFlag(kuReactToJorvmanDialoguePlayed))
	{
		PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_JORVMAN);
		SetNPCFlag(kuReactToJorvmanDialoguePlayed, true);
	}
	else if (!bCostumeNear)
		SetNPCFlag(kuReactToJorvmanDialoguePlayed, false);
}
