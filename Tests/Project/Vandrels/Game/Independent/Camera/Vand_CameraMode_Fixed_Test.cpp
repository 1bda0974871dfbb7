// The cameras placed by their volume: fixed angle, chat and hand power (an angle and distance from the
// target in the world's, the target's or the target's heading's frame), static, rail with its soft
// sideways limit, and spiral with its look orientation and forced cut.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_FixedAngle.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_RailCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_SpiralCam.h"
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"

namespace
{
typedef ChunkData_Shared S;

class Vand_CameraMode_Fixed_Test : public Vand_CameraTest
{
protected:
	Vand_CameraMode_Fixed_Test() : m_rxPlayer(AddPlayer()), m_rxCamera(CameraOf(m_rxPlayer)) {}

	// The mode of the data, framing a target at the position with the orientation.
	std::unique_ptr<Vand_CameraMode> Run(const Vand_CameraVolumeData& rxData, const Kelvo_Vector_3& xTarget,
										 const Kelvo_Matrix_3x3& xTargetOrientation = Kelvo_Maths::IdentityMatrix3x3)
	{
		std::unique_ptr<Vand_CameraMode> pxMode(Vand_CameraMode::Create(m_rxCamera, rxData, 600));
		Step(*pxMode, xTarget, xTargetOrientation);
		return pxMode;
	}
	static void Step(Vand_CameraMode& rxMode, const Kelvo_Vector_3& xTarget,
					 const Kelvo_Matrix_3x3& xTargetOrientation = Kelvo_Maths::IdentityMatrix3x3)
	{
		rxMode.m_xTargetPosition = xTarget;
		rxMode.m_xTargetOrientation = xTargetOrientation;
		rxMode.Update();
	}
	static Vand_CameraVolumeData FixedAngle(s32 iType, f32 fRotation, f32 fElevation, f32 fDistance)
	{
		Vand_CameraVolumeData xData;
		xData.m_xShared.m_iType = iType;
		xData.m_xFixedAngle = {fRotation, fElevation, fDistance};
		return xData;
	}
	static Vand_CameraVolumeData Rail(s32 iType, const Kelvo_Vector_3& A, const Kelvo_Vector_3& B, f32 fRadius,
									  u32 uFlags = 0)
	{
		Vand_CameraVolumeData xData;
		xData.m_xShared.m_iType = iType;
		xData.m_xShared.m_uFlags = uFlags;
		xData.m_xRailCam.m_xCameraRailStart = A;
		xData.m_xRailCam.m_xCameraRailEnd = B;
		xData.m_xRailCam.m_fRadius = fRadius;
		return xData;
	}
	// Looks from the camera at the point.
	static ::testing::AssertionResult LooksAt(const Vand_CameraMode& rxMode, const Kelvo_Vector_3& xPoint)
	{
		Kelvo_Vector_3 d = xPoint - rxMode.m_xCameraPosition;
		d.Normalise();
		return Test_Near(d, rxMode.m_xCameraOrientation.GetColumn3(), 1e-5f);
	}
	static Kelvo_Matrix_3x3 Turned(f32 fPitch, f32 fHeading)
	{
		Kelvo_Matrix_3x3 m;
		Kelvo_Euler_3(fPitch, fHeading, 0.0f).ToMatrix(m);
		return m;
	}

	Vand_ClientEntity_Player& m_rxPlayer;
	Vand_GameCamera& m_rxCamera;
};

TEST_F(Vand_CameraMode_Fixed_Test, FixedAngleStandsAtItsAngleInTheWorldFrame)
{
	struct Case
	{
		f32 fRotation, fElevation, fDistance;
		Kelvo_Vector_3 xOffset;
	};
	const Case axCases[] = {
		{0.0f, 0.5235988f, 6.0f, {0.0f, -3.0f, 5.196152f}}, // 30 degrees above, behind along +Z
		{1.5707964f, 0.0f, 6.0f, {6.0f, 0.0f, 0.0f}},		// level, along +X
		{0.0f, -0.5235988f, 2.0f, {0.0f, 1.0f, 1.7320508f}},
	};
	for (const Case& rxCase : axCases)
	{
		for (const Kelvo_Matrix_3x3& xTurn : {Kelvo_Maths::IdentityMatrix3x3, Turned(0.3f, 2.0f)})
		{
			const auto pxMode = Run(FixedAngle(TYPE_FIXED_ANGLE, rxCase.fRotation, rxCase.fElevation, rxCase.fDistance),
									Kelvo_Vector_3(1, 2, 3), xTurn);
			EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 2, 3) + rxCase.xOffset, pxMode->m_xCameraPosition, 1e-5f));
			EXPECT_TRUE(LooksAt(*pxMode, Kelvo_Vector_3(1, 2, 3)));
			EXPECT_NEAR(0.0f, pxMode->m_xCameraOrientation.e21, 1e-6f); // no roll
		}
	}
	// The target offset moves the look-at point only.
	auto pxMode = Run(FixedAngle(TYPE_FIXED_ANGLE, 0.0f, 0.0f, 4.0f), Kelvo_Vector_3(0, 0, 0));
	pxMode->m_xTargetOffset.Set(0, -4, 0);
	Step(*pxMode, Kelvo_Vector_3(0, 0, 0));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 4), pxMode->m_xCameraPosition));
	EXPECT_TRUE(LooksAt(*pxMode, Kelvo_Vector_3(0, -4, 0)));
	// On the target with no offset: the identity.
	pxMode = Run(FixedAngle(TYPE_FIXED_ANGLE, 0.0f, 0.3f, 0.0f), Kelvo_Vector_3(1, 1, 1));
	EXPECT_TRUE(Test_Near(Kelvo_Maths::IdentityMatrix3x3, pxMode->m_xCameraOrientation, 0.0f));
}

TEST_F(Vand_CameraMode_Fixed_Test, ChatCameraKeepsItsPlaceInTheTargetsFrame)
{
	const Vand_CameraVolumeData xData = FixedAngle(TYPE_CHAT_CAM, 0.0f, 0.5235988f, 6.0f);
	auto pxChat = Run(xData, Kelvo_Vector_3(0, 0, 0), Turned(0.0f, 3.14159265f));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, -3.0f, -5.196152f), pxChat->m_xCameraPosition, 1e-5f));
	EXPECT_TRUE(LooksAt(*pxChat, Kelvo_Vector_3(0, 0, 0)));
	// A pitched target carries the camera with it: the offset is the target's turn of the angle.
	const Kelvo_Matrix_3x3 xPitched = Turned(0.4f, 1.0f);
	Step(*pxChat, Kelvo_Vector_3(2, 0, 0), xPitched);
	const Kelvo_Vector_3 xLocal = Vand_CameraMode_FixedAngle::OffsetDirection(0.5235988f, 0.0f) * 6.0f;
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(2, 0, 0) + xLocal * xPitched, pxChat->m_xCameraPosition, 1e-5f));
}

TEST_F(Vand_CameraMode_Fixed_Test, HandPowerCameraSwingsWithTheTargetsHeadingOnly)
{
	const auto pxHand = Run(FixedAngle(TYPE_HOZ_CAM, 2.0f, 0.0f, 5.0f), Kelvo_Vector_3(0, 0, 0), Turned(0.0f, 0.0f));
	auto& rxHand = static_cast<Vand_CameraMode_FixedAngle&>(*pxHand);
	EXPECT_EQ(0.0f, rxHand.m_xFixedAngle.m_fRotation); // the volume's rotation is overwritten
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, 0, 5), pxHand->m_xCameraPosition, 1e-5f));
	// Turned by 0.5 (and pitched forwards, which does not tilt the camera): the camera turns by 0.5.
	Step(*pxHand, Kelvo_Vector_3(0, 0, 0), Turned(-0.6f, 0.5f));
	EXPECT_NEAR(0.5f, rxHand.m_xFixedAngle.m_fRotation, 1e-6f);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(5 * std::sin(0.5f), 0, 5 * std::cos(0.5f)), pxHand->m_xCameraPosition, 1e-5f));
	// A negative distance stands opposite the heading.
	const auto pxOpposite = Run(FixedAngle(TYPE_HOZ_CAM, 0.0f, 0.0f, -5.0f), Kelvo_Vector_3(0, 0, 0), Turned(0.0f, 0.5f));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(-5 * std::sin(0.5f), 0, -5 * std::cos(0.5f)), pxOpposite->m_xCameraPosition, 1e-5f));
}

TEST_F(Vand_CameraMode_Fixed_Test, StaticCameraStandsStillAndWatches)
{
	Vand_CameraVolumeData xData;
	xData.m_xShared.m_iType = TYPE_STATIC_CAM;
	xData.m_xStaticCam.m_xPosition.Set(3, -4, 0);
	const auto pxStatic = Run(xData, Kelvo_Vector_3(0, 0, 0));
	for (const Kelvo_Vector_3& xTarget : {Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(10, 0, 10)})
	{
		Step(*pxStatic, xTarget);
		EXPECT_TRUE(Test_Near(Kelvo_Vector_3(3, -4, 0), pxStatic->m_xCameraPosition, 0.0f));
		EXPECT_TRUE(LooksAt(*pxStatic, xTarget));
	}
}

TEST_F(Vand_CameraMode_Fixed_Test, RailCameraFollowsTheTargetsProgressAlongItsRail)
{
	// Camera rail along +X at height -5; player rail along +Z.
	Vand_CameraVolumeData xData = Rail(TYPE_RAIL_CAM, Kelvo_Vector_3(0, -5, 0), Kelvo_Vector_3(10, -5, 0), 0.0f);
	xData.m_xRailCam.m_xPlayerRailStart.Set(0, 0, 0);
	xData.m_xRailCam.m_xPlayerRailEnd.Set(0, 0, 20);
	struct Case
	{
		u32 uFlags;
		Kelvo_Vector_3 xTarget, xCamera;
	};
	const Case axCases[] = {
		{0, {4, 0, 3}, {4, -5, 0}},
		{0, {-7, 0, 3}, {0, -5, 0}},  // before the rail: its start
		{0, {17, 0, 3}, {10, -5, 0}}, // beyond it: its end
		{S::kuProjectOnPlayerRail, {4, 0, 5}, {2.5f, -5, 0}},
		{S::kuProjectOnPlayerRail, {4, 0, 25}, {10, -5, 0}},
	};
	for (const Case& rxCase : axCases)
	{
		xData.m_xShared.m_uFlags = rxCase.uFlags;
		const auto pxRail = Run(xData, rxCase.xTarget);
		EXPECT_TRUE(Test_Near(rxCase.xCamera, pxRail->m_xCameraPosition, 1e-5f)) << rxCase.xTarget.x << " " << rxCase.xTarget.z;
		EXPECT_TRUE(LooksAt(*pxRail, rxCase.xTarget));
	}
	// A rail whose start is its end projects everything on its start.
	const auto pxPoint = Run(Rail(TYPE_RAIL_CAM, Kelvo_Vector_3(1, 1, 1), Kelvo_Vector_3(1, 1, 1), 0.0f), Kelvo_Vector_3(9, 9, 9));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(1, 1, 1), pxPoint->m_xCameraPosition, 0.0f));
}

TEST_F(Vand_CameraMode_Fixed_Test, RailCameraDriftsSidewaysEasingIntoItsRadius)
{
	struct Case
	{
		f32 fRadius, fSide, fMoved;
	};
	// Radius 1: w 0.4, easing from 0.6 to 1.4. Radius 0.2: w 0.2, easing from 0 to 0.4.
	const Case axCases[] = {{1.0f, 0.5f, 0.5f},	 {1.0f, 1.0f, 0.9f},  {1.0f, -1.0f, -0.9f}, {1.0f, 1.4f, 1.0f},
							{1.0f, 3.0f, 1.0f},	 {1.0f, 0.6f, 0.6f},  {0.2f, 0.1f, 0.0875f}, {0.2f, 0.4f, 0.2f},
							{0.2f, 0.0f, 0.0f},	 {0.0f, 3.0f, 0.0f}};
	for (const Case& rxCase : axCases)
	{
		// Along +X, the side is Up x X = (0, 0, 1).
		const auto pxRail = Run(Rail(TYPE_RAIL_CAM, Kelvo_Vector_3(0, -2, 0), Kelvo_Vector_3(10, -2, 0), rxCase.fRadius),
								Kelvo_Vector_3(5, 0, rxCase.fSide));
		EXPECT_TRUE(Test_Near(Kelvo_Vector_3(5, -2, rxCase.fMoved), pxRail->m_xCameraPosition, 1e-5f))
			<< rxCase.fRadius << " " << rxCase.fSide;
	}
	// A vertical rail has no sideways freedom.
	const auto pxVertical = Run(Rail(TYPE_RAIL_CAM, Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(0, -10, 0), 1.0f),
								Kelvo_Vector_3(0.5f, -5, 0));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, -5, 0), pxVertical->m_xCameraPosition, 1e-5f));
}

TEST_F(Vand_CameraMode_Fixed_Test, SpiralCameraStandsBesideTheTargetWithinItsCylinder)
{
	// A vertical axis through (0, 0), the target 5 from it along +X.
	Vand_CameraVolumeData xData = Rail(TYPE_SPIRAL_CAM, Kelvo_Vector_3(0, -10, 0), Kelvo_Vector_3(0, 10, 0), 3.0f);
	const Kelvo_Vector_3 xTarget(5, -1, 0);
	const auto pxSpiral = Run(xData, xTarget);
	// Beside the target along the circle's tangent (flag 0x20 clear: s = -(Up x d) = -(0, 0, -1)), then
	// pulled 2 towards the axis, at the axis point's height.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(3, -1, 2), pxSpiral->m_xCameraPosition, 1e-5f));
	EXPECT_TRUE(LooksAt(*pxSpiral, xTarget));
	Kelvo_Vector_3 xBeside = xTarget - Kelvo_Vector_3(5, -1, 2);
	xBeside.Normalise();
	EXPECT_TRUE(Test_Near(xBeside, pxSpiral->GetLookOrientation().GetColumn3(), 1e-5f)); // from beside, before the pull
	xData.m_xShared.m_uFlags = S::kuSpiralOtherSide;
	const auto pxOther = Run(xData, xTarget);
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(3, -1, -2), pxOther->m_xCameraPosition, 1e-5f));
	// Within the radius there is no pull.
	Step(*pxOther, Kelvo_Vector_3(2, -1, 0));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(2, -1, -2), pxOther->m_xCameraPosition, 1e-5f));
	// On the axis: the camera stays on the axis point and the look orientation is kept.
	const Kelvo_Matrix_3x3 xKept = pxOther->GetLookOrientation();
	Step(*pxOther, Kelvo_Vector_3(0, -1, 0));
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(0, -1, 0), pxOther->m_xCameraPosition, 1e-5f));
	EXPECT_TRUE(Test_Near(xKept, pxOther->GetLookOrientation(), 0.0f));
}

TEST_F(Vand_CameraMode_Fixed_Test, SpiralCameraForcesACutOnlyOutsideItsCylinderAndWithItsFlag)
{
	struct Case
	{
		u32 uFlags;
		f32 fDistance;
		bool bCut;
	};
	// Radius 3: the limit is 3.5 squared, 12.25.
	const Case axCases[] = {{S::kuSpiralMayForceCut, 4.0f, true}, {S::kuSpiralMayForceCut, 3.4f, false}, {0, 4.0f, false}};
	for (const Case& rxCase : axCases)
	{
		// The camera rail is used whatever flag 0x08 says; the height does not count.
		const auto pxSpiral = Run(Rail(TYPE_SPIRAL_CAM, Kelvo_Vector_3(0, -10, 0), Kelvo_Vector_3(0, 10, 0), 3.0f,
									   rxCase.uFlags | S::kuProjectOnPlayerRail),
								  Kelvo_Vector_3(5, 0, 0));
		EXPECT_EQ(rxCase.bCut, pxSpiral->IsCutForced(Kelvo_Vector_3(0, 40, rxCase.fDistance))) << rxCase.fDistance;
	}
}
} // namespace
