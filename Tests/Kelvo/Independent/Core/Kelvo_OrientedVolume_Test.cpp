// Oriented volumes: containment with and without a turn, the invalid quaternion whose w is 1, and the
// push-out vector.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
// 4 along X, 2 along Z, centred on (10, 0, 0); turned a quarter turn about Y it spans 2 along X.
Kelvo_OrientedVolume QuarterTurn()
{
	const f32 s = std::sin(0.785398163f);
	return Kelvo_OrientedVolume{Kelvo_Bounding_Box(8, 12, -1, 1, -1, 1), Kelvo_Quat(0, s, 0, std::cos(0.785398163f))};
}

TEST(Kelvo_OrientedVolume, ContainmentTurnedAndNot)
{
	const Kelvo_OrientedVolume xTurned = QuarterTurn();
	struct Case
	{
		Kelvo_Vector_3 p;
		bool bTurned, bPlain;
	} axCases[] = {
		{{10.9f, 0, 0}, true, true},
		{{11.9f, 0, 0}, false, true},
		{{10, 0, 1.9f}, true, false},
		{{12, 1, 1}, false, true}, // a corner of the plain box
		{{10, 1, 0}, true, true},  // on the Y faces either way
	};
	Kelvo_OrientedVolume xPlain = xTurned;
	xPlain.m_xOrient = Kelvo_Quat(0.3f, 0.5f, 0.1f, 1.0f); // w exactly 1: the turn is ignored
	for (const Case& c : axCases)
	{
		EXPECT_EQ(xTurned.Contains(c.p), c.bTurned) << c.p.x << " " << c.p.y << " " << c.p.z;
		EXPECT_EQ(xPlain.Contains(c.p), c.bPlain) << c.p.x << " " << c.p.y << " " << c.p.z;
	}
}

TEST(Kelvo_OrientedVolume, PushOutReachesTheSurface)
{
	const Kelvo_OrientedVolume xTurned = QuarterTurn();
	Kelvo_Vector_3 v;
	xTurned.CalcMinVectorIntoVolume(Kelvo_Vector_3(10.5f, 0, 1), v);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(0, 0, 0), 0.0f)) << "inside";
	xTurned.CalcMinVectorIntoVolume(Kelvo_Vector_3(13, 0, 0), v);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(-2, 0, 0), 1e-5f));
	const Kelvo_Vector_3 p(12, -3, 4);
	xTurned.CalcMinVectorIntoVolume(p, v);
	EXPECT_TRUE(Test_Near(v, Kelvo_Vector_3(-1, 2, -2), 1e-5f)) << "to the nearest corner";
	Kelvo_Vector_3 xAgain;
	xTurned.CalcMinVectorIntoVolume(p + v, xAgain);
	EXPECT_LT(xAgain.Magnitude(), 1e-5f) << "point + vector lies on the surface";
}
} // namespace
