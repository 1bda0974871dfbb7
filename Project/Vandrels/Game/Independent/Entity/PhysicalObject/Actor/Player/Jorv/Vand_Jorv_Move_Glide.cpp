/*
 * Turns a held glide request during a fall into slow, steerable flight. ShouldStart gates the
 * move; Start converts his motion into a forward speed and heading, and weakens the body's
 * gravity. Each Update then caps the fall, feeds the stick into those two fields and picks the
 * animation. GetVelocity and GetOrient only read the fields, so they hold the state that steers
 * him. Finish and Abort both pass through EndGlide, which must undo what Start did to the body and
 * the sound.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Glide.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"

namespace
{
// The turning and updraft entries are chosen past these (radians still to turn; m/s of updraft).
constexpr f32 kfTurnAnimThreshold = 0.02f;
// Y points down, so an updraft is a negative speed: -0.5 picks the updraft entry, while 0 or a
// tiny -0.005 does not.
constexpr f32 kfUpdraftAnimThreshold = -0.01f;

// The gravity factor serves twice: Start multiplies it by kfGravityScale (3.0 * 0.3 = 0.9 at the
// first level, 3.0 * 0.2 = 0.6 at the second), and Update uses it as the share of the largest fall
// speed. The better level therefore falls slower, turns faster and flies faster.
constexpr Vand_Jorv_Move_Glide::Level kaxLevels[2] = {
	{0.3f, 7.993608f, 5.0f, 194, 192, 193, 196, 195},
	{0.2f, 15.009831f, 8.0f, 189, 187, 188, 191, 190},
};
} // namespace

const Kelvo_Sound_Event* Vand_Jorv_Move_Glide::s_pxJorvmanGlideSoundLoop = nullptr;

u32 Vand_Jorv_Move_Glide::GetClassHash()
{
	static const u32 s_uHash = Kelvo_GetHashID("Vand_Jorv_Move_Glide");
	return s_uHash;
}

const Vand_Jorv_Move_Glide::Level& Vand_Jorv_Move_Glide::GetLevel()
{
	return kaxLevels[Vand_PlayerUpgrades::m_uJorvGlideLevel <= 1 ? 0 : 1];
}

Vand_Jorv_Move_Glide::Vand_Jorv_Move_Glide(Vand_Movement_System* pxParent) : Vand_Move(pxParent, GetClassHash())
{
	// This is the first level's straight entry; Start replaces it with the opening entry of the
	// current level before the base start runs.
	m_uAnimID = kuAnimEntry;
	SetMoveFlag(kuLoopAnim | kuMirrorAnim | kuUseOwnerOri, false);
	SetMoveFlag(kuAlwaysCheckNextMoves, true);
	m_fAnimTweenInDuration = kfTweenIn;
	s_pxJorvmanGlideSoundLoop = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(kuLoopSound, false);
}

// Stops the loop even when the move is destroyed in mid-glide, with neither Finish nor Abort
// called.
Vand_Jorv_Move_Glide::~Vand_Jorv_Move_Glide() { Kelvo_Sound_Event_System::Stop(m_iJorvmanGlideSoundLoopHandle); }

Vand_ClientEntity_Jorv* Vand_Jorv_Move_Glide::GetJorv() const { return dynamic_cast<Vand_ClientEntity_Jorv*>(GetOwner()); }

// The fall test reads the vertical jump velocity with Y down: 0.1 or more is falling, while a rise
// is negative and is refused. Without a body there is no fall to measure, so the glide does not
// open.
bool Vand_Jorv_Move_Glide::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if ((Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuJorvmanPermitted) == 0)
		return false;
	if (!Vand_Move::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	if (!pxJorv || !pxJorv->HasJorvFlag(Vand_ClientEntity_Jorv::kuGlideRequested))
		return false;
	const Kelvo_Physics_Object* pxBody = pxJorv->m_pxDynamicObject;
	return pxBody && pxBody->GetActorJumpVelocity().y >= kfMinFallSpeed;
}

bool Vand_Jorv_Move_Glide::Start(const Vand_Msg_Move_Start* pxMsg)
{
	Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	if (!pxJorv)
		return false;
	const Level& rxLevel = GetLevel();
	if (Kelvo_Physics_Object* pxBody = pxJorv->m_pxDynamicObject)
	{
		// The jump velocity becomes the velocity he had; its level part is where the glide starts.
		Kelvo_Vector_3 v;
		pxJorv->GetCurrentVelocity(v);
		v -= pxBody->GetActorJumpVelocity();
		pxBody->ApplyImpulse(v, true);
		v.y = 0.0f;
		// Not clamped here: a start faster than the level allows is cut to its maximum by the
		// first Update.
		m_fForwardSpeed = v.Magnitude();
		pxBody->SetGravityScale(kfGravityScale * rxLevel.m_fGravityFactor);
	}
	m_bGrabbing = true;
	SetMoveFlag(kuMirrorAnim | kuLoopAnim, false);
	// The opening entry must not loop, since CheckForGrabComplete waits for it to finish; Update
	// turns looping on afterwards.
	ChangeAnim(rxLevel.m_uOpenEntry);
	m_fOrientY = pxJorv->m_fOrientY;
	pxJorv->RequestJorvman();
	const Kelvo_Vector_3 xPosition = pxJorv->GetCurrentPosition();
	if (Kelvo_Sound_Requests::s_pxRequests)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(kuOpenSound, xPosition, 1.0f);
	Kelvo_Sound_Event_System::PlayEvent(s_pxJorvmanGlideSoundLoop, &m_iJorvmanGlideSoundLoopHandle, &xPosition, 1.0f);
	return Vand_Move::Start(pxMsg);
}

Vand_Move* Vand_Jorv_Move_Glide::Update()
{
	// Without the right owner or without a body nothing can be steered, so only the base update
	// runs.
	Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	if (!pxJorv)
		return Vand_Move::Update();
	Kelvo_Physics_Object* pxBody = pxJorv->m_pxDynamicObject;
	if (!pxBody)
	{
		pxJorv->RequestJorvman();
		return Vand_Move::Update();
	}
	const Level& rxLevel = GetLevel();
	// The fall held to the glide's share of his largest fall speed; an updraft lowers the cap, below
	// 0 into a climb.
	Kelvo_Vector_3 xJump = pxBody->GetActorJumpVelocity();
	// With a largest fall speed of 20 at the first level the cap is 0.3 * 20 = 6 m/s down. An
	// updraft of -8 makes it -2, which is upwards, so he climbs. Only faster falls are cut; a
	// slower one is left to gravity.
	const f32 fLimit = rxLevel.m_fGravityFactor * GetOwnerMetrics().m_fMaximumFallSpeed + pxJorv->m_fMaxCapeFallSpeed;
	if (xJump.y > fLimit)
		xJump.y = fLimit;

	Kelvo_Vector_3 xInput;
	pxJorv->GetInputMovement(&xInput, nullptr, nullptr);
	// The part of the stick input that lies along the heading, as a dot product: at heading 0 it
	// is xInput.z alone, and input across the heading changes no speed.
	const f32 fForwardInput = xInput.x * std::sin(m_fOrientY) + xInput.z * std::cos(m_fOrientY);
	const f32 fMax = rxLevel.m_fMaxForwardSpeed;
	// The acceleration equals the level's top speed, so an input of 1 takes him from 0 to full
	// speed in one second. With no input the speed is kept, and pulling back can take it below 0
	// into backward flight.
	m_fForwardSpeed += fMax * fForwardInput * Kelvo_Timers::s_fGameTime;
	m_fForwardSpeed = m_fForwardSpeed < -fMax ? -fMax : (m_fForwardSpeed > fMax ? fMax : m_fForwardSpeed);

	f32 fTurnLeft = 0.0f;
	// With the stick idle the heading holds and fTurnLeft stays 0, which selects the straight
	// entry below.
	if (pxJorv->m_fControlSpeed != 0.0f)
		pxJorv->ClampRotationSpeed(m_fOrientY, pxJorv->m_fRequestedAirOrientY, rxLevel.m_fTurningSpeed, &fTurnLeft);

	// The level motion is the glide's own (GetVelocity).
	pxBody->SetActorJumpVelocity(Kelvo_Vector_3(0.0f, xJump.y, 0.0f));

	// Cleared every frame, because only a turn with a positive remainder sets it again; otherwise
	// the mirror would stay on after that turn.
	SetMoveFlag(kuMirrorAnim, false);
	// The check comes before the loop choice, so the frame that sees the opening finished already
	// switches to a loop.
	if (m_bGrabbing)
		CheckForGrabComplete();
	if (!m_bGrabbing)
	{
		SetMoveFlag(kuLoopAnim, true);
		u32 uEntry = rxLevel.m_uStraightEntry;
		// The updraft is tested first and so wins over a turn made at the same time.
		if (pxJorv->m_fMaxCapeFallSpeed < kfUpdraftAnimThreshold)
			uEntry = rxLevel.m_uUpdraftEntry;
		else if (fTurnLeft < -kfTurnAnimThreshold)
			uEntry = rxLevel.m_uTurnEntry;
		else if (fTurnLeft > kfTurnAnimThreshold)
		{
			SetMoveFlag(kuMirrorAnim, true);
			uEntry = rxLevel.m_uTurnEntry;
		}
		ChangeAnim(uEntry);
	}
	if (m_iJorvmanGlideSoundLoopHandle != -1)
		Kelvo_Sound_Event_System::UpdatePosition(m_iJorvmanGlideSoundLoopHandle, pxJorv->GetCurrentPosition());
	pxJorv->RequestJorvman();
	return Vand_Move::Update();
}

// Clears the flag first and sets it again only for a controller that is still playing. Without a
// controller the opening counts as done, so the glide cannot wait for it for ever.
void Vand_Jorv_Move_Glide::CheckForGrabComplete()
{
	m_bGrabbing = false;
	const Kelvo_AnimationController_Animation* pxController = GetController();
	if (pxController && !pxController->IsFinished())
		m_bGrabbing = true;
}

void Vand_Jorv_Move_Glide::PlayReleaseAnim()
{
	SetMoveFlag(kuMirrorAnim | kuLoopAnim, false);
	ChangeAnim(GetLevel().m_uReleaseEntry);
}

void Vand_Jorv_Move_Glide::GetVelocity(Kelvo_Vector_3& v) const
{
	v = Kelvo_Vector_3(std::sin(m_fOrientY), 0.0f, std::cos(m_fOrientY)) * m_fForwardSpeed;
}

void Vand_Jorv_Move_Glide::GetOrient(Kelvo_Matrix_3x3& m) const { Kelvo_Euler_3(0.0f, m_fOrientY, 0.0f).ToMatrix(m); }

bool Vand_Jorv_Move_Glide::HasFinished() const
{
	const Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	return !pxJorv || !pxJorv->HasJorvFlag(Vand_ClientEntity_Jorv::kuGlideRequested);
}

// Shared by Finish and Abort and run before their base calls. If the gravity scale were left out,
// the body would go on falling at the glide's reduced scale in later moves.
void Vand_Jorv_Move_Glide::EndGlide()
{
	Kelvo_Sound_Event_System::Stop(m_iJorvmanGlideSoundLoopHandle);
	PlayReleaseAnim();
	if (const Vand_ClientEntity_Actor* pxOwner = GetOwner(); pxOwner && pxOwner->m_pxDynamicObject)
		pxOwner->m_pxDynamicObject->SetGravityScale(kfGravityScale);
}

void Vand_Jorv_Move_Glide::Finish()
{
	EndGlide();
	Vand_Move::Finish();
}

void Vand_Jorv_Move_Glide::Abort()
{
	EndGlide();
	Vand_Move::Abort();
}
