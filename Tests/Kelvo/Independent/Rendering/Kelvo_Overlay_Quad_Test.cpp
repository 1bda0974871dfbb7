// The overlay quad's set-up operations: axis-aligned and mirrored rectangles, texture rectangles, and
// rectangles turned about their centre (clockwise on screen, where y grows downwards).
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"

namespace
{
void ExpectCorners(const Kelvo_Overlay_Quad& rxQuad, const f32 (&afX)[4], const f32 (&afY)[4], const char* szCase)
{
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(rxQuad.X[i], afX[i], 1e-4f) << szCase << " corner " << i;
		EXPECT_NEAR(rxQuad.Y[i], afY[i], 1e-4f) << szCase << " corner " << i;
	}
}

TEST(Kelvo_Overlay_Quad, RectanglesRunClockwiseFromTheTopLeft)
{
	Kelvo_Overlay_Quad xQuad;
	xQuad.SetRectXY(10, 20, 30, 40);
	ExpectCorners(xQuad, {10, 40, 40, 10}, {20, 20, 60, 60}, "plain");
	EXPECT_TRUE(xQuad.m_bNonRotated);
	// A negative width mirrors the rectangle; corner 0 stays at the given x.
	xQuad.SetRectXY(10, 20, -30, 40);
	ExpectCorners(xQuad, {10, -20, -20, 10}, {20, 20, 60, 60}, "mirrored");
	xQuad.SetRectUV(0.25f, 0.5f, 0.5f, -0.5f);
	const f32 afU[4] = {0.25f, 0.75f, 0.75f, 0.25f}, afV[4] = {0.5f, 0.5f, 0.0f, 0.0f};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(xQuad.U[i], afU[i]) << i;
		EXPECT_EQ(xQuad.V[i], afV[i]) << i;
	}
}

TEST(Kelvo_Overlay_Quad, TurnedRectanglesAboutTheirCentre)
{
	Kelvo_Overlay_Quad xQuad;
	xQuad.SetRectUV(0, 0, 1, 1);
	xQuad.SetRectXY(0, 0, 1, 1);
	xQuad.SetRotatedRectXY(100, 50, 20, 10, 0.0f);
	ExpectCorners(xQuad, {90, 110, 110, 90}, {45, 45, 55, 55}, "angle 0: as SetRectXY(90, 45, 20, 10)");
	EXPECT_FALSE(xQuad.m_bNonRotated) << "whatever the angle";
	// A quarter turn clockwise on screen: the top-left corner goes to the top right.
	xQuad.SetRotatedRectXY(100, 50, 20, 10, float(M_PI / 2));
	ExpectCorners(xQuad, {105, 105, 95, 95}, {40, 60, 60, 40}, "quarter turn");
	// An odd size splits with the larger half after the centre: w - w/2.
	xQuad.SetRotatedRectXY(0, 0, 3, 1, 0.0f);
	ExpectCorners(xQuad, {-1.5f, 1.5f, 1.5f, -1.5f}, {-0.5f, -0.5f, 0.5f, 0.5f}, "odd");
	EXPECT_EQ(xQuad.U[2], 1.0f) << "texture coordinates are kept";
}
} // namespace
