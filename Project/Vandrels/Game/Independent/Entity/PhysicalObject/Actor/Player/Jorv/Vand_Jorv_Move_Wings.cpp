/*
 * Flies him along a course built on the heading he starts with. Start stores that heading and
 * takes gravity away; each frame Update turns the flak timer, the boost flag and the tilt into a
 * speed, a yaw and a pitch, which GetVelocity combines into the motion. The order inside Update
 * matters: the flak hit comes first, then the timers, then the boost, so that the tilt scale and
 * the animation follow this frame's state.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Wings.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

namespace
{
constexpr f32 kfTurnAnimThreshold = 0.02f;

// Counts a timer down by the frame, never below 0.
void CountDown(f32& rf, f32 dt)
{
	// Stops at exactly 0, which Update needs for its == 0 tests: 0.01 s left and a 0.03 s frame
	// give 0, not -0.02.
	if (rf > 0.0f)
		rf = rf - dt > 0.0f ? rf - dt : 0.0f;
}
} // namespace

const Kelvo_Sound_Event* Vand_Jorv_Move_Wings::s_pxJorvmanGlideSoundLoop = nullptr;

u32 Vand_Jorv_Move_Wings::GetClassHash()
{
	static const u32 s_uHash = Kelvo_GetHashID("Vand_Jorv_Move_Wings");
	return s_uHash;
}

u32 Vand_Jorv_Move_Wings::GetBoostPfxTemplate()
{
	static const u32 s_uHash = Kelvo_GetHashID("jwings_speed_boost_01_E");
	return s_uHash;
}

u32 Vand_Jorv_Move_Wings::GetFlakHitPfxTemplate()
{
	static const u32 s_uHash = Kelvo_GetHashID("jwings_flakburst_01_E");
	return s_uHash;
}

Vand_Jorv_Move_Wings::Vand_Jorv_Move_Wings(Vand_Movement_System* pxParent) : Vand_Move(pxParent, GetClassHash())
{
	m_uAnimID = kuAnimEntry;
	SetMoveFlag(kuLoopAnim, true);
	SetMoveFlag(kuMirrorAnim | kuUseOwnerOri, false);
	m_fAnimTweenInDuration = 0.05f;
	s_pxJorvmanGlideSoundLoop = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(0x88591F96, false);
}

Vand_Jorv_Move_Wings::~Vand_Jorv_Move_Wings() { Kelvo_Sound_Event_System::Stop(m_iJorvmanGlideSoundLoopHandle); }

Vand_ClientEntity_Jorv* Vand_Jorv_Move_Wings::GetJorv() const { return dynamic_cast<Vand_ClientEntity_Jorv*>(GetOwner()); }

bool Vand_Jorv_Move_Wings::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (Vand_ClientEntity_Jorv* pxJorv = GetJorv())
	{
		if (pxJorv->m_pxDynamicObject)
			pxJorv->m_pxDynamicObject->SetGravityScale(0.0f);
		m_fForwardSpeed = kfCruiseSpeed;
		SetMoveFlag(kuMirrorAnim, false);
		m_fInitialOrientY = pxJorv->m_fOrientY;
		m_fPitch = 0.0f;
		m_fYaw = 0.0f;
		pxJorv->RequestJorvman();
		pxJorv->SetPlayerFlag(Vand_ClientEntity_Player::kuLockCameraBehind, true);
		Kelvo_Sound_Event_System::PlayEvent(s_pxJorvmanGlideSoundLoop, &m_iJorvmanGlideSoundLoopHandle,
											&pxJorv->GetCurrentPosition(), 1.0f);
	}
	return Vand_Move::Start(pxMsg);
}

void Vand_Jorv_Move_Wings::StopBoostPfx()
{
	if (m_uBoostPfx != 0)
		Kelvo_PFX_System::s_xHandler.StopEntityEffect(m_uBoostPfx, false);
}

Vand_Move* Vand_Jorv_Move_Wings::Update()
{
	Vand_ClientEntity_Jorv* pxJorv = GetJorv();
	if (!pxJorv)
		return Vand_Move::Update();
	Kelvo_Physics_Object* pxBody = pxJorv->m_pxDynamicObject;
	if (!pxBody)
	{
		pxJorv->RequestJorvman();
		return Vand_Move::Update();
	}
	const f32 dt = Kelvo_Timers::s_fGameTime;
	pxBody->SetActorJumpVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));

	// A flak hit takes the boost away and plays its reaction while its timer runs.
	const bool bFlak = pxJorv->m_fFlakHitTimer > 0.0f;
	// The first frame of a hit asks for the opening reaction and later frames for the follow-on.
	// The flag is set again once the timer has run out, ready for the next hit.
	if (bFlak)
	{
		m_fForwardSpeed = kfCruiseSpeed;
		StopBoostPfx();
		if (m_bFlakHitFirstTimeHit)
		{
			ChangeAnim(kuFlakFirstEntry);
			m_bFlakHitFirstTimeHit = false;
		}
		else
			ChangeAnim(kuFlakEntry);
	}
	else
		m_bFlakHitFirstTimeHit = true;

	CountDown(m_fSpeedBoostTimer, dt);
	CountDown(m_fSpeedBoostInterval, dt);
	if (m_fBoostPfxTimer > 0.0f)
	{
		m_fBoostPfxTimer -= dt;
		if (m_fBoostPfxTimer <= 0.0f)
		{
			m_fBoostPfxTimer = 0.0f;
			StopBoostPfx();
		}
	}

	// Slowing down goes before a new boost: from 50 it takes 35 frames to reach 15, and until then
	// the second branch is not tried.
	if (m_fSpeedBoostTimer == 0.0f && m_fForwardSpeed > kfCruiseSpeed)
	{
		// Back to cruising by a fixed step each frame.
		m_fForwardSpeed -= kfBoostSlowdownPerFrame;
		if (m_fForwardSpeed < kfCruiseSpeed)
			m_fForwardSpeed = kfCruiseSpeed;
	}
	else if (m_fSpeedBoostInterval == 0.0f && m_fSpeedBoostTimer == 0.0f && pxJorv->m_fFlakHitTimer == 0.0f &&
			 pxJorv->HasJorvFlag(Vand_ClientEntity_Jorv::kuJorvWingsSpeedBoost))
	{
		m_fSpeedBoostTimer = kfBoostTime;
		// Both timers start together, so the 5 s run from one boost's start to the next: 1 s of
		// boost, then 4 s without.
		m_fSpeedBoostInterval = kfBoostInterval;
		m_fForwardSpeed = kfBoostSpeed;
		ChangeAnim(kuBoostEntry);
		// The streak runs along the course behind him, turned half round.
		const Kelvo_Vector_3 xAt = pxJorv->GetCurrentPosition() + Kelvo_Vector_3(-kfBoostPfxDistance, 0.0f, 0.0f);
		const Kelvo_Matrix_3x3 xHalfTurn(-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f);
		m_uBoostPfx = Vand_PFX_Effect::Create(xAt, xHalfTurn * pxJorv->GetCurrentOrientation(), GetBoostPfxTemplate(),
											  nullptr, kusPfxFlags);
		m_fBoostPfxTimer = kfBoostPfxTime;
	}

	const Kelvo_Vector_2& rxTilt = pxJorv->m_xJorvWingsTiltDirection;
	const f32 fScale = m_fSpeedBoostTimer > 0.0f ? Vand_ClientEntity_Jorv::s_fBoostTiltSensitivity : 1.0f;
	// The tilt is the angle itself, not added up over frames: without boost a tilt of 0.3 flies
	// 0.3 rad off the starting heading, and a level remote brings him back to it.
	m_fYaw = rxTilt.x * fScale;
	m_fPitch = -rxTilt.y * fScale;

	// Boost and flak have picked their animation above; without this test a turn or straight entry
	// would replace it in the same frame.
	if (!(m_fSpeedBoostTimer > 0.0f) && !(pxJorv->m_fFlakHitTimer > 0.0f))
	{
		if (m_fYaw < -kfTurnAnimThreshold)
			ChangeAnim(kuTurnLeftEntry);
		else if (m_fYaw > kfTurnAnimThreshold)
			ChangeAnim(kuTurnRightEntry);
		else
		{
			SetMoveFlag(kuMirrorAnim, false);
			ChangeAnim(kuStraightEntry);
		}
	}
	if (m_iJorvmanGlideSoundLoopHandle != -1)
		Kelvo_Sound_Event_System::UpdatePosition(m_iJorvmanGlideSoundLoopHandle, pxJorv->GetCurrentPosition());
	pxJorv->RequestJorvman();
	return Vand_Move::Update();
}

void Vand_Jorv_Move_Wings::GetVelocity(Kelvo_Vector_3& v) const
{
	const f32 p = m_fPitch;
	const f32 y = m_fInitialOrientY + m_fYaw;
	// The direction has length 1, so pitch and yaw never change the speed. With both at 0 and a
	// starting heading of 0, cruising gives (0, 0, 15).
	v = Kelvo_Vector_3(std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y)) * m_fForwardSpeed;
}

// Yaw and pitch are left out: the body keeps the starting heading, and a turn shows only in the
// animation.
void Vand_Jorv_Move_Wings::GetOrient(Kelvo_Matrix_3x3& m) const { Kelvo_Euler_3(0.0f, m_fInitialOrientY, 0.0f).ToMatrix(m); }
