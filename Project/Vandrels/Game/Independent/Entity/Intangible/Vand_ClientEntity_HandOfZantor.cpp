/*
 * Runs the client's half of a hand that a player steers. A start message binds it to a local
 * player and a camera volume; each server update names the model to show, the animation to play
 * and the object that may be picked up. Update then plays animations, reads the player's controls,
 * lands the attacks and sends a state report, while Render finds the ground below the hand and
 * places the effects there. The hand does not move itself: it reports a wanted direction and takes
 * its position from the displayed object. The flag word, the current action controller and the
 * effect ids carry the state from one frame to the next.
 */
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ClientEntity_HandOfZantor.h"

#include <cfloat>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend_Tween.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Group.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Msg_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_MsgData.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

namespace
{
// Adapts Create to the creator table, so that an update for a GUID with no client twin can make
// one.
Kelvo_Entity_Client* CreateHandFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_HandOfZantor::Create(pxMsg); }

constexpr u16 MSG_CLIENT_UPDATE = 90;
constexpr u16 MSG_START = 0x8008;
constexpr u16 MSG_ALLOW_DROP = 0x800b;
constexpr u16 MSG_CLIENT_STATE = 0x8044;
constexpr u16 MSG_PLAY_PFX = 0x8022;
constexpr u32 kuIdle = 0x1795f9a7;
constexpr u32 kuReady = 0x7c4d1019;
// UpdateAnimations treats these two specially: the end of either clears kuPickingUpOrDropping,
// which lets the next pick-up or drop request through.
constexpr u32 kuPickUp = 0x96329b8f;
constexpr u32 kuDrop = 0x1793e8c2;
// Controller flags: what an action or lean controller is made with, and looping.
constexpr u32 kuControllerFlags = 5;
// Set for idle and ready alone. StartAction clears it on the controller it replaces, because a
// looping one would not run to its end.
constexpr u32 kuControllerLoops = 0x10000;
constexpr u32 kuGroupFlags = 0x10001;
constexpr u32 kuGroupPriority = 0x8001;
constexpr u16 kusPFXFlags = 0xf;
constexpr f32 kfTweenIn = 0.1f;
constexpr f32 kfGroundRayLength = 50.0f;
// Subtracted from y to raise the cursor, since y grows downwards in this world.
constexpr f32 kfCursorLift = 0.5f;
constexpr f32 kfTurnScale = 0.02f;
constexpr f32 kfSquareSize = 20.0f;
constexpr s32 kiViewportWidth = 640;
constexpr s32 kiViewportHeight = 480;
// Positive y points down, so the ray's hit distance is added to the hand's y to reach the ground.
const Kelvo_Vector_3 kxDown(0.0f, 1.0f, 0.0f);

// The yaw of the orientation rebuilt with another heading, pitch and roll kept.
Kelvo_Matrix_3x3 WithYaw(const Kelvo_Matrix_3x3& xOrientation, f32 fYaw)
{
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(xOrientation);
	xEuler.y = fYaw;
	Kelvo_Matrix_3x3 xOut;
	xEuler.ToMatrix(xOut);
	return xOut;
}

// True when at least one bit of the mask is set. The flags are one static set, so the answer does
// not depend on which player owns the hand.
bool UpgradePermits(u32 uFlag) { return (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & uFlag) != 0; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_HandOfZantor::CLASSIFICATION,
							  CreateHandFromUpdate);

// These tunables are static, so a change made through the console applies to every hand at once.
// The speed is the length of the direction vector at full stick on one axis.
f32 Vand_ClientEntity_HandOfZantor::s_fHandMovementSpeed = 10.0f;
f32 Vand_ClientEntity_HandOfZantor::s_fScreenScrollRate = 0.01f;
bool Vand_ClientEntity_HandOfZantor::s_bRenderTargetSquare = false;
f32 Vand_ClientEntity_HandOfZantor::s_fFlickRange = 1.2f;
f32 Vand_ClientEntity_HandOfZantor::s_fFlickDamage = 200.0f;
f32 Vand_ClientEntity_HandOfZantor::s_fLightningRange = 4.0f;
f32 Vand_ClientEntity_HandOfZantor::s_fLightningDamage = 100.0f;
// The share of the gap between lean and stick that each call of Lean closes; 1 would follow the
// stick at once.
f32 Vand_ClientEntity_HandOfZantor::s_fMovementAnimBlendSpeed = 0.02f;
f32 Vand_ClientEntity_HandOfZantor::s_fRotationAcceleration = 0.05f;

// Offsets for the bracelet's particles, passed as one array with kuNumBraceletPoints as its
// length, so the two must change together.
const Kelvo_Vector_3 Vand_ClientEntity_HandOfZantor::axHOZ_BRACELET_PFX_POSITIONS[kuNumBraceletPoints] = {
	{0.316683f, 1.45163f, 0.780795f},	 {1.00517f, 1.52218f, 0.020185f},	{0.773424f, 1.49481f, 0.543384f},
	{-0.578036f, 1.42012f, -0.518654f}, {-0.136815f, 1.42679f, -0.821365f}, {-0.784013f, 1.45227f, -0.0624222f},
	{0.773424f, 1.49481f, -0.503016f},	 {0.390108f, 1.45162f, -0.826371f},	{-0.650903f, 1.42013f, 0.479546f},
	{-0.190929f, 1.42679f, 0.810039f},
};

// The screen position starts at (310, 230), that is 640 / 2 - 10 and 480 / 2 - 10, and stays there
// until UpdatePosition first projects a point successfully. Joining the updateable list here is
// matched by the removal in the destructor.
Vand_ClientEntity_HandOfZantor::Vand_ClientEntity_HandOfZantor(u32 uGuid)
	: Kelvo_Entity_Renderable(uGuid),
	  m_xHandScreenPosition(f32(kiViewportWidth / 2 - 10), f32(kiViewportHeight / 2 - 10))
{
	Classification = CLASSIFICATION;
	AddToUpdateableList();
}

// A hand destroyed while it runs (its level left mid-power) never gets to leave: module linking, which
// it switched off, comes back here so that later levels cull their modules again.
Vand_ClientEntity_HandOfZantor::~Vand_ClientEntity_HandOfZantor()
{
	if (IsActive())
		SetModLinks(true);
	RemoveFromUpdateableList();
}

Kelvo_Entity_Client* Vand_ClientEntity_HandOfZantor::Create(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Vand_HandOfZantor_ServerToClient_Message>())
		return nullptr; // logged; the next whole update makes the twin
	// The twin takes the sender's GUID, which is why SendState can address the server entity with
	// its own. Handling the same message at once gives the new hand its display object and
	// animation before its first Update.
	auto* pxHand = new Vand_ClientEntity_HandOfZantor(pxMsg->From);
	pxHand->HandleMessage(pxMsg);
	return pxHand;
}

void Vand_ClientEntity_HandOfZantor::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	// FLT_MIN as the lower bound keeps zero and negative values out of speeds, radii and damage.
	// The blend speed is held to 0 to 1 because Lean uses it as a fraction: above 1 the lean would
	// overshoot the stick.
	Console::AddVar(u"HandOfZantor.HandMovementSpeed", &s_fHandMovementSpeed, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.ScreenScrollRate", &s_fScreenScrollRate, 0.0f, 1.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.RenderTargetingSquare", &s_bRenderTargetSquare, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.FlickDamageRadius", &s_fFlickRange, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.FlickDamage", &s_fFlickDamage, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.LightningDamageRadius", &s_fLightningRange, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.LightningDamage", &s_fLightningDamage, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.MovementAnimBlendSpeed", &s_fMovementAnimBlendSpeed, 0.0f, 1.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"HandOfZantor.RotationAcceleration", &s_fRotationAcceleration, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
}

Vand_ClientEntity_PhysicalObject* Vand_ClientEntity_HandOfZantor::DisplayHand() const
{
	// The GUID has two uses: it names the object that shows the hand, and UpdatePosition passes it
	// to the ground ray as the object to ignore. The lookup is repeated on each call, so a display
	// object that has gone gives null instead of a stale pointer.
	return Vand_ClientEntity_PhysicalObject::FindEntity(m_uLOSIgnoreGuid);
}

Kelvo_Animation* Vand_ClientEntity_HandOfZantor::ModelOf(Vand_ClientEntity_PhysicalObject* pxObject)
{
	return pxObject ? pxObject->GetShapeInstance().m_pxAnimation : nullptr;
}

const Kelvo_Vector_3& Vand_ClientEntity_HandOfZantor::GetCurrentPosition() const
{
	// The reference points into the display object when there is one, otherwise to the copy that
	// Render last stored. Don't keep it across frames, as the source can change or be destroyed.
	if (const Vand_ClientEntity_PhysicalObject* pxDisplay = DisplayHand())
		return pxDisplay->GetCurrentPosition();
	return m_xCurrentPosition;
}

u32 Vand_ClientEntity_HandOfZantor::GetObjectHoldingGuid() const
{
	return m_pxObjectHolding ? m_pxObjectHolding->GetGuid() : NO_GUID;
}

bool Vand_ClientEntity_HandOfZantor::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_Entity::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	// The messages handled here return true even when their payload is missing, so a malformed one
	// changes nothing and does not reach the base class.
	case MSG_CLIENT_UPDATE:
		if (const auto* pxUpdate = pxMsg->GetPayload<Vand_HandOfZantor_ServerToClient_Message>())
			pxUpdate->Extract_Zantor(this, pxMsg->SentTime);
		return true;
	case MSG_START:
		HandleStart(pxMsg);
		return true;
	case MSG_ALLOW_DROP:
		// Only the lowest bit of the payload's value counts. The flag gates dropping in
		// PickUpOrLetGo.
		if (const auto* pxAllow = pxMsg->GetPayload<Vand_Msg_HandOfZantor_AllowDrop>())
			SetZantorFlag(kuObjectDropEnabled, (pxAllow->m_bAllowDrop & 1) != 0);
		return true;
	default:
		return Kelvo_Entity::HandleMessage(pxMsg);
	}
}

// Without the payload, or for a character that is not found, nothing changes; a character without a
// local player leaves the hand inactive, which the next state report turns into the power's end.
void Vand_ClientEntity_HandOfZantor::HandleStart(const Kelvo_Message* pxMsg)
{
	const auto* pxStart = pxMsg->GetPayload<Vand_Msg_Hand_Of_Zantor>();
	if (!pxStart)
		return;
	const u32 uPlayer = pxStart->m_uTriggeredPlayer;
	const Vand_ClientEntity_Player* pxCharacter = Vand_ClientEntity_Player::FindPlayer(uPlayer);
	if (!pxCharacter)
		return;
	// Clearing kuAnimsSetup makes the next UpdateAnimations run SetUpAnimations again. The group
	// and blend pointers must be null by then, since that method creates only what is missing and
	// would otherwise keep using those of the previous run.
	SetZantorFlag(kuAnimsSetup, false);
	m_fMovementAnimBlendWeight = 0.0f;
	m_pxMovementAnimGroup = m_pxActionAnimGroup = nullptr;
	m_pxCurrentAnimController = m_pxMovementForwardBackAnimController = m_pxMovementLeftRightAnimController = nullptr;
	m_pxCurrentAnimBlend = m_pxMovementForwardBackAnimBlend = m_pxMovementLeftRightAnimBlend = nullptr;
	m_pxObjectHolding = nullptr;
	m_pxOwnerPlayer = Vand_Player::FindPlayer(pxCharacter->m_uOwnerGUID);
	if (!m_pxOwnerPlayer)
	{
		SetZantorFlag(kuActive, false);
		return;
	}
	ClaimCameraVolume(pxStart->m_uCameraVolumeGuid, uPlayer);
	SetZantorFlag(kuActive, true);
	SetModLinks(false);
	// -1 means not made yet: Update then attaches the bracelet, and Render makes the other two
	// effects where they are needed.
	m_iHOZBraceletPFXID = m_iHOZDownLightPFXID = m_iHOZCursorPFXID = -1;
	PlaySound(kuSoundStart);
}

// The volume is switched on for the character; a hand camera turns the hand to its fixed angle.
void Vand_ClientEntity_HandOfZantor::ClaimCameraVolume(u32 uVolumeGuid, u32 uPlayer)
{
	// Forgets the previous volume first, so that ExitHandOfZantor cannot switch off one that
	// belongs to an earlier run when this start names none.
	m_pxCamVolume = nullptr;
	if (uVolumeGuid == NO_GUID)
		return;
	m_pxCamVolume = static_cast<Vand_ClientEntity_CameraVolume*>(Kelvo_ClientEntity_CameraVolume::FindLive(uVolumeGuid));
	if (!m_pxCamVolume)
		return;
	m_pxCamVolume->SetActive(true);
	m_pxCamVolume->SetOwnerGuid(uPlayer);
	const Vand_CameraVolumeData& rxProperty = m_pxCamVolume->m_xProperty;
	// Steer works relative to this orientation, so taking the camera's yaw makes the stick
	// directions agree with the view. Pitch and roll stay as they were.
	if (rxProperty.m_xShared.m_iType == TYPE_HOZ_CAM)
		m_xCurrentOrientation = WithYaw(m_xCurrentOrientation, rxProperty.m_xFixedAngle.m_fRotation);
}

// Ends the power locally, either from the player's toggle or from a deactivating server update.
// Clearing kuActive makes the next SendState report the end with guaranteed delivery. Only the two
// effects placed by PlaceEffect are destroyed here; the bracelet's id is left for HandleStart to
// reset.
void Vand_ClientEntity_HandOfZantor::ExitHandOfZantor()
{
	PlaySound(kuSoundLeave);
	if (m_pxCamVolume)
		m_pxCamVolume->SetActive(false);
	m_pxObjectHolding = nullptr;
	SetModLinks(true);
	SetZantorFlag(kuActive, false);
	for (s32* piID : {&m_iHOZDownLightPFXID, &m_iHOZCursorPFXID})
	{
		if (*piID >= 0)
		{
			u32 uID = u32(*piID);
			Kelvo_PFX_System::s_xHandler.DestroyEffect(uID);
		}
		*piID = -1;
	}
}

void Vand_ClientEntity_HandOfZantor::SetObjectToPickupGuid(u32 uGuid)
{
	// With nothing held, losing the candidate turns its glow off. While an object is held this is
	// skipped, because the held object was itself the candidate and must keep the red glow given
	// at pick-up.
	if (uGuid == NO_GUID && !m_pxObjectHolding)
	{
		if (Kelvo_Animation* pxModel = ModelOf(Vand_ClientEntity_PhysicalObject::FindEntity(m_uObjectToPickupGuid)))
			Vand_SpecialFX::SetAnimationProjectFlag(pxModel, Vand_SpecialFX::kuFlagGlow, false);
	}
	else if (uGuid != NO_GUID && m_uObjectToPickupGuid == NO_GUID)
	{
		if (Kelvo_Animation* pxModel = ModelOf(Vand_ClientEntity_PhysicalObject::FindEntity(uGuid)))
		{
			Vand_SpecialFX::SetAnimationProjectFlag(pxModel, Vand_SpecialFX::kuFlagGlow, true);
			// The colour is one shared static, not a property of the model: green marks a
			// candidate here, and PickUpOrLetGo sets red for a held object.
			Vand_SpecialFX::s_xGlowColour = Kelvo_RGBA(0.0f, 1.0f, 0.0f, 1.0f);
		}
	}
	m_uObjectToPickupGuid = uGuid;
}

// The order matters. UpdateAnimations comes first so that finished actions free the hand before
// input is read, and the strikes follow input because they look at the controller it may have
// started. SendState runs last and also for an inactive hand, so an exit made by the toggle is
// reported in the same Update.
void Vand_ClientEntity_HandOfZantor::Update()
{
	// Scales game time so that 0.01 gives t = 1; Turn multiplies its rates by this.
	const f32 t = 100.0f * Kelvo_Timers::s_fGameTime;
	Vand_ClientEntity_PhysicalObject* pxDisplay = DisplayHand();
	if (IsActive() && pxDisplay)
	{
		pxDisplay->SetEntityAlwaysMoves(true);
		Kelvo_Animation* pxModel = ModelOf(pxDisplay);
		if (pxModel)
			UpdateAnimations(*pxModel);
		Vand_ClientEntity_PhysicalObject* pxCandidate = Vand_ClientEntity_PhysicalObject::FindEntity(m_uObjectToPickupGuid);
		m_uCursorColour = pxCandidate ? kuCursorCandidate : kuCursorNoCandidate;
		UpdateInput(t, pxModel, pxCandidate);
		// Tests for -1 exactly, so a bracelet that failed to attach (-2) is not tried again until
		// the next start.
		if (m_iHOZBraceletPFXID == -1 && pxModel)
			AttachBracelet(*pxModel);
		if (UpgradePermits(PlayerUpgradeFlagsUnion::kuHandOfZantorFlickPermitted))
			UpdateFlick();
		if (UpgradePermits(PlayerUpgradeFlagsUnion::kuHandOfZantorLightningPermitted))
			UpdateLightning();
	}
	SendState();
}

void Vand_ClientEntity_HandOfZantor::SendState()
{
	// The message is created without data, so the payload is cleared before FillIn_Zantor writes
	// to it.
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_STATE, sizeof(Vand_HandOfZantor_ClientToServer_Message), 0, nullptr);
	if (!pxMsg)
		return;
	auto* pxState = pxMsg->GetPayloadToFill<Vand_HandOfZantor_ClientToServer_Message>();
	*pxState = Vand_HandOfZantor_ClientToServer_Message{};
	pxState->FillIn_Zantor(this);
	pxMsg->To = GetGuid();
	pxMsg->From = GetGuid();
	// While active, a lost report is soon replaced by the next one. The inactive report tells the
	// server that the power has ended, so it must arrive.
	if (!IsActive())
		pxMsg->UseGuaranteedDelivery();
	Kelvo_Network::Send(pxMsg, true, true);
}

void Vand_ClientEntity_HandOfZantor::SetUpAnimations(Kelvo_Animation& rxModel)
{
	if (!m_pxObjectHolding)
	{
		if (!m_pxActionAnimGroup)
			m_pxActionAnimGroup = rxModel.CreateControllerGroup(kuActionGroup, kuGroupFlags, kuGroupPriority, nullptr, nullptr);
		if (Kelvo_AnimationController_Animation* pxIdle = rxModel.CreateControllerAnimation(
				kuIdle, kuControllerFlags | kuControllerLoops, 0, kuIdle, nullptr, m_pxActionAnimGroup))
			pxIdle->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
		if (!m_pxMovementLeftRightAnimBlend)
			m_pxMovementLeftRightAnimBlend = new Kelvo_AnimationBlend_Tween(0.0f, false);
		// The lean group is made with the left-right tween as its blend, so the blend has to exist
		// first. Lean later changes that weight directly to set how strongly the pose shows.
		if (!m_pxMovementAnimGroup)
			m_pxMovementAnimGroup =
				rxModel.CreateControllerGroup(kuLeanGroup, kuGroupFlags, kuGroupPriority, m_pxMovementLeftRightAnimBlend, nullptr);
		if (!m_pxMovementLeftRightAnimController)
			Lean(&rxModel, 0.0f);
	}
	// The idle made above is not recorded as the current action. With no current controller
	// IsInterruptible is true, so the animation the server asked for can start straight away.
	m_pxCurrentAnimController = nullptr;
	SetZantorFlag(kuAnimsSetup, true);
}

void Vand_ClientEntity_HandOfZantor::UpdateAnimations(Kelvo_Animation& rxModel)
{
	if (!HasFlag(kuAnimsSetup))
		SetUpAnimations(rxModel);
	// The flag set by PickUpOrLetGo stays on while the request travels to the server and while the
	// resulting animation plays. It is cleared when that pick-up or drop finishes, or when there
	// is no current controller to wait for.
	if (!m_pxCurrentAnimController ||
		(m_pxCurrentAnimController->IsFinished() && (m_uLastAnimToPlayHash == kuPickUp || m_uLastAnimToPlayHash == kuDrop)))
		SetZantorFlag(kuPickingUpOrDropping, false);
	// Comparing with the last animation started keeps a repeated server request from restarting
	// the same action each frame.
	if (IsInterruptible() && m_uNextAnimToPlayHash != 0 && m_uNextAnimToPlayHash != m_uLastAnimToPlayHash)
		StartAction(rxModel, m_uNextAnimToPlayHash);
}

bool Vand_ClientEntity_HandOfZantor::IsInterruptible() const
{
	// Idle and ready loop and so do not finish; they are recognised by hash instead. Any other
	// action must reach its end before a new one may begin.
	return !m_pxCurrentAnimController || m_pxCurrentAnimController->IsFinished() ||
		   m_pxCurrentAnimController->m_uAnimationHash == kuIdle || m_pxCurrentAnimController->m_uAnimationHash == kuReady;
}

void Vand_ClientEntity_HandOfZantor::StartAction(Kelvo_Animation& rxModel, u32 uAnim)
{
	// Replaces the current action, easing the new one in over 0.1. Callers check IsInterruptible
	// first; nothing here protects an unfinished action.
	auto* pxBlend = new Kelvo_AnimationBlend_Tween(kfTweenIn, false);
	m_pxCurrentAnimBlend = pxBlend;
	if (m_pxCurrentAnimController && m_pxCurrentAnimController->HasFlag(kuControllerLoops))
		m_pxCurrentAnimController->m_uFlags &= ~kuControllerLoops;
	const bool bLoops = uAnim == kuIdle || uAnim == kuReady;
	// A hash already in use takes the next free one (flag 0x4), so the old controller can tween out.
	m_pxCurrentAnimController = rxModel.CreateControllerAnimation(
		uAnim, kuControllerFlags | (bLoops ? kuControllerLoops : 0), 0, uAnim, pxBlend, m_pxActionAnimGroup);
	if (m_pxCurrentAnimController)
		m_pxCurrentAnimController->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
	// Recorded even if no controller could be made, so UpdateAnimations does not ask for the same
	// animation again on every frame.
	m_uLastAnimToPlayHash = uAnim;
}

void Vand_ClientEntity_HandOfZantor::UpdateInput(f32 t, Kelvo_Animation* pxModel, Vand_ClientEntity_PhysicalObject* pxCandidate)
{
	if (!m_pxOwnerPlayer)
		return;
	const Vand_Player_ControlData& rxControls = m_pxOwnerPlayer->GetControlData();
	if (rxControls.IsSet(Vand_Player_ControlData::kuHoZToggle))
		ExitHandOfZantor();
	const f32 sx = rxControls.m_xHoZDirection.x;
	Steer(sx, rxControls.m_xHoZDirection.y);
	Lean(pxModel, sx);
	// The server grants rotation through its update's flag; without it the orientation stays as
	// the start left it.
	if (HasFlag(kuCameraRotationEnabled))
		Turn(t, rxControls.m_fHoZLookHorizontal);
	StartAttacks(pxModel, rxControls.IsSet(Vand_Player_ControlData::kuHoZFlick),
				 rxControls.IsSet(Vand_Player_ControlData::kuHoZLightning));
	if (!HasFlag(kuPickingUpOrDropping))
		PickUpOrLetGo(pxCandidate, rxControls.IsSet(Vand_Player_ControlData::kuHoZObjectPickup),
					  rxControls.IsSet(Vand_Player_ControlData::kuHoZObjectDrop));
}

// The stick moves the hand relative to the way it faces, s metres per second at full stick.
void Vand_ClientEntity_HandOfZantor::Steer(f32 sx, f32 sy)
{
	const Kelvo_Matrix_3x3& e = m_xCurrentOrientation;
	const f32 s = s_fHandMovementSpeed;
	// The facing axis is flattened onto the ground and brought back to length 1, since pitch
	// shortens it: at 60 degrees only 0.5 would be left and forward motion would be half as fast.
	// An axis pointing straight up or down has no flat part, and the length test avoids dividing
	// by zero.
	Kelvo_Vector_3 f(e.e13, 0.0f, e.e33);
	const f32 fLength = f.Magnitude();
	if (fLength > 0.0f)
		f = f * (1.0f / fLength);
	// With an identity orientation and speed 10, stick (1, 0) gives (-10, 0, 0) and stick (0, 1)
	// gives (0, 0, -10). The result is only stored here; FillIn_Zantor sends it to the server.
	m_xHandDirection = Kelvo_Vector_3(-e.e11, 0.0f, -e.e31) * (sx * s) + (f * -1.0f) * (sy * s);
	m_xHandDirection.y = 0.0f;
}

void Vand_ClientEntity_HandOfZantor::Lean(Kelvo_Animation* pxModel, f32 sx)
{
	// Eases the lean towards the stick. From 0 with the stick held at 1 and a speed of 0.02, it
	// becomes 0.02, then 0.0396. This happens even without a model, so the lean is up to date when
	// one appears.
	m_fMovementAnimBlendWeight += s_fMovementAnimBlendSpeed * (sx - m_fMovementAnimBlendWeight);
	if (!pxModel)
		return;
	const bool bOneSide = m_fMovementAnimBlendWeight <= 0.0f;
	const u32 uPose = bOneSide ? kuLeanOneSide : kuLeanOtherSide;
	// The two sides are separate poses in one group. The old controller is destroyed only when the
	// sign of the lean changes sides, and a weight of exactly 0 counts as the first side.
	if (!m_pxMovementLeftRightAnimController || m_pxMovementLeftRightAnimController->m_uAnimationHash != uPose)
	{
		if (m_pxMovementLeftRightAnimController)
			pxModel->DestroyController(m_pxMovementLeftRightAnimController->m_uControllerHash);
		m_pxMovementLeftRightAnimController =
			pxModel->CreateControllerAnimation(uPose, kuControllerFlags, 0, uPose, nullptr, m_pxMovementAnimGroup);
		if (Kelvo_AnimationController_Animation* pxPose = m_pxMovementLeftRightAnimController)
		{
			pxPose->ChangeState(Kelvo_AnimationController_Animation::PLAYING);
			// The pose is held paused at its last frame, so the amount of lean comes from the
			// blend weight alone and not from playback.
			pxPose->SetParametricTimer(pxPose->m_fParametricEndTime);
			pxPose->ChangeState(Kelvo_AnimationController_Animation::PAUSED);
		}
	}
	// The sign has already chosen the pose, so the weight is made positive: a lean of -0.3 shows
	// the first side at 0.3.
	if (m_pxMovementLeftRightAnimBlend)
		m_pxMovementLeftRightAnimBlend->m_fWeight = bOneSide ? -m_fMovementAnimBlendWeight : m_fMovementAnimBlendWeight;
}

void Vand_ClientEntity_HandOfZantor::Turn(f32 t, f32 fInput)
{
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(m_xCurrentOrientation);
	// The turn speed chases the input, and the yaw then follows the speed, which smooths both
	// start and stop. With t = 1, acceleration 0.05 and full input from rest, the speed becomes
	// 0.05 and the yaw grows by 0.02 * 0.05 = 0.001.
	m_fRotationSpeed += s_fRotationAcceleration * (fInput - m_fRotationSpeed) * t;
	xEuler.y += kfTurnScale * m_fRotationSpeed * t;
	xEuler.ToMatrix(m_xCurrentOrientation);
}

void Vand_ClientEntity_HandOfZantor::StartAttacks(Kelvo_Animation* pxModel, bool bFlick, bool bLightning)
{
	const bool bFree = !HasFlag(kuPickingUpOrDropping) && !m_pxObjectHolding && pxModel && IsInterruptible();
	// The last-animation test stops a held button from chaining flicks: some other animation has
	// to start in between. Clearing kuFlicked arms the single strike that UpdateFlick makes.
	if (bFree && bFlick && UpgradePermits(PlayerUpgradeFlagsUnion::kuHandOfZantorFlickPermitted) &&
		m_uLastAnimToPlayHash != kuAnimFlick)
	{
		SetZantorFlag(kuFlicked, false);
		StartAction(*pxModel, kuAnimFlick);
	}
	// The conditions are tested again instead of reusing bFree, because a flick started just above
	// makes the hand uninterruptible. With both buttons pressed, the flick wins.
	if (bLightning && !HasFlag(kuPickingUpOrDropping) && !m_pxObjectHolding && pxModel && IsInterruptible() &&
		UpgradePermits(PlayerUpgradeFlagsUnion::kuHandOfZantorLightningPermitted) &&
		m_uLastAnimToPlayHash != kuAnimLightning)
	{
		SetZantorFlag(kuLightningShot, false);
		StartAction(*pxModel, kuAnimLightning);
	}
}

// The server learns the change from the next state report and answers with the pick-up or drop
// animation, whose end frees the hand for the next request.
void Vand_ClientEntity_HandOfZantor::PickUpOrLetGo(Vand_ClientEntity_PhysicalObject* pxCandidate, bool bPickUp, bool bDrop)
{
	if (!m_pxObjectHolding)
	{
		if (!bPickUp || !pxCandidate)
			return;
		// Taken locally at once, before the server answers. kuPickingUpOrDropping then blocks
		// further requests, so the same button press cannot go on to drop the object.
		m_pxObjectHolding = pxCandidate;
		pxCandidate->SetEntityAlwaysMoves(true);
		SetZantorFlag(kuPickingUpOrDropping, true);
		if (Kelvo_Animation* pxModel = ModelOf(pxCandidate))
		{
			Vand_SpecialFX::SetAnimationProjectFlag(pxModel, Vand_SpecialFX::kuFlagGlow, true);
			Vand_SpecialFX::s_xGlowColour = Kelvo_RGBA(1.0f, 0.0f, 0.0f, 1.0f);
		}
		PlaySound(kuSoundPickUp);
		return;
	}
	// Dropping needs both the button and the server's permission from the allow-drop message.
	if (!HasFlag(kuObjectDropEnabled) || !bDrop)
		return;
	m_pxObjectHolding->SetEntityAlwaysMoves(false);
	m_pxObjectHolding = nullptr;
	SetZantorFlag(kuPickingUpOrDropping, true);
}

void Vand_ClientEntity_HandOfZantor::AttachBracelet(Kelvo_Animation& rxModel)
{
	const u32 uID = Vand_PFX_ParticleObject::Create(axHOZ_BRACELET_PFX_POSITIONS, kuNumBraceletPoints, kuBraceletPFX);
	m_iHOZBraceletPFXID = s32(uID);
	// The attachment goes with the model; one that cannot be linked is deleted by the link itself.
	auto* pxAttachment = new Vand_AnimationAttachment_PFX(uID, true);
	if (!pxAttachment->LinkAttachment(&rxModel, kuBraceletMarker, true))
		m_iHOZBraceletPFXID = -2;
}

bool Vand_ClientEntity_HandOfZantor::StrikesNow(u32 uAnim, u32 uDoneFlag) const
{
	const Kelvo_AnimationController_Animation* pxController = m_pxCurrentAnimController;
	// Reports a strike once per action, at or after the middle of its animation. For a range of 0
	// to 1 the middle is 0.5: a timer at 0.48 waits and one at 0.52 strikes. Comparing with >=
	// means a long frame that skips the exact middle still counts, and the done flag, set by the
	// caller, prevents a second hit.
	if (!pxController || pxController->m_uAnimationHash != uAnim || HasFlag(uDoneFlag))
		return false;
	const f32 fHalf = 0.5f * (pxController->m_fParametricStartTime + pxController->m_fParametricEndTime);
	return pxController->m_fParametricTimer >= fHalf;
}

namespace
{
// Each NPC whose horizontal distance from a point is below the range, with its flat offset from it.
template <typename F> void ForEachNPCWithin(const Kelvo_Vector_3& xFrom, f32 fRange, F&& fnVisit)
{
	const f32 fRangeSqd = fRange * fRange;
	for (Kelvo_Hashed_List_It<Vand_ClientActor_NPC> xIt(Vand_ClientActor_NPC::s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ClientActor_NPC* pxNPC = xIt.GetCurrent();
		Kelvo_Vector_3 d = pxNPC->GetCurrentPosition() - xFrom;
		d.y = 0.0f;
		// Compares squares to avoid a root, and leaves out an NPC exactly at the range. With a
		// range of 4 the limit is 16: an offset of 3 and 2 gives 13 and is visited, whatever the
		// height difference.
		if (d.x * d.x + d.z * d.z >= fRangeSqd)
			continue;
		fnVisit(pxNPC, d);
	}
}
} // namespace

void Vand_ClientEntity_HandOfZantor::UpdateFlick()
{
	if (!StrikesNow(kuAnimFlick, kuFlicked))
		return;
	// Set before the damage is dealt and whether or not an NPC is in range, so one swing strikes
	// on one frame only.
	SetZantorFlag(kuFlicked, true);
	ForEachNPCWithin(GetCurrentPosition(), s_fFlickRange, [&](Vand_ClientActor_NPC* pxNPC, Kelvo_Vector_3 d) {
		const f32 fLength = d.Magnitude();
		// An NPC exactly at the hand's flat position has no direction; it is still damaged, with a
		// zero vector.
		if (fLength > 0.0f)
			d = d * (1.0f / fLength);
		Vand_Damage_System::DealDamage(GetGuid(), pxNPC->GetGuid(), d, s_fFlickDamage, VAND_DT_HOZ_FLICK, 0, 0,
									   Kelvo_Vector_3(0.0f, 0.0f, 0.0f), 1);
	});
	// Appears at the cursor, whose position dates from the last Render, while the damage is
	// measured from the hand.
	Kelvo_PFX_Entity_Effect::Create(m_xCursorPosition, Kelvo_Vector_3(1.0f, 0.0f, 0.0f), kuFlickPFX, nullptr, kusPFXFlags);
}

void Vand_ClientEntity_HandOfZantor::UpdateLightning()
{
	if (!StrikesNow(kuAnimLightning, kuLightningShot))
		return;
	SetZantorFlag(kuLightningShot, true);
	// The hand's position is the fallback for the bolt when there is no model to give the marker.
	// The damage below is centred on the hand in either case.
	Kelvo_Vector_3 P = GetCurrentPosition();
	if (Kelvo_Animation* pxModel = ModelOf(DisplayHand()))
		pxModel->GetMarkerLocationFromHash(kuDownLightMarker, &P, nullptr, true);
	Kelvo_PFX_Entity_Effect::Create(P, Kelvo_Vector_3(0.0f, 0.0f, 1.0f), kuLightningPFX, nullptr, kusPFXFlags);
	ForEachNPCWithin(GetCurrentPosition(), s_fLightningRange, [&](Vand_ClientActor_NPC* pxNPC, const Kelvo_Vector_3& d) {
		Vand_Damage_System::DealDamage(GetGuid(), pxNPC->GetGuid(), d, s_fLightningDamage, VAND_DT_HOZ_LIGHTNING, 0, 0,
									   Kelvo_Vector_3(0.0f, 0.0f, 0.0f), 1);
		// The NPC's server twin passes the effect on to its client twin.
		Vand_MsgData_PlayPFX xEffect{};
		xEffect.m_uPFXHashID = kuLightningHitPFX;
		xEffect.m_uMarkerHashID = 0u;
		xEffect.m_uFlags = Vand_MsgData_PlayPFX::kuAttach;
		if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_PLAY_PFX, sizeof(xEffect), pxNPC->GetClassification(), &xEffect))
			Send(pxMsg, pxNPC->GetGuid());
	});
}

void Vand_ClientEntity_HandOfZantor::Render()
{
	Vand_ClientEntity_PhysicalObject* pxDisplay = DisplayHand();
	if (!IsActive() || !pxDisplay)
		return;
	// Keeps a copy for GetCurrentPosition to fall back on. UpdatePosition must run before the
	// cursor effect and the square are placed, as both use what it works out.
	m_xCurrentPosition = pxDisplay->GetCurrentPosition();
	UpdatePosition(m_xCurrentPosition);
	if (Kelvo_Animation* pxModel = ModelOf(pxDisplay))
	{
		Kelvo_Vector_3 xLight;
		if (pxModel->GetMarkerLocationFromHash(kuDownLightMarker, &xLight, nullptr, true))
			PlaceEffect(m_iHOZDownLightPFXID, kuDownLightPFX, xLight);
	}
	PlaceEffect(m_iHOZCursorPFXID, kuCursorPFX, m_xCursorPosition);
	if (!s_bRenderTargetSquare)
		return;
	Kelvo_Overlay_Quad xSquare;
	// Moves back by half the size so that the square is centred on the screen position: at (320,
	// 240) it starts at (310, 230).
	xSquare.SetRectXY(m_xHandScreenPosition.x - kfSquareSize / 2.0f, m_xHandScreenPosition.y - kfSquareSize / 2.0f,
					  kfSquareSize, kfSquareSize);
	xSquare.Colour = m_uCursorColour;
	xSquare.TextureIndex = -1;
	xSquare.TranslucencyMode = KELVO_TRANSLUCENCY_MODE(0);
	xSquare.Render(true);
}

// Made where it is asked for while its id is -1 (retried each frame when that fails), else moved
// there while the effect lasts; an effect that has ended stays away.
void Vand_ClientEntity_HandOfZantor::PlaceEffect(s32& riID, u32 uTemplate, const Kelvo_Vector_3& xPosition) const
{
	if (riID == -1)
	{
		const u32 uID = Kelvo_PFX_Entity_Effect::Create(xPosition, Kelvo_Vector_3(0.0f, 0.0f, 1.0f), uTemplate, nullptr, kusPFXFlags);
		// An id of 0 means that no effect was made. Storing -1 leads to another attempt on the
		// next frame.
		riID = uID ? s32(uID) : -1;
		return;
	}
	if (riID < 0)
		return;
	if (auto* pxEffect = static_cast<Kelvo_PFX_Entity_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(u32(riID))))
		pxEffect->m_xPosition = xPosition;
}

// The cursor sits on the ground straight below the hand (floating 0.5 above it); the screen position
// marks the ground point itself.
void Vand_ClientEntity_HandOfZantor::UpdatePosition(const Kelvo_Vector_3& xHandPosition)
{
	if (!IsActive())
		return;
	Kelvo_LOS_InputData xRay;
	xRay.Initialise(xHandPosition, kxDown, m_uLOSIgnoreGuid, kfGroundRayLength);
	const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEnvironment(&xRay);
	// Without a ground hit within 50 the cursor stays at the hand's own height. With the hand at y
	// = -6 and a hit 5 away, the ground is at y = -1 and the cursor ends at -1.5 after the lift.
	m_xCursorPosition = xHandPosition;
	if (pxHit && pxHit->m_bHitEnvironment)
		m_xCursorPosition.y = xRay.m_xOrigin.y + pxHit->m_fDistanceToIntersection;
	// Projection overwrites its argument, so it works on a copy. When it fails, the previous
	// screen position is kept. The lift comes afterwards so that it does not shift the screen
	// mark.
	Kelvo_Vector_3 xScreen = m_xCursorPosition;
	if (Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xScreen, true))
		m_xHandScreenPosition = Kelvo_Vector_2(xScreen.x, xScreen.y);
	m_xCursorPosition.y -= kfCursorLift;
}

void Vand_ClientEntity_HandOfZantor::PlaySound(u32 uHash) const
{
	// An unknown sound is skipped silently; a known one plays at the hand's current position.
	if (const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uHash, false))
		Kelvo_Sound_Event_System::PlayEvent(pxEvent, nullptr, &GetCurrentPosition(), 1.0f);
}

// The switch belongs to the whole module system, not to this hand, so each path that ends an
// active power has to turn it back on.
void Vand_ClientEntity_HandOfZantor::SetModLinks(bool bOn) { Kelvo_Module_System::s_xHandler.m_bUseModLinks = bOn; }

void Vand_HandOfZantor_ServerToClient_Message::Extract_Zantor(Vand_ClientEntity_HandOfZantor* pxHand, f32) const
{
	const u32 uFlags = m_uZantorMessageFlags;
	// A deactivating update ends the power and its other fields are ignored.
	if (uFlags & kuDeactivating)
	{
		pxHand->ExitHandOfZantor();
		return;
	}
	pxHand->m_uLOSIgnoreGuid = m_uDisplayHandGuid;
	// This is only a request: UpdateAnimations starts it once the current action can be
	// interrupted.
	pxHand->m_uNextAnimToPlayHash = m_uCurrentAnim;
	pxHand->SetObjectToPickupGuid(m_uObjectToPickupGuid);
	pxHand->SetZantorFlag(Vand_ClientEntity_HandOfZantor::kuCameraRotationEnabled, (uFlags & kuCameraRotationEnabled) != 0);
}

void Vand_HandOfZantor_ClientToServer_Message::FillIn_Zantor(const Vand_ClientEntity_HandOfZantor* pxHand)
{
	// Carries the last animation started, which StartAction records at the start and not at the
	// end, so the server may receive it while the animation is still playing.
	m_uLastAnimToFinish = pxHand->m_uLastAnimToPlayHash;
	m_xHandDirection.Set(pxHand->m_xHandDirection);
	m_xCamTargetPosition.Set(pxHand->GetCurrentPosition());
	m_uObjectHolding = pxHand->GetObjectHoldingGuid();
	m_fYRotation = YawOf(pxHand->GetCurrentOrientation());
	m_bActive = pxHand->IsActive() ? 1 : 0;
}
