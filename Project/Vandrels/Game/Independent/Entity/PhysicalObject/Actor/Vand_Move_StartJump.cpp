/*
 * Launches a player's jump and steers it through the air. Start turns the wanted height into a
 * take-off speed, and the wanted distance and expected air time into a horizontal speed limit,
 * then records the take-off point on the player. GetVelocity applies the requested air direction
 * under that limit and notes the greatest height, while HasFinished compares the position with the
 * take-off point. Y points down, so upward speeds are negative and a larger y is lower.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Vand_Move_StartJump::Vand_Move_StartJump(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_StartJump"))
{
	m_uAnimID = kuAnimEntry;
	SetMoveFlag(kuUseOwnerOri, true);
	SetMoveFlag(kuAlwaysCheckNextMoves | kuPreventTarget | kuPreventWeapon | kuPreventFire, false);
}

// Speed grows with the square root of the height: a jump four times as high needs twice the speed.
f32 Vand_Move_StartJump::JumpSpeed(f32 fHeight) { return std::sqrt(kfJumpSpeedSquaredPerMetre * fHeight); }

void Vand_Move_StartJump::Launch(Kelvo_Physics_Object& rxBody, f32 fJumpSpeed)
{
	// Old momentum would add to the impulse and change the height of the jump.
	rxBody.ZeroMomentum();
	rxBody.ApplyImpulse(Kelvo_Vector_3(0.0f, -fJumpSpeed, 0.0f), true);
}

f32 Vand_Move_StartJump::FlatDistance(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b)
{
	const f32 x = b.x - a.x, z = b.z - a.z;
	return std::sqrt(x * x + z * z);
}

// Updates the greatest height above the start as well as giving the velocity, and does so even
// when the attractor flag then leaves the velocity at zero. The requested air velocity is
// two-dimensional: its y goes to the world's z.
void Vand_Move_StartJump::AirVelocity(const Vand_ClientEntity_Player& rxPlayer, Kelvo_Physics_Object* pxBody, f32 fSpeed,
									  const Kelvo_Vector_3& xStart, f32& rfHeight, Kelvo_Vector_3& v)
{
	v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	if (pxBody)
	{
		const f32 fHeight = xStart.y - pxBody->GetPosition().y;
		if (fHeight > rfHeight)
			rfHeight = fHeight;
	}
	if (rxPlayer.HasPlayerFlag(Vand_ClientEntity_Player::kuJumpingUpAttractor))
		return;
	v = Kelvo_Vector_3(rxPlayer.m_xRequestedAirVel.x * fSpeed, 0.0f, rxPlayer.m_xRequestedAirVel.y * fSpeed);
}

bool Vand_Move_StartJump::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	// Straight on from the attractor exit jump.
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	// This path needs neither a jump request nor the check on vertical speed.
	if (pxCurrent && pxCurrent->GetHash() == Kelvo_GetHashID("Vand_Move_Attractor_ExitJump"))
		return true;
	if (!pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuJumpRequested))
		return false;
	// A body already moving up or down faster than the limit can't jump. With no body this test
	// passes, but Start then refuses.
	if (const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject)
		return std::fabs(pxBody->GetActorJumpVelocity().y) <= kfMaxStartVerticalSpeed;
	return true;
}

bool Vand_Move_StartJump::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::Start(pxMsg))
		return false;
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxBody || !pxPlayer)
		return false;
	const Vand_Player_Metrics& rxMetrics = pxPlayer->GetMetrics();
	Kelvo_Vector_3 xVelocity;
	pxOwner->GetCurrentVelocity(xVelocity);
	// Only ground speed decides between a standing and a running jump.
	xVelocity.y = 0.0f;
	const f32 fTransition = rxMetrics.m_fStandingRunningJumpTransitionPoint;
	// Both sides are squared, which saves a square root. Exactly at the transition speed it is
	// still a standing jump.
	const f32 fJumpDistance = xVelocity.MagnitudeSquared() > fTransition * fTransition ? rxMetrics.m_fJumpDistance
																						  : rxMetrics.m_fStandingJumpAdjustment;
	const f32 fJumpSpeed = JumpSpeed(rxMetrics.m_fJumpHeight);
	m_fExpectedJumpTime = JumpTime(fJumpSpeed);
	// A distance of 6 covered in an expected 0.75 s gives a limit of 8 per second. An expected
	// time of zero gives no horizontal speed instead of a division by zero.
	m_fMaxHorizontalVelocity = m_fExpectedJumpTime > 0.0f ? fJumpDistance / m_fExpectedJumpTime : 0.0f;
	// Must come after the velocity has been read above, since the launch wipes the momentum.
	Launch(*pxBody, fJumpSpeed);
	pxPlayer->m_uJumpCount = 1;
	m_fJumpTimer = 0.0f;
	if (m_pxSoundEvent)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(m_pxSoundEvent->m_uHashID, pxBody->GetPosition(), 1.0f);
	pxPlayer->m_fLastJumpHeight = 0.0f;
	pxPlayer->m_fLastJumpDistance = 0.0f;
	// The height and the end of the jump are both measured from this point, so it has to be set on
	// each start.
	pxPlayer->m_xStartJumpPosition = pxBody->GetPosition();
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_JUMP);
	return true;
}

Vand_Move* Vand_Move_StartJump::Update()
{
	m_fJumpTimer += Kelvo_Timers::s_fGameTime;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Follow-ups open only once the body has left the floor, so that one which looks for floor
	// contact isn't taken at take-off.
	if (pxOwner && pxOwner->m_pxDynamicObject && !pxOwner->m_pxDynamicObject->IsInContactWithFloor())
		SetMoveFlag(kuAlwaysCheckNextMoves, true);
	return Vand_Move::Update();
}

void Vand_Move_StartJump::GetVelocity(Kelvo_Vector_3& v) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	// Although this method is const, it writes the player's last jump height through the reference
	// it passes.
	if (Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		AirVelocity(*pxPlayer, pxOwner->m_pxDynamicObject, m_fMaxHorizontalVelocity, pxPlayer->m_xStartJumpPosition,
					pxPlayer->m_fLastJumpHeight, v);
}

bool Vand_Move_StartJump::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	if (!pxOwner || !pxPlayer)
		return true;
	// A second jump request ends this move only within a set share of the expected jump time; a
	// later one is ignored here.
	if (pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuInAirJumpRequested) &&
		m_fJumpTimer <= kfInAirJumpWindow * m_fExpectedJumpTime)
		return true;
	// True once the owner is below the take-off height. Landing level with it or higher doesn't
	// end the move through this test.
	return pxOwner->GetCurrentPosition().y > pxPlayer->m_xStartJumpPosition.y;
}
