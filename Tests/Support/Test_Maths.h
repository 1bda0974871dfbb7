/*
 * Compares maths values as plain float arrays in one template, component by component. The
 * A-prefixed vector and matrix types are converted and then take the plain type's overload, and
 * the two rotation checks build on the same comparisons. The tolerance is absolute, so it does not
 * grow with the size of the values.
 */
#pragma once
// Near-equality checks for the maths types, for tests that compare computed geometry:
// EXPECT_TRUE(Test_Near(a, b)) prints both values when they differ by more than the tolerance in any
// component.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

// π as the tests give angles in radians.
inline constexpr f32 kfTestPi = 3.14159265f;

namespace Test_MathsDetail
{
// Both arrays share N, so arrays of different lengths do not compile. The search stops at the
// first component out of tolerance, but the message prints all N of both sides.
template <int N> ::testing::AssertionResult Near(const float (&a)[N], const float (&b)[N], float fTolerance)
{
	// The condition is a negated <= so that a NaN on either side fails, since comparing with NaN
	// gives false. A difference equal to the tolerance passes.
	for (int i = 0; i < N; i++)
		if (!(std::fabs(a[i] - b[i]) <= fTolerance))
		{
			std::ostringstream xText;
			xText << "component " << i << " differs beyond " << fTolerance << ":\n  actual  ";
			for (int j = 0; j < N; j++)
				xText << a[j] << ' ';
			xText << "\n  expected ";
			for (int j = 0; j < N; j++)
				xText << b[j] << ' ';
			return ::testing::AssertionFailure() << xText.str();
		}
	return ::testing::AssertionSuccess();
}
} // namespace Test_MathsDetail

inline ::testing::AssertionResult Test_Near(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b, float fTolerance = 1e-5f)
{
	const float afA[3] = {a.x, a.y, a.z}, afB[3] = {b.x, b.y, b.z};
	return Test_MathsDetail::Near(afA, afB, fTolerance);
}

inline ::testing::AssertionResult Test_Near(const Kelvo_AVector3& a, const Kelvo_AVector3& b, float fTolerance = 1e-5f)
{
	return Test_Near(a.ToVector3(), b.ToVector3(), fTolerance);
}

// Signs count here: q and -q differ, and Test_SameRotation is the check that accepts both.
inline ::testing::AssertionResult Test_Near(const Kelvo_Quat& a, const Kelvo_Quat& b, float fTolerance = 1e-5f)
{
	const float afA[4] = {a.x, a.y, a.z, a.w}, afB[4] = {b.x, b.y, b.z, b.w};
	return Test_MathsDetail::Near(afA, afB, fTolerance);
}

inline ::testing::AssertionResult Test_Near(const Kelvo_Euler_3& a, const Kelvo_Euler_3& b, float fTolerance = 1e-5f)
{
	return Test_MathsDetail::Near(a.Element, b.Element, fTolerance);
}

inline ::testing::AssertionResult Test_Near(const Kelvo_Matrix_3x3& a, const Kelvo_Matrix_3x3& b,
											float fTolerance = 1e-5f)
{
	// A failure's component number follows this order, so component 5 is e23.
	const float afA[9] = {a.e11, a.e12, a.e13, a.e21, a.e22, a.e23, a.e31, a.e32, a.e33};
	const float afB[9] = {b.e11, b.e12, b.e13, b.e21, b.e22, b.e23, b.e31, b.e32, b.e33};
	return Test_MathsDetail::Near(afA, afB, fTolerance);
}

inline ::testing::AssertionResult Test_Near(const Kelvo_AMatrix3x3& a, const Kelvo_AMatrix3x3& b,
											float fTolerance = 1e-5f)
{
	Kelvo_Matrix_3x3 xA, xB;
	a.ToMat3(xA);
	b.ToMat3(xB);
	return Test_Near(xA, xB, fTolerance);
}

inline ::testing::AssertionResult Test_Near(const Kelvo_Bounding_Box& a, const Kelvo_Bounding_Box& b,
											float fTolerance = 1e-5f)
{
	return Test_MathsDetail::Near(a.m_fElement, b.m_fElement, fTolerance);
}

// The same rotation: q and -q stand for one rotation.
inline ::testing::AssertionResult Test_SameRotation(const Kelvo_Quat& a, const Kelvo_Quat& b, float fTolerance = 1e-5f)
{
	// A negative dot product means b is nearer to a with its sign turned. For a = (0, 0, 0, 1) and
	// b = (0, 0, 0, -1) it is -1, and -b equals a.
	return a.Dot(b) >= 0.0f ? Test_Near(a, b, fTolerance) : Test_Near(a, -b, fTolerance);
}

// Columns of unit length, square to each other, and right-handed (column 1 x column 2 = column 3).
inline ::testing::AssertionResult Test_IsRotation(const Kelvo_Matrix_3x3& m, float fTolerance = 1e-5f)
{
	Kelvo_Vector_3 x = m.GetColumn1(), y = m.GetColumn2(), z = m.GetColumn3();
	// The lengths are compared squared, so a column 1.01 long is off by 0.0201.
	const float afActual[6] = {x * x, y * y, z * z, x * y, y * z, z * x};
	const float afWanted[6] = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
	::testing::AssertionResult xResult = Test_MathsDetail::Near(afActual, afWanted, fTolerance);
	if (!xResult)
		return xResult << " (lengths and dot products of the columns)";
	// A mirrored matrix passes the six products above: columns x, y and -z are still unit and
	// square. Only the cross product, which gives +z, tells it from a rotation.
	return Test_Near(x ^ y, z, fTolerance) << " (column 1 x column 2 against column 3)";
}
