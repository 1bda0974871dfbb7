// The animation store: records by name hash with the parent chain, duplicates and shared hashes,
// and emptying it.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{

// Runs the animation store on handlers that each test builds for itself, so nothing depends on
// what the animation system holds. Records are found by the hash of their name alone. The New
// calls return true only when they enter a record, and on a name already known they return false
// and hand back the record that is there. Releasing empties both trees, after which the same names
// can be entered again.
TEST(Kelvo_Animation_HandlerTest, ANameLoadedOnceIsOneRecordWhateverItsCaseOrSlashes)
{
	Kelvo_Animation_Handler xStore;
	Kelvo_Hierarchy_Anim* pxFirst = nullptr;
	Kelvo_Hierarchy_Anim* pxAgain = nullptr;
	ASSERT_TRUE(xStore.NewAnimation("walk", pxFirst));
	EXPECT_EQ(pxFirst->NumberOfBones, 1) << "a new record is the default one";
	EXPECT_FALSE(xStore.NewAnimation("WALK", pxAgain));
	EXPECT_EQ(pxAgain, pxFirst);
	// A name made for walk's hash is the same entry.
	const std::string xCollision = Tool_HierarchyWriter::NameWithHash("run", Kelvo_GetHashID("walk"));
	// The text differs from "walk" and only the hash is equal, so false here comes with walk's
	// record and not with null.
	EXPECT_FALSE(xStore.NewAnimation(xCollision.c_str(), pxAgain));
	EXPECT_EQ(pxAgain, pxFirst);

	Kelvo_Hierarchy_Skin* pxSkin = nullptr;
	Kelvo_Hierarchy_Skin* pxSkinAgain = nullptr;
	ASSERT_TRUE(xStore.NewSkin("chars\\Hero", pxSkin));
	// The name keeps its spelling as given, while the hash is that of the lower-case form with a
	// forward slash.
	EXPECT_STREQ(pxSkin->Name.Buffer, "chars\\Hero");
	EXPECT_EQ(pxSkin->m_uNameHashID, Kelvo_GetHashID("chars/hero"));
	EXPECT_EQ(xStore.GetSkin("CHARS/HERO"), pxSkin);
	EXPECT_FALSE(xStore.NewSkin("chars/hero", pxSkinAgain));
	EXPECT_EQ(pxSkinAgain, pxSkin);
	EXPECT_EQ(xStore.GetSkinByHash(Kelvo_GetHashID("villain")), nullptr);
}

TEST(Kelvo_Animation_HandlerTest, LookupsGoOnIntoTheParentTrees)
{
	// The level store points into the global one, so the global store is declared first and is
	// destroyed last.
	Kelvo_Animation_Handler xGlobal, xLevel;
	xLevel.m_xAnimTree.SetParentTree(&xGlobal.m_xAnimTree);
	xLevel.m_xSkinTree.SetParentTree(&xGlobal.m_xSkinTree);
	Kelvo_Hierarchy_Anim* pxAnim = nullptr;
	Kelvo_Hierarchy_Skin* pxSkin = nullptr;
	ASSERT_TRUE(xGlobal.NewAnimation("idle", pxAnim));
	ASSERT_TRUE(xGlobal.NewSkin("hero", pxSkin));
	Kelvo_Hierarchy_Anim* pxFound = nullptr;
	EXPECT_FALSE(xLevel.NewAnimation("idle", pxFound));
	EXPECT_EQ(pxFound, pxAnim);
	EXPECT_EQ(xLevel.GetAnimationByHash(Kelvo_GetHashID("idle")), pxAnim);
	EXPECT_EQ(xLevel.GetSkin("hero"), pxSkin);
	// A record found through the parent is not entered in the child, whose count covers its own
	// nodes only.
	EXPECT_EQ(xLevel.m_xSkinTree.GetNumberOfNodes(), 0);
}

// Every skin, its level-of-detail chain included, is destroyed exactly once; both trees take new
// records afterwards.
TEST(Kelvo_Animation_HandlerTest, ReleasingDestroysEverySkinOnceAndLeavesTheTreesUsable)
{
	Kelvo_Animation_Handler xStore;
	xStore.ReleaseAll();
	int iDestroyed = 0;
	for (const char* szName : {"a", "b", "c"})
	{
		Test_CountingSkin* pxSkin = new Test_CountingSkin(iDestroyed);
		ASSERT_TRUE(xStore.AddSkin(szName, pxSkin));
		Test_CountingSkin* pxLower = new Test_CountingSkin(iDestroyed);
		// Only the head of the pair is in the store, so the lower skin can be reached through this
		// link alone. The link back must not lead to a second deletion: three names with two skins
		// each make exactly 6.
		pxSkin->m_pxNextLowerSkin = pxLower;
		pxLower->m_pxNextHigherSkin = pxSkin;
	}
	Kelvo_Hierarchy_Anim* pxAnim = nullptr;
	ASSERT_TRUE(xStore.NewAnimation("walk", pxAnim));
	pxAnim->NumberOfAnimationFlags = 1;
	pxAnim->AnimationFlags = new Kelvo_Animation_Flag_Interval[1];
	xStore.ReleaseAll();
	EXPECT_EQ(iDestroyed, 6);
	EXPECT_EQ(xStore.GetSkin("a"), nullptr);
	EXPECT_EQ(xStore.GetAnimationByHash(Kelvo_GetHashID("walk")), nullptr);
	EXPECT_EQ(xStore.m_xSkinTree.GetNumberOfNodes(), 0);
	EXPECT_EQ(xStore.m_xAnimTree.GetNumberOfNodes(), 0);
	EXPECT_TRUE(xStore.NewAnimation("walk", pxAnim));
	Kelvo_Hierarchy_Skin* pxSkin = nullptr;
	EXPECT_TRUE(xStore.NewSkin("a", pxSkin));
}

// A skin that cannot be entered leaves no node behind: the name is free for the next try.
TEST(Kelvo_Animation_HandlerTest, OnlyAMadeSkinTakesItsName)
{
	Kelvo_Animation_Handler xStore;
	Kelvo_Hierarchy_Skin* pxSkin = nullptr;
	ASSERT_TRUE(xStore.NewSkin("walker", pxSkin));
	xStore.m_xSkinTree.Traverse(
		[&xStore](u32, Kelvo_Hierarchy_Skin**)
		{
			// The pointer stays null on this refusal, unlike a duplicate, which also returns false
			// but gives the record.
			Kelvo_Hierarchy_Skin* pxDuring = nullptr;
			EXPECT_FALSE(xStore.NewSkin("runner", pxDuring)) << "a tree being walked takes no node";
			EXPECT_EQ(pxDuring, nullptr);
		});
	EXPECT_EQ(xStore.m_xSkinTree.GetNumberOfNodes(), 1);
	// Had the refused try left a node for "runner", this call would find it and return false.
	EXPECT_TRUE(xStore.NewSkin("runner", pxSkin));
	EXPECT_STREQ(pxSkin->Name.Buffer, "runner");
}
} // namespace
