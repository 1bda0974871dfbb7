/*
 * Keeps the client's player entities in a static hashed list and gives each one a game camera and
 * a thought bubble, which it owns from construction to destruction. Lookups and camera shakes work
 * through that list, and the debug switches are static, so they act on the players together.
 * UpdateCamera settles those switches and passes the camera the index of the owning local player.
 * The bubble's update then uses this index to pick the view in which its point is tested and
 * projected, before the actor itself is drawn. The remaining queries hand out stored control
 * input, often through optional pointers, and turn a heading at a limited speed.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
// The bubble's point over the collision box, its sphere for the view test, and the shift of the
// right-hand view of a split screen (a share of the view's width).
constexpr f32 kfThoughtBubbleHeight = 0.3f;
// A small sphere instead of a bare point, so the bubble isn't lost when its point lies exactly on
// the edge of the view.
constexpr f32 kfThoughtBubbleRadius = 0.01f;
constexpr f32 kfSplitScreenBubbleShift = 0.03125f;
} // namespace

// A player joins in its constructor and leaves in its destructor, so the list can hold one that is
// already waiting to be destroyed.
Kelvo_Hashed_List<Vand_ClientEntity_Player> Vand_ClientEntity_Player::s_xList(Vand_ClientEntity_Player::kuHashSize);
bool Vand_ClientEntity_Player::s_bShowStats = false;
bool Vand_ClientEntity_Player::s_bShowAnims = false;
bool Vand_ClientEntity_Player::s_bShowAttachments = false;
bool Vand_ClientEntity_Player::s_bFlyPlayer = false;
bool Vand_ClientEntity_Player::s_bFlyPlayerWithoutCollisions = false;
bool Vand_ClientEntity_Player::s_bTeleportFriendliesToMe = false;
bool Vand_ClientEntity_Player::s_bFlyCamera = false;
f32 Vand_ClientEntity_Player::s_fFlySpeed = 15.0f;
bool Vand_ClientEntity_Player::s_bUseSphereStack = true;

// The named initialisers must follow the order in which the struct declares its fields, or this
// won't compile.
const Vand_Player_Metrics Vand_ClientEntity_Player::s_xDefaultPlayerMetrics = {
	.m_fJumpHeight = 2.0f,
	.m_fJumpDistance = 3.0f,
	.m_fRunningJumpMinFraction = 0.5f,
	.m_fStandingJumpAdjustment = 2.0f,
	.m_fStandingRunningJumpTransitionPoint = 3.0f,
	.m_fDoubleJumpHeight = 0.8f,
	.m_fDoubleJumpDistance = 3.6f,
	.m_fDoubleJumpWindow = 0.9f,
	.m_fStrafeJumpHeight = 1.75f,
	.m_fStrafeJumpVelocity = 5.6f,
	.m_fMaximumFallSpeed = 17.0f,
	.m_fIgnoreFallTimeThreshold = 0.2f,
	.m_fBigFallTimeThreshold = 3.0f,
	.m_fFallAdjustment = 1.8f,
	.m_fFallTurnRate = 360.0f,
	.m_fSmallFallHorzVelMultiplier = 0.2f,
	.m_fSmallFallHorzVelReduceTime = 0.1f,
	.m_fPlayerTurnSpeed = 720.0f,
	.m_afHealthValues = {100.0f, 125.0f, 150.0f, 175.0f},
	.m_fNormalPunchDamage = 30.0f,
	.m_fNormalPunchRange = 2.0f,
	.m_fNormalPunchHeight = 2.0f,
	.m_fNormalPunchHalfAngle = 0.7853982f,
	.m_fComboEndPunchDamage = 75.0f,
	.m_fComboEndPunchRange = 2.0f,
	.m_fComboEndPunchHeight = 2.0f,
	.m_fComboEndPunchHalfAngle = 0.7853982f,
	.m_fComboEndJumpDamage = 45.0f,
	.m_fComboEndJumpRange = 2.0f,
	.m_fComboEndJumpHeight = 2.0f,
	.m_fComboEndJumpHalfAngle = 0.7853982f,
	.m_fRadialAttackDamage = 75.0f,
	.m_fRadialAttackRange = 2.0f,
	.m_fRadialAttackHeight = 2.0f,
	.m_fRadialAttackPowerCost = 15.0f,
	.m_fJumpAttackDamage = 45.0f,
	.m_fJumpAttackRange = 2.0f,
	.m_fJumpAttackHeight = 2.0f,
	.m_fJumpAttackHalfAngle = 0.7853982f,
};

Vand_ClientEntity_Player::Vand_ClientEntity_Player(u32 uGuid, VAND_CHARACTER_TYPE eCharacterType)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), m_pxGameCamera(nullptr),
	  m_xMetrics(s_xDefaultPlayerMetrics), m_pxThoughtBubble(nullptr)
{
	m_eCharacterType = eCharacterType;
	for (u32& ruGuid : m_auTargetList)
		ruGuid = NO_GUID;
	m_uCurrentAnimTablePage = 0;
	m_pxDynamicObject = nullptr;
	m_bClientControlsShapeSkinAndAnim = true;
	// From here on the list can reach this player while its camera is still null.
	// StartShakeForAllPlayers uses the camera unchecked, so it must not run before the camera is
	// made below.
	s_xList.Add(this);
	// The test keeps a player that is already on the list from being added a second time.
	if (!IsOnUpdateableList())
		AddToUpdateableList();
	m_pxGameCamera = new Vand_GameCamera(*this);
	m_pxThoughtBubble = new Vand_ThoughtBubble;
}

Vand_ClientEntity_Player::~Vand_ClientEntity_Player()
{
	delete m_pxGameCamera;
	m_pxGameCamera = nullptr;
	delete m_pxThoughtBubble;
	m_pxThoughtBubble = nullptr;
	RemoveActivePlayerCommands();
	// The player is still listed while its camera is already gone, so nothing above this line may
	// walk the list and use the cameras.
	s_xList.Remove(this);
	RemoveFromUpdateableList();
}

void Vand_ClientEntity_Player::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	Console::AddVar(u"Player.ShowStats", &s_bShowStats, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.ShowAnims", &s_bShowAnims, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.ShowAttachments", &s_bShowAttachments, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.FlyPlayer", &s_bFlyPlayer, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.FlyPlayerWithoutCollisions", &s_bFlyPlayerWithoutCollisions, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.TeleportFriendliesToMe", &s_bTeleportFriendliesToMe, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.FlyCamera", &s_bFlyCamera, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.FlySpeed", &s_fFlySpeed, 0.1f, 100.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.UseSphereStack", &s_bUseSphereStack, Console::REMOVE_AT_RESET, 0);
}

void Vand_ClientEntity_Player::Render()
{
	if (m_pxThoughtBubble)
	{
		// May make the player's own camera the current one, and doesn't put the former one back,
		// so the actor below is drawn with that camera.
		UpdateThoughtBubble();
		m_pxThoughtBubble->Render(this);
	}
	Vand_ClientEntity_Actor::Render();
}

// The switches are static, so turning one on takes the moves away from the players together, not
// just from the one that flies.
bool Vand_ClientEntity_Player::CanCurrentlyUseMoves() const
{
	return !s_bFlyPlayer && !s_bFlyPlayerWithoutCollisions && !s_bFlyCamera;
}

Kelvo_Animation* Vand_ClientEntity_Player::GetCurrentAnim() const { return m_xShapeInstance.m_pxAnimation; }

bool Vand_ClientEntity_Player::IsMeleeing() const
{
	// No movement system and no current move both count as not meleeing.
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	return pxMove && pxMove->IsMeleeMove();
}

// The point 0.3 m over the top of the skin's collision box (Y points down), over its centre, seen from
// the current camera: a sphere of 0.01 m tested against the view, then projected to pixels.
bool Vand_ClientEntity_Player::GetThoughtBubbleSourceScreenPosition(Kelvo_Vector_2& rxOutPosition,
																	 f32& rfDistanceFromCamera)
{
	// Set first so that callers get defined values even when the answer is false.
	rxOutPosition = Kelvo_Vector_2(0.0f, 0.0f);
	rfDistanceFromCamera = 1.0f;
	const Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel || !pxModel->GetSkin())
		return false;
	const Kelvo_Bounding_Box& rxBox = pxModel->GetSkin()->GetCollisionBB();
	// The top of the box is MinY, and subtracting goes higher still: a box top at -1.8 puts the
	// point at -2.1 from the model's position.
	Kelvo_Vector_3 xSource = pxModel->m_xPosition + Kelvo_Vector_3(0.5f * (rxBox.MinX + rxBox.MaxX), rxBox.MinY - kfThoughtBubbleHeight,
																	  0.5f * (rxBox.MinZ + rxBox.MaxZ));
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	const Kelvo_Vector_3 xOffset = xSource - rxCamera.Position;
	const Kelvo_Matrix_3x3& o = rxCamera.Orientation;
	// The offset along the camera's axes, z being the depth. The distance to a slanted side plane
	// is (|x| - z * tan) * cos, so the radius is divided by the cosine: at z = 10 and a half-angle
	// of 45 degrees, x may reach about 10.014.
	const f32 x = xOffset * o.GetColumn1(), y = xOffset * o.GetColumn2(), z = xOffset * o.GetColumn3();
	// The y test widens the x half-angle by the aspect, as the view's own test does.
	if (z + kfThoughtBubbleRadius < 0.0f ||
		std::fabs(x) - z * rxCamera.TanHalfFovX > kfThoughtBubbleRadius * rxCamera.OneOverCosHalfFovX ||
		std::fabs(y) - z * rxCamera.TanHalfFovX * rxCamera.YOverXAspectRatio > kfThoughtBubbleRadius * rxCamera.OneOverCosHalfFovY)
		return false;
	// Overwrites xSource with screen coordinates, so anything that needs the world point has to
	// come before this call.
	if (!Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xSource, true))
		return false;
	rxOutPosition = Kelvo_Vector_2(xSource.x, xSource.y);
	// Measured to the player's position, not to the bubble's point.
	rfDistanceFromCamera = (rxCamera.Position - GetCurrentPosition()).Magnitude();
	return true;
}

// Placed on the screen of the player's own camera each drawn frame, scaled by the distance, shown
// while it has something to show and its point is in view. A hidden bubble fades where the query left
// it, keeping its scale.
void Vand_ClientEntity_Player::UpdateThoughtBubble()
{
	if (!m_pxThoughtBubble || Vand_Settings::IsMiniGame() || IsReadyToBeDestroyed())
		return;
	// An unwanted bubble is still updated until its state is disabled, which lets it finish
	// fading; after that the work is skipped.
	const bool bWanted = HasPlayerFlag(kuUsingThoughtBubble);
	if (!bWanted && m_pxThoughtBubble->m_eState == Vand_ThoughtBubble::VAND_THOUGHTBUBBLE_DISABLED)
		return;
	const s32 iCamera = m_pxGameCamera->m_iCameraIndex;
	// A negative index means that no camera has been assigned yet, so the current one is kept. The
	// sign is tested first because a negative value would become a huge unsigned one.
	if (iCamera >= 0 && u32(iCamera) != Kelvo_Camera::s_uCameraIndex)
		Kelvo_Camera::SetCameraIndex(u32(iCamera));
	Kelvo_Render::Platform_ApplyCameraSettings();

	Kelvo_Vector_2 xPosition(0.0f, 0.0f);
	f32 fDistance = 0.0f;
	const bool bVisible = GetThoughtBubbleSourceScreenPosition(xPosition, fDistance);
	const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
	// An offset above 0 marks the right-hand view. With a view half as wide as a 1920 pixel screen
	// the shift is 0.03125 * 0.5 * 1920 = 30 pixels.
	if (rxArea.XOffset > 0.0f)
		xPosition.x += kfSplitScreenBubbleShift * rxArea.Width * f32(Kelvo_Viewport::Width);
	if (bVisible && bWanted)
	{
		m_pxThoughtBubble->SetRender(true, this);
		m_pxThoughtBubble->SetDistanceScale(fDistance);
	}
	else
		m_pxThoughtBubble->SetRender(false, this);
	// Called for a hidden bubble too, so that its fade goes on.
	m_pxThoughtBubble->Update(xPosition, this);
}

void Vand_ClientEntity_Player::UpdateCamera()
{
	// One fly switch at a time: the fly camera, then flying with collisions, then without.
	if (s_bFlyCamera)
		s_bFlyPlayer = s_bFlyPlayerWithoutCollisions = false;
	else if (s_bFlyPlayer)
		s_bFlyPlayerWithoutCollisions = false;
	Vand_CameraModeList& rxModes = m_pxGameCamera->m_xModeList;
	// Toggles only when the switch and the camera list disagree; toggling on the switch alone
	// would flip the fly camera every frame.
	if (s_bFlyCamera != (rxModes.GetDebugFlyCam() != nullptr))
		rxModes.ToggleDebugFlyCam();
	// Tried again on each update until the owning local player can be found, and the flag is
	// cleared only then.
	if (m_bNeedToSetCamIdx)
	{
		if (const Vand_Player* pxLocal = Vand_Player::FindPlayer(m_uOwnerGUID))
		{
			m_pxGameCamera->m_iCameraIndex = pxLocal->GetLocalPlayerIndex();
			m_bNeedToSetCamIdx = false;
		}
	}
	m_pxGameCamera->Update();
}

// Null when the player has no owner or the owner isn't found, so callers must check. The data
// belongs to the local player and isn't a copy.
const Vand_Player_ControlData* Vand_ClientEntity_Player::GetControlData() const
{
	if (m_uOwnerGUID == NO_GUID)
		return nullptr;
	const Vand_Player* pxLocal = Vand_Player::FindPlayer(m_uOwnerGUID);
	return pxLocal ? &pxLocal->GetControlData() : nullptr;
}

void Vand_ClientEntity_Player::DetachCamera(bool bDetach) { m_pxGameCamera->m_bDetached = bDetach; }

bool Vand_ClientEntity_Player::IsInFixedCamera() const { return !m_pxGameCamera->IsDefaultCameraActive(); }

f32 Vand_ClientEntity_Player::GetHeightForCamera() const
{
	if (!m_pxDynamicObject || !m_pxDynamicObject->m_pxCollisionObject)
		return 0.0f;
	// The top of the box has a negative Y, so the sign is turned: a MinY of -1.8 gives a height of
	// 1.8.
	return -m_pxDynamicObject->m_pxCollisionObject->m_xBoundingBox.MinY;
}

Vand_ClientEntity_Player* Vand_ClientEntity_Player::FindPlayer(u32 uGuid)
{
	// The test passes over a player that is waiting to be destroyed though it is still listed.
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ClientEntity_Player::StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid,
													   f32 fMaxDistance)
{
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->m_pxGameCamera->StartShake(fAmplitude, fFrequency, fDuration, uSourceGuid, fMaxDistance);
}

void Vand_ClientEntity_Player::StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration,
													   const Kelvo_Vector_3& xSourcePosition, f32 fMaxDistance)
{
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->m_pxGameCamera->StartShake(fAmplitude, fFrequency, fDuration, xSourcePosition, fMaxDistance);
}

void Vand_ClientEntity_Player::SetAirbourneControlOverride(Kelvo_Vector_2 xDirection, bool bJumpingUpAttractor)
{
	m_xAirbourneControlOverride = xDirection;
	SetPlayerFlag(kuAirbourneControlOverride, true);
	// Written on each call, so an override without an attractor also clears the flag left by an
	// earlier one.
	SetPlayerFlag(kuJumpingUpAttractor, bJumpingUpAttractor);
}

bool Vand_ClientEntity_Player::GetAirbourneControlOverride(Kelvo_Vector_2* pxDirection) const
{
	// Without an override the caller's vector is left untouched, so use it only when the result is
	// true.
	const bool bOverride = HasPlayerFlag(kuAirbourneControlOverride);
	if (bOverride && pxDirection)
		*pxDirection = m_xAirbourneControlOverride;
	return bOverride;
}

void Vand_ClientEntity_Player::GetInputMovement(Kelvo_Vector_3* pxWorldDirection, Kelvo_Vector_2* pxDirection,
												f32* pfSpeed) const
{
	if (pxWorldDirection)
		*pxWorldDirection = m_xWorldspaceControlDir;
	if (pxDirection)
		*pxDirection = m_xControlDirection;
	if (pfSpeed)
		*pfSpeed = m_fControlSpeed;
}

// Projects the world direction onto the actor's own axes: input straight along its facing gives
// its full length forwards and 0 to the right.
void Vand_ClientEntity_Player::GetActorRelativeInput(f32* pfForwards, f32* pfRight) const
{
	const Kelvo_Matrix_3x3& rxOrientation = GetCurrentOrientation();
	if (pfForwards)
		*pfForwards = m_xWorldspaceControlDir * rxOrientation.GetColumn3();
	if (pfRight)
		*pfRight = m_xWorldspaceControlDir * rxOrientation.GetColumn1();
}

// Angles are in radians and the speed in radians per second. The difference is wrapped, so the
// turn takes the short way: from 3.0 to -3.0 it is about +0.283, not -6.0. With a step of 0.15 the
// heading goes to 3.15 and the result is true, meaning still turning.
bool Vand_ClientEntity_Player::ClampRotationSpeed(f32& rfEulerY, f32 fDirection, f32 fTurnSpeed, f32* pfOrientDiff) const
{
	const f32 fDiff = Kelvo_Maths::RadiansToZeroCentredRange(fDirection - rfEulerY);
	if (pfOrientDiff)
		*pfOrientDiff = fDiff;
	const f32 fStep = fTurnSpeed * Kelvo_Timers::s_fGameTime;
	if (std::fabs(fDiff) > fStep)
	{
		rfEulerY += fDiff > 0.0f ? fStep : -fStep;
		return true;
	}
	// Within one step the heading is set exactly, so it can't overshoot and swing about the
	// target.
	rfEulerY = fDirection;
	return false;
}
