// Cutscene tracks: the section curve and its measure, the phantoms, arrival times and holds, loops,
// blending into the following track, straight joints, the orientation modes, constant speed and the
// derived point speeds, and tracks of one point and of none.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Kelvo_Cutscene_Track Track;

struct TrackSpec
{
	TrackSpec() = default;
	TrackSpec(std::vector<V> axPoints, std::vector<float> afTimes = {}, u32 uFlags = 0)
		: m_axPoints(std::move(axPoints)), m_afTimes(std::move(afTimes)), m_uFlags(uFlags)
	{
	}
	std::vector<V> m_axPoints;
	std::vector<float> m_afTimes; // empty: 0, 1, 2, ...
	u32 m_uFlags = 0;
	std::vector<s32> m_aiPointFlags;
	std::vector<float> m_afDurations;
};

// As the file reader builds a track: points, then times, flags and holds, then the lengths.
std::unique_ptr<Track> MakeTrack(const TrackSpec& xSpec)
{
	auto pxTrack = std::make_unique<Track>();
	pxTrack->SetPoints(int(xSpec.m_axPoints.size()), xSpec.m_axPoints.data());
	for (size_t i = 0; i < xSpec.m_afTimes.size(); ++i)
		pxTrack->PointArrivalTimes[i] = xSpec.m_afTimes[i];
	for (size_t i = 0; i < xSpec.m_aiPointFlags.size(); ++i)
		pxTrack->PointFlags[i] = xSpec.m_aiPointFlags[i];
	pxTrack->PointDurations = xSpec.m_afDurations;
	pxTrack->m_uTrackFlags = xSpec.m_uFlags;
	pxTrack->CalculateLengths();
	return pxTrack;
}

// Five points 1 m apart along x: the curve through evenly spaced collinear points is the straight
// line at uniform parameter speed, so x is the section plus its lerp.
TrackSpec FivePoints(u32 uFlags = 0)
{
	TrackSpec xSpec;
	for (int i = 0; i < 5; ++i)
		xSpec.m_axPoints.push_back(V(float(i), 0.0f, 0.0f));
	xSpec.m_uFlags = uFlags;
	return xSpec;
}

V PositionAt(const Track& xTrack, float t, const Track* pxNext = nullptr)
{
	V x;
	xTrack.GetPositionFromTime(t, &x, pxNext);
	return x;
}

Kelvo_Vector_3 ZOf(const Track& xTrack, float t, const Track* pxNext = nullptr)
{
	Kelvo_Matrix_3x3 m;
	xTrack.GetOrientationFromTime(t, &m, pxNext);
	return m.GetColumn3();
}
} // namespace

TEST(Kelvo_Cutscene_Track, SectionCurveMeetsItsEndsAndMeasuresStraightSectionsExactly)
{
	const V axPivots[4] = {V(-1.0f, 2.0f, 0.5f), V(0.25f, 1.0f, -3.0f), V(4.0f, -2.0f, 1.0f), V(5.0f, 0.0f, 7.0f)};
	V x;
	SmoothTrackPosition(axPivots, 0.0f, &x);
	EXPECT_EQ(x, axPivots[1]);
	SmoothTrackPosition(axPivots, 1.0f, &x);
	EXPECT_TRUE(Test_Near(x, axPivots[2]));
	const V axCollinear[4] = {V(0, 0, 0), V(0, 0, 2), V(0, 0, 4), V(0, 0, 6)};
	EXPECT_NEAR(LengthOfTrackSection(axCollinear, 0), 2.0f, 1e-5f);
	// The straight form measures the chord of a curve that bends away from it.
	EXPECT_FLOAT_EQ(LengthOfTrackSection(axPivots, KELVO_TRACK_POINT_LINEAR), (axPivots[2] - axPivots[1]).Magnitude());
	EXPECT_GT(LengthOfTrackSection(axPivots, 0), (axPivots[2] - axPivots[1]).Magnitude());
}

TEST(Kelvo_Cutscene_Track, PhantomsReflectTheEndsUnlessAClosedTrackHasThreePoints)
{
	TrackSpec xTwo{{V(0, 0, 0), V(1, 0, 0)}, {}, KELVO_TRACK_FLAG_CLOSED};
	auto pxTwo = MakeTrack(xTwo);
	ASSERT_EQ(pxTwo->NumberOfPivots, 4);
	EXPECT_EQ(pxTwo->Pivots[0], V(-1, 0, 0));
	EXPECT_EQ(pxTwo->Pivots[3], V(2, 0, 0));

	TrackSpec xFour{{V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1)}, {}, KELVO_TRACK_FLAG_CLOSED};
	auto pxClosed = MakeTrack(xFour);
	EXPECT_EQ(pxClosed->Pivots[0], V(1, 0, 1)); // the last-but-one point
	EXPECT_EQ(pxClosed->Pivots[5], V(1, 0, 0)); // the second point
	xFour.m_uFlags = 0;
	auto pxOpen = MakeTrack(xFour);
	EXPECT_EQ(pxOpen->Pivots[0], V(-1, 0, 0));
	EXPECT_EQ(pxOpen->Pivots[5], V(-1, 0, 1));
	EXPECT_EQ(pxOpen->NumberOfSections, 3);
}

TEST(Kelvo_Cutscene_Track, TimesMapOntoSectionsHoldsAndLoops)
{
	auto pxTrack = MakeTrack(FivePoints());
	float fLerp;
	int iSection;
	// A time exactly at an arrival belongs to the section that ends there.
	pxTrack->GetLerpAndSectionFromTime(1.0f, fLerp, iSection, 0);
	EXPECT_EQ(iSection, 0);
	EXPECT_EQ(fLerp, 1.0f);
	pxTrack->GetLerpAndSectionFromTime(1.25f, fLerp, iSection, 0);
	EXPECT_EQ(iSection, 1);
	EXPECT_FLOAT_EQ(fLerp, 0.25f);
	EXPECT_TRUE(Test_Near(PositionAt(*pxTrack, -3.0f), V(0, 0, 0)));
	EXPECT_TRUE(Test_Near(PositionAt(*pxTrack, 10.0f), V(4, 0, 0)));
	EXPECT_FLOAT_EQ(pxTrack->GetEndTime(), 4.0f);
	EXPECT_FLOAT_EQ(pxTrack->GetSpeedFromTime(2.5f), 1.0f);
	EXPECT_EQ(pxTrack->GetSpeedFromTime(4.0f), 1.0f) << "the last section still moves at its end";

	auto pxLoop = MakeTrack(FivePoints(KELVO_TRACK_FLAG_LOOP));
	EXPECT_TRUE(Test_Near(PositionAt(*pxLoop, 2.5f * 4.0f), V(2, 0, 0)));

	// A hold of 0.5 s at point 1: the actor stands there, then crosses section 1 in 0.5 s.
	TrackSpec xHold = FivePoints();
	xHold.m_afDurations = {0.0f, 0.5f, 0.0f, 0.0f, 0.0f};
	auto pxHold = MakeTrack(xHold);
	EXPECT_TRUE(Test_Near(PositionAt(*pxHold, 1.25f), V(1, 0, 0)));
	EXPECT_EQ(pxHold->GetSpeedFromTime(1.25f), 0.0f);
	EXPECT_TRUE(Test_Near(PositionAt(*pxHold, 1.75f), V(1.5f, 0, 0)));
	EXPECT_FLOAT_EQ(pxHold->GetSpeedFromTime(1.75f), 2.0f);
	// A hold array shorter than the points reads 0 for the rest.
	xHold.m_afDurations = {0.0f, 0.5f};
	auto pxShort = MakeTrack(xHold);
	EXPECT_FLOAT_EQ(pxShort->GetEndTime(), 4.0f);
	EXPECT_TRUE(Test_Near(PositionAt(*pxShort, 3.5f), V(3.5f, 0, 0)));
}

TEST(Kelvo_Cutscene_Track, BlendsIntoTheFollowingTracksFirstPose)
{
	auto pxTrack = MakeTrack({{V(0, 0, 0), V(1, 0, 0)}, {0.0f, 1.0f}, KELVO_TRACK_FLAG_BLEND_TO_NEXT});
	auto pxNext = MakeTrack({{V(5, 0, 0), V(5, 0, 1)}, {3.0f, 4.0f}});
	const struct
	{
		float m_fTime;
		V m_xPosition;
	} axCases[] = {{1.0f, V(1, 0, 0)}, {2.0f, V(3, 0, 0)}, {3.0f, V(5, 0, 0)}, {9.0f, V(5, 0, 0)}};
	for (const auto& c : axCases)
		EXPECT_TRUE(Test_Near(PositionAt(*pxTrack, c.m_fTime, pxNext.get()), c.m_xPosition)) << c.m_fTime;
	EXPECT_TRUE(Test_Near(PositionAt(*pxTrack, 2.0f), V(1, 0, 0))) << "no following track, no blend";
	// Direction and orientation turn from +X to the next track's +Z.
	V d;
	pxTrack->GetDirectionFromTime(3.0f, &d, pxNext.get());
	EXPECT_TRUE(Test_Near(d, V(0, 0, 1)));
	pxTrack->GetDirectionFromTime(2.0f, &d, pxNext.get());
	EXPECT_TRUE(Test_Near(d, V(0.70710678f, 0, 0.70710678f)));
	EXPECT_TRUE(Test_Near(ZOf(*pxTrack, 2.0f, pxNext.get()), V(0.70710678f, 0, 0.70710678f)));
	EXPECT_TRUE(Test_Near(ZOf(*pxTrack, 0.5f, pxNext.get()), V(1, 0, 0)));
}

TEST(Kelvo_Cutscene_Track, CurveLeavesAStraightSectionAlongIt)
{
	TrackSpec xSpec{{V(0, 0, 0), V(2, 0, 0), V(3, 0, 1), V(3, 0, 3)}};
	xSpec.m_aiPointFlags = {KELVO_TRACK_POINT_LINEAR, 0, 0, 0};
	auto pxJoint = MakeTrack(xSpec);
	V x;
	pxJoint->GetPosition(0, 0.5f, &x);
	EXPECT_TRUE(Test_Near(x, V(1, 0, 0)));
	EXPECT_FLOAT_EQ(pxJoint->TotalLengths[1], 2.0f);
	pxJoint->GetPosition(1, 0.001f, &x);
	V xLeaving = x - V(2, 0, 0);
	EXPECT_LT(std::fabs(xLeaving.z / xLeaving.x), 0.01f);
	// Without the straight section the tangent there is (C - A) / 2, a third off the x axis.
	xSpec.m_aiPointFlags = {};
	auto pxCurved = MakeTrack(xSpec);
	pxCurved->GetPosition(1, 0.001f, &x);
	xLeaving = x - V(2, 0, 0);
	EXPECT_NEAR(xLeaving.z / xLeaving.x, 1.0f / 3.0f, 0.01f);
}

TEST(Kelvo_Cutscene_Track, OrientationModes)
{
	// Straight up without follow-pitch faces +X; with it, up.
	TrackSpec xUp{{V(0, 0, 0), V(0, 1, 0), V(0, 2, 0)}};
	EXPECT_TRUE(Test_Near(ZOf(*MakeTrack(xUp), 0.5f), V(1, 0, 0)));
	xUp.m_uFlags = KELVO_TRACK_FLAG_FOLLOW_PITCH;
	EXPECT_TRUE(Test_Near(ZOf(*MakeTrack(xUp), 0.5f), V(0, 1, 0)));

	// Point orientations: identity to a quarter turn about y, an eighth of a turn at the middle.
	TrackSpec xTurn = FivePoints(KELVO_TRACK_FLAG_POINT_ORIENTATIONS);
	auto pxTurn = MakeTrack(xTurn);
	pxTurn->m_pxPointOrientations[1] = Kelvo_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f);
	EXPECT_TRUE(Test_Near(ZOf(*pxTurn, 0.5f), V(0.70710678f, 0, 0.70710678f)));
	EXPECT_TRUE(Test_Near(ZOf(*pxTurn, 0.25f), V(0.38268343f, 0, 0.92387953f)));

	// Point roll: the facing follows travel along x, the roll comes from the points.
	auto pxRoll = MakeTrack(FivePoints(KELVO_TRACK_FLAG_POINT_ROLL));
	Kelvo_Quat xRolled;
	xRolled.FromEuler(Kelvo_Euler_3(0.0f, 0.0f, 0.3f));
	for (Kelvo_Quat& q : pxRoll->m_pxPointOrientations)
		q = xRolled;
	Kelvo_Matrix_3x3 m;
	pxRoll->GetOrientationFromTime(2.5f, &m, nullptr);
	Kelvo_Euler_3 e;
	e.FromMatrix(m);
	EXPECT_TRUE(Test_Near(m.GetColumn3(), V(1, 0, 0)));
	EXPECT_NEAR(e.z, 0.3f, 1e-5f);
}

TEST(Kelvo_Cutscene_Track, ConstantSpeedCoversEqualDistancesInEqualTimes)
{
	TrackSpec xSpec{{V(0, 0, 0), V(1, 0, 0), V(1.2f, 0, 3), V(5, 0, 3)}};
	auto StepRatio = [](const Track& xTrack) {
		float fMin = 1e9f, fMax = 0.0f;
		for (int k = 0; k < 10; ++k)
		{
			const float fStep = (PositionAt(xTrack, 1.0f + 0.1f * float(k + 1)) - PositionAt(xTrack, 1.0f + 0.1f * float(k))).Magnitude();
			fMin = std::min(fMin, fStep);
			fMax = std::max(fMax, fStep);
		}
		return fMax / fMin;
	};
	EXPECT_GT(StepRatio(*MakeTrack(xSpec)), 1.3f);
	xSpec.m_uFlags = KELVO_TRACK_FLAG_CONSTANT_SPEED;
	auto pxConstant = MakeTrack(xSpec);
	EXPECT_LT(StepRatio(*pxConstant), 1.02f);
	ASSERT_EQ(pxConstant->m_pfSubTotalLengths.size(), 61u);
	EXPECT_EQ(pxConstant->m_pfSubTotalLengths[20], pxConstant->TotalLengths[1]);
	EXPECT_EQ(pxConstant->m_pfSubTotalLengths[60], pxConstant->TrackLength);
	// The direction is taken by distance, so it agrees with the curve at the same place.
	V d;
	pxConstant->GetDirectionFromTime(1.5f, &d, nullptr);
	EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
}

// Arrival times 0, 1, 3, 4, 6 over 1 m sections: the speeds worked by hand from the neighbours'
// estimates and the refinement pass are 7/6, 7/12, 7/8, 13/16 and 11/32.
TEST(Kelvo_Cutscene_Track, PointSpeedsSetTheRatesAtThePoints)
{
	TrackSpec xSpec = FivePoints(KELVO_TRACK_FLAG_POINT_SPEEDS);
	xSpec.m_afTimes = {0.0f, 1.0f, 3.0f, 4.0f, 6.0f};
	auto pxTrack = MakeTrack(xSpec);
	const float afSpeeds[] = {7.0f / 6.0f, 7.0f / 12.0f, 7.0f / 8.0f, 13.0f / 16.0f, 11.0f / 32.0f};
	ASSERT_EQ(pxTrack->m_pfPointSpeeds.size(), 5u);
	for (int i = 0; i < 5; ++i)
	{
		EXPECT_NEAR(pxTrack->m_pfPointSpeeds[i], afSpeeds[i], 1e-5f) << i;
		EXPECT_NEAR(pxTrack->GetSpeedFromTime(xSpec.m_afTimes[i] + (i == 0 ? 0.0f : -1e-4f)), afSpeeds[i], 1e-3f) << i;
	}
	// Halfway through section 0 in time the cubic has covered 0.5729 m.
	EXPECT_NEAR(PositionAt(*pxTrack, 0.5f).x, 0.5729167f, 1e-5f);

	// A stop point has speed 0; loop and closed together join the ends' speeds.
	xSpec.m_aiPointFlags = {0, 0, KELVO_TRACK_POINT_STOP, 0, 0};
	xSpec.m_uFlags |= KELVO_TRACK_FLAG_LOOP | KELVO_TRACK_FLAG_CLOSED;
	auto pxJoined = MakeTrack(xSpec);
	EXPECT_EQ(pxJoined->m_pfPointSpeeds[2], 0.0f);
	EXPECT_EQ(pxJoined->m_pfPointSpeeds[0], pxJoined->m_pfPointSpeeds[4]);
}

TEST(Kelvo_Cutscene_Track, OnePointAndNoPoints)
{
	auto pxOne = MakeTrack({{V(3, 4, 5)}, {2.0f}, KELVO_TRACK_FLAG_POINT_SPEEDS | KELVO_TRACK_FLAG_CONSTANT_SPEED});
	pxOne->m_pxPointOrientations[0] = Kelvo_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f);
	for (float t : {0.0f, 2.0f, 50.0f})
	{
		EXPECT_EQ(PositionAt(*pxOne, t), V(3, 4, 5));
		V d;
		pxOne->GetDirectionFromTime(t, &d, nullptr);
		EXPECT_TRUE(Test_Near(d, V(1, 0, 0)));
		EXPECT_EQ(pxOne->GetSpeedFromTime(t), 0.0f);
	}
	EXPECT_FLOAT_EQ(pxOne->GetEndTime(), 2.0f);

	Track xEmpty;
	xEmpty.SetPoints(0, nullptr);
	xEmpty.CalculateLengths();
	EXPECT_EQ(PositionAt(xEmpty, 1.0f), V(0, 0, 0));
	Kelvo_Matrix_3x3 m;
	xEmpty.GetOrientationFromTime(1.0f, &m, nullptr);
	EXPECT_EQ(m.GetColumn1(), V(1, 0, 0));
	EXPECT_EQ(m.GetColumn3(), V(0, 0, 1));
	EXPECT_EQ(xEmpty.GetSpeedFromTime(1.0f), 0.0f);
	EXPECT_EQ(xEmpty.GetEndTime(), 0.0f);
}

namespace
{
// Tracks of every measuring case: curved sections, straight ones alone and side by side (whose
// neighbours bend their control points), a closed loop, holds, constant speed and point speeds.
std::vector<TrackSpec> MeasuredFixture()
{
	std::vector<TrackSpec> axSpecs(4);
	axSpecs[0] = TrackSpec({V(0.0f, 0.0f, 0.0f), V(1.7f, 0.3f, 2.1f), V(3.9f, -0.8f, 2.6f), V(5.2f, 1.4f, 0.9f),
							V(7.25f, 0.0f, -1.3f), V(8.1f, 2.2f, -3.05f), V(10.6f, 1.1f, -2.4f), V(11.3f, -0.45f, 0.7f),
							V(13.0f, 0.0f, 1.6f)},
						   {0.0f, 0.8f, 1.9f, 2.5f, 3.7f, 4.4f, 5.9f, 6.3f, 7.75f},
						   KELVO_TRACK_FLAG_CONSTANT_SPEED | KELVO_TRACK_FLAG_POINT_SPEEDS);
	axSpecs[0].m_afDurations = {0.0f, 0.25f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
	axSpecs[1] = TrackSpec({V(-4.0f, 1.0f, 3.3f), V(-2.5f, 1.0f, 4.75f), V(0.6f, 1.5f, 5.1f), V(2.2f, 0.9f, 3.4f),
							V(4.1f, 1.2f, 6.6f), V(5.5f, 0.7f, 8.8f), V(7.9f, 1.0f, 7.2f)},
						   {}, KELVO_TRACK_FLAG_CONSTANT_SPEED);
	axSpecs[1].m_aiPointFlags = {0, KELVO_TRACK_POINT_LINEAR, 0, 0, KELVO_TRACK_POINT_LINEAR, KELVO_TRACK_POINT_LINEAR, 0};
	axSpecs[2] = TrackSpec({V(0.0f, 0.0f, 5.0f), V(4.8f, 0.5f, 1.6f), V(2.9f, 0.0f, -4.0f), V(-2.9f, -0.5f, -4.1f),
							V(-4.75f, 0.0f, 1.5f)},
						   {0.0f, 1.5f, 3.0f, 4.5f, 6.0f},
						   KELVO_TRACK_FLAG_LOOP | KELVO_TRACK_FLAG_CLOSED | KELVO_TRACK_FLAG_POINT_SPEEDS);
	axSpecs[3] = TrackSpec({V(1.0f, 2.0f, 3.0f), V(2.5f, 2.25f, 3.5f), V(2.0f, 4.0f, 6.5f)});
	return axSpecs;
}

u32 BitsOf(float f)
{
	return std::bit_cast<u32>(f);
}
} // namespace

// Each section's length is the sum of the 20 chords between 21 evenly spaced samples of the
// section's curve as the track evaluates it (a straight section: its chord), and the sub-length
// table holds the running sums: bit for bit, over tracks of random points and point flags, of 1 to
// 52 sections.
TEST(Kelvo_Cutscene_Track, LengthsAreTheSumsOfTheChordsOfTheSampledCurve)
{
	std::mt19937 xRandom(17);
	const auto Coordinate = [&xRandom] { return float(int(xRandom() % 4001) - 2000) / 128.0f; };
	for (int iTrack = 0; iTrack < 40; ++iTrack)
	{
		TrackSpec xSpec;
		// Up to 52 sections: rows of several widths and the sections left over from them.
		const int iPoints = 2 + (iTrack * 7) % 52;
		for (int i = 0; i < iPoints; ++i)
		{
			xSpec.m_axPoints.push_back(V(Coordinate(), Coordinate(), Coordinate()));
			xSpec.m_aiPointFlags.push_back(xRandom() % 3 == 0 ? KELVO_TRACK_POINT_LINEAR : 0);
		}
		xSpec.m_uFlags = KELVO_TRACK_FLAG_CONSTANT_SPEED | (iTrack % 2 ? KELVO_TRACK_FLAG_CLOSED : 0u);
		auto pxTrack = MakeTrack(xSpec);
		ASSERT_EQ(pxTrack->NumberOfSections, iPoints - 1);
		ASSERT_EQ(pxTrack->m_pfSubTotalLengths.size(), size_t(20 * (iPoints - 1) + 1));
		float fTotal = 0.0f;
		for (int s = 0; s < pxTrack->NumberOfSections; ++s)
		{
			float fLength = 0.0f;
			if (xSpec.m_aiPointFlags[s] & KELVO_TRACK_POINT_LINEAR)
				fLength = (pxTrack->Pivots[s + 2] - pxTrack->Pivots[s + 1]).Magnitude();
			else
			{
				V xPrevious;
				pxTrack->GetPosition(s, 0.0f, &xPrevious);
				for (int k = 0; k < 20; ++k)
				{
					ASSERT_EQ(BitsOf(pxTrack->m_pfSubTotalLengths[20 * s + k]), BitsOf(fTotal + fLength)) << iTrack << ' ' << s << ' ' << k;
					V xNext;
					pxTrack->GetPosition(s, float(k + 1) * (1.0f / 20.0f), &xNext);
					fLength += (xNext - xPrevious).Magnitude();
					xPrevious = xNext;
				}
			}
			fTotal += fLength;
			ASSERT_EQ(BitsOf(pxTrack->TotalLengths[s + 1]), BitsOf(fTotal)) << iTrack << ' ' << s;
		}
		EXPECT_EQ(BitsOf(pxTrack->TrackLength), BitsOf(fTotal));
		EXPECT_EQ(BitsOf(pxTrack->m_pfSubTotalLengths.back()), BitsOf(fTotal));
	}
}

// The fixture's lengths, point speeds, sub-length tables (as a digest of their bits) and positions
// along each track, as exact floats: measuring faster must not move one bit of what a track gives.
TEST(Kelvo_Cutscene_Track, FixtureKeepsItsExactLengthsSpeedsAndPositions)
{
	struct Expected
	{
		std::vector<float> m_afTotalLengths;
		std::vector<float> m_afPointSpeeds;
		u32 m_uSubLengthDigest;
		V m_axPositions[5];
	};
	const Expected axExpected[] = {
		{{0x0p+0f, 0x1.5f02dap+1f, 0x1.57088ap+2f, 0x1.106ed8p+3f, 0x1.7ccd6cp+3f, 0x1.de01dp+3f, 0x1.1e3716p+4f,
		  0x1.5761bcp+4f, 0x1.784256p+4f},
		 {0x1.dd9a1cp+1f, 0x1.536a28p+1f, 0x1.4c5b0cp+2f, 0x1.e541e4p+1f, 0x1.cb500cp+3f, 0x1.086136p+3f, 0x1.da522ep+2f,
		  0x1.7bda78p+2f, 0x1.6ac8dcp-1f},
		 0xA0B05EEBu,
		 {V(0x1.cc1b04p-3f, 0x1.a429e8p-5f, 0x1.2df308p-2f), V(0x1.14afp+2f, -0x1.28a23cp-2f, 0x1.23beaep+1f),
		  V(0x1.dp+2f, 0x0p+0f, -0x1.4cccccp+0f), V(0x1.54cdf4p+3f, 0x1.0e1094p+0f, -0x1.2ad57cp+1f),
		  V(0x1.a00002p+3f, -0x1p-24f, 0x1.999998p+0f)}},
		{{0x0p+0f, 0x1.0fcd0ap+1f, 0x1.521becp+2f, 0x1.f545b8p+2f, 0x1.733124p+3f, 0x1.c82868p+3f, 0x1.127a9ap+4f},
		 {},
		 0xA41BDFD7u,
		 {V(-0x1.ed37aep+1f, 0x1.fee382p-1f, 0x1.ba06eap+1f), V(-0x1.47ae12p-1f, 0x1.4cccccp+0f, 0x1.3d70a4p+2f),
		  V(0x1.3dbfe6p+1f, 0x1.cfc678p-1f, 0x1.d25f5ep+1f), V(0x1.3c28f4p+2f, 0x1.ccccdp-1f, 0x1.fae148p+2f),
		  V(0x1.f9999ap+2f, 0x1p+0f, 0x1.ccccccp+2f)}},
		{{0x0p+0f, 0x1.9a10d6p+2f, 0x1.92c8cep+3f, 0x1.2a972ep+4f, 0x1.913cb2p+4f},
		 {0x1.141bcp+2f, 0x1.0c6d78p+2f, 0x1.fed74ep+1f, 0x1.0c58eep+2f, 0x1.141bcp+2f},
		 0x811C9DC5u,
		 {V(0x1.206e98p-2f, 0x1.2510acp-5f, 0x1.4912c8p+2f), V(0x1.381fecp+2f, 0x1.fb725p-2f, 0x1.45eb02p+0f),
		  V(0x1.4fbc0cp+1f, -0x1.1d821ep-5f, -0x1.0b3ee4p+2f), V(-0x1.94173p+1f, -0x1.fbc082p-2f, -0x1.f14f6p+1f),
		  V(-0x1.300004p+2f, 0x0p+0f, 0x1.800008p+0f)}},
		{{0x0p+0f, 0x1.b8ce1cp+0f, 0x1.4fbcap+2f},
		 {},
		 0x811C9DC5u,
		 {V(0x1.28b43ap+0f, 0x1.025604p+1f, 0x1.84f5c2p+1f), V(0x1.05a1cap+1f, 0x1.056042p+1f, 0x1.8f5c2ap+1f),
		  V(0x1.43f7cep+1f, 0x1.2e9fbep+1f, 0x1.d970a4p+1f), V(0x1.25e354p+1f, 0x1.9d2f1cp+1f, 0x1.4b852p+2f),
		  V(0x1p+1f, 0x1p+2f, 0x1.ap+2f)}},
	};
	const std::vector<TrackSpec> axSpecs = MeasuredFixture();
	for (size_t i = 0; i < axSpecs.size(); ++i)
	{
		auto pxTrack = MakeTrack(axSpecs[i]);
		EXPECT_EQ(pxTrack->TotalLengths, axExpected[i].m_afTotalLengths) << i;
		EXPECT_EQ(pxTrack->m_pfPointSpeeds, axExpected[i].m_afPointSpeeds) << i;
		u32 uDigest = 2166136261u; // FNV-1a over the bits
		for (float f : pxTrack->m_pfSubTotalLengths)
			uDigest = (uDigest ^ BitsOf(f)) * 16777619u;
		EXPECT_EQ(uDigest, axExpected[i].m_uSubLengthDigest) << i;
		const float fEnd = pxTrack->GetEndTime();
		for (int k = 0; k <= 4; ++k)
			EXPECT_EQ(PositionAt(*pxTrack, fEnd * float(k) / 4.0f + (k < 4 ? 0.1f : 0.0f)), axExpected[i].m_axPositions[k])
				<< i << ' ' << k;
	}
}
