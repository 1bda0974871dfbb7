/*
 * Keeps an actor on the ground after a knockdown and decides when it may rise. Update reads the
 * owner's health on each call to ask for the checkpoint or a player switch and to fade the dead,
 * while HasFinished chooses the waiting rule by character type and health. Start, Update and
 * Finish share OwnerIsDead as their test for death. Both Finish and Abort put the alpha back to 1,
 * so a fade does not outlast the move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_KnockdownDazed.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

namespace
{
constexpr u32 kuFirstPlayerGuid = 2000, kuSecondPlayerGuid = 2001;
} // namespace

Vand_Move_KnockdownDazed::Vand_Move_KnockdownDazed(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_KnockdownDazed"))
{
	m_uAnimID = kuAnim;
	SetMoveFlag(kuLoopAnim, true);
}

bool Vand_Move_KnockdownDazed::OwnerIsDead() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// An actor without kuCanDie does not count as dead here, even at zero health.
	return pxOwner && pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuCanDie) && pxOwner->m_fHealth <= 0.0f;
}

void Vand_Move_KnockdownDazed::SetOwnerAlpha(f32 fAlpha) const
{
	if (Kelvo_Animation* pxAnim = GetOwnerAnimation())
		pxAnim->SetAlpha(fAlpha, false);
}

bool Vand_Move_KnockdownDazed::Start(const Vand_Msg_Move_Start* pxMsg)
{
	// A true OwnerIsDead also proves that the owner exists, so the call below needs no check of
	// its own.
	if (OwnerIsDead())
		GetOwner()->PlayHaloPFX();
	return Vand_Move::Start(pxMsg);
}

void Vand_Move_KnockdownDazed::CheckAllPlayersDown() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// With two local players only the other one is looked at: guid 2000 looks up 2001, and any
	// other guid looks up 2000.
	if (Vand_Settings::s_uNumberOfLocalPlayers == 2)
	{
		// A missing other player counts as standing.
		const u32 uOther = pxOwner->GetGuid() == kuFirstPlayerGuid ? kuSecondPlayerGuid : kuFirstPlayerGuid;
		const Vand_ClientEntity_Player* pxOther = Vand_ClientEntity_Player::FindPlayer(uOther);
		if (pxOther && pxOther->m_fHealth < kfDownedHealth)
			Vand_Game_Core::s_bRequestCheckpoint = true;
		return;
	}
	// With any other player count the buddies are searched instead. The owner's own character type
	// is skipped, and a single other downed buddy is enough to ask for the checkpoint.
	for (Kelvo_Hashed_List_ConstIt<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->m_eCharacterType != pxOwner->m_eCharacterType && xIt.GetCurrent()->m_fHealth < kfDownedHealth)
			Vand_Game_Core::s_bRequestCheckpoint = true;
}

Vand_Move* Vand_Move_KnockdownDazed::Update()
{
	if (Vand_ClientEntity_Actor* pxOwner = GetOwner())
	{
		const Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(pxOwner->GetGuid());
		if (pxPlayer && pxPlayer->m_fHealth < kfDownedHealth)
		{
			CheckAllPlayersDown();
			// The lifetime keeps running, so the switch is requested again on each update from 2.0
			// s on while the player stays downed.
			if (m_fLifetimeTimer >= kfSwitchTime)
				pxOwner->SetActorFlag(Vand_ClientEntity_Actor::kuPlayerSwitchRequested, true);
		}
		// The dead fade out with the animation.
		const Kelvo_AnimationController_Animation* pxController = GetController();
		Kelvo_Animation* pxAnim = GetOwnerAnimation();
		if (OwnerIsDead() && pxController && pxAnim && !pxController->IsFinished())
		{
			const f32 fAlpha = 1.0f - pxController->m_fParametricTimer;
			// The alpha only ever goes down here: at timer 0.25 it drops to 0.75, but an actor
			// already fainter than that keeps its own value.
			if (fAlpha < pxAnim->m_xRGBA.m_fA)
				pxAnim->SetAlpha(fAlpha, false);
		}
	}
	return Vand_Move::Update();
}

bool Vand_Move_KnockdownDazed::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return true;
	const f32 fHealth = pxOwner->m_fHealth;
	if (Vand_ClientEntity_Actor::IsPlayerCharacter(pxOwner->m_eCharacterType))
	{
		// Without the server half its initial health is the client's.
		const Vand_ServerEntity_Actor* pxServer = Vand_ServerEntity_Actor::FindEntity(pxOwner->GetGuid());
		const f32 fInitial = pxServer ? pxServer->m_fInitialHealth : pxOwner->m_fInitialHealth;
		// No time limit applies to a player character. With an initial health of 100 it stays down
		// at exactly 25 and gets up at anything above.
		return fHealth > kfRevivedShare * fInitial;
	}
	// Zero health and health of at least 0.01 both mean the short 2.0 s; only values between them,
	// such as 0.005, go on to the longer downed time.
	if (fHealth <= 0.0f || fHealth >= kfDownedHealth)
		return m_fLifetimeTimer >= kfLieTime;
	f32 fLieTime = kfDownedLieTime;
	// The mob time replaces the 10.0 s only if the owner is also found as an NPC; otherwise the
	// default stands.
	if (pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsInMob))
		if (const Vand_ClientActor_NPC* pxNPC = Vand_ClientActor_NPC::FindNPC(pxOwner->GetGuid()))
			fLieTime = pxNPC->m_fSecondsSpentInKnockdown;
	return m_fLifetimeTimer >= fLieTime;
}

void Vand_Move_KnockdownDazed::Finish()
{
	Vand_Move::Finish();
	if (!GetOwner())
		return;
	// Deactivation is sent only from here, so an aborted move leaves a dead owner active as far as
	// this move is concerned.
	if (OwnerIsDead())
		SendFromOwner(Vand_ServerEntity_Actor::MSG_DEACTIVATE, GetOwnerGuid(), nullptr, 0, false);
	SetOwnerAlpha(1.0f);
}

void Vand_Move_KnockdownDazed::Abort()
{
	Vand_Move::Abort();
	if (GetOwner())
		SetOwnerAlpha(1.0f);
}
