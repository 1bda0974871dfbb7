// Gamescene splines: new values and the registry, the proportion reached by time and the positions
// (the end, the overshoot, before the first entry, shared times, an empty table), the speed queries,
// the transition, the track point before a time, the template's start, records of every version and
// their refusals, the save, and a second read.
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"

namespace
{
typedef Kelvo_ServerNode_GamesceneSpline GSpline;
typedef Tool_GamesceneWriter G;

class Kelvo_GamesceneSplines : public Kelvo_LocationsTest
{
protected:
	// A straight path from x = 0 to x = 1 between nodes 501 and 502, with the table's pairs.
	static G::GamesceneSpline Straight(const std::vector<f32>& afTable)
	{
		G::GamesceneSpline x;
		x.m_xSpline = W::StraightSpline(0.0f, 501, 502);
		x.m_iCount = s32(afTable.size() / 2);
		x.m_afTable = afTable;
		return x;
	}
	static GSpline* MakeSpline(u32 uGuid, const G::GamesceneSpline& rxRecord)
	{
		return Make<GSpline>(uGuid, GSpline::CLASSIFICATION, G::GamesceneSplineRecord(rxRecord));
	}
};
} // namespace

TEST_F(Kelvo_GamesceneSplines, NewSplinesAndTheRegistry)
{
	auto* pxSpline = new GSpline(300);
	EXPECT_EQ(pxSpline->GetClassification(), 60);
	EXPECT_EQ(GSpline::FindGamesceneSpline(300), pxSpline);
	EXPECT_EQ(pxSpline->m_pxSpeedOverTimeGraph->m_uNumberOfDiscreteSamples, 16u);
	EXPECT_EQ(pxSpline->m_uNumDistanceTimeGraphEntries, 0u);
	EXPECT_EQ(pxSpline->m_pxDistanceTimeGraphPoints, nullptr);
	EXPECT_EQ(pxSpline->m_uPauseRangeActorGuid, 999u);
	EXPECT_EQ(pxSpline->m_uGamesceneBaseFlags, 0xC4000000u);
	EXPECT_FLOAT_EQ(pxSpline->GetSpeedFromTime(0.3f), 1.75f);
	EXPECT_FLOAT_EQ(pxSpline->GetFinalSpeed(), 1.75f);
	EXPECT_FLOAT_EQ(pxSpline->GetAverageLinkSpeed(), 1.75f);
	delete pxSpline;
	EXPECT_EQ(GSpline::FindGamesceneSpline(300), nullptr);
}

// P(t) from the table (0, 0), (0.5, 1), (1, 2): the start at 0, interpolated between, the end from 2
// on with the overshoot returned; before the first entry it extrapolates (clamped to the start). Two
// first entries of one time give the first proportion; an empty table is at the end at once.
TEST_F(Kelvo_GamesceneSplines, PositionsByTime)
{
	GSpline* pxSpline = MakeSpline(300, Straight({0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 2.0f}));
	ASSERT_NE(pxSpline, nullptr);
	const struct
	{
		f32 t, m_fProportion, m_fX, m_fOvershoot;
	} axCases[] = {{0.0f, 0.0f, 0.0f, 0.0f},	{0.5f, 0.25f, 0.25f, 0.0f}, {1.5f, 0.75f, 0.75f, 0.0f},
				   {2.0f, 1.0f, 1.0f, 0.0f},	{3.5f, 1.0f, 1.0f, 1.5f},	{-1.0f, -0.5f, 0.0f, 0.0f}};
	for (const auto& rxCase : axCases)
	{
		EXPECT_FLOAT_EQ(pxSpline->GetProportionFromTime(rxCase.t), rxCase.m_fProportion) << rxCase.t;
		V xAt;
		EXPECT_FLOAT_EQ(pxSpline->GetPositionFromTime(rxCase.t, xAt, nullptr), rxCase.m_fOvershoot) << rxCase.t;
		EXPECT_NEAR(xAt.x, rxCase.m_fX, 1e-5f) << rxCase.t;
	}

	GSpline* pxShared = MakeSpline(301, Straight({0.2f, 1.0f, 0.6f, 1.0f, 1.0f, 3.0f}));
	ASSERT_NE(pxShared, nullptr);
	EXPECT_FLOAT_EQ(pxShared->GetProportionFromTime(0.5f), 0.2f) << "no division by the shared time";
	EXPECT_FLOAT_EQ(pxShared->GetProportionFromTime(2.0f), 0.8f);

	GSpline* pxEmpty = MakeSpline(302, Straight({}));
	ASSERT_NE(pxEmpty, nullptr);
	EXPECT_EQ(pxEmpty->GetProportionFromTime(0.0f), 1.0f);
	V xAt;
	EXPECT_EQ(pxEmpty->GetPositionFromTime(0.75f, xAt, nullptr), 0.75f);
	EXPECT_NEAR(xAt.x, 1.0f, 1e-5f);
	EXPECT_EQ(pxEmpty->GetTransitionEntryTime(), 0.0f);
}

// The speed curve is looked up by proportion; samples (1, 3) average 2 and end at 3; a link of 1.2 s
// enters at 0.6 s and blends between the places at 0.6 s and 1.2 s, a link of 5 s at 1 s and 2 s.
TEST_F(Kelvo_GamesceneSplines, SpeedsAndTransitions)
{
	G::GamesceneSpline xShort = Straight({0.0f, 0.0f, 1.0f, 1.2f});
	xShort.m_aucGraph = W::GraphBlock(10003, {1.0f, 3.0f});
	GSpline* pxShort = MakeSpline(300, xShort);
	ASSERT_NE(pxShort, nullptr);
	EXPECT_FLOAT_EQ(pxShort->GetAverageLinkSpeed(), 2.0f);
	EXPECT_FLOAT_EQ(pxShort->GetFinalSpeed(), 3.0f);
	EXPECT_FLOAT_EQ(pxShort->GetSpeedFromTime(0.6f), 2.0f) << "half the path";
	EXPECT_FLOAT_EQ(pxShort->GetTransitionEntryTime(), 0.6f);
	V xFirst, xSecond;
	pxShort->GetTransitionPoints(xFirst, xSecond);
	EXPECT_NEAR(xFirst.x, 0.5f, 1e-5f);
	EXPECT_NEAR(xSecond.x, 1.0f, 1e-5f);

	G::GamesceneSpline xLong = Straight({0.0f, 0.0f, 1.0f, 5.0f});
	xLong.m_aucGraph = W::GraphBlock(10003, {1.0f, 2.0f, 4.0f});
	GSpline* pxLong = MakeSpline(301, xLong);
	ASSERT_NE(pxLong, nullptr);
	EXPECT_FLOAT_EQ(pxLong->GetAverageLinkSpeed(), (0.5f * (1.0f + 4.0f) + 2.0f) / 2.0f);
	EXPECT_FLOAT_EQ(pxLong->GetTransitionEntryTime(), 1.0f);
	pxLong->GetTransitionPoints(xFirst, xSecond);
	EXPECT_NEAR(xFirst.x, 0.2f, 1e-5f);
	EXPECT_NEAR(xSecond.x, 0.4f, 1e-5f);
}

// The track point before the share of the total time: p[0] at 0 and for a total time of 0; p[k] for
// the first later cumulative distance; p[n-3] beyond them all.
TEST_F(Kelvo_GamesceneSplines, PreviousTrackPoints)
{
	G::GamesceneSpline xRecord = Straight({});
	xRecord.m_xSpline.m_iCount = 6;
	xRecord.m_xSpline.m_afOrientations.assign(16, 0.0f);
	xRecord.m_xSpline.m_afPoints.clear();
	for (int i = 0; i < 6; ++i)
		xRecord.m_xSpline.m_afPoints.insert(xRecord.m_xSpline.m_afPoints.end(), {f32(i - 1), 0.0f, 0.0f});
	xRecord.m_xSpline.m_afDistances = {0.5f, 1.5f, 1.5f, 3.0f, 9.9f};
	xRecord.m_fTotalTime = 3.0f;
	GSpline* pxSpline = MakeSpline(300, xRecord);
	ASSERT_NE(pxSpline, nullptr);
	const struct
	{
		f32 t, m_fX;
	} axCases[] = {{0.0f, -1.0f}, {4.5f, -1.0f}, {4.6f, 1.0f}, {9.0f, 1.0f}, {9.1f, 2.0f}, {300.0f, 2.0f}};
	for (const auto& rxCase : axCases)
	{
		V xAt;
		pxSpline->GetPreviousTrackPointPos(xAt, rxCase.t);
		EXPECT_EQ(xAt.x, rxCase.m_fX) << rxCase.t;
	}
	pxSpline->m_fTotalTimeRequired = 0.0f;
	V xAt;
	pxSpline->GetPreviousTrackPointPos(xAt, 5.0f);
	EXPECT_EQ(xAt.x, -1.0f);
}

// The template starts at the source node, facing the target node; with an end node missing, at the
// path's start with the identity.
TEST_F(Kelvo_GamesceneSplines, AnimationTemplateStart)
{
	auto* pxSource = new Kelvo_ServerNode_GamesceneNode(501);
	auto* pxTarget = new Kelvo_ServerNode_GamesceneNode(502);
	pxSource->m_xPosition = V(1, 0, 1);
	pxTarget->m_xPosition = V(4, 0, 5);
	GSpline* pxSpline = MakeSpline(300, Straight({}));
	ASSERT_NE(pxSpline, nullptr);
	V xAt;
	Kelvo_Matrix_3x3 xTurn;
	pxSpline->GetAnimTemplateStartPos(xAt, xTurn);
	EXPECT_EQ(xAt, V(1, 0, 1));
	ExpectNear(V(xTurn.e13, xTurn.e23, xTurn.e33), V(0.6f, 0.0f, 0.8f), "local Z towards the target");
	delete pxTarget;
	pxSpline->GetAnimTemplateStartPos(xAt, xTurn);
	ExpectNear(xAt, V(0, 0, 0), "the path's start");
	EXPECT_EQ(xTurn.e11, 1.0f);
	EXPECT_EQ(xTurn.e33, 1.0f);
	EXPECT_EQ(xTurn.e13, 0.0f);
}

// Version 1 with a pause (bytes after the spline's record pinned by hand) reads every row and saves as
// it was read; version 0 has no gamescene data; a zero pause condition writes no pause rows; another
// version reads nothing more.
TEST_F(Kelvo_GamesceneSplines, RecordsAndTheSave)
{
	G::GamesceneSpline xRecord = Straight({0.0f, 0.0f, 1.0f, 2.0f});
	xRecord.m_xBase.m_uFlags = 0x11111111u;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPauseCondition = 1;
	xRecord.m_uPauseActor = 900;
	xRecord.m_fPauseRange = 4.0f;
	xRecord.m_fTotalTime = 2.0f;
	const W::Bytes aucRecord = G::GamesceneSplineRecord(xRecord);
	const W::Bytes aucSpline = W::SplineRecord(xRecord.m_xSpline);
	const W::Bytes aucOwn(aucRecord.begin() + 4 + aucSpline.size() + 40, aucRecord.end());
	const W::Bytes aucPinned = {0x80, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x03, 0x84, 0x40, 0x80, 0, 0, // flags, pause
								0, 0, 0x27, 0x13, 0, 0, 0, 1, 0, 0, 0, 1, 0x3F, 0xE0, 0, 0, // graph block
								0x40, 0, 0, 0, 0, 0, 0, 2,									// total time, m
								0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0};
	EXPECT_EQ(aucOwn, aucPinned);
	GSpline* pxSpline = MakeSpline(300, xRecord);
	ASSERT_NE(pxSpline, nullptr);
	EXPECT_EQ(pxSpline->m_uGamesceneBaseFlags, 0x11111111u);
	EXPECT_EQ(pxSpline->m_uGamesceneSplineFlags, 0x80000000u);
	EXPECT_EQ(pxSpline->m_uPauseRangeActorGuid, 900u);
	EXPECT_EQ(pxSpline->m_fPauseRangeFromActor, 4.0f);
	EXPECT_EQ(pxSpline->m_fTotalTimeRequired, 2.0f);
	EXPECT_EQ(pxSpline->m_uNumDistanceTimeGraphEntries, 2u);
	EXPECT_EQ(Saved(*pxSpline), aucRecord);

	G::GamesceneSpline xOld = xRecord;
	xOld.m_iVersion = 0;
	xOld.m_uPauseCondition = 0;
	GSpline* pxOld = MakeSpline(301, xOld);
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_uGamesceneBaseFlags, 0xC4000000u);
	EXPECT_EQ(pxOld->m_uPauseRangeActorGuid, 999u);
	EXPECT_EQ(pxOld->m_fPauseRangeFromActor, 0.0f);
	EXPECT_EQ(pxOld->m_uNumDistanceTimeGraphEntries, 2u);
	const W::Bytes aucSaved = Saved(*pxOld);
	EXPECT_EQ(aucSaved.size(), aucRecord.size() - 8) << "no pause rows";

	G::GamesceneSpline xOther = xRecord;
	xOther.m_iVersion = 2;
	GSpline* pxOther = MakeSpline(302, xOther);
	ASSERT_NE(pxOther, nullptr);
	EXPECT_EQ(pxOther->m_iNumberOfTrackPoints, 0);
	EXPECT_EQ(pxOther->m_uNumDistanceTimeGraphEntries, 0u);
}

// A second read of a longer table replaces the first read's table.
TEST_F(Kelvo_GamesceneSplines, ASecondReadReplacesTheTable)
{
	GSpline* pxSpline = MakeSpline(300, Straight({0.0f, 0.0f, 1.0f, 2.0f}));
	ASSERT_NE(pxSpline, nullptr);
	const W::Bytes aucLonger = G::GamesceneSplineRecord(Straight({0.0f, 0.0f, 0.5f, 1.0f, 0.75f, 3.0f, 1.0f, 4.0f}));
	Kelvo_BE_Cursor xCursor(aucLonger.data(), aucLonger.size());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
	pxSpline->ReadFromChunkStream(xStream);
	EXPECT_FALSE(xStream.HasReadFailed());
	ASSERT_EQ(pxSpline->m_uNumDistanceTimeGraphEntries, 4u);
	EXPECT_EQ(pxSpline->m_pxDistanceTimeGraphPoints[3].m_fCumulativeTime, 4.0f);
	EXPECT_FLOAT_EQ(pxSpline->GetProportionFromTime(2.0f), 0.625f);
}

// A count that is negative or runs past the record, a graph without samples and a truncated record
// are refused through the factory with a load-log line.
TEST_F(Kelvo_GamesceneSplines, BadRecordsAreRefused)
{
	G::GamesceneSpline xNegative = Straight({0.0f, 0.0f});
	xNegative.m_iCount = -1;
	G::GamesceneSpline xPast = Straight({0.0f, 0.0f, 1.0f, 1.0f});
	xPast.m_iCount = 3;
	G::GamesceneSpline xNoSamples = Straight({});
	xNoSamples.m_aucGraph = W::GraphBlock(10003, {});
	W::Bytes aucTruncated = G::GamesceneSplineRecord(Straight({0.0f, 0.0f, 1.0f, 1.0f}));
	aucTruncated.resize(aucTruncated.size() - 3);
	u32 uGuid = 300;
	for (const W::Bytes& aucRecord : {G::GamesceneSplineRecord(xNegative), G::GamesceneSplineRecord(xPast),
									  G::GamesceneSplineRecord(xNoSamples), aucTruncated})
	{
		const Test_LogCapture xLog;
		EXPECT_EQ(Make<GSpline>(uGuid, GSpline::CLASSIFICATION, aucRecord), nullptr) << uGuid;
		EXPECT_EQ(xLog.Lines().size(), 1u) << uGuid;
		EXPECT_EQ(GSpline::FindGamesceneSpline(uGuid), nullptr) << uGuid;
		++uGuid;
	}
}
