// Contact clusters and ragdoll contacts come from block pools that grow at the head and give a block
// back as soon as it is empty.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Contact.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
// Watches two pools through their block counts and through the addresses they hand out. The
// cluster pool is used here without any setup call, while the contact pool exists only between
// Initialise and Shutdown. Both are shared static state, so each test gives back what it creates;
// the first one also asserts that it starts with no blocks.
TEST(Kelvo_Physics_ContactCluster, TheSeventeenthClusterOpensASecondBlockAndAnEmptyBlockIsFreedAtOnce)
{
	const Kelvo_ResizingMempool& rxPool = Kelvo_Physics_ContactCluster::GetPool();
	ASSERT_EQ(Test_CountBlocks(rxPool), 0u);
	std::vector<Kelvo_Physics_ContactCluster*> apxFirst;
	for (int i = 0; i < 16; ++i)
		apxFirst.push_back(Kelvo_Physics_ContactCluster::Create());
	EXPECT_EQ(Test_CountBlocks(rxPool), 1u);
	Kelvo_Physics_ContactCluster* pxSeventeenth = Kelvo_Physics_ContactCluster::Create();
	EXPECT_EQ(Test_CountBlocks(rxPool), 2u);
	EXPECT_TRUE(rxPool.GetHeadOfPoolList()->Holds(pxSeventeenth));
	Kelvo_Physics_ContactCluster* pxEighteenth = Kelvo_Physics_ContactCluster::Create();
	EXPECT_TRUE(rxPool.GetHeadOfPoolList()->Holds(pxEighteenth)) << "the newest block is searched first";

	for (Kelvo_Physics_ContactCluster* px : apxFirst)
		Kelvo_Physics_ContactCluster::Destroy(px);
	// The first block goes with the last of its sixteen clusters; the other block stays because
	// two clusters still live in it.
	EXPECT_EQ(Test_CountBlocks(rxPool), 1u);
	int iOutside = 0;
	// The address of a local lies in no block, so Destroy has to leave the pool as it is.
	Kelvo_Physics_ContactCluster::Destroy(reinterpret_cast<Kelvo_Physics_ContactCluster*>(&iOutside));
	EXPECT_EQ(Test_CountBlocks(rxPool), 1u);
	Kelvo_Physics_ContactCluster::Destroy(pxSeventeenth);
	Kelvo_Physics_ContactCluster::Destroy(pxEighteenth);
	EXPECT_EQ(Test_CountBlocks(rxPool), 0u);
}

TEST(Kelvo_Physics_ContactCluster, ANewClusterStartsEmptyWhateverItsMemoryHeld)
{
	// Holds the block open: without this second cluster, destroying px would empty the block and
	// free it, and the slot could not be reused with its old contents.
	Kelvo_Physics_ContactCluster* pxKeep = Kelvo_Physics_ContactCluster::Create();
	Kelvo_Physics_ContactCluster* px = Kelvo_Physics_ContactCluster::Create();
	px->m_pxNextCluster = pxKeep;
	px->m_uNumberOfContacts = 9;
	px->m_fPlanePenetrationConstant = 3.0f;
	Kelvo_Physics_ContactCluster::Destroy(px);
	Kelvo_Physics_ContactCluster* pxAgain = Kelvo_Physics_ContactCluster::Create();
	// Getting the same address back shows that the slot was reused, so the checks below really
	// test that Create resets the fields written above.
	ASSERT_EQ(pxAgain, px);
	EXPECT_EQ(pxAgain->m_pxNextCluster, nullptr);
	EXPECT_EQ(pxAgain->m_uNumberOfContacts, 0u);
	EXPECT_EQ(pxAgain->m_fPlanePenetrationConstant, -1e30f);
	Kelvo_Physics_ContactCluster::Destroy(pxAgain);
	Kelvo_Physics_ContactCluster::Destroy(pxKeep);
}

TEST(Kelvo_Physics_Contact, ThePoolLivesFromInitialiseToShutdownAndAResetKeepsLiveContacts)
{
	// Starts from no pool, whatever ran before; Create then gives null and Destroy must accept
	// that null.
	Kelvo_Physics_Contact::Shutdown();
	EXPECT_EQ(Kelvo_Physics_Contact::Create(), nullptr);
	Kelvo_Physics_Contact::Destroy(nullptr);

	Kelvo_Physics_Contact::Initialise();
	Kelvo_Physics_Contact* px = Kelvo_Physics_Contact::Create();
	ASSERT_NE(px, nullptr);
	EXPECT_FALSE(px->m_bBroken);
	EXPECT_EQ(px->m_pxPrev, nullptr);
	EXPECT_EQ(px->m_pxNext, nullptr);
	Kelvo_Physics_Contact::Reset();
	// The pool pointer is dereferenced here, which is valid only before Shutdown sets it to null.
	ASSERT_EQ(Test_CountBlocks(*Kelvo_Physics_Contact::s_pxContactPool), 1u) << "a live contact keeps its block";
	Kelvo_Physics_Contact::Destroy(px);
	EXPECT_EQ(Test_CountBlocks(*Kelvo_Physics_Contact::s_pxContactPool), 0u);
	Kelvo_Physics_Contact::Shutdown();
	EXPECT_EQ(Kelvo_Physics_Contact::s_pxContactPool, nullptr);
	EXPECT_EQ(Kelvo_Physics_Contact::Create(), nullptr);
}
} // namespace
