// The doubly linked list keeps head, tail and count straight through insertions at either end and in
// the middle, and takes its node memory from the supply function and gives it back through the
// return function, destruction included.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_Mempool.h"

namespace
{
Kelvo_Mempool* g_pxNodePool = nullptr;
int g_iSupplied = 0;
int g_iReturned = 0;
void* SupplyNode()
{
	++g_iSupplied;
	return g_pxNodePool->Allocate();
}
void ReturnNode(void* p)
{
	++g_iReturned;
	g_pxNodePool->Free(p);
}

std::vector<int> Forward(const Kelvo_List<int>& rxList)
{
	std::vector<int> xValues;
	for (Kelvo_List_Node<int>* px = rxList.GetHead(); px; px = px->m_pxNext)
		xValues.push_back(*px->m_pxObject);
	return xValues;
}
std::vector<int> Backward(const Kelvo_List<int>& rxList)
{
	std::vector<int> xValues;
	for (Kelvo_List_Node<int>* px = rxList.GetTail(); px; px = px->m_pxPrev)
		xValues.insert(xValues.begin(), *px->m_pxObject);
	return xValues;
}

TEST(Kelvo_List, InsertionsAndRemovalsKeepBothDirectionsAndTheCount)
{
	int aiValue[5] = {0, 1, 2, 3, 4};
	Kelvo_List<int> xList;
	xList.AddHead(&aiValue[1]);
	xList.AddTail(&aiValue[3]);
	xList.AddHead(&aiValue[0]);
	Kelvo_List_Node<int>* pxThree = xList.Find(&aiValue[3]);
	xList.InsertBefore(pxThree, &aiValue[2]);
	xList.InsertBefore(nullptr, &aiValue[4]);
	EXPECT_EQ(Forward(xList), (std::vector<int>{0, 1, 2, 3, 4}));
	EXPECT_EQ(Backward(xList), Forward(xList));
	EXPECT_EQ(xList.GetNumEntries(), 5);

	EXPECT_TRUE(xList.Remove(&aiValue[0]));
	xList.RemoveNode(xList.GetTail());
	xList.RemoveNode(xList.Find(&aiValue[2]));
	EXPECT_FALSE(xList.Remove(&aiValue[2]));
	EXPECT_EQ(Forward(xList), (std::vector<int>{1, 3}));
	EXPECT_EQ(Backward(xList), Forward(xList));
	EXPECT_EQ(xList.GetNumEntries(), 2);
}

TEST(Kelvo_List, NodesComeFromTheSupplyAndDestructionReturnsEveryOne)
{
	Kelvo_Mempool xPool(sizeof(Kelvo_List_Node<int>), 3);
	g_pxNodePool = &xPool;
	g_iSupplied = g_iReturned = 0;
	int aiValue[4] = {};
	{
		Kelvo_List<int> xList(SupplyNode, ReturnNode);
		EXPECT_NE(xList.AddHead(&aiValue[0]), nullptr);
		EXPECT_NE(xList.AddHead(&aiValue[1]), nullptr);
		EXPECT_NE(xList.AddHead(&aiValue[2]), nullptr);
		// The supply has run dry: nothing is added.
		EXPECT_EQ(xList.AddTail(&aiValue[3]), nullptr);
		EXPECT_EQ(xList.GetNumEntries(), 3);
		EXPECT_EQ(xPool.GetNumAllocated(), 3);
		xList.Remove(&aiValue[1]);
		EXPECT_EQ(xPool.GetNumAllocated(), 2);
	}
	EXPECT_EQ(g_iSupplied, 4);
	EXPECT_EQ(g_iReturned, 3);
	EXPECT_EQ(xPool.GetNumAllocated(), 0);
	g_pxNodePool = nullptr;
}

// A list held by value elsewhere is moved in with its nodes.
TEST(Kelvo_List, MovingHandsTheNodesOver)
{
	int aiValue[2] = {7, 8};
	Kelvo_List<int> xFrom;
	xFrom.AddTail(&aiValue[0]);
	xFrom.AddTail(&aiValue[1]);
	Kelvo_List<int> xTo(std::move(xFrom));
	EXPECT_EQ(Forward(xTo), (std::vector<int>{7, 8}));
	EXPECT_EQ(xFrom.GetNumEntries(), 0);
	EXPECT_EQ(xFrom.GetHead(), nullptr);
}
}
