/*
 * Turns a punch request held on the bunny into a melee move. ShouldStart looks the bunny up by the
 * owner's GUID and clears the request once the attack is accepted; Finish sets the move's targets
 * to where the owner ended up.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_BunnyAttack.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Bunny.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_NPC_Move_BunnyAttack::Vand_NPC_Move_BunnyAttack(Vand_Movement_System* pxParent)
	: Vand_Move_Melee(pxParent, Kelvo_GetHashID("Vand_NPC_Move_BunnyAttack"))
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Vand_ClientEntity_Actor* pxBunny = pxOwner ? FindBunny(pxOwner->GetGuid()) : nullptr;
	// Chosen once, at construction, so a change of character type after that does not change the
	// animation.
	m_uAnimID = pxBunny && pxBunny->m_eCharacterType == VAND_CHARACTER_TYPE_WHITE_RABBIT ? kuAnimWhiteRabbit : kuAnimCommon;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuUsingActualHashID, true);
}

Vand_ClientEntity_Actor* Vand_NPC_Move_BunnyAttack::FindBunny(u32 uGuid) { return Vand_ClientActor_Bunny::FindBunny(uGuid); }

bool Vand_NPC_Move_BunnyAttack::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Vand_ClientEntity_Actor* pxBunny = pxOwner ? FindBunny(pxOwner->GetGuid()) : nullptr;
	// The melee test comes before the request is cleared: if it refuses, the request stays and a
	// later try can still use it.
	if (!pxBunny || !pxBunny->IsPunchRequested() || !Vand_Move_Melee::ShouldStart(pxMsg))
		return false;
	pxBunny->RequestPunch(false);
	return true;
}

void Vand_NPC_Move_BunnyAttack::Finish()
{
	if (const Vand_ClientEntity_Actor* pxOwner = GetOwner())
	{
		// The targets are overwritten before the melee finish runs, so it finds the owner's
		// present place and facing in them, not older values.
		m_xTargetOrient = Kelvo_Quat(pxOwner->GetCurrentOrientation());
		m_xTargetPosition = pxOwner->GetCurrentPosition();
	}
	Vand_Move_Melee::Finish();
}
