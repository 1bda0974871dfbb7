// The resizing pool grows by whole blocks put at the head of its chain, takes from the first block
// with a free element, and hands a block back as soon as its last element returns.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
TEST(Kelvo_ResizingMempool, StartsEmptyAndGrowsOneBlockAtTheHeadWhenFull)
{
	Kelvo_ResizingMempool xPool(4, 24);
	EXPECT_EQ(Test_CountBlocks(xPool), 0u);
	std::vector<u8*> xTaken;
	for (int i = 0; i < 4; ++i)
		xTaken.push_back(static_cast<u8*>(xPool.Allocate()));
	ASSERT_EQ(Test_CountBlocks(xPool), 1u);
	const Kelvo_ResizingMempool_Node* pxFirst = xPool.GetHeadOfPoolList();
	EXPECT_EQ(xTaken[0], pxFirst->m_pucMemoryPool);
	for (int i = 1; i < 4; ++i)
		EXPECT_GT(xTaken[i], xTaken[i - 1]);

	void* pFifth = xPool.Allocate();
	ASSERT_EQ(Test_CountBlocks(xPool), 2u);
	EXPECT_EQ(pFifth, xPool.GetHeadOfPoolList()->m_pucMemoryPool);
	EXPECT_EQ(xPool.GetHeadOfPoolList()->m_pxNextNode, pxFirst);
	EXPECT_EQ(pxFirst->m_uNumberOfAllocatedBlocks, 4u);
	EXPECT_EQ(xPool.GetHeadOfPoolList()->m_uNumberOfAllocatedBlocks, 1u);
}

// A freed element of an older block is taken again only once the blocks before it are full.
TEST(Kelvo_ResizingMempool, TakesFromTheFirstBlockOfTheChainWithAFreeElement)
{
	Kelvo_ResizingMempool xPool(2, 8);
	void* pOldA = xPool.Allocate();
	void* pOldB = xPool.Allocate();
	void* pNewA = xPool.Allocate();
	xPool.Free(pOldA);
	void* pNext = xPool.Allocate();
	EXPECT_NE(pNext, pOldA);
	EXPECT_EQ(xPool.GetHeadOfPoolList()->m_uNumberOfAllocatedBlocks, 2u);
	EXPECT_EQ(xPool.Allocate(), pOldA);
	EXPECT_EQ(Test_CountBlocks(xPool), 2u);
	xPool.Free(pOldB);
	xPool.Free(pNewA);
}

TEST(Kelvo_ResizingMempool, FreeingTheLastElementOfABlockReturnsItAndTheNextTakeMakesANewOne)
{
	Kelvo_ResizingMempool xPool(2, 8);
	void* pA = xPool.Allocate();
	void* pB = xPool.Allocate();
	void* pC = xPool.Allocate();
	ASSERT_EQ(Test_CountBlocks(xPool), 2u);
	xPool.Free(pC);
	EXPECT_EQ(Test_CountBlocks(xPool), 1u);
	EXPECT_FALSE(xPool.Contains(pC));
	xPool.Free(pA);
	xPool.Free(pB);
	EXPECT_EQ(Test_CountBlocks(xPool), 0u);
	EXPECT_NE(xPool.Allocate(), nullptr);
	EXPECT_EQ(Test_CountBlocks(xPool), 1u);
}

TEST(Kelvo_ResizingMempool, AnAddressInNoBlockIsIgnored)
{
	Kelvo_ResizingMempool xPool(4, 8);
	void* pHeld = xPool.Allocate();
	u64 uElsewhere = 0;
	xPool.Free(&uElsewhere);
	xPool.Free(static_cast<u8*>(pHeld) + 1);
	xPool.Free(nullptr);
	EXPECT_EQ(xPool.GetHeadOfPoolList()->m_uNumberOfAllocatedBlocks, 1u);
	EXPECT_EQ(uElsewhere, 0u);
}

// Destroying the pool, or freeing all, lets every block go whatever is still in use (the sanitizer
// build reports any block left behind).
TEST(Kelvo_ResizingMempool, FreeAllReleasesEveryBlockInUse)
{
	Kelvo_ResizingMempool xPool(3, 40);
	for (int i = 0; i < 10; ++i)
		ASSERT_NE(xPool.Allocate(), nullptr);
	EXPECT_EQ(Test_CountBlocks(xPool), 4u);
	xPool.FreeAll();
	EXPECT_EQ(Test_CountBlocks(xPool), 0u);
	for (int i = 0; i < 7; ++i)
		ASSERT_NE(xPool.Allocate(), nullptr);
}

// A block deleted on its own frees only itself once unlinked, and the whole chain after it when not.
TEST(Kelvo_ResizingMempool_Node, DeletingABlockFreesTheChainAfterIt)
{
	Kelvo_ResizingMempool_Node* pxHead = Kelvo_ResizingMempool_Node::Create(4, 16);
	ASSERT_NE(pxHead, nullptr);
	Kelvo_ResizingMempool_Node* pxTail = pxHead;
	for (int i = 0; i < 3; ++i)
	{
		pxTail->m_pxNextNode = Kelvo_ResizingMempool_Node::Create(4, 16);
		pxTail = pxTail->m_pxNextNode;
	}
	Kelvo_ResizingMempool_Node* pxSecond = pxHead->m_pxNextNode;
	pxHead->m_pxNextNode = pxSecond->m_pxNextNode;
	pxSecond->m_pxNextNode = nullptr;
	delete pxSecond;
	delete pxHead;
}
}
