// The quantised AABB tree: building (numbering, degenerate splits, enclosure), box queries (order,
// touching, early stop, enclosed subtrees), the stored form pinned to hand-made bytes, refusal of bad
// stored trees, and a cross-check against a linear scan on random boxes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_AABBTreeWriter.h"

namespace
{
std::vector<Kelvo_Bounding_Box> g_axBoxes;
std::vector<u16> g_ausReported;
u32 g_uStopAfter = 0xFFFFFFFF;

bool FillBoxes(u32 uCount, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3*)
{
	for (u32 i = 0; i < uCount; i++)
		pxBoxes[i] = g_axBoxes[i];
	return false;
}

bool Record_AABBTree(u16 usObject)
{
	g_ausReported.push_back(usObject);
	return g_ausReported.size() < g_uStopAfter;
}

std::vector<u16> Query(Kelvo_AABB_Tree& rxTree, const Kelvo_Bounding_Box& xBox, u32 uStopAfter = 0xFFFFFFFF)
{
	g_ausReported.clear();
	g_uStopAfter = uStopAfter;
	rxTree.TestTree(xBox, Record_AABBTree);
	return g_ausReported;
}

Kelvo_AABB_Tree* Build_AABBTree(const std::vector<Kelvo_Bounding_Box>& axBoxes)
{
	g_axBoxes = axBoxes;
	return Kelvo_AABB_Tree_Creator::Create(static_cast<u32>(axBoxes.size()), FillBoxes);
}

// The decoded box of every leaf, found by walking the nodes from the root box.
void DecodeLeaves(const Kelvo_AABB_Tree& rxTree, u16 usNode, const Kelvo_Bounding_Box& P,
				  std::vector<Kelvo_Bounding_Box>& raxOut)
{
	const Kelvo_AABB_Tree_Node& rxNode = rxTree.Nodes[usNode];
	Kelvo_Bounding_Box xLeft, xRight;
	rxNode.DecodeChildBoxes(P, xLeft, xRight);
	if (rxNode.LeftIsLeaf())
		raxOut[rxNode.LeftIndex] = xLeft;
	else
		DecodeLeaves(rxTree, rxNode.LeftIndex, xLeft, raxOut);
	if (rxNode.RightIsLeaf())
		raxOut[rxNode.RightIndex] = xRight;
	else
		DecodeLeaves(rxTree, rxNode.RightIndex, xRight, raxOut);
}

Kelvo_Bounding_Box RandomBox(Kelvo_RandomGenerator& rxRandom, f32 fWorld, f32 fSize)
{
	const Kelvo_Vector_3 c(rxRandom.NextInRange(-fWorld, fWorld), rxRandom.NextInRange(-fWorld, fWorld),
						   rxRandom.NextInRange(-fWorld, fWorld));
	const Kelvo_Vector_3 h(rxRandom.NextInRange(0, fSize), rxRandom.NextInRange(0, fSize), rxRandom.NextInRange(0, fSize));
	return Kelvo_Bounding_Box(c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y, c.z - h.z, c.z + h.z);
}

TEST(Kelvo_AABB_Tree, OneObjectHasNoNodesAndAnswersByItsBox)
{
	Kelvo_AABB_Tree* pxTree = Build_AABBTree({Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)});
	EXPECT_EQ(pxTree->Nodes, nullptr);
	EXPECT_EQ(Query(*pxTree, Kelvo_Bounding_Box(0.5f, 2, 0.5f, 2, 0.5f, 2)), std::vector<u16>{0});
	EXPECT_EQ(Query(*pxTree, Kelvo_Bounding_Box(1, 2, 1, 2, 1, 2)), std::vector<u16>{0}) << "a touching corner";
	EXPECT_TRUE(Query(*pxTree, Kelvo_Bounding_Box(1.01f, 2, 0, 1, 0, 1)).empty());
	delete pxTree;
}

// Four unit boxes in a row along X: the tree splits them into pairs, and queries find what they touch.
TEST(Kelvo_AABB_Tree, QueriesReportTouchedLeavesDepthFirstAndStopWhenAsked)
{
	Kelvo_AABB_Tree* pxTree = Build_AABBTree({Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), Kelvo_Bounding_Box(2, 3, 0, 1, 0, 1),
									 Kelvo_Bounding_Box(4, 5, 0, 1, 0, 1), Kelvo_Bounding_Box(6, 7, 0, 1, 0, 1)});
	struct Case
	{
		const char* szWhat;
		Kelvo_Bounding_Box xQuery;
		std::vector<u16> ausWanted;
	} axCases[] = {
		{"touching the second box's face", Kelvo_Bounding_Box(3, 3.5f, 0, 1, 0, 1), {1}},
		{"in the gap", Kelvo_Bounding_Box(1.2f, 1.8f, 0, 1, 0, 1), {}},
		{"the middle pair", Kelvo_Bounding_Box(2.5f, 4.5f, 0.5f, 0.6f, 0.5f, 0.6f), {1, 2}},
		{"enclosing everything", Kelvo_Bounding_Box(-1, 8, -1, 2, -1, 2), {0, 1, 2, 3}},
	};
	for (const Case& rxCase : axCases)
		EXPECT_EQ(Query(*pxTree, rxCase.xQuery), rxCase.ausWanted) << rxCase.szWhat;
	EXPECT_EQ(Query(*pxTree, Kelvo_Bounding_Box(-1, 8, -1, 2, -1, 2), 1), std::vector<u16>{0})
		<< "a callback answering false stops the query";
	delete pxTree;
}

TEST(Kelvo_AABB_Tree, CoincidentCentresGiveAChainOfLeftLeaves)
{
	const int kiCount = 3000; // as deep as it has objects: built and walked without recursion
	std::vector<Kelvo_Bounding_Box> axBoxes;
	for (int i = 0; i < kiCount; i++)
	{
		const f32 h = 1.0f + static_cast<f32>(i % 7);
		axBoxes.push_back(Kelvo_Bounding_Box(-h, h, -h, h, -h, h));
	}
	Kelvo_AABB_Tree* pxTree = Build_AABBTree(axBoxes);
	for (int i = 0; i < kiCount - 1; i++)
	{
		const Kelvo_AABB_Tree_Node& rxNode = pxTree->Nodes[i];
		ASSERT_TRUE(rxNode.LeftIsLeaf()) << i;
		EXPECT_EQ(rxNode.LeftIndex, i);
		EXPECT_EQ(rxNode.RightIsLeaf(), i == kiCount - 2);
		EXPECT_EQ(rxNode.RightIndex, i == kiCount - 2 ? kiCount - 1 : i + 1);
	}
	std::vector<u16> ausAll = Query(*pxTree, Kelvo_Bounding_Box(-9, 9, -9, 9, -9, 9));
	ASSERT_EQ(ausAll.size(), static_cast<size_t>(kiCount));
	for (int i = 0; i < kiCount; i++)
		EXPECT_EQ(ausAll[i], i);
	EXPECT_EQ(Query(*pxTree, Kelvo_Bounding_Box(6.5f, 9, 0, 0, 0, 0)).size(), static_cast<size_t>(kiCount / 7));
	delete pxTree;
}

// Five objects, every centre distinct: node numbers follow the depth-first order, the left subtree
// numbered completely before the right child.
TEST(Kelvo_AABB_Tree, NodesAreNumberedDepthFirstWithTheLeftSubtreeFirst)
{
	Kelvo_AABB_Tree* pxTree = Build_AABBTree({Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), Kelvo_Bounding_Box(1, 2, 0, 1, 0, 1),
									 Kelvo_Bounding_Box(2, 3, 0, 1, 0, 1), Kelvo_Bounding_Box(10, 11, 0, 1, 0, 1),
									 Kelvo_Bounding_Box(11, 12, 0, 1, 0, 1)});
	// Root: {0, 1, 2} left, {4, 3} right (the right side fills from the end). Node 1 = {0, 1, 2}:
	// {0, 1} left, {2} right. Node 2 = {0, 1}. Node 3 = {4, 3}, split again into 3 and 4.
	const Kelvo_AABB_Tree_Node* px = pxTree->Nodes;
	EXPECT_FALSE(px[0].LeftIsLeaf());
	EXPECT_EQ(px[0].LeftIndex, 1);
	EXPECT_EQ(px[0].RightIndex, 3);
	EXPECT_EQ(px[1].LeftIndex, 2);
	EXPECT_TRUE(px[1].RightIsLeaf());
	EXPECT_EQ(px[1].RightIndex, 2);
	EXPECT_TRUE(px[2].LeftIsLeaf() && px[2].RightIsLeaf());
	EXPECT_TRUE(px[3].LeftIsLeaf() && px[3].RightIsLeaf());
	EXPECT_EQ(Query(*pxTree, Kelvo_Bounding_Box(-1, 13, -1, 2, -1, 2)), (std::vector<u16>{0, 1, 2, 3, 4}));
	delete pxTree;
}

// Two nodes over three objects, written out byte by byte: the root box, then node 0 (left: node 1,
// right: object 2) and node 1 (objects 0 and 1). Node 0 moves the right child's MinX up by 64/128 of
// the extent and the left child's MaxX down by 32/128; node 1 moves its left child's MaxX down by
// 64/128 and its right child's MinX up by 64/128.
const u8 kaucStoredTree[] = {
	0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, // MinX 0, MaxX 8
	0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, // MinY 0, MaxY 1
	0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, // MinZ 0, MaxZ 1
	0x40, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x10 | 0x01, 0x00,
	0x40, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10 | 0x03, 0x00,
};

TEST(Kelvo_AABB_Tree, AStoredTreeReadsFromHandMadeBytesAndAnswersInOrder)
{
	Kelvo_AABB_Tree xTree;
	Kelvo_BE_Cursor xCursor(kaucStoredTree, sizeof(kaucStoredTree));
	ASSERT_TRUE(xTree.ReadFromChunkStream(xCursor, 3, 20));
	EXPECT_TRUE(xCursor.AtEnd());
	EXPECT_EQ(xTree.Nodes[0].LeftIndex, 1);
	EXPECT_EQ(xTree.Nodes[0].RightIndex, 2);
	// Decoded: node 0's left box X 0..6 (node 1), right box X 4..8 (object 2); node 1's left box X 0..3
	// (object 0), right box X 3..6 (object 1).
	EXPECT_EQ(Query(xTree, Kelvo_Bounding_Box(-1, 9, 0, 1, 0, 1)), (std::vector<u16>{0, 1, 2}));
	EXPECT_EQ(Query(xTree, Kelvo_Bounding_Box(3, 3, 0.5f, 0.5f, 0.5f, 0.5f)), (std::vector<u16>{0, 1}));
	EXPECT_EQ(Query(xTree, Kelvo_Bounding_Box(5, 5, 0.5f, 0.5f, 0.5f, 0.5f)), (std::vector<u16>{1, 2}));
	EXPECT_EQ(Query(xTree, Kelvo_Bounding_Box(6.5f, 7, 0, 1, 0, 1)), (std::vector<u16>{2}));

	// The writer gives the same bytes at an even running count (after the file header); started at an
	// odd one, the padding moves before the next record's start and the first record is 11 bytes long.
	Tool_ChunkWriter xOut;
	Tool_AABBTreeWriter::Write(xOut, xTree);
	EXPECT_EQ(Test_Written(xOut).Bytes(), std::vector<u8>(kaucStoredTree, kaucStoredTree + sizeof(kaucStoredTree)));
	Tool_ChunkWriter xOdd;
	Tool_AABBTreeWriter::Write(xOdd.U8(0xAA), xTree);
	const Test_Written xOddBytes(xOdd);
	EXPECT_EQ(xOddBytes.Size(), 1 + sizeof(kaucStoredTree) - 1);
	Kelvo_AABB_Tree xOddTree;
	Kelvo_BE_Cursor xOddCursor = xOddBytes.Cursor();
	xOddCursor.Skip(1);
	ASSERT_TRUE(xOddTree.ReadFromChunkStream(xOddCursor, 3, Test_Written::kuFileHeader));
	EXPECT_TRUE(xOddCursor.AtEnd());
	EXPECT_EQ(Query(xOddTree, Kelvo_Bounding_Box(5, 5, 0.5f, 0.5f, 0.5f, 0.5f)), (std::vector<u16>{1, 2}));
}

TEST(Kelvo_AABB_Tree, BadStoredTreesAreRefusedWithALogLine)
{
	struct Case
	{
		const char* szWhat;
		u32 uObjects;
		int iByte; // offset of a byte to change, or -1
		u8 ucValue;
		size_t uLength;
	} axCases[] = {
		{"no objects", 0, -1, 0, sizeof(kaucStoredTree)},
		{"more objects than 16-bit indices reach", 65537, -1, 0, sizeof(kaucStoredTree)},
		{"more nodes than bytes", 4, -1, 0, sizeof(kaucStoredTree)},
		{"cut short", 3, -1, 0, sizeof(kaucStoredTree) - 2},
		{"a node index beyond N - 2", 3, 24 + 7, 2, sizeof(kaucStoredTree)},
		{"a child node pointing back at its parent", 3, 24 + 7, 0, sizeof(kaucStoredTree)},
		{"an object index beyond N - 1", 3, 24 + 9, 3, sizeof(kaucStoredTree)},
		{"a leaf index beyond N - 1 in the last node", 3, 36 + 9, 7, sizeof(kaucStoredTree)},
	};
	for (const Case& rxCase : axCases)
	{
		std::vector<u8> aucBytes(kaucStoredTree, kaucStoredTree + sizeof(kaucStoredTree));
		if (rxCase.iByte >= 0)
			aucBytes[rxCase.iByte] = rxCase.ucValue;
		Test_LogCapture xLog;
		Kelvo_AABB_Tree xTree;
		Kelvo_BE_Cursor xCursor(aucBytes.data(), rxCase.uLength);
		EXPECT_FALSE(xTree.ReadFromChunkStream(xCursor, rxCase.uObjects, 20)) << rxCase.szWhat;
		EXPECT_EQ(xTree.Nodes, nullptr) << rxCase.szWhat;
		EXPECT_TRUE(Query(xTree, Kelvo_Bounding_Box(-9, 9, -9, 9, -9, 9)).empty()) << rxCase.szWhat;
		ASSERT_EQ(xLog.Lines().size(), 1u) << rxCase.szWhat;
		EXPECT_NE(xLog.Lines()[0].find("AABB tree refused"), std::string::npos) << xLog.Lines()[0];
	}
}

// Every node naming the next one as both its children: only N - 1 records, but a query over the whole
// box would walk 2^(N - 2) paths. Refused like any other bad tree, and a single shared node too.
TEST(Kelvo_AABB_Tree, StoredTreesWithSharedNodesAreRefused)
{
	const u32 kuObjects = 40;
	Tool_ChunkWriter xOut;
	for (f32 fBound : {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f})
		xOut.F32(fBound);
	for (u32 uNode = 0; uNode + 1 < kuObjects - 1; uNode++)
		xOut.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U16(u16(uNode + 1)).U16(u16(uNode + 1)).U8(0).U8(0);
	xOut.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U16(0).U16(1).U8(0x03).U8(0);
	const Test_Written xBytes(xOut);

	std::vector<u8> aucOneShared(kaucStoredTree, kaucStoredTree + sizeof(kaucStoredTree));
	aucOneShared[24 + 9] = 1;	  // node 0's right child: node 1, which is its left child too
	aucOneShared[24 + 10] = 0x10; // neither child a leaf

	struct Case
	{
		const char* szWhat;
		Kelvo_BE_Cursor xCursor;
		u32 uObjects;
		size_t uStreamCount;
	} axCases[] = {
		{"a chain of shared nodes", xBytes.Cursor(), kuObjects, Test_Written::kuFileHeader},
		{"one node with two parents", Kelvo_BE_Cursor(aucOneShared.data(), aucOneShared.size()), 3, 20},
	};
	for (Case& rxCase : axCases)
	{
		Test_LogCapture xLog;
		Kelvo_AABB_Tree xTree;
		ASSERT_FALSE(xTree.ReadFromChunkStream(rxCase.xCursor, rxCase.uObjects, rxCase.uStreamCount)) << rxCase.szWhat;
		EXPECT_EQ(xTree.Nodes, nullptr) << rxCase.szWhat;
		EXPECT_TRUE(Query(xTree, Kelvo_Bounding_Box(-9, 9, -9, 9, -9, 9)).empty()) << rxCase.szWhat;
		ASSERT_EQ(xLog.Lines().size(), 1u) << rxCase.szWhat;
		EXPECT_NE(xLog.Lines()[0].find("AABB tree refused"), std::string::npos) << xLog.Lines()[0];
	}
}

// Random boxes and queries: the tree reports exactly the objects whose decoded leaf box the query
// overlaps, every decoded box encloses its exact box (so nothing truly overlapping is missed), and
// a stored and re-read tree answers the same.
TEST(Kelvo_AABB_Tree, QueriesAgreeWithALinearScanOnRandomBoxes)
{
	Kelvo_RandomGenerator xRandom(1234, 5678);
	for (int iRound = 0; iRound < 4; iRound++)
	{
		std::vector<Kelvo_Bounding_Box> axBoxes;
		const int kiCount = 50 + iRound * 150;
		for (int i = 0; i < kiCount; i++)
			axBoxes.push_back(RandomBox(xRandom, 50.0f, 4.0f));
		Kelvo_AABB_Tree* pxTree = Build_AABBTree(axBoxes);
		std::vector<Kelvo_Bounding_Box> axDecoded(kiCount);
		DecodeLeaves(*pxTree, 0, pxTree->RootBoundingBox, axDecoded);
		for (int i = 0; i < kiCount; i++)
			ASSERT_TRUE(axDecoded[i].Encloses(axBoxes[i])) << i;
		Tool_ChunkWriter xOut;
		Tool_AABBTreeWriter::Write(xOut, *pxTree);
		const Test_Written xBytes(xOut);
		Kelvo_AABB_Tree xRead;
		Kelvo_BE_Cursor xCursor = xBytes.Cursor();
		ASSERT_TRUE(xRead.ReadFromChunkStream(xCursor, kiCount, Test_Written::kuFileHeader));
		for (int q = 0; q < 100; q++)
		{
			const Kelvo_Bounding_Box xQuery = RandomBox(xRandom, 50.0f, 15.0f);
			std::set<u16> xWanted, xExact;
			for (int i = 0; i < kiCount; i++)
			{
				if (xQuery.Overlaps(axDecoded[i]))
					xWanted.insert(static_cast<u16>(i));
				if (xQuery.Overlaps(axBoxes[i]))
					xExact.insert(static_cast<u16>(i));
			}
			const std::vector<u16> ausFound = Query(*pxTree, xQuery);
			const std::set<u16> xFound(ausFound.begin(), ausFound.end());
			EXPECT_EQ(ausFound.size(), xFound.size()) << "an object reported twice";
			EXPECT_EQ(xFound, xWanted);
			EXPECT_TRUE(std::includes(xFound.begin(), xFound.end(), xExact.begin(), xExact.end()));
			EXPECT_EQ(Query(xRead, xQuery), ausFound);
		}
		delete pxTree;
	}
}
} // namespace
