// The maths helpers: orientation from a direction, arc tangents and headings, angle wrapping, the
// nearest point on a segment, normalising with exact-zero lengths, and the constants.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_WorldAxes.h"
#include "Tests/Support/Test_Maths.h"

namespace
{

// Checks the maths helpers against worked values, with a tolerance where rounding enters and
// exactly where a boundary counts. Most tests run a table of cases through one helper and, where a
// helper has a second form for Kelvo_AVector3, through that as well. Rotation matrices hold the
// right, down and forward axes in columns 1 to 3, which is how the expected ones are put together
// here. The constants are checked partly by static_assert, so a wrong value there stops the build
// rather than failing a test.
Kelvo_Matrix_3x3 FromColumns(const Kelvo_Vector_3& x, const Kelvo_Vector_3& y, const Kelvo_Vector_3& z)
{
	Kelvo_Matrix_3x3 m;
	m.SetColumn1(x);
	m.SetColumn2(y);
	m.SetColumn3(z);
	return m;
}

TEST(Kelvo_Maths, OrientationFromDirectionGivesTheWorkedColumns)
{
	// The sine and cosine of 45 degrees, for the last case.
	const float s = std::sqrt(0.5f);
	struct Case
	{
		Kelvo_Vector_3 xDirection, xRight, xDown, xForward;
	} axCases[] = {
		{{0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
		{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
		{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},	// straight down
		{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // straight up
		{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
		{{3, 0, 4}, {0.8f, 0, -0.6f}, {0, 1, 0}, {0.6f, 0, 0.8f}},
		// Looking up and forward: the local down tilts forward, the side stays horizontal.
		{{0, -2, 2}, {1, 0, 0}, {0, s, s}, {0, -s, s}},
	};
	// The direction need not have unit length: (3, 0, 4) has length 5 and gives the forward axis
	// (0.6, 0, 0.8). Straight up and straight down leave the side axis undetermined, so those
	// cases pin the one chosen: +X for up and -X for down, both with the local down along +Z. A
	// zero direction gives a zero matrix, which is not a rotation, so callers have to rule it out.
	for (const Case& x : axCases)
	{
		Kelvo_Matrix_3x3 m;
		Kelvo_Maths::OrientationFromDirection(m, x.xDirection);
		EXPECT_TRUE(Test_Near(m, FromColumns(x.xRight, x.xDown, x.xForward)))
			<< "direction " << x.xDirection.x << ", " << x.xDirection.y << ", " << x.xDirection.z;
	}
}

TEST(Kelvo_Maths, OrientationFromDirectionIsAnUprightRotationFacingTheDirection)
{
	// Two of these are almost vertical but not quite. They still have to give a proper rotation
	// with the heading of their tiny horizontal part, not the fixed answer for straight up or
	// down.
	const Kelvo_Vector_3 axDirections[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0.001f, -7, 0}, {-2, -2, 9}, {0, 3, -1e-6f}};
	for (const Kelvo_Vector_3& d : axDirections)
	{
		Kelvo_Matrix_3x3 m;
		Kelvo_Maths::OrientationFromDirection(m, d);
		EXPECT_TRUE(Test_IsRotation(m));
		EXPECT_TRUE(Test_Near(m.GetColumn3(), d * (1.0f / d.Magnitude())));
		EXPECT_EQ(m.e21, 0.0f) << "the side axis leaves the horizontal plane";
		EXPECT_NEAR(m.Heading(), std::atan2(d.x, d.z), 1e-5f);
		// Down is +Y in the world, so a local down with a Y of 0 or more means the result is not
		// upside down.
		EXPECT_GE(m.e22, 0.0f) << "the local down points up";
	}
}

TEST(Kelvo_Maths, ArcTangentAndHeadingFollowTheQuadrants)
{
	struct Case
	{
		float y, x, fAngle;
	} axCases[] = {
		{0, 1, 0}, {1, 0, kfTestPi / 2}, {0, -1, kfTestPi}, {-1, 0, -kfTestPi / 2}, {1, 1, kfTestPi / 4}, {-1, -1, -3 * kfTestPi / 4},
	};
	for (const Case& x : axCases)
	{
		EXPECT_NEAR(Kelvo_Maths::ArcTangent(x.y, x.x), x.fAngle, 1e-6f);
		// Heading is the yaw of the facing: atan2 of its X and Z.
		Kelvo_Matrix_3x3 m;
		// The sine part goes to X and the cosine part to Z, so the heading has to equal the arc
		// tangent of the same row.
		Kelvo_Maths::OrientationFromDirection(m, Kelvo_Vector_3(x.y, 0, x.x));
		EXPECT_NEAR(m.Heading(), x.fAngle, 1e-6f);
	}
	// Facing straight down has no heading, whatever the signs of its zeros (atan2(0, -0) is pi).
	for (const Kelvo_Vector_3& xDown : {Kelvo_WorldAxes::Down, Kelvo_Vector_3(-0.0f, 1, -0.0f)})
	{
		Kelvo_Matrix_3x3 xFacingDown;
		Kelvo_Maths::OrientationFromDirection(xFacingDown, xDown);
		// Compared exactly: a heading of pi, taken from a negative zero, would turn the facing
		// round.
		EXPECT_EQ(xFacingDown.Heading(), 0.0f);
	}
}

TEST(Kelvo_Maths, AnglesWrapIntoTheirRanges)
{
	struct Case
	{
		// The centred range includes -pi but not pi, so pi itself becomes -pi. For -20, three
		// turns give about -1.15, already in the centred range, and a fourth gives about 5.13 for
		// the range that starts at 0.
		float fAngle, fCentred, fMinimum;
	} axCases[] = {
		{0, 0, 0},
		{kfTestPi, -kfTestPi, kfTestPi},
		{-0.5f, -0.5f, 2 * kfTestPi - 0.5f},
		{1.5f * kfTestPi, -0.5f * kfTestPi, 1.5f * kfTestPi},
		{-1.5f * kfTestPi, 0.5f * kfTestPi, 0.5f * kfTestPi},
		{7.0f, 7.0f - 6.28319f, 7.0f - 6.28319f},
		{-20.0f, -20.0f + 3 * 6.28319f, -20.0f + 4 * 6.28319f},
	};
	for (const Case& x : axCases)
	{
		EXPECT_NEAR(Kelvo_Maths::RadiansToZeroCentredRange(x.fAngle), x.fCentred, 2e-5f) << x.fAngle;
		EXPECT_NEAR(Kelvo_Maths::RadiansToZeroMinimumRange(x.fAngle), x.fMinimum, 2e-5f) << x.fAngle;
	}
	// A remainder just below 0 plus 2pi rounds to 2pi itself, which is outside [0, 2pi).
	float fTiny = Kelvo_Maths::RadiansToZeroMinimumRange(-1e-9f);
	EXPECT_GE(fTiny, 0.0f);
	EXPECT_LT(fTiny, 6.28319f);
}

TEST(Kelvo_Maths, SignClampAndMinimumKeepTheirBoundaries)
{
	EXPECT_EQ(Kelvo_Maths::Sign(2.5f), 1.0f);
	// There is no tolerance around zero: the smallest negative value gives -1, and only the two
	// zeros give 0.
	EXPECT_EQ(Kelvo_Maths::Sign(-1e-30f), -1.0f);
	EXPECT_EQ(Kelvo_Maths::Sign(0.0f), 0.0f);
	EXPECT_EQ(Kelvo_Maths::Sign(-0.0f), 0.0f);
	EXPECT_EQ(Kelvo_Maths::ClampToRange(-1.0f, 0.0f, 1.0f), 0.0f);
	EXPECT_EQ(Kelvo_Maths::ClampToRange(1.0f, 0.0f, 1.0f), 1.0f);
	EXPECT_EQ(Kelvo_Maths::ClampToRange(3.0f, 0.0f, 1.0f), 1.0f);
	EXPECT_EQ(Kelvo_Maths::Min(7u, 3u), 3u);
	EXPECT_EQ(Kelvo_Maths::Max(-2.0f, -3.0f), -2.0f);
	EXPECT_EQ(Kelvo_Maths::Abs(-0.25f), 0.25f);
	EXPECT_NEAR(Kelvo_Maths::DegToRad(180.0f), kfTestPi, 2e-6f);
}

TEST(Kelvo_Maths, NearestPointOnSegmentIsClampedToItsEnds)
{
	const Kelvo_Vector_3 a(1, 0, 0), b(5, 0, 0);
	struct Case
	{
		Kelvo_Vector_3 p, xNearest;
	} axCases[] = {
		{{3, 4, -2}, {3, 0, 0}},
		{{-10, 1, 1}, {1, 0, 0}},
		{{9, 0, 0}, {5, 0, 0}},
		{{5, 3, 0}, {5, 0, 0}},
	};
	// The projection is clamped to the segment from x = 1 to 5. For x = 3 it is (3 - 1) / 4 = 0.5,
	// the middle; for x = 9 it is 2, cut to 1, which is the end.
	for (const Case& x : axCases)
	{
		Kelvo_Vector_3 xOut;
		Kelvo_Maths::GetNearestPointOnLineSegment(a, b, x.p, xOut);
		EXPECT_TRUE(Test_Near(xOut, x.xNearest));
		Kelvo_AVector3 xPhysicsOut;
		Kelvo_Maths::GetNearestPointOnLineSegment(Kelvo_AVector3(a), Kelvo_AVector3(b), Kelvo_AVector3(x.p),
												  xPhysicsOut);
		EXPECT_TRUE(Test_Near(xPhysicsOut.ToVector3(), x.xNearest));
	}
	Kelvo_Vector_3 xOut;
	// Both ends are the same point, so the projection would divide by a squared length of 0.
	Kelvo_Maths::GetNearestPointOnLineSegment(a, a, Kelvo_Vector_3(4, 4, 4), xOut);
	EXPECT_EQ(xOut, a) << "a zero-length segment gives its start";
}

TEST(Kelvo_Maths, NormalisingComparesLengthsWithExactlyZero)
{
	Kelvo_Vector_3 v(3, 4, 0);
	EXPECT_FLOAT_EQ(v.Normalise(), 5.0f);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(0.6f, 0.8f, 0)));

	Kelvo_Vector_3 xZero(0, 0, 0);
	// A zero vector returns length 0 and stays as it is, so callers can test the returned length
	// instead of checking beforehand.
	EXPECT_EQ(xZero.Normalise(), 0.0f);
	EXPECT_EQ(xZero, Kelvo_Vector_3(0, 0, 0));

	// A tiny vector has a length above 0 and is normalised like any other.
	Kelvo_Vector_3 xTiny(0, 1e-18f, 0);
	EXPECT_GT(xTiny.Normalise(), 0.0f);
	EXPECT_TRUE(Test_Near(xTiny, Kelvo_Vector_3(0, 1, 0)));

	Kelvo_AVector3 xPhysics(0, 0, -2);
	EXPECT_FLOAT_EQ(xPhysics.NormaliseReturningMagnitude(), 2.0f);
	EXPECT_EQ(xPhysics, Kelvo_AVector3(0, 0, -1));
	Kelvo_AVector3 xPhysicsZero(0, 0, 0);
	// This form returns no length here, so the unchanged zero vector is the only sign that nothing
	// was divided.
	xPhysicsZero.Normalise();
	EXPECT_EQ(xPhysicsZero, Kelvo_AVector3(0, 0, 0));

	Kelvo_Vector_2 xStick(0, 0);
	EXPECT_EQ(xStick.Normalise(), 0.0f);
}

TEST(Kelvo_Maths, CrossProductFollowsTheWorldAxes)
{
	// Right x down = forward: the world is right-handed with +Y down.
	EXPECT_EQ(Kelvo_WorldAxes::Right ^ Kelvo_WorldAxes::Down, Kelvo_WorldAxes::Forward);
	// Both vector types must agree on the handedness, or a result would flip when code moves from
	// one to the other.
	EXPECT_EQ(Kelvo_AVector3(Kelvo_WorldAxes::Right) ^ Kelvo_AVector3(Kelvo_WorldAxes::Down),
			  Kelvo_AVector3(Kelvo_WorldAxes::Forward));
	EXPECT_LT(Kelvo_WorldAxes::Up.y, 0.0f);
}

// The constants are constant-initialised, so static initialisers of other units may read them.
static_assert(Kelvo_Maths::IdentityQuat.w == 1.0f && Kelvo_Maths::IdentityQuat.x == 0.0f);
static_assert(Kelvo_Maths::IdentityMatrix3x3.e22 == 1.0f && Kelvo_Maths::IdentityMatrix3x3.e12 == 0.0f);
// The two vectors differ only in W: 1 in the first, 0 in the second.
static_assert(Kelvo_Maths::ZeroAVector4W1.m_fW == 1.0f && Kelvo_Maths::ZeroAVector4W0.m_fW == 0.0f);
static_assert(Kelvo_Maths::IdentityAMatrix3x3.m_xCol2.m_fY == 1.0f);
static_assert(Kelvo_Maths::IdentityAMatrix4x4.m_xCol[3].m_fW == 1.0f);

TEST(Kelvo_Maths, IdentityConstantsAgreeAcrossTypes)
{
	// Converting an identity involves only zeros and ones, which floats hold exactly, so the
	// tolerance here is 0.
	Kelvo_Matrix_3x3 xFromQuat;
	Kelvo_Maths::IdentityQuat.ToMatrix(xFromQuat);
	EXPECT_TRUE(Test_Near(xFromQuat, Kelvo_Maths::IdentityMatrix3x3, 0.0f));
	Kelvo_AMatrix3x3 xColumns;
	xColumns.FromMat3(Kelvo_Maths::IdentityMatrix3x3);
	EXPECT_TRUE(Test_Near(xColumns, Kelvo_Maths::IdentityAMatrix3x3, 0.0f));
	Kelvo_Matrix_3x3 xIdentity;
	xIdentity.Identity();
	EXPECT_TRUE(Test_Near(xIdentity, Kelvo_Maths::IdentityMatrix3x3, 0.0f));
}
} // namespace
