// Splines and lift splines: the section curve, queries by distance and proportion (clamps, section
// ends, zero-length sections, the shorter arc, a NaN), the empty spline, messages 66 and 67, records
// of every version through the factory and their saves, travel by time over the speed curve, and the
// records the factory refuses.
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"

#include <cmath>
#include <limits>

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
typedef Kelvo_ServerNode_Spline Spline;
typedef Kelvo_ServerNode_LiftSpline LiftSpline;
typedef Tool_NodeWriter NodeWriter;
typedef Kelvo_Vector_3 V;

const f32 kfS45 = 0.70710678f;
const f32 kfS22 = 0.38268343f, kfC22 = 0.92387953f;

// Six points 1 m apart along x from -1 (the path from 0 to 3), orientations identity, a quarter turn
// about z twice, a half turn written negated; distances 0.5, 1.5, 1.5, 3.0 and an unused 9.9: section
// 0 runs 0.5 to 1.5, section 1 has no length, section 2 runs 1.5 to 3.0.
NodeWriter::Spline SixPoints()
{
	NodeWriter::Spline xSpline;
	xSpline.m_xNode.m_afPosition[0] = 7.0f;
	xSpline.m_uSourceNode = 501;
	xSpline.m_uTargetNode = 502;
	xSpline.m_iCount = 6;
	xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, kfS45, kfS45, 0, 0, kfS45, kfS45, 0, 0, -1, 0};
	for (int i = 0; i < 6; ++i)
		xSpline.m_afPoints.insert(xSpline.m_afPoints.end(), {f32(i - 1), 0.0f, 0.0f});
	xSpline.m_afDistances = {0.5f, 1.5f, 1.5f, 3.0f, 9.9f};
	return xSpline;
}

class Kelvo_Splines : public Kelvo_LocationsTest
{
protected:
	static void ExpectQuat(const Kelvo_Quat& xGot, const Kelvo_Quat& xWant, const char* szCase)
	{
		EXPECT_NEAR(xGot.x, xWant.x, 1e-5f) << szCase;
		EXPECT_NEAR(xGot.y, xWant.y, 1e-5f) << szCase;
		EXPECT_NEAR(xGot.z, xWant.z, 1e-5f) << szCase;
		EXPECT_NEAR(xGot.w, xWant.w, 1e-5f) << szCase;
	}
	// A lift spline over a straight path of the length (four points evenly spaced along x), with the
	// speed graph block and travel time.
	static LiftSpline* Lift(u32 uGuid, f32 fLength, const NodeWriter::Bytes& aucGraph, f32 fTime, u32 uFlags = 0)
	{
		NodeWriter::LiftSpline xLift;
		xLift.m_xSpline = NodeWriter::StraightSpline(0.0f, 501, 502);
		xLift.m_xSpline.m_afPoints = {-fLength, 0, 0, 0, 0, 0, fLength, 0, 0, 2 * fLength, 0, 0};
		xLift.m_xSpline.m_afDistances = {0.0f, fLength, fLength};
		xLift.m_aucGraph = aucGraph;
		xLift.m_fTotalTime = fTime;
		xLift.m_uFlags = uFlags;
		return Make<LiftSpline>(uGuid, 64, NodeWriter::LiftSplineRecord(xLift));
	}
};
} // namespace

// The section curve runs from P1 at 0 to P2 at 1; checked by hand at 0.5 on a bent section.
TEST_F(Kelvo_Splines, TheSectionCurve)
{
	const V axPivots[] = {V(0, 0, 0), V(1, 0, 0), V(2, 1, 0), V(3, 1, 0)};
	V xOut;
	SmoothTrackPosition(axPivots, 0.0f, &xOut);
	EXPECT_EQ(xOut, axPivots[1]);
	SmoothTrackPosition(axPivots, 1.0f, &xOut);
	ExpectNear(xOut, axPivots[2], "t = 1");
	SmoothTrackPosition(axPivots, 0.5f, &xOut);
	ExpectNear(xOut, V(1.5f, 0.5f, 0.0f), "t = 0.5");
}

// Distances clamp to cd[0] .. the length and come back clamped; cd[0] is section 0 at t = 0 with q[0]
// as it is; a distance at cd[k] ends section k - 1; a zero-length section gives t = 0 and q[k]; the
// half turn written negated is reached along the shorter arc; a NaN stops at the last section.
TEST_F(Kelvo_Splines, QueriesByDistance)
{
	Spline* pxSpline = Make<Spline>(500, 59, NodeWriter::SplineRecord(SixPoints()));
	ASSERT_NE(pxSpline, nullptr);
	EXPECT_EQ(pxSpline->GetLength(), 3.0f);
	EXPECT_EQ(pxSpline->GetCumulativeDistance(-1), 3.0f);
	EXPECT_EQ(pxSpline->GetCumulativeDistance(4), 9.9f);
	const Kelvo_Quat xIdentity(0, 0, 0, 1), xQuarter(0, 0, kfS45, kfS45);
	const struct
	{
		const char* m_szCase;
		f32 m_fDistance, m_fUsed;
		V m_xPosition;
		Kelvo_Quat m_xOrientation;
	} axCases[] = {
		{"below the start", 0.0f, 0.5f, V(0, 0, 0), xIdentity},
		{"at cd[0]", 0.5f, 0.5f, V(0, 0, 0), xIdentity},
		{"half of section 0", 1.0f, 1.0f, V(0.5f, 0, 0), Kelvo_Quat(0, 0, kfS22, kfC22)},
		{"at cd[1]: the end of section 0", 1.5f, 1.5f, V(1, 0, 0), xQuarter},
		{"half of section 2, the shorter arc", 2.25f, 2.25f, V(2.5f, 0, 0), Kelvo_Quat(0, 0, kfC22, kfS22)},
		{"beyond the length", 5.0f, 3.0f, V(3, 0, 0), Kelvo_Quat(0, 0, 1, 0)},
	};
	for (const auto& rxCase : axCases)
	{
		V xPosition;
		Kelvo_Quat xOrientation;
		EXPECT_EQ(pxSpline->GetPositionFromDistance(rxCase.m_fDistance, xPosition, &xOrientation), rxCase.m_fUsed)
			<< rxCase.m_szCase;
		ExpectNear(xPosition, rxCase.m_xPosition, rxCase.m_szCase);
		ExpectQuat(xOrientation, rxCase.m_xOrientation, rxCase.m_szCase);
		V xAlone;
		pxSpline->GetPositionFromDistance(rxCase.m_fDistance, xAlone, nullptr);
		EXPECT_EQ(xAlone, xPosition) << "without an orientation";
	}
	V xPosition;
	Kelvo_Quat xOrientation;
	pxSpline->GetPositionFromDistance(std::numeric_limits<f32>::quiet_NaN(), xPosition, &xOrientation);
	EXPECT_EQ(xPosition, V(2, 0, 0)) << "the search stops at the last section";
	EXPECT_EQ(xOrientation, Kelvo_Quat(0, 0, kfS45, kfS45));

	// A zero-length first section (cd[0] = cd[1]) reached by proportion: t = 0 and q[0] unchanged.
	NodeWriter::Spline xFlat = SixPoints();
	xFlat.m_afOrientations[3] = 2.0f; // not a unit quaternion: copied, not interpolated
	xFlat.m_afDistances = {0.5f, 0.5f, 1.5f, 3.0f, 3.0f};
	Spline* pxFlat = Make<Spline>(503, 59, NodeWriter::SplineRecord(xFlat));
	ASSERT_NE(pxFlat, nullptr);
	pxFlat->GetPositionFromProportion(0.1f, xPosition, &xOrientation);
	EXPECT_EQ(xPosition, V(0, 0, 0));
	EXPECT_EQ(xOrientation, Kelvo_Quat(0, 0, 0, 2.0f));
}

// Proportions scale the length from 0 (cd[0] is taken as 0) and clamp to 0 .. 1.
TEST_F(Kelvo_Splines, QueriesByProportion)
{
	Spline* pxSpline = Make<Spline>(500, 59, NodeWriter::SplineRecord(SixPoints()));
	ASSERT_NE(pxSpline, nullptr);
	const struct
	{
		f32 m_fProportion;
		V m_xPosition;
	} axCases[] = {{-1.0f, V(0, 0, 0)}, {0.0f, V(0, 0, 0)}, {0.5f, V(1, 0, 0)}, {0.75f, V(2.5f, 0, 0)},
				   {1.0f, V(3, 0, 0)},	{2.0f, V(3, 0, 0)}};
	for (const auto& rxCase : axCases)
	{
		V xPosition;
		pxSpline->GetPositionFromProportion(rxCase.m_fProportion, xPosition, nullptr);
		ExpectNear(xPosition, rxCase.m_xPosition, "proportion");
	}
}

// An empty spline answers its node's position, the identity and 0; 66 and 67 switch the link, 3 and
// 4 the node; a version other than 0 leaves the spline empty; version 0 is saved as read.
TEST_F(Kelvo_Splines, EmptySplinesMessagesAndRecords)
{
	NodeWriter::Spline xEmpty;
	xEmpty.m_xNode.m_afPosition[1] = 4.0f;
	Spline* pxEmpty = Make<Spline>(510, 59, NodeWriter::SplineRecord(xEmpty));
	ASSERT_NE(pxEmpty, nullptr);
	V xPosition;
	Kelvo_Quat xOrientation(1, 1, 1, 1);
	EXPECT_EQ(pxEmpty->GetPositionFromDistance(2.0f, xPosition, &xOrientation), 0.0f);
	EXPECT_EQ(xPosition, V(0, 4, 0));
	EXPECT_EQ(xOrientation, Kelvo_Quat(0, 0, 0, 1));
	EXPECT_EQ(pxEmpty->GetLength(), 0.0f);
	EXPECT_EQ(Saved(*pxEmpty), NodeWriter::SplineRecord(xEmpty));

	Spline* pxSpline = Make<Spline>(511, 59, NodeWriter::SplineRecord(SixPoints()));
	ASSERT_NE(pxSpline, nullptr);
	EXPECT_EQ(pxSpline->m_uSourceNode, 501u);
	EXPECT_EQ(pxSpline->m_uTargetNode, 502u);
	EXPECT_EQ(pxSpline->m_xPosition.x, 7.0f);
	EXPECT_EQ(Saved(*pxSpline), NodeWriter::SplineRecord(SixPoints()));
	const struct
	{
		u16 m_usID;
		bool m_bDisabled, m_bActive;
	} axSteps[] = {{67, true, true}, {67, true, true}, {66, false, true}, {4, false, false}, {3, false, true}};
	for (const auto& rxStep : axSteps)
	{
		EXPECT_TRUE(Deliver(*pxSpline, rxStep.m_usID));
		EXPECT_EQ(pxSpline->IsLinkDisabled(), rxStep.m_bDisabled) << rxStep.m_usID;
		EXPECT_EQ(pxSpline->IsNodeActive(), rxStep.m_bActive) << rxStep.m_usID;
	}

	NodeWriter::Spline xLater = SixPoints();
	xLater.m_iVersion = 1;
	Spline* pxLater = Make<Spline>(512, 59, NodeWriter::SplineRecord(xLater));
	ASSERT_NE(pxLater, nullptr);
	EXPECT_EQ(pxLater->m_iNumberOfTrackPoints, 0);
	EXPECT_EQ(pxLater->m_uSourceNode, 999u);
}

// Travel by time: the default curve (16 samples of 1.75) covers 1.75 m a second and stops at the
// end, answering the overshoot; a two-sample curve integrates its line; an integrated curve gives the
// distance itself; no travel time, or no length, keeps the start.
TEST_F(Kelvo_Splines, LiftSplinesTravelByTime)
{
	auto* pxNew = new LiftSpline(519);
	ASSERT_EQ(pxNew->m_pxSpeedOverTimeGraph->m_uNumberOfDiscreteSamples, 16u);
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(pxNew->m_pxSpeedOverTimeGraph->m_pxDiscreteSamples[i], 1.75f);
	EXPECT_EQ(LiftSpline::FindLiftSpline(519), pxNew);
	EXPECT_EQ(pxNew->GetClassification(), 64);

	LiftSpline* pxDefault = Lift(520, 7.0f, NodeWriter::GraphBlock(10003, {1.75f}), 4.0f);
	LiftSpline* pxLine = Lift(521, 1.0f, NodeWriter::GraphBlock(10003, {0.0f, 2.0f}), 1.0f);
	LiftSpline* pxIntegrated = Lift(522, 7.0f, NodeWriter::GraphBlock(10003, {0.0f, 1.75f}), 4.0f, LiftSpline::kuFlagIntegratedGraph);
	LiftSpline* pxNoTime = Lift(523, 7.0f, NodeWriter::GraphBlock(10003, {1.75f}), 0.0f);
	LiftSpline* pxStepped = Lift(524, 10.0f, NodeWriter::GraphBlock(10003, {1.0f, 3.0f, 1.0f}), 2.0f);
	ASSERT_TRUE(pxDefault && pxLine && pxIntegrated && pxNoTime && pxStepped);
	const struct
	{
		const char* m_szCase;
		LiftSpline* m_pxSpline;
		f32 m_fTime, m_fX, m_fOver;
	} axCases[] = {
		{"default at 0", pxDefault, 0.0f, 0.0f, 0.0f},
		{"default at 2", pxDefault, 2.0f, 3.5f, 0.0f},
		{"default at 4", pxDefault, 4.0f, 7.0f, 0.0f},
		{"default at 5", pxDefault, 5.0f, 7.0f, 1.0f},
		{"a line at 0.5", pxLine, 0.5f, 0.25f, 0.0f},
		{"integrated at 2", pxIntegrated, 2.0f, 3.5f, 0.0f},
		{"no travel time", pxNoTime, 3.0f, 0.0f, 3.0f},
		// 1, 3, 1 over 0, 0.5, 1: half a second (x = 0.25) covers 0.25 (1 + 2) / 2 x 2 s.
		{"a partial piece", pxStepped, 0.5f, 0.75f, 0.0f},
		{"a whole piece", pxStepped, 1.0f, 2.0f, 0.0f},
		{"beyond the last sample", pxStepped, 3.0f, 4.0f, 1.0f},
	};
	for (const auto& rxCase : axCases)
	{
		V xPosition;
		Kelvo_Quat xOrientation;
		EXPECT_FLOAT_EQ(rxCase.m_pxSpline->GetPositionFromTime(rxCase.m_fTime, xPosition, &xOrientation), rxCase.m_fOver)
			<< rxCase.m_szCase;
		EXPECT_NEAR(xPosition.x, rxCase.m_fX, 1e-5f) << rxCase.m_szCase;
	}

	NodeWriter::LiftSpline xNoLength;
	xNoLength.m_fTotalTime = 2.0f;
	xNoLength.m_xSpline.m_xNode.m_afPosition[2] = 5.0f;
	LiftSpline* pxNoLength = Make<LiftSpline>(525, 64, NodeWriter::LiftSplineRecord(xNoLength));
	ASSERT_NE(pxNoLength, nullptr);
	V xPosition;
	EXPECT_EQ(pxNoLength->GetPositionFromTime(1.0f, xPosition, nullptr), 0.0f);
	EXPECT_EQ(xPosition, V(0, 0, 5));
}

// Version 1 is saved as read (the default curve written as one sample); version 0 has no duration
// override and drops its old table; version 2 reads only the spline; every read form of the graph
// block gives its samples.
TEST_F(Kelvo_Splines, LiftSplineRecords)
{
	NodeWriter::LiftSpline xOne;
	xOne.m_xSpline = NodeWriter::StraightSpline(0.0f, 501, 502);
	xOne.m_uFlags = 0xF0000001u;
	xOne.m_fTotalTime = 4.0f;
	xOne.m_fDurationOverride = 3.0f;
	LiftSpline* pxOne = Make<LiftSpline>(530, 64, NodeWriter::LiftSplineRecord(xOne));
	ASSERT_NE(pxOne, nullptr);
	EXPECT_EQ(pxOne->m_fDurationOverride, 3.0f);
	EXPECT_EQ(Saved(*pxOne), NodeWriter::LiftSplineRecord(xOne));

	NodeWriter::LiftSpline xZero = xOne;
	xZero.m_iVersion = 0;
	xZero.m_afOldTable = {1, 2, 3, 4};
	LiftSpline* pxZero = Make<LiftSpline>(531, 64, NodeWriter::LiftSplineRecord(xZero));
	ASSERT_NE(pxZero, nullptr);
	EXPECT_EQ(pxZero->m_fTotalTimeRequired, 4.0f);
	EXPECT_EQ(pxZero->m_fDurationOverride, 0.0f);
	EXPECT_EQ(pxZero->m_uLiftSplineFlags, 0xF0000001u);

	NodeWriter::LiftSpline xTwo = xOne;
	xTwo.m_iVersion = 2;
	LiftSpline* pxTwo = Make<LiftSpline>(532, 64, NodeWriter::LiftSplineRecord(xTwo));
	ASSERT_NE(pxTwo, nullptr);
	EXPECT_EQ(pxTwo->m_iNumberOfTrackPoints, 4);
	EXPECT_EQ(pxTwo->m_fTotalTimeRequired, 0.0f);
	EXPECT_EQ(pxTwo->m_pxSpeedOverTimeGraph->m_uNumberOfDiscreteSamples, 16u) << "the default curve kept";

	const NodeWriter::Bytes axBlocks[] = {NodeWriter::GraphBlock(9, {1.0f, 2.0f}), NodeWriter::GraphBlock(10000, {1.0f, 2.0f}, 3),
								 NodeWriter::GraphBlock(10001, {1.0f, 2.0f}, 2), NodeWriter::GraphBlock(10002, {1.0f, 2.0f})};
	u32 uGuid = 540;
	for (const NodeWriter::Bytes& rxBlock : axBlocks)
	{
		NodeWriter::LiftSpline xLift = xOne;
		xLift.m_aucGraph = rxBlock;
		LiftSpline* pxLift = Make<LiftSpline>(++uGuid, 64, NodeWriter::LiftSplineRecord(xLift));
		ASSERT_NE(pxLift, nullptr) << uGuid;
		ASSERT_EQ(pxLift->m_pxSpeedOverTimeGraph->m_uNumberOfDiscreteSamples, 2u);
		EXPECT_EQ(pxLift->m_pxSpeedOverTimeGraph->GetValue(0.5f), 1.5f);
		EXPECT_EQ(pxLift->m_fDurationOverride, 3.0f) << "read to its end";
	}
}

// Records that run past their data, a track-point count that is negative or 1 to 3, and a speed
// curve without samples are refused through the factory, each with the factory's line.
TEST_F(Kelvo_Splines, BadRecordsAreRefused)
{
	NodeWriter::Node xNode;
	xNode.m_auSplines = {1, 2, 3};
	NodeWriter::Bytes aucNodeCut = NodeWriter::NodeRecord(xNode);
	aucNodeCut.resize(aucNodeCut.size() - 4);
	NodeWriter::Bytes aucTruncated = NodeWriter::NodeRecord(NodeWriter::Node());
	aucTruncated.resize(aucTruncated.size() - 2);
	auto SplineWithCount = [](s32 n) {
		NodeWriter::Spline xSpline = NodeWriter::StraightSpline(0.0f, 1, 2);
		xSpline.m_iCount = n;
		return NodeWriter::SplineRecord(xSpline);
	};
	NodeWriter::Bytes aucPointsCut = SplineWithCount(4);
	aucPointsCut.resize(aucPointsCut.size() - 4);
	auto LiftWith = [](const NodeWriter::Bytes& aucGraph, std::vector<f32> afOld = {}) {
		NodeWriter::LiftSpline xLift;
		xLift.m_xSpline = NodeWriter::StraightSpline(0.0f, 1, 2);
		xLift.m_aucGraph = aucGraph;
		if (!afOld.empty())
		{
			xLift.m_iVersion = 0;
			xLift.m_afOldTable = afOld;
		}
		return NodeWriter::LiftSplineRecord(xLift);
	};
	NodeWriter::Bytes aucSamplesCut = LiftWith(NodeWriter::GraphBlock(10003, {1.0f, 2.0f, 3.0f}));
	aucSamplesCut.resize(aucSamplesCut.size() - 4 - 4 - 4); // the last sample, the time and the override
	NodeWriter::Bytes aucOldCut = LiftWith(NodeWriter::GraphBlock(10003, {1.0f}), {1, 2, 3, 4});
	aucOldCut.resize(aucOldCut.size() - 4);
	const f32 afAngles[3] = {0, 0, 0};
	NodeWriter::Bytes aucLiftNodeCut = NodeWriter::LiftNodeRecord(0, NodeWriter::Node(), afAngles, 0);
	aucLiftNodeCut.pop_back();
	const struct
	{
		const char* m_szCase;
		u16 m_usClassification;
		NodeWriter::Bytes m_aucRecord;
	} axCases[] = {
		{"a node cut short", 53, aucTruncated},
		{"spline GUIDs past the body", 53, aucNodeCut},
		{"a lift node cut short", 63, aucLiftNodeCut},
		{"a negative track-point count", 59, SplineWithCount(-1)},
		{"one track point", 59, SplineWithCount(1)},
		{"three track points", 59, SplineWithCount(3)},
		{"track points past the body", 59, aucPointsCut},
		{"a huge track-point count", 59, SplineWithCount(0x7FFFFFFF)},
		{"samples past the body", 64, aucSamplesCut},
		{"no samples", 64, LiftWith(NodeWriter::GraphBlock(10003, {}))},
		{"an old table past the body", 64, aucOldCut},
	};
	for (const auto& rxCase : axCases)
	{
		Test_LogCapture xLog;
		EXPECT_EQ(Make<Kelvo_ServerEntity_Node>(600, rxCase.m_usClassification, rxCase.m_aucRecord), nullptr) << rxCase.m_szCase;
		EXPECT_EQ(Kelvo_ServerEntity_Node::FindNode(600), nullptr) << rxCase.m_szCase;
		ASSERT_FALSE(xLog.Lines().empty()) << rxCase.m_szCase;
		char szClass[8];
		std::snprintf(szClass, sizeof(szClass), "0x%04x", rxCase.m_usClassification);
		EXPECT_NE(xLog.Lines().back().find(std::string("Entity chunk of GUID 600, classification ") + szClass + " refused"),
				  std::string::npos)
			<< rxCase.m_szCase << ": " << xLog.Lines().back();
	}
	EXPECT_NE(Make<Kelvo_ServerEntity_Node>(600, 59, SplineWithCount(4)), nullptr) << "the sound record is taken";
}
