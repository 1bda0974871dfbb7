/*
 * Runs the heavy hit from the check to the throw. ShouldStart consults the owner's flinching flag
 * and the current move. Start raises that flag once the base move has started, then sends the
 * impulse. Finish and Abort both lower it, so neither way out leaves it set. The flag lives on the
 * actor, not in the move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_HeavyFlinch.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

Vand_Move_HeavyFlinch::Vand_Move_HeavyFlinch(Vand_Movement_System* pxParent)
	: Vand_Move_Flinch(pxParent, Kelvo_GetHashID("Vand_Move_HeavyFlinch"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuLoopAnim, true);
}

bool Vand_Move_HeavyFlinch::ShouldStart(const Vand_Msg_Move_Start*)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	if (!pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching))
		return true;
	// While the actor flinches, the current move decides: a heavy flinch or one of the three
	// knockdown moves refuses the new hit, and another flinch or no move (hash 0) lets it in.
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	const u32 uCurrent = pxCurrent ? pxCurrent->GetHash() : 0;
	for (const char* szChain : {"Vand_Move_HeavyFlinch", "Vand_Move_KnockdownLand", "Vand_Move_KnockdownDazed", "Vand_Move_KnockdownGetUp"})
		if (uCurrent == Kelvo_GetHashID(szChain))
			return false;
	return true;
}

bool Vand_Move_HeavyFlinch::Start(const Vand_Msg_Move_Start* pxMsg)
{
	PlaySound();
	if (pxMsg)
		TurnToAttacker(pxMsg->m_xDirection.Get());
	if (!Vand_Move::Start(pxMsg))
		return false;
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, true);
	const Kelvo_Matrix_3x3& rxFacing = pxOwner->GetCurrentOrientation();
	// The third column is the facing, so its negated flat part points backwards. Negative y is up:
	// facing (0, 0, 1) gives a throw of (0, -4, -4).
	Kelvo_Vector_3 xBack(-rxFacing.e13, 0.0f, -rxFacing.e33);
	// A facing straight up or down leaves no flat direction to normalise; the throw then goes
	// straight up.
	if (xBack.MagnitudeSquared() != 0.0f)
		xBack.Normalise();
	Vand_Msg_Impulse xThrow;
	xThrow.m_xVector.Set(Kelvo_Vector_3(kfThrowSpeed * xBack.x, -kfThrowSpeed, kfThrowSpeed * xBack.z));
	xThrow.m_uImpulseFlags = Vand_Msg_Impulse::kuKillMomentum;
	SendFromOwner(Vand_ServerEntity_PhysicalObject::MSG_IMPULSE, GetOwnerGuid(), &xThrow, sizeof(xThrow), false);
	return true;
}

bool Vand_Move_HeavyFlinch::HasFinished() const { return m_fLifetimeTimer >= kfFlinchTime; }

void Vand_Move_HeavyFlinch::Abort()
{
	Vand_Move::Abort();
	if (Vand_ClientEntity_Actor* pxOwner = GetOwner())
		pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, false);
}

void Vand_Move_HeavyFlinch::Finish()
{
	Vand_Move::Finish();
	if (Vand_ClientEntity_Actor* pxOwner = GetOwner())
		pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuIsFlinching, false);
}
