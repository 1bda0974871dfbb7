// Rotations in their three forms (Euler angles, matrices in rows and in columns, quaternions): the
// axis and product conventions, the conversions and their round trips, interpolation, the shortest
// rotation between two directions and angle-axis form, with the degenerate inputs each one defines.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_WorldAxes.h"
#include "Tests/Support/Test_Maths.h"

namespace
{

Kelvo_Matrix_3x3 Rx(float a)
{
	return Kelvo_Matrix_3x3(1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a));
}
Kelvo_Matrix_3x3 Ry(float b)
{
	return Kelvo_Matrix_3x3(std::cos(b), 0, std::sin(b), 0, 1, 0, -std::sin(b), 0, std::cos(b));
}
Kelvo_Matrix_3x3 Rz(float g)
{
	return Kelvo_Matrix_3x3(std::cos(g), -std::sin(g), 0, std::sin(g), std::cos(g), 0, 0, 0, 1);
}

Kelvo_Matrix_3x3 MatrixOf(const Kelvo_Euler_3& e)
{
	Kelvo_Matrix_3x3 m;
	e.ToMatrix(m);
	return m;
}
Kelvo_Matrix_3x3 MatrixOf(const Kelvo_Quat& q)
{
	Kelvo_Matrix_3x3 m;
	q.ToMatrix(m);
	return m;
}
Kelvo_Quat QuatOf(const Kelvo_Euler_3& e)
{
	Kelvo_Quat q;
	q.FromEuler(e);
	return q;
}
Kelvo_Quat AxisAngle(float fAngle, const Kelvo_Vector_3& xAxis)
{
	Kelvo_Quat q;
	q.FromRotation(fAngle, xAxis);
	return q;
}

// Angles inside the range where Euler angles are unique: |x| < pi/2, |y| < pi, |z| < pi/2.
const Kelvo_Euler_3 kaxEulers[] = {
	{0, 0, 0},		{0.3f, 0, 0},	   {0, 1.2f, 0},		 {0, 0, -0.7f},		  {0.4f, -2.5f, 1.1f},
	{-1.5f, 3.0f, -1.4f}, {1.2f, -0.1f, 0.05f}, {-0.9f, 2.9f, 1.5f}, {0.01f, -3.1f, -0.3f},
};

TEST(Kelvo_Rotation, EulerAnglesBuildRyRxRz)
{
	for (const Kelvo_Euler_3& e : kaxEulers)
	{
		Kelvo_Matrix_3x3 m = MatrixOf(e);
		EXPECT_TRUE(Test_Near(m, Ry(e.y) * Rx(e.x) * Rz(e.z)));
		EXPECT_TRUE(Test_IsRotation(m));
		EXPECT_NEAR(m.e13, std::cos(e.x) * std::sin(e.y), 1e-6f);
		EXPECT_NEAR(m.e23, -std::sin(e.x), 1e-6f);
		EXPECT_NEAR(m.e33, std::cos(e.x) * std::cos(e.y), 1e-6f);
		EXPECT_NEAR(m.e21, std::cos(e.x) * std::sin(e.z), 1e-6f);
		EXPECT_NEAR(m.e22, std::cos(e.x) * std::cos(e.z), 1e-6f);
	}
}

TEST(Kelvo_Rotation, HeadingTurnsTheFacingAboutTheVerticalAndPitchLiftsIt)
{
	// A heading alone gives the orientation that faces (sin y, 0, cos y), with its Y axis down.
	for (float fHeading : {0.0f, 0.5f * kfTestPi, -0.5f * kfTestPi, 2.0f, -2.8f})
	{
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Maths::OrientationFromDirection(xFacing, Kelvo_Vector_3(std::sin(fHeading), 0, std::cos(fHeading)));
		Kelvo_Matrix_3x3 m = MatrixOf(Kelvo_Euler_3(0, fHeading, 0));
		EXPECT_TRUE(Test_Near(m, xFacing)) << fHeading;
		EXPECT_NEAR(m.Heading(), fHeading, 1e-6f);
	}
	// Positive pitch turns the facing towards -Y, which is up.
	Kelvo_Vector_3 xForward = Kelvo_WorldAxes::Forward * MatrixOf(Kelvo_Euler_3(0.5f, 0, 0));
	EXPECT_LT(xForward.y, 0.0f);
	// A body-space vector goes to world space as v * M, and back with the transpose.
	Kelvo_Matrix_3x3 m = MatrixOf(kaxEulers[4]);
	Kelvo_Vector_3 v(1, -2, 3);
	EXPECT_TRUE(Test_Near(m.ApplyTranspose(v * m), v));
	EXPECT_TRUE(Test_Near(Kelvo_WorldAxes::Forward * m, m.GetColumn3()));
	Kelvo_Matrix_3x3 xTransposed = m;
	xTransposed.Transpose();
	EXPECT_TRUE(Test_Near(v * xTransposed, m.ApplyTranspose(v)));
}

TEST(Kelvo_Rotation, EulerAnglesRoundTripThroughTheMatrix)
{
	for (const Kelvo_Euler_3& e : kaxEulers)
	{
		Kelvo_Euler_3 xBack;
		xBack.FromMatrix(MatrixOf(e));
		EXPECT_TRUE(Test_Near(xBack, e, 2e-4f)) << e.x << ", " << e.y << ", " << e.z;
	}
}

TEST(Kelvo_Rotation, EulerAnglesAtThePolesPutTheRollInTheHeading)
{
	// Facing straight up (e23 = -1): only heading - roll can be recovered.
	Kelvo_Matrix_3x3 xUp = Ry(0.9f) * Rx(0.5f * kfTestPi) * Rz(0.3f);
	xUp.e23 = -1.0f;
	Kelvo_Euler_3 e;
	e.FromMatrix(xUp);
	EXPECT_FLOAT_EQ(e.x, 0.5f * kfTestPi);
	EXPECT_EQ(e.z, 0.0f);
	EXPECT_NEAR(e.y, 0.9f - 0.3f, 1e-5f);
	EXPECT_TRUE(Test_Near(MatrixOf(e), xUp, 1e-5f));

	// Facing straight down (e23 = 1): heading + roll.
	Kelvo_Matrix_3x3 xDown = Ry(0.9f) * Rx(-0.5f * kfTestPi) * Rz(0.3f);
	xDown.e23 = 1.0f;
	e.FromMatrix(xDown);
	EXPECT_FLOAT_EQ(e.x, -0.5f * kfTestPi);
	EXPECT_EQ(e.z, 0.0f);
	EXPECT_NEAR(e.y, 0.9f + 0.3f, 1e-5f);
	EXPECT_TRUE(Test_Near(MatrixOf(e), xDown, 1e-5f));
}

TEST(Kelvo_Rotation, QuaternionFromEulerMatchesTheEulerMatrix)
{
	for (const Kelvo_Euler_3& e : kaxEulers)
	{
		Kelvo_Quat q = QuatOf(e);
		EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-6f);
		EXPECT_TRUE(Test_Near(MatrixOf(q), MatrixOf(e)));
		// The same as composing the three elementary quaternions qy.qx.qz.
		Kelvo_Quat xComposed = AxisAngle(e.y, {0, 1, 0}) * AxisAngle(e.x, {1, 0, 0}) * AxisAngle(e.z, {0, 0, 1});
		EXPECT_TRUE(Test_Near(q, xComposed));
	}
}

TEST(Kelvo_Rotation, QuaternionRoundTripsThroughTheMatrixOnEveryBranch)
{
	const float s = std::sqrt(0.5f);
	const Kelvo_Quat axQuats[] = {
		{0, 0, 0, 1},									  // identity: positive trace
		{1, 0, 0, 0},	{0, 1, 0, 0},	 {0, 0, 1, 0},	  // half turns: each largest diagonal element
		{s, s, 0, 0},	{0, s, -s, 0},					  // half turns about diagonals: ties between elements
		AxisAngle(2.5f, {0.6f, 0, 0.8f}),				  // trace below 0
		AxisAngle(3.0f, {0, -1, 0}),	 AxisAngle(0.2f, {0.48f, 0.6f, 0.64f}),
		QuatOf(kaxEulers[6]), QuatOf(kaxEulers[7]),
	};
	for (const Kelvo_Quat& q : axQuats)
	{
		Kelvo_Matrix_3x3 m = MatrixOf(q);
		EXPECT_TRUE(Test_IsRotation(m));
		Kelvo_Quat xBack(m);
		EXPECT_TRUE(Test_SameRotation(xBack, q)) << q.x << ", " << q.y << ", " << q.z << ", " << q.w;
		Kelvo_AMatrix3x3 xColumns;
		q.ToMatrix(xColumns);
		Kelvo_Quat xFromColumns;
		xFromColumns.FromMatrix(xColumns);
		EXPECT_TRUE(Test_Near(xFromColumns, xBack, 0.0f));
	}
	// Half turns come back exactly.
	EXPECT_EQ(Kelvo_Quat(MatrixOf(Kelvo_Quat(1, 0, 0, 0))), Kelvo_Quat(1, 0, 0, 0));
	EXPECT_EQ(Kelvo_Quat(MatrixOf(Kelvo_Quat(0, 0, 1, 0))), Kelvo_Quat(0, 0, 1, 0));
}

TEST(Kelvo_Rotation, QuaternionsRotateLikeTheirMatricesAndComposeRightToLeft)
{
	const Kelvo_Quat a = QuatOf(kaxEulers[4]), b = AxisAngle(1.0f, {0, 0.6f, 0.8f});
	const Kelvo_Vector_3 axVectors[] = {{1, 0, 0}, {0, -3, 0}, {0.5f, 2, -7}};
	for (const Kelvo_Vector_3& v : axVectors)
	{
		Kelvo_Vector_3 xRotated;
		a.RotateVector(v, xRotated);
		EXPECT_TRUE(Test_Near(xRotated, v * MatrixOf(a), 2e-5f));
		Kelvo_AVector3 xPhysics;
		a.RotateVector(Kelvo_AVector3(v), xPhysics);
		EXPECT_TRUE(Test_Near(xPhysics.ToVector3(), xRotated, 0.0f));
		// a * b rotates by b first, then by a.
		Kelvo_Vector_3 xByB, xThenA, xByProduct;
		b.RotateVector(v, xByB);
		a.RotateVector(xByB, xThenA);
		(a * b).RotateVector(v, xByProduct);
		EXPECT_TRUE(Test_Near(xByProduct, xThenA, 2e-5f));
		// The same vector may be both input and output.
		Kelvo_Vector_3 xInPlace = v;
		a.RotateVector(xInPlace, xInPlace);
		EXPECT_TRUE(Test_Near(xInPlace, xRotated, 0.0f));
	}
	EXPECT_TRUE(Test_Near(MatrixOf(a * b), MatrixOf(a) * MatrixOf(b)));
	EXPECT_TRUE(Test_Near(a * a.Conjugate(), Kelvo_Maths::IdentityQuat));
	// A quarter turn about the down axis turns the facing +Z to +X, as a heading of pi/2 does.
	Kelvo_Vector_3 xTurned;
	AxisAngle(0.5f * kfTestPi, Kelvo_WorldAxes::Down).RotateVector(Kelvo_WorldAxes::Forward, xTurned);
	EXPECT_TRUE(Test_Near(xTurned, Kelvo_WorldAxes::Right));
}

TEST(Kelvo_Rotation, SlerpFollowsTheShorterArc)
{
	const Kelvo_Vector_3 xDown = Kelvo_WorldAxes::Down;
	const Kelvo_Quat q = AxisAngle(1.0f, {0.6f, 0, 0.8f}), xQuarter = AxisAngle(0.5f * kfTestPi, xDown);
	struct Case
	{
		Kelvo_Quat a, b;
		float t;
		Kelvo_Quat xWanted;
	} axCases[] = {
		{q, q, 0.3f, q},
		{q, -q, 0.7f, q}, // cosine -1: the negated, linear branch
		{Kelvo_Maths::IdentityQuat, xQuarter, 0.0f, Kelvo_Maths::IdentityQuat},
		{Kelvo_Maths::IdentityQuat, xQuarter, 1.0f, xQuarter},
		{Kelvo_Maths::IdentityQuat, xQuarter, 0.5f, AxisAngle(0.25f * kfTestPi, xDown)},
		{Kelvo_Maths::IdentityQuat, xQuarter, 0.25f, AxisAngle(0.125f * kfTestPi, xDown)},
		// b given as its negation: still the quarter turn's shorter path.
		{Kelvo_Maths::IdentityQuat, -xQuarter, 0.5f, AxisAngle(0.25f * kfTestPi, xDown)},
		// Half turns apart (cosine exactly 0): both ways are as short; the second is taken negated.
		{Kelvo_Maths::IdentityQuat, {1, 0, 0, 0}, 0.5f, AxisAngle(-0.5f * kfTestPi, {1, 0, 0})},
		// Two turns 2 degrees apart (cosine above the linear threshold).
		{AxisAngle(0.0f, xDown), AxisAngle(0.0349f, xDown), 0.5f, AxisAngle(0.01745f, xDown)},
	};
	for (const Case& x : axCases)
	{
		Kelvo_Quat xResult;
		xResult.Slerp(x.a, x.b, x.t);
		EXPECT_TRUE(Test_SameRotation(xResult, x.xWanted)) << "t = " << x.t;
		EXPECT_NEAR(xResult.Magnitude(), 1.0f, 1e-6f);
	}
	// The one-argument form interpolates from the quaternion itself.
	Kelvo_Quat xFrom = Kelvo_Maths::IdentityQuat;
	xFrom.Slerp(xQuarter, 0.5f);
	EXPECT_TRUE(Test_Near(xFrom, AxisAngle(0.25f * kfTestPi, xDown)));
}

TEST(Kelvo_Rotation, RotationFromAToBTurnsAIntoB)
{
	struct Case
	{
		Kelvo_Vector_3 a, b;
	} axCases[] = {
		{{1, 0, 0}, {0, 0, 1}},
		{{0, 1, 0}, {0.6f, 0, -0.8f}},
		{{0, 0, 1}, {0, 0, 1}},
		{{0.48f, 0.6f, 0.64f}, {-0.8f, 0, 0.6f}},
		{{0, 0, 1}, {0, 0, -1}},
		{{0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}},
		{{0, -1, 0}, {0, 1, 0}},
	};
	for (const Case& x : axCases)
	{
		Kelvo_Quat q;
		q.RotationFromAToB(x.a, x.b);
		EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-6f);
		Kelvo_Vector_3 xTurned;
		q.RotateVector(x.a, xTurned);
		EXPECT_TRUE(Test_Near(xTurned, x.b, 2e-5f));
		Kelvo_Quat xPhysics;
		xPhysics.RotationFromAToB(Kelvo_AVector3(x.a), Kelvo_AVector3(x.b));
		EXPECT_EQ(xPhysics, q);
	}
	// Opposite vectors: a half turn about a horizontal axis.
	Kelvo_Quat q;
	q.RotationFromAToB(Kelvo_Vector_3(0, 1, 0), Kelvo_Vector_3(0, -1, 0));
	EXPECT_EQ(q, Kelvo_Quat(-1, 0, 0, 0));
	q.RotationFromAToB(Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(-1, 0, 0));
	EXPECT_EQ(q, Kelvo_Quat(0, 0, -1, 0));
	// Opposite vectors whose cosine rounds below -1 still get the half turn (the general formula
	// would give no rotation at all).
	q.RotationFromAToB(Kelvo_Vector_3(0, 1, 0), Kelvo_Vector_3(0, -1.0000001f, 0));
	EXPECT_EQ(q, Kelvo_Quat(-1, 0, 0, 0));
}

TEST(Kelvo_Rotation, ToRotationGivesTheSignedAngleAndUnitAxis)
{
	const Kelvo_Vector_3 xAxis(0.48f, 0.6f, 0.64f);
	for (float fAngle : {0.3f, 1.0f, 2.0f, 3.0f})
	{
		Kelvo_Vector_3 xOutAxis;
		EXPECT_NEAR(AxisAngle(fAngle, xAxis).ToRotation(xOutAxis), fAngle, 2e-4f);
		EXPECT_TRUE(Test_Near(xOutAxis, xAxis));
		// A negative w gives a negative angle about the same vector part's axis.
		EXPECT_NEAR((-AxisAngle(fAngle, xAxis)).ToRotation(xOutAxis), -fAngle, 2e-4f);
		EXPECT_TRUE(Test_Near(xOutAxis, -xAxis));
	}
	Kelvo_Vector_3 xOutAxis;
	EXPECT_EQ(Kelvo_Maths::IdentityQuat.ToRotation(xOutAxis), 0.0f);
	EXPECT_EQ(xOutAxis, Kelvo_Vector_3(0, 1, 0));
	EXPECT_EQ(Kelvo_Quat(0, 0, 2, 0).ToRotation(xOutAxis), 0.0f) << "w exactly 0 gives angle 0";
	EXPECT_EQ(xOutAxis, Kelvo_Vector_3(0, 0, 1));
	// A vector part rounded just above unit length is a half turn, not a missing angle.
	EXPECT_FLOAT_EQ(Kelvo_Quat(1.0000001f, 0, 0, 1e-20f).ToRotation(xOutAxis), kfTestPi);
}

TEST(Kelvo_Rotation, ColumnMatricesAreTheSameMatricesAsRowMatrices)
{
	const Kelvo_Matrix_3x3 a = MatrixOf(kaxEulers[4]), b = Kelvo_Matrix_3x3(1, 2, 3, -4, 5, 6, 7, -8, 9);
	Kelvo_AMatrix3x3 xA, xB;
	xA.FromMat3(a);
	xB.FromMat3(b);
	EXPECT_EQ(xB.m_xCol1, Kelvo_AVector3(1, -4, 7));
	EXPECT_EQ(xB.m_xCol3, Kelvo_AVector3(3, 6, 9));
	const Kelvo_Vector_3 v(0.5f, -1, 2);
	EXPECT_TRUE(Test_Near((Kelvo_AVector3(v) * xB).ToVector3(), v * b, 0.0f));
	EXPECT_TRUE(Test_Near(xB.ApplyTranspose(Kelvo_AVector3(v)).ToVector3(), b.ApplyTranspose(v), 0.0f));
	// A * B is the ordinary product in both storages, so (v * B) * A = v * (A * B).
	Kelvo_Matrix_3x3 xProduct;
	(xA * xB).ToMat3(xProduct);
	EXPECT_TRUE(Test_Near(xProduct, a * b));
	EXPECT_TRUE(Test_Near((v * b) * a, v * (a * b), 2e-5f));
	Kelvo_AMatrix3x3 xTransposed = xB;
	xTransposed.Transpose();
	EXPECT_TRUE(Test_Near(xTransposed.m_xCol1, Kelvo_AVector3(1, 2, 3), 0.0f));
}

TEST(Kelvo_Rotation, TildeIsTheCrossProductMatrix)
{
	const Kelvo_AVector3 v(1, -2, 3), w(-0.5f, 4, 2);
	Kelvo_AMatrix3x3 m;
	m.Tilde(v);
	EXPECT_EQ(w * m, v ^ w);
	// The orientation update R + Tilde(w).R moves every column c to c + w x c.
	Kelvo_AMatrix3x3 R = Kelvo_Maths::IdentityAMatrix3x3, xStep;
	xStep.Tilde(w);
	R.Add(xStep * R);
	EXPECT_EQ(R.m_xCol2, Kelvo_AVector3(0, 1, 0) + (w ^ Kelvo_AVector3(0, 1, 0)));
}

TEST(Kelvo_Rotation, OrthogonaliseKeepsTheYAxisDirection)
{
	Kelvo_AMatrix3x3 m;
	m.FromMat3(MatrixOf(kaxEulers[4]));
	Kelvo_AVector3 xY = m.m_xCol2;
	// Drift as repeated small-angle updates leave it: stretched and skewed columns.
	m.m_xCol1 = m.m_xCol1 * 1.01f + m.m_xCol2 * 0.02f;
	m.m_xCol2 = m.m_xCol2 * 0.97f;
	m.m_xCol3 = m.m_xCol3 * 1.02f - m.m_xCol1 * 0.03f;
	m.Orthogonalise();
	Kelvo_Matrix_3x3 xRows;
	m.ToMat3(xRows);
	EXPECT_TRUE(Test_IsRotation(xRows));
	EXPECT_TRUE(Test_Near(m.m_xCol2, xY));

	Kelvo_AMatrix3x3 xFlat(Kelvo_AVector3(1, 0, 0), Kelvo_AVector3(0, 0, 0), Kelvo_AVector3(0, 0, 2));
	xFlat.Orthogonalise();
	EXPECT_EQ(xFlat.m_xCol2, Kelvo_AVector3(0, 0, 0)) << "a zero column stays zero";
	EXPECT_EQ(xFlat.m_xCol3, Kelvo_AVector3(0, 0, 1));
}

TEST(Kelvo_Rotation, FourByFourProductsComposeLikeTheThreeByThree)
{
	// A translation by t (in the fourth column) after a rotation about the down axis.
	Kelvo_AMatrix4x4 xTranslate, xRotate;
	xTranslate.Identity();
	xTranslate.m_xCol[3] = Kelvo_AVector4(1, 2, 3, 1);
	xRotate.Identity();
	xRotate.m_xCol[0] = Kelvo_AVector4(0, 0, -1, 0);
	xRotate.m_xCol[2] = Kelvo_AVector4(1, 0, 0, 0);
	const Kelvo_AVector4 xPoint(0, 0, 5, 1);
	EXPECT_EQ(xPoint * (xTranslate * xRotate), Kelvo_AVector4(6, 2, 3, 1));
	EXPECT_EQ((xPoint * xRotate) * xTranslate, xPoint * (xTranslate * xRotate));
	Kelvo_AMatrix4x4 xTransposed = xTranslate;
	xTransposed.Transpose();
	EXPECT_EQ(xTransposed.m_xCol[0], Kelvo_AVector4(1, 0, 0, 1));
}
} // namespace
