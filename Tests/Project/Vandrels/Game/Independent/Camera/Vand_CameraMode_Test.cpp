// The camera modes' base: the factory by camera type, each class's copy of the volume's settings,
// the virtual answers with and without the volume's flags, the target's resolution with its
// fallbacks, and the debug fly camera.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_DebugFlyCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_FixedAngle.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_SpiralCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_StaticCam.h"
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"

namespace
{
typedef ChunkData_Shared S;

// A renderable that is neither a player nor a physical object.
class Scenery : public Kelvo_Entity_Renderable
{
public:
	explicit Scenery(u32 uGuid) : Kelvo_Entity_Renderable(uGuid) {}
	void Render() override {}
};

class Vand_CameraMode_Test : public Vand_CameraTest
{
protected:
	// The own player stands at (1, 0, 2) and not at the origin, so a target that falls back to it
	// can be told from a position that was left at zero.
	Vand_CameraMode_Test() : m_rxPlayer(AddPlayer(kuPlayerGuid, Kelvo_Vector_3(1, 0, 2))), m_rxCamera(CameraOf(m_rxPlayer)) {}

	// Takes over the raw pointer that Create hands out, so the mode is deleted with the returned
	// pointer. For a type the factory does not know the result is empty and must not be
	// dereferenced.
	std::unique_ptr<Vand_CameraMode> Make(const Vand_CameraVolumeData& rxData, u32 uGuid = 77)
	{
		return std::unique_ptr<Vand_CameraMode>(Vand_CameraMode::Create(m_rxCamera, rxData, uGuid));
	}
	// Everything but the type and the flags keeps its default, so a volume made here has target
	// 999 until the test sets another.
	static Vand_CameraVolumeData Data(s32 iType, u32 uFlags = 0)
	{
		Vand_CameraVolumeData xData;
		xData.m_xShared.m_iType = iType;
		xData.m_xShared.m_uFlags = uFlags;
		return xData;
	}

	// Members are initialised in the order they are declared: the player has to stay above the
	// camera, which is taken from it.
	Vand_ClientEntity_Player& m_rxPlayer;
	Vand_GameCamera& m_rxCamera;
};

TEST_F(Vand_CameraMode_Test, VolumeDataDefaultsAndInterpolationList)
{
	Vand_CameraVolumeData xData;
	EXPECT_EQ(TYPE_FIXED_ANGLE, xData.m_xShared.m_iType);
	EXPECT_EQ(0u, xData.m_xShared.m_uFlags);
	EXPECT_EQ(1.0f, xData.m_xShared.m_fTimeToReset);
	EXPECT_EQ(1.0471976f, xData.m_xShared.m_fFOV);
	EXPECT_EQ(999u, xData.m_xShared.m_uTarget);
	EXPECT_EQ(0.0f, xData.m_xShared.m_fLookAtOffset);
	EXPECT_EQ(0, xData.m_xShared.m_iNumInterpolateFrom);
	EXPECT_EQ(0.0f, xData.m_xFixedAngle.m_fRotation);
	EXPECT_EQ(0.5235988f, xData.m_xFixedAngle.m_fElevation);
	EXPECT_EQ(6.0f, xData.m_xFixedAngle.m_fDistance);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 0), xData.m_xStaticCam.m_xPosition, 0.0f));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 0), xData.m_xRailCam.m_xPlayerRailEnd, 0.0f));
	EXPECT_EQ(2.0f, xData.m_xRailCam.m_fSpiralTargetOffset);
	EXPECT_EQ(0.0f, xData.m_xRailCam.m_fRadius);
	for (u32 uGuid : xData.m_auInterpolateFromGuid)
		EXPECT_EQ(999u, uGuid);

	struct Case
	{
		s32 iCount;
		u32 uFrom;
		bool bBlend;
	};
	// Entries 5, 6, 7, 8; a count beyond 4 reads four entries, a negative one none.
	const Case axCases[] = {{0, 0xFFFFFFFF, false}, {4, 0xFFFFFFFF, false}, {0, 999, true}, {-3, 999, true},
							{0, 5, false},			{2, 6, true},			{2, 7, false},	{4, 8, true},
							{9, 8, true},			{-1, 5, false}};
	for (const Case& rxCase : axCases)
	{
		// The list holds neither 999 nor 0xFFFFFFFF, so the answers for those two cannot come from
		// a match: 999 blends even with a count of 0 or -3, and 0xFFFFFFFF does not even with all
		// four entries read. For the rest the count decides: with 2, only 5 and 6 are read, so 6
		// blends and 7 does not.
		const u32 auList[] = {5, 6, 7, 8};
		for (u32 i = 0; i < 4; ++i)
			xData.m_auInterpolateFromGuid[i] = auList[i];
		xData.m_xShared.m_iNumInterpolateFrom = rxCase.iCount;
		EXPECT_EQ(rxCase.bBlend, xData.ShouldInterpolateFrom(rxCase.uFrom)) << rxCase.iCount << " " << rxCase.uFrom;
	}
}

TEST_F(Vand_CameraMode_Test, CreateBuildsTheModeOfTheTypeWithTheVolumesSettings)
{
	// This list and the loop below both hold only while NUM_CAMERA_TYPES is at most 8. A further
	// type that makes 8 valid has to be taken out of this list.
	for (s32 iType : {-1, 8, 9, 1000})
		EXPECT_EQ(nullptr, Make(Data(iType))) << iType;
	for (s32 iType = 0; iType < NUM_CAMERA_TYPES; ++iType)
	{
		// The flag is needed for the 0.5 to show: without it GetFOV does not answer with the
		// volume's value.
		Vand_CameraVolumeData xData = Data(iType, S::kuOwnFOV);
		xData.m_xShared.m_fFOV = 0.5f;
		// Each type gets its own GUID, 400 for type 0, 401 for type 1 and so on, so a mode that
		// kept a fixed or an earlier GUID would be found out.
		const auto pxMode = Make(xData, 400 + u32(iType));
		ASSERT_NE(nullptr, pxMode) << iType;
		EXPECT_EQ(iType, pxMode->GetType());
		EXPECT_EQ(400u + u32(iType), pxMode->m_uCameraVolumeGuid);
		EXPECT_EQ(1.0f, pxMode->m_fInterpolationWeight);
		EXPECT_EQ(0.5f, pxMode->GetFOV()) << iType; // the default and glide cameras' own settings replaced
	}
	Vand_CameraVolumeData xData = Data(TYPE_CHAT_CAM);
	xData.m_xFixedAngle = {1.0f, 2.0f, 3.0f};
	xData.m_xStaticCam.m_xPosition.Set(4, 5, 6);
	xData.m_xRailCam.m_fRadius = 7.0f;
	const auto pxChat = Make(xData);
	// The static_cast checks nothing at run time. It is valid only as long as the chat camera's
	// class derives from the fixed-angle one; the casts below depend in the same way on the type
	// set just before them.
	EXPECT_EQ(3.0f, static_cast<Vand_CameraMode_FixedAngle&>(*pxChat).m_xFixedAngle.m_fDistance);
	// Only the type changes from here on: the position and the radius filled in above are still in
	// the data when the static and the spiral modes are made.
	xData.m_xShared.m_iType = TYPE_STATIC_CAM;
	const auto pxStatic = Make(xData);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(4, 5, 6), static_cast<Vand_CameraMode_StaticCam&>(*pxStatic).m_xStaticCam.m_xPosition));
	xData.m_xShared.m_iType = TYPE_SPIRAL_CAM;
	const auto pxSpiral = Make(xData);
	const auto& rxSpiral = static_cast<Vand_CameraMode_SpiralCam&>(*pxSpiral);
	EXPECT_EQ(7.0f, rxSpiral.m_xRailCam.m_fRadius);
	// Read before any update has run, so this is the state the constructor leaves.
	EXPECT_TRUE(Test_Near(Kelvo_Maths::IdentityMatrix3x3, rxSpiral.GetLookOrientation(), 0.0f));
	// A volume changed later touches only the next mode made for it.
	xData.m_xRailCam.m_fRadius = 1.0f;
	EXPECT_EQ(7.0f, rxSpiral.m_xRailCam.m_fRadius);
}

TEST_F(Vand_CameraMode_Test, VirtualAnswersFollowTheVolumeFlags)
{
	// Built directly, since the factory does not make it: its type is the first value past the
	// factory's range. It has no volume, hence the GUID 999.
	Vand_CameraMode_DebugFlyCam xFly(m_rxCamera);
	EXPECT_EQ(NUM_CAMERA_TYPES, xFly.GetType());
	EXPECT_EQ(kuPlayerGuid, xFly.GetTarget());
	EXPECT_FALSE(xFly.IsEnabledOverrideLookAtOffset());
	EXPECT_EQ(0.0f, xFly.GetLookAtOffset());
	EXPECT_EQ(1.3089981f, xFly.GetFOV());
	EXPECT_EQ(999u, xFly.m_uCameraVolumeGuid);
	// The addresses are compared, not the values: the answer is a reference to the mode's own
	// orientation and so follows every later turn.
	EXPECT_EQ(&xFly.m_xCameraOrientation, &xFly.GetLookOrientation());
	EXPECT_FALSE(xFly.IsCutForced(Kelvo_Vector_3(100, 0, 0)));

	Vand_CameraVolumeData xData = Data(TYPE_FIXED_ANGLE);
	xData.m_xShared.m_fFOV = 0.7f;
	xData.m_xShared.m_uTarget = 5555;
	xData.m_xShared.m_fLookAtOffset = 1.0f;
	// The volume's values are filled in but no flag is set, so the answers are the same as the fly
	// camera's above. The same data with the three flags then gives 0.7, 5555 and 1.0.
	const auto pxPlain = Make(xData);
	EXPECT_EQ(1.3089981f, pxPlain->GetFOV());
	EXPECT_EQ(kuPlayerGuid, pxPlain->GetTarget());
	EXPECT_EQ(0.0f, pxPlain->GetLookAtOffset());
	xData.m_xShared.m_uFlags = S::kuOwnFOV | S::kuOwnTarget | S::kuRaiseLookAt;
	const auto pxFlagged = Make(xData);
	EXPECT_EQ(0.7f, pxFlagged->GetFOV());
	EXPECT_EQ(5555u, pxFlagged->GetTarget());
	EXPECT_TRUE(pxFlagged->IsEnabledOverrideLookAtOffset());
	EXPECT_EQ(1.0f, pxFlagged->GetLookAtOffset());
}

TEST_F(Vand_CameraMode_Test, TargetIsAPlayerThenAPhysicalObjectThenARenderableElseTheOwnPlayer)
{
	Vand_ClientEntity_Player& rxOther = AddPlayer(3000, Kelvo_Vector_3(0, 0, 9), 1.0f);
	Vand_ClientEntity_PhysicalObject xCrate(3001);
	Kelvo_Matrix_3x3 xTurned;
	Kelvo_Euler_3(0.0f, 0.5f, 0.0f).ToMatrix(xTurned);
	xCrate.TeleportTo(Kelvo_Vector_3(5, -1, 0), xTurned);
	Scenery xTree(3002);
	xTree.TeleportTo(Kelvo_Vector_3(-5, -2, 0), Kelvo_Maths::IdentityMatrix3x3);
	Vand_ClientEntity_PhysicalObject xGone(3003);
	xGone.TeleportTo(Kelvo_Vector_3(9, 9, 9), Kelvo_Maths::IdentityMatrix3x3);
	// The object still exists at (9, 9, 9) but is marked. A mode that went on following it would
	// report that position in place of the own player's.
	xGone.SetAsDestroyed();

	struct Case
	{
		u32 uTarget;
		u32 uFlags;
		Kelvo_Vector_3 xPosition;
		// True where the target is an entity but not a player: the mode's target offset is then
		// set to zero. For players, the fallback to the own one included, it is kept.
		bool bOffsetCleared;
	};
	// Up is negative y, so raising the look-at point by 1.0 takes the crate's y from -1 to -2.
	const Case axCases[] = {
		{3000, S::kuOwnTarget, {0, 0, 9}, false},
		{3000, S::kuOwnTarget | S::kuRaiseLookAt, {0, -1, 9}, false}, // raised by 1.0
		{3001, S::kuOwnTarget, {5, -1, 0}, true},
		{3001, S::kuOwnTarget | S::kuRaiseLookAt, {5, -2, 0}, true},
		{3002, S::kuOwnTarget, {-5, -2, 0}, true},
		{3003, S::kuOwnTarget, {1, 0, 2}, false}, // marked destroyed: the own player
		{9999, S::kuOwnTarget, {1, 0, 2}, false}, // no such entity
		{999, S::kuOwnTarget, {1, 0, 2}, false},
		{3001, 0, {1, 0, 2}, false}, // without flag 0x04 the volume's target is not read
		{3000, S::kuRaiseLookAt, {1, -1, 2}, false},
	};
	for (const Case& rxCase : axCases)
	{
		Vand_CameraVolumeData xData = Data(TYPE_FIXED_ANGLE, rxCase.uFlags);
		xData.m_xShared.m_uTarget = rxCase.uTarget;
		xData.m_xShared.m_fLookAtOffset = 1.0f;
		const auto pxMode = Make(xData);
		// The -3 only serves to show whether the offset was cleared. It does not enter the target
		// position: player 3000 is still reported at y 0.
		pxMode->m_xTargetOffset.Set(0, -3, 0);
		pxMode->UpdateTargetPosOrient();
		EXPECT_TRUE(Test_Near(rxCase.xPosition, pxMode->m_xTargetPosition)) << rxCase.uTarget << " " << rxCase.uFlags;
		EXPECT_EQ(rxCase.bOffsetCleared ? 0.0f : -3.0f, pxMode->m_xTargetOffset.y) << rxCase.uTarget;
	}
	// Data is static, so the lambda can call it without capturing the fixture. The volume data is
	// a temporary that is gone after this statement, so the mode must hold its own copy of the
	// settings when it resolves the target.
	const auto pxObject = Make([] {
		Vand_CameraVolumeData xData = Data(TYPE_FIXED_ANGLE, S::kuOwnTarget);
		xData.m_xShared.m_uTarget = 3001;
		return xData;
	}());
	pxObject->UpdateTargetPosOrient();
	EXPECT_TRUE(Test_Near(xTurned, pxObject->m_xTargetOrientation));
	const auto pxOther = Make([] {
		Vand_CameraVolumeData xData = Data(TYPE_FIXED_ANGLE, S::kuOwnTarget);
		xData.m_xShared.m_uTarget = 3000;
		return xData;
	}());
	// The other player faces heading 1.0 and the own one 0, so falling back to the own player
	// would give a different orientation here.
	pxOther->UpdateTargetPosOrient();
	EXPECT_TRUE(Test_Near(rxOther.GetPlayerOrientation(), pxOther->m_xTargetOrientation));
}

TEST_F(Vand_CameraMode_Test, AimingAtItsOwnPositionGivesTheIdentity)
{
	Vand_CameraVolumeData xData = Data(TYPE_FIXED_ANGLE);
	// With distance 0 the camera sits exactly on its target, and there is no direction left to aim
	// along.
	xData.m_xFixedAngle.m_fDistance = 0.0f;
	const auto pxMode = Make(xData);
	// Zeroed first, so that the identity checked below has to be written by the update and cannot
	// be left over from the constructor.
	pxMode->m_xCameraOrientation = Kelvo_Matrix_3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
	pxMode->UpdateTargetPosOrient();
	pxMode->Update();
	EXPECT_TRUE(Test_Near(Kelvo_Maths::IdentityMatrix3x3, pxMode->m_xCameraOrientation, 0.0f));
}

class Vand_CameraMode_DebugFlyCam_Test : public Vand_CameraMode_Test
{
protected:
	// The game camera's last pose: at (0, -2, 0), turned to heading 0.5 and pitch 0.2.
	void SetLastPose()
	{
		m_rxCamera.m_xFinalPosition.Set(0, -2, 0);
		Kelvo_Euler_3(0.2f, 0.5f, 0.0f).ToMatrix(m_rxCamera.m_xFinalOrientation);
	}
};

TEST_F(Vand_CameraMode_DebugFlyCam_Test, StartsAtTheLastViewAndMovesByTheFramesInput)
{
	// The fly camera's input comes from the local player that owns the entity. Without one it does
	// not move, as the last test shows.
	Vand_Player& rxLocal = AddLocalPlayer(0, &m_rxPlayer);
	SetLastPose();
	// The constructor reads the game camera's last pose, so SetLastPose has to come before it.
	Vand_CameraMode_DebugFlyCam xFly(m_rxCamera);
	EXPECT_TRUE(Test_Near(m_rxCamera.m_xFinalPosition, xFly.m_xCameraPosition, 0.0f));
	EXPECT_TRUE(Test_Near(m_rxCamera.m_xFinalOrientation, xFly.m_xCameraOrientation, 0.0f));

	// One second of (0, 1) at 15 m/s, with the game paused: 15 m along the view.
	rxLocal.m_xControlData.m_xDirection = {0.0f, 1.0f};
	SetFrameTime(1.0f, 0.0f);
	xFly.Update();
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, -2, 0) + m_rxCamera.m_xFinalOrientation.GetColumn3() * 15.0f,
						  xFly.m_xCameraPosition, 1e-4f));
	// A quarter second sideways at 4 m/s.
	Vand_ClientEntity_Player::s_fFlySpeed = 4.0f;
	rxLocal.m_xControlData.m_xDirection = {1.0f, 0.0f};
	const Kelvo_Vector_3 xBefore = xFly.m_xCameraPosition;
	SetFrameTime(0.25f);
	xFly.Update();
	// A quarter second at 4 m/s is exactly 1 m, so the expected step is the unit right vector
	// itself, with no factor.
	EXPECT_TRUE(Test_Near(xBefore + xFly.m_xCameraOrientation.GetColumn1(), xFly.m_xCameraPosition, 1e-4f));
}

TEST_F(Vand_CameraMode_DebugFlyCam_Test, LookInputTurnsItWithinThePitchLimit)
{
	Vand_Player& rxLocal = AddLocalPlayer(0, &m_rxPlayer);
	SetLastPose();
	Vand_CameraMode_DebugFlyCam xFly(m_rxCamera);
	Kelvo_Euler_3 xAngles;
	// Half a second of heading input: pi / 2 a second turns it by pi / 4; the vertical value looks down.
	rxLocal.m_xControlData.m_fLookHorizontal = 1.0f;
	rxLocal.m_xControlData.m_fLookVertical = 0.2f;
	SetFrameTime(0.5f);
	xFly.Update();
	xAngles.FromMatrix(xFly.m_xCameraOrientation);
	// Full input turns the heading by pi a second: 0.5 + pi * 0.5 = 2.0708, still below pi, so the
	// angle read back has not wrapped.
	EXPECT_NEAR(0.5f + 3.14159265f * 0.5f, xAngles.y, 1e-5f);
	// Pitch changes at half that rate and against the input's sign: 0.2 - 0.5 * 1.5708 * 0.2 =
	// 0.0429.
	EXPECT_NEAR(0.2f - 0.5f * 1.5707963f * 0.2f, xAngles.x, 1e-5f);
	for (f32 fLook : {1.0f, -1.0f})
	{
		rxLocal.m_xControlData.m_fLookHorizontal = 0.0f;
		rxLocal.m_xControlData.m_fLookVertical = fLook;
		// The limit is 1.2566, or 0.4 pi. At pi / 2 a second one step takes the pitch from 0.0429
		// past -1.2566, while the way back up to +1.2566 is 2.513 and needs two, so four steps
		// reach the limit in both directions.
		for (int i = 0; i < 4; ++i)
		{
			SetFrameTime(1.0f);
			xFly.Update();
		}
		xAngles.FromMatrix(xFly.m_xCameraOrientation);
		EXPECT_NEAR(-fLook * 1.2566371f, xAngles.x, 1e-5f);
	}
}

TEST_F(Vand_CameraMode_DebugFlyCam_Test, WithoutControlDataItStaysAndDoesNotTurn)
{
	// No local player is added here, so nobody owns the entity. The zero tolerance below asks for
	// the pose to be left untouched, not merely rebuilt closely.
	SetLastPose();
	Vand_CameraMode_DebugFlyCam xFly(m_rxCamera);
	SetFrameTime(1.0f);
	xFly.Update();
	EXPECT_TRUE(Test_Near(m_rxCamera.m_xFinalPosition, xFly.m_xCameraPosition, 0.0f));
	EXPECT_TRUE(Test_Near(m_rxCamera.m_xFinalOrientation, xFly.m_xCameraOrientation, 0.0f));
}
} // namespace
