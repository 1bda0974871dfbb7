/*
 * Runs a crawling player character on the client. Stick and look input become head angles, then a
 * forward speed and a turn set straight on the physics body, and a smoothed copy of the same
 * control weights the crawl and turn animations. Update fixes the order: input, animation, then
 * body, so the animation shows the control smoothed in the frame before. The camera sits on a
 * marker of his model, and the drawn pose comes from the body. An order to use an object is
 * answered on the spot instead of by a move.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ClientEntity_Tillow.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
// A full look turns the head an eighth of a turn aside and a quarter up or down.
constexpr f32 kfTwistScale = kfPi / 2.0f * 0.25f;
// In radians, a look value of 1 gives a twist of about 0.39 (22.5 degrees) and a pitch of about
// -0.79 (45 degrees); the minus sign makes the pitch run against the look value.
constexpr f32 kfPitchScale = kfPi / 2.0f / -2.0f;
// Below this change since the last frame nothing else has turned the body.
constexpr f32 kfStuckTolerance = 0.000001f;
constexpr f32 kfSmoothingRate = 10.0f;
constexpr u16 kusTrigger = 5;
// The crawl layers' play flags (looping, velocity-driven), and the use gesture's.
constexpr u32 kuLayerFlags = 0x410000;
constexpr u32 kuLayerPriority = 16;
constexpr f32 kfUseTween = 0.2f;
constexpr u32 kuUsePriority = 1;

Kelvo_Entity_Client* CreateTillow(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Tillow::Create(pxMsg); }

// The heading of an orientation: 0 when it looks straight along y.
f32 Heading(const Kelvo_Matrix_3x3& m) { return (m.e13 == 0.0f && m.e33 == 0.0f) ? 0.0f : std::atan2(m.e13, m.e33); }

// The body's angles: pitch x, heading y, roll z; at the poles the roll is folded into the heading.
Kelvo_Euler_3 BodyAngles(const Kelvo_Matrix_3x3& m)
{
	// Compared with >= because rounding can push the element slightly past 1, where asin would
	// give NaN. With the pitch at a quarter turn, heading and roll turn about the same axis, so
	// only their combination can be read.
	if (-m.e23 >= 1.0f)
		return Kelvo_Euler_3(kfPi / 2.0f, std::atan2(m.e12, m.e32), 0.0f);
	if (-m.e23 <= -1.0f)
		return Kelvo_Euler_3(-kfPi / 2.0f, std::atan2(-m.e31, m.e11), 0.0f);
	return Kelvo_Euler_3(std::asin(-m.e23), std::atan2(m.e13, m.e33), std::atan2(m.e21, m.e22));
}

// The crawl layer's controller, by its animation's hash, or null.
Kelvo_AnimationController_Animation* FindLayer(Kelvo_Animation& rxModel, u32 uHash)
{
	Kelvo_AnimationController_Animation* const* ppx = rxModel.m_xControllerAnimationContainer.GetDataByHash(uHash, true);
	return ppx ? *ppx : nullptr;
}

void SetLayerWeight(Kelvo_AnimationController_Animation* pxLayer, f32 fWeight)
{
	if (pxLayer && pxLayer->m_pxBlendToPreviousController)
		pxLayer->m_pxBlendToPreviousController->SetWeight(fWeight);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_TILLOW,
							  CreateTillow);

Kelvo_Hashed_List<Vand_ClientEntity_Tillow> Vand_ClientEntity_Tillow::s_xList(Vand_ClientEntity_Tillow::kuHashSize);

Vand_ClientEntity_Tillow::Vand_ClientEntity_Tillow(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TILLOW)
{
	SetSkin(kuSkin);
	Classification = Vand_ServerEntity_Player::CLASSIFICATION_TILLOW;
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
	s_xList.Add(this);
}

Vand_ClientEntity_Tillow::~Vand_ClientEntity_Tillow() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_Tillow::Create(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Vand_Message_Player_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxTillow = new Vand_ClientEntity_Tillow(pxMsg->GetFromGuid());
	pxTillow->InitialiseFromUpdateMsg(pxMsg);
	return pxTillow;
}

bool Vand_ClientEntity_Tillow::HandleMessage(const Kelvo_Message* pxMsg)
{
	static const u32 s_uUseMove = Kelvo_GetHashID("Vand_Move_Use");
	// The size is checked against the longer usable record, because the plain start record is cast
	// to it below; a shorter start goes on to the player's handler.
	if (pxMsg && pxMsg->GetMsgID() == Vand_ServerEntity_Actor::MSG_MOVE_START &&
		pxMsg->HasPayloadOf(sizeof(Vand_Msg_Move_Usable_Start)))
	{
		const auto* pxStart = static_cast<const Vand_Msg_Move_Usable_Start*>(pxMsg->GetPayload<Vand_Msg_Move_Start>());
		if (u32(pxStart->m_uID) == s_uUseMove)
		{
			// He uses the object where he is: its trigger at once, no walk and no use move.
			if (Kelvo_Message* pxTrigger = Kelvo_Network::CreateMessage(kusTrigger, 0, 0, nullptr))
			{
				pxTrigger->SetToGuid(u32(pxStart->m_uUsableGuid));
				pxTrigger->SetFromGuid(GetGuid());
				pxTrigger->UseGuaranteedDelivery();
				Kelvo_Network::Send(pxTrigger, true, true);
			}
			return true;
		}
	}
	return Vand_ClientEntity_Player::HandleMessage(pxMsg);
}

void Vand_ClientEntity_Tillow::Update()
{
	if (HasPlayerFlag(kuIsInDanceMode))
	{
		UpdateDanceCommandData();
		return;
	}
	// The head angles set here feed UpdateTillowDynamics below, and the body is turned before
	// MakeCommandMessageForServer runs. Dance mode returns before this point, so the body gets no
	// new velocity or turn from here.
	UpdateCommandData();
	if (m_pxMovementSystem)
		m_pxMovementSystem->Update();
	UpdateMotionAnims();
	UpdateAnimFlagEvents();
	UpdateTillowDynamics();
	MakeCommandMessageForServer();
	UpdateMetrics();
	UpdateThoughtBubble();
	UpdatePosing();
	if (HasActorFlag(kuHasEyelids))
		UpdateEyelids();
	if (m_uDialogueAnimHash != 0)
		UpdateDialogue();
}

bool Vand_ClientEntity_Tillow::GetHeadEuler(Kelvo_Vector_3& rxEuler) const
{
	rxEuler.x = m_fHeadPitch;
	rxEuler.y = m_fHeadTwist;
	return true;
}

void Vand_ClientEntity_Tillow::UpdateCommandData()
{
	if (m_uOwnerGUID == NO_GUID || !Vand_Player::FindPlayer(m_uOwnerGUID))
		return;
	UpdatePlayerCommandData(false);
	const f32 fTargetTwist = kfTwistScale * m_fControlLookHorizontal;
	const f32 fTargetPitch = kfPitchScale * m_fControlLookVertical;
	const f32 dt = Kelvo_Timers::s_fGameTime;
	// Closes a share of the remaining gap, so the head slows as it nears the target: if rate times
	// frame time is 0.1, a gap of 0.39 shrinks by 0.039, then by 0.035.
	m_fHeadTwist += kfHeadFollowRate * (fTargetTwist - m_fHeadTwist) * dt;
	m_fHeadPitch += kfHeadFollowRate * (fTargetPitch - m_fHeadPitch) * dt;
}

void Vand_ClientEntity_Tillow::UpdateJumpRequest(const Vand_Player_ControlData* pxControlData)
{
	// Both flags are written on every call, so null control data clears an earlier request.
	// UpdateTillowDynamics acts on the first one only while he touches the floor.
	SetActorFlag(kuJumpRequested, pxControlData && pxControlData->IsSet(Vand_Player_ControlData::kuJump));
	SetActorFlag(kuInAirJumpRequested, false);
}

void Vand_ClientEntity_Tillow::UpdateCamera()
{
	// The player's camera is placed first and stands if the owner, the model or the marker is
	// missing; otherwise its position and orientation are both replaced below.
	Vand_ClientEntity_Player::UpdateCamera();
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (m_uOwnerGUID == NO_GUID || !pxModel)
		return;
	// The markers as the model stands now.
	pxModel->Update(GetCurrentPosition(), GetCurrentOrientation(), -1.0f, 0x3000000);
	static const u32 s_uCameraMarker = Kelvo_GetHashID("tillow_fp_cam");
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xMarker;
	if (!pxModel->GetMarkerLocationFromHash(s_uCameraMarker, &xPosition, &xMarker, true))
		return;
	const f32 c = std::cos(kfCameraPitch), s = std::sin(kfCameraPitch);
	const Kelvo_Matrix_3x3 xPitch(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
	Kelvo_Camera::SetPosition(xPosition + Kelvo_Vector_3(0.0f, kfCameraLift, 0.0f));
	Kelvo_Camera::SetOrientation(xMarker * xPitch);
}

void Vand_ClientEntity_Tillow::UseExternalControlObject(bool bExtControl)
{
	SetBBType(VAND_BB_TYPE_TILLOW);
	Vand_ClientEntity_Player::UseExternalControlObject(bExtControl);
	if (bExtControl)
		return;
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	pxBody->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_OBB);
	pxBody->SetActorMoveAsVehicle(true);
	SetPhysicsObjectAxisConstraint(3);
	pxBody->SetFriction(0.0f);
}

bool Vand_ClientEntity_Tillow::GetThoughtBubbleSourceScreenPosition(Kelvo_Vector_2& rxOutPosition, f32& rfDistanceFromCamera)
{
	// The camera rides on his own model, so a fixed screen point serves as the bubble's source:
	// (320, 144) on a 640 by 480 view.
	rxOutPosition = Kelvo_Vector_2(0.5f * f32(Kelvo_Viewport::Width), 0.3f * f32(Kelvo_Viewport::Height));
	rfDistanceFromCamera = 3.0f;
	return true;
}

void Vand_ClientEntity_Tillow::Restore(f32& rfAngle, f32 fLastAngle, f32& rfSpeed, u32& ruStamp)
{
	// A tilt is worked off only while nothing else changes it. A larger change since the last
	// frame sets the speed to 0, and the next quiet frame starts again from the seed.
	if (rfAngle == 0.0f || std::fabs(rfAngle - fLastAngle) >= kfStuckTolerance)
	{
		rfSpeed = 0.0f;
		return;
	}
	// Seeded almost still; once a physics step has passed, as fast as the tilt left.
	if (rfSpeed != 0.0f && ruStamp != Kelvo_Physics_System::s_uPhysicsUpdateCount)
		rfSpeed = rfAngle;
	else
	{
		ruStamp = Kelvo_Physics_System::s_uPhysicsUpdateCount;
		rfSpeed = rfAngle < 0.0f ? -kfRestoreSeed : kfRestoreSeed;
	}
	// The speed has the tilt's sign, so subtracting it leads towards level. Past the seed stage, a
	// tilt of 0.3 at 1/30 s loses 0.01 and becomes 0.29, provided 0.3 is within the limit; later
	// steps shrink with the tilt.
	rfAngle -= std::clamp(rfSpeed, -kfRestoreLimit, kfRestoreLimit) * Kelvo_Timers::s_fGameTime;
}

void Vand_ClientEntity_Tillow::UpdateTillowDynamics()
{
	const Kelvo_Vector_2 s = m_xMovementStickDirection;
	const f32 fStickSpeed = s.Magnitude();
	// Angle 0 is straight ahead. The head's twist is added, so pushing forward while looking aside
	// also turns him: stick (0, 1) with a twist of 0.39 gives about (0.38, 0.92). With the stick
	// at rest both parts are 0, whatever the head does.
	const f32 fStickAngle = (fStickSpeed != 0.0f ? std::atan2(s.x, s.y) : 0.0f) + m_fHeadTwist;
	const Kelvo_Vector_2 xControl(fStickSpeed * std::sin(fStickAngle), fStickSpeed * std::cos(fStickAngle));
	const f32 dt = Kelvo_Timers::s_fGameTime;
	if (Kelvo_Physics_Object* pxBody = m_pxDynamicObject)
	{
		const Kelvo_Matrix_3x3 xOrientation = pxBody->GetOrientation();
		// Only the forward part moves him; the sideways part turns him.
		pxBody->SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, kfCrawlSpeed * xControl.y) * xOrientation);
		Kelvo_Euler_3 xAngles = BodyAngles(xOrientation);
		xAngles.y += kfTurnRate * xControl.x * dt;
		Restore(xAngles.x, m_xLastEuler.x, m_xRestoreSpeed.x, m_uXRestoreStamp);
		Restore(xAngles.z, m_xLastEuler.z, m_xRestoreSpeed.z, m_uZRestoreStamp);
		// Stored after Restore has changed the angles. If the earlier ones were kept, his own
		// correction could look like an outside turn in the next frame and stop the levelling.
		m_xLastEuler = xAngles;
		Kelvo_Matrix_3x3 xTurned;
		xAngles.ToMatrix(xTurned);
		pxBody->SetOrientation(xTurned);
	}
	// Held at 1 so that a long frame lands on the target instead of passing it: 1/30 s gives about
	// 0.33, but 0.2 s would give 2.
	const f32 fBlend = std::min(1.0f, kfSmoothingRate * dt);
	m_xTillowControlDirection.x += (xControl.x - m_xTillowControlDirection.x) * fBlend;
	m_xTillowControlDirection.y += (xControl.y - m_xTillowControlDirection.y) * fBlend;
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	m_fOrientY = Heading(pxBody->GetOrientation());
	if (pxBody->IsInContactWithFloor() && HasActorFlag(kuJumpRequested))
		pxBody->ApplyImpulse(Kelvo_Vector_3(0.0f, -kfHopSpeed, 0.0f), true);
}

void Vand_ClientEntity_Tillow::UpdateRenderingPosition()
{
	if (!m_pxDynamicObject)
		return;
	const Kelvo_Vector_3 xPosition = m_pxDynamicObject->GetPosition();
	const Kelvo_Matrix_3x3 xOrientation = m_pxDynamicObject->GetOrientation();
	ProcessNewPositionAndOrientationData(xPosition, Kelvo_Quat(xOrientation), Kelvo_Timers::s_fServerAbsoluteTime);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
}

void Vand_ClientEntity_Tillow::UpdateMotionAnims()
{
	if (Kelvo_Animation* pxModel = GetModelAnimation())
	{
		if (!m_bDoneAnimSetup)
		{
			m_bDoneAnimSetup = true;
			// Started once the model is there, base first: a layer's weight blends it with the
			// controller before it, so the starting order matters. Afterwards only the weights and
			// the crawl's direction change.
			for (u32 uHash : {kuBaseAnim, kuCrawlAnim, kuTurnNegativeAnim, kuTurnPositiveAnim})
				PlayAnim(uHash, kuLayerFlags, 0.0f, true, kuLayerPriority, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
		}
		const f32 x = m_xTillowControlDirection.x, y = m_xTillowControlDirection.y;
		if (Kelvo_AnimationController_Animation* pxCrawl = FindLayer(*pxModel, kuCrawlAnim))
		{
			// The weight tells how hard he crawls and the flag which way: y = -0.5 plays the crawl
			// backwards at half weight. Without the clearing below he would go on crawling
			// backwards after one backward push.
			SetLayerWeight(pxCrawl, std::fabs(y));
			if (y < 0.0f)
				pxCrawl->m_uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED;
			else
				pxCrawl->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED);
		}
		// At most one of the two turn layers has weight: x = -0.3 gives 0.3 to the first and 0 to
		// the second.
		SetLayerWeight(FindLayer(*pxModel, kuTurnNegativeAnim), std::max(-x, 0.0f));
		SetLayerWeight(FindLayer(*pxModel, kuTurnPositiveAnim), std::max(x, 0.0f));
	}
	if (HasActorFlag(kuUseRequested))
		PlayAnim(kuUseAnim, 0, kfUseTween, true, kuUsePriority, true, false, -1.0f, true, -1.0f, -1.0f, -1.0f, false);
}
