// The level's navigation chunk NAV1: waypoints, connections, cover and the tree by version, and bad
// chunks refused whole with a load-log line, the graph held before left as it was.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_NavigationChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
// Where the body starts in a file of one chunk: the file header, then the 24-byte chunk header.
constexpr size_t kuNavBody = 8 + 24;

Kelvo_AI_Navigation_Handler& Graph_ChunkNavigation() { return Kelvo_AI_Navigation_System::s_xHandler; }

std::vector<u8> NavFile(const std::vector<Tool_NavWaypoint>& axWaypoints, const std::vector<Tool_NavCoverpoint>& axCover = {},
						s32 iVersion = 13, u32 uFlags = 0)
{
	Tool_ChunkWriter xFile;
	Tool_NavigationChunkWriter::Write(xFile, axWaypoints, axCover, iVersion, uFlags);
	xFile.Terminator();
	return xFile.Data();
}

void PutNavU32(std::vector<u8>& auc, size_t uAt, u32 u)
{
	for (u32 b = 0; b < 4; ++b)
		auc[uAt + b] = u8(u >> (24 - 8 * b));
}

// A corridor of three waypoints 2 m apart, linked both ways, the middle one with two cover points.
std::vector<Tool_NavWaypoint> Corridor()
{
	return {{V(0, 0, 0), 1.5f, 1, 0, {{1, 0, 2.0f}}},
			{V(2, 0, 0), 1.5f, 1, 0x0100, {{0, 0, 2.0f}, {2, 0x0011, 0.999f}}, {1, 0}},
			{V(4, 0, 0), 1.5f, 1, 0, {{1, 0, 2.5f}}}};
}
const std::vector<Tool_NavCoverpoint> kaxCover = {{V(2, 0, 1), 3, 1, 2}, {V(2, 0, -1), 4, 0, 1}};

class Kelvo_ChunkNavigationTest : public ::testing::Test
{
protected:
	void SetUp() override { Kelvo_AI_Navigation_System::Reset(); }
	void TearDown() override { Kelvo_AI_Navigation_System::Reset(); }
	bool Load(const std::vector<u8>& aucFile) const { return m_xDisc.LoadChunkFile("levels/nav.wii", aucFile); }

	Test_Disc m_xDisc;
};
} // namespace

// A version-13 chunk written out by hand: one waypoint with a link to itself (flags 0x0011, 2.5 m),
// one cover point, the tree's root box and an empty section of extra positions; the writer makes the
// same bytes, and the handler gets every field.
TEST_F(Kelvo_ChunkNavigationTest, AVersionThirteenChunkFillsTheGraph)
{
	const std::vector<u8> aucBody = {
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, // waypoint (1, 2, 3)
		0x40, 0, 0, 0,									   // radius 2
		1, 5, 0x01, 0x00,								   // one link, zone 5, flags 0x0100
		0, 0, 0, 1,										   // one connection
		0, 0, 0, 0x11, 0x40, 0x20, 0, 0,				   // to 0, flags 0x0011, 2.5 m
		0, 1, 0, 0,										   // one cover point, padding
		0, 0, 0, 1,										   // one cover index
		0, 0,											   // cover point 0
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x80, 0, 0, // cover centre (1, 2, 4)
		0, 7, 2, 3,										   // flags 7, exits 2 and 3
		0xBF, 0x80, 0, 0, 0x40, 0x40, 0, 0,				   // root box: x -1 to 3,
		0, 0, 0, 0, 0x40, 0x80, 0, 0,					   // y 0 to 4,
		0x3F, 0x80, 0, 0, 0x40, 0xA0, 0, 0,				   // z 1 to 5
		0, 0, 0, 0,										   // no extra positions
	};
	Tool_ChunkWriter xHand;
	xHand.Begin("NAV1", 13, 0x1).S32(1).S32(1).Bytes(aucBody.data(), u32(aucBody.size())).End().Terminator();
	Tool_NavWaypoint xWaypoint{V(1, 2, 3), 2.0f, 5, 0x0100, {{0, 0x0011, 2.5f}}, {0}};
	EXPECT_EQ(NavFile({xWaypoint}, {{V(1, 2, 4), 7, 2, 3}}, 13, 0x1), xHand.Data());

	ASSERT_TRUE(Load(xHand.Data())) << m_xDisc.LoadLog();
	ASSERT_EQ(Graph_ChunkNavigation().m_usNumWaypoints, 1);
	EXPECT_TRUE(Graph_ChunkNavigation().m_bWaypointsValid);
	const Kelvo_AI_NavVertex& rxWaypoint = Graph_ChunkNavigation().m_pxWaypointStorage[0];
	EXPECT_EQ(rxWaypoint.m_xPosition, V(1, 2, 3));
	EXPECT_EQ(rxWaypoint.m_fRadius, 2.0f);
	EXPECT_EQ(rxWaypoint.m_ucZone, 5);
	EXPECT_EQ(rxWaypoint.m_usFlags, 0x0100);
	ASSERT_EQ(rxWaypoint.m_ucNumConnections, 1);
	EXPECT_EQ(rxWaypoint.m_pxConnections, Graph_ChunkNavigation().m_pxNavConnectionStorage);
	EXPECT_EQ(rxWaypoint.m_pxConnections[0].m_usFlags, 0x0010) << "never blocked at load";
	EXPECT_EQ(rxWaypoint.m_pxConnections[0].m_usLength, 250);
	ASSERT_EQ(Graph_ChunkNavigation().m_iNumCoverpoints, 1);
	EXPECT_EQ(Graph_ChunkNavigation().m_pxCoverpointStorage[0].m_xCentre, V(1, 2, 4));
	EXPECT_EQ(Graph_ChunkNavigation().m_pxCoverpointStorage[0].m_usFlags, 7);
	EXPECT_EQ(Graph_ChunkNavigation().m_pxCoverpointStorage[0].m_ucLongExits, 3);
	ASSERT_NE(Graph_ChunkNavigation().m_pxPerVertexCoverpointData, nullptr);
	EXPECT_EQ(Graph_ChunkNavigation().m_pxPerVertexCoverpointData[0].m_usNumCoverpoints, 1);
	ASSERT_NE(Graph_ChunkNavigation().m_pxWaypointTree, nullptr);
	EXPECT_EQ(Graph_ChunkNavigation().m_pxWaypointTree->GetNumberOfNodes(), 0u) << "one waypoint: a root box and no nodes";
	EXPECT_EQ(Graph_ChunkNavigation().FindWaypointNearestTo(V(1, 2, 3.5f), Kelvo_AI_Navigation_Handler::kucAnyZone, true), 0);
}

// Versions 10, 12 and 13 (24- and 20-byte waypoints, 8- and 4-byte cover counts, the extra words of
// the trailing positions from 13): one graph each; lengths truncated to centimetres; routes run.
TEST_F(Kelvo_ChunkNavigationTest, VersionsTenToThirteenReadTheSameGraph)
{
	for (s32 iVersion : {10, 12, 13})
	{
		SCOPED_TRACE(iVersion);
		Kelvo_AI_Navigation_System::Reset();
		ASSERT_TRUE(Load(NavFile(Corridor(), kaxCover, iVersion, 0x7))) << m_xDisc.LoadLog();
		ASSERT_EQ(Graph_ChunkNavigation().m_usNumWaypoints, 3);
		EXPECT_EQ(Graph_ChunkNavigation().m_uNumConnections, 4u);
		const Kelvo_AI_NavVertex& rxMiddle = Graph_ChunkNavigation().m_pxWaypointStorage[1];
		EXPECT_EQ(rxMiddle.m_usFlags, 0x0100);
		ASSERT_EQ(rxMiddle.m_ucNumConnections, 2);
		EXPECT_EQ(rxMiddle.m_pxConnections, Graph_ChunkNavigation().m_pxNavConnectionStorage + 1);
		EXPECT_EQ(rxMiddle.m_pxConnections[1].m_usIndex, 2);
		EXPECT_EQ(rxMiddle.m_pxConnections[1].m_usLength, 99);
		EXPECT_EQ(rxMiddle.m_pxConnections[1].m_usFlags, 0x0010);
		EXPECT_EQ(Graph_ChunkNavigation().m_pxWaypointStorage[2].m_pxConnections[0].m_usLength, 250);
		EXPECT_EQ(Graph_ChunkNavigation().m_pxPerVertexCoverpointData[0].m_pusCoverpoints, nullptr);
		ASSERT_EQ(Graph_ChunkNavigation().m_pxPerVertexCoverpointData[1].m_usNumCoverpoints, 2);
		EXPECT_EQ(Graph_ChunkNavigation().m_pxPerVertexCoverpointData[1].m_pusCoverpoints[1], 0);
		EXPECT_EQ(Graph_ChunkNavigation().m_pxCoverpointStorage[1].m_xCentre, V(2, 0, -1));
		EXPECT_EQ(Graph_ChunkNavigation().m_pxWaypointTree->GetNumberOfNodes(), 2u);
		EXPECT_EQ(Graph_ChunkNavigation().FindWaypointNearestTo(V(3.9f, 0, 0), 1, false), 2);
		EXPECT_NE(Graph_ChunkNavigation().m_pxAStarList, nullptr) << "search storage sized";
	}
}

// No waypoints: nothing of the graph is read and it stays invalid, but cover points still load; a
// following graph is then taken.
TEST_F(Kelvo_ChunkNavigationTest, NoWaypointsLeavesTheGraphInvalid)
{
	ASSERT_TRUE(Load(NavFile({}, kaxCover))) << m_xDisc.LoadLog();
	EXPECT_FALSE(Graph_ChunkNavigation().m_bWaypointsValid);
	EXPECT_EQ(Graph_ChunkNavigation().m_iNumCoverpoints, 2);
	EXPECT_EQ(Graph_ChunkNavigation().m_pxPerVertexCoverpointData, nullptr);
	EXPECT_EQ(Graph_ChunkNavigation().FindWaypointNearestTo(V(0, 0, 0), Kelvo_AI_Navigation_Handler::kucAnyZone, false), 0xFFFF);
	ASSERT_TRUE(Load(NavFile(Corridor()))) << m_xDisc.LoadLog();
	EXPECT_EQ(Graph_ChunkNavigation().m_usNumWaypoints, 3);
}

// Every refusal names its reason in the load log and leaves the graph loaded before untouched.
TEST_F(Kelvo_ChunkNavigationTest, BadChunksAreRefusedWhole)
{
	ASSERT_TRUE(Load(NavFile({{V(9, 0, 9), 1.0f, 0, 0, {{0, 0, 1.0f}}}}))) << m_xDisc.LoadLog();
	struct Case
	{
		const char* m_szName;
		std::vector<u8> m_aucFile;
		const char* m_szWhy;
	};
	std::vector<Case> axCases;
	axCases.push_back({"a second graph", NavFile(Corridor()), "loaded already"});
	// The rest are refused for their own faults even though a graph is loaded: empty it first.
	std::vector<Case> axFresh;
	axFresh.push_back({"version 14", NavFile(Corridor(), {}, 14), "version 14 is newer than 13"});
	{
		std::vector<u8> auc = NavFile(Corridor());
		PutNavU32(auc, kuNavBody - 8, u32(-1));
		axFresh.push_back({"a negative waypoint count", auc, "waypoint count -1 is outside"});
		PutNavU32(auc, kuNavBody - 8, 65536);
		axFresh.push_back({"65536 waypoints", auc, "waypoint count 65536 is outside"});
	}
	{
		std::vector<u8> auc = NavFile(Corridor());
		PutNavU32(auc, kuNavBody - 4, u32(-3));
		axFresh.push_back({"a negative cover count", auc, "cover point count -3"});
	}
	{
		std::vector<u8> auc = NavFile(Corridor());
		PutNavU32(auc, kuNavBody + 3 * 20, 0x200000);
		axFresh.push_back({"T at the limit", auc, "2097152 connections reach the limit"});
		PutNavU32(auc, kuNavBody + 3 * 20, 5);
		axFresh.push_back({"links that do not sum to T", auc, "waypoints own 4 connections, not its 5"});
	}
	{
		std::vector<Tool_NavWaypoint> ax = Corridor();
		ax[2].m_axLinks[0].m_usTo = 3;
		axFresh.push_back({"a link out of the graph", NavFile(ax), "connection 3 leads to waypoint 3 of 3"});
		ax[2].m_axLinks[0] = {1, 0, -1.0f};
		axFresh.push_back({"a negative length", NavFile(ax), "connection 3's length"});
	}
	{
		std::vector<Tool_NavWaypoint> ax = Corridor();
		ax[1].m_ausCoverpoints = {1, 2};
		axFresh.push_back({"a cover index out of range", NavFile(ax, kaxCover), "cover index 1 names cover point 2 of 2"});
	}
	{
		std::vector<u8> auc = NavFile(Corridor(), kaxCover);
		// K follows the three 4-byte cover counts after the connections.
		PutNavU32(auc, kuNavBody + 3 * 20 + 4 + 4 * 8 + 3 * 4, 3);
		axFresh.push_back({"cover counts that do not sum to K", auc, "own 2 cover indices, not its 3"});
	}
	{
		std::vector<u8> auc = NavFile(Corridor());
		// The first tree node's left index, after the root box, names an object past the graph.
		const size_t uNode = kuNavBody + 3 * 20 + 4 + 4 * 8 + 24;
		auc[uNode + 6] = 0x00;
		auc[uNode + 7] = 0x09;
		axFresh.push_back({"a tree child out of range", auc, "box tree over 3 waypoints is bad"});
	}
	{
		std::vector<u8> auc = NavFile(Corridor(), {}, 13, 0x4);
		const size_t uCut = 4; // the trailing section's count
		auc.erase(auc.end() - 16 - uCut, auc.end() - 16);
		PutNavU32(auc, 8 + 4, u32(auc.size() - 8 - 16));
		axFresh.push_back({"a body cut short", auc, "8-byte records run past the chunk"});
	}
	{
		std::vector<u8> auc = NavFile(Corridor(), {}, 13, 0x2);
		PutNavU32(auc, auc.size() - 16 - 4, 0x20000000);
		axFresh.push_back({"a trailing count past the chunk", auc, "536870912 24-byte records run past"});
	}
	for (const Case& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		EXPECT_FALSE(Load(c.m_aucFile));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\nav.wii: chunk NAV1 refused: ", {c.m_szWhy, " at offset "}))
			<< m_xDisc.LoadLog();
		EXPECT_EQ(Graph_ChunkNavigation().m_usNumWaypoints, 1);
	}
	Kelvo_AI_Navigation_System::Reset();
	for (const Case& c : axFresh)
	{
		SCOPED_TRACE(c.m_szName);
		EXPECT_FALSE(Load(c.m_aucFile));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\nav.wii: chunk NAV1 refused: ", {c.m_szWhy, " at offset "}))
			<< m_xDisc.LoadLog();
		EXPECT_EQ(Graph_ChunkNavigation().m_usNumWaypoints, 0);
		EXPECT_EQ(Graph_ChunkNavigation().m_pxWaypointTree, nullptr);
		EXPECT_EQ(Graph_ChunkNavigation().m_iNumCoverpoints, 0);
	}
}
