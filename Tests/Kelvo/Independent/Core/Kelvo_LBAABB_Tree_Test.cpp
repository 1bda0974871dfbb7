// The loose-bound tree: the worked cases of its box, ray and straight-down walks, the callback
// batches, refusal of bad stored trees, and a cross-check against a linear scan over random leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_LBAABBTreeWriter.h"

namespace
{
std::vector<u32> g_auLeaves;
f32* g_pfLimit = nullptr;
f32 g_fSetLimitTo = -1.0f;

void Record_LBAABBTree(u32 uLeaf)
{
	g_auLeaves.push_back(uLeaf);
	if (g_fSetLimitTo >= 0.0f)
		*g_pfLimit = g_fSetLimitTo;
}

bool Read(Kelvo_LBAABB_Tree& rxTree, const Tool_ChunkWriter& xWriter)
{
	const Test_Written xBytes(xWriter);
	Kelvo_BE_Cursor xCursor = xBytes.Cursor();
	return rxTree.ReadTreeAndNodesFromChunkStream(xCursor) && xCursor.AtEnd();
}

void Make(Kelvo_LBAABB_Tree& rxTree, const std::vector<Kelvo_Bounding_Box>& axLeaves)
{
	Tool_ChunkWriter xOut;
	Tool_LBAABBTreeWriter::Write(xOut, axLeaves);
	ASSERT_TRUE(Read(rxTree, xOut));
}

std::vector<u32> BoxQuery(const Kelvo_LBAABB_Tree& rxTree, const Kelvo_Bounding_Box& xBox)
{
	g_auLeaves.clear();
	g_fSetLimitTo = -1.0f;
	rxTree.TestTreeWithBB(xBox, Record_LBAABBTree, 0);
	return g_auLeaves;
}

std::vector<u32> RayQuery(const Kelvo_LBAABB_Tree& rxTree, const Kelvo_Vector_3& o, const Kelvo_Vector_3& d, f32 fMax,
						  f32 fSetLimitTo = -1.0f)
{
	g_auLeaves.clear();
	g_pfLimit = &fMax;
	g_fSetLimitTo = fSetLimitTo;
	rxTree.TestTreeWithRay(o, d, &fMax, Record_LBAABBTree, 1);
	g_fSetLimitTo = -1.0f;
	return g_auLeaves;
}

// Unit cubes along X, one per leaf: cube k spans k*2 .. k*2 + 1.
std::vector<Kelvo_Bounding_Box> Row(int iCount)
{
	std::vector<Kelvo_Bounding_Box> axLeaves;
	for (int k = 0; k < iCount; k++)
		axLeaves.push_back(Kelvo_Bounding_Box(2.0f * k, 2.0f * k + 1, 0, 1, 0, 1));
	return axLeaves;
}

TEST(Kelvo_LBAABB_Tree, ATreeWithoutNodesAnswersByItsRootBox)
{
	Kelvo_LBAABB_Tree xTree;
	Make(xTree, {Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)});
	EXPECT_EQ(xTree.m_pxNodes, nullptr);
	EXPECT_EQ(BoxQuery(xTree, Kelvo_Bounding_Box(1, 2, 1, 2, 1, 2)), std::vector<u32>{0});
	EXPECT_TRUE(BoxQuery(xTree, Kelvo_Bounding_Box(1.5f, 2, 0, 1, 0, 1)).empty());
	EXPECT_EQ(RayQuery(xTree, Kelvo_Vector_3(0.5f, 0.5f, 0.5f), Kelvo_Vector_3(1, 0, 0), 0.0f), std::vector<u32>{0})
		<< "a ray starting inside whatever the limit";
	EXPECT_TRUE(RayQuery(xTree, Kelvo_Vector_3(-1, 0.5f, 0.5f), Kelvo_Vector_3(1, 0, 0), 0.9f).empty());
	EXPECT_EQ(RayQuery(xTree, Kelvo_Vector_3(-1, 0.5f, 0.5f), Kelvo_Vector_3(1, 0, 0), 1.0f), std::vector<u32>{0});
	// A direction component within 1e-6 never enters a slab the origin lies outside of.
	EXPECT_TRUE(RayQuery(xTree, Kelvo_Vector_3(-1, 0.5f, 0.5f), Kelvo_Vector_3(5e-7f, 0, 1), 100.0f).empty());
}

TEST(Kelvo_LBAABB_Tree, OneNodeHasTwoLeavesInAHalfUsedRecord)
{
	Kelvo_LBAABB_Tree xTree;
	Make(xTree, Row(2));
	EXPECT_EQ(xTree.m_uNumberOfNodes, 1u);
	EXPECT_EQ(xTree.GetNumberOfDoubleNodes(), 1u);
	EXPECT_EQ(BoxQuery(xTree, Kelvo_Bounding_Box(0.5f, 0.6f, 0, 1, 0, 1)), std::vector<u32>{0});
	EXPECT_EQ(BoxQuery(xTree, Kelvo_Bounding_Box(2.5f, 2.6f, 0, 1, 0, 1)), std::vector<u32>{1});
}

// One node written out by hand: root X 0..127; the left child lowers its MaxX by 27 steps of 1/127
// of the extent (to 100), the right child raises its MinX by 100 steps (to 100).
TEST(Kelvo_LBAABB_Tree, AStoredTreeReadsFromHandMadeBytes)
{
	const u8 aucStored[] = {
		0x00, 0x00, 0x00, 0x01,									  // one internal node
		0x00, 0x00, 0x00, 0x00, 0x42, 0xFE, 0x00, 0x00,			  // MinX 0, MaxX 127
		0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,			  // MinY 0, MaxY 1
		0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,			  // MinZ 0, MaxZ 1
		0xE5, 0x00, 0x00, 0x64, 0x00, 0x00, 0, 0, 0, 0, 0, 0, // node 0: left (-27, 0, 0), right (100, 0, 0)
	};
	Kelvo_LBAABB_Tree xTree;
	Kelvo_BE_Cursor xCursor(aucStored, sizeof(aucStored));
	ASSERT_TRUE(xTree.ReadTreeAndNodesFromChunkStream(xCursor));
	EXPECT_TRUE(xCursor.AtEnd());
	EXPECT_EQ(xTree.m_pxNodes[0].m_cNode1LeftOffsetX, -27);
	EXPECT_EQ(xTree.m_pxNodes[0].m_cNode1RightOffsetX, 100);
	Kelvo_Bounding_Box xLeft, xRight;
	xTree.DecodeChildBoxes(0, xTree.m_xRootBoundingBox, xLeft, xRight);
	EXPECT_NEAR(xLeft.MaxX, 100.0f, 1e-3f);
	EXPECT_NEAR(xRight.MinX, 100.0f, 1e-3f);
	EXPECT_EQ(xLeft.MinX, 0.0f);
	EXPECT_EQ(xRight.MaxX, 127.0f);
	EXPECT_EQ(BoxQuery(xTree, Kelvo_Bounding_Box(50, 60, 0, 1, 0, 1)), std::vector<u32>{0});
	EXPECT_EQ(BoxQuery(xTree, Kelvo_Bounding_Box(110, 120, 0, 1, 0, 1)), std::vector<u32>{1});
}

// Three leaves under two nodes: the walk collects leaf 0 (the root's right child), then node 1's
// right leaf 2 and left leaf 1, and hands them over last first.
TEST(Kelvo_LBAABB_Tree, BoxQueriesCallBackInTheReverseOfCollection)
{
	Kelvo_LBAABB_Tree xTree;
	std::vector<Kelvo_Bounding_Box> axLeaves = Row(3);
	Make(xTree, axLeaves);
	EXPECT_EQ(BoxQuery(xTree, Kelvo_Bounding_Box(-1, 9, -1, 2, -1, 2)), (std::vector<u32>{1, 2, 0}));
}

TEST(Kelvo_LBAABB_Tree, A1025LeafQueryHandsOverTheFirst1024Before)
{
	Kelvo_LBAABB_Tree xTree;
	Make(xTree, Row(1025));
	std::vector<u32> auAll = BoxQuery(xTree, Kelvo_Bounding_Box(-1, 3000, -1, 2, -1, 2));
	ASSERT_EQ(auAll.size(), 1025u);
	EXPECT_EQ(std::set<u32>(auAll.begin(), auAll.end()).size(), 1025u);
	// Leaf 0 is collected first (the right child of the deepest left node). Without batches it would be
	// called last; with them it closes the first batch of 1,024, and the 1,025th leaf collected
	// follows on its own.
	EXPECT_EQ(auAll[1023], 0u);
	EXPECT_NE(auAll[1024], 0u);
}

TEST(Kelvo_LBAABB_Tree, RaysWalkNearerChildrenFirstAndHonourALoweredLimit)
{
	Kelvo_LBAABB_Tree xTree;
	Make(xTree, Row(8));
	const Kelvo_Vector_3 xO(-1, 0.5f, 0.5f);
	EXPECT_EQ(RayQuery(xTree, xO, Kelvo_Vector_3(1, 0, 0), 100.0f), (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7}));
	EXPECT_EQ(RayQuery(xTree, Kelvo_Vector_3(16, 0.5f, 0.5f), Kelvo_Vector_3(-1, 0, 0), 100.0f),
			  (std::vector<u32>{7, 6, 5, 4, 3, 2, 1, 0}));
	EXPECT_EQ(RayQuery(xTree, xO, Kelvo_Vector_3(1, 0, 0), 4.5f), (std::vector<u32>{0, 1})) << "limit 4.5";
	// A callback setting the limit to 0 stops every box entered beyond the origin.
	EXPECT_EQ(RayQuery(xTree, xO, Kelvo_Vector_3(1, 0, 0), 100.0f, 0.0f), std::vector<u32>{0});
}

TEST(Kelvo_LBAABB_Tree, AStraightDownRayTakesTheVerticalWalkWithTheSameAnswers)
{
	// A column of cubes going down: cube k spans y = 2k .. 2k + 1.
	std::vector<Kelvo_Bounding_Box> axLeaves;
	for (int k = 0; k < 6; k++)
		axLeaves.push_back(Kelvo_Bounding_Box(0, 1, 2.0f * k, 2.0f * k + 1, 0, 1));
	Kelvo_LBAABB_Tree xTree;
	Make(xTree, axLeaves);
	const Kelvo_Vector_3 xO(0.5f, -1, 0.5f);
	EXPECT_EQ(RayQuery(xTree, xO, Kelvo_Vector_3(0, 1, 0), 100.0f), (std::vector<u32>{0, 1, 2, 3, 4, 5}));
	EXPECT_EQ(RayQuery(xTree, xO, Kelvo_Vector_3(0, 1, 0), 5.0f), (std::vector<u32>{0, 1, 2}));
	EXPECT_TRUE(RayQuery(xTree, Kelvo_Vector_3(1.5f, -1, 0.5f), Kelvo_Vector_3(0, 1, 0), 100.0f).empty());
	EXPECT_EQ(RayQuery(xTree, Kelvo_Vector_3(0.5f, 4.5f, 0.5f), Kelvo_Vector_3(0, 1, 0), 1.0f), std::vector<u32>{2});
	// Nearly down takes the general walk and meets the same cubes.
	EXPECT_EQ(RayQuery(xTree, xO, Kelvo_Vector_3(0, 0.99995f, 0.01f), 12.0f), (std::vector<u32>{0, 1, 2, 3, 4, 5}));
}

TEST(Kelvo_LBAABB_Tree, BadNodeCountsAreRefusedWithALogLine)
{
	struct Case
	{
		const char* szWhat;
		u32 uNodes;
		size_t uRecordBytes;
	} axCases[] = {
		// (N + 1) / 2 wraps to 0 in 32 bits: only the 64-bit count sees that no record follows.
		{"0xFFFFFFFF nodes", 0xFFFFFFFFu, 0},
		{"more nodes than the stack's depth allows", 0x80000000u, 0},
		{"more records than bytes", 1000, 24},
		{"one record short", 3, 12},
	};
	for (const Case& rxCase : axCases)
	{
		Tool_ChunkWriter xOut;
		Tool_WriteBox(xOut.U32(rxCase.uNodes), Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1));
		xOut.Fill(static_cast<u32>(rxCase.uRecordBytes));
		Test_LogCapture xLog;
		Kelvo_LBAABB_Tree xTree;
		EXPECT_FALSE(Read(xTree, xOut)) << rxCase.szWhat;
		EXPECT_EQ(xTree.m_uNumberOfNodes, 0u) << rxCase.szWhat;
		EXPECT_EQ(xTree.m_pxNodes, nullptr) << rxCase.szWhat;
		ASSERT_EQ(xLog.Lines().size(), 1u) << rxCase.szWhat;
		EXPECT_NE(xLog.Lines()[0].find("Loose-bound tree refused"), std::string::npos) << xLog.Lines()[0];
	}
}

// The decoded box of every leaf, walking the implicit layout from the root.
std::vector<Kelvo_Bounding_Box> DecodedLeaves(const Kelvo_LBAABB_Tree& rxTree)
{
	const u32 N = rxTree.m_uNumberOfNodes;
	std::vector<Kelvo_Bounding_Box> axNode(N), axLeaf(N + 1);
	if (N == 0)
		axLeaf[0] = rxTree.m_xRootBoundingBox;
	for (u32 i = 0; i < N; i++)
	{
		Kelvo_Bounding_Box xLeft, xRight;
		rxTree.DecodeChildBoxes(i, i ? axNode[i] : rxTree.m_xRootBoundingBox, xLeft, xRight);
		(2 * i + 1 >= N ? axLeaf[2 * i + 1 - N] : axNode[2 * i + 1]) = xLeft;
		(2 * i + 2 >= N ? axLeaf[2 * i + 2 - N] : axNode[2 * i + 2]) = xRight;
	}
	return axLeaf;
}

Kelvo_Bounding_Box RandomBox_LBAABBTree(Kelvo_RandomGenerator& rxRandom, f32 fWorld, f32 fSize)
{
	const Kelvo_Vector_3 c(rxRandom.NextInRange(-fWorld, fWorld), rxRandom.NextInRange(-fWorld, fWorld),
						   rxRandom.NextInRange(-fWorld, fWorld));
	const f32 h = rxRandom.NextInRange(0.1f, fSize);
	return Kelvo_Bounding_Box(c.x - h, c.x + h, c.y - h, c.y + h, c.z - h, c.z + h);
}

// Random leaves, box queries and rays: the tree reports exactly the leaves whose decoded box meets
// the query, and every decoded leaf box encloses its leaf, so nothing that truly meets is missed.
TEST(Kelvo_LBAABB_Tree, QueriesAgreeWithALinearScanOnRandomBoxesAndRays)
{
	Kelvo_RandomGenerator xRandom(99, 7);
	for (int iRound = 0; iRound < 3; iRound++)
	{
		std::vector<Kelvo_Bounding_Box> axLeaves;
		for (int i = 0; i < 40 + 200 * iRound; i++)
			axLeaves.push_back(RandomBox_LBAABBTree(xRandom, 60.0f, 3.0f));
		Kelvo_LBAABB_Tree xTree;
		Make(xTree, axLeaves);
		const std::vector<Kelvo_Bounding_Box> axDecoded = DecodedLeaves(xTree);
		for (size_t i = 0; i < axLeaves.size(); i++)
			ASSERT_TRUE(axDecoded[i].Encloses(axLeaves[i])) << i;
		for (int q = 0; q < 100; q++)
		{
			const Kelvo_Bounding_Box xQuery = RandomBox_LBAABBTree(xRandom, 60.0f, 15.0f);
			std::set<u32> xWanted;
			for (size_t i = 0; i < axDecoded.size(); i++)
				if (xQuery.Overlaps(axDecoded[i]))
					xWanted.insert(static_cast<u32>(i));
			const std::vector<u32> auFound = BoxQuery(xTree, xQuery);
			EXPECT_EQ(std::set<u32>(auFound.begin(), auFound.end()), xWanted);
			EXPECT_EQ(auFound.size(), xWanted.size());

			Kelvo_Vector_3 xO(xRandom.NextInRange(-80, 80), xRandom.NextInRange(-80, 80), xRandom.NextInRange(-80, 80));
			Kelvo_Vector_3 xD(xRandom.NextInRange(-1, 1), xRandom.NextInRange(-1, 1), xRandom.NextInRange(-1, 1));
			if (q % 4 == 0)
				xD.Set(0, 1, 0);
			xD.Normalise();
			const f32 fRange = 150.0f;
			std::set<u32> xHit;
			for (size_t i = 0; i < axDecoded.size(); i++)
			{
				f32 t;
				if (Kelvo_Maths::RayIntersectsBoundingBox(xO, xD, axDecoded[i], &t, nullptr, nullptr, nullptr) &&
					t <= fRange)
					xHit.insert(static_cast<u32>(i));
			}
			const std::vector<u32> auRay = RayQuery(xTree, xO, xD, fRange);
			EXPECT_EQ(std::set<u32>(auRay.begin(), auRay.end()), xHit) << "ray " << q;
		}
	}
}
} // namespace
