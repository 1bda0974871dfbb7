// The game camera: its volume choice (first update, blends between volumes and back, cuts, leaving
// every volume, ties, other players' volumes, blend times), the frame's pose (cutscene, detached, fly
// camera, a blend with its forced cut), the placing of the engine camera (shakes, split screen, the
// field-of-view tolerance), the look angles and the shakes' start.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"

namespace
{
typedef ChunkData_Shared S;

// Most tests add volumes with Zone, move the player with Go, which also runs one frame, then
// compare the mode list, the front mode's pose and the engine camera's stored data. Go can be
// repeated at the same place to let a blend advance, since the frame that changes volume adds no
// weight.
class Vand_GameCamera_Test : public Vand_CameraTest
{
protected:
	Vand_GameCamera_Test() : m_rxPlayer(AddPlayer(kuPlayerGuid, Kelvo_Vector_3(0, 0, 5), 0.7f)), m_rxCamera(CameraOf(m_rxPlayer)) {}

	// A fixed-angle volume over z from fMinZ to fMaxZ, blending from the listed volumes.
	Vand_ClientEntity_CameraVolume& Zone(u32 uGuid, f32 fMinZ, f32 fMaxZ, std::initializer_list<u32> axFrom = {},
										 s32 iPriority = 50)
	{
		// x and y reach 100 either way while Go keeps the player at x = y = 0, so z alone decides
		// which volumes hold the player.
		const Kelvo_Bounding_Box xBox(-100, 100, -100, 100, fMinZ, fMaxZ);
		Vand_ClientEntity_CameraVolume& rxVolume = AddVolume(uGuid, TYPE_FIXED_ANGLE, iPriority, &xBox);
		// The count doubles as the next free index, so the list and its length grow together. The
		// returned reference lets a test change flags and times before the next frame reads them.
		for (u32 uFrom : axFrom)
			rxVolume.m_xProperty.m_auInterpolateFromGuid[rxVolume.m_xProperty.m_xShared.m_iNumInterpolateFrom++] = uFrom;
		return rxVolume;
	}
	void Go(f32 fZ, f32 fFrameTime = kfFrame)
	{
		// The heading stays at 0.7, the value the player was created with, so moving never turns
		// the player.
		Place(m_rxPlayer, Kelvo_Vector_3(0, 0, fZ), 0.7f);
		Frame(m_rxPlayer, fFrameTime);
	}
	// The volume GUID and weight of each blended mode, front first.
	std::vector<std::pair<u32, f32>> Modes() const
	{
		// The weights are compared exactly. Tests therefore use frame times such as 0.25 and 0.5,
		// whose sums a float holds without rounding.
		std::vector<std::pair<u32, f32>> axModes;
		const Vand_CameraModeList& rxList = m_rxCamera.m_xModeList;
		for (s32 i = 0; i < rxList.m_iNumActiveBlendedModes; ++i)
			axModes.emplace_back(rxList.m_apxMode[i]->m_uCameraVolumeGuid, rxList.m_apxMode[i]->m_fInterpolationWeight);
		return axModes;
	}
	// The pointer is dereferenced unchecked, so at least one update must have put a mode in the
	// list before this is called.
	const Vand_CameraMode& Front() const { return *m_rxCamera.m_xModeList.GetFrontMode(); }
	// Reads the stored entry by index, whichever engine camera is currently selected.
	static const Kelvo_CameraData& Engine(u32 uIndex = 0) { return Kelvo_Camera::s_axCameraStorage[uIndex]; }

	// Must stay declared before m_rxCamera: members are initialised in declaration order, and the
	// constructor passes this reference to CameraOf.
	Vand_ClientEntity_Player& m_rxPlayer;
	Vand_GameCamera& m_rxCamera;
};

// EXPECT_EQ is a macro, so a bare braced list would be split at its commas. Writing
// ModesSeen({...}) gives the list a type and keeps the commas inside parentheses.
typedef std::vector<std::pair<u32, f32>> ModesSeen;

TEST_F(Vand_GameCamera_Test, ConstructionLeavesTheCameraEmptyAtTheOrigin)
{
	EXPECT_EQ(&m_rxPlayer, m_rxCamera.m_xPlayer);
	EXPECT_EQ(0, m_rxCamera.m_iCameraIndex);
	EXPECT_EQ(&m_rxCamera, m_rxCamera.m_xModeList.m_pxParent);
	// A tolerance of 0 asks for the exact value. The shake range tests rely on this starting
	// point, as they measure distances from a camera that has not been updated.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 0), m_rxCamera.m_xFinalPosition, 0.0f));
	EXPECT_TRUE(Test_Near(Kelvo_Maths::IdentityMatrix3x3, m_rxCamera.m_xFinalOrientation, 0.0f));
	EXPECT_FALSE(m_rxCamera.m_bDetached);
	for (const Vand_CameraShake& rxShake : m_rxCamera.m_axCameraShakes)
		EXPECT_FALSE(rxShake.IsActive());
	EXPECT_FALSE(m_rxCamera.IsDefaultCameraActive());
	EXPECT_TRUE(Test_Near(Kelvo_Euler_3(0, 0, 0), m_rxCamera.GetCameraLookOrient(), 0.0f));
	EXPECT_EQ(kuPlayerGuid, m_rxCamera.GetDefaultTarget());
	EXPECT_EQ(nullptr, m_rxCamera.GetControlData());
}

TEST_F(Vand_GameCamera_Test, FirstUpdateOutsideVolumesCutsToADefaultCameraBehindThePlayer)
{
	// Update is called directly, so the player still stands where the constructor put it. No
	// volume exists, and the resulting mode carries 999 in place of a volume's GUID.
	EXPECT_EQ(1u, m_rxCamera.Update());
	EXPECT_EQ(ModesSeen({{999, 1.0f}}), Modes());
	ASSERT_TRUE(m_rxCamera.IsDefaultCameraActive());
	EXPECT_EQ(0.7f, static_cast<const Vand_CameraMode_Default&>(Front()).m_fLookOrientY);
	EXPECT_TRUE(Test_Near(Front().m_xCameraPosition, Engine().Position, 0.0f));
	EXPECT_TRUE(Test_Near(Front().m_xCameraOrientation, Engine().Orientation, 0.0f));
	EXPECT_TRUE(Test_Near(Front().m_xCameraPosition, m_rxCamera.m_xFinalPosition, 0.0f));
	// The view looks along the player's heading.
	Kelvo_Euler_3 xAngles = m_rxCamera.GetCameraLookOrient();
	EXPECT_NEAR(0.7f, xAngles.y, 1e-5f);
	EXPECT_NEAR(0.0f, xAngles.x, 1e-5f);
}

// The gap between 9.9 and 10 keeps the two volumes from overlapping, so each move changes the
// governing volume. Without a time of its own a blend takes one second, so a frame of 0.25 s moves
// 0.25 of weight.
TEST_F(Vand_GameCamera_Test, VolumesNamingEachOtherBlendAndSwapBack)
{
	Zone(500, 0, 9.9f, {501});
	Zone(501, 10, 20, {500});
	Go(5);
	EXPECT_EQ(ModesSeen({{500, 1.0f}}), Modes()); // the first mode of a volume is a cut
	Go(15, 0.25f);
	EXPECT_EQ(ModesSeen({{501, 0.0f}, {500, 1.0f}}), Modes()); // no step in the frame of a change
	Go(15, 0.25f);
	EXPECT_EQ(ModesSeen({{501, 0.25f}, {500, 0.75f}}), Modes());
	// A's mode is still listed behind B at 0.75. It is moved to the front rather than created
	// again, so the view does not jump when the player turns back in the middle of a blend.
	Go(5, 0.25f);
	EXPECT_EQ(ModesSeen({{500, 0.75f}, {501, 0.25f}}), Modes()); // A's own mode, with its weight
	// 0.75 + 0.25 reaches 1, which ends the blend and removes B's mode from the list.
	Go(5, 0.25f);
	EXPECT_EQ(ModesSeen({{500, 1.0f}}), Modes());
}

// Permission to blend belongs to the volume being entered: B names A, so A to B blends, while A
// names nobody, so B to A cuts.
TEST_F(Vand_GameCamera_Test, VolumesNotNamingTheOtherCut)
{
	Zone(500, 0, 9.9f);
	Zone(501, 10, 20, {500});
	Go(5);
	Go(15, 0.25f);
	Go(15, 0.25f);
	EXPECT_EQ(ModesSeen({{501, 0.25f}, {500, 0.75f}}), Modes());
	// Index 1 is the mode behind the front one, here A's first mode at weight 0.75.
	const Vand_CameraMode* pxOldA = m_rxCamera.m_xModeList.m_apxMode[1];
	// Back into A, whose list does not name B: a cut to a new mode of A.
	Go(5, 0.25f);
	EXPECT_EQ(ModesSeen({{500, 1.0f}}), Modes());
	EXPECT_NE(pxOldA, &Front());
	// The cut left a single A mode at full weight, and B still names A, so entering B starts a
	// fresh blend from 0.
	Go(15);
	EXPECT_EQ(ModesSeen({{501, 0.0f}, {500, 1.0f}}), Modes());
}

// The default camera is exempt from the lists in both directions: a volume with an empty list
// blends in from it, and leaving that volume blends back to it.
TEST_F(Vand_GameCamera_Test, LeavingEveryVolumeAlwaysBlendsBackToADefaultCamera)
{
	Zone(500, 0, 9.9f);
	Go(50);
	EXPECT_EQ(ModesSeen({{999, 1.0f}}), Modes());
	const Vand_CameraMode* pxDefault = &Front();
	Go(5, 0.25f); // from a default camera every volume blends
	EXPECT_EQ(ModesSeen({{500, 0.0f}, {999, 1.0f}}), Modes());
	Go(5, 0.25f);
	Go(50, 0.25f); // the listed default camera comes back with its weight
	EXPECT_EQ(ModesSeen({{999, 0.75f}, {500, 0.25f}}), Modes());
	EXPECT_EQ(pxDefault, &Front());
	// This frame completes the return to the default camera. The two frames of one second then
	// start and finish a blend into the volume, so the old default mode is gone from the list
	// before the player leaves again.
	Go(50, 0.25f);
	Go(5, 1.0f);
	Go(5, 1.0f);
	EXPECT_EQ(ModesSeen({{500, 1.0f}}), Modes());
	// A's list is empty, yet leaving it blends to a new default camera that continues A's view.
	const Kelvo_Matrix_3x3 xLastView = m_rxCamera.m_xFinalOrientation;
	// The last view was copied before this frame, because the frame itself writes a new final
	// orientation.
	Go(50);
	EXPECT_EQ(ModesSeen({{999, 0.0f}, {500, 1.0f}}), Modes());
	Kelvo_Euler_3 xLast;
	xLast.FromMatrix(xLastView);
	const auto& rxNew = static_cast<const Vand_CameraMode_Default&>(Front());
	EXPECT_NE(pxDefault, &rxNew);
	EXPECT_NEAR(xLast.y, rxNew.m_fLookOrientY, 1e-5f);
}

// A challenger must have a strictly higher priority to replace the current volume. 511 ties with
// 510 at 50 and loses, while 512 at 60 wins once its owner is this player.
TEST_F(Vand_GameCamera_Test, EqualPrioritiesKeepTheCurrentVolumeAndOthersPlayersVolumesDoNotCount)
{
	Zone(510, 0, 20);
	Go(5);
	Zone(511, 0, 20);
	Go(5);
	EXPECT_EQ(510u, Front().m_uCameraVolumeGuid);
	Zone(512, 0, 20, {}, 60).SetOwnerGuid(3000);
	Go(5);
	EXPECT_EQ(510u, Front().m_uCameraVolumeGuid);
	// The back of the list is the volume Zone has just added, 512.
	m_axVolumes.back()->SetOwnerGuid(kuPlayerGuid);
	Go(5);
	EXPECT_EQ(512u, Front().m_uCameraVolumeGuid);
	// A volume below priority 0 never governs.
	m_axVolumes.clear();
	Zone(513, 0, 20, {}, -1);
	// The second frame shows that the volume is still passed over once the default camera is in
	// front.
	Go(5);
	Go(5);
	EXPECT_EQ(999u, Front().m_uCameraVolumeGuid);
}

// The first frame inside the volume starts the blend at 0 and the second adds 0.5 s divided by the
// blend time: 0.5 / 2 = 0.25 with the flag, 0.5 / 1 = 0.5 without it. A time of zero or below
// falls back to one second even with the flag set.
TEST_F(Vand_GameCamera_Test, BlendTimeComesFromTheVolumeWhenItsFlagAsks)
{
	struct Case
	{
		u32 uFlags;
		f32 fTimeToReset;
		f32 fWeightAfterHalfASecond;
	};
	const Case axCases[] = {{0, 2.0f, 0.5f}, {S::kuBlendByTimeToReset, 2.0f, 0.25f}, {S::kuBlendByTimeToReset, 0.0f, 0.5f},
							{S::kuBlendByTimeToReset, -1.0f, 0.5f}};
	for (const Case& rxCase : axCases)
	{
		m_axVolumes.clear();
		// Every case reuses GUID 520. Without the reset, the previous case's mode would still be
		// listed with its weight and would be picked up again instead of starting from 0.
		m_rxCamera.m_xModeList.Reset();
		Go(50);
		Vand_ClientEntity_CameraVolume& rxZone = Zone(520, 0, 9.9f);
		rxZone.m_xProperty.m_xShared.m_uFlags = rxCase.uFlags;
		rxZone.m_xProperty.m_xShared.m_fTimeToReset = rxCase.fTimeToReset;
		Go(5, 0.5f);
		Go(5, 0.5f);
		EXPECT_FLOAT_EQ(rxCase.fWeightAfterHalfASecond, Front().m_fInterpolationWeight) << rxCase.fTimeToReset;
	}
}

// Positions and look-at points are mixed by weight, but orientations are not: the view is rebuilt
// from the direction between the two mixed points.
TEST_F(Vand_GameCamera_Test, ABlendLooksFromTheBlendedPositionAtTheBlendedLookAtPoint)
{
	Vand_ClientEntity_CameraVolume& rxZone = Zone(530, 0, 9.9f);
	rxZone.m_xProperty.m_xShared.m_uFlags = S::kuOwnFOV;
	// A field of view of the volume's own makes the two modes differ, so the mixed value can be
	// told apart from either one.
	rxZone.m_xProperty.m_xShared.m_fFOV = 0.5f;
	Go(50);
	Go(5, 0.25f);
	Go(5, 0.25f);
	Kelvo_Vector_3 xPosition, xLookAt;
	m_rxCamera.m_xModeList.GetInterpolatedPosition(xPosition);
	m_rxCamera.m_xModeList.GetInterpolatedLookAtPosition(xLookAt);
	// Behind the volume's mode at 0.25 is the default camera with the remaining 0.75.
	const Vand_CameraMode& rxOld = *m_rxCamera.m_xModeList.m_apxMode[1];
	EXPECT_TRUE(Test_Near(Front().m_xCameraPosition * 0.25f + rxOld.m_xCameraPosition * 0.75f, xPosition, 1e-4f));
	EXPECT_TRUE(Test_Near(xPosition, Engine().Position, 0.0f));
	Kelvo_Matrix_3x3 xLook;
	Kelvo_Maths::OrientationFromDirection(xLook, xLookAt - xPosition);
	EXPECT_TRUE(Test_Near(xLook, Engine().Orientation, 1e-5f));
	EXPECT_NEAR(0.0f, Engine().Orientation.e21, 1e-6f); // no roll
	// Mixed fields of view are passed on, however small the change.
	EXPECT_NEAR(0.25f * 0.5f + 0.75f * rxOld.GetFOV(), Kelvo_Camera::GetHorizontalFieldOfView(), 1e-5f);
}

// Both halves enter a spiral volume from a default camera, which starts a blend at weight 0, so
// the blended position is entirely the old camera's. Only with kuSpiralMayForceCut set does being
// outside the cylinder end that blend.
TEST_F(Vand_GameCamera_Test, SpiralVolumeEndsABlendThatLeavesItsCylinderWithACut)
{
	Go(50);
	const Kelvo_Bounding_Box xBox(-100, 100, -100, 100, 0, 9.9f);
	ChunkData_RailCam xRail;
	// The axis runs along y at z = 5. The player at z = 5.5 is 0.5 from it, well inside the radius
	// of 3, so it is the camera and not the player that is outside.
	xRail.m_xCameraRailStart.Set(0, -10, 5);
	xRail.m_xCameraRailEnd.Set(0, 10, 5);
	xRail.m_fRadius = 3.0f;
	AddVolume(540, TYPE_SPIRAL_CAM, 50, &xBox).m_xProperty.m_xRailCam = xRail;
	Go(5.5f); // the blended position is the default camera's, far outside the cylinder
	EXPECT_EQ(ModesSeen({{540, 0.0f}, {999, 1.0f}}), Modes());
	m_axVolumes.clear();
	m_rxCamera.m_xModeList.Reset();
	Go(50);
	Vand_ClientEntity_CameraVolume& rxCutting = AddVolume(541, TYPE_SPIRAL_CAM, 50, &xBox);
	rxCutting.m_xProperty.m_xShared.m_uFlags = S::kuSpiralMayForceCut;
	rxCutting.m_xProperty.m_xRailCam = xRail;
	Go(5.5f);
	// The cut happens within the same frame: the old mode is dropped, the front one gets full
	// weight, and the engine camera already receives its pose.
	EXPECT_EQ(ModesSeen({{541, 1.0f}}), Modes());
	EXPECT_TRUE(Test_Near(Front().m_xCameraPosition, Engine().Position, 0.0f));
	EXPECT_TRUE(Test_Near(Front().m_xCameraOrientation, Engine().Orientation, 0.0f));
}

TEST_F(Vand_GameCamera_Test, CutsceneLeavesTheEngineCameraAndShakesAlone)
{
	Go(5);
	const Kelvo_Vector_3 xFinal = m_rxCamera.m_xFinalPosition;
	m_rxCamera.StartShake(0.06f, 20.0f, 0.5f, xFinal, 10.0f);
	Kelvo_Camera::SetCameraIndex(0);
	// SetPosition acts on the engine camera selected just before. The point (7, 7, 7) is a marker
	// that would be overwritten if the frame placed the camera.
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(7, 7, 7));
	Kelvo_Render::s_bCutsceneHasCameraControl = true;
	Zone(550, 0, 20);
	Go(6, 0.1f);
	EXPECT_EQ(550u, Front().m_uCameraVolumeGuid); // volumes and modes still run
	// The camera sits 6 units from the player, as 3 = 6 * sin 30 degrees and 5.196152 = 6 * cos 30
	// degrees.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, -3, 6 + 5.196152f), Front().m_xCameraPosition, 1e-4f));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(7, 7, 7), Engine().Position, 0.0f));
	EXPECT_TRUE(Test_Near(xFinal, m_rxCamera.m_xFinalPosition, 0.0f));
	// The amplitude is exactly the requested one although 0.1 s went by, so the shake was not
	// updated.
	EXPECT_EQ(0.06f, m_rxCamera.m_axCameraShakes[0].m_fAmplitude);
}

// One volume spans both player positions, so no blend affects the pose. Detaching freezes the
// position only; the orientation is worked out again from the kept position to the player.
TEST_F(Vand_GameCamera_Test, DetachedCameraStaysAndTurnsTowardsTheTarget)
{
	Zone(560, 0, 100);
	Go(5);
	const Kelvo_Vector_3 xStay = m_rxCamera.m_xFinalPosition;
	m_rxPlayer.DetachCamera(true);
	Go(20);
	EXPECT_TRUE(Test_Near(xStay, Engine().Position, 0.0f));
	Kelvo_Matrix_3x3 xLook;
	Kelvo_Maths::OrientationFromDirection(xLook, Kelvo_Vector_3(0, 0, 20) - xStay);
	EXPECT_TRUE(Test_Near(xLook, Engine().Orientation, 1e-5f));
	m_rxPlayer.DetachCamera(false);
	// Attaching again takes effect at the next frame, which puts the engine camera straight back
	// at the front mode's position.
	Go(20);
	EXPECT_TRUE(Test_Near(Front().m_xCameraPosition, Engine().Position, 0.0f));
}

TEST_F(Vand_GameCamera_Test, FlyCameraFollowsTheConsoleVariableAndTakesTheView)
{
	Vand_Player& rxLocal = AddLocalPlayer(1, &m_rxPlayer);
	// The local player has index 1, so a second engine camera is needed to receive this view.
	Kelvo_Camera::SetNumberOfCameras(2);
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	m_rxPlayer.UpdateCamera();
	EXPECT_EQ(1, m_rxCamera.m_iCameraIndex); // the local player's index
	EXPECT_FALSE(m_rxPlayer.m_bNeedToSetCamIdx);
	// Copied before the switch is turned on, because the fly camera starts from the last final
	// position.
	const Kelvo_Vector_3 xLast = m_rxCamera.m_xFinalPosition;
	Vand_ClientEntity_Player::s_bFlyCamera = true;
	rxLocal.m_xControlData.m_xDirection = {0.0f, 1.0f};
	SetFrameTime(0.1f, 0.0f);
	m_rxPlayer.UpdateCamera();
	const Vand_CameraMode* pxFly = m_rxCamera.m_xModeList.GetDebugFlyCam();
	ASSERT_NE(nullptr, pxFly);
	// Full forward input for 0.1 s moves the camera 1.5 units along the view's third column, which
	// is 15 units per second.
	EXPECT_TRUE(Test_Near(xLast + m_rxCamera.m_xFinalOrientation.GetColumn3() * 1.5f, pxFly->m_xCameraPosition, 1e-4f));
	EXPECT_TRUE(Test_Near(pxFly->m_xCameraPosition, Engine(1).Position, 0.0f));
	Vand_ClientEntity_Player::s_bFlyCamera = false;
	// The fly mode is removed by the next update after the switch goes off, not by the switch
	// itself.
	m_rxPlayer.UpdateCamera();
	EXPECT_EQ(nullptr, m_rxCamera.m_xModeList.GetDebugFlyCam());
}

// The fly switches stay exclusive, the fly camera first, then flying with collisions; a character no
// local player owns keeps asking for its camera's screen.
TEST_F(Vand_GameCamera_Test, OneFlySwitchAtATimeAndTheScreenWaitsForAnOwner)
{
	typedef Vand_ClientEntity_Player P;
	const struct
	{
		// The first three are the switches before the update, the last two the player switches
		// expected after it. The camera switch has no such column, as it is expected to keep its
		// value.
		bool m_bCamera, m_bPlayer, m_bWithout;
		bool m_bPlayerAfter, m_bWithoutAfter;
	} axCases[] = {
		{true, true, true, false, false},
		{true, true, false, false, false},
		{false, true, true, true, false},
		{false, false, true, false, true},
		{false, false, false, false, false},
	};
	for (const auto& rx : axCases)
	{
		P::s_bFlyCamera = rx.m_bCamera;
		P::s_bFlyPlayer = rx.m_bPlayer;
		P::s_bFlyPlayerWithoutCollisions = rx.m_bWithout;
		m_rxPlayer.UpdateCamera();
		EXPECT_EQ(P::s_bFlyCamera, rx.m_bCamera);
		EXPECT_EQ(P::s_bFlyPlayer, rx.m_bPlayerAfter) << rx.m_bCamera << rx.m_bPlayer << rx.m_bWithout;
		EXPECT_EQ(P::s_bFlyPlayerWithoutCollisions, rx.m_bWithoutAfter) << rx.m_bCamera << rx.m_bPlayer << rx.m_bWithout;
		// The fly mode exists exactly while the camera switch is on, so it must also disappear
		// when the third row follows the second.
		EXPECT_EQ(m_rxCamera.m_xModeList.GetDebugFlyCam() != nullptr, rx.m_bCamera);
	}
	m_rxPlayer.m_uOwnerGUID = 999;
	m_rxPlayer.m_bNeedToSetCamIdx = true;
	m_rxPlayer.UpdateCamera();
	// A second update shows that the request stays pending while no owner is found, rather than
	// being dropped after one attempt.
	m_rxPlayer.UpdateCamera();
	EXPECT_TRUE(m_rxPlayer.m_bNeedToSetCamIdx);
}

// Outside every volume the default follow camera is in front: not a fixed camera; inside a
// fixed-angle volume it is.
TEST_F(Vand_GameCamera_Test, IsInFixedCameraWhileAVolumesModeIsInFront)
{
	Zone(901, 10, 30);
	Go(0);
	EXPECT_FALSE(m_rxPlayer.IsInFixedCamera());
	Go(20);
	// The volume's mode is in front from its first frame, while its weight is still 0, so the
	// answer follows the front mode and not the progress of the blend.
	EXPECT_TRUE(m_rxPlayer.IsInFixedCamera());
}

TEST_F(Vand_GameCamera_Test, SplitScreenViewsTakeTheirHalfOfTheScreen)
{
	struct Case
	{
		u32 uPlayers;
		VAND_GAMETYPES eType;
		s32 iIndex;
		f32 fWidth, fXOffset, fAspect;
	};
	// Two local players normally get half the width each, the second starting at 0.5. The two
	// WIIMOMENT types listed here keep the full screen even with two players.
	const Case axCases[] = {
		{1, VAND_GAMETYPE_NORMAL, 0, 1.0f, 0.0f, 1.0f},
		{2, VAND_GAMETYPE_NORMAL, 0, 0.5f, 0.0f, 0.5f},
		{2, VAND_GAMETYPE_NORMAL, 1, 0.5f, 0.5f, 0.5f},
		{2, VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, 0, 1.0f, 0.0f, 1.0f},
		{2, VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 0, 1.0f, 0.0f, 1.0f},
		{2, VAND_GAMETYPE_FREEFORALL, 1, 0.5f, 0.5f, 0.5f},
	};
	for (const Case& rxCase : axCases)
	{
		Vand_Settings::s_uNumberOfLocalPlayers = rxCase.uPlayers;
		Vand_Settings::s_eGameType = rxCase.eType;
		m_rxCamera.m_iCameraIndex = rxCase.iIndex;
		m_rxCamera.SetCamera(Kelvo_Vector_3(1, 2, 3), Kelvo_Maths::IdentityMatrix3x3, 1.0f, true);
		const Kelvo_CameraData& rxEngine = Engine(u32(rxCase.iIndex));
		// SetCamera selects the engine camera of its own index and leaves it selected.
		EXPECT_EQ(u32(rxCase.iIndex), Kelvo_Camera::s_uCameraIndex);
		EXPECT_EQ(rxCase.fWidth, rxEngine.ViewingArea.Width) << rxCase.uPlayers << " " << rxCase.eType;
		EXPECT_EQ(1.0f, rxEngine.ViewingArea.Height);
		EXPECT_EQ(rxCase.fXOffset, rxEngine.ViewingArea.XOffset);
		EXPECT_EQ(0.0f, rxEngine.ViewingArea.YOffset);
		// The aspect scales with the width: a full view gives 4/3 and a half view 0.5 * 4/3 = 2/3.
		EXPECT_FLOAT_EQ(rxCase.fAspect * 4.0f / 3.0f, rxEngine.XOverYAspectRatio) << rxCase.uPlayers << " " << rxCase.eType;
		EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 2, 3), rxEngine.Position, 0.0f));
	}
}

TEST_F(Vand_GameCamera_Test, FieldOfViewChangesWithinHalfADegreeAreNotPassedOnUnlessForced)
{
	struct Case
	{
		f32 fFOV;
		bool bForce;
		f32 fEngine;
	};
	// The rows depend on their order, as each is compared with the value the engine holds. Half a
	// degree is about 0.00873 radians: 1.008 and 0.992 each differ from 1.0 by 0.008 and are held
	// back, while 1.0095 passes. 0.992 also shows that the last request is not the reference,
	// since it is 0.016 away from 1.008. Forcing passes on 1.01, only 0.0005 from 1.0095.
	const Case axCases[] = {
		{1.0f, false, 1.0f},   {1.008f, false, 1.0f}, {0.992f, false, 1.0f}, {1.0095f, false, 1.0095f},
		{1.01f, true, 1.01f},  {1.0f, false, 1.0f},	  {1.0f, true, 1.0f},
	};
	for (const Case& rxCase : axCases)
	{
		m_rxCamera.SetCamera(Kelvo_Vector_3(0, 0, 0), Kelvo_Maths::IdentityMatrix3x3, rxCase.fFOV, rxCase.bForce);
		EXPECT_NEAR(rxCase.fEngine, Kelvo_Camera::GetHorizontalFieldOfView(), 1e-6f) << rxCase.fFOV;
	}
}

TEST_F(Vand_GameCamera_Test, ShakesTurnACopyOfTheViewInSlotOrder)
{
	Kelvo_Matrix_3x3 xView;
	Kelvo_Euler_3(0.1f, 0.4f, 0.0f).ToMatrix(xView);
	Kelvo_Timers::s_fLocalScaledTime = 3.0f;
	m_rxCamera.StartShake(0.06f, 20.0f, 0.0f, Kelvo_Vector_3(0, 0, 0), 10.0f);
	m_rxCamera.StartShake(0.05f, 15.0f, 0.0f, Kelvo_Vector_3(0, 0, 1), 10.0f);
	// The clock then stands still, so updating copies of the shakes below reaches the same state
	// as the camera's own shakes.
	Kelvo_Timers::s_fLocalScaledTime = 3.2f;
	m_rxCamera.SetCamera(Kelvo_Vector_3(0, 0, 0), xView, 1.0f, false);
	Vand_CameraShake axShakes[2] = {m_rxCamera.m_axCameraShakes[0], m_rxCamera.m_axCameraShakes[1]};
	Kelvo_Matrix_3x3 xExpected = xView;
	const Kelvo_Vector_3 xAt(0, 0, 0);
	// Slot order matters because rotations do not commute: turning by the second shake first would
	// give a different view.
	for (Vand_CameraShake& rxShake : axShakes)
	{
		rxShake.Update(&xAt);
		rxShake.Apply(&xExpected);
	}
	EXPECT_TRUE(Test_Near(xExpected, Engine().Orientation));
	EXPECT_FALSE(Test_Near(xView, Engine().Orientation, 1e-4f));
	EXPECT_TRUE(Test_Near(xView, m_rxCamera.m_xFinalOrientation, 0.0f)); // the unshaken view is kept
	EXPECT_TRUE(Test_Near(xAt, Engine().Position, 0.0f)); // shakes never move the camera
}

// The camera has not been updated, so it is at the origin and the source is exactly 5 away. The
// distance must be strictly less than the range, so 5.0 is refused and 5.01 accepted; a range of 0
// refuses even a source at the camera itself.
TEST_F(Vand_GameCamera_Test, ShakesStartInAFreeSlotWhenTheSourceIsInRange)
{
	Vand_ClientEntity_PhysicalObject xSource(4000);
	xSource.TeleportTo(Kelvo_Vector_3(0, 0, 5), Kelvo_Maths::IdentityMatrix3x3);
	m_rxCamera.StartShake(0.05f, 15.0f, 0.5f, 999u, 30.0f);  // no source
	m_rxCamera.StartShake(0.05f, 15.0f, 0.5f, 4001u, 30.0f); // no such entity
	m_rxCamera.StartShake(0.05f, 15.0f, 0.5f, 4000u, 5.0f);	 // exactly the range away: not less
	m_rxCamera.StartShake(0.05f, 15.0f, 0.5f, Kelvo_Vector_3(0, 0, 0), 0.0f);
	for (const Vand_CameraShake& rxShake : m_rxCamera.m_axCameraShakes)
		EXPECT_FALSE(rxShake.IsActive());
	m_rxCamera.StartShake(0.05f, 15.0f, 0.5f, 4000u, 5.01f);
	EXPECT_EQ(4000u, m_rxCamera.m_axCameraShakes[0].m_uSourceGuid);
	// Slot 0 is taken, so the first three requests fill slots 1 to 3 with 0.07, 0.071 and 0.072.
	// The fourth, 0.073, finds no free slot.
	for (int i = 0; i < 4; ++i)
		m_rxCamera.StartShake(0.07f + 0.001f * f32(i), 15.0f, 0.5f, Kelvo_Vector_3(0, 0, 1), 30.0f);
	EXPECT_EQ(0.05f, m_rxCamera.m_axCameraShakes[0].m_fInitialAmplitude); // running shakes are not replaced
	EXPECT_EQ(0.072f, m_rxCamera.m_axCameraShakes[3].m_fInitialAmplitude); // the fifth request is dropped
	for (const Vand_CameraShake& rxShake : m_rxCamera.m_axCameraShakes)
		EXPECT_TRUE(rxShake.IsActive());
}

TEST_F(Vand_GameCamera_Test, ShakeForAllPlayersAsksEachCamera)
{
	Vand_ClientEntity_Player& rxFar = AddPlayer(2001, Kelvo_Vector_3(0, 0, 100));
	Go(5);
	// Both cameras need a frame first. Until then a camera's final position is the origin, only 5
	// from the shake's source, and the far camera would wrongly count as in range.
	Frame(rxFar);
	Vand_ClientEntity_Player::StartShakeForAllPlayers(0.05f, 15.0f, 0.5f, Kelvo_Vector_3(0, 0, 5), 20.0f);
	EXPECT_TRUE(m_rxCamera.m_axCameraShakes[0].IsActive());
	EXPECT_FALSE(CameraOf(rxFar).m_axCameraShakes[0].IsActive());
	Vand_ClientEntity_Player::StartShakeForAllPlayers(0.05f, 15.0f, 0.5f, 2001u, 1000.0f);
	// The near camera's slot 0 still holds the first shake, so this one goes to slot 1. The far
	// camera refused the first and uses slot 0.
	EXPECT_EQ(2001u, m_rxCamera.m_axCameraShakes[1].m_uSourceGuid);
	EXPECT_EQ(2001u, CameraOf(rxFar).m_axCameraShakes[0].m_uSourceGuid);
}

// The angles are passed as x, then y. The call is ignored when a volume's mode is in front, even
// if a default camera is still blending out behind it.
TEST_F(Vand_GameCamera_Test, DefaultCameraOrientIsSetOnlyOnAFrontDefaultCamera)
{
	Go(50);
	m_rxCamera.SetDefaultCameraOrient(0.0f, 2.5f);
	const auto& rxDefault = static_cast<const Vand_CameraMode_Default&>(Front());
	EXPECT_EQ(2.5f, rxDefault.m_fLookOrientY);
	EXPECT_EQ(0.0f, rxDefault.m_fLookOrientX);
	Zone(570, 0, 9.9f);
	Go(5);
	EXPECT_FALSE(m_rxCamera.IsDefaultCameraActive());
	m_rxCamera.SetDefaultCameraOrient(0.3f, 1.0f);
	// The default camera is now at index 1 and keeps the 2.5 set earlier instead of taking 1.0.
	EXPECT_EQ(2.5f, static_cast<const Vand_CameraMode_Default&>(*m_rxCamera.m_xModeList.m_apxMode[1]).m_fLookOrientY);
	Kelvo_Euler_3 xExpected;
	xExpected.FromMatrix(Front().GetLookOrientation());
	// With a volume's mode in front, the look angles are taken from that mode's look orientation.
	EXPECT_TRUE(Test_Near(xExpected, m_rxCamera.GetCameraLookOrient(), 0.0f));
}
} // namespace
