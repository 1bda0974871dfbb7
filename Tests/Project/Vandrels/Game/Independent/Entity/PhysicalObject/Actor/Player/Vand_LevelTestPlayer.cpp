/*
 * Drives a scripted player through real movement code in level runs, with its physics body as the
 * source of position. Creation builds the move graph, then the body, then applies the first
 * update; from then on each frame copies the body's place into the entity, runs the moves and
 * hands their flat velocity back to the body. The stick fields link the two halves: SetStick
 * writes them, and both the run move and the frame update read them.
 */
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_LevelTestPlayer.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Falling.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_InAirJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_SmallFall.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
const char* const kszRun = "Test_Run";

// While the stick is pushed: the walk clip, looped, along the stick at the player's run speed times
// the push; its follow-ups are tested every frame.
class Run : public Vand_Move
{
public:
	// The id is hashed from the same string the timeline prints for this move.
	explicit Run(Vand_Movement_System* pxSystem) : Vand_Move(pxSystem, Kelvo_GetHashID(kszRun))
	{
		m_uAnimID = 1;
		SetMoveFlag(kuLoopAnim | kuUseOwnerOri | kuAlwaysCheckNextMoves, true);
	}
	// The base test must pass first, and an owner of another class never starts the run.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override
	{
		const Vand_LevelTestPlayer* pxPlayer = Player();
		return Vand_Move::ShouldStart(pxMsg) && pxPlayer && pxPlayer->m_fControlSpeed > 0.0f;
	}
	// Stays zero when the owner is not the test player. With the stick at (0.3, 0.4) and a run
	// speed of 2, the direction (0.6, 0, 0.8) is scaled by 0.5 * 2 = 1 m/s.
	void GetVelocity(Kelvo_Vector_3& v) const override
	{
		v = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		if (const Vand_LevelTestPlayer* pxPlayer = Player())
			v = pxPlayer->m_xWorldspaceControlDir * (pxPlayer->m_fControlSpeed * pxPlayer->m_fRunSpeed);
	}
	// Exact comparison with zero works because SetStick(0, 0) stores the square root of zero,
	// which is exactly zero.
	bool HasFinished() const override
	{
		const Vand_LevelTestPlayer* pxPlayer = Player();
		return !pxPlayer || pxPlayer->m_fControlSpeed == 0.0f;
	}

private:
	const Vand_LevelTestPlayer* Player() const { return dynamic_cast<const Vand_LevelTestPlayer*>(GetOwner()); }
};
} // namespace

// The physical object is a virtual base, so this most derived class has to initialise it itself.
Vand_LevelTestPlayer::Vand_LevelTestPlayer(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
{
	m_bClientControlsShapeSkinAndAnim = true;
	m_pxMovementSystem = new Vand_Movement_System(this);
	Vand_Movement_System* pxSystem = m_pxMovementSystem;
	Moves& x = m_xMoves;
	x.m_pxRun = new Run(pxSystem);
	x.m_pxTakeOff = new Vand_Move_StartJump(pxSystem);
	x.m_pxInAirJump = new Vand_Move_InAirJump(pxSystem);
	x.m_pxLand = new Vand_Move_Land(pxSystem);
	x.m_pxSmallFall = new Vand_Move_SmallFall(pxSystem);
	x.m_pxFalling = new Vand_Move_Falling(pxSystem);
	// All six moves must exist before they are linked. Only the take-off leads to the in-air jump,
	// so neither fall can be followed by one. No list contains the run: it is entered again
	// through the initial moves.
	x.m_pxRun->SetNextMoves({x.m_pxTakeOff, x.m_pxSmallFall});
	x.m_pxTakeOff->SetNextMoves({x.m_pxLand, x.m_pxFalling, x.m_pxInAirJump});
	x.m_pxSmallFall->SetNextMoves({x.m_pxLand, x.m_pxFalling});
	x.m_pxFalling->SetNextMoves({x.m_pxLand});
	x.m_pxInAirJump->SetNextMoves({x.m_pxLand, x.m_pxFalling});
	x.m_pxLand->SetNextMoves({x.m_pxTakeOff});
	// Tested newest first: the take-off, the small fall, then the run.
	pxSystem->AddInitialMove(x.m_pxRun);
	pxSystem->AddInitialMove(x.m_pxSmallFall);
	pxSystem->AddInitialMove(x.m_pxTakeOff);
	s_pxLast = this;
}

Kelvo_Entity_Client* Vand_LevelTestPlayer::Create(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_LevelTestPlayer(pxMsg->GetFromGuid());
	pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	pxPlayer->m_pxDynamicObject->SetGravityScale(kfGravityScale);
	pxPlayer->m_pxDynamicObject->SetAssociatedEntityGuid(pxPlayer->GetGuid());
	// The world stops it, not other bodies: its server half's stands where it starts.
	pxPlayer->m_pxDynamicObject->SetIgnoreDynamicObjects(true);
	// Its server half is an actor: the update is the actor's 140 bytes, set up as the actor's.
	pxPlayer->Vand_ClientEntity_Actor::InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

bool Vand_LevelTestPlayer::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE)
	{
		// Later updates are reported as handled but dropped, otherwise the server half's place
		// would pull the player away from its body.
		if (m_bHadFirstUpdate)
			return true;
		m_bHadFirstUpdate = true;
		const bool bHandled = Vand_ClientEntity_Actor::HandleMessage(pxMsg);
		TeleportTo(Kelvo_Entity_Renderable::GetCurrentPosition(), Kelvo_Entity_Renderable::GetCurrentOrientation());
		return bHandled;
	}
	return Vand_ClientEntity_Player::HandleMessage(pxMsg);
}

// The push is not clamped, so callers keep the length within 1. (0.3, 0.4) gives a push of 0.5, a
// heading of atan2(0.3, 0.4), about 0.64 rad, and the unit direction (0.6, 0, 0.8). A centred
// stick keeps the last heading and avoids dividing by zero.
void Vand_LevelTestPlayer::SetStick(f32 fX, f32 fZ)
{
	const f32 fPush = std::sqrt(fX * fX + fZ * fZ);
	m_fControlSpeed = fPush;
	m_xRequestedAirVel = Kelvo_Vector_2(fX, fZ);
	m_xControlDirection = Kelvo_Vector_2(fX, fZ);
	m_xMovementStickDirection = Kelvo_Vector_2(0.0f, fPush);
	if (fPush > 0.0f)
	{
		m_fControlOrientY = m_fRequestedAirOrientY = std::atan2(fX, fZ);
		m_xWorldspaceControlDir = Kelvo_Vector_3(fX / fPush, 0.0f, fZ / fPush);
	}
	else
		m_xWorldspaceControlDir = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
}

// Both flags are overwritten on each call, so RequestJump(false) withdraws an in-air request too.
void Vand_LevelTestPlayer::RequestJump(bool bJump, bool bInAirJump)
{
	SetActorFlag(kuJumpRequested, bJump);
	SetActorFlag(kuInAirJumpRequested, bInAirJump);
}

Kelvo_Vector_3 Vand_LevelTestPlayer::BodyPosition() const
{
	return m_pxDynamicObject ? m_pxDynamicObject->GetPosition() : GetCurrentPosition();
}

void Vand_LevelTestPlayer::Update()
{
	// Runs before the script, so a stick set there turns this placement one frame later.
	if (m_fControlSpeed > 0.0f)
		m_fOrientY = m_fControlOrientY;
	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Euler_3(0.0f, m_fOrientY, 0.0f).ToMatrix(xFacing);
	Kelvo_Entity_Renderable::TeleportTo(BodyPosition(), xFacing);
	if (m_fnScript)
		m_fnScript(*this);
	if (Kelvo_Animation* pxModel = GetModelAnimation())
	{
		pxModel->UpdateTimers(-1.0f, false);
		pxModel->UpdateBoundingBox(GetCurrentPosition(), GetCurrentOrientation());
		// Where drawing puts it (a model that moved finds its ground again), so that a level run
		// without drawing sees the ground under the character.
		if ((pxModel->m_xPosition - GetCurrentPosition()).MagnitudeSquared() >= 0.0001f)
			pxModel->m_usAllBitFlags &= u16(~Kelvo_Animation::kusHeightAboveGroundValid);
		// Written only after the distance test above, which needs the old position; its limit of
		// 0.0001 is squared, a move of 0.01.
		pxModel->m_xPosition = GetCurrentPosition();
		pxModel->m_xOrient.FromMatrix(GetCurrentOrientation());
	}
	Vand_ClientEntity_Player::Update();
	// Read after the base update, which may have changed the move. Without one the walking
	// velocity is zero.
	const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
	Kelvo_Vector_3 xWalk = pxMove ? m_pxMovementSystem->GetMoveVelocity() : Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	xWalk.y = 0.0f;
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetLinVelocity(xWalk);
	if (m_fnAfterMoves)
		m_fnAfterMoves(*this);
	const std::string xName = !pxMove ? "-" : pxMove == m_xMoves.m_pxRun ? kszRun : pxMove->GetName();
	// Sampled once a frame: a move that restarts itself adds no entry.
	if (m_axTimeline.empty() || m_axTimeline.back() != xName)
		m_axTimeline.push_back(xName);
	// Counted last, so both callbacks see 0 during the first update.
	++m_iFrame;
}
