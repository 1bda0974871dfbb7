// The matrix library: products, inverses and transposes, the look-at view, and projections that put
// the near and far planes where the graphics processor expects them (clip z -w and 0).
#include <gtest/gtest.h>

#include "Host/MTX/mtx.h"

namespace
{
void ExpectNear(const Vec& a, const Vec& b)
{
	EXPECT_NEAR(a.x, b.x, 1e-4f);
	EXPECT_NEAR(a.y, b.y, 1e-4f);
	EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Clip z over clip w of an eye-space point on the axis at distance d in front.
f32 ClipDepth(const Mtx44 m, f32 fDistance)
{
	const f32 fZ = -fDistance;
	return (m[2][2] * fZ + m[2][3]) / (m[3][2] * fZ + m[3][3]);
}
} // namespace

TEST(MTX, ConcatInverseAndTransposeAgree)
{
	Mtx xTurn, xMove, xBoth, xInverse, xBack;
	MTXIdentity(xTurn);
	xTurn[0][0] = 0.0f, xTurn[0][1] = -2.0f, xTurn[1][0] = 1.0f, xTurn[1][1] = 0.0f; // a turn with a stretch
	MTXTrans(xMove, 3.0f, -4.0f, 5.0f);
	MTXConcat(xTurn, xMove, xBoth); // the move first
	const Vec xPoint{1.0f, 2.0f, 3.0f};
	Vec xOut;
	MTXMultVec(xBoth, &xPoint, &xOut);
	ExpectNear(xOut, Vec{-2.0f * (2.0f - 4.0f), 1.0f + 3.0f, 8.0f});
	ASSERT_EQ(MTXInverse(xBoth, xInverse), 1u);
	MTXConcat(xInverse, xBoth, xBack);
	MTXMultVec(xBack, &xPoint, &xOut);
	ExpectNear(xOut, xPoint);
	Mtx xSingular;
	MTXScale(xSingular, 1.0f, 0.0f, 1.0f);
	EXPECT_EQ(MTXInverse(xSingular, xInverse), 0u);
	MTXTranspose(xBoth, xBack);
	EXPECT_EQ(xBack[0][1], xBoth[1][0]);
	EXPECT_EQ(xBack[0][3], 0.0f);
}

TEST(MTX, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ)
{
	Mtx xView;
	const Vec xEye{1.0f, 2.0f, 3.0f}, xUp{0.0f, 1.0f, 0.0f}, xTarget{1.0f, 2.0f, -7.0f};
	MTXLookAt(xView, &xEye, &xUp, &xTarget);
	Vec xOut;
	MTXMultVec(xView, &xEye, &xOut);
	ExpectNear(xOut, Vec{0.0f, 0.0f, 0.0f});
	MTXMultVec(xView, &xTarget, &xOut);
	ExpectNear(xOut, Vec{0.0f, 0.0f, -10.0f});
	const Vec xAbove{1.0f, 3.0f, 3.0f};
	MTXMultVec(xView, &xAbove, &xOut);
	ExpectNear(xOut, Vec{0.0f, 1.0f, 0.0f});
}

TEST(MTX, ProjectionsPutNearAtMinusOneAndFarAtZero)
{
	Mtx44 xPerspective, xOrtho;
	MTXPerspective(xPerspective, 90.0f, 2.0f, 1.0f, 100.0f);
	EXPECT_NEAR(ClipDepth(xPerspective, 1.0f), -1.0f, 1e-5f);
	EXPECT_NEAR(ClipDepth(xPerspective, 100.0f), 0.0f, 1e-5f);
	EXPECT_NEAR(xPerspective[1][1], 1.0f, 1e-6f);
	EXPECT_NEAR(xPerspective[0][0], 0.5f, 1e-6f);
	MTXOrtho(xOrtho, 0.0f, 480.0f, 0.0f, 640.0f, 500.0f, 1000.0f);
	EXPECT_NEAR(ClipDepth(xOrtho, 500.0f), -1.0f, 1e-6f);
	EXPECT_NEAR(ClipDepth(xOrtho, 1000.0f), 0.0f, 1e-6f);
	EXPECT_NEAR(xOrtho[1][1] * 0.0f + xOrtho[1][3], 1.0f, 1e-6f) << "the top edge at y = 0";
	EXPECT_NEAR(xOrtho[0][0] * 640.0f + xOrtho[0][3], 1.0f, 1e-6f);
}
