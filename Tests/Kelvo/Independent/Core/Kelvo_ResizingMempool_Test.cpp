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

// The pool's hints (where the search for room starts, which block a freed element came from) must
// find what walking the chain finds: over random takes and frees of a pool of many blocks, every take
// comes from the first block with room, and blocks go back as soon as they empty.
TEST(Kelvo_ResizingMempool, RandomTakesAndFreesMatchAWalkOfTheChain)
{
	Kelvo_ResizingMempool xPool(3, 16);
	std::vector<void*> apLive;
	u32 uState = 12345;
	const auto Next = [&uState] { return uState = uState * 1664525u + 1013904223u; };
	for (int iStep = 0; iStep < 4000; ++iStep)
	{
		if (apLive.empty() || (Next() >> 8) % 100 < (iStep % 1000 < 500 ? 60u : 40u))
		{
			const Kelvo_ResizingMempool_Node* pxExpected = xPool.GetHeadOfPoolList();
			while (pxExpected && pxExpected->IsFull())
				pxExpected = pxExpected->m_pxNextNode;
			void* p = xPool.Allocate();
			ASSERT_NE(p, nullptr);
			ASSERT_TRUE(pxExpected ? pxExpected->Holds(p) : xPool.GetHeadOfPoolList()->Holds(p)) << "step " << iStep;
			apLive.push_back(p);
		}
		else
		{
			const size_t u = (Next() >> 8) % apLive.size();
			xPool.Free(apLive[u]);
			apLive[u] = apLive.back();
			apLive.pop_back();
		}
		u32 uInUse = 0;
		for (const Kelvo_ResizingMempool_Node* px = xPool.GetHeadOfPoolList(); px; px = px->m_pxNextNode)
		{
			ASSERT_NE(px->m_uNumberOfAllocatedBlocks, 0u) << "step " << iStep;
			uInUse += px->m_uNumberOfAllocatedBlocks;
		}
		ASSERT_EQ(uInUse, apLive.size());
	}
	for (void* p : apLive)
		xPool.Free(p);
	EXPECT_EQ(Test_CountBlocks(xPool), 0u);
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
