// The engine camera: field-of-view terms, orientation, projection to the screen, slot selection and
// the frustum planes.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// Every test here drives the engine's static camera, so the fixture puts that shared state back to
// a known start before each one: 4:3 screen, slot 0, defaults, at the origin with no rotation.
class Kelvo_CameraTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_Camera::SetPhysicalScreenAspectRatio(4.0f / 3.0f);
		// The slot is chosen first, since the calls below act on the current camera.
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 0));
		Kelvo_Camera::SetOrientation(Kelvo_Maths::IdentityMatrix3x3);
	}
};

TEST_F(Kelvo_CameraTest, FieldOfViewTermsAndDefaults)
{
	Kelvo_Camera::SetHorizontalFieldOfView(1.309f, 1.0f);
	const Kelvo_CameraData& c = Kelvo_Camera::GetCurrentCamera();
	EXPECT_NEAR(c.m_fLODMetric, 1.0f, 1e-4f);
	// Half the horizontal angle is 0.6545; its tangent, about 0.767, times 3/4 for the 4:3 screen
	// gives 0.5755, a vertical half angle of about 0.522.
	EXPECT_NEAR(c.HalfFieldOfViewY, std::atan(std::tan(0.6545f) * 0.75f), 1e-6f);
	EXPECT_NEAR(Kelvo_Camera::GetHorizontalFieldOfView(), 1.309f, 1e-6f);
	Kelvo_Camera::SetToDefaults();
	EXPECT_NEAR(Kelvo_Camera::GetVerticalFieldOfView(), 1.1780972f, 1e-6f);
	// The default is held as a vertical angle, so here the width follows from the height: 0.668 x
	// 4/3 is about 0.891. The reference c still names the current camera and sees the reset
	// values.
	EXPECT_NEAR(c.TanHalfFovX, std::tan(0.5890486f) * 4.0f / 3.0f, 1e-6f);
	EXPECT_EQ(c.m_fFarClip, 2000.0f);
	EXPECT_EQ(c.m_fNearClip, 0.25f);
	Kelvo_Camera::SetPhysicalScreenAspectRatio(1.7777778f);
	EXPECT_TRUE(Kelvo_Camera::IsWidescreen());
}

TEST_F(Kelvo_CameraTest, OrientationFromAMatrixFacingUp)
{
	// Facing straight up (-Y): e23 = -1.
	const Kelvo_Matrix_3x3 m(0.6f, 0.8f, 0, 0, 0, -1, -0.8f, 0.6f, 0);
	Kelvo_Camera::SetOrientation(m);
	// Facing straight up, the second and third angles turn about the same axis; the whole turn is
	// expected in the second, about 0.927, with the third 0.
	EXPECT_TRUE(Test_Near(Kelvo_Camera::GetCurrentCamera().OriEuler,
						  Kelvo_Euler_3(1.5707964f, std::atan2(0.8f, 0.6f), 0)));
}

TEST_F(Kelvo_CameraTest, ProjectionToTheScreen)
{
	Kelvo_Camera::SetHorizontalFieldOfView(1.309f, 1.0f);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(1, 2, 3));
	Kelvo_Vector_3 p(1, 2, 3);
	// Depth is 0 here, so a plain perspective divide has no answer; the centre of the screen is
	// expected.
	EXPECT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(p, false));
	EXPECT_TRUE(Test_Near(p, Kelvo_Vector_3(0.5f, 0.5f, 0), 0.0f)) << "the camera's own position";
	p.Set(1, 2, 13);
	EXPECT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(p, false));
	EXPECT_TRUE(Test_Near(p, Kelvo_Vector_3(0.5f, 0.5f, 10), 0.0f)) << "straight ahead";
	// Half the view's width at depth 10 (13 - 3), about 7.67.
	const f32 fEdge = 10.0f * std::tan(0.6545f);
	p.Set(1 + fEdge, 2, 13);
	EXPECT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(p, false));
	EXPECT_NEAR(p.x, 1.0f, 1e-6f) << "the right edge of the view";
	p.Set(1 + fEdge * 1.01f, 2, 13);
	EXPECT_FALSE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(p, false));
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::Height = 480;
	Kelvo_Camera::SetViewingArea(0.5f, 1, 0.5f, 0);
	p.Set(1, 2, 13);
	EXPECT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(p, true));
	// In pixels: x is 640 x 0.75, y is 480 x 0.5, and z stays the depth.
	EXPECT_TRUE(Test_Near(p, Kelvo_Vector_3(480, 240, 10), 0.0f)) << "the middle of the right half";
}

TEST_F(Kelvo_CameraTest, SlotsVectorsAndFrustumValidity)
{
	// Computing the planes clears the invalid flag, so the checks below show which index change
	// sets it.
	Kelvo_Camera::s_xFrustumPlanes.SetFromCurrentCamera();
	Kelvo_Camera::SetCameraIndex(0);
	EXPECT_FALSE(Kelvo_Camera::s_xFrustumPlanes.m_bInvalid) << "the same index changes nothing";
	Kelvo_Camera::SetCameraIndex(2);
	EXPECT_TRUE(Kelvo_Camera::s_xFrustumPlanes.m_bInvalid);
	// One bit for each slot: 1 << 2.
	EXPECT_EQ(Kelvo_Camera::s_ucCameraIndexBitFlag, 4);
	EXPECT_EQ(Kelvo_Camera::s_pxCurrentCamera, &Kelvo_Camera::s_axCameraStorage[2]);
	// Looking straight down: forward (0, 1, 0) flattens to zero.
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 0, 1, 0, -1, 0));
	Kelvo_Vector_3 v;
	// With its y dropped nothing is left to normalise, and exact zeros are expected.
	Kelvo_Camera::GetForwardVector(v, true);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(0, 0, 0), 0.0f));
	Kelvo_Camera::GetForwardVector(v, false);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(0, 1, 0), 0.0f));
	Kelvo_Camera::GetUpVector(v);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(0, 0, -1), 0.0f));
	Kelvo_Camera::SetCameraIndex(0);
}

TEST_F(Kelvo_CameraTest, FrustumPlanesPointOutwards)
{
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, -5));
	Kelvo_Camera::SetHorizontalFieldOfView(1.309f, 1.0f);
	Kelvo_Frustum_Planes& rxPlanes = Kelvo_Camera::s_xFrustumPlanes;
	rxPlanes.SetFromCurrentCamera();
	// Listed in plane order: entry i lies beyond plane i, so reordering the planes breaks the
	// pairing.
	const Kelvo_Vector_3 axOutside[4] = {{-20, 0, 0}, {20, 0, 0}, {0, 20, 0}, {0, -20, 0}};
	for (int i = 0; i < 4; i++)
	{
		EXPECT_NEAR(rxPlanes.m_axNormal[i].Magnitude(), 1.0f, 1e-6f) << i;
		// Normal times point less position is the signed distance: negative for a point in view,
		// positive beyond the plane.
		EXPECT_LT(rxPlanes.m_axNormal[i] * Kelvo_AVector3(0, 0, 10) - rxPlanes.m_afPosition[i], 0.0f) << i;
		EXPECT_GT(rxPlanes.m_axNormal[i] * Kelvo_AVector3(axOutside[i]) - rxPlanes.m_afPosition[i], 0.0f) << i;
	}
	EXPECT_FALSE(rxPlanes.IsBoxOutside(Kelvo_Bounding_Box(-1, 1, -1, 1, 5, 6)));
	// At depths 5 to 6 the view reaches at most about 4.6 to the side, far short of 30.
	EXPECT_TRUE(rxPlanes.IsBoxOutside(Kelvo_Bounding_Box(30, 31, -1, 1, 0, 1)));
}
} // namespace
