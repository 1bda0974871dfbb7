// The bowling mini-game's frame, in every form: the rolling ball is pulled toward a point that travels
// along the course's path (the "track" cutscene's camera track) and damped, on top of the stick's push
// with the mini-game's rolling constants. The point waits while the ball lags 15 m or more behind it,
// or while a cutscene holds the camera.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Handler.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"

namespace
{
constexpr f32 kfFriction = 0.5f;
constexpr f32 kfWaitDistance = 15.0f;
constexpr f32 kfAirControl = 0.2f;
constexpr f32 kfPullShare = 0.1f; // of the mini-game's acceleration, per metre off the point
constexpr f32 kfDamping = 0.5f;
constexpr f32 kfAngularDrag = 0.1f;
constexpr f32 kfJumpSpeed = 10.5f;
constexpr u32 kuJumpSound = 0xC55220ED;
} // namespace

void Vand_ClientEntity_Tovik::InitialiseTovikBowling()
{
	if (m_pxBowlingTrack || m_bInitialisedTrack)
		return;
	m_bInitialisedTrack = true;
	const Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(uTovikBowlingCutsceneHash);
	const Kelvo_Cutscene_Actor* pxActor = pxCutscene ? pxCutscene->GetActorByName("Camera 0") : nullptr;
	if (!pxActor || !pxActor->Tracks)
		return;
	const Kelvo_String xName("track");
	for (int i = 0; i < pxActor->NumberOfTracks; ++i)
	{
		const Kelvo_Cutscene_Track* pxTrack = pxActor->Tracks[i];
		if (!pxTrack || pxTrack->TrackName.IsEmpty() || pxTrack->TrackName.Compare(xName, true) != 0)
			continue;
		// A track of no points has no place to give: the course is then the plain roll.
		if (pxTrack->NumberOfPivots > 0)
			m_pxBowlingTrack = pxTrack;
		return;
	}
}

void Vand_ClientEntity_Tovik::UpdateTovikBowlingDynamics()
{
	if (!m_bInitialisedTrack)
		InitialiseTovikBowling();
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!m_pxBowlingTrack || !pxBody)
	{
		UpdateTovikballDynamics();
		return;
	}
	const bool bControls = !Kelvo_Render::GetCutsceneHasCameraControl() || Vand_Game_Core::IsForcingEnableControls();
	const f32 dt = Kelvo_Timers::s_fGameTime;
	pxBody->SetFriction(kfFriction);
	pxBody->SetGravityScale(s_fWiiMomentsGravity);
	UpdateTovikballCharge();
	UpdateTovikballSlam();
	SetTovikFlag(kuCharging, m_fChargeTimer > 0.0f);
	const bool bOnFloor = pxBody->IsInContactWithFloor();

	Kelvo_Vector_3 P;
	m_pxBowlingTrack->GetPositionFromTime(m_fBowlingTime, &P, nullptr);
	const Kelvo_Vector_3 d = P - pxBody->GetPosition();
	if (bControls && d.Magnitude() < kfWaitDistance)
		m_fBowlingTime += dt;

	if (!HasTovikFlag(kuCharging) && !HasTovikFlag(kuSlamming))
	{
		if (bOnFloor && bControls)
			m_fControlSpeed = std::fmax(m_fControlSpeed, s_fWiiMomentsMinControlSpeed);
		Kelvo_Vector_3 A = Kelvo_Vector_3(std::sin(m_fControlOrientY), 0.0f, std::cos(m_fControlOrientY)) *
						   (s_fWiiMomentsMaxAcceleration * m_fControlSpeed);
		if (!bOnFloor)
			A = A * kfAirControl;
		// The offset along the path and the offset across it are pulled back alike, so the pull is the
		// whole flat offset's: the path's direction is not needed (and a path of no length has none).
		const f32 k = kfPullShare * s_fWiiMomentsMaxAcceleration;
		A += Kelvo_Vector_3(d.x, 0.0f, d.z) * k;
		Kelvo_Vector_3 L, w;
		pxBody->GetVelocities(L, w);
		A -= L * kfDamping;
		pxBody->ApplyImpulse(A * dt, true);
		pxBody->SetAngularDrag(kfAngularDrag);
		if (HasActorFlag(kuJumpRequested) && bOnFloor)
		{
			// Up is -Y.
			pxBody->ApplyImpulse(Kelvo_Vector_3(0.0f, -kfJumpSpeed, 0.0f), true);
			PlaySoundAtCharacter(kuJumpSound);
		}
	}
	ClampTovikballVelocity();
	UpdateTovikballRotation();
	UpdateTovikballSounds();
}
