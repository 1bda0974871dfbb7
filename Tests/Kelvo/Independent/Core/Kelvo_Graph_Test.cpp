// The curve helpers clamp to a bound unless the value is strictly on the right side of it, so a NaN
// becomes the bound; vectors clamp component by component.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Kelvo/Independent/Core/Kelvo_Graph.h"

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
}
