// The curve helpers clamp to a bound unless the value is strictly on the right side of it, so a NaN
// becomes the bound; vectors clamp component by component.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

namespace
{
struct ClampCase
{
	float m_fValue;
	float m_fBound;
	float m_fToMinimum;
	float m_fToMaximum;
};

TEST(Kelvo_Graph, FloatClampsAndZero)
{
	const float fNaN = std::numeric_limits<float>::quiet_NaN();
	const ClampCase axCases[] = {
		{-1.0f, 0.0f, 0.0f, -1.0f}, {5.0f, 1.0f, 5.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 2.0f}, {fNaN, 3.0f, 3.0f, 3.0f},
	};
	for (const ClampCase& rx : axCases)
	{
		float fMin = rx.m_fValue, fMax = rx.m_fValue;
		Kelvo_Graph<float>::ClampToMinimum(fMin, rx.m_fBound);
		Kelvo_Graph<float>::ClampToMaximum(fMax, rx.m_fBound);
		EXPECT_EQ(fMin, rx.m_fToMinimum) << rx.m_fValue;
		EXPECT_EQ(fMax, rx.m_fToMaximum) << rx.m_fValue;
	}
	EXPECT_EQ(Kelvo_Graph<float>::GetZeroElement(), 0.0f);
}

TEST(Kelvo_Graph, VectorClampsEachComponentToOneBound)
{
	Kelvo_Vector_3 xToMinimum(-1.0f, 5.0f, 2.0f);
	Kelvo_Graph<Kelvo_Vector_3>::ClampToMinimum(xToMinimum, 0.0f);
	EXPECT_EQ(xToMinimum, Kelvo_Vector_3(0.0f, 5.0f, 2.0f));

	Kelvo_Vector_3 xToMaximum(-1.0f, 5.0f, 2.0f);
	Kelvo_Graph<Kelvo_Vector_3>::ClampToMaximum(xToMaximum, 1.0f);
	EXPECT_EQ(xToMaximum, Kelvo_Vector_3(-1.0f, 1.0f, 1.0f));

	Kelvo_Vector_3 xNaN(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f);
	Kelvo_Graph<Kelvo_Vector_3>::ClampToMaximum(xNaN, 1.0f);
	EXPECT_EQ(xNaN, Kelvo_Vector_3(1.0f, 0.5f, 0.5f));
	EXPECT_EQ(Kelvo_Graph<Kelvo_Vector_3>::GetZeroElement(), Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
}
}
