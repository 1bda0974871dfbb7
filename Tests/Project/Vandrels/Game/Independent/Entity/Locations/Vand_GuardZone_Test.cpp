// Guard zones and guard points: the next point's fallbacks (with the generator each draws from), the
// nearest and furthest free points, the inside and too-far tests at their edges, and the records of
// both classes, pinned to hand-checked bytes and read in every version.
#include <gtest/gtest.h>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tools/Lib/Tool_GuardZoneWriter.h"

namespace
{
// The tests build a zone by hand over four guard points on the x axis and ask it for next, nearest
// and furthest points and for inside and too-far answers. They then pass written records of both
// classes through CreateFromChunkBuffer and compare the fields, the refusals and, for some, the
// bytes written back. Random choices are checked by copying a generator's state before the call
// and repeating the draw afterwards. The selection tests therefore depend on the order of points
// and links, and the fixture must put the shared generators back after each test.
typedef Vand_ServerNode_GuardZone Zone;
typedef Vand_ServerNode_OrientedNode Point_GuardZone;

class Vand_GuardZones : public Kelvo_EntityTest
{
protected:
	// The generators are copied before a test can draw from them, so that TearDown can restore
	// them and other tests see the same sequence.
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		m_xShared = Kelvo_Random::s_xSharedGenerator;
		m_xSeeded = Kelvo_Random::s_xSeededGenerator;
		// Points 11 to 14 in a row along x; 11 links to 12 and 13, 12 only to 11, 13 to none, 14 to 12
		// and to node 99, which is not a guard point.
		const std::vector<std::vector<u32>> aauLinks = {{12, 13}, {11}, {}, {12, 99}};
		// GUID and position both follow the index: point 11 + i stands at x = i. Occupy and the
		// distances in the tests rely on this.
		for (u32 i = 0; i < 4; ++i)
		{
			Point_GuardZone* pxPoint = new Point_GuardZone(11 + i);
			pxPoint->m_xPosition = Kelvo_Vector_3(f32(i), 0.0f, 0.0f);
			SetLinks(*pxPoint, aauLinks[i]);
			m_apxPoints.push_back(pxPoint);
		}
		m_pxPlainNode = new Kelvo_ServerEntity_Node(99);
		m_pxZone = new Zone(20);
		SetPoints(*m_pxZone, {11, 12, 13, 14});
	}
	// The entities go before the base class tears down what its own SetUp prepared.
	void TearDown() override
	{
		delete m_pxZone;
		delete m_pxPlainNode;
		for (Point_GuardZone* pxPoint : m_apxPoints)
			delete pxPoint;
		Kelvo_Random::s_xSharedGenerator = m_xShared;
		Kelvo_Random::s_xSeededGenerator = m_xSeeded;
		Kelvo_EntityTest::TearDown();
	}
	// Replaces the point's links. The old array is freed first, so a second call does not leak,
	// and an empty list leaves a null pointer with a count of 0.
	static void SetLinks(Point_GuardZone& rxPoint, const std::vector<u32>& auLinks)
	{
		delete[] rxPoint.m_puLinkedGuardpointGuids;
		rxPoint.m_puLinkedGuardpointGuids = auLinks.empty() ? nullptr : new u32[auLinks.size()];
		std::copy(auLinks.begin(), auLinks.end(), rxPoint.m_puLinkedGuardpointGuids);
		rxPoint.m_iNumLinkedGuardpoints = s32(auLinks.size());
	}
	static void SetPoints(Zone& rxZone, const std::vector<u32>& auPoints)
	{
		delete[] rxZone.m_puGuardPointGuids;
		rxZone.m_puGuardPointGuids = auPoints.empty() ? nullptr : new u32[auPoints.size()];
		std::copy(auPoints.begin(), auPoints.end(), rxZone.m_puGuardPointGuids);
		rxZone.m_iNumGuardPoints = s32(auPoints.size());
	}
	// Takes only GUIDs 11 to 14, since the GUID less 11 is used as an index unchecked. The other
	// flag bits are kept.
	void Occupy(u32 uGuid, bool bOccupied)
	{
		u32& ruFlags = m_apxPoints[uGuid - 11]->m_uNodeFlags;
		ruFlags = bOccupied ? ruFlags | Kelvo_ServerEntity_Node::kuFlagOccupied : ruFlags & ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	}
	// Null becomes 999, a GUID no node here has, so a missing point can be compared and printed
	// like a found one. The cases below also pass 999 for "no point".
	static u32 GuidOf(const Kelvo_ServerEntity_Node* pxNode) { return pxNode ? pxNode->GetGuid() : 999; }

	Kelvo_RandomGenerator m_xShared, m_xSeeded;
	std::vector<Point_GuardZone*> m_apxPoints;
	Kelvo_ServerEntity_Node* m_pxPlainNode = nullptr;
	Zone* m_pxZone = nullptr;
};

TEST_F(Vand_GuardZones, NextGuardPointFallbacks)
{
	enum Draw
	{
		LINKED, // from the candidates, by the shared generator
		ZONE, // a random free point of the zone, by the seeded generator
		NONE,
	};
	struct Case
	{
		const char* m_szName;
		u32 m_uCurrent, m_uPrevious;
		std::vector<u32> m_auOccupied;
		Draw m_eDraw;
		// In the order the zone gathers them, because the expected point is picked by index. Left
		// empty where the choice is not made from links.
		std::vector<u32> m_auCandidates;
	};
	// For 12 coming from 11, the only link is 11 itself; dropping it leaves nothing, so the whole
	// zone is drawn from. For 13 coming from 11, the links of 11 are used unfiltered, so the
	// current point 13 is itself a candidate.
	const Case axCases[] = {
		{"no current, no previous", 999, 999, {}, ZONE, {}},
		{"the only link is the previous point", 12, 11, {}, ZONE, {}},
		{"current without links: the previous point's", 13, 11, {}, LINKED, {12, 13}},
		{"no current: the previous point's links", 999, 11, {}, LINKED, {12, 13}},
		{"links exclude the previous point", 11, 12, {}, LINKED, {13}},
		{"a link that is no guard point is never chosen", 14, 999, {}, LINKED, {12}},
		{"all links occupied", 11, 999, {12, 13}, ZONE, {}},
		{"no free point at all", 11, 999, {11, 12, 13, 14}, NONE, {}},
	};
	for (const Case& rxCase : axCases)
	{
		// Sets all four points, which also frees those the case before had occupied.
		for (u32 uGuid = 11; uGuid <= 14; ++uGuid)
			Occupy(uGuid, std::find(rxCase.m_auOccupied.begin(), rxCase.m_auOccupied.end(), uGuid) != rxCase.m_auOccupied.end());
		for (int iDraw = 0; iDraw < 4; ++iDraw)
		{
			// Both copies must be taken before the call, which moves one of the live generators
			// on.
			Kelvo_RandomGenerator xShared = Kelvo_Random::s_xSharedGenerator;
			const Kelvo_RandomGenerator xSeeded = Kelvo_Random::s_xSeededGenerator;
			const u32 uGot = GuidOf(m_pxZone->GetNextGuardPoint(rxCase.m_uCurrent, rxCase.m_uPrevious));
			u32 uExpected = 999;
			if (rxCase.m_eDraw == LINKED)
			{
				// With candidates {12, 13} a drawn value of 5 gives index 1, so 13. A single
				// candidate is chosen whatever is drawn, but the draw still has to happen.
				uExpected = rxCase.m_auCandidates[xShared.Next() % rxCase.m_auCandidates.size()];
				// Equal next values show that the seeded generator was not drawn from. The check
				// itself moves the live generator on one step, which does no harm as each round
				// takes new copies.
				EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.NextRaw(), Kelvo_RandomGenerator(xSeeded).NextRaw()) << rxCase.m_szName;
			}
			else
			{
				EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.NextRaw(), xShared.NextRaw()) << rxCase.m_szName;
				// Winds the seeded generator back to where it stood before the call, so that this
				// draw repeats the one the fallback made.
				Kelvo_Random::s_xSeededGenerator = xSeeded;
				uExpected = GuidOf(m_pxZone->GetRandomUnoccupiedGuardPoint());
			}
			EXPECT_EQ(uGot, uExpected) << rxCase.m_szName;
			// Null is expected in the NONE case alone; without this check, a zone draw that
			// wrongly gave null twice would pass the comparison above.
			EXPECT_EQ(uGot == 999, rxCase.m_eDraw == NONE) << rxCase.m_szName;
		}
	}

	Zone xEmpty(21);
	EXPECT_EQ(xEmpty.GetNextGuardPoint(11, 999), nullptr) << "a zone without points, whatever the links";
	EXPECT_EQ(xEmpty.GetNextGuardPoint(999, 999), nullptr);
	EXPECT_EQ(xEmpty.GetNearestGuardPoint({0, 0, 0}, false), nullptr);
	EXPECT_EQ(xEmpty.GetNearestGuardPoint({0, 0, 0}, true), nullptr);
}

TEST_F(Vand_GuardZones, NearestAndFurthestFreePoints)
{
	// From 1.5 the four points are 1.5, 0.5, 0.5 and 1.5 away, so 12 ties with 13 as nearest and
	// 11 with 14 as furthest. The flag selects the furthest.
	EXPECT_EQ(GuidOf(m_pxZone->GetNearestGuardPoint({1.5f, 0, 0}, false)), 12u) << "a tie: the earlier point";
	EXPECT_EQ(GuidOf(m_pxZone->GetNearestGuardPoint({1.5f, 0, 0}, true)), 11u) << "a tie: the earlier point";
	Occupy(12, true);
	// Point 12 would be nearest at 0.2; with it occupied, 13 at 0.8 beats 11 at 1.2.
	EXPECT_EQ(GuidOf(m_pxZone->GetNearestGuardPoint({1.2f, 0, 0}, false)), 13u) << "occupied points are skipped";

	// Every free point exactly at the position: nothing is further than 0.
	for (Point_GuardZone* pxPoint : m_apxPoints)
		pxPoint->m_xPosition = Kelvo_Vector_3(2.0f, 0.0f, 0.0f);
	// The furthest search can thus give null even though free points exist, and callers have to
	// allow for it.
	EXPECT_EQ(m_pxZone->GetNearestGuardPoint({2.0f, 0, 0}, true), nullptr);
}

TEST_F(Vand_GuardZones, InsideAndTooFarAtTheirEdges)
{
	m_pxZone->m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_pxZone->m_fRadius = 4.0f;
	EXPECT_FALSE(m_pxZone->IsPointInsideGuardZone({4.0f, 0, 0})) << "on the radius: outside";
	EXPECT_TRUE(m_pxZone->IsPointInsideGuardZone({3.99f, 0, 0}));
	// The point lies 0.01 within the radius, and -0.01 is greater than -10, so comparing distances
	// alone would call it too far. Being inside has to decide first.
	EXPECT_FALSE(m_pxZone->IsPointTooFarOutsideGuardZone({3.99f, 0, 0}, -10.0f)) << "inside: never too far";
	// 6 less the radius 4 is exactly 2, and only a greater distance counts as too far; 6.5 gives
	// 2.5.
	EXPECT_FALSE(m_pxZone->IsPointTooFarOutsideGuardZone({6.0f, 0, 0}, 2.0f)) << "exactly the distance allowed";
	EXPECT_TRUE(m_pxZone->IsPointTooFarOutsideGuardZone({6.5f, 0, 0}, 2.0f));

	// From here the sphere no longer counts: the origin is its centre, yet it is outside while the
	// list of volumes is empty.
	m_pxZone->m_bUseAdvancedVolumes = true;
	EXPECT_FALSE(m_pxZone->IsPointInsideGuardZone({0, 0, 0})) << "advanced volumes but none";
	// Without volumes the distance acts as a huge finite number, above 0.9e19 and below 2.0e19, so
	// a large enough allowance still passes.
	EXPECT_TRUE(m_pxZone->IsPointTooFarOutsideGuardZone({0, 0, 0}, 0.9e19f));
	EXPECT_FALSE(m_pxZone->IsPointTooFarOutsideGuardZone({0, 0, 0}, 2.0e19f));

	m_pxZone->m_pxVolumes = new Kelvo_OrientedVolume[1];
	m_pxZone->m_iNumVolumes = 1;
	// A cube from 0 to 2 on each axis, left unrotated by the identity quaternion, so the distances
	// below can be read straight off x.
	m_pxZone->m_pxVolumes[0].m_xBox = Kelvo_Bounding_Box(0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f);
	m_pxZone->m_pxVolumes[0].m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	EXPECT_TRUE(m_pxZone->IsPointInsideGuardZone({2.0f, 1.0f, 1.0f})) << "on a face: inside";
	// The distance is measured from the face at x = 2, not from the centre: 5 - 2 = 3 is just
	// allowed, 5.5 - 2 = 3.5 is not.
	EXPECT_FALSE(m_pxZone->IsPointTooFarOutsideGuardZone({5.0f, 1.0f, 1.0f}, 3.0f));
	EXPECT_TRUE(m_pxZone->IsPointTooFarOutsideGuardZone({5.5f, 1.0f, 1.0f}, 3.0f));
}

TEST_F(Vand_GuardZones, RecordsInEveryVersion)
{
	Tool_GuardZoneWriter::GuardZone xZone;
	xZone.m_xZone.m_iGuardPoints = 2;
	xZone.m_xZone.m_auGuardPoints = {11, 12};
	xZone.m_xZone.m_fRadius = 8.0f;
	// The flags and waits given to the writer differ from what the older versions must read as, so
	// a default cannot be mistaken for a value from the record.
	xZone.m_uFlags = 0;
	xZone.m_fMinWaitTime = 1.0f;
	xZone.m_fMaxWaitTime = 2.0f;
	struct Case
	{
		u32 m_uVersion;
		bool m_bWalk;
		f32 m_fMin, m_fMax;
	};
	// Up to version 1000 the zone walks to its points, and from 1001 the zero flags say it does
	// not. The waits of 1 and 2 come through only in 1002; before that they read as 3 and 6.
	for (const Case& rxCase : {Case{999, true, 3.0f, 6.0f}, Case{1000, true, 3.0f, 6.0f}, Case{1001, false, 3.0f, 6.0f},
							   Case{1002, false, 1.0f, 2.0f}})
	{
		xZone.m_uVersion = rxCase.m_uVersion;
		const std::vector<u8> aucRecord = Tool_GuardZoneWriter::GuardZoneRecord(xZone);
		Kelvo_Entity_ChunkData xData(30, Zone::CLASSIFICATION, aucRecord.data(), u32(aucRecord.size()));
		Zone* pxRead = static_cast<Zone*>(Zone::CreateFromChunkBuffer(xData));
		EXPECT_FALSE(xData.Failed()) << rxCase.m_uVersion;
		// Nothing may be left over: a field skipped for some version would show here even if the
		// values checked below came out right.
		EXPECT_EQ(xData.Cursor().Remaining(), 0u) << rxCase.m_uVersion;
		EXPECT_EQ(pxRead->m_iNumGuardPoints, 2) << rxCase.m_uVersion;
		EXPECT_EQ(pxRead->m_fRadius, 8.0f) << rxCase.m_uVersion;
		EXPECT_EQ(pxRead->WalkToPoints(), rxCase.m_bWalk) << rxCase.m_uVersion;
		EXPECT_EQ(pxRead->m_fMinWaitTime, rxCase.m_fMin) << rxCase.m_uVersion;
		EXPECT_EQ(pxRead->m_fMaxWaitTime, rxCase.m_fMax) << rxCase.m_uVersion;
		// The zone can be found under the chunk's GUID. Each round reuses 30, so the zone is
		// deleted before the next is made.
		EXPECT_EQ(Zone::FindGuardZone(30), pxRead);
		if (rxCase.m_uVersion == 1002)
		{
			Kelvo_Chunk_Memory_Stream xOut(256u);
			pxRead->WriteToChunkStream(xOut);
			EXPECT_EQ(std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), aucRecord) << "written back";
		}
		delete pxRead;
	}
}

TEST_F(Vand_GuardZones, GuardPointRecordsAndTheirLinkCounts)
{
	Tool_GuardZoneWriter::GuardPoint xPoint;
	xPoint.m_xNode.m_afPosition[0] = 1.0f;
	xPoint.m_afAngles[1] = 0.5f;
	xPoint.m_iLinks = 2;
	xPoint.m_auLinks = {11, 12};
	const std::vector<u8> aucRecord = Tool_GuardZoneWriter::GuardPointRecord(xPoint);
	// The game version, the oriented node's version 0, then the node's record (its version 1, its empty
	// event table, the flags, the position, no splines), the angles, then the links.
	const std::vector<u8> aucHead = Words({1000, 0});
	ASSERT_GE(aucRecord.size(), 8u + 12u);
	EXPECT_TRUE(std::equal(aucHead.begin(), aucHead.end(), aucRecord.begin()));
	// The angles 0, 0.5 (0x3F000000 as a float) and 0, the count 2, then both links. Comparing
	// backwards from the end avoids spelling out the node's record in between.
	const std::vector<u8> aucTail = Words({0, 0x3F000000, 0, 2, 11, 12});
	EXPECT_TRUE(std::equal(aucTail.rbegin(), aucTail.rend(), aucRecord.rbegin()));

	struct Case
	{
		const char* m_szName;
		u32 m_uVersion;
		s32 m_iLinks;
		std::vector<u32> m_auLinks;
		bool m_bRefused;
		s32 m_iRead;
	};
	// A refused count still yields a point, with no links. The last case claims three links but
	// supplies two.
	const Case axCases[] = {
		{"two links", 1000, 2, {11, 12}, false, 2},
		{"version 1001: no links", 1001, 2, {11, 12}, false, 0},
		{"the engine record alone", 0, 2, {11, 12}, false, 0},
		{"a negative count", 1000, -1, {}, true, 0},
		{"a count past the record", 1000, 3, {11, 12}, true, 0},
	};
	std::vector<std::string> axRefusals;
	// The output hook is a plain function pointer, so the lambda cannot capture; it reaches the
	// local list through this static pointer, set anew on each run.
	static std::vector<std::string>* s_paxRefusals;
	s_paxRefusals = &axRefusals;
	// Must be put back at the end, or later refusals would be written to a list that is gone. Only
	// EXPECT checks stand in between, as a failing ASSERT would return before the restore.
	const Kelvo_LoadRefusal::OutputFunction pfnSaved = Kelvo_LoadRefusal::s_pfnOutput;
	Kelvo_LoadRefusal::s_pfnOutput = [](const char* szLine) { s_paxRefusals->push_back(szLine); };
	for (const Case& rxCase : axCases)
	{
		axRefusals.clear();
		xPoint.m_uVersion = rxCase.m_uVersion;
		xPoint.m_iLinks = rxCase.m_iLinks;
		xPoint.m_auLinks = rxCase.m_auLinks;
		const std::vector<u8> aucBytes = Tool_GuardZoneWriter::GuardPointRecord(xPoint);
		Kelvo_Entity_ChunkData xData(40, Point_GuardZone::CLASSIFICATION, aucBytes.data(), u32(aucBytes.size()));
		Point_GuardZone* pxRead = static_cast<Point_GuardZone*>(Point_GuardZone::CreateFromChunkBuffer(xData));
		EXPECT_EQ(xData.Failed(), rxCase.m_bRefused) << rxCase.m_szName;
		EXPECT_EQ(axRefusals.size(), rxCase.m_bRefused ? 1u : 0u) << rxCase.m_szName;
		EXPECT_EQ(pxRead->m_iNumLinkedGuardpoints, rxCase.m_iRead) << rxCase.m_szName;
		EXPECT_EQ(pxRead->m_puLinkedGuardpointGuids == nullptr, rxCase.m_iRead == 0) << rxCase.m_szName;
		// Angles and position are expected in every case, refused ones included: they come before
		// the links in the record, so a bad count does not cost them.
		EXPECT_NEAR(pxRead->m_xOrientation.y, 0.5f, 1e-6f) << rxCase.m_szName;
		EXPECT_EQ(pxRead->GetPosition().x, 1.0f) << rxCase.m_szName;
		if (rxCase.m_iRead == 2)
		{
			EXPECT_EQ(pxRead->m_puLinkedGuardpointGuids[1], 12u);
			Kelvo_Chunk_Memory_Stream xOut(256u);
			pxRead->WriteToChunkStream(xOut);
			EXPECT_EQ(std::vector<u8>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()), aucBytes) << "written back";
		}
		delete pxRead;
	}
	Kelvo_LoadRefusal::s_pfnOutput = pfnSaved;
}
} // namespace
