// The fourth character's mob: the recruit arc, the choice of the member that takes an order, and the
// members carried over a level change.
#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"

namespace
{
constexpr f32 kfRadiansToDegrees = 57.29578f;

// The live non-player character of the GUID; null once it is gone or being destroyed.
Vand_ServerActor_NPC* FindMember(u32 uGuid)
{
	// The cast also turns away a GUID that belongs to an actor of another kind, and passes a null
	// result through as null.
	auto* pxNPC = dynamic_cast<Vand_ServerActor_NPC*>(Vand_ServerEntity_Actor::FindEntity(uGuid));
	return pxNPC && !pxNPC->IsReadyToBeDestroyed() ? pxNPC : nullptr;
}

// Every non-player character, in the actor list's order. The walk holds the list (removals during it
// are deferred until it ends).
template <class Visit> void ForEachNPC(Visit&& fnVisit)
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
		if (auto* pxNPC = dynamic_cast<Vand_ServerActor_NPC*>(xIt.GetCurrent()))
			fnVisit(*pxNPC);
}

// The leader's line for an order against the target: a character, or a destructible of its type.
VAND_DIALOGUE_ACTIONNAMES LeaderLine(const Vand_ServerEntity_DestructibleObject* pxObject)
{
	// No destructible means the target is treated as a character, even if its GUID finds nobody.
	if (!pxObject)
		return VAND_DIALOGUE_ACTIONNAME_MOBLEADER_ATTACK_ENEMY;
	switch (pxObject->m_uMobTargetType)
	{
	case 0: return VAND_DIALOGUE_ACTIONNAME_MOBLEADER_DESTROY_OBJECT;
	case 1:
	case 3: return VAND_DIALOGUE_ACTIONNAME_MOBLEADER_BUILD_OBJECT;
	case 2: return VAND_DIALOGUE_ACTIONNAME_MOBLEADER_WAIT_THERE;
	// The count of action names doubles as "no line"; IssueMobOrder checks for it before playing
	// anything.
	default: return VAND_DIALOGUE_NUMACTIONNAMES;
	}
}

// Follows the same target types as LeaderLine, so a new type needs a case in both or one side
// stays silent.
VAND_DIALOGUE_ACTIONNAMES MemberLine(const Vand_ServerEntity_DestructibleObject* pxObject)
{
	if (!pxObject)
		return VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_ATTACK_ENEMY;
	switch (pxObject->m_uMobTargetType)
	{
	case 0: return VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_DESTROY_OBJECT;
	case 1:
	case 3: return VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_BUILD_OBJECT;
	case 2: return VAND_DIALOGUE_ACTIONNAME_MOBMEMBER_GO_WAIT;
	default: return VAND_DIALOGUE_NUMACTIONNAMES;
	}
}
} // namespace

std::vector<Vand_ServerActor_NPC*> Vand_ServerEntity_Halda::GetMobMembers() const
{
	// The pointers are looked up anew on each call and are meant for immediate use. GUIDs that no
	// longer resolve are left out here but stay in m_xMobList.
	std::vector<Vand_ServerActor_NPC*> apxMembers;
	for (u32 uGuid : m_xMobList)
		if (Vand_ServerActor_NPC* pxMember = FindMember(uGuid))
			apxMembers.push_back(pxMember);
	return apxMembers;
}

void Vand_ServerEntity_Halda::Recruit(Vand_ServerActor_NPC& rxMember, bool bActivate)
{
	// Activation is sent ahead of the join message, as transitional characters are recruited this
	// way.
	if (bActivate)
		if (Kelvo_Message* pxActivate = Kelvo_Network::CreateMessage(MSG_ACTIVATE, 0, 0, nullptr))
			Send(pxActivate, rxMember.GetGuid());
	Kelvo_Message* pxJoin = Kelvo_Network::CreateMessage(MSG_MOB_RECRUIT, 0, 0, nullptr);
	// Without a join message the member is not listed either, so the list holds only characters
	// that were sent one.
	if (!pxJoin)
		return;
	Send(pxJoin, rxMember.GetGuid());
	// A GUID already listed keeps its place. Otherwise it goes to the front: recruiting 5 and then
	// 7 gives 7, 5.
	if (std::find(m_xMobList.begin(), m_xMobList.end(), rxMember.GetGuid()) == m_xMobList.end())
		m_xMobList.insert(m_xMobList.begin(), rxMember.GetGuid());
}

void Vand_ServerEntity_Halda::IssueMobRecruit()
{
	// Worked out again because the mob level may have changed since construction.
	s_fMobRecruitRadius = Vand_PlayerUpgrades::m_uHaldaMobLevel == 1 ? 10.0f : 16.0f;
	const f32 fRadiusSquared = s_fMobRecruitRadius * s_fMobRecruitRadius;
	const Kelvo_Vector_3 xForward = Kelvo_Vector_3(0.0f, 0.0f, 1.0f) * GetOrientation();
	ForEachNPC([&](Vand_ServerActor_NPC& rxNPC) {
		// Writing the health test as a negated comparison also turns away a health that is not a
		// number.
		if (!rxNPC.IsActive() || !(rxNPC.m_fHealth > 0.0f) || rxNPC.IsReadyToBeDestroyed() || !rxNPC.IsMobable() ||
			rxNPC.IsTransitionalMobMember() || rxNPC.IsInMob())
			return;
		Kelvo_Vector_3 xOffset = rxNPC.GetPosition() - GetPosition();
		if (!(xOffset.MagnitudeSquared() < fRadiusSquared))
			return;
		// A character on her own spot lies at no angle at all: 90 degrees, outside the arc.
		f32 fAngle = 90.0f;
		// Compared squared, a radius of 10 means under 100, so a character exactly 10 away stays
		// out. The zero test keeps Normalise from a vector without length.
		if (xOffset.MagnitudeSquared() > 0.0f)
		{
			xOffset.Normalise();
			// Rounding may put the dot of two unit vectors past 1, whose arc cosine is no number.
			fAngle = std::fabs(std::acos(std::clamp(xForward * xOffset, -1.0f, 1.0f)) * kfRadiansToDegrees);
		}
		// With 135 the limit is 67.5: dead ahead is 0 and passes, exactly 67.5 passes, and
		// directly beside her is 90 and fails.
		if (fAngle > s_fMobRecruitAngleInDegrees * 0.5f)
			return;
		Recruit(rxNPC, false);
		PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_MOBLEADER_GATHER);
	});
}

void Vand_ServerEntity_Halda::IssueMobOrder(u32 uTargetGuid)
{
	Vand_ServerEntity_DestructibleObject* pxObject = Vand_ServerEntity_DestructibleObject::FindObject(uTargetGuid);
	// Only destructibles are tested here; a target that is none goes on as a character. A refused
	// target returns before the leader speaks.
	if (pxObject && (!pxObject->HasDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuIsMobTarget) || !(pxObject->m_fHealth > 0.0f)))
		return;
	if (const VAND_DIALOGUE_ACTIONNAMES eLine = LeaderLine(pxObject); eLine != VAND_DIALOGUE_NUMACTIONNAMES)
		PlayDialogueEvent(eLine);

	const Vand_ServerActor_NPC* pxTargetNPC = pxObject ? nullptr : FindMember(uTargetGuid);
	const std::vector<Vand_ServerActor_NPC*> apxMembers = GetMobMembers();
	for (Vand_ServerActor_NPC* pxMember : apxMembers)
	{
		// Busy members are passed over before their ranged-attack flag is touched, so it stays as
		// their current order set it.
		if (pxMember->IsCarringOutMobOrder())
			continue;
		const Kelvo_Vector_3 xOffset = pxTargetNPC ? pxMember->GetPosition() - pxTargetNPC->GetPosition() : Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		const f32 fMinDistance = pxMember->m_axWeaponData[2].m_fMinDistance;
		// Written before HandleMobOrder so that it is in place when the member takes the order,
		// and written false as well, to clear an earlier request. At mob level 2 with a minimum
		// distance of 5, a target 6 away gives 36 > 25 and asks for the ranged attack; one exactly
		// 5 away does not.
		pxMember->SetNPCFlag(Vand_ServerActor_NPC::kuMobRangedAttackRequested,
							 pxTargetNPC && Vand_PlayerUpgrades::m_uHaldaMobLevel == 2 &&
								 xOffset.MagnitudeSquared() > fMinDistance * fMinDistance);
		// A refusal moves on to the next newest free member.
		if (!pxMember->HandleMobOrder(uTargetGuid))
			continue;
		if (const VAND_DIALOGUE_ACTIONNAMES eLine = MemberLine(pxObject); eLine != VAND_DIALOGUE_NUMACTIONNAMES)
			pxMember->PlayDialogueEvent(eLine);
		// Lowered once a member has taken the order, so that a recall left on the object does not
		// stand against it.
		if (pxObject)
			pxObject->SetDestructibleFlag(Vand_ServerEntity_DestructibleObject::kuRecallAllMobMembers, false);
		return;
	}
	// Nobody free took it: the newest member that takes it at all, without a word.
	for (Vand_ServerActor_NPC* pxMember : apxMembers)
		if (pxMember->HandleMobOrder(uTargetGuid))
			return;
}

bool Vand_ServerEntity_Halda::HandleTransitionSave(u32* puSkinIDs, u32 uCount) const
{
	// With three places and five members the three newest are saved. With fewer members the
	// remaining places are not written, so the caller has to zero them beforehand for
	// HandleTransitionLoad to skip them.
	u32 uSlot = 0;
	for (const Vand_ServerActor_NPC* pxMember : GetMobMembers())
	{
		if (uSlot >= uCount)
			break;
		puSkinIDs[uSlot++] = pxMember->m_uSkinID;
	}
	return true;
}

void Vand_ServerEntity_Halda::RecruitTransitional(u32 uSkinID, bool bAnnounce)
{
	ForEachNPC([&](Vand_ServerActor_NPC& rxNPC) {
		// Skin 0 matches any skin here, so callers holding a real list must filter out zeros
		// first.
		if (!rxNPC.IsTransitionalMobMember() || rxNPC.IsInMob() || rxNPC.IsReadyToBeDestroyed() ||
			(uSkinID != 0 && rxNPC.m_uSkinID != uSkinID))
			return;
		Recruit(rxNPC, true);
		if (bAnnounce)
			Kelvo_CommandConsole::Printf("Transitional mob member %i recruited", int(rxNPC.GetGuid()));
	});
}

bool Vand_ServerEntity_Halda::HandleTransitionLoad(const u32* puSkinIDs, u32 uCount)
{
	// An empty place must not reach RecruitTransitional, where 0 would recruit every transitional
	// character. One entry takes in all characters of its skin, so a skin listed twice adds nobody
	// twice.
	for (u32 i = 0; i < uCount; ++i)
		if (puSkinIDs[i] != 0)
			RecruitTransitional(puSkinIDs[i], false);
	return true;
}

void Vand_ServerEntity_Halda::ActivateTransitionalMobMembers() { RecruitTransitional(0, true); }
