// The client player's frame and its input: the owner's control data turned into the requests, the
// directions and the speeds the character's moves test, the jump request, the switch permission,
// strafing, and the dance mini-game's stick crossings.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
typedef Vand_Player_ControlData ControlData;

constexpr f32 kfDegreesToRadians = 0.017453292f;
// The use animation: flags 0, a 0.2 s tween, a table entry, priority 1, forced, not primary, no
// tween-out, an animated tween, the animation's own start, end and length, one instance.
constexpr f32 kfUseAnimTween = 0.2f;
constexpr u32 kuUseAnimPriority = 1;
// The stick must stay this far forwards to keep a jump up an attractor steered by its override.
constexpr f32 kfJumpingUpAttractorStick = 0.8f;
// A second stick below this squared length asks for no air velocity.
constexpr f32 kfAirStickDeadZoneSquared = 0.001f;
// A dance step is the stick crossing this far out along an axis.
constexpr f32 kfDanceThreshold = 0.5f;

u32 UseMoveID()
{
	static const u32 s_uID = Kelvo_GetHashID("Vand_Move_Use");
	return s_uID;
}

u32 ReviveBuddyMoveID()
{
	static const u32 s_uID = Kelvo_GetHashID("Vand_Move_ReviveBuddy");
	return s_uID;
}

u32 MeleeIdleMoveID()
{
	static const u32 s_uID = Kelvo_GetHashID("Vand_Move_Melee_Idle");
	return s_uID;
}

// One axis of the dance input: the positive report when the stick crosses +0.5 outwards this frame,
// else the negative one when it crosses -0.5 outwards.
void ReportDanceCrossing(f32 fNow, f32 fLast, VAND_INTERACTION ePositive, VAND_INTERACTION eNegative)
{
	if (fNow >= kfDanceThreshold && fLast < kfDanceThreshold)
		Vand_ServerEntity_InteractionTrigger::ClientTrigger(ePositive);
	else if (fNow <= -kfDanceThreshold && fLast > -kfDanceThreshold)
		Vand_ServerEntity_InteractionTrigger::ClientTrigger(eNegative);
}
} // namespace

void Vand_ClientEntity_Player::Update()
{
	if (HasPlayerFlag(kuIsInDanceMode))
	{
		UpdateDanceCommandData();
		return;
	}
	UpdateCommandData();
	if (m_pxMovementSystem)
		m_pxMovementSystem->Update();
	UpdateMotionAnims();
	UpdateAnimFlagEvents();
	UpdateOnModelAnim();
	UpdateDynamics();
	UpdateMetrics();
	UpdatePosing();
	if (HasActorFlag(kuHasEyelids))
		UpdateEyelids();
	if (m_uDialogueAnimHash != 0)
		UpdateDialogue();
	if (s_bTeleportFriendliesToMe)
		TeleportFriendlies();
	MakeCommandMessageForServer();
	if (m_pxHUD)
		m_pxHUD->Update();
}

const Vand_Move* Vand_ClientEntity_Player::GetCurrentMove() const
{
	return m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
}

bool Vand_ClientEntity_Player::CanSwitch() const
{
	if (s_bFlyCamera)
		return false;
	const Vand_Move* pxMove = GetCurrentMove();
	if (pxMove && pxMove->GetHash() != MeleeIdleMoveID())
		return false;
	return Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount == 0;
}

bool Vand_ClientEntity_Player::IsStrafing() const
{
	if (m_uLockedGuid != NO_GUID)
		return true;
	if (IsMeleeing() && m_uMeleeGuid != NO_GUID)
		return true;
	const Vand_Move* pxMove = GetCurrentMove();
	return pxMove && !pxMove->IsVelocityBased();
}

void Vand_ClientEntity_Player::UpdateJumpRequest(const Vand_Player_ControlData* pxControlData)
{
	SetActorFlag(kuJumpRequested, false);
	SetActorFlag(kuInAirJumpRequested, false);
	if (!pxControlData || !pxControlData->IsSet(ControlData::kuJump))
		return;
	if (m_uJumpCount == 1)
		SetActorFlag(kuInAirJumpRequested, true);
	SetActorFlag(kuJumpRequested, true);
}

void Vand_ClientEntity_Player::UpdatePlayerCommandData(bool bUseTiltMovement)
{
	// An AI-driven character keeps last frame's requests: its moves are driven by messages.
	const Vand_Player_ControlData* pxControlData = GetControlData();
	if (!pxControlData)
		return;
	const Vand_Player_ControlData& rxControl = *pxControlData;

	// Switch.
	if (rxControl.IsSet(ControlData::kuTogglePlayer))
	{
		const bool bCanSwitch = CanSwitch();
		SetActorFlag(kuPlayerSwitchRequested, bCanSwitch);
		if (!bCanSwitch)
			Vand_Player_HUD::s_bShowNoSwitchIcon = true;
	}
	else
		SetActorFlag(kuPlayerSwitchRequested, false);

	// Use: a one-frame request at the use target the server named.
	SetActorFlag(kuUseRequested, false);
	UpdateUseRequest(rxControl);

	UpdateTargetGuid(rxControl.IsSet(ControlData::kuTarget));

	// One press of A is a use or a jump, never both.
	if (!HasActorFlag(kuUseRequested))
		UpdateJumpRequest(&rxControl);

	const bool bPunch = rxControl.IsSet(ControlData::kuPunch);
	SetPlayerFlag(kuPlayerPunch1Requested, bPunch);
	SetPlayerFlag(kuPlayerPunch2Requested, bPunch);
	SetPlayerFlag(kuPlayerPunch3Requested, rxControl.IsSet(ControlData::kuPunch3));
	SetPlayerFlag(kuRadialAttackRequested, rxControl.IsSet(ControlData::kuRadialAttack));
	SetPlayerFlag(kuBerserkRequested, rxControl.IsSet(ControlData::kuGoBerserk));

	m_xMovementStickDirection = rxControl.m_xTargetDirection;

	// The movement stick, as the control data gives it (no dead zone, no clamp).
	const Kelvo_Vector_2 xRawStick = bUseTiltMovement ? rxControl.m_xTiltDirection : rxControl.m_xDirection;
	Kelvo_Vector_2 xStick = s_bFlyCamera ? Kelvo_Vector_2(0.0f, 0.0f) : xRawStick;
	f32 fSpeed = xStick.Magnitude();
	Kelvo_Vector_3 xGround(0.0f, 0.0f, 0.0f);
	const f32 fTurnSpeed = m_xMetrics.m_fPlayerTurnSpeed * kfDegreesToRadians;
	const Kelvo_Matrix_3x3& rxCamera = m_pxGameCamera->GetFinalCameraOri();

	// Pulling the stick back from straight ahead ends a jump up an attractor.
	if (HasPlayerFlag(kuJumpingUpAttractor) && xStick.y < kfJumpingUpAttractorStick)
	{
		SetPlayerFlag(kuJumpingUpAttractor, false);
		SetPlayerFlag(kuAirbourneControlOverride, false);
	}

	if (fSpeed > 0.0f && !HasPlayerFlag(kuJumpingUpAttractor))
	{
		SetPlayerFlag(kuAirbourneControlOverride, false);
		xStick.Normalise();
		xGround = Kelvo_Vector_3(xStick.x, 0.0f, xStick.y) * rxCamera;
		xGround.y = 0.0f;
		xGround.Normalise();
		const bool bTurning = ClampRotationSpeed(m_fControlOrientY, std::atan2(xGround.x, xGround.z), fTurnSpeed, nullptr);
		// A character standing still turns on the spot first, and moves once it faces the stick.
		if (bTurning && m_fControlSpeed == 0.0f)
		{
			fSpeed = 0.0f;
			xGround = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		}
	}

	const Vand_Move* pxMove = GetCurrentMove();
	if (pxMove && pxMove->IsVelocityBased())
	{
		if (HasPlayerFlag(kuAirbourneControlOverride))
		{
			Kelvo_Vector_3 xOverride(m_xAirbourneControlOverride.x, 0.0f, m_xAirbourneControlOverride.y);
			const f32 fLength = xOverride.Normalise();
			const f32 fHeading = std::atan2(xOverride.x, xOverride.z);
			ClampRotationSpeed(m_fControlOrientY, fHeading, fTurnSpeed, nullptr);
			m_xRequestedAirVel = Kelvo_Vector_2(xOverride.x * fLength, xOverride.z * fLength);
			m_fRequestedAirOrientY = fHeading;
		}
		else if (m_xMovementStickDirection.MagnitudeSquared() > kfAirStickDeadZoneSquared)
		{
			const Kelvo_Vector_3 xAir =
				Kelvo_Vector_3(m_xMovementStickDirection.x, 0.0f, m_xMovementStickDirection.y) * rxCamera;
			f32 fPush = m_xMovementStickDirection.Magnitude();
			if (fPush > 1.0f)
				fPush = 1.0f;
			m_xRequestedAirVel = Kelvo_Vector_2(xAir.x * fPush, xAir.z * fPush);
			m_fRequestedAirOrientY = m_fControlOrientY;
		}
		else
		{
			m_xRequestedAirVel = Kelvo_Vector_2(0.0f, 0.0f);
			m_fRequestedAirOrientY = m_fControlOrientY;
		}
	}

	m_xWorldspaceControlDir = xGround;

	// A move that drives the character itself reports its own direction and speed.
	if (pxMove && pxMove->HasMoveFlag(Vand_Move::kuUpdateControlDataFromVelocity))
	{
		Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
		pxMove->GetVelocity(xVelocity);
		Kelvo_Vector_2 xFlat(xVelocity.x, xVelocity.z);
		const f32 fFlatSpeed = xFlat.Normalise();
		if (fFlatSpeed != 0.0f)
			m_xControlDirection = xFlat;
		m_fControlSpeed = fFlatSpeed;
	}
	else
	{
		m_fControlSpeed = fSpeed;
		m_xControlDirection = xRawStick;
	}

	m_fControlLookHorizontal = rxControl.m_fLookHorizontal;
	m_fControlLookVertical = rxControl.m_fLookVertical;
}

void Vand_ClientEntity_Player::UpdateUseRequest(const Vand_Player_ControlData& rxControl)
{
	if (s_bFlyCamera || m_uUseGuid == NO_GUID)
	{
		// The use hint goes once there is nothing to use.
		if (m_pxThoughtBubble && m_pxThoughtBubble->GetBubbleTextureIndex(m_uOwnerGUID) == Vand_ThoughtBubble::kiUseHintTexture)
		{
			SetPlayerFlag(kuUsingThoughtBubble, false);
			UpdateThoughtBubble();
		}
		return;
	}
	const bool bPressed = rxControl.IsSet(ControlData::kuUse) || rxControl.IsSet(ControlData::kuTillowUse);
	const Vand_Move* pxMove = GetCurrentMove();
	Vand_ClientEntity_UsableObject* pxUsable = Vand_ClientEntity_UsableObject::FindEntity(m_uUseGuid);
	const Vand_ClientEntity_Actor* pxActor = Vand_ClientEntity_Actor::FindEntity(m_uUseGuid);
	const bool bUsing = pxMove && pxMove->GetHash() == UseMoveID();
	if (pxUsable && (bPressed || (pxUsable->IsAutoUse() && !bUsing)))
	{
		SetActorFlag(kuUseRequested, true);
		if (const u32 uAnim = pxUsable->GetUseAnimID(this))
			PlayAnim(uAnim, 0, kfUseAnimTween, false, kuUseAnimPriority, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
		m_uUseGuid = NO_GUID;
	}
	else if (pxActor && bPressed)
	{
		// A downed partner: the revive move starts on the request, unless it already runs.
		if (pxMove && pxMove->GetHash() == ReviveBuddyMoveID())
			return;
		m_uUseGuid = NO_GUID;
		SetActorFlag(kuUseRequested, true);
	}
	else if (Vand_ClientEntity_Interactive::FindEntity(m_uUseGuid) || pxActor)
	{
		// Standing at something usable without pressing use: the hint shows.
		SetPlayerFlag(kuUsingThoughtBubble, true);
		if (m_pxThoughtBubble)
			m_pxThoughtBubble->SetBubbleTextureIndex(Vand_ThoughtBubble::kiUseHintTexture, this);
		UpdateThoughtBubble();
	}
}

void Vand_ClientEntity_Player::UpdateDanceCommandData()
{
	const Vand_Player* pxLocal = m_uOwnerGUID == NO_GUID ? nullptr : Vand_Player::FindPlayer(m_uOwnerGUID);
	if (!pxLocal)
		return;
	const Vand_Player_ControlData& rxControl = pxLocal->GetControlData();
	const bool bFirst = pxLocal->GetLocalPlayerIndex() == 0;
	ReportDanceCrossing(rxControl.m_xDirection.x, rxControl.m_xDirectionLastFrame.x,
						bFirst ? VAND_INTERACTION_PLAYER_0_MOVERIGHT : VAND_INTERACTION_PLAYER_1_MOVERIGHT,
						bFirst ? VAND_INTERACTION_PLAYER_0_MOVELEFT : VAND_INTERACTION_PLAYER_1_MOVELEFT);
	ReportDanceCrossing(rxControl.m_xDirection.y, rxControl.m_xDirectionLastFrame.y,
						bFirst ? VAND_INTERACTION_PLAYER_0_MOVEFORWARDS : VAND_INTERACTION_PLAYER_1_MOVEFORWARDS,
						bFirst ? VAND_INTERACTION_PLAYER_0_MOVEBACKWARDS : VAND_INTERACTION_PLAYER_1_MOVEBACKWARDS);
}
